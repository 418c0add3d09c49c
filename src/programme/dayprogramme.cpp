/*
 * Works out what rings on one date by reading back the encoded blocks the station image is made
 * of. DayProgramme looks the date up in the encoded date lists to pick an alarm table, TableAlarms
 * fills in that table's alarms, and the chime hours are decoded from their hex block. The plan's
 * own record supplies just the type code and remark; it does not choose the table.
 */
#include "dayprogramme.h"

#include "stationimage.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// Whether a list of four-digit MMDD entries, as a date block carries it, holds monthDay.
bool ListHolds(const QByteArray &list, const QByteArray &monthDay)
{
    // Steps by whole entries so that a match cannot straddle two: 01050203 holds 0105 and 0203 but
    // not 0502.
    for (qsizetype at = 0; at + 4 <= list.size(); at += 4)
        if (list.sliced(at, 4) == monthDay)
            return true;
    return false;
}

std::vector<int> ChimeHoursOf(const QByteArray &block)
{
    bool ok = false;
    // Text that is not hex leaves ok false and the result empty. The value 104 has bits 2 and 8
    // set, which gives hours 2 and 8.
    const qint64 bits = block.toLongLong(&ok, 16);
    std::vector<int> hours;
    for (int hour = 0; ok && hour < ChimeHourCount; ++hour)
        if (bits & (qint64(1) << hour))
            hours.push_back(hour);
    return hours;
}

} // namespace

QString CheckProgrammeDate(const Profile &profile, const QDate &date)
{
    // Tested before the year, because an invalid date has no year or text to put in the second
    // message.
    if (!date.isValid())
        return QCoreApplication::translate("TDayProgramme", "日期無效。");
    if (date.year() != profile.Year)
        return QCoreApplication::translate("TDayProgramme", "%1 不在計劃檔的年份 %2 之內。")
            .arg(date.toString(Qt::ISODate))
            .arg(profile.Year);
    return {};
}

TTableAlarms TableAlarms(const Profile &profile, int code)
{
    TTableAlarms table;
    for (const TSentAlarm &sent : SentAlarms(profile, code))
        table.Alarms.push_back({sent.Number, sent.Time, *sent.Alarm});
    std::stable_sort(table.Alarms.begin(), table.Alarms.end(),
                     [](const TDayAlarm &a, const TDayAlarm &b) {
                         return std::pair(a.Time->Hour, a.Time->Minute) <
                                std::pair(b.Time->Hour, b.Time->Minute);
                     });
    // Unsent alarms have no time, so they must stay out of Alarms, where the sort dereferences
    // Time.
    for (int number = 1; number <= AlarmsPerTable; ++number) {
        const TAlarm &alarm = profile.Alarm(code, number);
        if (alarm.Active && !ParseAlarmTime(alarm.Time))
            table.Unsent.push_back({number, std::nullopt, alarm});
    }
    return table;
}

TDayProgramme DayProgramme(const Profile &profile, const QDate &date)
{
    TDayProgramme day;
    day.Date = date;
    for (const auto &entry : profile.Plan.Entries()) {
        if (entry.Record->Month == date.month() && entry.Record->Day == date.day()) {
            day.RecordType = entry.Record->DayType;
            day.Remark = entry.Record->Caption;
            break;
        }
    }
    // Both parts are padded to match the list entries: 5 March becomes 0305.
    const QByteArray monthDay = QByteArray::number(date.month()).rightJustified(2, '0') +
                                QByteArray::number(date.day()).rightJustified(2, '0');
    // The holiday list is asked first, so a date in both lists rings the holiday table.
    if (ListHolds(EncodeDates(profile, dtHoliday), monthDay))
        day.Table = dtHoliday;
    else if (ListHolds(EncodeDates(profile, dtCustom), monthDay))
        day.Table = dtCustom;

    TTableAlarms alarms = TableAlarms(profile, day.Table);
    day.Alarms = std::move(alarms.Alarms);
    day.Unsent = std::move(alarms.Unsent);
    day.ChimeHours = ChimeHoursOf(EncodeChimeHours(profile));
    return day;
}
