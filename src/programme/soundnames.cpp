/*
 * Turns a sound number into its shown text and finds the active alarms that use a sound, by
 * scanning every table of the profile.
 */
#include "soundnames.h"

QString SoundShownName(const QStringList &names, int sound)
{
    // With three names, sound 2 gets the last name, while 3 or -1 is shown as its number.
    if (sound >= 0 && sound < names.size())
        return names[sound];
    return QString::number(sound);
}

std::vector<std::pair<int, int>> ActiveAlarmsPlaying(const Profile &profile, int sound)
{
    std::vector<std::pair<int, int>> alarms;
    for (int code = 0; code < DayTypeCount; ++code)
        for (int number = 1; number <= AlarmsPerTable; ++number) {
            const TAlarm &alarm = profile.Alarm(code, number);
            if (alarm.Active && alarm.Sound == sound)
                alarms.emplace_back(code, number);
        }
    return alarms;
}
