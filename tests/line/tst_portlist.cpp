// The serial ports as the system lists them, from a /dev and sysfs tree of the test's own
// (ORVEL_DEVICE_ROOT): nothing in it can be opened, so the list shows it was built from the tree
// alone.

#include "line/portlist.h"
#include "line/portnames.h"
#include "transmission/settingsline.h"

#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestPortList : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void listedFromTheTree();
    void portOfDevice();
    void numbersAndRememberedDevice_data();
    void numbersAndRememberedDevice();
    void listedByTheEnvironment();
    void caption_data();
    void caption();

private:
    // A folder, with parents, and each attribute file in it.
    void Dir(const QString &path, const QList<QPair<QString, QByteArray>> &files = {});
    void Link(const QString &target, const QString &link);
    // A device node that nobody may open.
    void Node(const QString &name);
    // A tty of the class, its device folder in the device tree.
    void Tty(const QString &name, const QString &deviceDir, const QByteArray &type = {});
    QString Root() const { return m_root.path(); }

    QTemporaryDir m_root;
};

void TestPortList::Dir(const QString &path, const QList<QPair<QString, QByteArray>> &files)
{
    QVERIFY(QDir().mkpath(Root() + path));
    for (const auto &[name, content] : files)
        QVERIFY(WriteAll(Root() + path + QLatin1Char('/') + name, content + '\n'));
}

void TestPortList::Link(const QString &target, const QString &link)
{
    QVERIFY2(QFile::link(target, Root() + link), qPrintable(link));
}

void TestPortList::Node(const QString &name)
{
    const QString path = Root() + QStringLiteral("/dev/") + name;
    QVERIFY(WriteAll(path, {}));
    QVERIFY(QFile::setPermissions(path, {}));
}

void TestPortList::Tty(const QString &name, const QString &deviceDir, const QByteArray &type)
{
    // As the kernel has it: the class entry is a link to the tty's folder below its device, and
    // that folder's "device" a link back up to the device.
    const QString ttyDir = deviceDir + QStringLiteral("/tty/") + name;
    Dir(ttyDir, type.isEmpty() ? QList<QPair<QString, QByteArray>>{}
                               : QList<QPair<QString, QByteArray>>{{"type", type}});
    Link(QStringLiteral("../..") + ttyDir.mid(4), QStringLiteral("/sys/class/tty/") + name);
    Link(QStringLiteral("../.."), ttyDir + QStringLiteral("/device"));
}

void TestPortList::initTestCase()
{
    QVERIFY(m_root.isValid());
    Dir(QStringLiteral("/sys/class/tty"));
    Dir(QStringLiteral("/dev/serial/by-id"));
    // Two USB adapters with by-id links (an FTDI with maker and product, a CH340 with a product
    // only), one without a link or strings, one without a node.
    const QString ftdi = QStringLiteral("/sys/devices/pci0/usb1/1-1");
    Dir(ftdi, {{"idVendor", "0403"},
               {"idProduct", "6001"},
               {"manufacturer", "FTDI"},
               {"product", "FT232R USB UART"}});
    Tty(QStringLiteral("ttyUSB0"), ftdi + QStringLiteral("/1-1:1.0/ttyUSB0"));
    const QString ch340 = QStringLiteral("/sys/devices/pci0/usb1/1-2");
    Dir(ch340, {{"idVendor", "1a86"}, {"idProduct", "7523"}, {"product", "USB Serial"}});
    Tty(QStringLiteral("ttyUSB1"), ch340 + QStringLiteral("/1-2:1.0/ttyUSB1"));
    const QString bare = QStringLiteral("/sys/devices/pci0/usb1/1-3");
    Dir(bare, {{"idVendor", "2341"}, {"idProduct", "0043"}});
    Tty(QStringLiteral("ttyACM0"), bare + QStringLiteral("/1-3:1.0"));
    Tty(QStringLiteral("ttyUSB2"), bare + QStringLiteral("/1-3:1.1/ttyUSB2"));
    // The 8250 driver's ports: a UART behind ttyS0, ttyS2 and ttyS10, none behind ttyS1.
    for (const auto &[name, type] : QList<QPair<QString, QByteArray>>{
             {"ttyS0", "4"}, {"ttyS1", "0"}, {"ttyS2", "4"}, {"ttyS10", "4"}})
        Tty(name, QStringLiteral("/sys/devices/platform/serial8250"), type);
    // A virtual terminal: in the class, without a device.
    Dir(QStringLiteral("/sys/devices/virtual/tty/tty0"));
    Link(QStringLiteral("../../devices/virtual/tty/tty0"), QStringLiteral("/sys/class/tty/tty0"));
    for (const char *node :
         {"ttyUSB0", "ttyUSB1", "ttyACM0", "ttyS0", "ttyS1", "ttyS2", "ttyS10", "tty0"})
        Node(QString::fromLatin1(node));
    Link(QStringLiteral("../../ttyUSB0"),
         QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"));
    Link(QStringLiteral("../../ttyUSB1"),
         QStringLiteral("/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0"));
}

void TestPortList::init()
{
    qunsetenv("ORVEL_SERIAL_PORTS");
    qputenv("ORVEL_DEVICE_ROOT", Root().toLocal8Bit());
}

void TestPortList::listedFromTheTree()
{
    QStringList seen;
    for (const TPortInfo &port : SystemSerialPorts())
        seen << QStringList{port.Device.mid(Root().size()), port.Caption(), port.HardwareId}.join(
            QLatin1Char('|'));
    QCOMPARE(seen, (QStringList{
                       "/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0|USB Serial (ttyUSB1)|"
                       "1a86:7523",
                       "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0|"
                       "FTDI FT232R USB UART (ttyUSB0)|0403:6001",
                       "/dev/ttyACM0|USB 串列埠 (ttyACM0)|2341:0043",
                       "/dev/ttyS0|內建串列埠 (ttyS0)|",
                       "/dev/ttyS2|內建串列埠 (ttyS2)|",
                       "/dev/ttyS10|內建串列埠 (ttyS10)|",
                   }));
}

void TestPortList::portOfDevice()
{
    const QList<TPortInfo> ports = SystemSerialPorts();
    // The node behind a by-id link is that port; a device the list lacks keeps its own names.
    const TPortInfo node = PortOfDevice(ports, Root() + QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(node.Caption(), QStringLiteral("FTDI FT232R USB UART (ttyUSB0)"));
    QVERIFY(node.Device.contains(QStringLiteral("by-id")));
    const QString gone = Root() + QStringLiteral("/dev/serial/by-id/usb-Prolific-if00-port0");
    QCOMPARE(PortOfDevice(ports, gone).Caption(), QStringLiteral("usb-Prolific-if00-port0"));
    QCOMPARE(PortOfDevice(ports, QStringLiteral("/dev/pts/7")).Caption(), QStringLiteral("pts/7"));
}

void TestPortList::numbersAndRememberedDevice_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("device"); // below the root; empty: none
    QTest::addColumn<QString>("error");
    const QString ftdi =
        QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    QTest::newRow("number of an older file")
        << QByteArray("[SerialComm]\r\nComNumber=2\r\n") << ftdi << QString();
    QTest::newRow("device wins over the number")
        << QByteArray("[SerialComm]\r\nComNumber=2\r\nPortName=ROOT/dev/ttyS2\r\n")
        << QStringLiteral("/dev/ttyS2") << QString();
    QTest::newRow("device gone: still the one") // opening it says it is gone
        << QByteArray("[SerialComm]\r\nComNumber=1\r\nPortName=ROOT/dev/serial/by-id/x\r\n")
        << QStringLiteral("/dev/serial/by-id/x") << QString();
    QTest::newRow("number beyond the list")
        << QByteArray("[SerialComm]\r\nComNumber=9\r\n") << QString()
        << QStringLiteral("這台電腦沒有通訊埠 COM9。");
}

void TestPortList::numbersAndRememberedDevice()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, device);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("ORVEL.INI"));
    QVERIFY(WriteAll(ini, settings.replace("ROOT", Root().toLocal8Bit())));
    const TSettingsLine line = LineFromSettings(TIniFile(ini));
    QCOMPARE(line.Address ? line.Address->Device.mid(Root().size()) : QString(), device);
    QCOMPARE(line.Error, error);
    if (line.Address && QFileInfo::exists(line.Address->Device))
        QCOMPARE(NumberedSerialDevices().at(PortNumberOf(line.Address->Device) - 1),
                 line.Address->Device);
}

void TestPortList::listedByTheEnvironment()
{
    // The devices named, in their order, those that exist only; the tree is not read.
    const QString existing = Root() + QStringLiteral("/dev/ttyS1");
    qputenv("ORVEL_SERIAL_PORTS", QStringList{existing, QStringLiteral("/nonexistent/ttyX")}
                                      .join(QDir::listSeparator())
                                      .toLocal8Bit());
    const QList<TPortInfo> ports = SystemSerialPorts();
    QCOMPARE(ports.size(), 1);
    QCOMPARE(ports[0].Device, existing);
    QCOMPARE(ports[0].Caption(), QStringLiteral("ttyS1"));
    // The numbers still count every device named.
    QCOMPARE(PortDeviceName(2), QStringLiteral("/nonexistent/ttyX"));
}

void TestPortList::caption_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("caption");
    QTest::newRow("described") << "COM5"
                               << "USB Serial Port"
                               << "USB Serial Port (COM5)";
    QTest::newRow("no description") << "COM1"
                                    << ""
                                    << "COM1";
    QTest::newRow("description is the name") << "COM1"
                                             << "COM1"
                                             << "COM1";
}

void TestPortList::caption()
{
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QString, caption);
    QCOMPARE((TPortInfo{name, name, description, {}}.Caption()), caption);
}

QTEST_GUILESS_MAIN(TestPortList)
#include "tst_portlist.moc"
