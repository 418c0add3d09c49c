#pragma once

// What differs between the programme a profile gives the stations and the one a station holds,
// in the keeper's terms rather than block addresses: dates that are holidays or listed days on
// one side only, alarms of each table that are missing, extra, moved to another time or ring
// another sound or relay, and chime hours.

#include "stationreading.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

struct TProgrammeDifference
{
    // "holiday-missing", "holiday-extra", "listed-missing", "listed-extra" (missing: the profile
    // has it and the station not; extra: the reverse), "alarm-missing", "alarm-extra",
    // "alarm-moved", "alarm-changed", "chime-missing", "chime-extra", "order".
    QString Kind;
    QString Text;     // one sentence in the interface's language
    QVariantMap Data; // the same as data: date, table, time, sound, relay, station..., hour
};

// The differences, dates first, then the tables in day type order, then the chime hours. year:
// the year the dates are shown in; soundNames: the names of the sounds (a sound without one is
// named by its number). Where both hold the same in words but not in the same order, one "order"
// difference says so, since the station's blocks then still differ.
QList<TProgrammeDifference> CompareProgrammes(const TStationProgramme &profile,
                                              const TStationProgramme &station, int year,
                                              const QStringList &soundNames = {});
