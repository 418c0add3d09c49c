#pragma once

// What the stations do on one date, read from the data the station image sends: a station knows
// a date only by month and day, looks it up in the holiday list, then in the listed-day list, and
// takes the work-day table for any other date. A record of another day type code (kept from a
// file) is in neither list, so its date rings the work-day table. The alarms are the active ones
// whose time parses, as they go into the station; an active alarm whose time does not parse is
// kept apart, since the station never gets it.

#include "profile/profile.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

struct TDayAlarm
{
    int Number = 0;                 // 1 to 32 in its table
    std::optional<TAlarmTime> Time; // none: the text does not parse and is not sent
    TAlarm Alarm;                   // as the profile holds it
};

// The alarms of a day type's table as the stations ring them.
struct TTableAlarms
{
    // What rings, in time order (the table's order for equal times).
    std::vector<TDayAlarm> Alarms;
    // Active alarms whose time does not parse, in table order: never sent.
    std::vector<TDayAlarm> Unsent;
};
TTableAlarms TableAlarms(const Profile &profile, int code);

struct TDayProgramme
{
    QDate Date;
    // The day type code of the date's record as it stands (any value a file held); none when the
    // plan has no record for the date.
    std::optional<int> RecordType;
    QString Remark;
    // The alarm table the stations use: dtWork, dtHoliday or dtCustom.
    int Table = dtWork;
    // The alarms of that table.
    std::vector<TDayAlarm> Alarms;
    std::vector<TDayAlarm> Unsent;
    // The chime hours, ascending.
    std::vector<int> ChimeHours;
};

// Empty when date is a date of the profile's year; otherwise the reason, for the user.
QString CheckProgrammeDate(const Profile &profile, const QDate &date);

// The programme of a date (of the profile's year: see CheckProgrammeDate).
TDayProgramme DayProgramme(const Profile &profile, const QDate &date);
