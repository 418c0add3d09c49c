#pragma once

// How port numbers (the settings' "ComNumber", --port 3) name the system's serial devices. On
// Windows port n is COMn. Elsewhere port n is the n-th port of SystemSerialPorts (portlist.h):
// first the USB serial adapters by their /dev/serial/by-id names (which carry the adapter's maker
// and serial number), then the built-in ports. There a number can move to another adapter when
// one is plugged in, so the port is remembered by its device ("PortName") and the number is only
// read from files that have no device. Where a port is named, a full device path is always
// accepted as well. The environment variable ORVEL_SERIAL_PORTS (device paths separated by the
// path-list separator) replaces the list.

#include <QString>
#include <QStringList>

// The devices that port numbers 1, 2, ... name, in order (empty entries never occur).
QStringList NumberedSerialDevices();

// Whether the settings remember a port by its device ("PortName") besides its number: not on
// Windows, where COMn is the port's own name, the one the device manager shows.
#ifdef Q_OS_WIN
inline constexpr bool PortsRememberedByDevice = false;
#else
inline constexpr bool PortsRememberedByDevice = true;
#endif

// The number of the device in NumberedSerialDevices, 0 when it has none.
int PortNumberOf(const QString &device);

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
