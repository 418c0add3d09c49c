#pragma once

// The serial ports of this computer as its system names them, found without opening any: opening
// a port sets its lines and speed on whatever device is there (a board on it may reset), a
// Bluetooth port holds the opener for seconds, and closing never gives the device its settings
// back. A port that another program holds is listed all the same; opening it says so.
//
// Windows: the Ports class of the device manager (SetupAPI: the friendly name, the "PortName" of
// the device's key, the hardware id), and every port of HARDWARE\DEVICEMAP\SERIALCOMM besides
// (where Wine lists its ports). Linux: the tty devices that sysfs ties to a device and that have a
// node in /dev, a USB adapter by its /dev/serial/by-id link with its maker and product, a
// built-in UART only where the kernel found one (its "type" is not 0, PORT_UNKNOWN).
// ORVEL_DEVICE_ROOT puts /dev and /sys below another folder (for tests); ORVEL_SERIAL_PORTS
// (device paths separated by the path-list separator) replaces the list with those that exist.

#include <QList>
#include <QString>

struct TPortInfo
{
    QString Device;      // what opens it: "COM5"; a by-id link or "/dev/ttyS0" on Linux
    QString Name;        // the system's short name: "COM5", "ttyUSB0"
    QString Description; // "USB Serial Port", "FTDI FT232R USB UART"; empty when none is known
    QString HardwareId;  // "USB\VID_0403&PID_6001&REV_0600", "0403:6001"; empty when none

    // "description (name)", or the name alone when there is no description.
    QString Caption() const;
};

// The ports in the order their numbers follow: on Windows by COM number; on Linux the USB
// adapters by their by-id names, then the other ports by name (ttyS2 before ttyS10).
QList<TPortInfo> SystemSerialPorts();

// The Linux list with /dev and /sys below root ("" for the computer's own).
QList<TPortInfo> SysfsSerialPorts(const QString &root);

// The port of the list that the device names (by its path, or the node a link leads to); one
// with the device and its short name only when the list has none.
TPortInfo PortOfDevice(const QList<TPortInfo> &ports, const QString &device);
