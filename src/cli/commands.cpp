/*
 * Carries out the commands that only read a profile (JSON export, statistics, station image) and
 * the one that creates a profile. Each reading command gets its profile through Load, which has
 * already written the reason to err when it returns nothing, so callers just return BadInput.
 * Results go to out and messages to err, so output piped to another program stays free of
 * warnings. New runs its checks before its single write, so a refusal leaves the target untouched.
 */
#include "commands.h"

#include "frames/ascp2.h"
#include "profile/profilefile.h"
#include "programme/stationimage.h"
#include "settings/settingspath.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace Cli {

std::optional<Profile> Load(const QString &path, QTextStream &err)
{
    TProfileReadResult result = ReadProfileFile(path);
    if (!result.profile) {
        err << result.error << Qt::endl;
        return std::nullopt;
    }
    // A format warning does not stop the command: it is written to err and the profile read is
    // still returned.
    if (result.FormatWarning()) {
        err << ProfileFormatWarningText() << Qt::endl;
        err << "  " << result.warning << Qt::endl;
    }
    // The profile is a member of a local, which the language does not move on return by itself;
    // without std::move the whole profile would be copied.
    return std::move(result.profile);
}

namespace {

QJsonObject AlarmJson(const TAlarm &alarm)
{
    return {{"active", alarm.Active},
            {"time", alarm.Time},
            {"sound", alarm.Sound},
            {"relay", alarm.Relay},
            {"text", alarm.Text}};
}

QByteArray Compact(const QJsonArray &array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// The profile as one JSON object, written as it goes: only one date's object is held at a time,
// however long the remarks. The bytes are those of the whole object serialised at once (its keys
// in order, each value in the same compact form).
void WriteProfileJson(const Profile &profile, QTextStream &out)
{
    QJsonArray chime;
    for (int hour = 0; hour < ChimeHourCount; ++hour)
        if (profile.ChimeHour(hour))
            chime.append(hour);
    QJsonArray alarms;
    for (int code = 0; code < DayTypeCount; ++code) {
        QJsonArray table;
        // Alarm numbers count from 1 but JSON arrays from 0, so Alarm(code, 1) lands at
        // alarms[code][0] and the last one at index AlarmsPerTable - 1.
        for (int number = 1; number <= AlarmsPerTable; ++number)
            table.append(AlarmJson(profile.Alarm(code, number)));
        alarms.append(table);
    }
    // The keys are written by hand in alphabetical order (alarms, chime, plan, title, year), the
    // order QJsonObject sorts them in; a new key must go in at its sorted place to keep the bytes
    // the same.
    out << "{\"alarms\":" << Compact(alarms) << ",\"chime\":" << Compact(chime) << ",\"plan\":[";
    bool first = true;
    for (const auto &entry : profile.Plan.Entries()) {
        const TDateStamp &r = *entry.Record;
        const QJsonObject date{{"column", entry.Column}, {"row", entry.Row},
                               {"year", r.Year},         {"month", r.Month},
                               {"day", r.Day},           {"weekday", r.DayOfWeek},
                               {"type", r.DayType},      {"caption", r.Caption}};
        out << (first ? "" : ",") << QJsonDocument(date).toJson(QJsonDocument::Compact);
        first = false;
    }
    // Wrapping the title in an array lets Qt do the quoting and escaping. A title A gives ["A"], 5
    // bytes, and mid(1, 3) leaves "A" with its quotes.
    const QByteArray title = Compact({profile.Title}); // the string in its brackets
    out << "],\"title\":" << title.mid(1, title.size() - 2)
        << ",\"year\":" << QByteArray::number(profile.Year) << '}';
}

} // namespace

int Export(const QString &path, QTextStream &out, QTextStream &err)
{
    const auto profile = Load(path, err);
    if (!profile)
        return BadInput;
    WriteProfileJson(*profile, out);
    out << Qt::endl;
    return Success;
}

int Stats(const QString &path, QTextStream &out, QTextStream &err)
{
    const auto profile = Load(path, err);
    if (!profile)
        return BadInput;
    for (const QString &line : StatisticsLines(profile->Plan))
        out << line << '\n';
    out.flush();
    return Success;
}

int Image(const QString &path, QTextStream &out, QTextStream &err)
{
    const auto profile = Load(path, err);
    if (!profile)
        return BadInput;
    // Checked before the first block is printed, so a profile with problems leaves out empty
    // instead of giving part of an image.
    const QStringList problems = CheckStationImage(*profile);
    if (!problems.isEmpty()) {
        for (const QString &problem : problems)
            err << problem << Qt::endl;
        return Failed;
    }
    for (const ImageBlock &block : BuildStationImage(*profile))
        out << QString::fromLatin1(HexDigits(block.Address, 4)) << ' '
            << QString::fromLatin1(block.WrittenData()) << ' ' << block.ReadBackCount() << '\n';
    out.flush();
    return Success;
}

int New(const QString &path, qint64 year, const QString &from, bool overwrite, QTextStream &err)
{
    // The settings file counts as an input here too, so a new profile cannot replace it even with
    // overwrite set.
    if (OutputIsInput(path, {from, SettingsFilePath()}, err))
        return BadInput;
    QString error;
    auto profile = NewProfile(year, &error);
    if (!profile) {
        err << error << Qt::endl;
        return BadInput;
    }
    if (!from.isEmpty()) {
        const auto source = Load(from, err);
        if (!source)
            return BadInput;
        // Only these two are taken over; the title, plan and year stay as NewProfile made them.
        profile->Alarms = source->Alarms;
        profile->Chime = source->Chime;
    }
    // Left until the profile is complete, so a bad year or an unreadable source is reported first.
    if (OutputExists(path, overwrite, err))
        return BadInput;
    if (!WriteProfileFile(*profile, path, &error)) {
        err << error << Qt::endl;
        return Failed;
    }
    return Success;
}

} // namespace Cli
