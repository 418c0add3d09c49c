/*
 * Checks how a line description is read from an INI file and how a clock frame goes out on a line.
 * The first test is driven by rows: each row's bytes become a fresh ORVEL.INI, LineFromSettings
 * reads it, and every field of the result is compared. Two device names come in through an
 * environment variable. The second test sends over an in-memory line that records its frames and
 * can be told to fail.
 */
#include "transmission/clocksync.h"
#include "transmission/settingsline.h"
#include "transmission/transmitrun.h"

#include "support/fakeline.h"
#include "support/testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestSettingsLine : public QObject
{
    Q_OBJECT
private slots:
    void lineFromSettings_data();
    void lineFromSettings();
    void clockFrame();
};

void TestSettingsLine::lineFromSettings_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("overGateway");
    QTest::addColumn<int>("portNumber");
    QTest::addColumn<QString>("address"); // TLineAddress::Text(), empty for none
    QTest::addColumn<QString>("error");
    QTest::newRow("no file: serial, no port") << QByteArray() << false << 0 << ""
                                              << "";
    // ComNumber counts from 1 into the device list set by the test: 2 gives the second name, while
    // 5 in the next row is past the end and leaves no address.
    QTest::newRow("second port") << QByteArray("[SerialComm]\r\nComNumber=2\r\n") << false << 2
                                 << "/dev/ttyB"
                                 << "";
    QTest::newRow("port without device") << QByteArray("[SerialComm]\r\nComNumber=5\r\n") << false
                                         << 5 << "" << QStringLiteral("這台電腦沒有通訊埠 COM5。");
    // The spaces around the host must be trimmed, and ComNumber is still reported although the
    // gateway is used.
    QTest::newRow("gateway, port kept")
        << QByteArray("[System]\r\nSerialTransmit=0\r\n[TCPIP]\r\nTcpHost= gw.local \r\n"
                      "TcpPort=4001\r\n[SerialComm]\r\nComNumber=1\r\n")
        << true << 1 << "gw.local:4001"
        << "";
    QTest::newRow("gateway without host")
        << QByteArray("[System]\r\nSerialTransmit=0\r\n") << true << 0 << ""
        << QStringLiteral("傳輸方式是 TCP/IP, 但沒有設定閘道器的主機: 請在「設定」中填寫");
    QTest::newRow("gateway port no number")
        << QByteArray("[System]\r\nSerialTransmit=0\r\n[TCPIP]\r\nTcpHost=gw\r\nTcpPort=x\r\n")
        << true << 0 << "" << QStringLiteral("TCP/IP 通訊埠「x」不是 1 到 65535 的數字");
}

void TestSettingsLine::lineFromSettings()
{
    QFETCH(QByteArray, settings);
    QFETCH(bool, overGateway);
    QFETCH(int, portNumber);
    QFETCH(QString, address);
    QFETCH(QString, error);
    qputenv("ORVEL_SERIAL_PORTS",
            QStringLiteral("/dev/ttyA%1/dev/ttyB").arg(QDir::listSeparator()).toLocal8Bit());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ORVEL.INI"));
    // Empty settings write nothing, so that row reads a missing file.
    QVERIFY(settings.isEmpty() || WriteAll(path, settings));
    const TSettingsLine line = LineFromSettings(TIniFile(path));
    QCOMPARE(line.OverGateway, overGateway);
    QCOMPARE(line.PortNumber, portNumber);
    QCOMPARE(line.Address ? line.Address->Text() : QString(), address);
    QCOMPARE(line.Error, error);
}

void TestSettingsLine::clockFrame()
{
    TFakeLine line;
    const TClockSent sent = SendClockFrame(line);
    QVERIFY(sent.Sent);
    QVERIFY(qAbs(sent.Time.secsTo(QDateTime::currentDateTime())) < 5);
    // The expected frame is rebuilt from the reported time, so a second that ticks over meanwhile
    // cannot break the comparison.
    QCOMPARE(line.Frames, QList<QByteArray>{ClockFrame(sent.Time)});
    line.FailAtSend = 2; // the port fails on the next frame
    QVERIFY(!SendClockFrame(line).Sent);
    QVERIFY(!line.FailureText().isEmpty());
}

QTEST_GUILESS_MAIN(TestSettingsLine)
#include "tst_settingsline.moc"
