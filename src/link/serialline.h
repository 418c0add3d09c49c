#pragma once

// The serial line to the stations: one port at 9600 baud, 8N1, no flow control, opened only on
// request, with RS-485 direction control by RTS. The port is the platform's (TSerialPort) and
// runs on the line's receiving thread, with the collector, the trace and the counters of
// TThreadedLine; this class only opens it.

#include "threadedline.h"

#include <QString>

class TSerialTransport;

class TSerialLine final : public TThreadedLine
{
    Q_OBJECT
public:
    explicit TSerialLine(QObject *parent = nullptr);

    // Opens the device (a path, or COMn on Windows). False with *error on failure; the port is
    // then closed. PortMissing tells a device that does not exist from one that cannot be opened.
    // The port is held for this line alone: the lock is taken on the device itself, so a second
    // opener (another line in this process or another program, by whatever name or symbolic link)
    // gets Failed with "通訊埠 <device> 正被其他程式使用 (port in use)". *error is a sentence in
    // the interface language with the system's cause after it in parentheses.
    enum class OpenResult { Opened, PortMissing, Failed };
    [[nodiscard]] OpenResult Open(const QString &device, QString *error = nullptr);

private:
    TSerialLine(TSerialTransport *port, QObject *parent);

    TSerialTransport *m_port; // on the receiving thread, owned there
};

// Why a port could not be opened, as far as the system tells it.
enum class PortProblem { Missing, InUse, Permission, NotSerial, Other };

// Takes the lock that keeps a port for one line: on POSIX an exclusive flock on the device node
// itself, so every name of it (a symbolic link, a second path) meets the same lock, in this
// process or another. Windows opens a port for one opener only by itself: nothing to take there.
// Returns the lock's handle (to give to UnlockDevice), or -1 with *problem and the system's
// *cause.
qintptr LockDevice(const QString &device, PortProblem *problem, QString *cause);
void UnlockDevice(qintptr lock);
// What the user can do about a port they have no right to open; empty where there is no advice.
// On Linux: join the group that owns the device (named as it is, dialout for instance).
QString PermissionAdvice(const QString &device);

// Waits until the port's output has left the wire (POSIX tcdrain, Windows FlushFileBuffers).
void DrainOutput(qintptr handle);
// Whether the port behind the handle has hung up (a pulled adapter, a closed pseudo-terminal).
bool PortHungUp(qintptr handle);
