#pragma once

// How the port numbers 1 to 8 of the settings ("ComNumber") and of the port chooser name the
// system's serial devices. On Windows port n is COMn. Elsewhere port n is the n-th device of a
// stable list: first the USB serial adapters by their /dev/serial/by-id names (which carry the
// adapter's maker and serial number, so a number stays with its adapter across reboots and
// re-plugging), sorted by name, then the built-in ports that exist (/dev/ttyS*), in number order.
// Where a port is named, a full device path is always accepted as well. The environment variable
// ORVEL_SERIAL_PORTS (device paths separated by the path-list separator) replaces the list.

#include <QString>
#include <QStringList>

// The devices that port numbers 1, 2, ... name, in order (empty entries never occur).
QStringList NumberedSerialDevices();

// The device behind port number n, or an empty text when there is none.
QString PortDeviceName(int number);

// A port as the user names it: a number ("3"), "COM3" (any case) or a device path. Gives the
// device to open, or an empty text with *error set.
QString ResolvePort(const QString &name, QString *error);

// The user-facing name of port number n: "COM" and the number.
inline QString PortCaption(int number)
{
    return QStringLiteral("COM%1").arg(number);
}
