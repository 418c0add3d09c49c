// The search for the stations on the line: how an answer is judged, the search over a stand-in line
// (a late answer, a stop, a failing port), and over a pseudo-terminal pair and a simulated gateway
// against orvel-station, where exactly the stations present are found and nothing is written.

#include "frames/ascp2.h"
#include "line/packetcollector.h"
#include "transmission/stationscan.h"

#include "support/fakeline.h"
#include "support/simulatorprocess.h"
#include "support/testfiles.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A station's answer to the search's question: header, STX, the byte at 1000 in hex.
QByteArray AnswerOf(int station, const QByteArray &data = "FF")
{
    return HexDigits(station, 2) + "R1000" + Frame::STX + data;
}

// The station number a read frame asks.
int Asked(const QByteArray &frame)
{
    return frame.mid(1, 2).toInt(nullptr, 16);
}

QList<int> Numbers(const QList<TScanAnswer> &answers)
{
    QList<int> numbers;
    for (const TScanAnswer &answer : answers)
        numbers << answer.Station;
    return numbers;
}

} // namespace

class TestStationScan : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void answerJudged_data();
    void answerJudged();
    void waitFollowsTheWire();
    void fakeLine();
    void lateAnswerFound();
    void stopAndFailure();
#ifdef ORVEL_STATION
    void overTheLine_data();
    void overTheLine();
#endif

private:
    QTemporaryDir m_dir;
};

void TestStationScan::answerJudged_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("problem"); // empty: it looks right
    QTest::newRow("the station's answer") << AnswerOf(5) << QString();
    QTest::newRow("header characters before it") << "HEAD" + AnswerOf(5, "0A") << QString();
    QTest::newRow("lower-case header") << AnswerOf(5).toLower().replace("ff", "FF") << QString();
    QTest::newRow("lower-case data") << AnswerOf(5, "ff") << QStringLiteral("兩位大寫十六進位");
    QTest::newRow("more data than asked") << AnswerOf(5, "FFFF") << QStringLiteral("兩位大寫");
    QTest::newRow("no data") << AnswerOf(5, "") << QStringLiteral("兩位大寫");
    QTest::newRow("data alone, no header") << QByteArray("FF") << QStringLiteral("格式");
    QTest::newRow("another address") << QByteArray("05R1100\x02"
                                                   "FF")
                                     << QStringLiteral("格式");
    QTest::newRow("another station's answer") << AnswerOf(3) << QStringLiteral("站號 3");
    QTest::newRow("another station named first")
        << "03R1000" + AnswerOf(5) << QStringLiteral("站號不符");
    QTest::newRow("the question itself")
        << TAscp2(5).ReadFrame(0x1000, 1).mid(1, 12) << QStringLiteral("兩位大寫");
}

void TestStationScan::answerJudged()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, problem);
    const QString found = ScanAnswerProblem(answer, 5);
    if (problem.isEmpty())
        QCOMPARE(found, QString());
    else
        QVERIFY2(found.contains(problem), qPrintable(found));
}

void TestStationScan::waitFollowsTheWire()
{
    // The question and its answer take 26 characters of 10 bits at 9600 baud: 28 ms rounded up.
    QCOMPARE(ScanWire::WireMs(ScanWire::ProbeCharacters + ScanWire::AnswerCharacters), 28);
    QCOMPARE(int(TAscp2(5).ReadFrame(ScanWire::Address, ScanWire::Count).size()),
             ScanWire::ProbeCharacters);
    QCOMPARE(int(AnswerOf(5).size()) + 2, ScanWire::AnswerCharacters); // with SOH and EOT
    // Far shorter than a run's wait, longer through a gateway; 1 to 254 within a minute.
    QCOMPARE(ScanWaitMs(false), 128);
    QCOMPARE(ScanWaitMs(true), 198);
    QVERIFY(254 * ScanWaitMs(true) < 60000);
}

void TestStationScan::fakeLine()
{
    // Stations 2 and 5 answer; 3 answers as station 9 would, 4 with more than any station
    // sends; the rest stay silent.
    TFakeLine line;
    line.Answer = [](const QByteArray &frame) -> std::optional<QByteArray> {
        switch (Asked(frame)) {
        case 2:
        case 5:
            return AnswerOf(Asked(frame));
        case 3:
            return AnswerOf(9);
        case 4:
            return AnswerOf(4) + QByteArray(TPacketCollector::MaxPacket, '0');
        }
        return std::nullopt;
    };
    QList<int> progress;
    const TScanResult result =
        ScanStations(line, 1, 6, [&](int station, const TScanAnswer *) { progress << station; });
    QVERIFY(result.Complete());
    QCOMPARE(result.Asked, 6);
    QCOMPARE(result.Found(), (QList<int>{2, 5}));
    QCOMPARE(Numbers(result.Answers), (QList<int>{2, 3, 4, 5}));
    QVERIFY(!result.Answers[1].LooksRight);
    QVERIFY(result.Answers[1].Problem.contains(QStringLiteral("站號 9")));
    QVERIFY(!result.Answers[2].LooksRight);
    QCOMPARE(result.Answers[2].Problem, QStringLiteral("回應太長"));
    QCOMPARE(progress, (QList<int>{1, 2, 3, 4, 5, 6}));
    // One read frame for each number, and nothing else.
    QCOMPARE(int(line.Frames.size()), 6);
    for (int k = 0; k < 6; ++k)
        QCOMPARE(line.Frames[k], TAscp2(k + 1).ReadFrame(0x1000, 1));
}

void TestStationScan::lateAnswerFound()
{
    // Station 3 answers only while 4 is asked; 4 is asked again and answers then.
    TFakeLine line;
    int askedFour = 0;
    line.Answer = [&](const QByteArray &frame) -> std::optional<QByteArray> {
        if (Asked(frame) == 4 && askedFour++ == 0)
            return AnswerOf(3);
        if (Asked(frame) == 4)
            return AnswerOf(4);
        return std::nullopt;
    };
    QList<int> told;
    const TScanResult result =
        ScanStations(line, 1, 5, [&](int station, const TScanAnswer *answer) {
            if (answer)
                told << station;
        });
    QCOMPARE(result.Found(), (QList<int>{3, 4}));
    QVERIFY(result.Answers[0].Late);
    QVERIFY(!result.Answers[1].Late);
    QCOMPARE(told, (QList<int>{3, 4}));
    QCOMPARE(askedFour, 2);
    QCOMPARE(result.Asked, 5);
    // An answer naming a number not asked yet is no late answer: it is the asked one's, wrong.
    line.Answer = [](const QByteArray &frame) -> std::optional<QByteArray> {
        return Asked(frame) == 1 ? std::optional(AnswerOf(2)) : std::nullopt;
    };
    const TScanResult early = ScanStations(line, 1, 2);
    QCOMPARE(early.Found(), QList<int>());
    QCOMPARE(Numbers(early.Answers), QList<int>{1});
}

void TestStationScan::stopAndFailure()
{
    TFakeLine line;
    line.Answer = [](const QByteArray &frame) -> std::optional<QByteArray> {
        return AnswerOf(Asked(frame));
    };
    std::atomic<int> stop{0};
    line.AfterRead = [&] {
        if (line.Reads == 3)
            stop = 1;
    };
    const TScanResult stopped = ScanStations(line, 10, 20, {}, &stop);
    QVERIFY(stopped.Interrupted);
    QVERIFY(!stopped.Complete());
    QCOMPARE(stopped.Asked, 3);
    QCOMPARE(stopped.Found(), (QList<int>{10, 11, 12}));

    // The port fails at the fourth question: the search ends there and says so.
    TFakeLine failing;
    failing.Answer = line.Answer;
    failing.FailAfterReads = 3;
    const TScanResult failed = ScanStations(failing, 1, 254);
    QVERIFY(failed.PortFailed);
    QVERIFY(!failed.Interrupted);
    QCOMPARE(failed.Found(), (QList<int>{1, 2, 3}));
    QVERIFY2(failed.Failure.contains(QStringLiteral("站號 4")) &&
                 failed.Failure.contains(QStringLiteral("Input/output error")),
             qPrintable(failed.Failure));
}

#ifdef ORVEL_STATION
void TestStationScan::overTheLine_data()
{
    QTest::addColumn<TSimLink>("link");
    QTest::addColumn<QStringList>("simulator");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<int>>("found");
    QTest::addColumn<bool>("othersSilent"); // no number but those found gave any answer
    for (const TSimLink link : {TSimLink::Pty, TSimLink::Tcp}) {
        const char *name = link == TSimLink::Pty ? "serial" : "gateway";
        QTest::addRow("%s: three stations, paced", name)
            << link << QStringList{"--stations", "2,7,12"} << 12 << QList<int>{2, 7, 12} << true;
        QTest::addRow("%s: an echoing line without stations", name)
            << link << QStringList{"--stations", "none", "--echo"} << 10 << QList<int>{} << true;
        QTest::addRow("%s: an echoing line with stations", name)
            << link << QStringList{"--stations", "3,9", "--echo", "--no-pacing"} << 10
            << QList<int>{3, 9} << true;
        QTest::addRow("%s: a far end sending garbage", name)
            << link << QStringList{"--stations", "none", "--garbage"} << 10 << QList<int>{}
            << false;
        QTest::addRow("%s: a station answering for every number", name)
            << link << QStringList{"--stations", "4", "--answers-all", "4", "--no-pacing"} << 8
            << QList<int>{4} << false;
    }
    // Slower than the wait: its answer comes while the next number is asked.
    QTest::newRow("serial: a slow station")
        << TSimLink::Pty << QStringList{"--stations", "5,6", "--delay", "5:200"} << 8
        << QList<int>{5, 6} << true;
}

void TestStationScan::overTheLine()
{
    QFETCH(TSimLink, link);
    QFETCH(QStringList, simulator);
    QFETCH(int, to);
    QFETCH(QList<int>, found);
    QFETCH(bool, othersSilent);
    const QString log = m_dir.filePath(QStringLiteral("station.log"));
    QFile::remove(log);
    TSimulatorProcess sim(simulator, log, link);
    QVERIFY(!sim.Device().isEmpty());
    QString error;
    const auto line = sim.Open(&error);
    QVERIFY2(line->IsOpen(), qPrintable(error));
    const TScanResult result = ScanStations(*line, 1, to);
    QVERIFY2(result.Complete(), qPrintable(result.Failure));
    QCOMPARE(result.Asked, to);
    QCOMPARE(result.Found(), found);
    if (othersSilent)
        QCOMPARE(Numbers(result.Answers), found);
    for (const TScanAnswer &answer : result.Answers)
        if (answer.LooksRight)
            QVERIFY2(answer.Ms >= 0 && answer.Ms < 1000, qPrintable(QString::number(answer.Ms)));
    QList<int> late;
    for (const TScanAnswer &answer : result.Answers)
        if (answer.Late)
            late << answer.Station;
    QCOMPARE(late, QTest::currentDataTag() == QByteArray("serial: a slow station") ? QList<int>{5}
                                                                                   : QList<int>{});
    // Every frame the far end received was a question; not one wrote.
    const QStringList frames =
        QString::fromUtf8(ReadAll(log)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QRegularExpression question(QStringLiteral("^[0-9A-F]{2} R 1000 0001$"));
    int questions = 0;
    for (const QString &frame : frames) {
        QVERIFY2(!frame.contains(QRegularExpression(QStringLiteral("^[0-9A-Fa-f]{2} W "))),
                 qPrintable(frame));
        questions += question.match(frame).hasMatch();
    }
    QVERIFY2(questions >= to, qPrintable(frames.join('\n')));
}
#endif

QTEST_GUILESS_MAIN(TestStationScan)
#include "tst_stationscan.moc"
