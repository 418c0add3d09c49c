#pragma once

// How an alarm's sound is named. The stations know a sound only by its number; the settings may
// name the numbers from 0 on. A number the names do not reach is shown as the number itself, never
// as another sound's name: a window, the day panel, `day` and the printed programme then say what
// the stations will really play.

#include "profile/profile.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The name of the sound when names has one for that number, otherwise the number.
QString SoundShownName(const QStringList &names, int sound);

// The active alarms of profile that play sound, as (day type code, alarm number 1 to 32), table by
// table in alarm order.
std::vector<std::pair<int, int>> ActiveAlarmsPlaying(const Profile &profile, int sound);
