/*
 * Maps port numbers to devices by their place in one list, which is built afresh at each call, so
 * off Windows a number can name another device once adapters come or go.
 */
#include "portnames.h"

#include "portlist.h"

#include <QCoreApplication>
#include <QDir>

QStringList NumberedSerialDevices()
{
    // A site (or a test) can name the devices behind the numbers itself, in order.
    const QString listed = qEnvironmentVariable("ORVEL_SERIAL_PORTS");
    // Listed names are taken unchecked, so a missing device keeps its number and those after it do
    // not move up; SystemSerialPorts drops paths that do not exist.
    if (!listed.isEmpty())
        return listed.split(QDir::listSeparator(), Qt::SkipEmptyParts);
    QStringList devices;
#ifdef Q_OS_WIN
    for (int n = 1; n <= 256; ++n)
        devices << QStringLiteral("COM%1").arg(n);
#else
    for (const TPortInfo &port : SystemSerialPorts())
        devices << port.Device;
#endif
    return devices;
}

int PortNumberOf(const QString &device)
{
    // indexOf gives -1 for an unlisted device, hence 0. The match is exact: "com3" is not "COM3".
    return int(NumberedSerialDevices().indexOf(device, 0)) + 1;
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
    // Neither a number nor empty: handed on unchecked, so a wrong path shows only at opening.
    return text;
}
