// orvel-cli and the transmission history: the history command, the record of a send run, the
// record a verified station holds, and the network time check before the clock frame.

#include "clicommands.h"

#include "link/transmithistory.h"
#include "timestatus.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

namespace Cli {

namespace {

// Looks a text up in the context "Cli". Where no translation is installed, translate returns the
// source text itself.
QString Tr(const char *text)
{
    return QCoreApplication::translate("Cli", text);
}

// The history, its warnings on err; nothing (the cause on err) when it cannot be read.
std::optional<QList<THistoryRecord>> ReadRecords(QTextStream &err)
{
    QString error;
    const auto history = ReadHistoryFile(HistoryFilePath(), &error);
    if (!history) {
        err << error << Qt::endl;
        return std::nullopt;
    }
    // Warnings do not stop the command: the records that could be read are still returned.
    for (const QString &warning : history->Warnings)
        err << warning << Qt::endl;
    return history->Records;
}

QString RecordSummary(const THistoryRecord &record)
{
    // A record without a file name shows the caption alone, not a pair of empty brackets.
    const QString profile =
        record.ProfileFile.isEmpty()
            ? record.ProfileCaption
            : QStringLiteral("%1 (%2)").arg(record.ProfileCaption, record.ProfileFile);
    // All seven values go into one arg call, which fills the markers in a single pass. In a chain
    // of calls, a "%2" inside a caption or user name would be taken for a marker.
    return Tr("%1 %2@%3 %4, %5 %6 %7")
        .arg(HistoryTimeText(record.Time), record.User, record.Computer, profile, record.Link,
             record.Loading, record.Where);
}

void PrintRecord(const THistoryRecord &record, QTextStream &out)
{
    out << RecordSummary(record) << Qt::endl;
    for (const TStationOutcome &station : record.Stations) {
        out << "  " << station.Description << " (" << station.Key << "): " << station.Result;
        // Differing blocks come first; the reason is printed only when no block is listed.
        if (!station.DifferingBlocks.isEmpty())
            out << Tr(", 不同的區塊 %1").arg(station.DifferingBlocks.join(QStringLiteral(", ")));
        else if (!station.Reason.isEmpty())
            out << " (" << station.Reason << ")";
        out << Qt::endl;
    }
    out << "  SHA-256 " << record.ImageSha256 << Qt::endl;
}

} // namespace

int History(int last, bool json, QTextStream &out, QTextStream &err)
{
    auto records = ReadRecords(err);
    if (!records)
        return BadInput;
    // Turned round before the cut, so resize drops the oldest: of five records with last = 2, the
    // fifth and fourth remain.
    std::reverse(records->begin(), records->end());
    if (last > 0 && records->size() > last)
        records->resize(last);
    if (json) {
        QJsonArray array;
        for (const THistoryRecord &record : *records)
            array.append(HistoryRecordJson(record));
        // With no records this prints an empty array, so a script still gets valid JSON.
        out << QJsonDocument(array).toJson(QJsonDocument::Indented);
        out.flush();
        return Success;
    }
    // An empty history is a note on err, not a failure.
    if (records->isEmpty())
        err << Tr("傳輸歷史中沒有紀錄: %1").arg(HistoryFilePath()) << Qt::endl;
    for (const THistoryRecord &record : *records)
        PrintRecord(record, out);
    return Success;
}

void RecordTransmission(const Profile &profile, const QString &profilePath,
                        const TTransmitResult &result, QTextStream &err)
{
    if (!result.Refused.isEmpty())
        return; // nothing was sent
    const THistoryRecord record = NewHistoryRecord(profile, profilePath, result);
    QString error;
    // A record that cannot be written gives a warning only; nothing is returned that could change
    // the exit code of the send.
    if (!AppendHistoryRecord(HistoryFilePath(), record, &error))
        err << Tr("注意: 這次傳輸沒有記入傳輸歷史. %1").arg(error) << Qt::endl;
}

void NameHeldRecords(const QList<TStationReadBack> &readBack, QTextStream &out, QTextStream &err)
{
    const auto records = ReadRecords(err);
    if (!records)
        return;
    for (const TStationReadBack &station : readBack) {
        // A station not read back completely gets no checksum and is passed over without a line.
        const auto sha = station.Complete ? HeldImageSha256(station.Blocks) : std::nullopt;
        // The pointer is used only while records is alive, within this function.
        if (const THistoryRecord *record = sha ? FindHistoryRecord(*records, *sha) : nullptr)
            out << Tr("%1: 存有傳輸歷史中的 %2")
                       .arg(station.Station.Description, RecordSummary(*record))
                << Qt::endl;
    }
}

// Returns -1 when the caller may go on, otherwise the exit code to end with.
int RequireNetworkTime(QTextStream &out, QTextStream &err)
{
    const TTimeStatus status = SystemTimeSource()->Query();
    if (status.Synchronised()) {
        out << TimeStatusText(status) << Qt::endl;
        return -1;
    }
    // An unknown state refuses just as an unsynchronised clock does; only the wording differs.
    err << (status.State == TTimeStatus::Sync::Unknown
                ? Tr("無法得知這台電腦的時鐘是否經過網路對時, 不送出對時訊號.")
                : Tr("這台電腦的時鐘未經網路對時, 不送出對時訊號."))
        << Qt::endl
        << TimeStatusText(status) << Qt::endl;
    return Failed;
}

} // namespace Cli
