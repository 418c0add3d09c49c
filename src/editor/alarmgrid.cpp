/*
 * Shows one day type's alarms as a table and turns what the user does in it into edits of the
 * profile. The grid holds no alarm data of its own: Refresh copies the profile's alarms into the
 * items, and the delegate reads the alarm again at each paint for the status picture and the time.
 * Changes go the other way: a typed remark, a toggled status or a value from the embedded editors
 * becomes a changed copy of the alarm, which SetAlarmAt hands to the profile edits. Edited is
 * emitted only when that call reports a change.
 */
#include "alarmgrid.h"

#include "document/profileedits.h"
#include "icons.h"
#include "plangrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

// A select-all of alarms names the column that shows it.
static_assert(TAlarmGrid::StatusColumn == AlarmStatusColumn);

// The order must follow the column constants: SetAlarmAt looks up an edit's name here by column,
// so 1 gives "狀態". The length also sets the table's column count.
QStringList TAlarmGrid::Titles()
{
    return {tr("編號"), tr("狀態"), tr("時間"), tr("音效"), tr("控制點"), tr("說明")};
}

// 1000 is the cross of an inactive alarm; 1001 to 1003 are the tab icons 0 to 2, and numbers
// outside that range are clamped to the nearest icon. An active alarm of day type 2 asks for 1003
// and gets icon 2.
QPixmap StatusPicture(int picture)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (picture == 1000) {
        p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
        return pixmap;
    }
    p.end();
    return TabIcon(qBound(0, picture - 1001, 2)).pixmap(16, 16);
}

namespace {

// Paints the status pictures and the times; every other cell as the view does.
class TAlarmDelegate : public QStyledItemDelegate
{
public:
    TAlarmDelegate(TAlarmGrid *grid, TAlarmGrid::TimeText timeText)
        : QStyledItemDelegate(grid), m_grid(grid), m_timeText(std::move(timeText))
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const TAlarm &alarm = m_grid->AlarmAt(index.row());
        if (index.column() == TAlarmGrid::StatusColumn) {
            // Without text the style draws only the cell's background and selection, and the
            // picture then goes on top, centred.
            opt.text.clear();
            opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
            const QPixmap picture = StatusPicture(alarm.Active ? 1001 + m_grid->DayType() : 1000);
            painter->drawPixmap(opt.rect.left() + (opt.rect.width() - picture.width()) / 2,
                                opt.rect.top() + (opt.rect.height() - picture.width()) / 2,
                                picture);
            return;
        }
        if (index.column() == TAlarmGrid::TimeColumn) {
            // Only the painted text changes, the item keeps the stored time. A time that does not
            // parse is painted as stored.
            if (const auto time = ParseAlarmTime(alarm.Time)) {
                opt.text = m_timeText(time->Hour, time->Minute);
                opt.displayAlignment = Qt::AlignCenter;
            }
        }
        opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    }

private:
    TAlarmGrid *m_grid;
    TAlarmGrid::TimeText m_timeText;
};

} // namespace

TAlarmGrid::TAlarmGrid(TProfileEdits *edits, int code, const QStringList *soundNames,
                       const QStringList *relayNames, TimeText timeText, int rowHeight,
                       const QList<int> &editorWidths, QWidget *parent)
    : QTableWidget(AlarmsPerTable, int(Titles().size()), parent), m_edits(edits),
      m_profile(&edits->profile()), m_code(code), m_soundNames(soundNames), m_relayNames(relayNames)
{
    setObjectName(QStringLiteral("StringGrid%1").arg(code + 1));
    setHorizontalHeaderLabels(Titles());
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    setColumnWidth(NumberColumn, 30);
    setColumnWidth(StatusColumn, 32);
    // The widths come in the order time, sound, relay, as TAlarmEditors::EditorWidths returns
    // them; a missing entry falls back to the default.
    setColumnWidth(TimeColumn, editorWidths.value(0, 100));
    setColumnWidth(SoundColumn, editorWidths.value(1, 200));
    setColumnWidth(RelayColumn, editorWidths.value(2, 80));
    setColumnWidth(TextColumn, 300);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // These triggers work on the remark alone, the only column whose items are editable.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // The view does not take ownership of its delegate; the grid deletes it as its parent.
    setItemDelegate(new TAlarmDelegate(this, std::move(timeText)));
    for (int row = 0; row < AlarmsPerTable; ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            auto *item = new QTableWidgetItem;
            // Only the remark is typed into the grid; the number column is not a cell to stand on.
            Qt::ItemFlags flags = Qt::ItemIsEnabled;
            if (column != NumberColumn)
                flags |= Qt::ItemIsSelectable;
            if (column == TextColumn)
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            setItem(row, column, item);
        }
        item(row, NumberColumn)->setText(QString::number(row + 1));
        item(row, NumberColumn)->setTextAlignment(Qt::AlignCenter);
    }
    connect(this, &QTableWidget::itemChanged, this, &TAlarmGrid::ItemChanged);
    connect(this, &QTableWidget::cellDoubleClicked, this, &TAlarmGrid::CellDoubleClicked);
    // Needs the items created above, since Refresh writes into them unchecked.
    Refresh();
    setCurrentCell(0, StatusColumn);
}

void TAlarmGrid::Refresh()
{
    // Each setText below may emit itemChanged; without the flag, ItemChanged would take a
    // refreshed remark for a typed one.
    m_refreshing = true;
    for (int row = 0; row < AlarmsPerTable; ++row) {
        const TAlarm &alarm = AlarmAt(row);
        item(row, TimeColumn)->setText(alarm.Time);
        item(row, SoundColumn)->setText(SoundDisplayName(*m_soundNames, alarm.Sound));
        // The relay picker finds its entry by this text, so it has to be one of the relay names.
        item(row, RelayColumn)->setText(m_relayNames->value(alarm.Relay ? 1 : 0));
        item(row, TextColumn)->setText(alarm.Text);
    }
    m_refreshing = false;
    // The status has no item text, so a change of it alone would not repaint its cell.
    viewport()->update();
}

void TAlarmGrid::ItemChanged(QTableWidgetItem *changed)
{
    if (m_refreshing || changed->column() != TextColumn)
        return;
    // The edit replaces the whole alarm, so a copy carries the other fields along unchanged.
    TAlarm alarm = AlarmAt(changed->row());
    alarm.Text = changed->text();
    if (SetAlarmAt(changed->row(), alarm, TextColumn))
        emit Edited();
}

bool TAlarmGrid::SetAlarmAt(int row, const TAlarm &alarm, int column)
{
    // Rows count from 0 and alarm numbers from 1: row 31 is alarm 32.
    return m_edits->SetAlarm(m_code, row + 1, alarm, column, Titles().value(column));
}

void TAlarmGrid::CellDoubleClicked(int row, int column)
{
    if (column == StatusColumn)
        ToggleStatus(row);
}

void TAlarmGrid::keyPressEvent(QKeyEvent *event)
{
    // Space on the status toggles it, as a double click does: one edit each, undone by Ctrl+Z.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier &&
        currentColumn() == StatusColumn && currentRow() >= 0) {
        ToggleStatus(currentRow());
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void TAlarmGrid::ToggleStatus(int row)
{
    TAlarm alarm = AlarmAt(row);
    alarm.Active = !alarm.Active;
    if (SetAlarmAt(row, alarm, StatusColumn))
        emit Edited();
}
