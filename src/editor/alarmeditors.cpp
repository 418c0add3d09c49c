#include "alarmeditors.h"

#include "alarmgrid.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTabWidget>
#include <QTimeEdit>

TAlarmEditors::TAlarmEditors(QWidget *window, QTabWidget *dailyPages, const QStringList *soundNames,
                             const QStringList *relayNames, std::function<int()> timeMode)
    : QObject(window), m_window(window), m_dailyPages(dailyPages), m_soundNames(soundNames),
      m_relayNames(relayNames), m_timeMode(std::move(timeMode))
{
    m_time = new QTimeEdit(window);
    m_time->setObjectName(QStringLiteral("AlarmTimePicker"));
    m_time->resize(100, 20);
    m_sound = new QComboBox(window);
    m_sound->setObjectName(QStringLiteral("SoundComboBox"));
    m_sound->resize(200, 20);
    m_sound->addItems(*soundNames);
    m_relay = new QComboBox(window);
    m_relay->setObjectName(QStringLiteral("RelayComboBox"));
    m_relay->resize(80, 20);
    m_relay->addItems(*relayNames);
    for (QWidget *editor : {static_cast<QWidget *>(m_time), static_cast<QWidget *>(m_sound),
                            static_cast<QWidget *>(m_relay)}) {
        editor->hide();
        editor->installEventFilter(this);
    }
    connect(m_sound, &QComboBox::activated, this, [this] { EmbedComboBoxChange(m_sound); });
    connect(m_relay, &QComboBox::activated, this, [this] { EmbedComboBoxChange(m_relay); });
    UpdateTimeFormat();
}

QList<int> TAlarmEditors::EditorWidths() const
{
    return {m_time->width(), m_sound->width(), m_relay->width()};
}

int TAlarmEditors::RowHeight() const
{
    // As high as the sound picker, so a picker covers its cell exactly.
    return qMax(20, m_sound->sizeHint().height());
}

void TAlarmEditors::AddGrid(TAlarmGrid *grid)
{
    m_grids << grid;
    connect(grid, &QTableWidget::currentCellChanged, this,
            [this, grid](int row, int column) { AlarmGridSelectCell(grid, row, column); });
}

TAlarmGrid *TAlarmEditors::CurrentGrid() const
{
    return m_grids.value(m_dailyPages->currentIndex());
}

void TAlarmEditors::UpdateTimeFormat()
{
    m_time->setDisplayFormat(m_timeMode() != 0 ? QStringLiteral("AP hh:mm")
                                               : QStringLiteral("HH:mm"));
}

void TAlarmEditors::HideEmbedComboBoxes()
{
    m_sound->hide();
    m_relay->hide();
}

void TAlarmEditors::AlarmGridSelectCell(TAlarmGrid *grid, int row, int column)
{
    if (row < 0)
        return;
    if (column == TAlarmGrid::NumberColumn) {
        grid->setCurrentCell(row, TAlarmGrid::StatusColumn); // the number is no cell to stand on
        return;
    }
    const TAlarm &alarm = grid->AlarmAt(row);
    switch (column) {
    case TAlarmGrid::TimeColumn:
        UpdateTimeFormat();
        // A time that does not parse (only from a file) opens no editor: it cannot be edited here.
        if (const auto time = ParseAlarmTime(alarm.Time)) {
            m_time->setTime(QTime(time->Hour, time->Minute));
            ShowEmbedEditor(m_time, grid, row, column);
        }
        break;
    case TAlarmGrid::SoundColumn:
        // With no sound names a picker would store the index of no entry (-1): it stays closed.
        if (!m_soundNames->isEmpty()) {
            m_sound->setCurrentIndex(m_sound->findText(grid->item(row, column)->text()));
            ShowEmbedEditor(m_sound, grid, row, column);
        }
        break;
    case TAlarmGrid::RelayColumn:
        m_relay->setCurrentIndex(m_relay->findText(grid->item(row, column)->text()));
        ShowEmbedEditor(m_relay, grid, row, column);
        break;
    default:
        break;
    }
}

void TAlarmEditors::ShowEmbedEditor(QWidget *editor, TAlarmGrid *grid, int row, int column)
{
    const QRect cell = grid->visualItemRect(grid->item(row, column));
    const QPoint corner = grid->viewport()->mapTo(m_window, cell.topLeft());
    editor->setGeometry(QRect(corner, cell.size()));
    editor->show();
    editor->raise();
    editor->setFocus(Qt::OtherFocusReason);
}

void TAlarmEditors::EmbedTimePickerExit()
{
    TAlarmGrid *grid = CurrentGrid();
    if (!m_time->isVisible() || !grid)
        return;
    const QTime time = m_time->time();
    // Stored as "HH:mm" whatever the display: the file and the stations read it so.
    grid->AlarmAt(grid->currentRow()).Time = FormatAlarmTime(time.hour(), time.minute());
    m_time->hide();
    grid->setFocus();
    grid->Refresh();
    emit Edited();
}

void TAlarmEditors::EmbedComboBoxChange(QComboBox *combo)
{
    TAlarmGrid *grid = CurrentGrid();
    if (!combo->isVisible() || !grid)
        return;
    const int index = combo->currentIndex();
    TAlarm &alarm = grid->AlarmAt(grid->currentRow());
    if (combo == m_sound)
        alarm.Sound = index;
    else
        alarm.Relay = index == 1;
    combo->hide();
    grid->setFocus();
    grid->Refresh();
    emit Edited();
}

bool TAlarmEditors::eventFilter(QObject *watched, QEvent *event)
{
    const auto commit = [this, watched] {
        if (watched == m_time)
            EmbedTimePickerExit();
        else
            EmbedComboBoxChange(static_cast<QComboBox *>(watched));
    };
    if (event->type() == QEvent::FocusOut) {
        // The open list of a picker takes the focus for a moment: that is no leaving.
        if (static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            commit();
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter writes and closes; so does Escape, as the editor then loses the focus.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            commit();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
