#include "line/packetcollector.h"

#include <QTest>

class TestPacketCollector : public QObject
{
    Q_OBJECT
private slots:
    void packets_data();
    void packets();
    void disarmedDataIsNeverAnAnswer();
    void floodWithoutEotIsDropped();
    void ownFramesComingBack_data();
    void ownFramesComingBack();
};

void TestPacketCollector::packets_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QByteArray>("packet"); // "<none>" when no packet is delivered
    QTest::newRow("whole") << QList<QByteArray>{"\x01"
                                                "01R1000\x02"
                                                "3FFFC0\x04"}
                           << QByteArray("01R1000\x02"
                                         "3FFFC0");
    QTest::newRow("in pieces") << QList<QByteArray>{"\x01"
                                                    "01R",
                                                    "1000\x02"
                                                    "3F",
                                                    "FFC0", "\x04"}
                               << QByteArray("01R1000\x02"
                                             "3FFFC0");
    QTest::newRow("noise before SOH") << QList<QByteArray>{"\x00\xFFxx\x04", "\x01"
                                                                             "ab\x04"}
                                      << QByteArray("ab");
    QTest::newRow("empty packet") << QList<QByteArray>{"\x01\x04"} << QByteArray("");
    QTest::newRow("no EOT yet") << QList<QByteArray>{"\x01"
                                                     "abc"}
                                << QByteArray("<none>");
    QTest::newRow("a second SOH is data") << QList<QByteArray>{"\x01"
                                                               "a\x01"
                                                               "b\x04"}
                                          << QByteArray("a\x01"
                                                        "b");
    QTest::newRow("only the first packet") << QList<QByteArray>{"\x01"
                                                                "a\x04\x01"
                                                                "b\x04"}
                                           << QByteArray("a");
}

void TestPacketCollector::packets()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QByteArray, packet);
    TPacketCollector collector;
    collector.Arm();
    std::optional<QByteArray> got;
    for (const QByteArray &chunk : chunks)
        if (auto p = collector.Feed(chunk))
            got = p;
    QCOMPARE(got.value_or("<none>"), packet);
    QCOMPARE(collector.Armed(), !got.has_value());
}

void TestPacketCollector::disarmedDataIsNeverAnAnswer()
{
    TPacketCollector collector;
    QVERIFY(!collector.Feed("\x01"
                            "late\x04"));
    collector.Arm();
    QVERIFY(!collector.Feed("\x01"
                            "half"));
    collector.Disarm();
    QVERIFY(!collector.Feed("rest\x04"));
    collector.Arm(); // a new request: what was half collected is gone
    QVERIFY(!collector.Feed("tail\x04"));
    QCOMPARE(collector
                 .Feed("\x01"
                       "new\x04")
                 .value_or("<none>"),
             QByteArray("new"));
}

void TestPacketCollector::floodWithoutEotIsDropped()
{
    // A far end that never ends its packet: what is kept stays bounded, and the packet that
    // follows the flood is still delivered whole.
    TPacketCollector collector;
    collector.Arm();
    QVERIFY(!collector.Feed("\x01"));
    const QByteArray flood(64 * 1024, 'A');
    for (int i = 0; i < 1024 && collector.Overflows() == 0; ++i)
        QVERIFY(!collector.Feed(flood));
    QCOMPARE(collector.Overflows(), 1);
    QVERIFY(collector.Armed());
    const QByteArray answer = "01R1C00\x02" + QByteArray(2 * 0xFFFF, 'F');
    QCOMPARE(collector.Feed("\x01" + answer + '\x04').value_or("<none>"), answer);
}

namespace {

const QByteArray Write = "\x01"
                         "01W1000\x02"
                         "3FFFC0\x04";
const QByteArray Read = "\x01"
                        "01R1000\x02"
                        "0003\x04";
const QByteArray Answer = "\x01"
                          "01R1000\x02"
                          "3FFFC0\x04";
// Two bytes asked for: a station's answer may be these very digits.
const QByteArray ReadTwo = "\x01"
                           "01R1B00\x02"
                           "0002\x04";

QByteArray Inner(const QByteArray &frame)
{
    return frame.mid(1, frame.size() - 2);
}

} // namespace

void TestPacketCollector::ownFramesComingBack_data()
{
    // A write frame went out ("written"; else the read is the line's first frame), then the
    // collector was armed and the read frame sent. "drained" came back before the collector was
    // armed, "received" after, one byte at a time.
    QTest::addColumn<bool>("written");
    QTest::addColumn<QByteArray>("drained");
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<QByteArray>("packet"); // "<none>": the wait goes on
    QTest::newRow("no echo: the answer") << true << QByteArray() << Answer << Inner(Answer);
    QTest::newRow("echo of both frames, then the answer")
        << true << QByteArray() << Write + Read + Answer << Inner(Answer);
    QTest::newRow("write echo before arming, read echo after")
        << true << Write << Read + Answer << Inner(Answer);
    QTest::newRow("echo and no station")
        << true << QByteArray() << Write + Read << QByteArray("<none>");
    QTest::newRow("echo with noise between")
        << true << QByteArray() << Write + QByteArray("\x00~", 2) + Read + "zz" + Answer
        << Inner(Answer);
    // Before any write came back, the read frame coming back is its echo where no answer can be
    // those bytes (as when a run reads each block before writing it), and shows the line echoes.
    QTest::newRow("read first: its echo, then the answer")
        << false << QByteArray() << Read + Answer << Inner(Answer);
    QTest::newRow("read first: its echo, no station")
        << false << QByteArray() << Read << QByteArray("<none>");
    // An answer whose data reads like the count asked for is byte for byte the read frame.
    QTest::newRow("echo, then an answer equal to the read frame")
        << true << QByteArray() << Write + Read + Read << Inner(Read);
    const QByteArray foreign = QByteArray("\x01"
                                          "02W1000\x02"
                                          "3FFFC0\x04");
    QTest::newRow("a frame of another station is no echo")
        << true << QByteArray() << foreign << Inner(foreign);
}

void TestPacketCollector::ownFramesComingBack()
{
    QFETCH(bool, written);
    QFETCH(QByteArray, drained);
    QFETCH(QByteArray, received);
    QFETCH(QByteArray, packet);
    TPacketCollector collector;
    if (written)
        collector.Sent(Write);
    QVERIFY(!collector.Feed(drained));
    collector.Arm();
    collector.Sent(Read);
    std::optional<QByteArray> got;
    for (const char c : received)
        if (auto p = collector.Feed(QByteArray(1, c)))
            got = p;
    QCOMPARE(got.value_or("<none>"), packet);
    QCOMPARE(collector.Armed(), !got.has_value());
    // A new line knows nothing of the old one's echo: two bytes read, and an answer that is
    // byte for byte the read frame, taken as the answer.
    collector.Forget();
    QVERIFY(!collector.Echoes());
    collector.Arm();
    collector.Sent(ReadTwo);
    QCOMPARE(collector.Feed(ReadTwo).value_or("<none>"), Inner(ReadTwo));
    QVERIFY(!collector.Echoes());
}

QTEST_GUILESS_MAIN(TestPacketCollector)
#include "tst_packetcollector.moc"
