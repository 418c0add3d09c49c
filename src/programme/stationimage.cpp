/*
 * Encodes a profile into the nine hex blocks a station stores, and lists what would make that
 * image wrong. BuildStationImage fills the blocks in BlockAddresses order, calling the encoder for
 * each kind of block. The time encoder, the attribute encoder and the alarm check share one
 * filter, ForEachSentAlarm, so all three see the same alarms in the same order. The encoders test
 * no ranges; they rely on CheckStationImage having come back empty.
 */
#include "stationimage.h"

#include <QCoreApplication>

#include "frames/hexdigits.h"

namespace {

QByteArray TwoDigits(int value)
{
    // The decimal digits are used as hex text: 7 becomes "07", and 25 becomes the byte 0x25. A
    // value of three digits is not cut, so it would shift everything after it in the list.
    return QByteArray::number(value).rightJustified(2, '0');
}

// The alarms that go into a station: active ones whose time is a time.
template <typename Visit> void ForEachSentAlarm(const Profile &profile, int code, Visit visit)
{
    for (int number = 1; number <= AlarmsPerTable; ++number) {
        const TAlarm &alarm = profile.Alarm(code, number);
        if (!alarm.Active)
            continue;
        if (const auto time = ParseAlarmTime(alarm.Time))
            visit(number, alarm, *time);
    }
}

QString AlarmName(int code, int number)
{
    return QCoreApplication::translate("TStationImage", "%1第 %2 個定時")
        .arg(DayTypeName(code))
        .arg(number);
}

} // namespace

QByteArray ImageBlock::WrittenData() const
{
    return Terminated ? Content + BlockTerminator : Content;
}

std::vector<TSentAlarm> SentAlarms(const Profile &profile, int code)
{
    std::vector<TSentAlarm> sent;
    ForEachSentAlarm(profile, code, [&](int number, const TAlarm &alarm, const TAlarmTime &time) {
        sent.push_back({number, time, &alarm});
    });
    return sent;
}

QByteArray EncodeChimeHours(const Profile &profile)
{
    qint32 value = 0;
    // Bit h stands for hour h: chimes at 8 and 12 give 0x100 | 0x1000 = 0x1100. Each hex digit
    // holds four hours.
    for (int hour = 0; hour < ChimeHourCount; ++hour)
        if (profile.ChimeHour(hour))
            value |= qint32(1) << hour;
    return HexDigits(value, ChimeHourCount / 4);
}

QByteArray EncodeDates(const Profile &profile, int code)
{
    QByteArray text;
    for (const TDateStamp *record : profile.Plan.DatesOfType(code))
        text += TwoDigits(record->Month) + TwoDigits(record->Day);
    return text;
}

QByteArray EncodeAlarmTimes(const Profile &profile, int code)
{
    QByteArray text;
    for (const TSentAlarm &sent : SentAlarms(profile, code))
        text += TwoDigits(sent.Time.Hour) + TwoDigits(sent.Time.Minute);
    return text;
}

QByteArray EncodeAlarmAttributes(const Profile &profile, int code)
{
    QByteArray text;
    // Bit 7 carries the relay and the low seven bits the sound: sound 5 with the relay is 0x85.
    for (const TSentAlarm &sent : SentAlarms(profile, code))
        text += HexDigits(sent.Alarm->Sound | (sent.Alarm->Relay ? 0x80 : 0), 2);
    return text;
}

StationImage BuildStationImage(const Profile &profile)
{
    StationImage image;
    image[0] = {BlockAddresses[0], EncodeChimeHours(profile), false};
    image[1] = {BlockAddresses[1], EncodeDates(profile, dtHoliday), true};
    image[2] = {BlockAddresses[2], EncodeDates(profile, dtCustom), true};
    // Each day type has its times in block 3 + code and its attributes in block 6 + code; code 1
    // uses 0x1800 and 0x1B00. The layout holds for exactly three day types.
    for (int code = 0; code < DayTypeCount; ++code) {
        image[3 + code] = {BlockAddresses[3 + code], EncodeAlarmTimes(profile, code), true};
        image[6 + code] = {BlockAddresses[6 + code], EncodeAlarmAttributes(profile, code), true};
    }
    return image;
}

QStringList CheckStationImage(const Profile &profile)
{
    QStringList problems;
    for (int code : {int(dtHoliday), int(dtCustom)}) {
        const auto dates = profile.Plan.DatesOfType(code);
        for (const TDateStamp *record : dates) {
            // The month is tested first, so DaysInMonth is called only with 1 to 12.
            if (record->Month < 1 || record->Month > 12 || record->Day < 1 ||
                record->Day > DaysInMonth(profile.Year, record->Month))
                problems << QCoreApplication::translate("TStationImage",
                                                        "%1的日期 %2/%3 不是 %4 年的日期。")
                                .arg(DayTypeName(code))
                                .arg(record->Month)
                                .arg(record->Day)
                                .arg(profile.Year);
        }
        // 383 dates fill 766 bytes, which leaves two for the terminator.
        if (int(dates.size()) > MaxListedDates)
            problems << QCoreApplication::translate("TStationImage",
                                                    "%1有 %2 天, 站台只能存 %3 天。")
                            .arg(DayTypeName(code))
                            .arg(dates.size())
                            .arg(MaxListedDates);
    }
    for (int code = 0; code < DayTypeCount; ++code) {
        ForEachSentAlarm(profile, code, [&](int number, const TAlarm &alarm, const TAlarmTime &) {
            // Sound 128 would set the relay bit and be read back as sound 0 with the relay on.
            if (alarm.Sound < 0 || alarm.Sound > 127)
                problems << QCoreApplication::translate("TStationImage",
                                                        "%1的音效是 %2, 站台只認得音效 0 到 127。")
                                .arg(AlarmName(code, number))
                                .arg(alarm.Sound);
        });
    }
    return problems;
}
