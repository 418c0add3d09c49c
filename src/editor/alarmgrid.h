#pragma once

// One daily alarm table shown as a grid: a row per alarm (1 to 32), the columns 編號, 狀態, 時間,
// 音效, 控制點 and 說明. The grid paints the status pictures and the times in the window's time
// display; the remark is typed into the grid itself. Time, sound and relay are edited with the
// profile window's embedded editors, which the window lays over the current cell.

#include "profile/profile.h"

#include <QPixmap>
#include <QTableWidget>

#include <functional>

// Status pictures, 16 x 16: 1000 a black cross (not active), 1001 to 1003 a clock with the rim of
// the work day, holiday or listed day table (active).
QPixmap StatusPicture(int picture);

class TProfileEdits;

class TAlarmGrid : public QTableWidget
{
    Q_OBJECT
public:
    enum Column { NumberColumn, StatusColumn, TimeColumn, SoundColumn, RelayColumn, TextColumn };
    // The column captions, in the interface's language.
    static QStringList Titles();

    using TimeText = std::function<QString(int hour, int minute)>;

    // The grid of the table of day type code; names and the time display come from the window.
    TAlarmGrid(TProfileEdits *edits, int code, const QStringList *soundNames,
               const QStringList *relayNames, TimeText timeText, int rowHeight,
               const QList<int> &editorWidths, QWidget *parent = nullptr);

    int DayType() const { return m_code; }
    const TAlarm &AlarmAt(int row) const { return m_profile->Alarm(m_code, row + 1); }
    // Changes the alarm of a row through the edits (one command); column names the edited field.
    bool SetAlarmAt(int row, const TAlarm &alarm, int column);
    // Shows the table's values again (after a change made elsewhere).
    void Refresh();

signals:
    // The remark of an alarm was typed, or its status toggled (double click, Space; through the
    // edits).
    void Edited();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ItemChanged(QTableWidgetItem *item);
    void CellDoubleClicked(int row, int column);
    void ToggleStatus(int row);

    TProfileEdits *m_edits;
    const Profile *m_profile;
    int m_code;
    const QStringList *m_soundNames;
    const QStringList *m_relayNames;
    bool m_refreshing = false;
};
