/*
 * Runs transmissions over an in-memory line and compares the frames sent, the log and the result
 * with what is expected. An answer function on the line plays the stations: simple tests echo the
 * blocks of a profile's image, while those about lost writes and successful broadcasts use
 * simulated stations that store what they receive. TTransmitRun then sends or verifies, and the
 * line can be made to fail, or a stop flag set, after a chosen number of frames. A fixed clock
 * makes the log text predictable. The last tests check the clock text, fixed frames and station
 * lists without a line.
 */
#include "frames/ascp2.h"
#include "line/packetcollector.h"
#include "programme/stationimage.h"
#include "transmission/clocksync.h"
#include "transmission/transmitrun.h"

#include "support/fakeline.h"
#include "support/recordingreport.h"

#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>

namespace {

// The block content a good station holds for a read frame, from the profile's image.
std::optional<QByteArray> Echo(const Profile &profile, const QByteArray &readFrame)
{
    // A frame is SOH, two station digits, the letter R or W and four address digits, so the
    // address starts at index 4: SOH 01R1700 gives 0x1700.
    const int address = readFrame.mid(4, 4).toInt(nullptr, 16);
    for (const ImageBlock &block : BuildStationImage(profile))
        if (block.Address == address)
            return block.WrittenData();
    // An address that is not in the image gets no answer, which the run sees as a silent station.
    return std::nullopt;
}

// Moves the profile away from its defaults: the chime is off for hours 0 to 5 and list 1 holds one
// alarm. List 0 is left for the tests that add alarms of their own.
Profile Example()
{
    Profile profile = *NewProfile(2002);
    for (int hour = 0; hour < 6; ++hour)
        profile.SetChimeHour(hour, false);
    profile.Alarm(1, 1) = {true, QStringLiteral("07:30"), 10, true, QString()};
    return profile;
}

// Passed to the runs as their clock, so every log line they write begins with [08:15:02].
const QDateTime Fixed(QDate(2002, 10, 22), QTime(8, 15, 2));

} // namespace

class TestTransmitRun : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test and each data row. Removing the trace lets a test take the file's
    // presence as proof that its own run wrote it.
    void init()
    {
        QVERIFY(m_dir.isValid());
        QFile::remove(TracePath());
    }
    void success();
    void differingStationGetsFailureLine();
    void silentFirstStation();
    void portFailureEndsRun();
    void refusedProfileSendsNothing();
    void stationNumbers_data();
    void stationNumbers();
    void emptyLists();
    void verify();
    void readBackShowsListEnds_data();
    void readBackShowsListEnds();
    void answerOfAnotherStation_data();
    void answerOfAnotherStation();
    void stopFlagEndsRun();
    void broadcast_data();
    void broadcast();
    void broadcastPortFailure();
    void broadcastCutShort_data();
    void broadcastCutShort();
    void clockText_data();
    void clockText();
    void fixedFrames();

private:
    QString TracePath() const { return m_dir.filePath(QStringLiteral("DATA.LOG")); }
    QTemporaryDir m_dir;
};

void TestTransmitRun::success()
{
    const Profile profile = Example();
    TFakeLine line;
    line.Answer = [&](const QByteArray &frame) { return Echo(profile, frame); };
    TRecordingReport report;
    // Send must drop this line: the log compared below holds the new run's line only.
    report.Log << QStringLiteral("an older run");
    TTransmitRun run(line, report, [] { return Fixed; });
    const TTransmitResult result =
        run.Send(profile, {{"1", QStringLiteral("大門"), true}, {"2", "x", false}}, TracePath());
    QVERIFY(result.AllSucceeded());
    QCOMPARE(report.Log, QStringList{QStringLiteral("[08:15:02] 大門 傳輸成功")});
    QCOMPARE(report.Notes.first(), QStringLiteral("0:大門"));
    // One note names the station and one follows for each of the nine blocks.
    QCOMPARE(report.Notes.size(), 10);
    QCOMPARE(report.Notes.last(),
             QStringLiteral("1:傳送第 9 / 9 筆資料...")); // one station: no place
    QCOMPARE(line.Frames.size(), 18);                     // nine writes, each followed by its read
    const StationImage image = BuildStationImage(profile);
    // Writes stand at the even places and their reads at the odd ones, so block k is at 2k and 2k
    // + 1; block 4, for example, is at 8 and 9.
    for (int k = 0; k < 9; ++k) {
        QCOMPARE(line.Frames[2 * k],
                 TAscp2(1).WriteFrame(image[k].Address, image[k].WrittenData()));
        QCOMPARE(line.Frames[2 * k + 1],
                 TAscp2(1).ReadFrame(image[k].Address, image[k].ReadBackCount()));
    }
    QVERIFY(QFile::exists(TracePath()));
    // Tracing is on only during the run. Left on, it would also record what is sent on the line
    // later.
    QVERIFY(!line.Trace().Enabled());
}

// Both stations answer with wrong data for block 1700 and correctly for the others. A mismatch
// fails the station but does not cut it short, so all its differing blocks can be named.
void TestTransmitRun::differingStationGetsFailureLine()
{
    const Profile profile = Example();
    TFakeLine line;
    line.Answer = [&](const QByteArray &frame) {
        auto data = Echo(profile, frame);
        if (frame.mid(4, 4) == "1700")
            data = QByteArray("0000");
        return data;
    };
    TRecordingReport report;
    const TTransmitResult result =
        TTransmitRun(line, report, [] {
            return Fixed;
        }).Send(profile, {{"1", "A", true}, {"2", "B", true}}, TracePath());
    QCOMPARE(report.Log, (QStringList{"[08:15:02] A 傳輸失敗: 讀回不符: 區塊 1700",
                                      "[08:15:02] B 傳輸失敗: 讀回不符: 區塊 1700"}));
    // Two stations with nine blocks each, and a write and a read for each block: 2 * 9 * 2 = 36.
    QCOMPARE(line.Frames.size(), 36); // every block still written and read
    // The note says which block of how many, and with several stations which one.
    QVERIFY(report.Notes.contains(QStringLiteral("1:站台 2 / 2: 傳送第 3 / 9 筆資料...")));
    QCOMPARE(result.Failed, 2);
    QVERIFY(!result.AllSucceeded());
    QCOMPARE(result.Stations.size(), 2);
    QCOMPARE(result.Stations[1].Key, QStringLiteral("2"));
    QCOMPARE(result.Stations[1].Result, QStringLiteral("傳輸失敗"));
    QCOMPARE(result.Stations[1].DifferingBlocks, QStringList{"1700"});
}

// Silence, unlike wrong data, ends a station at once, so that a station that is switched off does
// not cost a wait for each of its nine blocks. The next station is still sent in full.
void TestTransmitRun::silentFirstStation()
{
    const Profile profile = Example();
    TFakeLine line;
    line.Answer = [&](const QByteArray &frame) -> std::optional<QByteArray> {
        if (frame.mid(1, 2) == "01")
            return std::nullopt;
        return Echo(profile, frame);
    };
    TRecordingReport report;
    const TTransmitResult result =
        TTransmitRun(line, report, [] {
            return Fixed;
        }).Send(profile, {{"1", "A", true}, {"2", "B", true}}, TracePath());
    QCOMPARE(report.Log,
             (QStringList{"[08:15:02] A 傳輸失敗: 第 1 筆資料沒有回應", "[08:15:02] B 傳輸成功"}));
    // One write and one read for the silent station, then nine of each for the other.
    QCOMPARE(line.Frames.size(), 2 + 18); // the silent station got one block only
    QCOMPARE(result.Succeeded, 1);
    QCOMPARE(result.Failed, 1);
    // A block without an answer is no block that differed.
    QCOMPARE(result.Stations[0].Result, QStringLiteral("傳輸失敗"));
    QCOMPARE(result.Stations[0].DifferingBlocks, QStringList());
    QCOMPARE(result.Stations[0].Reason, QStringLiteral("第 1 筆資料沒有回應"));
    QCOMPARE(result.Stations[1].Result, QStringLiteral("傳輸成功"));
    QCOMPARE(result.Stations[1].Reason, QString());
}

void TestTransmitRun::portFailureEndsRun()
{
    // The line fails at the fourth read: the station being sent fails, the cause is said once and
    // every ticked station after it is named as not sent; an unticked one is not named.
    const Profile profile = Example();
    TFakeLine line;
    line.Answer = [&](const QByteArray &frame) { return Echo(profile, frame); };
    line.FailAfterReads = 3;
    TRecordingReport report;
    const TTransmitResult result =
        TTransmitRun(line, report, [] { return Fixed; })
            .Send(profile,
                  {{"1", "A", true}, {"2", "B", true}, {"3", "U", false}, {"4", "C", true}},
                  TracePath());
    QCOMPARE(report.Log, (QStringList{"[08:15:02] A 傳輸失敗: 線路在第 4 筆資料中斷",
                                      "[08:15:02] 傳輸中止: Input/output error",
                                      "[08:15:02] B 未傳輸", "[08:15:02] C 未傳輸"}));
    QCOMPARE(result.PortError, QStringLiteral("Input/output error"));
    QCOMPARE(result.Failed, 1);
    QCOMPARE(result.NotSent, 2);
    // The unticked station is left out, so index 2 is station 4, not station 3.
    QCOMPARE(result.Stations.size(), 3);
    QCOMPARE(result.Stations[2].Key, QStringLiteral("4"));
    QCOMPARE(result.Stations[2].Result, QStringLiteral("未傳輸"));
    QCOMPARE(result.Stations[2].Reason, QStringLiteral("Input/output error"));
    // Four writes and three reads. The fourth read is the one that fails and is not among the
    // recorded frames.
    QCOMPARE(line.Frames.size(), 4 + 3); // nothing after the failure
    QVERIFY(!line.Trace().Enabled());
    QVERIFY(QFile::exists(TracePath())); // the trace of what went out is still written
}

// The sound number 200 gets the profile refused. The check comes before anything is touched: no
// frame goes out, no trace file appears and the log of the previous run stays.
void TestTransmitRun::refusedProfileSendsNothing()
{
    Profile profile = Example();
    profile.Alarm(0, 3) = {true, QStringLiteral("09:00"), 200, false, QString()};
    TFakeLine line;
    line.Answer = [&](const QByteArray &frame) { return Echo(profile, frame); };
    TRecordingReport report;
    // A run that starts would clear this line, as in success, so its survival shows that the
    // refusal came first.
    report.Log << QStringLiteral("kept");
    const TTransmitResult result =
        TTransmitRun(line, report).Send(profile, {{"1", "A", true}}, TracePath());
    QCOMPARE(result.Refused.size(), 1);
    QVERIFY(line.Frames.isEmpty());
    QCOMPARE(report.Log, QStringList{"kept"});
    QVERIFY(!QFile::exists(TracePath()));
}

void TestTransmitRun::stationNumbers_data()
{
    // A key is a station only as a decimal 1 to 254; anything else is refused before a frame.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("text"); // empty: refused
    QTest::newRow("7") << "7" << QByteArray("07");
    QTest::newRow("12") << "12" << QByteArray("0C");
    QTest::newRow("254") << "254" << QByteArray("FE");
    QTest::newRow("leading zero") << "007" << QByteArray("07");
    QTest::newRow("spaces around") << " 9 " << QByteArray("09");
    // Keys that a lenient number parser might take: 4294967297 is 2^32 + 1 and would wrap to 1 in
    // 32 bits, +7 and 0x10 are numbers to many parsers, and the last one is a full-width digit.
    for (const char *key : {"x", "", "0", "255", "256", "300", "-1", "+7", "FF", "0x10", "abc999",
                            "7a", "4294967297", "1 2", "１"})
        QTest::addRow("refused: '%s'", key) << QString::fromUtf8(key) << QByteArray();
}

void TestTransmitRun::stationNumbers()
{
    QFETCH(QString, key);
    QFETCH(QByteArray, text);
    TFakeLine line;
    // With no answers at all, each station gets one write and one read. Station 1 takes frames 0
    // and 1, so frame 2 is the first one to the station under test.
    line.Answer = [](const QByteArray &) { return std::nullopt; };
    TRecordingReport report;
    // Beside a good station: the whole run is refused, the good one gets nothing either.
    const TTransmitResult result =
        TTransmitRun(line, report)
            .Send(Example(), {{"1", "G", true}, {key, "S", true}, {"999", "U", false}},
                  TracePath());
    // ValidStationKey must agree with what Send does, or a key could pass one check and be refused
    // by the other.
    QCOMPARE(ValidStationKey(key), !text.isEmpty());
    if (text.isEmpty()) {
        QCOMPARE(result.Refused, QStringList{InvalidStationKeyMessage(key)});
        QVERIFY(line.Frames.isEmpty());
        QVERIFY(report.Log.isEmpty());
        QVERIFY(!QFile::exists(TracePath()));
        return;
    }
    QCOMPARE(result.Refused, QStringList()); // an unticked bad key is never looked at
    QCOMPARE(line.Frames[2].mid(1, 2), text);
    QCOMPARE(HexDigits(StationNumber(key), 2), text);
}

// An empty list is still sent, as its terminator FFFF alone. A station that kept its old entries
// would otherwise go on using them.
void TestTransmitRun::emptyLists()
{
    Profile profile = *NewProfile(2002);
    profile.Plan.ClearPlan();
    profile.SetAllChimeHours(); // as block 1000's answer says
    TFakeLine line;
    line.Answer = [](const QByteArray &frame) -> std::optional<QByteArray> {
        return frame.mid(4, 4) == "1000" ? QByteArray("FFFFFF") : QByteArray("FFFF");
    };
    TRecordingReport report;
    TTransmitRun(line, report, [] { return Fixed; }).Send(profile, {{"3", "C", true}}, TracePath());
    QCOMPARE(report.Log, QStringList{"[08:15:02] C 傳輸成功"});
    // Starts at 1 because block 0 is address 1000, which holds three bytes of chime hours and no
    // list.
    for (int k = 1; k < 9; ++k) {
        // The literal is split because a hex escape takes every hex digit after it: joined,
        // \x02FFFF would be one character, out of range. The same goes for the other split
        // literals here.
        QVERIFY(line.Frames[2 * k].endsWith(QByteArray("\x02"
                                                       "FFFF\x04")));
        QVERIFY(line.Frames[2 * k + 1].endsWith(QByteArray("\x02"
                                                           "0002\x04")));
    }
}

// Each station shows one outcome: 01 matches, 02 differs in block 1B00, 03 is silent and 04 sends
// too much. One bad station makes the whole result false, yet the stations after it are still
// checked.
void TestTransmitRun::verify()
{
    const Profile profile = Example();
    TFakeLine line;
    line.Answer = [&](const QByteArray &frame) -> std::optional<QByteArray> {
        if (frame.mid(1, 2) == "03")
            return std::nullopt;
        // One character more than the collector takes in a packet, so the answer is reported as
        // too long, not as a difference.
        if (frame.mid(1, 2) == "04" && frame.mid(4, 4) == "1700")
            return QByteArray(TPacketCollector::MaxPacket + 1, '0');
        if (frame.mid(1, 2) == "02" && frame.mid(4, 4) == "1B00")
            return QByteArray("00");
        return Echo(profile, frame);
    };
    TRecordingReport report;
    QVERIFY(!TTransmitRun(line, report)
                 .Verify(profile,
                         {{"1", "A", true}, {"2", "B", true}, {"3", "C", true}, {"4", "D", true}}));
    QCOMPARE(report.Log,
             (QStringList{"A (01): 與計劃檔相同", "B (02): 與計劃檔不同, 區塊 1B00",
                          "C (03): 區塊 1000 沒有回應", "D (04): 區塊 1700 的回應太長"}));
    for (const QByteArray &frame : line.Frames)
        QCOMPARE(frame.at(3), 'R'); // nothing is written
}

// The lost column holds the addresses whose writes never reach the station, and the differing
// column the blocks that must be reported. In the first row six writes are lost but only two
// blocks differ: the old and new profiles differ in list 0 alone, so in the other four blocks the
// station already holds the right data.
void TestTransmitRun::readBackShowsListEnds_data()
{
    QTest::addColumn<Profile>("old");
    QTest::addColumn<Profile>("fresh");
    QTest::addColumn<QList<int>>("lost");
    QTest::addColumn<QStringList>("differing");
    Profile alarms = Example();
    alarms.Alarm(0, 1) = {true, QStringLiteral("08:00"), 2, false, QString()};
    alarms.Alarm(0, 2) = {true, QStringLiteral("12:00"), 3, false, QString()};
    Profile fewer = alarms;
    fewer.Alarm(0, 2).Active = false;
    Profile none = alarms;
    none.Alarm(0, 1).Active = none.Alarm(0, 2).Active = false;
    QTest::newRow("emptied alarm lists whose writes were lost")
        << alarms << none << QList<int>{0x1700, 0x1800, 0x1900, 0x1A00, 0x1B00, 0x1C00}
        << QStringList{"1700", "1A00"};
    // Here the new list is the start of the old one. Comparing the 08:00 entry alone would pass;
    // only a read that covers the terminator finds 12:00 still standing in its place.
    QTest::newRow("shortened alarm lists whose writes were lost")
        << alarms << fewer << QList<int>{0x1700, 0x1A00} << QStringList{"1700", "1A00"};
    QTest::newRow("every write arrived") << alarms << none << QList<int>{} << QStringList{};
}

// The station first takes the old profile whole and then the new one with some writes dropped.
// Send and a later Verify must both name the blocks where the old content is still visible.
void TestTransmitRun::readBackShowsListEnds()
{
    QFETCH(Profile, old);
    QFETCH(Profile, fresh);
    QFETCH(QList<int>, lost);
    QFETCH(QStringList, differing);
    // The station holds the old profile; then the new one is sent, some writes lost on the way.
    TMemoryStations stations;
    TFakeLine line;
    line.Stations = &stations;
    line.Answer = [&](const QByteArray &frame) { return stations.Answer(frame); };
    TRecordingReport report;
    const QList<TStation> one{{"1", "A", true}};
    QVERIFY(TTransmitRun(line, report).Send(old, one, TracePath()).AllSucceeded());
    // Set only after the first send, which needs all its writes to arrive for the old profile to
    // be in place.
    stations.LostWrites = QSet<int>(lost.begin(), lost.end());
    const TTransmitResult result =
        TTransmitRun(line, report, [] { return Fixed; }).Send(fresh, one, TracePath());
    QCOMPARE(result.AllSucceeded(), differing.isEmpty());
    QCOMPARE(report.Log,
             QStringList{differing.isEmpty() ? QStringLiteral("[08:15:02] A 傳輸成功")
                                             : "[08:15:02] A 傳輸失敗: 讀回不符: 區塊 " +
                                                   differing.join(QStringLiteral(", "))});
    // The negations apply before the comparison, so this asks that Verify is true exactly when no
    // block is expected to differ.
    QVERIFY(!TTransmitRun(line, report).Verify(fresh, one) == !differing.isEmpty());
    QCOMPARE(report.Log.last(),
             differing.isEmpty()
                 ? QStringLiteral("A (01): 與計劃檔相同")
                 : QStringLiteral("A (01): 與計劃檔不同, 區塊 %1").arg(differing.join(", ")));
}

// The rule behind the rows: an answer is refused when a header for another station or address
// stands anywhere before the STX. Text without a readable header is let through, as in the HEAD+42
// row and the one with the non-hex 0G. Letter case makes no difference.
void TestTransmitRun::answerOfAnotherStation_data()
{
    QTest::addColumn<QByteArray>("header"); // before the STX of every answer; %1 the address
    QTest::addColumn<bool>("taken");
    QTest::newRow("own header") << QByteArray("01R%1") << true;
    QTest::newRow("own header, lower case") << QByteArray("01r%1") << true;
    QTest::newRow("another station") << QByteArray("02R%1") << false;
    QTest::newRow("another address") << QByteArray("01R0000") << false;
    QTest::newRow("another station, lower case") << QByteArray("02r%1") << false;
    // This header would fit block 1B00, but the first block asked for is 1000, so the station
    // already fails there.
    QTest::newRow("another address, lower-case hex") << QByteArray("01r1b00") << false;
    QTest::newRow("text, then another station's header") << QByteArray("HEAD02R%1") << false;
    QTest::newRow("text, then the own header") << QByteArray("xx01R%1") << true;
    // The station's own header does not excuse a foreign one after it: both are looked at.
    QTest::newRow("own header, then another's") << QByteArray("01R%1 03R%1") << false;
    QTest::newRow("text of the station's own") << QByteArray("HEAD+42") << true;
    QTest::newRow("no header") << QByteArray("") << true;
    QTest::newRow("not hex") << QByteArray("0GR1000") << true;
}

void TestTransmitRun::answerOfAnotherStation()
{
    QFETCH(QByteArray, header);
    QFETCH(bool, taken);
    const Profile profile = Example();
    TFakeLine line;
    line.Answer = [&](const QByteArray &frame) -> std::optional<QByteArray> {
        QByteArray head = header;
        // Puts the address just asked for into the header. Rows without the marker keep their
        // fixed text for all nine blocks.
        head.replace("%1", frame.mid(4, 4));
        // The optional can be dereferenced because the run asks only for blocks of this same
        // profile, so Echo finds each of them.
        return head + '\x02' + *Echo(profile, frame);
    };
    TRecordingReport report;
    const TTransmitResult result = TTransmitRun(line, report, [] {
                                       return Fixed;
                                   }).Send(profile, {{"1", "A", true}}, TracePath());
    QCOMPARE(result.AllSucceeded(), taken);
    // Another station's answer counts as none: the station stops after its first block.
    QCOMPARE(line.Frames.size(), taken ? 18 : 2);
    // Send and Verify must judge headers alike, or a station could pass one and fail the other.
    QCOMPARE(TTransmitRun(line, report).Verify(profile, {{"1", "A", true}}), taken);
    if (!taken)
        QVERIFY2(report.Log.last().contains(QStringLiteral("區塊 1000 的回應是其他站台的")),
                 qPrintable(report.Log.last()));
}

// A stop is neither a success nor a line failure: the current station is marked as cut off, the
// cause is logged once, and later stations are listed as not sent.
void TestTransmitRun::stopFlagEndsRun()
{
    const Profile profile = Example();
    TFakeLine line;
    line.Answer = [&](const QByteArray &frame) { return Echo(profile, frame); };
    std::atomic<int> stop{0};
    // Raises the flag right after the third block is read back. The value 15 here and 2 in
    // broadcastCutShort show that any number other than zero is meant to stop the run, not just 1.
    line.AfterRead = [&] {
        if (line.Reads == 3)
            stop = 15;
    };
    TRecordingReport report;
    TTransmitRun run(line, report, [] { return Fixed; });
    run.SetStopFlag(&stop);
    const TTransmitResult result =
        run.Send(profile, {{"1", "A", true}, {"2", "B", true}}, TracePath());
    QVERIFY(result.Interrupted);
    QVERIFY(!result.AllSucceeded());
    QCOMPARE(report.Log, (QStringList{"[08:15:02] A 傳輸中斷", "[08:15:02] 傳輸中止: 收到停止要求",
                                      "[08:15:02] B 未傳輸"}));
    // The history names the station cut off and the one never reached.
    QCOMPARE(result.Stations.size(), 2);
    QCOMPARE(result.Stations[0].Result, QStringLiteral("傳輸中斷"));
    QCOMPARE(result.Stations[1].Result, QStringLiteral("未傳輸"));
    // Three blocks make three writes and three reads. The stop is noticed before the fourth write.
    QCOMPARE(line.Frames.size(), 6); // three blocks, nothing after the stop
    QVERIFY(QFile::exists(TracePath()));
    // The flag is still set, so Verify gives up before its first question and returns false, and
    // the frame count stays at 6.
    QVERIFY(!run.Verify(profile, {{"1", "A", true}}));
    QCOMPARE(line.Frames.size(), 6);
}

void TestTransmitRun::broadcast_data()
{
    // Stations 01, 02, 03 on the line, holding nothing yet; 04 is on the line but not listed.
    QTest::addColumn<QSet<int>>("missedBy02"); // blocks whose write to FF station 02 missed
    QTest::addColumn<bool>("silent02");
    QTest::addColumn<bool>("loses1B00"); // station 02 never stores block 1B00, repaired or not
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QStringList>("differing02");
    // The first line of every log whose broadcast got through. It comes before the verdicts
    // because the writes to all stations are finished before the first read.
    const QString head = QStringLiteral("已廣播寫入全部站台, 逐站讀回核對");
    QTest::newRow("all good") << QSet<int>{} << false << false
                              << QStringList{head, "A 傳輸成功", "B 傳輸成功", "C 傳輸成功"}
                              << QStringList{};
    // The blocks that were missed stay listed as differing although the repair succeeded, so the
    // result shows what had to be written again.
    QTest::newRow("one station lost two blocks")
        << QSet<int>{0x1000, 0x1B00} << false << false
        << QStringList{head, "A 傳輸成功", "B 讀回不符, 重寫區塊 1000, 1B00", "B 傳輸成功",
                       "C 傳輸成功"}
        << QStringList{"1000", "1B00"};
    // Each differing block is rewritten only once. If it still reads back wrong, the station fails
    // and the run goes on with the next one.
    QTest::newRow("repair that does not hold")
        << QSet<int>{0x1B00} << false << true
        << QStringList{head, "A 傳輸成功", "B 讀回不符, 重寫區塊 1B00",
                       "B 傳輸失敗: 讀回不符: 區塊 1B00", "C 傳輸成功"}
        << QStringList{"1B00"};
    QTest::newRow("one silent station")
        << QSet<int>{} << true << false
        << QStringList{head, "A 傳輸成功", "B 傳輸失敗: 第 1 筆資料沒有回應", "C 傳輸成功"}
        << QStringList{};
}

// Checks the two halves of a broadcast: nine writes to address FF without any read, then each
// listed station read back on its own and repaired where it differs.
void TestTransmitRun::broadcast()
{
    QFETCH(QSet<int>, missedBy02);
    QFETCH(bool, silent02);
    QFETCH(bool, loses1B00);
    QFETCH(QStringList, log);
    QFETCH(QStringList, differing02);
    const Profile profile = Example();
    TMemoryStations stations;
    // Puts all four stations on the line before the run, since a broadcast can only be stored by
    // stations already there.
    for (const QByteArray station : {"01", "02", "03", "04"})
        stations.Of(station);
    stations.MissedBroadcasts["02"] = missedBy02;
    TFakeLine line;
    line.Stations = &stations;
    line.Answer = [&](const QByteArray &frame) -> std::optional<QByteArray> {
        if (frame.mid(1, 2) == "02" && silent02)
            return std::nullopt;
        // Answers as if the block were empty, whatever was stored, so the repair cannot take hold.
        // The station's own header makes this count as a wrong answer and not as another
        // station's.
        if (frame.mid(1, 2) == "02" && loses1B00 && frame.mid(4, 4) == "1B00")
            return QByteArray("02R1B00\x02") + "FFFF";
        return stations.Answer(frame);
    };
    TRecordingReport report;
    TTransmitRun run(line, report, [] { return Fixed; });
    run.SetBroadcast(true);
    const QList<TStation> three{{"1", "A", true}, {"2", "B", true}, {"3", "C", true}};
    const TTransmitResult result = run.Send(profile, three, TracePath());
    QCOMPARE(WithoutTime(report.Log), log);
    QVERIFY(result.Broadcast);
    QCOMPARE(result.AllSucceeded(), !silent02 && !loses1B00);
    QCOMPARE(result.Stations.size(), 3);
    QCOMPARE(result.Stations[1].Key, QStringLiteral("2"));
    QCOMPARE(result.Stations[1].DifferingBlocks, differing02);
    QCOMPARE(result.Stations[1].Result,
             !silent02 && !loses1B00 ? QStringLiteral("傳輸成功") : QStringLiteral("傳輸失敗"));
    // The nine blocks went out once, to FF; after them only reads and the repairs, to 02 alone.
    const StationImage image = BuildStationImage(profile);
    for (int k = 0; k < 9; ++k)
        QCOMPARE(line.Frames[k], TAscp2(255).WriteFrame(image[k].Address, image[k].WrittenData()));
    // With 02 silent the reads are nine for 01, one for 02 and nine for 03. Otherwise there are 27
    // and one more for each repaired block. For the row with two lost blocks that makes 9 + 29 + 2
    // = 40 frames in all.
    const qsizetype reads = silent02 ? 9 + 1 + 9 : 27 + differing02.size();
    QCOMPARE(line.Frames.size(), 9 + reads + differing02.size());
    // After the broadcast a write may go to 02 alone. A repair sent to FF would rewrite stations
    // that were already right.
    for (qsizetype i = 9; i < line.Frames.size(); ++i)
        QVERIFY(line.Frames[i].at(3) == 'R' || line.Frames[i].startsWith("\x01"
                                                                         "02W"));
    // The unlisted station holds the profile too: a broadcast reaches every station.
    for (const ImageBlock &block : image)
        QCOMPARE(
            stations.Of("04").mid(block.Address, block.WrittenData().size() / 2).toHex().toUpper(),
            block.WrittenData());
}

void TestTransmitRun::broadcastPortFailure()
{
    const Profile profile = Example();
    TMemoryStations stations;
    for (const QByteArray station : {"01", "02", "03"})
        stations.Of(station);
    TFakeLine line;
    line.Stations = &stations;
    line.Answer = [&](const QByteArray &frame) { return stations.Answer(frame); };
    // The broadcast itself reads nothing, so the nine reads that succeed all belong to station 01,
    // and the tenth is block 1 of station 02.
    line.FailAfterReads = 9; // the second station's first read
    TRecordingReport report;
    TTransmitRun run(line, report, [] { return Fixed; });
    run.SetBroadcast(true);
    const TTransmitResult result =
        run.Send(profile, {{"1", "A", true}, {"2", "B", true}, {"3", "C", true}}, TracePath());
    QCOMPARE(result.PortError, QStringLiteral("Input/output error"));
    // Skips the line that announces the broadcast; it was logged because all nine writes had gone
    // out.
    QCOMPARE(WithoutTime(report.Log).mid(1),
             (QStringList{"A 傳輸成功", "B 傳輸失敗: 線路在第 1 筆資料中斷",
                          "傳輸中止: Input/output error", "C 未傳輸"}));
    QCOMPARE(result.Stations.size(), 3);
    QVERIFY(QFile::exists(TracePath()));
}

// The announcement line is absent from both logs, since the broadcast was never finished. Unlike a
// run station by station, no station may be called not sent, as the first blocks may have reached
// them all.
void TestTransmitRun::broadcastCutShort_data()
{
    // The line fails, or a stop comes, while the blocks go to every station: each ticked station
    // may now hold part of the profile, and each gets a verdict saying so.
    QTest::addColumn<bool>("stop");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("line failed") << false
                                 << QStringList{"傳輸中止: Input/output error",
                                                "A 傳輸失敗: 廣播寫入第 4 筆資料時線路中斷",
                                                "B 傳輸失敗: 廣播寫入第 4 筆資料時線路中斷"};
    QTest::newRow("stopped") << true
                             << QStringList{"全部站台 傳輸中斷", "傳輸中止: 收到停止要求",
                                            "A 傳輸中斷", "B 傳輸中斷"};
}

// Both rows end after three writes by different routes: in one the fourth send fails, in the other
// the flag is raised after the third. The line needs no answer function, because no read comes
// before the broadcast is complete.
void TestTransmitRun::broadcastCutShort()
{
    QFETCH(bool, stop);
    QFETCH(QStringList, log);
    TFakeLine line;
    std::atomic<int> stopFlag{0};
    // Sends are counted from 1, so -1 matches none and leaves the line working in the stop row.
    line.FailAtSend = stop ? -1 : 4;
    line.AfterSend = [&] {
        if (stop && line.Frames.size() == 3)
            stopFlag = 2;
    };
    TRecordingReport report;
    TTransmitRun run(line, report, [] { return Fixed; });
    run.SetBroadcast(true);
    run.SetStopFlag(&stopFlag);
    const TTransmitResult result =
        run.Send(Example(), {{"1", "A", true}, {"2", "B", true}}, TracePath());
    QCOMPARE(WithoutTime(report.Log), log);
    QCOMPARE(result.Stations.size(), 2);
    QCOMPARE(result.Stations[1].Result,
             stop ? QStringLiteral("傳輸中斷") : QStringLiteral("傳輸失敗"));
    QCOMPARE(line.Frames.size(), 3);
    QVERIFY(!result.AllSucceeded());
}

// The text is year, month, day, weekday, hour, minute and second, with the weekday as two digits
// counted from Sunday as 01. Tuesday 22 October 2002 at 14:05:09 gives 20021022, 03, 140509. Qt
// counts from Monday as 1 and Sunday as 7, so the Sunday and Saturday rows guard both ends of the
// conversion. The 999 milliseconds of the first row are cut off, not rounded up.
void TestTransmitRun::clockText_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("Tuesday 22 October 2002")
        << QDateTime(QDate(2002, 10, 22), QTime(14, 5, 9, 999)) << QByteArray("2002102203140509");
    QTest::newRow("Sunday 5 January 2003")
        << QDateTime(QDate(2003, 1, 5), QTime(9, 3, 4)) << QByteArray("2003010501090304");
    QTest::newRow("Saturday") << QDateTime(QDate(2026, 12, 19), QTime(23, 59, 59))
                              << QByteArray("2026121907235959");
}

void TestTransmitRun::clockText()
{
    QFETCH(QDateTime, time);
    QFETCH(QByteArray, text);
    QCOMPARE(ClockText(time), text);
    QCOMPARE(ClockFrame(time), QByteArray("\x01"
                                          "FFW0010\x02") +
                                   text + '\x04');
    // SOH, seven header characters, STX, sixteen characters of text and EOT: 1 + 7 + 1 + 16 + 1 =
    // 26.
    QCOMPARE(ClockFrame(time).size(), 26);
}

void TestTransmitRun::fixedFrames()
{
    QCOMPARE(ZeroWriteFrame(), QByteArray("\x01"
                                          "FFW0000\x02"
                                          "00\x04"));
    // No entry is dropped: one without a description and one without an equals sign still count as
    // stations.
    QCOMPARE(
        StationsFromNodes({QStringLiteral("1=大門"), QStringLiteral("2=操場"), "x=", "y"}).size(),
        4);
    // Only the first equals sign separates the key from the description, so a description may
    // contain one itself. Stations read from such a list start out ticked.
    const auto stations = StationsFromNodes({QStringLiteral("1=大門=東"), "x="});
    QCOMPARE(stations[0].Key, QStringLiteral("1"));
    QCOMPARE(stations[0].Description, QStringLiteral("大門=東"));
    QCOMPARE(stations[1].Description, QString());
    QVERIFY(stations[1].Ticked);
}

QTEST_GUILESS_MAIN(TestTransmitRun)
#include "tst_transmitrun.moc"
