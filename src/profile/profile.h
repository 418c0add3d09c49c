#pragma once

// The profile: the time programme of one calendar year. Plain data, used on one thread; it knows
// no window and no file. Setters of records, alarms and chime flags leave Modified alone:
// NewProfile and ChangeYear set it, and reading or writing the file clears it. A profile document
// reads it once, when made (a modified profile has no saved state to return to); from then on the
// document's undo stack alone says whether it is modified.

#include "alarm.h"
#include "dayplan.h"

#include <QMetaType>
#include <QString>

#include <array>
#include <optional>

// The title of a profile that has no file yet ("新計劃檔"), in the interface's language.
QString NewProfileTitle();

class Profile
{
public:
    qint32 Year = 0;
    QString Title;
    bool Modified = false;
    TDayPlan Plan;
    std::array<TAlarmTable, DayTypeCount> Alarms{};
    TChimeHours Chime{};

    // Alarm number 1 to 32 of the table of day type code 0 to 2. Any other code or number is a
    // programming error and throws std::out_of_range.
    TAlarm &Alarm(int code, int number) { return Alarms.at(code).at(number - 1); }
    const TAlarm &Alarm(int code, int number) const { return Alarms.at(code).at(number - 1); }
    // The table of a day type code, or nullptr for a code outside 0 to 2 (a record from a file).
    const TAlarmTable *AlarmTableOf(int code) const;
    // Replaces alarm number 1 to 32 of the table of day type code 0 to 2 (as Alarm, throws
    // std::out_of_range for any other).
    void SetAlarm(int code, int number, const TAlarm &alarm) { Alarm(code, number) = alarm; }

    bool ChimeHour(int hour) const { return Chime.at(hour); }
    void SetChimeHour(int hour, bool flag) { Chime.at(hour) = flag; }
    void SetAllChimeHours() { Chime.fill(true); }
    void SetChimeHours(const TChimeHours &hours) { Chime = hours; }
    void ToggleAllChimeHours();

    // Gives all 96 alarms their defaults and sets all 24 chime hours.
    void ResetAlarmsAndChime();

    // Lays out the default plan of a new year; every day type and caption of the old plan is lost,
    // even for the same year. Alarms and chime hours stay. A year outside 1 to 9999 is refused:
    // false, *error receives the message and nothing changes.
    [[nodiscard]] bool ChangeYear(qint64 year, QString *error = nullptr);
    // Puts back a year and its plan exactly as they were kept (undo of a change of the whole plan):
    // nothing is checked, records from a file stay as they are.
    void RestorePlan(qint32 year, TDayPlan plan)
    {
        Year = year;
        Plan = std::move(plan);
    }

    bool operator==(const Profile &) const = default;
};

// A new profile of the year with the default plan, default alarms and every chime hour, titled
// "新計劃檔" and modified. A year outside 1 to 9999 gives no profile; error receives the message.
std::optional<Profile> NewProfile(qint64 year, QString *error = nullptr);

Q_DECLARE_METATYPE(Profile)

// The file name of path without folder and without extension (from the name's last full stop).
QString TitleFromPath(const QString &path);
