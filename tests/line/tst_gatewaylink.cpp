// The transmit run over both lines, a pseudo-terminal pair and a simulated network gateway, against
// orvel-station: sequential and broadcast loading, and a gateway that refuses or drops the
// connection.

#include "frames/ascp2.h"
#include "line/lineopener.h"
#include "line/serialline.h"
#include "line/tcpline.h"
#include "transmission/settingsline.h"
#include "transmission/transmithistory.h"
#include "transmission/transmitrun.h"

#include "support/recordingreport.h"
#include "support/simulatorprocess.h"
#include "support/testfiles.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <thread>

namespace {

// The run sends this profile, and CheckVerdicts builds its history record from it. NewProfile's
// result is dereferenced without a check, so 2002 must stay a number that it knows.
Profile Example()
{
    Profile profile = *NewProfile(2002);
    profile.Alarm(0, 1) = {true, QStringLiteral("08:00"), 2, false, QString()};
    profile.Alarm(1, 5) = {true, QStringLiteral("09:30"), 10, true, QString()};
    return profile;
}

// The keys are the station numbers that the simulator gets after --stations. The descriptions open
// the log lines, so no description may be the start of another, or CheckVerdicts would count a
// line for both stations.
const QList<TStation> Two{{"1", QStringLiteral("大門"), true}, {"2", QStringLiteral("操場"), true}};
const QString Head = QStringLiteral("已廣播寫入全部站台, 逐站讀回核對");
const QList<TStation> Three{{"1", QStringLiteral("大門"), true},
                            {"2", QStringLiteral("操場"), true},
                            {"3", QStringLiteral("禮堂"), true}};

// Every ticked station has exactly one verdict line in the log and its outcome in the history
// record of the run, in order.
void CheckVerdicts(const QStringList &log, const QList<TStation> &stations,
                   const TTransmitResult &result)
{
    // The record is built the same way as for the history, so the result itself must hold an entry
    // for each station, including those the run never reached.
    const THistoryRecord record = NewHistoryRecord(Example(), QString(), result);
    // The loop below indexes the record by the position in stations. A failed check returns from
    // this helper only; the calling test goes on with its next line.
    QCOMPARE(record.Stations.size(), stations.size());
    for (qsizetype i = 0; i < stations.size(); ++i) {
        const QString name = stations[i].Description;
        // No verdict word is the start of another, so a line counts at most once for a station. A
        // line on a rewritten block, such as 操場 讀回不符, is no verdict and leaves the count alone.
        int verdicts = 0;
        for (const QString &line : log)
            for (const char *word : {" 傳輸成功", " 傳輸失敗", " 未傳輸", " 傳輸中斷"})
                if (line.startsWith(name + QString::fromUtf8(word)))
                    ++verdicts;
        QVERIFY2(verdicts == 1, qPrintable(name + ":\n" + log.join('\n')));
        QCOMPARE(record.Stations[i].Key, stations[i].Key);
        QVERIFY(!record.Stations[i].Result.isEmpty());
    }
    // Trimming comes first so that a line ending in a colon and a space is caught as well.
    for (const QString &line : log)
        QVERIFY2(!line.trimmed().endsWith(':'), qPrintable(line)); // no empty cause
}

} // namespace

class TestGatewayLink : public QObject
{
    Q_OBJECT
private slots:
    // If this check fails, QTest runs none of the test functions, which could not place their
    // files.
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void runs_data();
    void runs();
    void gatewayRefuses();
    void gatewayDrops_data();
    void gatewayDrops();
    void droppedBetweenCalls_data();
    void droppedBetweenCalls();
    void echoAndForeignAnswers_data();
    void echoAndForeignAnswers();
    void gatewayAddresses_data();
    void gatewayAddresses();

private:
    // The simulator writes the frames it sees here. All tests share the one path, so a test that
    // counts frames has to remove the file before it starts.
    QString LogPath() const { return m_dir.filePath(QStringLiteral("station.log")); }
    QString TracePath() const { return m_dir.filePath(QStringLiteral("DATA.LOG")); }
    QTemporaryDir m_dir;
};

void TestGatewayLink::runs_data()
{
    QTest::addColumn<TSimLink>("link");
    QTest::addColumn<bool>("broadcast");
    QTest::addColumn<QStringList>("simulator");
    QTest::addColumn<QStringList>("log");
    const QStringList good{QStringLiteral("大門 傳輸成功"), QStringLiteral("操場 傳輸成功")};
    // The missed block shows up when station 2 is read back. It is written again and the station
    // still ends as a success, with one extra line in the log.
    const QStringList repaired{Head, QStringLiteral("大門 傳輸成功"),
                               QStringLiteral("操場 讀回不符, 重寫區塊 1700"),
                               QStringLiteral("操場 傳輸成功")};
    for (const TSimLink link : {TSimLink::Pty, TSimLink::Tcp}) {
        const char *name = link == TSimLink::Pty ? "serial" : "gateway";
        QTest::addRow("%s: sequential, paced", name)
            << link << false << QStringList{"--stations", "1,2"} << good;
        // The simulator has a third station that is not in the list sent. It hears the broadcast
        // too, yet the expected log holds no line for it.
        QTest::addRow("%s: broadcast, paced", name)
            << link << true << QStringList{"--stations", "1,2,3"} << QStringList{Head} + good;
        QTest::addRow("%s: broadcast, one station missed a block", name)
            << link << true
            << QStringList{"--stations", "1,2", "--miss-broadcast", "2:1700", "--no-pacing"}
            << repaired;
    }
    // A sequential run reports a differing block as the station's failure, with no rewrite line as
    // in the broadcast, and goes on to the next station.
    QTest::newRow("gateway: sequential, one differing block")
        << TSimLink::Tcp << false
        << QStringList{"--stations", "1,2", "--corrupt", "1:1700", "--no-pacing"}
        << QStringList{QStringLiteral("大門 傳輸失敗: 讀回不符: 區塊 1700"),
                       QStringLiteral("操場 傳輸成功")};
    // Nobody answers a broadcast write, so the silent station is noticed only when it is read
    // back. Its failure does not stop station 2.
    QTest::newRow("gateway: broadcast, one silent station")
        << TSimLink::Tcp << true << QStringList{"--stations", "1,2", "--silent", "1", "--no-pacing"}
        << QStringList{Head, QStringLiteral("大門 傳輸失敗: 第 1 筆資料沒有回應"),
                       QStringLiteral("操場 傳輸成功")};
}

void TestGatewayLink::runs()
{
    QFETCH(TSimLink, link);
    QFETCH(bool, broadcast);
    QFETCH(QStringList, simulator);
    QFETCH(QStringList, log);
    // The frame counts below must cover this row alone, and the rows share the path.
    QFile::remove(LogPath());
    TSimulatorProcess sim(simulator, LogPath(), link);
    QVERIFY(!sim.Device().isEmpty());
    QString error;
    const auto line = sim.Open(&error);
    QVERIFY2(line->IsOpen(), qPrintable(error));
    TRecordingReport report;
    TTransmitRun run(*line, report);
    run.SetBroadcast(broadcast);
    const TTransmitResult result = run.Send(Example(), Two, TracePath());
    QCOMPARE(WithoutTime(report.Log), log);
    // Stays empty in the rows where a station fails too: a wrong or missing answer belongs to the
    // station, not to the port.
    QCOMPARE(result.PortError, QString());
    QCOMPARE(result.OverNetwork, link == TSimLink::Tcp);
    QCOMPARE(result.LineName, sim.Device());
    QCOMPARE(result.Broadcast, broadcast);
    // A broadcast writes each block once, to FF; the sequential run each block to each station.
    const QByteArray frames = ReadAll(LogPath());
    // The profile goes out as nine blocks. Where station 2 missed one, the count stays nine
    // because the rewrite is addressed to that station and not to FF.
    QCOMPARE(frames.count("FF W 1"), broadcast ? 9 : 0);
    if (!broadcast)
        QCOMPARE(frames.count(" W 1"), 9 * log.size());
    QVERIFY(ReadAll(TracePath()).startsWith("TX 01 \""));
}

void TestGatewayLink::gatewayRefuses()
{
    // A port nothing listens on: taken from a server that is closed again at once.
    QTcpServer server;
    // Without a port given, the system picks a free one, so the test does not depend on a fixed
    // number.
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const quint16 port = server.serverPort();
    server.close();
    QString error;
    // OpenLine hands back a line object even when the connection fails; the calls below rely on
    // that and use it closed.
    const auto line = OpenLine({QString(), QStringLiteral("127.0.0.1"), port}, &error);
    QVERIFY(!line->IsOpen());
    QVERIFY2(error.startsWith(QStringLiteral("閘道器 127.0.0.1:%1 拒絕連線 (").arg(port)),
             qPrintable(error));
    QCOMPARE(line->SendFrame(ZeroWriteFrame()), ILine::Sent::NotOpen);
    TRecordingReport report;
    // Send on a closed line has to return with a port error instead of waiting for stations that
    // cannot answer.
    const TTransmitResult result = TTransmitRun(*line, report).Send(Example(), Two, TracePath());
    QVERIFY(!result.PortError.isEmpty());
    QVERIFY(!result.AllSucceeded());
}

void TestGatewayLink::gatewayDrops_data()
{
    QTest::addColumn<QStringList>("simulator");
    QTest::addColumn<bool>("kill");
    QTest::addColumn<bool>("broadcast");
    QTest::newRow("closed at accept")
        << QStringList{"--stations", "1-3", "--close-at-accept", "--no-pacing"} << false << false;
    // Five frames are fewer than the nine blocks of one station, so the connection ends while the
    // first station is still being loaded.
    QTest::newRow("closed after five frames")
        << QStringList{"--stations", "1-3", "--close-after", "5", "--no-pacing"} << false << false;
    QTest::newRow("closed during the broadcast")
        << QStringList{"--stations", "1-3", "--close-after", "3", "--no-pacing"} << false << true;
    // Nine broadcast writes and nine reads of the first station make 18 frames, so the twentieth
    // is among the second station's reads.
    QTest::newRow("closed after the broadcast, at the second station's reads")
        << QStringList{"--stations", "1-3", "--close-after", "20", "--no-pacing"} << false << true;
    // The slow answers of station 1 keep the run busy until the other thread ends the process.
    QTest::newRow("gateway process ended")
        << QStringList{"--stations", "1-3", "--delay", "1:2000"} << true << false;
}

void TestGatewayLink::gatewayDrops()
{
    QFETCH(QStringList, simulator);
    QFETCH(bool, kill);
    QFETCH(bool, broadcast);
    TSimulatorProcess sim(simulator, LogPath(), TSimLink::Tcp);
    QString error;
    const auto line = sim.Open(&error);
    const QString dropped = QStringLiteral("閘道器 %1 中斷連線 (").arg(sim.Device());
    // With a close at accept, the end may arrive before or after Open returns. Both are allowed:
    // here Open reports the cause, otherwise the run below does.
    if (!line->IsOpen()) {
        // Closed before the line was ready: said as such, never an empty message.
        QVERIFY2(error.startsWith(dropped), qPrintable(error));
        return;
    }
    // Send blocks this thread, so another one has to end the process. No QVERIFY or QCOMPARE may
    // stand between here and the join: a failed one returns, and destroying a std::thread that was
    // not joined terminates the program.
    std::thread killer([&] {
        if (kill) {
            QThread::msleep(500);
            sim.Kill();
        }
    });
    TRecordingReport report;
    TTransmitRun run(*line, report);
    run.SetBroadcast(broadcast);
    QElapsedTimer timer;
    timer.start();
    // Three stations, so that at least one is still to come when the line drops and needs a
    // verdict without having been loaded.
    const TTransmitResult result = run.Send(Example(), Three, TracePath());
    killer.join();
    // Ended at once, like a failed port, with the gateway and the cause, said once.
    QVERIFY(timer.elapsed() < TSerialLine::ReplyWaitMs);
    QVERIFY2(result.PortError.startsWith(dropped), qPrintable(result.PortError));
    const QStringList log = WithoutTime(report.Log);
    // The count compares whole lines, so the abort line must carry exactly the text in PortError,
    // and the stations after it must not repeat it.
    QCOMPARE(log.count(QStringLiteral("傳輸中止: ") + result.PortError), 1);
    CheckVerdicts(log, Three, result);
    QVERIFY(!result.AllSucceeded());
    QVERIFY(!line->IsOpen());
    QByteArray answer;
    // The run has closed the line, so a request has to fail at once rather than wait for a reply.
    QCOMPARE(line->RequestReply(TAscp2(1).ReadFrame(0x1000, 3), &answer), ILine::Reply::PortFailed);
    // The gateway is there again: the same line opens and loads the stations.
    if (!kill) {
        // The cast holds because this test opens its simulator with TSimLink::Tcp in each row.
        // After a kill nothing listens any more, hence the condition above.
        TTcpLine &tcp = static_cast<TTcpLine &>(*line);
        const TLineAddress address = sim.Address();
        QVERIFY(tcp.Open(address.Host, address.Port));
        QVERIFY(tcp.IsOpen());
    }
}

void TestGatewayLink::droppedBetweenCalls_data()
{
    QTest::addColumn<bool>("eventLoop");
    QTest::newRow("told by the next frame") << false;
    QTest::newRow("told by the event loop") << true;
}

void TestGatewayLink::droppedBetweenCalls()
{
    // A gateway that accepts and closes at once: the line found open after opening stays open for
    // its owner until the owner hears why it closed, never closed without a word in between.
    QFETCH(bool, eventLoop);
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    // Kept now because the line's own name is empty once it has closed.
    const QString name = QStringLiteral("127.0.0.1:%1").arg(server.serverPort());
    TTcpLine line;
    QSignalSpy failed(&line, &TTcpLine::PortFailed);
    QString error;
    QVERIFY2(line.Open(QStringLiteral("127.0.0.1"), server.serverPort(), &error),
             qPrintable(error));
    // Works without an event loop, which must not run yet: it would deliver the line's notice and
    // close it too early.
    QVERIFY(server.waitForNewConnection(5000));
    QTcpSocket *accepted = server.nextPendingConnection();
    accepted->disconnectFromHost();
    // The receiving thread sees the end on its own; this thread runs no event loop meanwhile.
    const QDeadlineTimer deadline(5000);
    // Sleeps instead of using QTest::qWait, which would process events and so close the line
    // before the checks that it is still open.
    while (line.FailureText().isEmpty() && !deadline.hasExpired())
        QThread::msleep(10);
    const QString dropped = QStringLiteral("閘道器 %1 中斷連線 (").arg(name);
    QVERIFY2(line.FailureText().startsWith(dropped), qPrintable(line.FailureText()));
    QVERIFY(line.IsOpen());
    QCOMPARE(line.Name(), name);
    if (eventLoop) {
        // QTRY_VERIFY processes events while it waits. That delivers the news to this thread,
        // which closes the line and emits PortFailed once with the cause.
        QTRY_VERIFY(!line.IsOpen());
        QCOMPARE(failed.size(), 1);
        QVERIFY(failed.at(0).at(0).toString().startsWith(dropped));
    } else {
        // Without an event loop, the next call on the line finds the failure: the frame is not
        // sent and the line closes then.
        QCOMPARE(line.SendFrame(ZeroWriteFrame()), ILine::Sent::NotOpen);
        QVERIFY(!line.IsOpen());
    }
    QCOMPARE(line.Name(), QString());
    QByteArray answer;
    QCOMPARE(line.RequestReply(TAscp2(1).ReadFrame(0x1000, 3), &answer), ILine::Reply::PortFailed);
}

void TestGatewayLink::echoAndForeignAnswers_data()
{
    QTest::addColumn<TSimLink>("link");
    QTest::addColumn<bool>("broadcast");
    QTest::addColumn<QStringList>("simulator");
    QTest::addColumn<QStringList>("log");
    const QString silent = QStringLiteral("傳輸失敗: 第 1 筆資料沒有回應");
    for (const TSimLink link : {TSimLink::Pty, TSimLink::Tcp}) {
        const char *name = link == TSimLink::Pty ? "serial" : "gateway";
        // The echo of the program's own write is never taken for a station's answer.
        QTest::addRow("%s: echo, no station", name)
            << link << false << QStringList{"--stations", "none", "--echo", "--no-pacing"}
            << QStringList{"大門 " + silent, "操場 " + silent};
        QTest::addRow("%s: echo, two stations", name)
            << link << false << QStringList{"--stations", "1,2", "--echo"}
            << QStringList{"大門 傳輸成功", "操場 傳輸成功"};
        QTest::addRow("%s: echo, broadcast", name)
            << link << true << QStringList{"--stations", "1,2", "--echo", "--no-pacing"}
            << QStringList{Head, "大門 傳輸成功", "操場 傳輸成功"};
        // The request to station 2 is answered under address 01. The run has to compare the
        // address, name the foreign answer in the log and not report silence.
        QTest::addRow("%s: station 1 answers for 2 in lower case", name)
            << link << false
            << QStringList{"--stations", "1", "--answers-all", "1", "--echo", "--no-pacing"}
            << QStringList{"大門 傳輸成功",
                           "操場 傳輸失敗: 第 1 筆資料的回應是其他站台的 (01r1000)"};
        // More than any station sends is dropped unread, and said, not taken for silence.
        QTest::addRow("%s: station 2 answers with too much", name)
            << link << false << QStringList{"--stations", "1,2", "--overlong", "2", "--no-pacing"}
            << QStringList{"大門 傳輸成功", "操場 傳輸失敗: 第 1 筆資料的回應太長"};
    }
}

void TestGatewayLink::echoAndForeignAnswers()
{
    QFETCH(TSimLink, link);
    QFETCH(bool, broadcast);
    QFETCH(QStringList, simulator);
    QFETCH(QStringList, log);
    TSimulatorProcess sim(simulator, QString(), link);
    QString error;
    const auto line = sim.Open(&error);
    QVERIFY2(line->IsOpen(), qPrintable(error));
    TRecordingReport report;
    TTransmitRun run(*line, report);
    run.SetBroadcast(broadcast);
    const TTransmitResult result = run.Send(Example(), Two, TracePath());
    QCOMPARE(WithoutTime(report.Log), log);
    // Also checks the history record, which the comparison of the log does not touch.
    CheckVerdicts(WithoutTime(report.Log), Two, result);
    // The trace shows every byte, the echo too.
    if (simulator.contains(QStringLiteral("--echo")))
        QVERIFY(ReadAll(TracePath()).count("W1000\"") >= 2);
}

void TestGatewayLink::gatewayAddresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("host"); // empty: refused
    QTest::addColumn<int>("port");
    QTest::newRow("address") << "192.168.1.50:5001"
                             << "192.168.1.50" << 5001;
    QTest::newRow("name, spaces around") << " gw-1.site:23 "
                                         << "gw-1.site" << 23;
    // The brackets keep the colons of the address apart from the one before the port, and are not
    // part of the host.
    QTest::newRow("IPv6") << "[::1]:4001"
                          << "::1" << 4001;
    QTest::newRow("host that looks like a placeholder") << "%00:45443"
                                                        << "%00" << 45443;
    QTest::newRow("no port") << "192.168.1.50"
                             << "" << 0;
    QTest::newRow("port 0") << "gw:0"
                            << "" << 0;
    // One more than 65535, the largest port; cut to 16 bits it would turn into 0.
    QTest::newRow("port too high") << "gw:65536"
                                   << "" << 0;
    QTest::newRow("no host") << ":5001"
                             << "" << 0;
    // The whole text after the colon must be a number; reading just the leading digits would
    // accept port 50.
    QTest::newRow("port not a number") << "gw:50a"
                                       << "" << 0;
}

void TestGatewayLink::gatewayAddresses()
{
    QFETCH(QString, text);
    QFETCH(QString, host);
    QFETCH(int, port);
    QString error;
    const auto address = ParseGateway(text, &error);
    // An empty host in the row stands for an address that must be refused.
    QCOMPARE(address.has_value(), !host.isEmpty());
    if (!address) {
        QVERIFY2(error.contains(text), qPrintable(error));
        return;
    }
    QVERIFY(address->OverNetwork());
    QCOMPARE(address->Host, host);
    QCOMPARE(int(address->Port), port);
    // The round trip shows that Text() puts back what parsing took off, such as the brackets of an
    // IPv6 host. It also shows that the error pointer may be null.
    const auto back = ParseGateway(address->Text(), nullptr); // Text() reads back
    QVERIFY2(back && back->Host == host, qPrintable(address->Text()));
}

// Sets up a QCoreApplication, which the event loop in droppedBetweenCalls needs, without requiring
// a display.
QTEST_GUILESS_MAIN(TestGatewayLink)
#include "tst_gatewaylink.moc"
