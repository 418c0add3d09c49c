/*
 * Works out, for each station read back, where its blocks depart from the image built from the
 * profile, and then puts that into words by comparing the two decoded programmes. The second step
 * goes back to the line for the blocks that differ, so the line must still be usable, and a port
 * failure or an interruption there ends the list early. The two writers take the finished list and
 * print it as text lines or as JSON.
 */
#include "comparison.h"

#include "frames/hexdigits.h"
#include "transmission/stationreader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Cli {

namespace {

// Every block read back is the image's own but for the case of its hex letters (a station that
// answers in lower case): then the run's "differs" is all there is to it.
bool OnlyCaseDiffers(const QList<QByteArray> &blocks, const StationImage &image)
{
    // A shorter read-back is more than a difference of case, and this check also keeps blocks[k]
    // in range below.
    if (blocks.size() < qsizetype(image.size()))
        return false;
    // Only the station's side is raised to upper case: "00ff" read back matches "00FF" in the
    // image.
    for (qsizetype k = 0; k < qsizetype(image.size()); ++k)
        if (blocks[k].toUpper() != image[k].WrittenData())
            return false;
    return true;
}

} // namespace

QList<TStationWords> CompareStations(ILine &line, const Profile &profile,
                                     const QList<TStationReadBack> &readBack,
                                     const QStringList &soundNames, const std::atomic<int> *stop)
{
    const StationImage image = BuildStationImage(profile);
    // Our side is decoded from the image too, so both programmes compared have been through the
    // station's format.
    const TStationProgramme ours = DecodeStationImage(image, profile.Year);
    QList<TStationWords> words;
    for (const TStationReadBack &held : readBack) {
        TStationWords station;
        station.Station = held.Station;
        station.Complete = held.Complete;
        // A block read back equal to the image, with its terminator, is known whole; only the
        // others are read again with their whole room.
        QList<QByteArray> known = held.Blocks;
        // An emptied entry in known marks a block to be read again. Blocks that never came are not
        // listed as differing, which is why Holds() also asks for Complete.
        for (qsizetype k = 0; k < held.Blocks.size() && k < StationBlockCount; ++k)
            if (held.Blocks[k] != image[k].WrittenData()) {
                station.Differing << QString::fromLatin1(HexDigits(image[k].Address, 4));
                known[k].clear();
            }
        // An incomplete read-back is not read again: it keeps its differing blocks but gets no
        // words.
        if (held.Complete && !station.Differing.isEmpty()) {
            const TStationRooms rooms =
                ReadStationRooms(line, StationNumber(held.Station.Key), {}, stop, known);
            if (rooms.Complete()) {
                const TStationProgramme theirs = DecodeStationBlocks(rooms.Blocks, profile.Year);
                station.Differences = CompareProgrammes(ours, theirs, profile.Year, soundNames);
                station.Problems = theirs.Problems;
                if (station.Differences.isEmpty() && station.Problems.isEmpty() &&
                    OnlyCaseDiffers(held.Blocks, image))
                    station.Problems << LowerCaseNote();
            } else {
                station.Failure = rooms.Failure;
            }
            // The break skips the append at the end of the loop, so this station is added here.
            // Later stations are left out: the result may be shorter than readBack, but index k is
            // the same station in both.
            if (rooms.PortFailed || rooms.Interrupted) {
                words << station;
                break;
            }
        }
        words << station;
    }
    return words;
}

void WriteWords(const QList<TStationWords> &stations, QTextStream &out)
{
    for (const TStationWords &station : stations) {
        const QString &name = station.Station.Description;
        for (const TProgrammeDifference &difference : station.Differences)
            out << name << ": " << difference.Text << Qt::endl;
        for (const QString &problem : station.Problems)
            out << name << ": " << problem << Qt::endl;
        if (!station.Failure.isEmpty())
            out << name << ": " << station.Failure << Qt::endl;
    }
}

void WriteWordsJson(const QList<TStationWords> &stations, QTextStream &out)
{
    QJsonArray array;
    for (const TStationWords &station : stations) {
        QJsonArray differences;
        for (const TProgrammeDifference &difference : station.Differences) {
            // The difference's own data goes in first, so "kind" and "text" replace entries of the
            // same name.
            QJsonObject object = QJsonObject::fromVariantMap(difference.Data);
            object.insert(QStringLiteral("kind"), difference.Kind);
            object.insert(QStringLiteral("text"), difference.Text);
            differences.append(object);
        }
        QJsonObject object{
            {QStringLiteral("key"), station.Station.Key},
            {QStringLiteral("station"), station.Station.Description},
            {QStringLiteral("answered"), station.Complete},
            {QStringLiteral("holds"), station.Holds()},
            {QStringLiteral("blocks"), QJsonArray::fromStringList(station.Differing)},
            {QStringLiteral("differences"), differences},
            {QStringLiteral("problems"), QJsonArray::fromStringList(station.Problems)},
        };
        if (!station.Failure.isEmpty())
            object.insert(QStringLiteral("failure"), station.Failure);
        // Unlike "failure", "record" is present for every station, as null when HeldRecord is
        // empty. CompareStations leaves that field empty.
        object.insert(QStringLiteral("record"),
                      station.HeldRecord.isEmpty() ? QJsonValue() : QJsonValue(station.HeldRecord));
        array.append(object);
    }
    out << QJsonDocument(array).toJson(QJsonDocument::Indented);
}

} // namespace Cli
