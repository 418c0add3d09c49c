#pragma once

// The hourly chime list: 24 items, one per hour, each with a check box (the hour's chime flag), a
// clock dial of the hour and the hour's time in the window's time display.

#include "profile/profile.h"

#include <QListWidget>

#include <functional>

// The dial of hour 0 to 23, 32 x 32: the hand at the hour on a 12-hour face and the part from 12
// o'clock to the hand shaded; morning: grey dial, cyan sector; afternoon and evening: cyan dial,
// yellow sector.
QPixmap ChimeDial(int hour);

class TProfileEdits;

class TChimeList : public QListWidget
{
    Q_OBJECT
public:
    using TimeText = std::function<QString(int hour, int minute)>;
    static constexpr int ItemHeight = 32;

    TChimeList(TProfileEdits *edits, TimeText timeText, QWidget *parent = nullptr);
    // Shows the profile's flags again (after a change made elsewhere).
    void Refresh();
    // The text item i shows.
    QString ItemText(int index) const { return m_timeText(index, 0); }

signals:
    void Edited();

private:
    TProfileEdits *m_edits;
    const Profile *m_profile;
    TimeText m_timeText;
    bool m_refreshing = false;
};
