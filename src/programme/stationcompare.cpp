/*
 * Compares two programmes and describes each difference both as a sentence and as data.
 * CompareProgrammes hands the date lists to CompareDates and each alarm table to CompareAlarms,
 * then compares the chime hours itself; all of them append to one list, so the order of the calls
 * is the order of the result. Without does the basic matching for dates and alarms, ignoring order
 * and counting duplicates. Order is looked at last, when nothing else was found to differ.
 */
#include "stationcompare.h"

#include <QCoreApplication>
#include <QDate>

#include <algorithm>

namespace {

QString TimeText(const TStationAlarm &alarm)
{
    return QStringLiteral("%1:%2")
        .arg(alarm.Hour, 2, 10, QLatin1Char('0'))
        .arg(alarm.Minute, 2, 10, QLatin1Char('0'));
}

QString SoundText(int sound, const QStringList &names)
{
    // A number outside the list yields an empty name, and a name of blanks is trimmed to one, so
    // both fall back to the number alone.
    const QString name = names.value(sound).trimmed();
    return name.isEmpty() ? QCoreApplication::translate("StationCompare", "音效 %1").arg(sound)
                          : QCoreApplication::translate("StationCompare", "音效 %1「%2」")
                                .arg(sound)
                                .arg(name);
}

QString RelayText(bool relay)
{
    return QCoreApplication::translate("StationCompare", "控制點%1")
        .arg(RelayNames().value(relay ? 1 : 0));
}

QString AlarmText(const TStationAlarm &alarm, const QStringList &names)
{
    // The three texts are filled in by one call, so a percent sign and digit inside a sound name
    // is not taken for a placeholder.
    return QStringLiteral("%1 (%2, %3)")
        .arg(TimeText(alarm), SoundText(alarm.Sound, names), RelayText(alarm.Relay));
}

QVariantMap AlarmData(const TStationAlarm &alarm)
{
    return {{QStringLiteral("time"), TimeText(alarm)},
            {QStringLiteral("sound"), alarm.Sound},
            {QStringLiteral("relay"), alarm.Relay}};
}

// Items of a that b lacks, each counted as often as a has it more than b.
template <typename T> QList<T> Without(const QList<T> &a, QList<T> b)
{
    // b is a copy that is used up as items match: with a holding 5, 5, 7 and b holding 5, the
    // first 5 is cancelled and 5, 7 are left, in a's order.
    QList<T> left;
    for (const T &item : a)
        if (!b.removeOne(item))
            left << item;
    return left;
}

void CompareDates(const QList<TStationDate> &profile, const QList<TStationDate> &station, int code,
                  int year, QList<TProgrammeDifference> &out)
{
    const QString word = code == dtHoliday ? QStringLiteral("holiday") : QStringLiteral("listed");
    // The year serves only to build the shown date; matching is done on the station dates before
    // this is called.
    const auto add = [&](const TStationDate &date, bool missing) {
        const QString iso = QDate(year, date.Month, date.Day).toString(Qt::ISODate);
        out << TProgrammeDifference{
            word + (missing ? QStringLiteral("-missing") : QStringLiteral("-extra")),
            (missing ? QCoreApplication::translate("StationCompare", "%1 是計劃檔的%2, 站台不是")
                     : QCoreApplication::translate("StationCompare", "%1 是站台的%2, 計劃檔不是"))
                .arg(iso, DayTypeName(code)),
            {{QStringLiteral("date"), iso}}};
    };
    for (const TStationDate &date : Without(profile, station))
        add(date, true);
    for (const TStationDate &date : Without(station, profile))
        add(date, false);
}

bool SameTime(const TStationAlarm &a, const TStationAlarm &b)
{
    return a.Hour == b.Hour && a.Minute == b.Minute;
}

// The alarms of one table: the same time with another sound or relay is a change; what is left on
// both sides is paired in order as alarms moved to another time; the rest is missing or extra.
void CompareAlarms(const QList<TStationAlarm> &profileTable,
                   const QList<TStationAlarm> &stationTable, int code, const QStringList &names,
                   QList<TProgrammeDifference> &out)
{
    // Told in the order of the day, by the profile's time (the station's for an extra alarm), as
    // the tables show them.
    QList<QPair<int, TProgrammeDifference>> found;
    const auto add = [&found](const TStationAlarm &at, TProgrammeDifference difference) {
        // The minute of the day is the sort key: 07:50 becomes 470.
        found.append({at.Hour * 60 + at.Minute, std::move(difference)});
    };
    // Equal alarms drop out first, wherever they stand in their tables, so the steps below see
    // only what really differs.
    QList<TStationAlarm> profile = Without(profileTable, stationTable);
    QList<TStationAlarm> station = Without(stationTable, profileTable);
    const QString table = DayTypeName(code);
    // Puts both sides in one map: the profile's values under plain keys, the station's under the
    // same keys with a prefix, such as time and station-time.
    const auto data = [code](const TStationAlarm &ours, const TStationAlarm &theirs) {
        QVariantMap map = AlarmData(ours);
        map.insert(QStringLiteral("table"), code);
        const QVariantMap held = AlarmData(theirs);
        for (auto it = held.begin(); it != held.end(); ++it)
            map.insert(QStringLiteral("station-") + it.key(), it.value());
        return map;
    };
    // k moves on only when the station has no alarm at that time. After a match the entry is
    // removed and the next one slides into position k, so advancing as well would skip it.
    for (qsizetype k = 0; k < profile.size();) {
        const auto same = std::find_if(station.begin(), station.end(), [&](const auto &held) {
            return SameTime(held, profile[k]);
        });
        if (same == station.end()) {
            ++k;
            continue;
        }
        QStringList changes;
        if (same->Sound != profile[k].Sound)
            changes << QCoreApplication::translate("StationCompare", "計劃檔是%1, 站台是%2")
                           .arg(SoundText(profile[k].Sound, names), SoundText(same->Sound, names));
        if (same->Relay != profile[k].Relay)
            changes << QCoreApplication::translate("StationCompare", "計劃檔是%1, 站台是%2")
                           .arg(RelayText(profile[k].Relay), RelayText(same->Relay));
        add(profile[k],
            TProgrammeDifference{
                QStringLiteral("alarm-changed"),
                QCoreApplication::translate("StationCompare", "%1定時 %2: %3")
                    .arg(table, TimeText(profile[k]), changes.join(QStringLiteral("; "))),
                data(profile[k], *same)});
        // Both entries are removed so that the later steps cannot report them again. This comes
        // after the difference is built, since erasing invalidates the iterator it reads from.
        station.erase(same);
        profile.removeAt(k);
    }
    // Runs after the same-time matching, otherwise an alarm with just another sound could be
    // paired with a stranger and told as moved. With 08:00 and 12:00 left in the profile and 08:05
    // at the station, 08:00 is told as moved to 08:05 and 12:00 as missing.
    while (!profile.isEmpty() && !station.isEmpty()) {
        const TStationAlarm ours = profile.takeFirst();
        const TStationAlarm theirs = station.takeFirst();
        add(ours, TProgrammeDifference{
                      QStringLiteral("alarm-moved"),
                      QCoreApplication::translate("StationCompare", "%1定時 %2 在站台是 %3")
                          .arg(table, AlarmText(ours, names), AlarmText(theirs, names)),
                      data(ours, theirs)});
    }
    // The pairing stops when one side is empty, so at most one of this loop and the next has
    // anything to report.
    for (const TStationAlarm &alarm : profile) {
        QVariantMap map = AlarmData(alarm);
        map.insert(QStringLiteral("table"), code);
        add(alarm, TProgrammeDifference{
                       QStringLiteral("alarm-missing"),
                       QCoreApplication::translate("StationCompare", "%1定時 %2 在計劃檔, 站台沒有")
                           .arg(table, AlarmText(alarm, names)),
                       map});
    }
    for (const TStationAlarm &alarm : station) {
        QVariantMap map = AlarmData(alarm);
        map.insert(QStringLiteral("table"), code);
        add(alarm, TProgrammeDifference{
                       QStringLiteral("alarm-extra"),
                       QCoreApplication::translate("StationCompare", "%1定時 %2 在站台, 計劃檔沒有")
                           .arg(table, AlarmText(alarm, names)),
                       map});
    }
    // The steps above found the differences kind by kind, so they are put back in time order here.
    // Being stable, the sort keeps changed before moved before missing or extra within one minute.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (auto &[minutes, difference] : found)
        out << std::move(difference);
}

} // namespace

QList<TProgrammeDifference> CompareProgrammes(const TStationProgramme &profile,
                                              const TStationProgramme &station, int year,
                                              const QStringList &soundNames)
{
    QList<TProgrammeDifference> out;
    CompareDates(profile.Holidays, station.Holidays, dtHoliday, year, out);
    CompareDates(profile.Listed, station.Listed, dtCustom, year, out);
    for (int code = 0; code < DayTypeCount; ++code)
        CompareAlarms(profile.Alarms[code], station.Alarms[code], code, soundNames, out);
    // Chime hours a station did not tell are no difference: its problems say why.
    for (int hour = 0; hour < ChimeHourCount && station.ChimeRead && profile.ChimeRead; ++hour) {
        // Reached only when both sides have their chime hours read; otherwise the loop ends at
        // once and no hour is reported.
        if (profile.Chime[hour] == station.Chime[hour])
            continue;
        const bool missing = profile.Chime[hour];
        out << TProgrammeDifference{
            missing ? QStringLiteral("chime-missing") : QStringLiteral("chime-extra"),
            (missing
                 ? QCoreApplication::translate("StationCompare", "計劃檔在 %1 時報時, 站台不報時")
                 : QCoreApplication::translate("StationCompare", "站台在 %1 時報時, 計劃檔不報時"))
                .arg(hour),
            {{QStringLiteral("hour"), hour}}};
    }
    // These comparisons depend on order, unlike the ones above. If one side lists 1 January then 1
    // May and the other the reverse, out is still empty but the lists are unequal, which leaves
    // order as the only difference.
    const bool sameOrder = profile.Holidays == station.Holidays &&
                           profile.Listed == station.Listed && profile.Alarms == station.Alarms;
    if (out.isEmpty() && !sameOrder)
        out << TProgrammeDifference{
            QStringLiteral("order"),
            QCoreApplication::translate("StationCompare", "站台存有相同的日期與定時, 但順序不同"),
            {}};
    return out;
}
