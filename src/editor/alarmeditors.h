#pragma once

// The profile window's three embedded editors of the alarm tables: the time editor, the sound
// picker and the relay picker. Selecting a time, sound or relay cell lays the matching editor
// over it; picking, Enter, Escape or leaving the editor writes its value into the current alarm
// (the alarm of the current cell of the current table) and hands the focus back to the grid.

#include <QObject>
#include <QStringList>

#include <functional>

class QComboBox;
class QTabWidget;
class QTimeEdit;
class QWidget;
class TAlarmGrid;

class TAlarmEditors : public QObject
{
    Q_OBJECT
public:
    TAlarmEditors(QWidget *window, QTabWidget *dailyPages, const QStringList *soundNames,
                  const QStringList *relayNames, std::function<int()> timeMode);

    QTimeEdit *AlarmTimePicker() const { return m_time; }
    QComboBox *SoundComboBox() const { return m_sound; }
    QComboBox *RelayComboBox() const { return m_relay; }
    // The widths of the three editors and the height of a row, for the grids.
    QList<int> EditorWidths() const;
    int RowHeight() const;

    void AddGrid(TAlarmGrid *grid);
    void HideEmbedComboBoxes();
    // The display format follows the window's time display.
    void UpdateTimeFormat();

signals:
    void Edited();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void AlarmGridSelectCell(TAlarmGrid *grid, int row, int column);
    void ShowEmbedEditor(QWidget *editor, TAlarmGrid *grid, int row, int column);
    void EmbedTimePickerExit();
    void EmbedComboBoxChange(QComboBox *combo);
    TAlarmGrid *CurrentGrid() const;

    QWidget *m_window;
    QTabWidget *m_dailyPages;
    const QStringList *m_soundNames;
    const QStringList *m_relayNames;
    std::function<int()> m_timeMode;
    QList<TAlarmGrid *> m_grids;
    QTimeEdit *m_time;
    QComboBox *m_sound;
    QComboBox *m_relay;
};
