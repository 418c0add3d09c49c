#include "portlist.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <utility>

#ifdef Q_OS_WIN
// winportlist.cpp: SetupAPI and the SERIALCOMM key.
QList<TPortInfo> WindowsSerialPorts();
#endif

QString TPortInfo::Caption() const
{
    return Description.isEmpty() || Description == Name
               ? Name
               : QStringLiteral("%1 (%2)").arg(Description, Name);
}

namespace {

// The name of a device below /dev ("ttyUSB0", "pts/3"); a link shows the node it leads to, a
// by-id link that leads nowhere (the adapter is out) its own name.
[[maybe_unused]] QString ShortName(const QString &device)
{
    const QFileInfo info(device);
    const QString target = info.isSymLink() ? info.symLinkTarget() : device;
    const qsizetype dev = target.lastIndexOf(QLatin1String("/dev/"));
    const QString name = dev >= 0 ? target.mid(dev + 5) : QFileInfo(target).fileName();
    return name.startsWith(QLatin1String("serial/")) ? info.fileName() : name;
}

QString ReadAttribute(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.read(256)).trimmed();
}

// Maker and product of the USB device a tty belongs to (the first folder above its device that
// has a vendor id), as "FTDI FT232R USB UART"; empty when the tty is no USB device's.
void ReadUsbDevice(const QString &deviceDir, const QString &root, TPortInfo &port)
{
    QDir dir(QFileInfo(deviceDir).canonicalFilePath());
    const QString top = QDir(root.isEmpty() ? QStringLiteral("/") : root).canonicalPath();
    for (int depth = 0; depth < 8 && dir.path().size() > top.size(); ++depth) {
        if (QFileInfo::exists(dir.filePath(QStringLiteral("idVendor")))) {
            const QString maker = ReadAttribute(dir.filePath(QStringLiteral("manufacturer")));
            const QString product = ReadAttribute(dir.filePath(QStringLiteral("product")));
            port.Description = maker.isEmpty() || product.startsWith(maker)
                                   ? product
                                   : (maker + QLatin1Char(' ') + product).trimmed();
            port.HardwareId = ReadAttribute(dir.filePath(QStringLiteral("idVendor"))) +
                              QLatin1Char(':') +
                              ReadAttribute(dir.filePath(QStringLiteral("idProduct")));
            if (port.Description.isEmpty())
                port.Description = QCoreApplication::translate("TPortList", "USB 串列埠");
            return;
        }
        if (!dir.cdUp())
            return;
    }
}

// ttyS2 before ttyS10: by the name before its number, then by the number.
bool NaturalLess(const QString &a, const QString &b)
{
    const auto split = [](const QString &name) {
        qsizetype digits = name.size();
        while (digits > 0 && name[digits - 1].isDigit())
            --digits;
        return std::make_pair(name.left(digits), name.mid(digits).toLongLong());
    };
    return split(a) < split(b);
}

QList<TPortInfo> ListedPorts(const QString &listed)
{
    QList<TPortInfo> ports;
    for (const QString &device : listed.split(QDir::listSeparator(), Qt::SkipEmptyParts)) {
#ifdef Q_OS_WIN
        // A COM name cannot be looked for as a file; any other name is a path that must exist.
        static const QRegularExpression comName(QStringLiteral("^COM[0-9]+$"),
                                                QRegularExpression::CaseInsensitiveOption);
        if (comName.match(device).hasMatch())
            ports << TPortInfo{device, device, {}, {}};
        else if (QFileInfo::exists(device))
            ports << TPortInfo{device, QFileInfo(device).fileName(), {}, {}};
#else
        if (QFileInfo::exists(device))
            ports << TPortInfo{device, ShortName(device), {}, {}};
#endif
    }
    return ports;
}

} // namespace

QList<TPortInfo> SysfsSerialPorts(const QString &root)
{
    // The by-id links: the node each leads to, and the link (what is remembered and opened).
    QHash<QString, QString> byId;
    const QDir ids(root + QStringLiteral("/dev/serial/by-id"));
    for (const QFileInfo &link :
         ids.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
        if (link.isSymLink())
            byId.insert(QFileInfo(link.symLinkTarget()).fileName(), link.absoluteFilePath());

    QList<TPortInfo> adapters, others;
    const QDir ttys(root + QStringLiteral("/sys/class/tty"));
    for (const QString &name :
         ttys.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString dir = ttys.filePath(name);
        const QString node = root + QStringLiteral("/dev/") + name;
        // A virtual terminal or a pseudo-terminal has no device; a node may be missing.
        if (!QFileInfo::exists(dir + QStringLiteral("/device")) || !QFileInfo::exists(node))
            continue;
        // A serial core port (ttyS, ttyAMA ...) says what UART it found; 0 is none, and the
        // 8250 driver registers ttyS0 to ttyS31 whether or not a UART is there.
        const QString type = ReadAttribute(dir + QStringLiteral("/type"));
        if (type == QLatin1String("0"))
            continue;
        TPortInfo port{byId.value(name, node), name, {}, {}};
        ReadUsbDevice(dir + QStringLiteral("/device"), root, port);
        if (port.Description.isEmpty() && !type.isEmpty())
            port.Description = QCoreApplication::translate("TPortList", "內建串列埠");
        (byId.contains(name) ? adapters : others) << port;
    }
    std::sort(adapters.begin(), adapters.end(),
              [](const TPortInfo &a, const TPortInfo &b) { return a.Device < b.Device; });
    std::sort(others.begin(), others.end(),
              [](const TPortInfo &a, const TPortInfo &b) { return NaturalLess(a.Name, b.Name); });
    return adapters + others;
}

QList<TPortInfo> SystemSerialPorts()
{
    // A site (or a test) can name the devices itself, in order.
    const QString listed = qEnvironmentVariable("ORVEL_SERIAL_PORTS");
    if (!listed.isEmpty())
        return ListedPorts(listed);
#ifdef Q_OS_WIN
    return WindowsSerialPorts();
#else
    return SysfsSerialPorts(qEnvironmentVariable("ORVEL_DEVICE_ROOT"));
#endif
}

TPortInfo PortOfDevice(const QList<TPortInfo> &ports, const QString &device)
{
    const auto same = [&](const TPortInfo &port) {
        if (port.Device.compare(device, Qt::CaseInsensitive) == 0)
            return true;
#ifdef Q_OS_WIN
        return false;
#else
        const QString a = QFileInfo(port.Device).canonicalFilePath();
        return !a.isEmpty() && a == QFileInfo(device).canonicalFilePath();
#endif
    };
    const auto found = std::find_if(ports.begin(), ports.end(), same);
    if (found != ports.end())
        return *found;
#ifdef Q_OS_WIN
    // "COM3" as it is; a path (a test's stand-in device) by its file's name, as elsewhere.
    const bool path = device.contains(QLatin1Char('/')) || device.contains(QLatin1Char('\\'));
    return TPortInfo{device, path ? QFileInfo(device).fileName() : device, {}, {}};
#else
    return TPortInfo{device, ShortName(device), {}, {}};
#endif
}
