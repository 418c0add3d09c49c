#pragma once

// The profile window's three embedded editors of the alarm tables: the time editor, the sound
// picker and the relay picker. Selecting a time, sound or relay cell lays the matching editor
// over it; picking, Enter, Escape or leaving the editor writes its value into the current alarm
// (the alarm of the current cell of the current table) and hands the focus back to the grid.

#include "profile/alarm.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QStringList>

#include <functional>

class QComboBox;
class QTabWidget;
class QLineEdit;
class QWidget;
class TAlarmGrid;

class TAlarmEditors : public QObject
{
    Q_OBJECT
public:
    TAlarmEditors(QWidget *window, QTabWidget *dailyPages, const QStringList *soundNames,
                  const QStringList *relayNames, std::function<int()> timeMode);

    QLineEdit *AlarmTimePicker() const { return m_time; }
    QComboBox *SoundComboBox() const { return m_sound; }
    QComboBox *RelayComboBox() const { return m_relay; }
    // The widths of the three editors and the height of a row, for the grids.
    QList<int> EditorWidths() const;
    int RowHeight() const;

    void AddGrid(TAlarmGrid *grid);
    void HideEmbedComboBoxes();
    // Closes every editor without writing its value (the alarm under it was changed elsewhere).
    void CloseEditors();

signals:
    void Edited();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void AlarmGridSelectCell(TAlarmGrid *grid, int row, int column);
    // The sound picker's entries, each with its sound number as data, sound selected.
    void FillSoundPicker(qint32 sound);
    void ShowEmbedEditor(QWidget *editor, TAlarmGrid *grid, int row, int column);
    // How the time editor is being closed: Enter, Escape, or the focus went elsewhere.
    enum class TTimeExit { Enter, Escape, Left };
    void EmbedTimePickerExit(TTimeExit how);
    // After the message for a refused time, the same cell is edited again (when the user is still
    // on it): with the refused text to correct, or the alarm's own time when text is empty.
    void EditRefusedTimeAgain(TAlarmGrid *grid, int row, const QString &text);
    // The typed hours 1 to 12 in the half of the day the alarm in row most likely means.
    static TAlarmTime ProposedHalf(const TAlarmTime &typed, const TAlarmGrid *grid, int row);
    // picked: the user chose an entry; otherwise the picker was left. Either writes only a
    // changed value.
    void EmbedComboBoxChange(QComboBox *combo, bool picked);
    TAlarmGrid *CurrentGrid() const;
    // A mouse event on the time editor that is the rest of the double click that opened it.
    bool OpeningDoubleClick(QEvent::Type type) const;
    // Whether the focus went from a picker into its own open list.
    bool InOwnList(QObject *editor) const;

    QWidget *m_window;
    QTabWidget *m_dailyPages;
    const QStringList *m_soundNames;
    const QStringList *m_relayNames;
    std::function<int()> m_timeMode;
    QList<TAlarmGrid *> m_grids;
    QLineEdit *m_time;
    QComboBox *m_sound;
    QComboBox *m_relay;
    // The time editor was opened on a time whose half the user has not chosen (00:00, 12:00).
    bool m_halfOpen = false;
    // The refused text the time editor was opened again with (null otherwise).
    QString m_refused;
    // Since a click on a time cell opened its editor: the rest of a double click is no click in
    // the editor.
    QElapsedTimer m_timeOpenedByClick;
};

// The sound picker's entries: the sound names, or the numbers 0 to 127 when there are none.
constexpr int MaxSoundNumber = 127;
QStringList SoundChoices(const QStringList &names);
// The entry of a sound in those choices, -1 when it has none.
int SoundChoiceIndex(const QStringList &names, qint32 sound);
