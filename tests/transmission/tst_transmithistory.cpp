// The transmission history file: records kept whole across crashes and full disks, and the image
// fingerprint that tells which record a station holds.

#include "transmission/transmithistory.h"

#include "support/fakeline.h"
#include "support/filesizelimit.h"
#include "support/recordingreport.h"
#include "support/testfiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace {

// Every record carries the same image fingerprint, so a search by fingerprint has to choose by
// order. The caption and the second tell the records apart. The three stations cover a success, a
// failure with differing blocks and a station not sent, with quotes, commas and non-ASCII text
// that the file format has to carry unharmed.
THistoryRecord Record(const QString &caption, int second)
{
    return {QDateTime(QDate(2026, 12, 17), QTime(8, 0, second), QTimeZone(8 * 3600)),
            QStringLiteral("王小明"),
            QStringLiteral("office-pc"),
            QStringLiteral("/home/user/計劃 2026.xml"),
            caption,
            QStringLiteral("ab12"),
            QStringLiteral("/dev/ttyUSB0"),
            QStringLiteral("serial"),
            QStringLiteral("sequential"),
            {{"1", "大門", "傳輸成功", {}, {}, {"1000", "1700"}},
             {"2",
              "操場 \"東\"",
              "傳輸失敗",
              {"1700", "1A00"},
              "讀回不符: 區塊 1700, 1A00",
              {"1700", "1A00"}},
             {"3", "禮堂", "未傳輸", {}, "閘道器 10.0.0.5:5001 中斷連線 (connection closed)", {}}}};
}

// A failing QCOMPARE returns from this helper only: the test is marked as failed, but its caller
// runs on.
void CompareRecords(const THistoryRecord &actual, const THistoryRecord &expected)
{
    QCOMPARE(actual.Time, expected.Time);
    // QDateTime compares instants, so 08:00 at +08:00 equals 00:00 UTC. Without this line a record
    // that lost its offset would still pass.
    QCOMPARE(actual.Time.offsetFromUtc(), expected.Time.offsetFromUtc());
    QCOMPARE(actual.User, expected.User);
    QCOMPARE(actual.Computer, expected.Computer);
    QCOMPARE(actual.ProfileFile, expected.ProfileFile);
    QCOMPARE(actual.ProfileCaption, expected.ProfileCaption);
    QCOMPARE(actual.ImageSha256, expected.ImageSha256);
    QCOMPARE(actual.Where, expected.Where);
    QCOMPARE(actual.Link, expected.Link);
    QCOMPARE(actual.Loading, expected.Loading);
    // The sizes are compared before the loop because a mismatch returns here, which keeps the
    // index below within both lists.
    QCOMPARE(actual.Stations.size(), expected.Stations.size());
    for (qsizetype i = 0; i < actual.Stations.size(); ++i) {
        QCOMPARE(actual.Stations[i].Key, expected.Stations[i].Key);
        QCOMPARE(actual.Stations[i].Description, expected.Stations[i].Description);
        QCOMPARE(actual.Stations[i].Result, expected.Stations[i].Result);
        QCOMPARE(actual.Stations[i].DifferingBlocks, expected.Stations[i].DifferingBlocks);
        QCOMPARE(actual.Stations[i].Reason, expected.Stations[i].Reason);
        QCOMPARE(actual.Stations[i].WrittenBlocks, expected.Stations[i].WrittenBlocks);
    }
}

// Fills list 0 from place 1 with alarms an hour apart: a count of 3 gives 7:00, 8:00 and 9:00. A
// count of 0 leaves the new profile as it is. Two calls with equal arguments therefore build equal
// images, which the first row of heldImage relies on.
Profile WithAlarms(int count, int sound = 3, bool relay = false)
{
    Profile profile = *NewProfile(2026);
    for (int n = 1; n <= count; ++n)
        profile.Alarm(0, n) = {true, QStringLiteral("%1:00").arg(6 + n), sound, relay, QString()};
    return profile;
}

} // namespace

// The tests share one temporary folder, so those that append records use file names of their own:
// records left by another test would change the counts.
class TestTransmitHistory : public QObject
{
    Q_OBJECT
private slots:
    void init() { QVERIFY(m_dir.isValid()); }
    void recordsRoundTrip();
    void cutRecordIsSkippedAndNextStaysWhole();
    void brokenLines_data();
    void brokenLines();
    void unwritableHistory();
    void fullDiskCutsOnlyItsRecord();
    void walkFromTheEnd();
    void heldImage_data();
    void heldImage();

private:
    QString Path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestTransmitHistory::recordsRoundTrip()
{
    // The folder does not exist yet: the first record makes it.
    const QString path = Path(QStringLiteral("data/orvel/history.jsonl"));
    const THistoryRecord first = Record(QStringLiteral("一月"), 1);
    const THistoryRecord second = Record(QStringLiteral("二月"), 2);
    QString error;
    QVERIFY2(AppendHistoryRecord(path, first, &error), qPrintable(error));
    QVERIFY2(AppendHistoryRecord(path, second, &error), qPrintable(error));
    const QByteArray bytes = ReadAll(path);
    // One record is one line, so the newline count is the record count, and the quotes inside a
    // description must not break that.
    QCOMPARE(bytes.count('\n'), 2);
    QVERIFY(bytes.contains("\"time\":\"2026-12-17T08:00:01+08:00\""));
    const auto history = ReadHistoryFile(path, &error);
    QVERIFY2(history, qPrintable(error));
    QVERIFY(history->Warnings.isEmpty());
    QCOMPARE(history->Records.size(), 2);
    CompareRecords(history->Records[0], first);
    CompareRecords(history->Records[1], second);
    // Both records hold ab12, so the first match from the front would give 一月; the expected
    // caption shows that the later record wins.
    QCOMPARE(FindHistoryRecord(history->Records, QStringLiteral("ab12"))->ProfileCaption,
             QStringLiteral("二月")); // the newest of those with the image
    QVERIFY(!FindHistoryRecord(history->Records, QStringLiteral("cd34")));
    // No file yet is an empty history, not an error.
    const auto none = ReadHistoryFile(Path(QStringLiteral("none.jsonl")), &error);
    QVERIFY(none && none->Records.isEmpty() && none->Warnings.isEmpty());
}

// Two whole records are followed by half of a third. Reading must give the two and one warning,
// and the next append must start on a line of its own. If it were joined to the fragment, the new
// record would be unreadable as well.
void TestTransmitHistory::cutRecordIsSkippedAndNextStaysWhole()
{
    const QString path = Path(QStringLiteral("cut.jsonl"));
    QVERIFY(AppendHistoryRecord(path, Record(QStringLiteral("一"), 1), nullptr));
    QVERIFY(AppendHistoryRecord(path, Record(QStringLiteral("二"), 2), nullptr));
    // A crash in the middle of the third record's write.
    const QByteArray third = HistoryRecordLine(Record(QStringLiteral("三"), 3));
    QVERIFY(WriteAll(path, ReadAll(path) + third.left(third.size() / 2)));
    QString error;
    auto history = ReadHistoryFile(path, &error);
    QVERIFY(history);
    QCOMPARE(history->Records.size(), 2);
    QCOMPARE(history->Warnings.size(), 1);
    QVERIFY2(history->Warnings[0].contains(QStringLiteral("第 3 行")),
             qPrintable(history->Warnings[0]));
    QVERIFY(history->Warnings[0].contains(QStringLiteral("cut.jsonl")));

    QVERIFY(AppendHistoryRecord(path, Record(QStringLiteral("四"), 4), nullptr));
    history = ReadHistoryFile(path, &error);
    QVERIFY(history);
    QCOMPARE(history->Records.size(), 3);
    QCOMPARE(history->Records.last().ProfileCaption, QStringLiteral("四"));
    // The fragment stays in the file and is still the only thing warned about: the append neither
    // removes it nor spoils a second line.
    QCOMPARE(history->Warnings.size(), 1);
}

void TestTransmitHistory::brokenLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("warning");
    QTest::newRow("no JSON") << QByteArray("garbage") << QStringLiteral("無法解讀");
    QTest::newRow("no object") << QByteArray("[1, 2]") << QStringLiteral("不是一筆紀錄");
    QTest::newRow("no time") << QByteArray("{\"user\":\"x\"}") << QStringLiteral("時間");
    QTest::newRow("time that is none")
        << QByteArray("{\"time\":\"yesterday\"}") << QStringLiteral("時間");
}

void TestTransmitHistory::brokenLines()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, warning);
    const QByteArray good = HistoryRecordLine(Record(QStringLiteral("好"), 1));
    QBuffer buffer;
    buffer.setData(good + "  \n" + line + "\n" + good);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const THistoryReadResult history = ReadHistory(buffer, QStringLiteral("h.jsonl"));
    QCOMPARE(history.Records.size(), 2);
    QCOMPARE(history.Warnings.size(), 1); // the blank line is no record and no fault
    QVERIFY2(history.Warnings[0].startsWith(QStringLiteral("h.jsonl 第 3 行")) &&
                 history.Warnings[0].contains(warning),
             qPrintable(history.Warnings[0]));
}

void TestTransmitHistory::unwritableHistory()
{
    // A folder that cannot be made: a file stands where it would be.
    QVERIFY(WriteAll(Path(QStringLiteral("plain")), "x"));
    QString error;
    // The missing folders are normally created by the append, as recordsRoundTrip shows, but here
    // a plain file takes the place of the first one, so the append must return false and name the
    // file in its message.
    QVERIFY(!AppendHistoryRecord(Path(QStringLiteral("plain/orvel/history.jsonl")),
                                 Record(QStringLiteral("一"), 1), &error));
    QVERIFY2(error.contains(QStringLiteral("history.jsonl")) &&
                 error.contains(QStringLiteral("無法寫入")),
             qPrintable(error));
    // A folder where the file should be.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("folder.jsonl")));
    QVERIFY(!AppendHistoryRecord(Path(QStringLiteral("folder.jsonl")),
                                 Record(QStringLiteral("一"), 1), &error));
    QVERIFY2(error.contains(QStringLiteral("folder.jsonl")), qPrintable(error));
    // Only a missing file counts as an empty history. A path that exists but cannot be read as a
    // file is an error, or lost records would look like none.
    QVERIFY(!ReadHistoryFile(Path(QStringLiteral("folder.jsonl")), &error));
}

// An append that fails halfway must leave the file as it was. This differs from the crash in
// cutRecordIsSkippedAndNextStaysWhole: here the program is still running and can remove its own
// fragment, so no warning is left for later readers.
void TestTransmitHistory::fullDiskCutsOnlyItsRecord()
{
    const QString path = Path(QStringLiteral("full.jsonl"));
    QVERIFY(AppendHistoryRecord(path, Record(QStringLiteral("一"), 1), nullptr));
    const qint64 size = QFileInfo(path).size();
    QString error;
    {
        // The limit lets 40 bytes of the second record through, far fewer than its whole line, so
        // the write starts and then fails. The inner block ends the limit before the third append,
        // which has to succeed.
        const TFileSizeLimit limit(size + 40);
        if (!limit.Active())
            QSKIP("no file size limit on this system");
        QVERIFY(!AppendHistoryRecord(path, Record(QStringLiteral("二"), 2), &error));
    }
    // The 40 bytes that reached the file are taken back, and the message says so.
    QVERIFY2(error.contains(QStringLiteral("full.jsonl")) &&
                 error.contains(QStringLiteral("檔案太大")) &&
                 error.contains(QStringLiteral("收回")),
             qPrintable(error));
    // The size is compared before the next append, because afterwards a leftover fragment would be
    // hidden by the new record.
    QCOMPARE(QFileInfo(path).size(), size);
    QVERIFY(AppendHistoryRecord(path, Record(QStringLiteral("三"), 3), nullptr));
    const auto history = ReadHistoryFile(path, &error);
    QVERIFY(history);
    QCOMPARE(history->Records.size(), 2);
    QCOMPARE(history->Records[0].ProfileCaption, QStringLiteral("一"));
    QCOMPARE(history->Records[1].ProfileCaption, QStringLiteral("三"));
    QVERIFY(history->Warnings.isEmpty());
}

void TestTransmitHistory::walkFromTheEnd()
{
    // Five records, a line no record is that long, a broken line and a record cut off at the end.
    const QString path = Path(QStringLiteral("walk.jsonl"));
    QByteArray data;
    for (int second = 1; second <= 5; ++second) {
        data += HistoryRecordLine(Record(QString::number(second), second));
        if (second == 2)
            data += QByteArray(MaxHistoryLineLength + 10, 'x') + '\n';
        if (second == 4)
            data += "garbage\n";
    }
    const QByteArray cut = HistoryRecordLine(Record(QStringLiteral("6"), 6));
    QVERIFY(WriteAll(path, data + cut.left(cut.size() / 2)));

    QStringList seen, skipped;
    // The record callback returns false to end the walk. With stopAfter 2, record 5 makes one seen
    // and asks for more, and record 4 makes two and stops. Both lists are cleared first so that
    // one walk can follow another.
    const auto walk = [&](int stopAfter) {
        seen.clear();
        skipped.clear();
        QString error;
        const bool read = WalkHistoryNewestFirst(
            path,
            [&](const THistoryRecord &record) {
                seen << record.ProfileCaption;
                return seen.size() < stopAfter;
            },
            [&](const QString &warning) { skipped << warning; }, &error);
        QVERIFY2(read, qPrintable(error));
    };
    walk(2);
    QCOMPARE(seen, (QStringList{"5", "4"}));
    // The garbage lies between records 5 and 4, so it is met before the stop, while the overlong
    // line is further back and is never reached.
    QCOMPARE(skipped.size(), 2); // the cut record and the broken line, not the long one
    QVERIFY2(skipped[0].contains(QStringLiteral("倒數第 1 行")), qPrintable(skipped[0]));
    walk(100);
    QCOMPARE(seen, (QStringList{"5", "4", "3", "2", "1"}));
    QCOMPARE(skipped.size(), 3);
    QVERIFY2(skipped[1].contains(QStringLiteral("倒數第 3 行")), qPrintable(skipped[1]));
    QVERIFY2(skipped[2].contains(QStringLiteral("倒數第 6 行")) &&
                 skipped[2].contains(QString::number(MaxHistoryLineLength)),
             qPrintable(skipped[2]));
    // Reading the file forward passes over the long line the same way.
    const auto forward = ReadHistoryFile(path, nullptr);
    QVERIFY(forward);
    QCOMPARE(forward->Records.size(), 5);
    QCOMPARE(forward->Warnings.size(), 3);
    QVERIFY2(forward->Warnings[0].contains(QStringLiteral("第 3 行")),
             qPrintable(forward->Warnings[0]));
}

// The held profile is what the station stores, and the read profile is the one it is verified
// against. The fingerprint can be known only if the read reaches the end of the held lists. With
// attribute FF, a plain search for the terminator FFFF would match one byte too early, on the
// attribute and the first half of the terminator.
void TestTransmitHistory::heldImage_data()
{
    QTest::addColumn<Profile>("held");
    QTest::addColumn<Profile>("read");
    QTest::addColumn<bool>("known");
    QTest::newRow("the profile itself") << WithAlarms(2) << WithAlarms(2) << true;
    QTest::newRow("a shorter list than the read") << WithAlarms(1) << WithAlarms(3) << true;
    QTest::newRow("an empty list") << WithAlarms(0) << WithAlarms(2) << true;
    // An attribute FF (sound 127 with the relay) right before the terminator.
    QTest::newRow("attribute FF before the end")
        << WithAlarms(1, 127, true) << WithAlarms(3) << true;
    // A read made for one alarm ends before the terminator of three. No fingerprint may be given
    // then, since the part that was read says nothing of the rest.
    QTest::newRow("a longer list than the read") << WithAlarms(3) << WithAlarms(1) << false;
}

// Send stores the held profile in the simulated station, Verify reads it back with another
// profile, and HeldImageSha256 works out the fingerprint from those blocks alone. The result must
// equal the hash of the image built straight from the held profile.
void TestTransmitHistory::heldImage()
{
    QFETCH(Profile, held);
    QFETCH(Profile, read);
    QFETCH(bool, known);
    TMemoryStations stations;
    TFakeLine line;
    line.Stations = &stations;
    line.Answer = [&](const QByteArray &frame) { return stations.Answer(frame); };
    TRecordingReport report;
    const QList<TStation> one{{"1", "A", true}};
    QVERIFY(TTransmitRun(line, report)
                .Send(held, one, Path(QStringLiteral("DATA.LOG")))
                .AllSucceeded());
    // The verdict is dropped on purpose: in most rows the two profiles differ and a mismatch is
    // expected. Only the blocks collected on the way matter.
    QList<TStationReadBack> readBack;
    (void)TTransmitRun(line, report).Verify(read, one, &readBack);
    QCOMPARE(readBack.size(), 1);
    // The read is complete in the last row too, where no fingerprint follows: having an answer to
    // every question is not the same as having seen the ends of the lists.
    QVERIFY(readBack[0].Complete);
    const auto sha = HeldImageSha256(readBack[0].Blocks);
    const QString heldSha = StationImageSha256(BuildStationImage(held));
    QCOMPARE(sha.has_value(), known);
    if (known)
        QCOMPARE(*sha, heldSha);
    // Guards the rows themselves. Outside the first one the two images must hash differently, or a
    // fingerprint taken from the read profile would pass unnoticed.
    QCOMPARE(heldSha == StationImageSha256(BuildStationImage(read)),
             QTest::currentDataTag() == QLatin1String("the profile itself"));
}

QTEST_GUILESS_MAIN(TestTransmitHistory)
#include "tst_transmithistory.moc"
