#include "dayview.h"

#include "plangrid.h"
#include "timetext.h"

#include "programme/dayprogramme.h"
#include "programme/sendcheck.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A time as one piece of a wrapped line: "3:00 PM" and "上午 08:00" never break inside, only at
// the spaces between times (a no-break space within, a word joiner between the designator's
// characters, which may otherwise break like any two ideographs).
QString Unbroken(const QString &time)
{
    QString out;
    for (const QChar c : time) {
        if (c == u' ') {
            out += QChar(QChar::Nbsp);
            continue;
        }
        if (!out.isEmpty() && c.script() == QChar::Script_Han &&
            out.back().script() == QChar::Script_Han)
            out += QChar(0x2060);
        out += c;
    }
    return out;
}

} // namespace

TDayView::TDayView(const Profile *profile, const QStringList *soundNames,
                   const QStringList *relayNames, TimeText timeText, QWidget *parent)
    : QWidget(parent), m_profile(profile), m_soundNames(soundNames), m_relayNames(relayNames),
      m_timeText(std::move(timeText))
{
    setObjectName(QStringLiteral("DayView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto *bar = new QHBoxLayout;
    auto button = [this, bar](const char *name, const QString &text, const QString &tip) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolTip(tip);
        bar->addWidget(b);
        return b;
    };
    m_previous = button("PreviousDayButton", QStringLiteral("◀"), tr("前一天"));
    m_next = button("NextDayButton", QStringLiteral("▶"), tr("後一天"));
    m_today = button("TodayButton", tr("今天"), tr("跳到今天"));
    bar->addStretch(1);
    layout->addLayout(bar);
    m_dateLabel = new QLabel(this);
    m_dateLabel->setObjectName(QStringLiteral("DayDateLabel"));
    QFont bold = m_dateLabel->font();
    bold.setBold(true);
    m_dateLabel->setFont(bold);
    layout->addWidget(m_dateLabel);
    // Below the date the panel scrolls as a whole: the list always shows every alarm of the day
    // at its full height, and what follows it (chime hours, findings) moves down out of sight
    // first on a short screen.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("DayScrollArea"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(m_scroll);
    auto *inner = new QVBoxLayout(content);
    inner->setContentsMargins(0, 0, 0, 0);
    m_typeLabel = new QLabel(content);
    m_typeLabel->setObjectName(QStringLiteral("DayTypeLabel"));
    m_typeLabel->setWordWrap(true);
    inner->addWidget(m_typeLabel);
    m_alarms = new QTreeWidget(content);
    m_alarms->setObjectName(QStringLiteral("DayAlarmList"));
    m_alarms->setRootIsDecorated(false);
    m_alarms->setUniformRowHeights(true);
    m_alarms->setSelectionMode(QAbstractItemView::NoSelection);
    m_alarms->setHeaderLabels({tr("時間"), tr("音效"), tr("控制點"), tr("說明")});
    // The remark column takes the rest of the width, see FitRemarkColumn: the header's own
    // stretching keeps the last column at least as wide as it first was, wider than a narrow
    // panel.
    m_alarms->header()->setStretchLastSection(false);
    m_alarms->viewport()->installEventFilter(this);
    m_alarms->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_alarms->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_alarms->setTextElideMode(Qt::ElideRight);
    inner->addWidget(m_alarms);
    m_chime = new QLabel(content);
    m_chime->setObjectName(QStringLiteral("DayChimeLabel"));
    m_chime->setWordWrap(true);
    inner->addWidget(m_chime);
    m_findings = new QLabel(content);
    m_findings->setObjectName(QStringLiteral("DayFindingsLabel"));
    m_findings->setWordWrap(true);
    m_findings->setTextFormat(Qt::PlainText);
    QPalette warning = m_findings->palette();
    warning.setColor(QPalette::WindowText, QColor(170, 60, 0));
    m_findings->setPalette(warning);
    m_findings->hide();
    inner->addWidget(m_findings);
    inner->addStretch(1);
    m_scroll->setWidget(content);
    layout->addWidget(m_scroll, 1);
    FitList();

    connect(m_previous, &QToolButton::clicked, this, [this] { Choose(m_date.addDays(-1)); });
    connect(m_next, &QToolButton::clicked, this, [this] { Choose(m_date.addDays(1)); });
    connect(m_today, &QToolButton::clicked, this, [this] { Choose(QDate::currentDate()); });
}

void TDayView::Choose(const QDate &date)
{
    if (!CheckProgrammeDate(*m_profile, date).isEmpty())
        return;
    SetDate(date);
    emit DateChosen(m_date);
}

void TDayView::SetDate(const QDate &date)
{
    m_date = date;
    Refresh();
}

void TDayView::Refresh()
{
    // After a change of year the same day of the new year (1 March for a lost 29 February).
    if (m_date.isValid() && m_date.year() != m_profile->Year) {
        const QDate moved(m_profile->Year, m_date.month(), m_date.day());
        m_date = moved.isValid() ? moved : QDate(m_profile->Year, m_date.month() + 1, 1);
    }
    const bool valid = CheckProgrammeDate(*m_profile, m_date).isEmpty();
    m_previous->setEnabled(valid && m_date.dayOfYear() > 1);
    m_next->setEnabled(valid && m_date.dayOfYear() < m_date.daysInYear());
    m_today->setEnabled(CheckProgrammeDate(*m_profile, QDate::currentDate()).isEmpty());
    m_alarms->clear();
    if (!valid) {
        m_dateLabel->setText(tr("沒有選取日期"));
        m_typeLabel->clear();
        m_chime->clear();
        m_findings->clear();
        m_findings->hide();
        FitList();
        return;
    }
    const QLocale locale;
    const TDayProgramme day = DayProgramme(*m_profile, m_date);
    m_dateLabel->setText(ShortDateWithYear(m_date, locale) + QLatin1Char(' ') +
                         locale.dayName(m_date.dayOfWeek(), QLocale::LongFormat));
    QString type = DayTypeName(day.Table);
    if (!day.RecordType)
        type += tr(" (年曆中沒有這一天)");
    else if (*day.RecordType != day.Table)
        type += tr(" (日期類型代碼 %1)").arg(*day.RecordType);
    // A remark may run to thousands of characters: the label shows its beginning, a few lines,
    // so the list keeps its room and the window is not held up laying out the rest.
    constexpr qsizetype ShownRemark = 200;
    if (day.Remark.size() > ShownRemark) {
        const qsizetype cut =
            day.Remark[ShownRemark - 1].isHighSurrogate() ? ShownRemark - 1 : ShownRemark;
        type += QStringLiteral("  ") + day.Remark.left(cut) + QChar(0x2026);
    } else if (!day.Remark.isEmpty()) {
        type += QStringLiteral("  ") + day.Remark;
    }
    m_typeLabel->setText(type);

    auto relay = [this](bool on) { return m_relayNames->value(on ? 1 : 0); };
    for (const TDayAlarm &alarm : day.Alarms) {
        auto *item =
            new QTreeWidgetItem(m_alarms, {m_timeText(alarm.Time->Hour, alarm.Time->Minute),
                                           SoundDisplayName(*m_soundNames, alarm.Alarm.Sound),
                                           relay(alarm.Alarm.Relay), alarm.Alarm.Text});
        // A narrow panel shortens a long name or remark; the whole text is a hover away.
        item->setToolTip(1, item->text(1));
        item->setToolTip(3, item->text(3));
    }
    for (const TDayAlarm &alarm : day.Unsent) {
        auto *item = new QTreeWidgetItem(
            m_alarms, {alarm.Alarm.Time, SoundDisplayName(*m_soundNames, alarm.Alarm.Sound),
                       relay(alarm.Alarm.Relay),
                       tr("⚠ 時間無效,不會傳送給站台") + QStringLiteral("  ") + alarm.Alarm.Text});
        for (int column = 0; column < m_alarms->columnCount(); ++column)
            item->setForeground(column, QColor(200, 0, 0));
        item->setToolTip(0,
                         tr("第 %1 段定時的時間無法解讀,站台不會收到這段定時。").arg(alarm.Number));
        item->setToolTip(3, item->text(3));
    }
    if (day.Alarms.empty() && day.Unsent.empty())
        new QTreeWidgetItem(m_alarms, {QString(), QString(), QString(), tr("沒有定時。")});
    FitList();

    QStringList hours;
    for (int hour : day.ChimeHours)
        hours << Unbroken(m_timeText(hour, 0));
    m_chime->setText(tr("正點報時: %1").arg(hours.isEmpty() ? tr("無") : hours.join(u' ')));
    ShowFindings(day);
}

void TDayView::FitList()
{
    // The first three columns as wide as their header and any value they may show (every time of
    // the day, every sound and relay name), the same for every date, so that moving through the
    // days neither shifts the columns nor changes the panel's least width; a longer sound name
    // is shortened with "…". The remark column gets the rest, at least its header.
    const QFontMetrics metrics = m_alarms->fontMetrics();
    const int margin =
        2 * (m_alarms->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_alarms) + 1);
    const int longestSound = 16 * metrics.averageCharWidth();
    QList<QStringList> samples(3);
    for (int hour = 0; hour < 24; ++hour)
        samples[0] << m_timeText(hour, 0) << m_timeText(hour, 59);
    for (qsizetype sound = 0; sound < m_soundNames->size(); ++sound)
        samples[1] << SoundDisplayName(*m_soundNames, int(sound));
    samples[2] << *m_relayNames;
    QHeaderView *header = m_alarms->header();
    int width = 2 * m_alarms->frameWidth() + header->sectionSizeHint(3);
    for (int column = 0; column < 3; ++column) {
        int wide = header->sectionSizeHint(column);
        for (const QString &text : samples[column])
            wide = qMax(wide, qMin(metrics.horizontalAdvance(text) + margin,
                                   column == 1 ? longestSound : INT_MAX));
        header->resizeSection(column, wide);
        width += wide;
    }
    m_alarms->setMinimumWidth(width);
    FitRemarkColumn();
    // Every row shown: the list is as tall as its header and rows, never scrolled by itself.
    const int rows = m_alarms->topLevelItemCount();
    m_alarms->setFixedHeight(2 * m_alarms->frameWidth() + header->sizeHint().height() +
                             (rows > 0 ? rows * m_alarms->sizeHintForRow(0) : 0));
    // Wide enough for the list also when the panel shows its scroll bar.
    m_scroll->setMinimumWidth(m_scroll->widget()->minimumSizeHint().width() +
                              m_scroll->verticalScrollBar()->sizeHint().width());
}

void TDayView::FitRemarkColumn()
{
    QHeaderView *header = m_alarms->header();
    int rest = m_alarms->viewport()->width();
    for (int column = 0; column < 3; ++column)
        rest -= header->sectionSize(column);
    header->resizeSection(3, qMax(header->sectionSizeHint(3), rest));
}

bool TDayView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_alarms->viewport() && event->type() == QEvent::Resize)
        FitRemarkColumn();
    return QWidget::eventFilter(watched, event);
}

void TDayView::ShowFindings(const TDayProgramme &day)
{
    // The same sentences 傳輸 lists before sending, so what the panel warns of is what the
    // question will name.
    QStringList lines;
    for (const TSendFinding &finding : CheckBeforeSending(*m_profile, QDate::currentDate()))
        if (ConcernsDay(finding, day))
            lines << QStringLiteral("⚠ ") + finding.Text;
    if (lines.isEmpty()) {
        m_findings->clear();
        m_findings->hide();
        return;
    }
    m_findings->setText(tr("傳輸前請留意:") + QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
    m_findings->setVisible(true);
}

QDate DateOfSlot(const Profile &profile, int column, int row)
{
    if (const TDateStamp *record = profile.Plan.RecordAt(column, row))
        return QDate(profile.Year, record->Month, record->Day);
    if (!TDayPlan::IsSlot(column, row))
        return {};
    const int weekday = WeekdayOf(profile.Year, column, 1);
    const int day = row - (weekday == 0 ? 7 : weekday) + 1;
    return QDate(profile.Year, column, day); // invalid outside the month
}

QPoint SlotOfPlanDate(const Profile &profile, const QDate &date)
{
    for (const auto &entry : profile.Plan.Entries())
        if (entry.Record->Month == date.month() && entry.Record->Day == date.day())
            return QPoint(entry.Column, entry.Row);
    const TSlot slot = SlotOfDate(date.year(), date.month(), date.day());
    return QPoint(slot.Column, slot.Row);
}
