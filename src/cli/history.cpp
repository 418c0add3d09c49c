// orvel-cli and the transmission history: the history command, the record of a send run, the
// record a verified station holds, and the network time check before the clock frame.

#include "commands.h"

#include "clock/timestatus.h"
#include "transmission/historytext.h"
#include "transmission/transmithistory.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace Cli {

namespace {

// How many of the newest records verify looks through for the images the stations hold: some
// twenty years of daily runs.
constexpr int MaxHeldImageLookup = 10000;

// Hands the records to visit newest first until it returns false; the lines passed over go to
// err as they are met. False (the cause on err) when the history cannot be read.
bool WalkRecords(const std::function<bool(const THistoryRecord &)> &visit, QTextStream &err)
{
    QString error;
    const bool read = WalkHistoryNewestFirst(
        HistoryFilePath(), visit, [&](const QString &warning) { err << warning << Qt::endl; },
        &error);
    if (!read)
        err << error << Qt::endl;
    return read;
}

// A record as one element of the indented JSON array the history command prints.
QByteArray IndentedElement(const THistoryRecord &record)
{
    QByteArray element = QJsonDocument(HistoryRecordJson(record)).toJson(QJsonDocument::Indented);
    element.chop(1); // its final line break
    return "    " + element.replace("\n", "\n    ");
}

QString RecordSummary(const THistoryRecord &record)
{
    const QString profile =
        record.ProfileFile.isEmpty()
            ? record.ProfileCaption
            : QStringLiteral("%1 (%2)").arg(record.ProfileCaption, record.ProfileFile);
    return QCoreApplication::translate("Cli", "%1 %2@%3 %4, %5 %6")
        .arg(HistoryTimeText(record.Time), record.User, record.Computer, profile,
             HistoryLoadingText(record), record.Where);
}

void PrintRecord(const THistoryRecord &record, QTextStream &out)
{
    out << RecordSummary(record) << Qt::endl;
    for (const TStationOutcome &station : record.Stations) {
        out << "  " << station.Description << " (" << station.Key
            << "): " << HistoryResultText(station.Result);
        if (!station.DifferingBlocks.isEmpty())
            out << QCoreApplication::translate("Cli", ", 不同的區塊 %1")
                       .arg(station.DifferingBlocks.join(QStringLiteral(", ")));
        else if (!station.Reason.isEmpty())
            out << " (" << HistoryReasonText(station.Reason) << ")";
        else if (const QString written = HistoryWrittenText(record, station); !written.isEmpty())
            out << ", " << written;
        out << Qt::endl;
    }
    out << "  SHA-256 " << record.ImageSha256 << Qt::endl;
}

} // namespace

int History(int last, bool json, QTextStream &out, QTextStream &err)
{
    // Read from the end and printed as read: only the records shown are ever read, and none is
    // kept after it is printed.
    int shown = 0;
    const auto print = [&](const THistoryRecord &record) {
        if (json)
            out << (shown == 0 ? "[\n" : ",\n") << QString::fromUtf8(IndentedElement(record));
        else
            PrintRecord(record, out);
        ++shown;
        return last <= 0 || shown < last;
    };
    if (!WalkRecords(print, err))
        return BadInput;
    if (json) {
        out << (shown == 0 ? "[\n]\n" : "\n]\n");
        out.flush();
        return Success;
    }
    if (shown == 0)
        err << QCoreApplication::translate("Cli", "傳輸歷史中沒有紀錄: %1").arg(HistoryFilePath())
            << Qt::endl;
    return Success;
}

void RecordTransmission(const Profile &profile, const QString &profilePath,
                        const TTransmitResult &result, QTextStream &err)
{
    if (!result.Refused.isEmpty())
        return; // nothing was sent
    const THistoryRecord record = NewHistoryRecord(profile, profilePath, result);
    QString error;
    if (!AppendHistoryRecord(HistoryFilePath(), record, &error))
        err << QCoreApplication::translate("Cli", "注意: 這次傳輸沒有記入傳輸歷史. %1").arg(error)
            << Qt::endl;
}

QStringList HeldRecordSummaries(const QList<TStationReadBack> &readBack, QTextStream &err)
{
    QStringList summaries(readBack.size());
    // The images the stations hold, looked for from the newest record back: the walk ends once
    // each was found, or after MaxHeldImageLookup records.
    QSet<QString> wanted;
    for (const TStationReadBack &station : readBack)
        if (const auto sha = station.Complete ? HeldImageSha256(station.Blocks) : std::nullopt)
            wanted.insert(*sha);
    if (wanted.isEmpty())
        return summaries;
    QHash<QString, THistoryRecord> found;
    int looked = 0;
    const auto look = [&](const THistoryRecord &record) {
        if (wanted.contains(record.ImageSha256) && !found.contains(record.ImageSha256))
            found.insert(record.ImageSha256, record);
        return found.size() < wanted.size() && ++looked < MaxHeldImageLookup;
    };
    if (!WalkRecords(look, err))
        return summaries;
    for (qsizetype k = 0; k < readBack.size(); ++k) {
        const TStationReadBack &station = readBack[k];
        const auto sha = station.Complete ? HeldImageSha256(station.Blocks) : std::nullopt;
        if (sha && found.contains(*sha))
            summaries[k] = RecordSummary(found.value(*sha));
    }
    return summaries;
}

void NameHeldRecords(const QList<TStationReadBack> &readBack, QTextStream &out, QTextStream &err)
{
    const QStringList summaries = HeldRecordSummaries(readBack, err);
    for (qsizetype k = 0; k < readBack.size(); ++k)
        if (!summaries[k].isEmpty())
            out << QCoreApplication::translate("Cli", "%1: 存有傳輸歷史中的 %2")
                       .arg(readBack[k].Station.Description, summaries[k])
                << Qt::endl;
}

int RequireNetworkTime(QTextStream &out, QTextStream &err)
{
    const TTimeStatus status = SystemTimeSource()->Query();
    if (status.Synchronised()) {
        out << TimeStatusText(status) << Qt::endl;
        return -1;
    }
    err << (status.State == TTimeStatus::Sync::Unknown
                ? QCoreApplication::translate(
                      "Cli", "無法得知這台電腦的時鐘是否經過網路對時, 不送出對時訊號。")
                : QCoreApplication::translate("Cli",
                                              "這台電腦的時鐘未經網路對時, 不送出對時訊號。"))
        << Qt::endl
        << TimeStatusText(status) << Qt::endl;
    return Failed;
}

} // namespace Cli
