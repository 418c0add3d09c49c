/*
 * Turns finished transmit runs into history records, one JSON object a line, and writes and reads
 * the file that keeps them. NewHistoryRecord gathers the outcome, HistoryRecordLine spells it and
 * AppendHistoryRecord puts it at the end of the file. ReadHistoryFile opens that file for
 * ReadHistory, which parses line by line and turns bad lines into warnings. The SHA-256 of a
 * station image links the two directions: it is stored from the profile, can be computed again
 * from blocks read off a station, and is what FindHistoryRecord looks for.
 */
#include "transmithistory.h"

#include "files/safefile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QSysInfo>

#ifndef Q_OS_WIN
#include <pwd.h>
#include <unistd.h>
#endif

namespace {

// The user's login name: USERNAME on Windows; elsewhere the name of the process's user (USER is
// not set for a service or a timer).
QString CurrentUserName()
{
#ifdef Q_OS_WIN
    return qEnvironmentVariable("USERNAME");
#else
    // getpwuid gives null when the user has no entry, as can happen in a container; the
    // environment is then the fallback. The entry lies in storage the system reuses, so the name
    // is copied at once.
    if (const passwd *entry = getpwuid(getuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
#endif
}

// The order of the inserts has no effect on the file, as QJsonObject keeps its keys sorted.
QJsonObject StationJson(const TStationOutcome &station)
{
    QJsonObject json{{"key", station.Key},
                     {"description", station.Description},
                     {"result", station.Result},
                     {"differingBlocks", QJsonArray::fromStringList(station.DifferingBlocks)}};
    if (!station.Reason.isEmpty())
        json.insert("reason", station.Reason); // why it failed or was not sent
    json.insert("writtenBlocks", QJsonArray::fromStringList(station.WrittenBlocks));
    return json;
}

// A missing key reads as an empty string or list, so a record without "reason" or "writtenBlocks"
// is still accepted. The result is filled by position and must follow the member order of
// TStationOutcome.
TStationOutcome StationFromJson(const QJsonObject &json)
{
    const auto blocks = [&](const char *name) {
        QStringList list;
        for (const QJsonValue &block : json.value(QLatin1String(name)).toArray())
            list << block.toString();
        return list;
    };
    return {json.value("key").toString(),    json.value("description").toString(),
            json.value("result").toString(), blocks("differingBlocks"),
            json.value("reason").toString(), blocks("writtenBlocks")};
}

// The end of a list in read-back data: the length up to and including the first terminator on an
// entry boundary (entryDigits hex digits an entry), or -1 when none was read.
qsizetype ListEnd(const QByteArray &data, int entryDigits)
{
    // With 4 digits an entry the places tried are 0, 4, 8 and so on, so a terminator that only
    // seems to appear across two entries, say at 2, is passed over. The bound keeps a terminator
    // cut off by the end of the data from counting.
    for (qsizetype at = 0; at + BlockTerminator.size() <= data.size(); at += entryDigits)
        if (data.mid(at, BlockTerminator.size()).toUpper() == BlockTerminator)
            return at + BlockTerminator.size();
    return -1;
}

} // namespace

QString HistoryTimeText(const QDateTime &time)
{
    // Qt writes an offset of zero as "Z"; the records spell every offset alike.
    const int offset = time.offsetFromUtc();
    // The sign is written apart from the numbers because the division would lose it: -1800 seconds
    // gives 0 hours and 30 minutes, written "-00:30". In the same way -12600 gives "-03:30".
    return time.toOffsetFromUtc(offset).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) +
           (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1:%2")
               .arg(qAbs(offset) / 3600, 2, 10, QLatin1Char('0'))
               .arg(qAbs(offset) / 60 % 60, 2, 10, QLatin1Char('0'));
}

// result is the stored word, such as "傳輸成功", not its translation.
int THistoryRecord::Count(const QString &result) const
{
    return int(std::count_if(Stations.begin(), Stations.end(),
                             [&](const TStationOutcome &s) { return s.Result == result; }));
}

QString HistoryPortName(const QString &portName)
{
#ifdef Q_OS_WIN
    return portName;
#else
    // A bare name is given its folder, so "ttyUSB0" and "/dev/ttyUSB0" are recorded alike.
    return portName.startsWith(QLatin1Char('/')) ? portName : QStringLiteral("/dev/") + portName;
#endif
}

QString HistoryFilePath()
{
    // A variable set to nothing counts as not set. The folder need not exist yet:
    // AppendHistoryRecord creates it.
    QString folder = qEnvironmentVariable("ORVEL_DATA_DIR");
    if (folder.isEmpty()) {
        // The generic location with a folder of our own, not AppDataLocation: that one is named
        // after the running program, and orvel and orvel-cli must share one history.
        folder = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                     .filePath(QStringLiteral("orvel"));
    }
    return QDir(folder).filePath(HistoryFileName);
}

// Each block becomes its address in two bytes, its length in two bytes, both high byte first, and
// then its data. A block at 0x1000 with 5 bytes of data starts 10 00 00 05. The lengths keep two
// images from giving the same bytes by a mere shift between blocks. The layout must stay as it is,
// since the hashes in existing records were made from it.
QByteArray StationImageBytes(const StationImage &image)
{
    QByteArray bytes;
    for (const ImageBlock &block : image) {
        const QByteArray data = QByteArray::fromHex(block.WrittenData());
        // The mask keeps the low 16 bits of address and length, so both have to fit in two bytes.
        for (const int value :
             {block.Address >> 8, block.Address, int(data.size() >> 8), int(data.size())})
            bytes += char(value & 0xFF);
        bytes += data;
    }
    return bytes;
}

// The digits come out in lower case, and FindHistoryRecord compares them exactly.
QString StationImageSha256(const StationImage &image)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(StationImageBytes(image), QCryptographicHash::Sha256).toHex());
}

// Rebuilds an image from the blocks read off a station, so that its hash can be compared with one
// made from a profile. Nothing is returned when a block is missing or a list has no terminator
// where one must be, as no end of the content could then be told.
std::optional<QString> HeldImageSha256(const QList<QByteArray> &blocks)
{
    if (blocks.size() != StationBlockCount)
        return std::nullopt;
    StationImage image;
    // The first block is no list: it is taken whole, and no terminator is looked for.
    image[0] = {BlockAddresses[0], blocks[0], false};
    // Dates and alarm times are two bytes an entry and never FFFF.
    for (int k = 1; k <= 5; ++k) {
        const qsizetype end = ListEnd(blocks[k], 4);
        if (end < 0)
            return std::nullopt;
        // What lies beyond the terminator is left out, so remains of a longer list in the room do
        // not change the hash.
        image[k] = {BlockAddresses[k], blocks[k].left(end - BlockTerminator.size()), true};
    }
    // An attribute may be FF itself: the list holds one byte for each alarm time.
    for (int k = 6; k < StationBlockCount; ++k) {
        // Blocks 6, 7 and 8 belong to 3, 4 and 5, which the loop above must have filled. An alarm
        // time takes four digits and its attribute two: three times are 12 digits, so the
        // attributes take 6 and the terminator must stand at 6. Searching for it instead could
        // stop early at attributes of FF.
        const qsizetype length = image[k - 3].Content.size() / 2;
        // mid() gives a shorter or empty text when the block ends too soon, which is unequal as
        // well.
        if (blocks[k].mid(length, BlockTerminator.size()).toUpper() != BlockTerminator)
            return std::nullopt;
        image[k] = {BlockAddresses[k], blocks[k].left(length), true};
    }
    return StationImageSha256(image);
}

THistoryRecord NewHistoryRecord(const Profile &profile, const QString &profileFile,
                                const QString &where, const QString &link, const QString &loading,
                                const TTransmitResult &result)
{
    // Filled by position, in the member order of THistoryRecord. The time is that of building the
    // record, and the hash is taken from the profile as it is now, so the profile must not be
    // edited between the run and this call. An empty file name stays empty, because
    // absoluteFilePath would make the current folder of it.
    return {QDateTime::currentDateTime(),
            CurrentUserName(),
            QSysInfo::machineHostName(),
            profileFile.isEmpty() ? QString() : QFileInfo(profileFile).absoluteFilePath(),
            profile.Title,
            StationImageSha256(BuildStationImage(profile)),
            where,
            link,
            loading,
            result.Stations,
            result.ChangedOnly};
}

// The link and loading words are stored values, not display text: HistoryLoadingText recognises
// exactly these spellings.
THistoryRecord NewHistoryRecord(const Profile &profile, const QString &profileFile,
                                const TTransmitResult &result)
{
    return NewHistoryRecord(
        profile, profileFile, result.LineName,
        result.OverNetwork ? QStringLiteral("tcp") : QStringLiteral("serial"),
        result.Broadcast ? QStringLiteral("broadcast") : QStringLiteral("sequential"), result);
}

QJsonObject HistoryRecordJson(const THistoryRecord &record)
{
    QJsonArray stations;
    for (const TStationOutcome &station : record.Stations)
        stations.append(StationJson(station));
    QJsonObject json{{"time", HistoryTimeText(record.Time)},
                     {"user", record.User},
                     {"computer", record.Computer},
                     {"profileFile", record.ProfileFile},
                     {"profileCaption", record.ProfileCaption},
                     {"imageSha256", record.ImageSha256},
                     {"where", record.Where},
                     {"link", record.Link},
                     {"loading", record.Loading},
                     {"stations", stations}};
    // Left out when false; HistoryRecordFromLine reads a missing key as false.
    if (record.ChangedOnly)
        json.insert("changedOnly", true); // an addition: older readers pass over it
    return json;
}

QByteArray HistoryRecordLine(const THistoryRecord &record)
{
    // Compact JSON holds no raw line break, since one inside a string is written as an escape.
    // That is what lets the readers take each line as one record.
    return QJsonDocument(HistoryRecordJson(record)).toJson(QJsonDocument::Compact) + '\n';
}

// Only a valid time is demanded of a JSON object; other fields that are missing become empty, so
// records written before a field existed can still be read.
std::optional<THistoryRecord> HistoryRecordFromLine(const QByteArray &line, QString *error)
{
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(line, &parse);
    QString problem;
    if (parse.error != QJsonParseError::NoError)
        problem = QCoreApplication::translate("THistory", "無法解讀 (第 %1 個字元: %2)")
                      .arg(parse.offset + 1)
                      .arg(parse.errorString());
    else if (!document.isObject())
        problem = QCoreApplication::translate("THistory", "不是一筆紀錄");
    // Gives an empty object when the parse failed or the line holds something else, so the time
    // below is invalid too; the test of problem keeps the first cause from being replaced by that
    // one.
    const QJsonObject json = document.object();
    const QDateTime time = QDateTime::fromString(json.value("time").toString(), Qt::ISODate);
    if (problem.isEmpty() && !time.isValid())
        problem = QCoreApplication::translate("THistory", "沒有有效的時間");
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return std::nullopt;
    }
    THistoryRecord record{time,
                          json.value("user").toString(),
                          json.value("computer").toString(),
                          json.value("profileFile").toString(),
                          json.value("profileCaption").toString(),
                          json.value("imageSha256").toString(),
                          json.value("where").toString(),
                          json.value("link").toString(),
                          json.value("loading").toString(),
                          {},
                          json.value("changedOnly").toBool()};
    for (const QJsonValue &station : json.value("stations").toArray())
        record.Stations << StationFromJson(station.toObject());
    return record;
}

// Returns true only after both the write and the sync have succeeded; on failure error, when
// given, names the file and the cause.
bool AppendHistoryRecord(const QString &path, const THistoryRecord &record, QString *error)
{
    const auto fail = [&](const QString &cause) {
        if (error)
            *error = QCoreApplication::translate("THistory", "傳輸歷史 %1 無法寫入: %2")
                         .arg(QDir::toNativeSeparators(path), cause);
        return false;
    };
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(QCoreApplication::translate("THistory", "無法建立資料夾 %1")
                        .arg(QDir::toNativeSeparators(folder)));
    // Asked before the file is opened, since opening something like a named pipe can block.
    const QString kind = NonRegularKind(path);
    if (!kind.isEmpty())
        return fail(QCoreApplication::translate("THistory", "它不是一般檔案 (%1)").arg(kind));
    QByteArray line = HistoryRecordLine(record);
    {
        // A record cut off by a crash has no line break: the new record starts on a line of its
        // own, so only the cut one is lost.
        QFile last(path);
        // A new or empty file fails one of these tests and gets no extra break. After a last line
        // cut off at {"time", the text written is a line break, the record and its own break.
        if (last.open(QIODevice::ReadOnly) && last.size() > 0 && last.seek(last.size() - 1) &&
            last.read(1) != "\n")
            line.prepend('\n');
    }
    // Unbuffered: the record goes to the system in one write, which appends it whole even when
    // another program appends at the same time.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return fail(file.errorString());
    // The size to go back to if the write fails part of the way.
    const qint64 before = file.size();
    QString cause;
    // A failed sync counts as a failed write: the size has grown then too, so the whole line is
    // taken back and the caller is not told of a failure while the record stays.
    if (!WriteWhole(file, line, &cause) || !SyncHandle(file.handle(), &cause)) {
        // A part of the record may have reached the file (a disk that filled up on the way): it
        // is taken back, so no cut record is left to be warned about at every later reading.
        if (file.size() != before)
            cause = file.resize(before)
                        ? QCoreApplication::translate("THistory", "%1; 寫了一部分的紀錄已經收回")
                              .arg(cause)
                        : QCoreApplication::translate("THistory", "%1; 寫了一部分的紀錄無法收回")
                              .arg(cause);
        return fail(cause);
    }
    return true;
}

THistoryReadResult ReadHistory(QIODevice &device, const QString &name)
{
    THistoryReadResult result;
    int number = 0;
    // Records are kept in the order of the file, the oldest first.
    while (!device.atEnd()) {
        // The limit bounds the memory one line can take, while a line of exactly the greatest
        // length still arrives together with its break.
        QByteArray line = device.readLine(MaxHistoryLineLength + 2);
        // Blank and skipped lines are counted too, so the number in a warning is the one an editor
        // shows.
        ++number;
        if (line.size() > MaxHistoryLineLength && !line.endsWith('\n')) {
            // No record is this long: the rest of the line is passed over, never held.
            while (!device.atEnd() && !line.endsWith('\n'))
                line = device.readLine(64 * 1024);
            result.Warnings << QCoreApplication::translate("THistory", "%1 第 %2 行略過: %3")
                                   .arg(QDir::toNativeSeparators(name))
                                   .arg(number)
                                   .arg(QCoreApplication::translate(
                                            "THistory", "這一行超過 %1 位元組, 不是一筆紀錄")
                                            .arg(MaxHistoryLineLength));
            continue;
        }
        if (line.trimmed().isEmpty())
            continue;
        QString problem;
        // A line that cannot be read costs a warning, and the reading goes on with the next one.
        if (auto record = HistoryRecordFromLine(line, &problem))
            result.Records << *record;
        else
            result.Warnings << QCoreApplication::translate("THistory", "%1 第 %2 行略過: %3")
                                   .arg(QDir::toNativeSeparators(name))
                                   .arg(number)
                                   .arg(problem);
    }
    return result;
}

std::optional<THistoryReadResult> ReadHistoryFile(const QString &path, QString *error)
{
    // No file yet is an empty history, not an error; nothing is returned only when an existing one
    // cannot be read.
    if (!QFileInfo::exists(path))
        return THistoryReadResult{};
    const auto fail = [&](const QString &cause) {
        if (error)
            *error = QCoreApplication::translate("THistory", "傳輸歷史 %1 無法讀取: %2")
                         .arg(QDir::toNativeSeparators(path), cause);
        return std::nullopt;
    };
    const QString kind = NonRegularKind(path);
    if (!kind.isEmpty())
        return fail(QCoreApplication::translate("THistory", "它不是一般檔案 (%1)").arg(kind));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    THistoryReadResult result = ReadHistory(file, path);
    // ReadHistory has no way to report a failed read, which looks to it like an early end. Asked
    // here, the error discards the partial result instead of passing it off as the whole history.
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    return result;
}

// Expects the records in file order and searches from the back, so the latest of several runs with
// the same image is found. The pointer leads into records and is valid only while that list lives
// unchanged.
const THistoryRecord *FindHistoryRecord(const QList<THistoryRecord> &records, const QString &sha256)
{
    for (auto record = records.crbegin(); record != records.crend(); ++record)
        if (record->ImageSha256 == sha256)
            return &*record;
    return nullptr;
}
