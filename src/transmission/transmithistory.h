#pragma once

// The transmission history: one record per transmit run (who loaded which profile into which
// stations, when, over what, with what result), kept for good in the user's data folder. The file
// holds one JSON object per line and only ever grows: each record is appended with one write,
// flushed and synced, so a crash can cut off at most the record being written. Reading skips such
// a line with a warning that names it and keeps every other record.

#include "programme/stationimage.h"
#include "transmitrun.h"

#include <QDateTime>
#include <QIODevice>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

inline const QString HistoryFileName = QStringLiteral("history.jsonl");

struct THistoryRecord
{
    QDateTime Time; // with the computer's offset from UTC at that moment
    QString User;
    QString Computer;
    QString ProfileFile; // the full path, empty for a profile never saved
    QString ProfileCaption;
    QString ImageSha256; // lowercase hex, of StationImageBytes
    QString Where;       // the port's device, or the gateway's host:port
    QString Link;        // "serial" or "tcp"
    QString Loading;     // "sequential" or "broadcast"
    QList<TStationOutcome> Stations;
    // Only the blocks a station did not hold were written; each station's WrittenBlocks says
    // which. Records older than this field have neither: every block went to every station.
    bool ChangedOnly = false;

    int Count(const QString &result) const;
};

struct THistoryReadResult
{
    QList<THistoryRecord> Records; // in file order: oldest first
    QStringList Warnings;          // lines skipped, each naming the file and line
};

// The history file: ORVEL_DATA_DIR/history.jsonl when that variable is set (tests), otherwise in
// the user's data folder shared by the windows and orvel-cli (~/.local/share/orvel on Linux,
// %LOCALAPPDATA%/orvel on Windows).
QString HistoryFilePath();

// The bytes the stations hold of an image, block by block: address, length and the written data
// (terminator included); what the history's SHA-256 is taken over.
QByteArray StationImageBytes(const StationImage &image);
QString StationImageSha256(const StationImage &image);
// The SHA-256 of the image a station holds, from a read-back made with the counts of another
// image: each list cut at its terminator (an attribute list at the length of its time list).
// Nothing when a list's end lies beyond what was read, or a block is missing.
std::optional<QString> HeldImageSha256(const QList<QByteArray> &blocks);

// The port as the history names it, from the port name a serial line gives: the device path
// (/dev/ttyUSB0) where ports are files, the name itself (COM3) on Windows.
QString HistoryPortName(const QString &portName);

// A record of the run that just ended, stamped now with this user and computer.
THistoryRecord NewHistoryRecord(const Profile &profile, const QString &profileFile,
                                const QString &where, const QString &link, const QString &loading,
                                const TTransmitResult &result);
// The same, with the line and the way of loading as the run reports them.
THistoryRecord NewHistoryRecord(const Profile &profile, const QString &profileFile,
                                const TTransmitResult &result);

// ISO 8601 with the offset from UTC spelled out (+08:00, +00:00), as the records keep their time.
QString HistoryTimeText(const QDateTime &time);
QJsonObject HistoryRecordJson(const THistoryRecord &record);
QByteArray HistoryRecordLine(const THistoryRecord &record); // one JSON line with its newline
std::optional<THistoryRecord> HistoryRecordFromLine(const QByteArray &line, QString *error);

// Appends the record to the file (created with its folder when missing) in one write, then flushes
// and syncs it. A file whose last record was cut off gets a line break first, so the new record
// stays whole. False with a sentence naming the file and the system's cause.
[[nodiscard]] bool AppendHistoryRecord(const QString &path, const THistoryRecord &record,
                                       QString *error);

// A record is a few kilobytes (a hundred stations take some 20 KB); a line longer than this is no
// record and is passed over without being read into memory.
constexpr qint64 MaxHistoryLineLength = 1024 * 1024;

// Reads every record of the device; name goes into the warnings. A missing file is an empty
// history; a file that cannot be read gives nothing, with the cause in *error.
THistoryReadResult ReadHistory(QIODevice &device, const QString &name);
std::optional<THistoryReadResult> ReadHistoryFile(const QString &path, QString *error);

// Hands the records of the file to visit from the newest back, until visit returns false or the
// oldest was handed; each line passed over (not a record, longer than MaxHistoryLineLength) goes
// to skipped, named by its place counted from the end. Reads only as far back as visit goes, a
// block at a time. A missing file is an empty history; false with the cause in *error when the
// file cannot be read.
[[nodiscard]] bool WalkHistoryNewestFirst(const QString &path,
                                          const std::function<bool(const THistoryRecord &)> &visit,
                                          const std::function<void(const QString &)> &skipped,
                                          QString *error);

// The newest record whose image SHA-256 is sha256, or null.
const THistoryRecord *FindHistoryRecord(const QList<THistoryRecord> &records,
                                        const QString &sha256);
