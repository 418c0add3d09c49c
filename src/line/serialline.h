#pragma once

// The serial line to the stations: one port at 9600 baud, 8N1, no flow control, opened only on
// request, with RS-485 direction control by RTS (rtsdirection.h). The port is the platform's
// (TSerialPort) and runs on the line's receiving thread, with the collector, the trace and the
// counters of TThreadedLine; this class only opens it.

#include "threadedline.h"

#include <QByteArray>
#include <QDeadlineTimer>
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
    // rtsDirection false leaves RTS alone, for an adapter that switches direction by itself.
    enum class OpenResult { Opened, PortMissing, Failed };
    [[nodiscard]] OpenResult Open(const QString &device, QString *error = nullptr,
                                  bool rtsDirection = true);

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

// Waits until the driver has taken the port's output (POSIX tcdrain, Windows FlushFileBuffers).
void DrainOutput(qintptr handle);
// Returns once the driver's output queue is empty (POSIX tcdrain; Windows: ClearCommError's
// count of output bytes at zero), or at the deadline (Windows only).
void WaitOutputEmpty(qintptr handle, QDeadlineTimer deadline);

// The driver's own RS-485 direction switching on an open port: Linux's RS-485 mode with RTS on
// while sending (TIOCSRS485), Windows' RTS_CONTROL_TOGGLE. Where the kernel keeps the port in
// RS-485 mode already (a board set up by its maker) it is taken as it is.
class TDriverDirection
{
public:
    // Turns it on for the port behind handle; false, with the port as it was, where the driver
    // has no such mode or does not keep it (USB adapters on Linux, pseudo-terminals, Wine).
    bool Enable(qintptr handle);
    // Gives the port its earlier mode back, before it closes.
    void Restore();

private:
    qintptr m_handle = -1;
    QByteArray m_saved; // the driver's earlier settings; empty: nothing to give back
};
// Whether the port behind the handle has hung up (a pulled adapter, a closed pseudo-terminal).
bool PortHungUp(qintptr handle);
