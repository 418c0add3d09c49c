#pragma once

// Reads what one station holds: each of the nine blocks with its whole room (BlockRoom), so that a
// list of any length is read to its terminator. Nothing is written. Plain code on the caller's
// thread, like the transmit run.

#include "line/line.h"
#include "transmitrun.h"

#include "programme/stationcompare.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>

struct TStationRooms
{
    QList<QByteArray> Blocks; // the data of each block, in order, as far as the station answered
    QString Failure;          // why the reading ended early; empty when all nine were read
    bool PortFailed = false;
    bool Interrupted = false;
    bool Complete() const { return Failure.isEmpty(); }
};

// station: 1 to 254. progress, when given, is called with the block (1 to 9) before its read; a
// stop flag set ends the reading before the next read. known: blocks already read to their
// terminator (a read-back equal to the image), taken as they are; an empty entry is read.
TStationRooms ReadStationRooms(ILine &line, int station,
                               const std::function<void(int block)> &progress = {},
                               const std::atomic<int> *stop = nullptr,
                               const QList<QByteArray> &known = {});

// Whether the rooms read hold the image: each block begins with what the image writes there (a
// list with its terminator), as the read-back of a transmission proves it.
bool RoomsHoldImage(const QList<QByteArray> &rooms, const StationImage &image);

// Said of a station that holds the image but writes its hex digits in lower case, so that every
// read-back of a transmission differs as written.
QString LowerCaseNote();

// One station read whole and compared with the profile in words.
struct TStationComparison
{
    TStation Station;
    TStationRooms Rooms;
    bool Holds = false;
    QList<TProgrammeDifference> Differences;
    QStringList Problems; // what the station holds that is no programme, or how it writes it
};
TStationComparison CompareStation(ILine &line, const Profile &profile, const TStation &station,
                                  const QStringList &soundNames,
                                  const std::function<void(int block)> &progress = {},
                                  const std::atomic<int> *stop = nullptr);
