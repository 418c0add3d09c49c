// The serial line and the transmit run over a pseudo-terminal pair against orvel-station.

#include "frames/ascp2.h"
#include "line/serialline.h"
#include "programme/stationimage.h"
#include "transmission/clocksync.h"
#include "transmission/transmitrun.h"

#include "support/recordingreport.h"
#include "support/simulatorprocess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <thread>

namespace {

// The profile sent in these tests is built so that its blocks hold hex letters as well as digits;
// a block of digits alone would read the same in either case and could not show up lower-case
// answers.
Profile Example()
{
    Profile profile = *NewProfile(2002);
    profile.SetAllChimeHours();
    // Hours 0 to 5 are the six lowest bits of a 24-bit mask: all hours set is FFFFFF, and clearing
    // the low six turns the last byte from FF into C0. silentFirstStation() looks for exactly this
    // text in block 1000, so changing the hours means changing that check too.
    for (int hour = 0; hour < 6; ++hour)
        profile.SetChimeHour(hour, false); // FFFFC0: letters in the chime block
    profile.Alarm(0, 1) = {true, QStringLiteral("08:00"), 2, false, QString()};
    profile.Alarm(1, 5) = {true, QStringLiteral("09:30"), 10, true, QString()};
    profile.Plan.SetDayType(3, 5, dtCustom);
    return profile;
}

} // namespace

// Each test starts a simulator process of its own and opens its device; what is shared is the
// temporary folder and the file names in it. A test that reads the station log therefore removes
// it first.
class TestStationLink : public QObject
{
    Q_OBJECT
private slots:
    // A failure here makes QTest skip the test functions, so none of them runs with paths into a
    // folder that was not created.
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void runs_data();
    void runs();
    void silentFirstStation();
    void portDisappears();
    void clockFrame();
    void portHeldByOneLine();
    void openFailures_data();
    void openFailures();

private:
    // The two logs are kept at opposite ends: this one is written by the simulator and shows what
    // reached the stations, while DATA.LOG is written by the run.
    QString LogPath() const { return m_dir.filePath(QStringLiteral("station.log")); }
    QString TracePath() const { return m_dir.filePath(QStringLiteral("DATA.LOG")); }
    QTemporaryDir m_dir;
};

void TestStationLink::runs_data()
{
    QTest::addColumn<QStringList>("simulator");
    QTest::addColumn<QList<TStation>>("stations");
    QTest::addColumn<bool>("emptyLists");
    QTest::addColumn<QStringList>("log");
    // A station is its key, the name that begins its report line, and whether it is ticked for
    // sending.
    const QList<TStation> two{{"1", QStringLiteral("大門"), true},
                              {"2", QStringLiteral("操場"), true}};
    const QStringList bothGood{QStringLiteral("大門 傳輸成功"), QStringLiteral("操場 傳輸成功")};
    // The only row without --no-pacing, so the run is also seen to succeed with the simulator's
    // pacing on.
    QTest::newRow("two good stations at 9600 baud")
        << QStringList{"--stations", "1,2"} << two << false << bothGood;
    // The read-back is compared with case: ffffc0 is not FFFFC0. Station 2 answers and is written
    // in full, but all nine of its blocks are listed as different, while station 1 is unaffected.
    QTest::newRow("lower-case answers")
        << QStringList{"--stations", "1,2", "--lowercase", "2", "--no-pacing"} << two << false
        << QStringList{QStringLiteral("大門 傳輸成功"),
                       QStringLiteral("操場 傳輸失敗: 讀回不符: 區塊 1000, 1100, 1400, 1700, 1800, "
                                      "1900, 1A00, 1B00, 1C00")};
    // A difference stays with its block and its station: the other eight blocks of station 1 are
    // not reported, and station 2 still succeeds.
    QTest::newRow("one differing block")
        << QStringList{"--stations", "1,2", "--corrupt", "1:1700", "--no-pacing"} << two << false
        << QStringList{QStringLiteral("大門 傳輸失敗: 讀回不符: 區塊 1700"),
                       QStringLiteral("操場 傳輸成功")};
    QTest::newRow("header characters before the STX")
        << QStringList{"--stations", "1,2", "--extra-header", "HEAD", "--no-pacing"} << two << false
        << bothGood;
    QTest::newRow("noise between frames")
        << QStringList{"--stations", "1,2", "--noise", "--no-pacing"} << two << false << bothGood;
    QTest::newRow("empty lists") << QStringList{"--stations", "1,2", "--no-pacing"} << two << true
                                 << bothGood;
    // Station B is neither sent nor reported, so the expected log has one line and runs() expects
    // 9 write frames instead of 18.
    QTest::newRow("unticked station") << QStringList{"--stations", "1", "--no-pacing"}
                                      << QList<TStation>{{"1", "A", true}, {"2", "B", false}}
                                      << false << QStringList{QStringLiteral("A 傳輸成功")};
}

void TestStationLink::runs()
{
    QFETCH(QStringList, simulator);
    QFETCH(QList<TStation>, stations);
    QFETCH(bool, emptyLists);
    QFETCH(QStringList, log);
    // The rows share one log path, and the counts below must come from this row's simulator alone.
    QFile::remove(LogPath());
    TSimulatorProcess sim(simulator, LogPath());
    QVERIFY(!sim.Device().isEmpty());
    TSerialLine line;
    QString error;
    QCOMPARE(line.Open(sim.Device(), &error), TSerialLine::OpenResult::Opened);
    Profile profile = Example();
    // The plan is cleared and the alarms are taken from a new profile; the chime hours of
    // Example() stay.
    if (emptyLists) {
        profile.Plan.ClearPlan();
        profile.Alarms = NewProfile(2002)->Alarms;
    }
    TRecordingReport report;
    const TTransmitResult result = TTransmitRun(line, report).Send(profile, stations, TracePath());
    QCOMPARE(WithoutTime(report.Log), log);
    // A block that reads back differently fails its station, not the port, so this holds for the
    // failing rows too.
    QCOMPARE(result.PortError, QString());
    // Every block of every answering station crossed the line, also after a difference.
    QFile received(LogPath());
    QVERIFY(received.open(QIODevice::ReadOnly));
    const QByteArray frames = received.readAll();
    // The report has one line for each station sent, and a station has nine blocks, 1000 to 1C00,
    // all beginning with 1: two stations give 18 writes and 18 reads, whether or not the blocks
    // matched.
    QCOMPARE(frames.count(" W 1"), 9 * log.size());
    QCOMPARE(frames.count(" R 1"), 9 * log.size());
    QVERIFY(QFile(TracePath()).size() > 0);
}

void TestStationLink::silentFirstStation()
{
    // The silent station 1, then 7. A key that names no station (x, once FF) stops the run before
    // anything goes out.
    QFile::remove(LogPath());
    TSimulatorProcess sim({"--stations", "1,7", "--silent", "1"}, LogPath());
    TSerialLine line;
    QCOMPARE(line.Open(sim.Device()), TSerialLine::OpenResult::Opened);
    TRecordingReport report;
    const TTransmitResult refused =
        TTransmitRun(line, report)
            .Send(Example(), {{"x", "X", true}, {"1", "S", true}, {"7", "G", true}}, TracePath());
    // The bad key comes first in the list, yet the refusal covers the whole run: stations 1 and 7
    // are not sent either, which the single "01 W " counted below confirms. The line stays open
    // for the next run.
    QCOMPARE(refused.Refused, QStringList{InvalidStationKeyMessage("x")});
    // Started after the refused run, so only the wait for the silent station is measured.
    QElapsedTimer timer;
    timer.start();
    const TTransmitResult result =
        TTransmitRun(line, report)
            .Send(Example(), {{"1", "S", true}, {"7", "G", true}}, TracePath());
    QVERIFY(timer.elapsed() >= TSerialLine::ReplyWaitMs); // an unanswered first block
    QCOMPARE(WithoutTime(report.Log),
             (QStringList{QStringLiteral("S 傳輸失敗: 第 1 筆資料沒有回應"),
                          QStringLiteral("G 傳輸成功")}));
    QCOMPARE(result.Succeeded, 1);
    QFile received(LogPath());
    QVERIFY(received.open(QIODevice::ReadOnly));
    const QByteArray frames = received.readAll();
    QVERIFY(!frames.contains("FF "));
    QVERIFY(frames.contains("07 W 1000 FFFFC0"));
    QVERIFY2(frames.count("01 W ") == 1,
             frames.constData()); // the silent station got its first block only
}

void TestStationLink::portDisappears()
{
    // The delay keeps station 1's first answer outstanding when the simulator is killed after 500
    // ms, so the break falls on record 1.
    TSimulatorProcess sim({"--stations", "1,2", "--delay", "1:2000"}, LogPath());
    TSerialLine line;
    QCOMPARE(line.Open(sim.Device()), TSerialLine::OpenResult::Opened);
    TRecordingReport report;
    QElapsedTimer timer;
    timer.start();
    // The run blocks this thread, so the simulator is ended from another one.
    std::thread killer([&] {
        QThread::msleep(500);
        sim.Kill();
    });
    const TTransmitResult result =
        TTransmitRun(line, report)
            .Send(Example(), {{"1", "A", true}, {"2", "B", true}}, TracePath());
    // Joined before the first check: a failing QVERIFY returns from the function, and destroying a
    // thread that is still joinable would terminate the program.
    killer.join();
    QVERIFY2(!result.PortError.isEmpty(), qPrintable(WithoutTime(report.Log).join('\n')));
    QVERIFY(timer.elapsed() < TSerialLine::ReplyWaitMs); // at once, not after the wait
    // The station being sent fails, the port is named once, the next station is not sent.
    QVERIFY2(result.PortError.startsWith(QStringLiteral("通訊埠 %1 故障 (").arg(sim.Device())),
             qPrintable(result.PortError));
    QCOMPARE(
        WithoutTime(report.Log),
        (QStringList{QStringLiteral("A 傳輸失敗: 線路在第 1 筆資料中斷"),
                     QStringLiteral("傳輸中止: ") + result.PortError, QStringLiteral("B 未傳輸")}));
    QVERIFY(!line.IsOpen());
    QVERIFY(QFile(TracePath()).size() > 0);
    // Nothing is left waiting: a further request fails at once.
    QByteArray data;
    QCOMPARE(line.RequestReply(TAscp2(1).ReadFrame(0x1000, 3), &data), ILine::Reply::PortFailed);
}

void TestStationLink::clockFrame()
{
    QFile::remove(LogPath());
    TSimulatorProcess sim({"--stations", "3,4", "--no-pacing"}, LogPath());
    TSerialLine line;
    QCOMPARE(line.Open(sim.Device()), TSerialLine::OpenResult::Opened);
    // One frame sets the clocks of both stations, and no answer is awaited: Queued says only that
    // the line took it. 5 January 2003 is a Sunday, which the stations log as weekday 01.
    QCOMPARE(line.SendFrame(ClockFrame(QDateTime(QDate(2003, 1, 5), QTime(9, 3, 4)))),
             ILine::Sent::Queued);
    line.Flush();
    const auto received = [this] {
        QFile file(LogPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // The simulator is another process and writes its log in its own time, so the file is read
    // afresh until the line appears. Station 4 is awaited first; station 3, listed before it, is
    // then checked without waiting.
    QTRY_VERIFY(received().contains("station 4: clock set to 2003-01-05T09:03:04, weekday 01"));
    QVERIFY(received().contains("station 3: clock set to 2003-01-05T09:03:04, weekday 01"));
}

void TestStationLink::portHeldByOneLine()
{
    TSimulatorProcess sim({"--stations", "1", "--no-pacing"}, LogPath());
    TSerialLine first;
    QCOMPARE(first.Open(sim.Device()), TSerialLine::OpenResult::Opened);
    // Whatever name leads to the device, a second opener finds it taken.
    const QString link = m_dir.filePath(QStringLiteral("ttyLINK"));
    // QFile::link() does not replace an existing file, so a leftover link would make it fail.
    QFile::remove(link);
    QVERIFY(QFile::link(sim.Device(), link));
    for (const QString &name : {sim.Device(), link}) {
        TSerialLine second;
        QString error;
        QCOMPARE(second.Open(name, &error), TSerialLine::OpenResult::Failed);
        // The message names the port as the caller gave it, the link included, not the device it
        // leads to. Only the beginning is compared, since the system's reason follows in the
        // brackets.
        QVERIFY2(error.startsWith(QStringLiteral("通訊埠 %1 正被其他程式使用 (").arg(name)),
                 qPrintable(error));
        QVERIFY(!second.IsOpen());
    }
    // The first line still speaks to its station; once it lets go, another line may open.
    TRecordingReport report;
    QVERIFY(TTransmitRun(first, report)
                .Send(Example(), {{"1", "A", true}}, TracePath())
                .AllSucceeded());
    first.Close();
    TSerialLine third;
    // Opened by the link, so the hold is shown to be gone for that name as well.
    QCOMPARE(third.Open(link), TSerialLine::OpenResult::Opened);
}

void TestStationLink::openFailures_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("error");
    QTest::newRow("missing") << m_dir.filePath(QStringLiteral("ttyNONE"))
                             << int(TSerialLine::OpenResult::PortMissing)
                             << QStringLiteral("找不到通訊埠 %1 (No such file or directory)")
                                    .arg(m_dir.filePath(QStringLiteral("ttyNONE")));
    const QString plain = m_dir.filePath(QStringLiteral("plain.txt"));
    // Creates an empty ordinary file; the temporary QFile closes it at the end of the statement.
    // The path exists, so the result is Failed rather than PortMissing.
    QFile(plain).open(QIODevice::WriteOnly);
    QTest::newRow("no serial port") << plain << int(TSerialLine::OpenResult::Failed)
                                    << QStringLiteral("%1 不是串列埠 (").arg(plain);
}

void TestStationLink::openFailures()
{
    QFETCH(QString, device);
    QFETCH(int, result);
    QFETCH(QString, error);
    TSerialLine line;
    QString message;
    QCOMPARE(int(line.Open(device, &message)), result);
    // The expected text may stop at the opening bracket, as in the second row, where the reason
    // after it is left open.
    QVERIFY2(message.startsWith(error), qPrintable(message));
    QVERIFY(!line.IsOpen());
    // A failed open leaves nothing to queue on: a frame is turned down at once with NotOpen.
    QCOMPARE(line.SendFrame(ZeroWriteFrame()), ILine::Sent::NotOpen);
}

// A main with QCoreApplication only: the test needs an event loop but no display.
QTEST_GUILESS_MAIN(TestStationLink)
#include "tst_stationlink.moc"
