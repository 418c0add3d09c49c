#pragma once

// What verify says of each station in words (and as JSON): the differences between the profile's
// programme and the one the station holds, read with each block's whole room.

#include "line/line.h"
#include "programme/stationcompare.h"
#include "transmission/transmitrun.h"

#include <QList>
#include <QTextStream>

#include <atomic>

namespace Cli {

struct TStationWords
{
    TStation Station;
    bool Complete = false; // every block of the profile's image was answered
    QStringList Differing; // the blocks (four hex digits) that differ
    QString Failure;       // why the station's whole blocks could not be read for the words
    QList<TProgrammeDifference> Differences;
    QStringList Problems; // what the station holds that is no programme
    QString HeldRecord;   // the history record whose image it holds, or empty
    bool Holds() const { return Complete && Differing.isEmpty(); }
};

// For each station read back: which blocks differ from the profile's image and, for a station
// that differs, the differences in words (its blocks read again with their whole room).
QList<TStationWords> CompareStations(ILine &line, const Profile &profile,
                                     const QList<TStationReadBack> &readBack,
                                     const QStringList &soundNames, const std::atomic<int> *stop);
// "name: sentence" for every difference and problem.
void WriteWords(const QList<TStationWords> &stations, QTextStream &out);
// One JSON array, an object per station.
void WriteWordsJson(const QList<TStationWords> &stations, QTextStream &out);

} // namespace Cli
