// Loading only what changed: every block is read back first and only those a station does not
// hold are written. Over a pseudo-terminal pair and a simulated gateway against orvel-station,
// asserting on the frames the simulator saw; the ends of a run over the fake line.

#include "frames/ascp2.h"
#include "frames/hexdigits.h"
#include "transmission/transmithistory.h"
#include "transmission/transmitrun.h"

#include "support/fakeline.h"
#include "support/recordingreport.h"
#include "support/simulatorprocess.h"
#include "support/testfiles.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

Profile Example()
{
    Profile profile = *NewProfile(2002);
    profile.Alarm(0, 1) = {true, QStringLiteral("08:00"), 2, false, QString()};
    profile.Alarm(1, 5) = {true, QStringLiteral("09:30"), 10, true, QString()};
    return profile;
}

// The example with one alarm more in the first table: its time list and its attribute list.
Profile OneAlarmAdded()
{
    Profile profile = Example();
    profile.Alarm(0, 2) = {true, QStringLiteral("10:00"), 3, false, QString()};
    return profile;
}

const QList<TStation> Three{{"1", QStringLiteral("大門"), true},
                            {"2", QStringLiteral("操場"), true},
                            {"3", QStringLiteral("禮堂"), true}};

enum class TBefore { Nothing, Loaded, LoadedThenBlockLost };

// The writes among the simulator's log lines, as "station W address".
QStringList Writes(const QByteArray &log)
{
    QStringList writes;
    for (const QByteArray &line : log.split('\n'))
        if (line.size() >= 9 && line.mid(2, 3) == " W ")
            writes << QString::fromLatin1(line.left(9));
    return writes;
}

QString Written(int written)
{
    return QStringLiteral(" 傳輸成功 (寫入 %1 / 9 區塊)").arg(written);
}

// The blocks of the example that a station fresh from the factory (every byte FF) does not hold
// already: an empty list is its terminator alone, FFFF, which such a station does hold.
QStringList FreshBlocks()
{
    QStringList blocks;
    for (const ImageBlock &block : BuildStationImage(Example()))
        if (block.WrittenData().count('F') != block.WrittenData().size())
            blocks << QString::fromLatin1(HexDigits(block.Address, 4));
    return blocks;
}

} // namespace

class TestChangedRun : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void onlyWhatChanged_data();
    void onlyWhatChanged();
    void neverAFalseSuccess_data();
    void neverAFalseSuccess();
    void endsOfTheRun_data();
    void endsOfTheRun();

private:
    QString LogPath() const { return m_dir.filePath(QStringLiteral("station.log")); }
    QString TracePath() const { return m_dir.filePath(QStringLiteral("DATA.LOG")); }
    QTemporaryDir m_dir;
};

void TestChangedRun::onlyWhatChanged_data()
{
    QTest::addColumn<TSimLink>("link");
    QTest::addColumn<bool>("broadcast");
    QTest::addColumn<TBefore>("before");
    QTest::addColumn<bool>("alarmAdded");
    QTest::addColumn<QStringList>("writes"); // what the simulator saw written, in order
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<bool>("echo");
    const QString read = QStringLiteral("已讀回全部站台, ");
    const int fresh = int(FreshBlocks().size());
    for (const TSimLink link : {TSimLink::Pty, TSimLink::Tcp}) {
        const char *name = link == TSimLink::Pty ? "serial" : "gateway";
        QTest::addRow("%s: unchanged re-send", name)
            << link << false << TBefore::Loaded << false << QStringList{}
            << QStringList{"大門" + Written(0), "操場" + Written(0), "禮堂" + Written(0)} << false;
        QTest::addRow("%s: one alarm added", name)
            << link << false << TBefore::Loaded << true
            << QStringList{"01 W 1700", "01 W 1A00", "02 W 1700",
                           "02 W 1A00", "03 W 1700", "03 W 1A00"}
            << QStringList{"大門" + Written(2), "操場" + Written(2), "禮堂" + Written(2)} << false;
        QTest::addRow("%s: one station lost a block", name)
            << link << false << TBefore::LoadedThenBlockLost << false << QStringList{"02 W 1800"}
            << QStringList{"大門" + Written(0), "操場" + Written(1), "禮堂" + Written(0)} << false;
        QTest::addRow("%s: broadcast, one station lost a block", name)
            << link << true << TBefore::LoadedThenBlockLost << false << QStringList{"FF W 1800"}
            << QStringList{read + "廣播寫入區塊 1800, 逐站讀回核對", "大門" + Written(1),
                           "操場" + Written(1), "禮堂" + Written(1)}
            << false;
    }
    QTest::newRow("gateway: broadcast, unchanged")
        << TSimLink::Tcp << true << TBefore::Loaded << false << QStringList{}
        << QStringList{read + "沒有區塊需要廣播", "大門" + Written(0), "操場" + Written(0),
                       "禮堂" + Written(0)}
        << false;
    QTest::newRow("serial: broadcast, one alarm added, one station lost a block")
        << TSimLink::Pty << true << TBefore::LoadedThenBlockLost << true
        << QStringList{"FF W 1700", "FF W 1800", "FF W 1A00"}
        << QStringList{read + "廣播寫入區塊 1700, 1800, 1A00, 逐站讀回核對", "大門" + Written(3),
                       "操場" + Written(3), "禮堂" + Written(3)}
        << false;
    QTest::newRow("serial: stations that hold nothing yet")
        << TSimLink::Pty << false << TBefore::Nothing << false << QStringList{}
        << QStringList{"大門" + Written(fresh), "操場" + Written(fresh), "禮堂" + Written(fresh)}
        << false;
    // A line opened anew is not known to echo; its first read coming back shows that it does, and
    // is skipped: exactly what differs is written, as on a line that does not echo.
    QTest::newRow("serial: echoing line, one station lost a block")
        << TSimLink::Pty << false << TBefore::LoadedThenBlockLost << false
        << QStringList{"02 W 1800"}
        << QStringList{"大門" + Written(0), "操場" + Written(1), "禮堂" + Written(0)} << true;
    QTest::newRow("gateway: broadcast over an echoing line")
        << TSimLink::Tcp << true << TBefore::LoadedThenBlockLost << false
        << QStringList{"FF W 1800"}
        << QStringList{read + "廣播寫入區塊 1800, 逐站讀回核對", "大門" + Written(1),
                       "操場" + Written(1), "禮堂" + Written(1)}
        << true;
}

void TestChangedRun::onlyWhatChanged()
{
    QFETCH(TSimLink, link);
    QFETCH(bool, broadcast);
    QFETCH(TBefore, before);
    QFETCH(bool, alarmAdded);
    QFETCH(QStringList, writes);
    QFETCH(QStringList, log);
    QFETCH(bool, echo);
    QFile::remove(LogPath());
    TSimulatorProcess sim(QStringList{"--stations", "1-3", "--no-pacing"} +
                              (echo ? QStringList{"--echo"} : QStringList{}),
                          LogPath(), link);
    QString error;
    auto line = sim.Open(&error);
    QVERIFY2(line && line->IsOpen(), qPrintable(error));
    TRecordingReport report;
    if (before != TBefore::Nothing) {
        QVERIFY(TTransmitRun(*line, report).Send(Example(), Three, TracePath()).AllSucceeded());
        if (before == TBefore::LoadedThenBlockLost) // station 2's second alarm table is gone
            QCOMPARE(line->SendFrame(TAscp2(2).WriteFrame(0x1800, "FFFF")), ILine::Sent::Queued);
        // Every frame has reached the simulator before the run under test begins.
        QByteArray answer;
        QCOMPARE(line->RequestReply(TAscp2(1).ReadFrame(0x1000, 1), &answer),
                 ILine::Reply::Answered);
        // The run under test on a line of its own, as orvel-cli opens one for each command.
        line->Close();
        line = sim.Open(&error);
        QVERIFY2(line && line->IsOpen(), qPrintable(error));
    }
    const qsizetype start = ReadAll(LogPath()).size();

    TTransmitRun run(*line, report);
    run.SetChangedOnly(true);
    run.SetBroadcast(broadcast);
    const Profile profile = alarmAdded ? OneAlarmAdded() : Example();
    const TTransmitResult result = run.Send(profile, Three, TracePath());
    QCOMPARE(WithoutTime(report.Log), log);
    QVERIFY(result.AllSucceeded());
    QVERIFY(result.ChangedOnly);
    const QByteArray frames = ReadAll(LogPath()).mid(start);
    if (before == TBefore::Nothing)
        for (const char *station : {"01", "02", "03"})
            for (const QString &block : FreshBlocks())
                writes << QString::fromLatin1(station) + " W " + block;
    QCOMPARE(Writes(frames), writes);
    // Every station was read back whole: the proof of "傳輸成功" is the same as ever.
    for (const char *station : {"01 R 1", "02 R 1", "03 R 1"})
        QVERIFY(frames.count(station) >= 9);

    // The history says which blocks each station was sent, and reads that back.
    const THistoryRecord record = NewHistoryRecord(profile, QString(), result);
    const auto back = HistoryRecordFromLine(HistoryRecordLine(record), &error);
    QVERIFY2(back, qPrintable(error));
    QVERIFY(back->ChangedOnly);
    QCOMPARE(back->Stations.size(), Three.size());
    for (qsizetype i = 0; i < Three.size(); ++i) {
        QStringList expected;
        for (const QString &write : writes)
            if (write.startsWith(QStringLiteral("0%1").arg(i + 1)) || write.startsWith("FF"))
                expected << write.right(4);
        QCOMPARE(back->Stations[i].WrittenBlocks, expected);
    }
}

void TestChangedRun::neverAFalseSuccess_data()
{
    QTest::addColumn<TSimLink>("link");
    QTest::addColumn<bool>("broadcast");
    QTest::addColumn<QStringList>("simulator");
    QTest::addColumn<QStringList>("log");
    const QString silent = QStringLiteral("傳輸失敗: 第 1 筆資料沒有回應");
    const int fresh = int(FreshBlocks().size());
    QTest::newRow("serial: a silent station")
        << TSimLink::Pty << false << QStringList{"--stations", "1,2", "--silent", "1"}
        << QStringList{"大門 " + silent, "操場" + Written(fresh)};
    QTest::newRow("gateway: broadcast, a silent station")
        << TSimLink::Tcp << true << QStringList{"--stations", "1,2", "--silent", "1"}
        << QStringList{"已讀回全部站台, 廣播寫入區塊 " + FreshBlocks().join(", ") +
                           ", 逐站讀回核對",
                       "大門 " + silent, "操場" + Written(fresh)};
    QTest::newRow("gateway: a station answering garbage")
        << TSimLink::Tcp << false << QStringList{"--stations", "1,2", "--corrupt", "2:1700"}
        << QStringList{"大門" + Written(fresh), "操場 傳輸失敗: 讀回不符: 區塊 1700"};
    QTest::newRow("serial: an echoing line without stations")
        << TSimLink::Pty << false << QStringList{"--stations", "none", "--echo"}
        << QStringList{"大門 " + silent, "操場 " + silent};
    // On an echoing line station 1 answers every read, also those to station 2, in its own name:
    // station 2 fails.
    QTest::newRow("serial: station 1 answers for 2")
        << TSimLink::Pty << false << QStringList{"--stations", "1", "--answers-all", "1", "--echo"}
        << QStringList{"大門" + Written(fresh),
                       "操場 傳輸失敗: 第 1 筆資料的回應是其他站台的 (01r1000)"};
}

void TestChangedRun::neverAFalseSuccess()
{
    QFETCH(TSimLink, link);
    QFETCH(bool, broadcast);
    QFETCH(QStringList, simulator);
    QFETCH(QStringList, log);
    TSimulatorProcess sim(simulator + QStringList{"--no-pacing"}, QString(), link);
    QString error;
    const auto line = sim.Open(&error);
    QVERIFY2(line && line->IsOpen(), qPrintable(error));
    TRecordingReport report;
    TTransmitRun run(*line, report);
    run.SetChangedOnly(true);
    run.SetBroadcast(broadcast);
    const QList<TStation> two = Three.mid(0, 2);
    const TTransmitResult result = run.Send(Example(), two, TracePath());
    QCOMPARE(WithoutTime(report.Log), log);
    QVERIFY(!result.AllSucceeded());
    QCOMPARE(result.Succeeded + result.Failed, 2);
}

void TestChangedRun::endsOfTheRun_data()
{
    QTest::addColumn<bool>("broadcast");
    QTest::addColumn<int>("failAtRead"); // the read request where the port fails (-1: a stop)
    QTest::addColumn<QStringList>("log");
    const QString ended = QStringLiteral("傳輸中止: Input/output error");
    QTest::newRow("port fails at the first read")
        << false << 0
        << QStringList{"大門 傳輸失敗: 線路在第 1 筆資料中斷", ended, "操場 未傳輸", "禮堂 未傳輸"};
    QTest::newRow("port fails at station 2's reads")
        << false << 10
        << QStringList{"大門" + Written(1), "操場 傳輸失敗: 線路在第 1 筆資料中斷", ended,
                       "禮堂 未傳輸"};
    QTest::newRow("broadcast: port fails while the stations are read first")
        << true << 12 << QStringList{ended, "大門 未傳輸", "操場 未傳輸", "禮堂 未傳輸"};
    QTest::newRow("broadcast: port fails at the reads after the broadcast")
        << true << 27
        << QStringList{"已讀回全部站台, 廣播寫入區塊 1700, 逐站讀回核對",
                       "大門 傳輸失敗: 線路在第 4 筆資料中斷", ended, "操場 未傳輸", "禮堂 未傳輸"};
    QTest::newRow("stop while the stations are read first")
        << true << -1
        << QStringList{"傳輸中止: 收到停止要求", "大門 未傳輸", "操場 未傳輸", "禮堂 未傳輸"};
    QTest::newRow("stop during a station")
        << false << -1
        << QStringList{"大門 傳輸中斷", "傳輸中止: 收到停止要求", "操場 未傳輸", "禮堂 未傳輸"};
}

void TestChangedRun::endsOfTheRun()
{
    // Stations with memory that hold the example but for one block of each (1700 is read as
    // the old list), so each station has one block to write.
    QFETCH(bool, broadcast);
    QFETCH(int, failAtRead);
    QFETCH(QStringList, log);
    TMemoryStations stations;
    TFakeLine line;
    line.Stations = &stations;
    line.Answer = [&](const QByteArray &frame) -> std::optional<QByteArray> {
        return stations.Answer(frame);
    };
    TRecordingReport report;
    {
        TTransmitRun load(line, report);
        QVERIFY(load.Send(Example(), Three, TracePath()).AllSucceeded());
    }
    for (const char *station : {"01", "02", "03"})
        stations.Of(station).replace(0x1700, 2, "\x01\x02");
    line.Frames.clear();
    line.Reads = 0;
    std::atomic<int> stop{0};
    if (failAtRead >= 0)
        line.FailAfterReads = failAtRead;
    else
        line.AfterRead = [&] { stop = line.Reads >= 2 ? 1 : 0; };
    TTransmitRun run(line, report);
    run.SetChangedOnly(true);
    run.SetBroadcast(broadcast);
    run.SetStopFlag(&stop);
    const TTransmitResult result = run.Send(Example(), Three, TracePath());
    QCOMPARE(WithoutTime(report.Log), log);
    QVERIFY(!result.AllSucceeded());
    QCOMPARE(result.Stations.size(), Three.size());
    // Ended before the broadcast: nothing was written to anyone.
    if (broadcast && !log.first().startsWith(QStringLiteral("已讀回")))
        for (const QByteArray &frame : line.Frames)
            QCOMPARE(frame.at(3), 'R');
}

QTEST_GUILESS_MAIN(TestChangedRun)
#include "tst_changedrun.moc"
