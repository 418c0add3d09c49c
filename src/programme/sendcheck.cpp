/*
 * Gathers warnings about a profile and later tells which of them matter for a given day.
 * CheckBeforeSending runs CheckTable on each day type's table, then looks at the chime hours, the
 * plan and the year, appending to one list so that the findings keep a fixed order. CheckTable
 * works on the result of TableAlarms, so it judges the alarms as the stations ring them.
 * ConcernsDay relies on the Code stored in an alarm finding to match it with the table a day uses.
 */
#include "sendcheck.h"

#include "dayprogramme.h"

#include <QCoreApplication>

namespace {

// The night spans midnight, so the two limits are joined with "or": 22, 23 and 0 to 4 are night, 5
// is not.
bool AtNight(int hour)
{
    return hour >= NightStartHour || hour < NightEndHour;
}

// Always with a colon: the sentence is the same whatever the regional separator.
QString TimeText(const TAlarmTime &time)
{
    return FormatAlarmTime(time.Hour, time.Minute, QStringLiteral(":"));
}

void CheckTable(const Profile &profile, int code, std::vector<TSendFinding> &findings)
{
    using Kind = TSendFinding::Kind;
    const TTableAlarms table = TableAlarms(profile, code);
    for (const TDayAlarm &alarm : table.Unsent)
        findings.push_back(
            {Kind::UnsentAlarm, code, alarm.Number,
             QCoreApplication::translate("TSendCheck",
                                         "%1 第 %2 個鈴的時間「%3」不是時間: 這個鈴不會送到站台。")
                 .arg(DayTypeName(code))
                 .arg(alarm.Number)
                 .arg(alarm.Alarm.Time)});
    // The alarms are in time order, so alarms at one minute stand side by side.
    for (size_t i = 1; i < table.Alarms.size(); ++i) {
        const TDayAlarm &before = table.Alarms[i - 1];
        const TDayAlarm &alarm = table.Alarms[i];
        // Each alarm is compared with its neighbour only, so three alarms at 08:00 give two
        // findings, not three. The smaller number is named first in the text, while Number holds
        // the later alarm of the sorted pair.
        if (*alarm.Time == *before.Time)
            findings.push_back(
                {Kind::SameMinute, code, alarm.Number,
                 QCoreApplication::translate("TSendCheck", "%1 第 %2 個鈴和第 %3 個鈴都在 %4 響。")
                     .arg(DayTypeName(code))
                     .arg(qMin(before.Number, alarm.Number))
                     .arg(qMax(before.Number, alarm.Number))
                     .arg(TimeText(*alarm.Time))});
    }
    for (const TDayAlarm &alarm : table.Alarms)
        if (AtNight(alarm.Time->Hour))
            findings.push_back(
                {Kind::NightAlarm, code, alarm.Number,
                 QCoreApplication::translate("TSendCheck", "%1 第 %2 個鈴在夜間 %3 響。")
                     .arg(DayTypeName(code))
                     .arg(alarm.Number)
                     .arg(TimeText(*alarm.Time))});
}

} // namespace

QString TSendFinding::KindName() const
{
    // These words stay untranslated, unlike Text, so that scripts can match them in any interface
    // language.
    switch (Type) {
    case Kind::UnsentAlarm:
        return QStringLiteral("unsent-alarm");
    case Kind::SameMinute:
        return QStringLiteral("same-minute");
    case Kind::NightAlarm:
        return QStringLiteral("night-alarm");
    case Kind::NightChime:
        return QStringLiteral("night-chime");
    case Kind::NoHolidays:
        return QStringLiteral("no-holidays");
    case Kind::UnusualYear:
        return QStringLiteral("year");
    }
    return {};
}

std::vector<TSendFinding> CheckBeforeSending(const Profile &profile, const QDate &today)
{
    using Kind = TSendFinding::Kind;
    std::vector<TSendFinding> findings;
    for (int code = 0; code < DayTypeCount; ++code)
        CheckTable(profile, code, findings);

    QStringList nightHours;
    // Counts from 22 to 45 and takes the remainder by 24, so the hours are listed in the order of
    // one night: 22, 23, 0, 4 rather than 0, 4, 22, 23.
    for (int hour = NightStartHour; hour < NightStartHour + 24; ++hour)
        if (AtNight(hour % 24) && profile.ChimeHour(hour % 24))
            nightHours << QString::number(hour % 24);
    if (!nightHours.isEmpty())
        findings.push_back({Kind::NightChime, -1, 0,
                            QCoreApplication::translate("TSendCheck", "夜間也整點報時: %1 時。")
                                .arg(nightHours.join(QStringLiteral(", ")))});

    // An empty plan gives no finding here; only a plan that has records but no holiday among them
    // does.
    if (profile.Plan.Count() > 0 && profile.Plan.DatesOfType(dtHoliday).empty())
        findings.push_back({Kind::NoHolidays, -1, 0,
                            QCoreApplication::translate(
                                "TSendCheck", "計劃裡沒有休假日: 週末和假日也會照工作日打鈴。")});

    // Next year is accepted too, so with today in 2030 the years 2030 and 2031 pass and 2029 or
    // 2032 is reported.
    if (profile.Year != today.year() && profile.Year != today.year() + 1)
        findings.push_back(
            {Kind::UnusualYear, -1, 0,
             QCoreApplication::translate("TSendCheck", "計劃檔的年份是 %1, 不是今年 (%2) 或明年。")
                 .arg(profile.Year)
                 .arg(today.year())});
    return findings;
}

bool ConcernsDay(const TSendFinding &finding, const TDayProgramme &day)
{
    using Kind = TSendFinding::Kind;
    switch (finding.Type) {
    case Kind::UnsentAlarm:
    case Kind::SameMinute:
    case Kind::NightAlarm:
        return finding.Code == day.Table;
    case Kind::NoHolidays:
        // Qt numbers the days from Monday 1 to Sunday 7, so this holds for 6 and 7; an invalid
        // date gives 0 and does not match.
        return day.Date.dayOfWeek() >= Qt::Saturday;
    case Kind::NightChime:
    case Kind::UnusualYear:
        return true;
    }
    return false;
}
