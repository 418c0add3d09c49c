/*
 * Builds the numbered device list afresh on each call and looks port numbers up in it. ResolvePort
 * reads the user's text as a number, which PortDeviceName uses as an index into
 * NumberedSerialDevices, or passes it on as a path. Nothing is cached, so plugging in a device can
 * change a later answer.
 */
#include "portnames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#ifndef Q_OS_WIN
#include <QSerialPortInfo>
#endif

#include <algorithm>

QStringList NumberedSerialDevices()
{
    // A site (or a test) can name the devices behind the numbers itself, in order.
    const QString listed = qEnvironmentVariable("ORVEL_SERIAL_PORTS");
    // Empty parts are skipped: with ':' as the separator, "/dev/a::/dev/b" makes /dev/b number 2.
    if (!listed.isEmpty())
        return listed.split(QDir::listSeparator(), Qt::SkipEmptyParts);
#ifdef Q_OS_WIN
    QStringList devices;
    for (int n = 1; n <= 256; ++n)
        devices << QStringLiteral("COM%1").arg(n);
    return devices;
#else
    QStringList devices;
    const QDir byId(QStringLiteral("/dev/serial/by-id"));
    // QDir::System lets links to device nodes through; QDir::Files alone leaves them out.
    QStringList adapters =
        byId.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : adapters)
        devices << byId.filePath(name);
    QStringList builtIn;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        const QString path = info.systemLocation();
        if (QFileInfo(path).fileName().startsWith(QLatin1String("ttyS")))
            builtIn << path;
    }
    // Shorter paths go first, so ttyS2 comes before ttyS10; plain text order would swap them.
    std::sort(builtIn.begin(), builtIn.end(), [](const QString &a, const QString &b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return devices + builtIn;
#endif
}

QString PortDeviceName(int number)
{
    const QStringList devices = NumberedSerialDevices();
    return number >= 1 && number <= devices.size() ? devices[number - 1] : QString();
}

QString ResolvePort(const QString &name, QString *error)
{
    const QString text = name.trimmed();
    QString digits = text;
    if (text.startsWith(QLatin1String("COM"), Qt::CaseInsensitive))
        digits = text.mid(3);
    bool isNumber = false;
    const int number = digits.toInt(&isNumber, 10);
    // 0 or a negative number is an error, not a path; "COM" alone has no digits and goes on as a
    // path.
    if (isNumber) {
        const QString device = number >= 1 ? PortDeviceName(number) : QString();
        if (device.isEmpty())
            *error = QCoreApplication::translate("TPortNames", "這台電腦沒有通訊埠 %1。")
                         .arg(PortCaption(number));
        return device;
    }
    if (text.isEmpty()) {
        *error = QCoreApplication::translate("TPortNames", "沒有指定通訊埠。");
        return {};
    }
    return text;
}
