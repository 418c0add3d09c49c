#pragma once

// The station memory image: nine blocks at fixed addresses, as the hex texts that go into write
// frames. Built anew from the profile as it stands in memory; building changes nothing in it.
//
// A station cannot be told about a value it has no room for, so CheckStationImage runs before
// anything is sent and names what would put a wrong programme into a station: a sound outside
// 0 to 127, a listed date that is no real date, a date list longer than its block. An active
// alarm whose time does not parse is left out of both its time and its attribute list, so the
// two lists stay aligned by position.

#include "profile/profile.h"

#include <QByteArray>
#include <QStringList>

#include <array>
#include <vector>

struct ImageBlock
{
    int Address = 0;
    QByteArray Content; // hex digit pairs, one per memory byte
    bool Terminated = false;

    // Content followed by the terminator where the block has one.
    QByteArray WrittenData() const;
    // The byte count of the read-back request: the whole written data, the terminator included,
    // so that a list that lost its write (an empty one, or one shorter than the station's old
    // list) is told from what the station held before.
    int ReadBackCount() const { return int(WrittenData().size() / 2); }
};

constexpr int StationBlockCount = 9;
using StationImage = std::array<ImageBlock, StationBlockCount>;

// Two 0xFF bytes that end a list.
inline const QByteArray BlockTerminator = QByteArrayLiteral("FFFF");

// Block addresses in build, write and read-back order.
constexpr std::array<int, StationBlockCount> BlockAddresses = {
    0x1000, 0x1100, 0x1400, 0x1700, 0x1800, 0x1900, 0x1A00, 0x1B00, 0x1C00};

// Room of each date list: 768 bytes before the next block, two per date, two for the terminator.
constexpr int MaxListedDates = (0x300 - 2) / 2;

// An alarm as a station gets it: its number (1 to 32) in its table, its parsed time, the alarm.
struct TSentAlarm
{
    int Number = 0;
    TAlarmTime Time;
    const TAlarm *Alarm = nullptr; // points into the profile
};
// The alarms of a day type's table that go into the station, in the order of their lists.
std::vector<TSentAlarm> SentAlarms(const Profile &profile, int code);

QByteArray EncodeChimeHours(const Profile &profile);
QByteArray EncodeDates(const Profile &profile, int code);
QByteArray EncodeAlarmTimes(const Profile &profile, int code);
QByteArray EncodeAlarmAttributes(const Profile &profile, int code);
StationImage BuildStationImage(const Profile &profile);

// What keeps the profile from being sent; empty when it can be. Each text names the date or alarm
// at fault.
QStringList CheckStationImage(const Profile &profile);
