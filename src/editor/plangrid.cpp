#include "plangrid.h"

#include "dialogs.h"
#include "document/profileedits.h"
#include "print/remarklines.h"
#include "programme/soundnames.h"
#include "timetext.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDate>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QUndoStack>

#include <cmath>

QString SoundDisplayName(const QStringList &names, int sound)
{
    return SoundShownName(names, sound);
}

TPlanHint::TPlanHint(QWidget *parent) : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    setFont(font);
}

void TPlanHint::ShowText(const QString &text, const QPoint &globalTopLeft)
{
    m_text = text;
    const QRect bounds = fontMetrics().boundingRect(QRect(0, 0, 400, 1000), Qt::TextWordWrap, text);
    resize(bounds.width() + 8, bounds.height() + 6);
    move(globalTopLeft);
    show();
    update();
}

void TPlanHint::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = rect().adjusted(2, 2, 0, 0);
    painter.fillRect(area, palette().color(QPalette::ToolTipBase));
    painter.setPen(Qt::black);
    // Plain drawText does no prefix processing: "&" is drawn as it is.
    painter.drawText(area, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, m_text);
}

namespace {

// The edits of a profile outside any document, with an undo stack of their own.
TProfileEdits *OwnEdits(Profile *profile)
{
    auto *stack = new QUndoStack;
    auto *edits = new TProfileEdits(profile, stack, {});
    stack->setParent(edits);
    return edits;
}

} // namespace

TPlanGrid::TPlanGrid(Profile *profile, const QStringList *soundNames, QWidget *parent)
    : TPlanGrid(OwnEdits(profile), soundNames, parent)
{
    m_edits->setParent(this);
}

TPlanGrid::TPlanGrid(TProfileEdits *edits, const QStringList *soundNames, QWidget *parent)
    : QWidget(parent), m_profile(&edits->profile()), m_edits(edits), m_soundNames(soundNames)
{
    setObjectName(QStringLiteral("PlanStringGrid"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_columnWidths.fill(60);

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu"));
    m_workMenu =
        m_popup->addAction(tr("工作日 (&W)"), this, [this] { SetSelectionDayType(dtWork); });
    m_holidayMenu =
        m_popup->addAction(tr("休假日 (&H)"), this, [this] { SetSelectionDayType(dtHoliday); });
    m_customMenu =
        m_popup->addAction(tr("列舉日 (&L)"), this, [this] { SetSelectionDayType(dtCustom); });
    m_popup->addSeparator();
    m_remarkMenu = m_popup->addAction(tr("說明文字 (&R)"), this, &TPlanGrid::RemarkMenuClick);
    m_popup->addSeparator();
    m_propertyMenu = m_popup->addAction(tr("內容 (&P)"), this, &TPlanGrid::PropertyMenuClick);
    m_workMenu->setObjectName(QStringLiteral("WorkMenu"));
    m_holidayMenu->setObjectName(QStringLiteral("HolidayMenu"));
    m_customMenu->setObjectName(QStringLiteral("CustomMenu"));
    m_remarkMenu->setObjectName(QStringLiteral("RemarkMenu"));
    m_propertyMenu->setObjectName(QStringLiteral("PropertyMenu"));
    connect(m_popup, &QMenu::aboutToShow, this, &TPlanGrid::PopupMenuPopup);

    m_hint = new TPlanHint(this);
    m_hintTimer.setSingleShot(true);
    m_hintTimer.setInterval(HintDelayMs);
    connect(&m_hintTimer, &QTimer::timeout, this, &TPlanGrid::ShowHint);
    // The first cell after the fixed row and column, as a grid starts.
    m_selection = {1, 1, 1, 1};
}

QRect TPlanGrid::CellRect(int column, int row) const
{
    int x = 0;
    for (int c = 0; c < column; ++c)
        x += m_columnWidths[c] + GridLineWidth;
    return QRect(x, row * (m_rowHeight + GridLineWidth), m_columnWidths[column], m_rowHeight);
}

QPoint TPlanGrid::CellAt(const QPoint &position) const
{
    if (position.x() < 0 || position.y() < 0)
        return {-1, -1};
    const int row = position.y() / (m_rowHeight + GridLineWidth);
    int x = 0;
    for (int column = 0; column < ColumnCount; ++column) {
        x += m_columnWidths[column] + GridLineWidth;
        if (position.x() < x)
            return row < RowCount ? QPoint(column, row) : QPoint(-1, -1);
    }
    return {-1, -1};
}

int TPlanGrid::MinimumRowHeight() const
{
    // The bold font of holidays is the tallest text a row holds. A row needs the ink of its text,
    // not the font's whole line: a CJK font's line has room above and below its glyphs, and the
    // year's 38 rows at that height leave the last ones below a 768- or 800-pixel screen.
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int ink = metrics.tightBoundingRect(QStringLiteral("週日30gy")).height();
    return qMin(metrics.height(), ink + 1) + 2;
}

QSize TPlanGrid::minimumSizeHint() const
{
    // Below this the plan keeps its size and the page scrolls: a row never clips its text.
    return {ColumnCount * (fontMetrics().horizontalAdvance(QStringLiteral("30")) + 8),
            RowCount * (MinimumRowHeight() + GridLineWidth)};
}

void TPlanGrid::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_shown.clear();
        updateGeometry();
    }
}

void TPlanGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Every column goes back to the default width, also those the user dragged.
    m_columnWidths.fill(qMax(1, width() / ColumnCount - 2 * GridLineWidth));
    m_rowHeight = qMax(MinimumRowHeight(), height() / RowCount - GridLineWidth);
    update();
}

void TPlanGrid::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QPalette &pal = palette();
    painter.fillRect(event->rect(), pal.color(QPalette::Dark));
    const QFont normal = font();
    QFont bold = normal;
    bold.setBold(true);
    for (int row = 0; row < RowCount; ++row) {
        for (int column = 0; column < ColumnCount; ++column) {
            const QRect rect = CellRect(column, row);
            if (!rect.intersects(event->rect()))
                continue;
            const TDateStamp *record =
                column > 0 && row > 0 ? m_profile->Plan.RecordAt(column, row) : nullptr;
            painter.setFont(record && (record->DayType == dtHoliday || record->DayType == dtCustom)
                                ? bold
                                : normal);
            PaintCell(painter, column, row, rect);
        }
    }
    // With the keyboard here and nothing selected (a command clears the selection to show its
    // result), the current date keeps a frame: the user sees where the next key or menu acts.
    m_framed = {-1, -1};
    if (hasFocus() && m_selection.IsEmpty() && m_current.x() >= 1 && m_current.y() >= 1) {
        painter.setPen(QPen(pal.color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(CellRect(m_current.x(), m_current.y()).adjusted(1, 1, -1, -1));
        m_framed = m_current;
    }
}

void TPlanGrid::UpdateFrame()
{
    for (const QPoint &cell : {m_framed, m_current})
        if (cell.x() >= 1 && cell.y() >= 1)
            update(CellRect(cell.x(), cell.y()));
}

void TPlanGrid::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    UpdateFrame();
}

void TPlanGrid::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    UpdateFrame();
}

void TPlanGrid::PaintCell(QPainter &painter, int column, int row, const QRect &rect)
{
    const QPalette &pal = palette();
    const QLocale locale;
    if (column == 0 || row == 0) {
        painter.fillRect(rect, pal.color(QPalette::Button));
        painter.setPen(pal.color(QPalette::Light));
        painter.drawLine(rect.topLeft(), rect.topRight());
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
        painter.setPen(pal.color(QPalette::Mid));
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
        painter.drawLine(rect.topRight(), rect.bottomRight());
        QString text;
        if (column == 0 && row == 0)
            text = QString::number(m_profile->Year);
        else if (row == 0)
            text = locale.monthName(column, QLocale::ShortFormat);
        else
            text = locale.dayName(row % 7 == 0 ? 7 : row % 7, QLocale::ShortFormat);
        painter.setPen(pal.color(QPalette::WindowText));
        // At the top of the cell, unless the row is lower than the font's line: then its glyphs
        // are centred, so that they keep the whole of their ink.
        const Qt::Alignment vertical =
            rect.height() >= painter.fontMetrics().height() ? Qt::AlignTop : Qt::AlignVCenter;
        painter.drawText(rect, Qt::AlignHCenter | vertical | Qt::TextSingleLine, text);
        return;
    }
    const TDateStamp *record = m_profile->Plan.RecordAt(column, row);
    if (!record) {
        painter.fillRect(rect, pal.color(QPalette::Button));
        return;
    }
    QColor ink(128, 128, 128);
    if (record->DayType == dtHoliday)
        ink = QColor(255, 0, 0);
    else if (record->DayType == dtCustom)
        ink = QColor(0, 0, 255);
    const bool selected = m_selection.Contains(column, row);
    painter.fillRect(rect, selected ? ink : pal.color(QPalette::Base));
    painter.setPen(selected ? QColor(255, 255, 255) : ink);
    const QString day = QString::number(record->Day);
    const QSize number = NumberBox(painter.fontMetrics(), day);
    const TRemarkFit &fit = FittedRemark(column, row, *record, rect, painter.font(), number);
    // A remark on lines of its own starts at the top, with the number; one line is centred with it.
    const Qt::Alignment vertical = fit.Lines.size() > 1 ? Qt::AlignTop : Qt::AlignVCenter;
    painter.drawText(QRect(rect.left(), rect.top(), number.width(), rect.height()),
                     Qt::AlignLeft | vertical | Qt::TextSingleLine, day);
    if (fit.Lines.isEmpty())
        return;
    const QFont cellFont = painter.font();
    const bool resized = fit.Font.pointSizeF() != cellFont.pointSizeF();
    if (resized)
        painter.setFont(fit.Font);
    const int height = fit.Lines.size() > 1 ? painter.fontMetrics().height() : rect.height();
    const int width = RemarkRoom(rect).width();
    for (qsizetype i = 0; i < fit.Lines.size(); ++i) {
        const int left = i < fit.Beside ? number.width() : 0;
        painter.drawText(
            QRect(rect.left() + left, rect.top() + int(i) * height, width - left, height),
            Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, fit.Lines[i]);
    }
    if (resized)
        painter.setFont(cellFont);
}

QSize TPlanGrid::RemarkRoom(const QRect &cell)
{
    // A pixel or two before the next cell's number, which has the same ink.
    return {cell.width() - 2, cell.height()};
}

QSize TPlanGrid::NumberBox(const QFontMetrics &metrics, const QString &day)
{
    // The number and a gap that keeps it apart from a remark in the same ink.
    return {metrics.horizontalAdvance(day) + 6, metrics.height()};
}

const TRemarkFit &TPlanGrid::ShownRemark(int column, int row) const
{
    static const TRemarkFit none;
    const TDateStamp *record =
        column > 0 && row > 0 ? m_profile->Plan.RecordAt(column, row) : nullptr;
    if (!record)
        return none;
    QFont cellFont = font();
    cellFont.setBold(record->DayType == dtHoliday || record->DayType == dtCustom);
    return FittedRemark(column, row, *record, CellRect(column, row), cellFont,
                        NumberBox(QFontMetrics(cellFont), QString::number(record->Day)));
}

const TRemarkFit &TPlanGrid::FittedRemark(int column, int row, const TDateStamp &record,
                                          const QRect &cell, const QFont &cellFont,
                                          const QSize &number) const
{
    static const TRemarkFit none;
    if (record.Caption.isEmpty())
        return none;
    // Laying out a remark is what costs in a repaint: each cell keeps its fit until the remark, the
    // room or the font changes (a change of the grid's font empties the cache).
    TShownRemark &cached = m_shown[column * RowCount + row];
    const QSize room = RemarkRoom(cell);
    if (cached.Room != room || cached.Number != number || cached.Bold != cellFont.bold() ||
        (cached.Remark.constData() != record.Caption.constData() &&
         cached.Remark != record.Caption))
        cached = {record.Caption, room, number, cellFont.bold(),
                  FitRemark(cellFont, record.Caption, room, number)};
    return cached.Fit;
}

TRemarkFit FitRemark(const QFont &font, const QString &remark, const QSize &cell,
                     const QSize &number)
{
    TRemarkFit fit{font, {}, 1};
    const int narrow = cell.width() - number.width();
    if (narrow <= 0 || remark.trimmed().isEmpty())
        return fit;
    // One line beside the number at the cell's size or a point smaller, which reads as the same
    // size; then the lines the cell holds; then smaller still, before anything is cut.
    const qreal points = QFontInfo(font).pointSizeF();
    const qreal smallest = qMin(points, qMax(MinRemarkPoints, points - 2));
    const QList<QPair<qreal, bool>> tries{{points, false},   {points - 1, false},
                                          {points, true},    {points - 1, true},
                                          {smallest, false}, {smallest, true}};
    for (const auto &[size, wrapped] : tries) {
        QFont tried = font;
        tried.setPointSizeF(qMax(size, smallest));
        const QFontMetricsF metrics(tried);
        const int count = wrapped ? int(cell.height() / metrics.height()) : 1;
        if (wrapped && count < 2)
            continue; // the cell holds one line, tried already at this size
        // The lines beside the number are those its height spans; the number then sits at the top.
        const int beside =
            count == 1 ? 1 : qMax(1, int(std::ceil(number.height() / metrics.height())));
        fit = {tried, RemarkLines(metrics, remark, beside, narrow, cell.width(), count), beside};
        if (WholeLines(fit.Lines))
            break;
    }
    // Too long for every try: cut at the smallest size, on the lines the cell holds.
    return fit;
}

void TPlanGrid::SetSelection(const TPlanSelection &selection)
{
    const bool changed = selection != m_selection;
    // Only the cells that change their look are painted again.
    UpdateCells(m_selection);
    m_selection = selection;
    UpdateCells(m_selection);
    UpdateFrame();
    if (changed)
        emit SelectionChanged();
}

void TPlanGrid::UpdateCells(const TPlanSelection &cells)
{
    if (!cells.IsEmpty())
        update(CellRect(cells.Left, cells.Top).united(CellRect(cells.Right, cells.Bottom)));
}

void TPlanGrid::ClearPlanSelection()
{
    SetSelection({});
}

void TPlanGrid::SelectRange(const QPoint &anchor, const QPoint &current)
{
    SetSelection({qMin(anchor.x(), current.x()), qMin(anchor.y(), current.y()),
                  qMax(anchor.x(), current.x()), qMax(anchor.y(), current.y())});
}

void TPlanGrid::SelectToday(const QDate &today)
{
    for (const auto &entry : m_profile->Plan.Entries()) {
        const TDateStamp &r = *entry.Record;
        if (r.Year == today.year() && r.Month == today.month() && r.Day == today.day()) {
            m_anchor = m_current = QPoint(entry.Column, entry.Row);
            SelectRange(m_anchor, m_current);
            return;
        }
    }
}

void TPlanGrid::mousePressEvent(QMouseEvent *event)
{
    HideHint();
    const QPoint cell = CellAt(event->position().toPoint());
    // A right click selects the cell under the pointer, as file managers do, so the menu acts
    // on it; inside the selection it keeps the selection for the menu.
    if (event->button() == Qt::RightButton && cell.x() >= 1 && cell.y() >= 1 &&
        !m_selection.Contains(cell.x(), cell.y())) {
        m_anchor = m_current = cell;
        SelectRange(m_anchor, m_current);
        return;
    }
    if (event->button() != Qt::LeftButton || cell.x() < 0)
        return;
    // A press on the border at the right of a month's name starts resizing that column.
    if (cell.y() == 0) {
        const QRect rect = CellRect(cell.x(), 0);
        if (event->position().x() >= rect.right() - 3) {
            m_resizingColumn = cell.x();
            return;
        }
    }
    if (cell.x() < 1 || cell.y() < 1)
        return;
    m_current = cell;
    if (!(event->modifiers() & Qt::ShiftModifier))
        m_anchor = cell;
    m_dragging = true;
    SelectRange(m_anchor, m_current);
}

void TPlanGrid::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint position = event->position().toPoint();
    if (m_resizingColumn >= 0) {
        m_columnWidths[m_resizingColumn] =
            qMax(8, position.x() - CellRect(m_resizingColumn, 0).left());
        update();
        return;
    }
    const QPoint cell = CellAt(position);
    if (m_dragging && cell.x() >= 1 && cell.y() >= 1 && cell != m_current) {
        m_current = cell;
        SelectRange(m_anchor, m_current);
    }
    // The hint belongs to one cell: moving to another asks anew after the rest.
    if (cell != m_hintCell) {
        HideHint();
        m_hintCell = cell;
        m_hintTimer.start();
    }
}

void TPlanGrid::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
    m_resizingColumn = -1;
}

void TPlanGrid::keyPressEvent(QKeyEvent *event)
{
    // Shift+F10 opens the context menu, as the Menu key does.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
        contextMenuEvent(&menu);
        return;
    }
    QPoint next = m_current;
    switch (event->key()) {
    case Qt::Key_Left:
        next.rx() = qMax(1, next.x() - 1);
        break;
    case Qt::Key_Right:
        next.rx() = qMin(ColumnCount - 1, next.x() + 1);
        break;
    case Qt::Key_Up:
        next.ry() = qMax(1, next.y() - 1);
        break;
    case Qt::Key_Down:
        next.ry() = qMin(RowCount - 1, next.y() + 1);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    m_current = next;
    if (!(event->modifiers() & Qt::ShiftModifier))
        m_anchor = next;
    SelectRange(m_anchor, m_current);
}

void TPlanGrid::contextMenuEvent(QContextMenuEvent *event)
{
    HideHint();
    // From the keyboard the menu opens at the current cell, not where the pointer happens to be.
    QPoint at = event->globalPos();
    // A command clears the selection to show its result; the next menu acts on the current date
    // again, as it would after a click there.
    if (m_selection.IsEmpty() && m_current.x() >= 1 && m_current.y() >= 1) {
        m_anchor = m_current;
        SelectRange(m_anchor, m_current);
    }
    if (event->reason() == QContextMenuEvent::Keyboard) {
        const QRect cell = CellRect(m_current.x(), m_current.y());
        at = mapToGlobal(cell.center());
    }
    m_popup->exec(at);
}

void TPlanGrid::leaveEvent(QEvent *)
{
    m_hintTimer.stop();
    m_hintCell = {-1, -1};
    HideHint();
}

void TPlanGrid::PopupMenuPopup()
{
    const bool any = !m_selection.IsEmpty();
    m_workMenu->setEnabled(any);
    m_holidayMenu->setEnabled(any);
    m_customMenu->setEnabled(any);
    m_remarkMenu->setEnabled(any);
    m_propertyMenu->setEnabled(true);
}

void TPlanGrid::SetSelectionDayType(int code)
{
    if (m_selection.IsEmpty())
        return;
    const TPlanSelection cells = m_selection;
    ClearPlanSelection();
    if (EditCells(
            cells, DayTypeName(code),
            [code](const TDateStamp &record) { return record.DayType != code; },
            [this, code](const QRect &rect) { return m_edits->SetDayType(rect, code); }))
        emit Edited();
}

bool TPlanGrid::EditCells(const TPlanSelection &cells, const QString &name,
                          const std::function<bool(const TDateStamp &)> &changes,
                          const std::function<bool(const QRect &)> &edit)
{
    const QList<QRect> rects = cells.Rects();
    if (rects.size() == 1)
        return edit(rects.first());
    // Scattered cells are one undo step; a step that would change nothing is none.
    bool any = false;
    for (const QPoint &slot : cells.Slots) {
        const TDateStamp *record = m_profile->Plan.RecordAt(slot.x(), slot.y());
        any = any || (record && changes(*record));
    }
    if (!any)
        return false;
    m_edits->UndoStack()->beginMacro(name);
    for (const QRect &rect : rects)
        edit(rect);
    m_edits->UndoStack()->endMacro();
    return true;
}

void TPlanGrid::RemarkMenuClick()
{
    if (m_selection.IsEmpty())
        return;
    const QPoint firstSlot = m_selection.First();
    const TDateStamp *first = m_profile->Plan.RecordAt(firstSlot.x(), firstSlot.y());
    QString text = first ? first->Caption : QString();
    if (Dialogs().InputText(this, tr("說明文字"), tr("輸入文字"), 255, &text)) {
        const TPlanSelection cells = m_selection;
        ClearPlanSelection();
        if (EditCells(
                cells, tr("說明文字"),
                [&text](const TDateStamp &record) { return record.Caption != text; },
                [this, &text](const QRect &rect) { return m_edits->SetCaption(rect, text); }))
            emit Edited();
        return;
    }
    ClearPlanSelection();
}

void TPlanGrid::PropertyMenuClick()
{
    if (m_selection.IsEmpty())
        return;
    const QPoint firstSlot = m_selection.First();
    const TDateStamp *record = m_profile->Plan.RecordAt(firstSlot.x(), firstSlot.y());
    if (!record)
        return;
    // A day type code from a file without an alarm table of its own is named and rung as a
    // work day (it is in neither date list a station gets), so its list is the work day's.
    const TAlarmTable *table = m_profile->AlarmTableOf(record->DayType);
    if (!table)
        table = m_profile->AlarmTableOf(dtWork);
    QStringList lines;
    if (table)
        for (const TAlarm &alarm : *table)
            if (alarm.Active) {
                const auto time = ParseAlarmTime(alarm.Time);
                const QString shown =
                    time && m_timeText ? m_timeText(time->Hour, time->Minute) : alarm.Time;
                lines << shown + QStringLiteral(" [") +
                             SoundDisplayName(*m_soundNames, alarm.Sound) + QStringLiteral("]");
            }
    const QDate date(record->Year, record->Month, record->Day);
    QString text = ShortDateWithYear(date) + QLatin1Char(' ') + DayTypeName(record->DayType) +
                   QStringLiteral("\n\n");
    text += lines.isEmpty() ? tr("沒有啟用的定時。") : lines.join(QLatin1Char('\n'));
    Dialogs().Information(this, tr("內容"), text);
}

QString TPlanGrid::HintText(int column, int row) const
{
    const TDateStamp *record = m_profile->Plan.RecordAt(column, row);
    if (!record)
        return {};
    const QDate date(record->Year, record->Month, record->Day);
    if (!date.isValid() || record->Year < 1 || record->Year > 9999)
        return {};
    const QLocale locale;
    const int dow = (record->DayOfWeek % 7 + 7) % 7; // stored, possibly odd from a file
    const int weekday = dow == 0 ? 7 : dow;
    // Where the long date names the weekday already (zh_TW: "...17日 星期四"), it is not named
    // twice.
    const QString longDate = locale.toString(date, QLocale::LongFormat);
    const QString shortDay = locale.dayName(weekday, QLocale::ShortFormat);
    const bool named = longDate.contains(locale.dayName(date.dayOfWeek(), QLocale::LongFormat)) ||
                       longDate.contains(locale.dayName(date.dayOfWeek(), QLocale::ShortFormat));
    const QString head =
        named && weekday == date.dayOfWeek() ? longDate : longDate + QLatin1Char(' ') + shortDay;
    return tr("%1\n日數 : %2\n週數 : %3").arg(head).arg(date.dayOfYear()).arg(date.weekNumber());
}

void TPlanGrid::ShowHint()
{
    // No hint over an open menu, and only while the pointer rests on the grid.
    if (m_hintCell.x() < 1 || m_hintCell.y() < 1 || !underMouse() ||
        QApplication::activePopupWidget())
        return;
    const QString text = HintText(m_hintCell.x(), m_hintCell.y());
    if (text.isEmpty())
        return;
    m_hint->ShowText(text, mapToGlobal(CellRect(m_hintCell.x(), m_hintCell.y()).bottomLeft()));
}

void TPlanGrid::HideHint()
{
    m_hintTimer.stop();
    m_hint->hide();
}
