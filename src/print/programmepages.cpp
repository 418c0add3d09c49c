/*
 * Lays a profile's year out as a fixed run of pages, painted through one QPainter onto the paged
 * device handed in. TPages resolves the dates of the year once into m_days; the calendar, its
 * legend and the day-type headings read that list, so their figures agree. Each page starts with
 * Frame, which draws heading and footer and returns the rectangle left for content. The sequence
 * in DrawAll, the counter m_page and ProgrammePageCount have to stay in step, since the footer
 * prints one out of the other. WriteProgrammePdf sends the same drawing into memory and passes the
 * finished bytes to ReplaceFile.
 */
#include "programmepages.h"

#include "files/safefile.h"
#include "programme/dayprogramme.h"
#include "remarklines.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <array>
#include <cmath>

namespace {

QStringList MonthNames()
{
    // In calendar order, because DrawMonth indexes the list with month - 1.
    return {QCoreApplication::translate("TProgrammePages", "一月"),
            QCoreApplication::translate("TProgrammePages", "二月"),
            QCoreApplication::translate("TProgrammePages", "三月"),
            QCoreApplication::translate("TProgrammePages", "四月"),
            QCoreApplication::translate("TProgrammePages", "五月"),
            QCoreApplication::translate("TProgrammePages", "六月"),
            QCoreApplication::translate("TProgrammePages", "七月"),
            QCoreApplication::translate("TProgrammePages", "八月"),
            QCoreApplication::translate("TProgrammePages", "九月"),
            QCoreApplication::translate("TProgrammePages", "十月"),
            QCoreApplication::translate("TProgrammePages", "十一月"),
            QCoreApplication::translate("TProgrammePages", "十二月")};
}

// Monday first, as the year plan's rows.
QStringList WeekdayNames()
{
    return {QCoreApplication::translate("TProgrammePages", "一"),
            QCoreApplication::translate("TProgrammePages", "二"),
            QCoreApplication::translate("TProgrammePages", "三"),
            QCoreApplication::translate("TProgrammePages", "四"),
            QCoreApplication::translate("TProgrammePages", "五"),
            QCoreApplication::translate("TProgrammePages", "六"),
            QCoreApplication::translate("TProgrammePages", "日")};
}

// The plan's colours: holidays red, listed days blue, every other code grey.
QColor Ink(std::optional<int> code)
{
    // An empty code equals neither constant, so a date without a record also ends up grey.
    if (code == dtHoliday)
        return QColor(255, 0, 0);
    if (code == dtCustom)
        return QColor(0, 0, 255);
    return QColor(128, 128, 128);
}

// The ink at low opacity, 40 of 255 for holidays and listed days and 22 for the other codes, so
// that text in the full ink stays readable on it. A date without a record gets plain white, which
// tells it apart from a recorded grey day.
QColor Tint(std::optional<int> code)
{
    if (!code)
        return Qt::white;
    QColor tint = Ink(code);
    tint.setAlpha(code == dtHoliday || code == dtCustom ? 40 : 22);
    return tint;
}

// A font that has the Chinese characters, whatever the system's default.
QFont PageFont(qreal points, bool bold = false)
{
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans CJK TC"), QStringLiteral("Noto Sans CJK JP"),
                      QStringLiteral("Microsoft JhengHei"), QStringLiteral("PMingLiU")});
    // A size in points keeps the print equally large on paper at any device resolution; the boxes
    // around it are worked out from font metrics or from millimetres.
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Holds the state of one run over the document. It keeps references to the profile, the options
// and the painter, which must outlive it, and the painter must already have begun on the device,
// because the drawing methods use it straight away.
class TPages
{
public:
    TPages(const Profile &profile, const TPrintOptions &options, QPagedPaintDevice *device,
           QPainter *painter)
        : m_profile(profile), m_options(options), m_device(device), m_painter(*painter)
    {
        // Device pixels per millimetre: at 300 dpi this is 300 / 25.4, about 11.8, so Mm(10) is
        // about 118 pixels. The horizontal resolution serves for both directions.
        m_mm = device->logicalDpiX() / 25.4;
        const QRectF page = device->pageLayout().paintRectPixels(device->logicalDpiX());
        // The painter's origin is already the corner of the printable area, so only the size is
        // taken over; keeping the rectangle's own offset would add the margins a second time.
        m_area = QRectF(0, 0, page.width(), page.height());
        // Stops when the date leaves the year, which gives 365 or 366 entries in date order.
        // DrawDay relies on this order to find a date by its day of the year. A year that QDate
        // does not accept leaves the list empty.
        for (QDate date(profile.Year, 1, 1); date.isValid() && date.year() == profile.Year;
             date = date.addDays(1))
            m_days.push_back(DayProgramme(profile, date));
    }

    void DrawAll()
    {
        // The device already has its first page once the painter has begun, so NextPage stands
        // only between pages; a call before the calendar would put a blank sheet in front. One
        // calendar, DayTypeCount tables and one chime page add up to ProgrammePageCount.
        DrawCalendar();
        for (int code = 0; code < DayTypeCount; ++code) {
            NextPage();
            DrawAlarmTable(code);
        }
        NextPage();
        DrawChime();
    }

private:
    qreal Mm(qreal millimetres) const { return millimetres * m_mm; }

    void NextPage()
    {
        // The device and the counter must advance together, or the footer would show the wrong
        // number.
        m_device->newPage();
        ++m_page;
    }

    QString Time(int hour, int minute) const
    {
        // Calling an empty std::function throws, hence the test. The fallback pads both parts to
        // two digits: 7 and 5 give "07:05".
        if (m_options.TimeText)
            return m_options.TimeText(hour, minute);
        return QStringLiteral("%1:%2")
            .arg(hour, 2, 10, QLatin1Char('0'))
            .arg(minute, 2, 10, QLatin1Char('0'));
    }

    QString Sound(int sound) const
    {
        return m_options.SoundName ? m_options.SoundName(sound) : QString::number(sound);
    }

    // The heading at the top and the footer; returns the room between them.
    QRectF Frame(const QString &heading)
    {
        m_painter.setPen(Qt::black);
        // The font has to be set before the metrics are read, since the painter measures with its
        // current font; the heading's height and the room for the site's name both depend on it.
        m_painter.setFont(PageFont(15, true));
        const qreal headingHeight = m_painter.fontMetrics().height() * 1.3;
        const QRectF top(m_area.left(), m_area.top(), m_area.width(), headingHeight);
        m_painter.drawText(top, Qt::AlignLeft | Qt::AlignTop, heading);
        // The site's name in the room the heading leaves, cut with "…" rather than over it.
        const qreal room =
            top.width() - m_painter.fontMetrics().horizontalAdvance(heading) - Mm(10);
        // At least 10 mm stay free between heading and name. A heading so long that nothing
        // remains beyond them drops the name altogether.
        if (!m_options.SiteName.isEmpty() && room > 0)
            m_painter.drawText(
                top, Qt::AlignRight | Qt::AlignTop,
                m_painter.fontMetrics().elidedText(m_options.SiteName, Qt::ElideRight, int(room)));
        m_painter.setFont(PageFont(8));
        const qreal footerHeight = m_painter.fontMetrics().height() * 1.5;
        const QRectF footer(m_area.left(), m_area.bottom() - footerHeight, m_area.width(),
                            footerHeight);
        m_painter.drawLine(footer.topLeft(), footer.topRight());
        const QString left =
            QCoreApplication::translate("TProgrammePages", "檔案: %1    年份: %2    列印日期: %3")
                .arg(m_options.FileName)
                .arg(m_profile.Year)
                .arg(m_options.PrintDate.toString(Qt::ISODate));
        m_painter.drawText(footer, Qt::AlignLeft | Qt::AlignBottom, left);
        m_painter.drawText(footer, Qt::AlignRight | Qt::AlignBottom,
                           QCoreApplication::translate("TProgrammePages", "第 %1 頁,共 %2 頁")
                               .arg(m_page)
                               .arg(ProgrammePageCount));
        // The content starts right under the heading and ends 2 mm above the footer's line.
        return QRectF(m_area.left(), m_area.top() + headingHeight, m_area.width(),
                      m_area.height() - headingHeight - footerHeight - Mm(2));
    }

    void DrawCalendar()
    {
        const QRectF room = Frame(QCoreApplication::translate("TProgrammePages", "%1 年曆 %2")
                                      .arg(m_options.FileName)
                                      .arg(m_profile.Year));
        // The same size that DrawLegend sets, so the band reserved here fits the text drawn there.
        m_painter.setFont(PageFont(8));
        const qreal legendHeight = m_painter.fontMetrics().height() * 1.6;
        const QRectF months(room.left(), room.top(), room.width(), room.height() - legendHeight);
        const qreal gap = Mm(3);
        // Four columns have three gaps between them and three rows have two; the gaps are taken
        // off before the rest is shared out.
        const qreal width = (months.width() - 3 * gap) / 4;
        const qreal height = (months.height() - 2 * gap) / 3;
        for (int month = 1; month <= 12; ++month) {
            // July, for example, gives 6 % 4 = 2 and 6 / 4 = 1: third column, second row.
            const int column = (month - 1) % 4, row = (month - 1) / 4;
            DrawMonth(month, QRectF(months.left() + column * (width + gap),
                                    months.top() + row * (height + gap), width, height));
        }
        DrawLegend(QRectF(room.left(), months.bottom(), room.width(), legendHeight));
    }

    void DrawMonth(int month, const QRectF &box)
    {
        m_painter.setPen(Qt::black);
        m_painter.setFont(PageFont(10, true));
        const qreal title = m_painter.fontMetrics().height() * 1.2;
        m_painter.drawText(QRectF(box.left(), box.top(), box.width(), title), Qt::AlignCenter,
                           MonthNames()[month - 1]);
        const qreal cellWidth = box.width() / 7;
        // Six weeks are needed at worst: a month of 31 days that starts on a Sunday has offset 6,
        // so its last day is at position 36, in the sixth row (36 / 7 = 5). The fixed count also
        // keeps the cells of all months equally high.
        const qreal cellHeight = (box.height() - title) / 7; // weekday names and six weeks
        m_painter.setFont(PageFont(7));
        const QStringList weekdays = WeekdayNames();
        for (int i = 0; i < 7; ++i)
            m_painter.drawText(
                QRectF(box.left() + i * cellWidth, box.top() + title, cellWidth, cellHeight),
                Qt::AlignCenter, weekdays[i]);
        const QDate first(m_profile.Year, month, 1);
        // For a year without valid dates the month keeps its title and weekday names; going on
        // would make DrawDay index an empty m_days.
        if (!first.isValid())
            return;
        // Qt counts Monday as 1, so the offset is the number of blank cells before the first. A
        // month starting on a Wednesday has offset 2; its 10th is at position 11, column 4 and
        // week row 1, a Friday.
        const int offset = first.dayOfWeek() - 1;
        for (int day = 1; day <= first.daysInMonth(); ++day) {
            const int position = offset + day - 1;
            const QRectF cell(box.left() + (position % 7) * cellWidth,
                              box.top() + title + (1 + position / 7) * cellHeight, cellWidth,
                              cellHeight);
            DrawDay(QDate(m_profile.Year, month, day), cell);
        }
    }

    void DrawDay(const QDate &date, const QRectF &cell)
    {
        // 1 February is day 32 of the year and so entry 31. The date must lie in the profile's
        // year, as the list covers no other.
        const TDayProgramme &day = m_days[size_t(date.dayOfYear() - 1)];
        m_painter.fillRect(cell, Tint(day.RecordType));
        // Width 0 makes a cosmetic pen, one device pixel wide at any resolution.
        m_painter.setPen(QPen(QColor(200, 200, 200), 0));
        m_painter.drawRect(cell);
        const bool marked = day.RecordType == dtHoliday || day.RecordType == dtCustom;
        m_painter.setPen(Ink(day.RecordType));
        // This font must still be set when the number is measured below, because the remark's room
        // is worked out from that measure.
        m_painter.setFont(PageFont(7, marked));
        const QRectF inner = cell.adjusted(Mm(0.6), Mm(0.2), -Mm(0.6), -Mm(0.2));
        m_painter.drawText(inner, Qt::AlignLeft | Qt::AlignTop, QString::number(date.day()));
        if (day.Remark.isEmpty())
            return;
        const QFontMetricsF metrics(m_painter.font(), m_painter.device());
        // The space counted in after the number keeps a remark that runs beside it from touching
        // it.
        const QSizeF number(metrics.horizontalAdvance(QString::number(date.day()) + u' '),
                            metrics.height());
        DrawRemark(day.Remark, inner, number);
    }

    // Paper has no tooltip: a remark takes the room under the day's number at the usual size when
    // it fits there, else it also runs beside the number, else smaller, wrapped onto the lines the
    // cell holds. Only a remark too long for all of them at the smallest size is cut, at the end of
    // its last line.
    void DrawRemark(const QString &remark, const QRectF &cell, const QSizeF &number)
    {
        // Each size is tried in two layouts, first under the number and then beside it as well,
        // and the first that holds the whole remark is drawn. A larger size beside the number
        // therefore wins over a smaller one below it.
        for (const qreal points : {4.5, 4.0, 3.5, 3.0}) {
            m_painter.setFont(PageFont(points));
            const QFontMetricsF metrics(m_painter.font(), m_painter.device());
            // The 0.01 added in the counts below absorbs rounding, so that a cell exactly three
            // lines high counts as three and not two. With a cell 60 high, a number 20 high and
            // lines of 13, three lines fit under the number and four in the whole cell.
            const qreal height = metrics.height();
            // Under the number, at the foot of the cell.
            const int under = int((cell.height() - number.height() + 0.01) / height);
            // With no room under the number the count is 0 and the list comes back empty;
            // WholeLines refuses an empty list, so the second layout gets its turn.
            QStringList lines = RemarkLines(metrics, remark, 0, 0, cell.width(), under);
            if (WholeLines(lines)) {
                // Measured up from the foot by the lines really used, so a short remark leaves its
                // spare room below the number.
                const qreal top = cell.bottom() - height * qreal(lines.size());
                DrawRemarkLines(lines, 0, QPointF(cell.left(), top), cell.width(), height, 0);
                return;
            }
            // From the top, the first lines beside the number.
            const int beside = int(std::ceil(number.height() / height));
            // At least one line, so that even a cell lower than a line of text has something to
            // draw at the last size. The rounding up above also indents a line that the number
            // only partly overlaps: 20 / 13 gives two such lines.
            const int count = qMax(1, int((cell.height() + 0.01) / height));
            lines = RemarkLines(metrics, remark, beside, cell.width() - number.width(),
                                cell.width(), count);
            // The last size is drawn whether or not it is whole, so the loop cannot end without
            // drawing the remark. The comparison is exact because both sides are the same literal;
            // a new smallest size must be changed in both places.
            if (WholeLines(lines) || points == 3.0) {
                DrawRemarkLines(lines, beside, cell.topLeft(), cell.width(), height,
                                number.width());
                return;
            }
        }
    }

    void DrawRemarkLines(const QStringList &lines, int beside, const QPointF &topLeft, qreal width,
                         qreal height, qreal indent)
    {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // The indented lines lose on the left what they lose in width, which matches the
            // narrow width they were broken for. With beside at 0 the indent has no effect.
            const qreal left = i < beside ? indent : 0;
            m_painter.drawText(
                QRectF(topLeft.x() + left, topLeft.y() + height * qreal(i), width - left, height),
                Qt::AlignLeft | Qt::AlignTop, lines[i]);
        }
    }

    // The day types with the number of dates each rings, and the dates the plan has no record for.
    void DrawLegend(const QRectF &band)
    {
        m_painter.setFont(PageFont(8));
        std::array<int, DayTypeCount> tables{};
        int unrecorded = 0;
        for (const TDayProgramme &day : m_days) {
            // Table is used as an index and must lie in 0 to DayTypeCount - 1. Each date counts
            // for one table, recorded or not, so the tables add up to the days of the year and the
            // unrecorded dates are a part of them, not an addition.
            ++tables[size_t(day.Table)];
            unrecorded += day.RecordType ? 0 : 1;
        }
        const qreal box = m_painter.fontMetrics().height() * 0.8;
        qreal x = band.left();
        // Draws one entry at x and moves x past it, so the order of the calls is the order on
        // paper, from left to right on a single line.
        auto item = [&](std::optional<int> code, const QString &text) {
            const QRectF swatch(x, band.center().y() - box / 2, box, box);
            // The tint is translucent; the white below gives it a fixed ground.
            m_painter.fillRect(swatch, Qt::white);
            m_painter.fillRect(swatch, Tint(code));
            m_painter.setPen(Ink(code));
            m_painter.drawRect(swatch);
            m_painter.setPen(Qt::black);
            const qreal left = swatch.right() + Mm(1.5);
            m_painter.drawText(QRectF(left, band.top(), band.right() - left, band.height()),
                               Qt::AlignLeft | Qt::AlignVCenter, text);
            x = left + m_painter.fontMetrics().horizontalAdvance(text) + Mm(8);
        };
        for (int code = 0; code < DayTypeCount; ++code)
            item(code, QCoreApplication::translate("TProgrammePages", "%1 %2 天")
                           .arg(DayTypeName(code))
                           .arg(tables[size_t(code)]));
        if (unrecorded > 0)
            item(std::nullopt, QCoreApplication::translate("TProgrammePages",
                                                           "計劃中沒有的日期 %1 天 (響工作日定時)")
                                   .arg(unrecorded));
    }

    void DrawAlarmTable(int code)
    {
        // Counted by Table and not by RecordType, as in the legend, so dates without a record are
        // included in the table they ring.
        int dates = 0;
        for (const TDayProgramme &day : m_days)
            dates += day.Table == code ? 1 : 0;
        const QRectF room = Frame(QCoreApplication::translate("TProgrammePages", "%1 定時 (%2 天)")
                                      .arg(DayTypeName(code))
                                      .arg(dates));
        DrawAlarmRows(TableAlarms(m_profile, code), room);
    }

    void DrawAlarmRows(const TTableAlarms &day, const QRectF &room)
    {
        m_painter.setFont(PageFont(10));
        const qreal line = m_painter.fontMetrics().height();
        // Both lists share the page, so both count towards the height of a row.
        const int rows = int(day.Alarms.size() + day.Unsent.size());
        // Rows are 1.6 lines high until they and the header no longer fit, then they share the
        // room evenly, so a day type never takes a second page. With a line of 40 and a room of
        // 2000, 49 alarms plus the header get 2000 / 50 = 40 each instead of 64.
        const qreal rowHeight = qMin(line * 1.6, room.height() / qMax(1, rows + 1));
        const QList<qreal> widths{Mm(12), Mm(30), Mm(55), Mm(20)}; // 編號, 時間, 音效, 控制點
        const QStringList head{QCoreApplication::translate("TProgrammePages", "編號"),
                               QCoreApplication::translate("TProgrammePages", "時間"),
                               QCoreApplication::translate("TProgrammePages", "音效"),
                               QCoreApplication::translate("TProgrammePages", "控制點"),
                               QCoreApplication::translate("TProgrammePages", "說明")};
        // Draws one row and the rule below it, but leaves y to the caller, who must add rowHeight
        // after each row.
        auto drawRow = [&](qreal y, const QStringList &cells, bool bold, const QColor &ink) {
            m_painter.setFont(PageFont(10, bold));
            m_painter.setPen(ink);
            qreal x = room.left();
            for (int i = 0; i < cells.size(); ++i) {
                // The last column has no entry in widths and takes whatever is left up to the
                // right edge.
                const qreal w = i < widths.size() ? widths[i] : room.right() - x;
                const QFontMetricsF metrics(m_painter.font());
                // Text is cut 2 mm short of the column's end, so neighbouring columns do not run
                // together.
                m_painter.drawText(QRectF(x, y, w - Mm(2), rowHeight),
                                   Qt::AlignLeft | Qt::AlignVCenter,
                                   ElidedLine(metrics, cells[i], w - Mm(2)));
                x += w;
            }
            m_painter.setPen(QPen(QColor(190, 190, 190), 0));
            m_painter.drawLine(QPointF(room.left(), y + rowHeight),
                               QPointF(room.right(), y + rowHeight));
        };
        qreal y = room.top();
        drawRow(y, head, true, Qt::black);
        y += rowHeight;
        if (rows == 0) {
            m_painter.setPen(Qt::black);
            m_painter.drawText(QRectF(room.left(), y, room.width(), rowHeight),
                               Qt::AlignLeft | Qt::AlignVCenter,
                               QCoreApplication::translate("TProgrammePages", "沒有啟用的定時。"));
            return;
        }
        const QString relayOn = QCoreApplication::translate("TProgrammePages", "開"),
                      relayOff = QCoreApplication::translate("TProgrammePages", "關");
        // Entries of Alarms must have their Time set, since it is dereferenced here to be
        // formatted.
        for (const TDayAlarm &alarm : day.Alarms) {
            drawRow(y,
                    {QString::number(alarm.Number), Time(alarm.Time->Hour, alarm.Time->Minute),
                     Sound(alarm.Alarm.Sound), alarm.Alarm.Relay ? relayOn : relayOff,
                     alarm.Alarm.Text},
                    false, Qt::black);
            y += rowHeight;
        }
        // These are printed with the time text as it was entered, in red after the ringing ones.
        // The reason stands before the alarm's own text, so cutting a long text at the column's
        // end takes the text first.
        for (const TDayAlarm &alarm : day.Unsent) {
            drawRow(y,
                    {QString::number(alarm.Number), alarm.Alarm.Time, Sound(alarm.Alarm.Sound),
                     alarm.Alarm.Relay ? relayOn : relayOff,
                     QCoreApplication::translate("TProgrammePages", "時間無效,不會傳送給站台") +
                         QStringLiteral("  ") + alarm.Alarm.Text},
                    false, QColor(200, 0, 0));
            y += rowHeight;
        }
    }

    void DrawChime()
    {
        const QRectF room = Frame(QCoreApplication::translate("TProgrammePages", "正點報時"));
        m_painter.setFont(PageFont(12));
        // Six hours to a row: hour 13 falls in column 1 of row 2.
        const qreal cellWidth = room.width() / 6;
        const qreal cellHeight = qMin(m_painter.fontMetrics().height() * 2.2, room.height() / 5);
        for (int hour = 0; hour < ChimeHourCount; ++hour) {
            const bool on = m_profile.ChimeHour(hour);
            const QRectF cell(room.left() + (hour % 6) * cellWidth,
                              room.top() + (hour / 6) * cellHeight, cellWidth, cellHeight);
            // 1 mm off each side leaves 2 mm between neighbouring boxes.
            const QRectF inner = cell.adjusted(Mm(1), Mm(1), -Mm(1), -Mm(1));
            m_painter.fillRect(inner, on ? QColor(0, 128, 0, 40) : QColor(Qt::white));
            m_painter.setPen(QPen(on ? QColor(0, 128, 0) : QColor(200, 200, 200), 0));
            m_painter.drawRect(inner);
            // Set anew for each hour, because bold from the hour before would otherwise carry
            // over.
            m_painter.setFont(PageFont(12, on));
            m_painter.setPen(on ? QColor(Qt::black) : QColor(170, 170, 170));
            m_painter.drawText(
                inner, Qt::AlignCenter,
                on ? Time(hour, 0)
                   : Time(hour, 0) + QCoreApplication::translate("TProgrammePages", " (不報時)"));
        }
    }

    const Profile &m_profile;
    const TPrintOptions &m_options;
    QPagedPaintDevice *m_device;
    QPainter &m_painter;
    // Device pixels per millimetre; the constructor sets it before anything is drawn.
    qreal m_mm = 1;
    // The printable area in device pixels, with its origin at 0, 0.
    QRectF m_area;
    // The page being drawn, counted from 1 as the footer prints it.
    int m_page = 1;
    std::vector<TDayProgramme> m_days; // every date of the year
};

} // namespace

bool DrawProgrammePages(const Profile &profile, const TPrintOptions &options,
                        QPagedPaintDevice *device, QString *error)
{
    QPainter painter;
    if (!painter.begin(device)) {
        if (error)
            *error = QCoreApplication::translate("TProgrammePages", "無法開始列印。");
        return false;
    }
    // The temporary is gone at the end of this statement, so nothing refers to the painter when it
    // is ended below.
    TPages(profile, options, device, &painter).DrawAll();
    // Ending the painter completes the output; for a PDF the closing part of the document is
    // written here, so its result counts as much as that of begin.
    if (!painter.end()) {
        if (error)
            *error = QCoreApplication::translate("TProgrammePages", "無法完成列印。");
        return false;
    }
    return true;
}

bool WriteProgrammePdf(const Profile &profile, const TPrintOptions &options, const QString &path,
                       QString *error)
{
    const QString shown = QDir::toNativeSeparators(path);
    const auto fail = [&](const QString &cause) {
        // Both values go into one arg call, so a "%2" inside a path is kept as text and not taken
        // for a placeholder. Returning false lets callers write return fail(...).
        if (error)
            *error =
                QCoreApplication::translate("TProgrammePages", "無法寫入 %1:%2").arg(shown, cause);
        return false;
    };
    // A non-empty answer names what stands at the path instead of a regular file; the check comes
    // first, before any page is drawn.
    const QString kind = NonRegularKind(path);
    if (!kind.isEmpty())
        return fail(
            QCoreApplication::translate("TProgrammePages", "那是 %1,不是一般檔案。").arg(kind));
    // The whole document is made in memory first: the file takes its place only when complete.
    QByteArray document;
    {
        // The block ends the writer and then the buffer before document is read below; buffer is
        // declared first because the writer uses it until its own end.
        QBuffer buffer(&document);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // Size, orientation, margins and resolution must be set before drawing starts, since
        // TPages reads them once in its constructor.
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Landscape);
        // Room that printers leave unprinted, so that the file prints whole.
        writer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        writer.setResolution(300);
        writer.setTitle(options.SiteName.isEmpty()
                            ? options.FileName
                            : options.SiteName + QStringLiteral(" - ") + options.FileName);
        writer.setCreator(QStringLiteral("ORVEL"));
        QString cause;
        // Leaving here has not touched the path yet; only ReplaceFile below writes to it.
        if (!DrawProgrammePages(profile, options, &writer, &cause))
            return fail(cause);
    }
    QString cause;
    if (!ReplaceFile(path, document, &cause))
        return fail(cause);
    return true;
}
