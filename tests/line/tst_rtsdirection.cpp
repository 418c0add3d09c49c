// RS-485 direction by RTS on a fake port with a clock of its own: RTS stays on until the last
// stop bit has left the wire, whatever the driver says earlier; the driver's own switching and an
// adapter that switches by itself get RTS left alone.

#include "line/rtsdirection.h"

#include <QStringList>
#include <QTest>

namespace {

// Records what the direction does, at the fake clock's time in microseconds. The driver's queue
// empties at QueueEmptyAt (or at once when that has passed).
class TFakePins final : public TDirectionPins
{
public:
    bool DriverMode = false;
    bool HasRts = true;
    qint64 Now = 0;
    qint64 QueueEmptyAt = 0;
    QStringList Events;

    bool DriverSwitches() override { return DriverMode; }
    bool SetRts(bool on) override
    {
        if (HasRts)
            Events << QStringLiteral("%1 rts %2").arg(Now).arg(on ? "on" : "off");
        return HasRts;
    }
    void WaitQueueEmpty(QDeadlineTimer) override
    {
        Now = qMax(Now, QueueEmptyAt);
        Events << QStringLiteral("%1 queue empty").arg(Now);
    }
    qint64 NowUs() const override { return Now; }
    void SleepUntilUs(qint64 due) override { Now = qMax(Now, due); }

    void HandOver(TRtsDirection &direction, qint64 bytes)
    {
        direction.Sending(bytes);
        Events << QStringLiteral("%1 handed over %2").arg(Now).arg(bytes);
    }
};

} // namespace

class TestRtsDirection : public QObject
{
    Q_OBJECT
private slots:
    void heldToTheLastBit_data();
    void heldToTheLastBit();
    void framesBackToBack();
    void leftAlone_data();
    void leftAlone();
};

// At 9600 baud 8N1 a character takes 1042 us: 100 characters 104 200 us on the wire.
void TestRtsDirection::heldToTheLastBit_data()
{
    QTest::addColumn<qint64>("handedOverAt");
    QTest::addColumn<qint64>("allTakenAt"); // the port's last write ended
    QTest::addColumn<qint64>("queueEmptyAt");
    QTest::addColumn<QStringList>("events");
    // A driver that takes the bytes at once and says its queue is empty while the adapter still
    // sends: RTS waits for the frame's time on the wire, and one character more.
    QTest::newRow("queue empty early")
        << qint64(0) << qint64(500) << qint64(600)
        << QStringList{"0 rts on", "0 handed over 100", "104200 queue empty", "105242 rts off"};
    // A driver that holds the bytes longer than the wire needs (a USB adapter polled late).
    QTest::newRow("queue empty late") << qint64(1000) << qint64(2000) << qint64(300000)
                                      << QStringList{"1000 rts on", "1000 handed over 100",
                                                     "300000 queue empty", "301042 rts off"};
    // The write ends after the wire has long been free: one character after the empty queue.
    QTest::newRow("written late") << qint64(0) << qint64(500000) << qint64(0)
                                  << QStringList{"0 rts on", "0 handed over 100",
                                                 "500000 queue empty", "501042 rts off"};
}

void TestRtsDirection::heldToTheLastBit()
{
    QFETCH(qint64, handedOverAt);
    QFETCH(qint64, allTakenAt);
    QFETCH(qint64, queueEmptyAt);
    QFETCH(QStringList, events);
    TFakePins pins;
    TRtsDirection direction;
    QCOMPARE(direction.Start(&pins, true, 9600), TRtsDirection::Way::Rts);
    QCOMPARE(pins.Events, QStringList{"0 rts off"}); // low at rest
    pins.Events.clear();
    pins.Now = handedOverAt;
    pins.QueueEmptyAt = queueEmptyAt;
    pins.HandOver(direction, 100);
    pins.Now = allTakenAt;
    direction.AllHandedOver();
    QCOMPARE(pins.Events, events);
    // Closing after that leaves RTS as it is: off.
    direction.Stop();
    QCOMPARE(pins.Events, events);
}

// A second frame handed over while the first is on the wire follows it; RTS stays on between.
void TestRtsDirection::framesBackToBack()
{
    TFakePins pins;
    TRtsDirection direction;
    (void)direction.Start(&pins, true, 9600);
    pins.Events.clear();
    pins.HandOver(direction, 100);
    pins.Now = 50000;
    pins.HandOver(direction, 10);
    direction.AllHandedOver();
    QCOMPARE(pins.Events, (QStringList{"0 rts on", "0 handed over 100", "50000 handed over 10",
                                       "114620 queue empty", "115662 rts off"}));
    // The next frame raises RTS again.
    pins.Events.clear();
    pins.Now = 200000;
    pins.HandOver(direction, 1);
    direction.Stop(); // closed while sending: RTS comes down
    QCOMPARE(pins.Events, (QStringList{"200000 rts on", "200000 handed over 1", "200000 rts off"}));
}

void TestRtsDirection::leftAlone_data()
{
    QTest::addColumn<bool>("byRts");
    QTest::addColumn<bool>("driverMode");
    QTest::addColumn<bool>("hasRts");
    QTest::addColumn<int>("way");
    QTest::newRow("the driver switches") << true << true << true << int(TRtsDirection::Way::Driver);
    QTest::newRow("the adapter switches, as the settings say")
        << false << true << true << int(TRtsDirection::Way::None);
    QTest::newRow("no RTS (a pseudo-terminal)")
        << true << false << false << int(TRtsDirection::Way::None);
}

void TestRtsDirection::leftAlone()
{
    QFETCH(bool, byRts);
    QFETCH(bool, driverMode);
    QFETCH(bool, hasRts);
    QFETCH(int, way);
    TFakePins pins;
    pins.DriverMode = driverMode;
    pins.HasRts = hasRts;
    TRtsDirection direction;
    QCOMPARE(int(direction.Start(&pins, byRts, 9600)), way);
    pins.HandOver(direction, 100);
    direction.AllHandedOver();
    direction.Stop();
    // Nothing waits and RTS is never touched.
    QCOMPARE(pins.Events, QStringList{"0 handed over 100"});
}

QTEST_GUILESS_MAIN(TestRtsDirection)
#include "tst_rtsdirection.moc"
