#pragma once

// What a station holds, in the keeper's terms: the nine blocks as read from a station decoded into
// the dates of its two date lists, its alarm tables and its chime hours, and a profile of a chosen
// year made from them. A station keeps no year, no remark, no alarm text and no sound name; what
// it holds that cannot be read as a programme (a list without its terminator, a date the year does
// not have, time and attribute lists of different lengths) is named in Problems and left out,
// never guessed.

#include "profile/profile.h"
#include "stationimage.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <array>
#include <optional>

// How many bytes a read asks of each block: the whole room of a list (up to the next block's
// address), so that a station's list is read to its terminator whatever its length; the chime
// hours are three bytes.
constexpr std::array<int, StationBlockCount> BlockRoom = {3,     0x300, 0x300, 0x100, 0x100,
                                                          0x100, 0x100, 0x100, 0x100};

struct TStationDate
{
    int Month = 0;
    int Day = 0;
    bool operator==(const TStationDate &) const = default;
};

struct TStationAlarm
{
    int Hour = 0;
    int Minute = 0;
    int Sound = 0;
    bool Relay = false;
    bool operator==(const TStationAlarm &) const = default;
};

struct TStationProgramme
{
    TChimeHours Chime{};
    // False where the chime block was missing or unreadable: Chime then says nothing (and a
    // problem says why).
    bool ChimeRead = true;
    QList<TStationDate> Holidays;
    QList<TStationDate> Listed;
    std::array<QList<TStationAlarm>, DayTypeCount> Alarms;
    // What could not be read as a programme, one sentence each in the interface's language.
    QStringList Problems;
};

// Decodes the nine blocks (hex text, in BlockAddresses order, as far as the station answered;
// each may run past its terminator). year: the year whose dates the lists are taken as.
TStationProgramme DecodeStationBlocks(const QList<QByteArray> &blocks, int year);
// The same of a profile's image, as it would be sent.
TStationProgramme DecodeStationImage(const StationImage &image, int year);

// A new, modified profile of the year from what a station holds: day types from the two date
// lists (every other date a work day), the alarms of each table in the order the station keeps
// them, the chime hours; remarks, alarm texts and titles empty. Nothing when the year cannot have
// a plan (error receives why).
std::optional<Profile> ProfileFromStation(const TStationProgramme &held, int year,
                                          QString *error = nullptr);

// What a profile read from a station lacks, said to the keeper: a station keeps no remark, alarm
// text or sound name.
QString StationKeepsNoTextsNote();
