#pragma once

// What deserves a look before a profile goes to the stations. Nothing here keeps a profile from
// being sent (CheckStationImage names what does), but each finding can make the bells ring wrong
// without anyone noticing: an active alarm the stations never get, two alarms at one minute in a
// table, bells or chimes at night, a plan without a single holiday (the bells ring on weekends),
// a year that is neither this one nor the next.

#include "profile/profile.h"

#include <QDate>
#include <QString>

#include <vector>

struct TSendFinding
{
    enum class Kind { UnsentAlarm, SameMinute, NightAlarm, NightChime, NoHolidays, UnusualYear };
    Kind Type = Kind::UnsentAlarm;
    int Code = -1;  // the day type of the alarm table concerned; -1 for none
    int Number = 0; // the alarm (1 to 32) concerned; 0 for none
    QString Text;   // one sentence in the interface's language, naming table and alarm

    // A fixed name of the kind for scripts ("unsent-alarm", "same-minute", "night-alarm",
    // "night-chime", "no-holidays", "year").
    QString KindName() const;
};

// Night is from 22:00 up to 05:00.
constexpr int NightStartHour = 22;
constexpr int NightEndHour = 5;

// The findings in a fixed order: table by table (work day, holiday, listed day) its unsent
// alarms, alarms at one minute and night alarms (these two in time order), then the chime hours,
// the plan and the year.
// today decides what "this year" is.
std::vector<TSendFinding> CheckBeforeSending(const Profile &profile, const QDate &today);

struct TDayProgramme;
// Whether a finding concerns what rings on the day: a finding of the alarm table the stations
// ring that day, the chime hours at night (they sound every day), a plan without holidays on a
// Saturday or Sunday (the weekend then rings the work-day table), and the year on every date.
bool ConcernsDay(const TSendFinding &finding, const TDayProgramme &day);
