#pragma once

// The serial line to the stations: one port at 9600 baud, 8N1, no flow control, opened only on
// request, with RS-485 direction control by RTS and a packet collector for the answers to read
// frames. The port lives on a receiving thread of its own; the collector runs there and hands an
// answer (or its time-out) to the waiting caller through a guarded text and a manual-reset event,
// so the caller sees either the whole answer or none. Every call below may be made from any one
// thread other than the receiving thread (the run's thread); nothing here shows a dialog.

#include "replyslot.h"
#include "serialtrace.h"

#include <QByteArray>
#include <QObject>
#include <QThread>

#include <atomic>

class TPortWorker;

// What the transmit run needs of a line, so it can run against a real port or a stand-in.
class ILine
{
public:
    virtual ~ILine() = default;

    enum class Sent { Queued, Dropped, NotOpen };
    enum class Reply { Answered, TimedOut, PortFailed };

    virtual bool IsOpen() const = 0;
    // Hands the frame to the port when the output buffer has room for it, else drops it without
    // notice (a dropped read frame then simply gets no answer). Never waits for the line.
    virtual Sent SendFrame(const QByteArray &frame) = 0;
    // Arms the collector, sends the read frame and waits at most 5000 ms for the answer. Answered
    // also when the collector's own time-out came first (with empty data). *answer receives the
    // answer as it came, between SOH and EOT (header, STX and data); the caller judges and reduces
    // it (AnswerFitsRequest, AnswerData).
    virtual Reply RequestReply(const QByteArray &frame, QByteArray *answer) = 0;
    // Why the port failed, once RequestReply said PortFailed or the port closed by itself.
    virtual QString FailureText() const = 0;
    virtual TSerialTrace &Trace() = 0;

    // What the windows and the command-line tool need beyond the run, so that they hold an ILine
    // and never know whether a serial port or a network gateway is behind it. A stand-in line
    // needs none of them.
    // Returns once everything handed to the line has left it (at most timeoutMs).
    virtual void Flush(int timeoutMs = 5000) { Q_UNUSED(timeoutMs); }
    virtual void Close() {}
    // A flag that, once set (non-zero) from anywhere, ends a wait for an answer soon. Null: none.
    virtual void SetStopFlag(const std::atomic<int> *flag) { Q_UNUSED(flag); }
    // The serial device, or the gateway as host:port; empty while closed.
    virtual QString Name() const { return {}; }
    // Whether the stations are reached through a network gateway rather than a serial port.
    virtual bool OverNetwork() const { return false; }
};

// How a line reports what its reply slot saw.
inline ILine::Reply ReplyOf(TReplySlot::Outcome outcome)
{
    switch (outcome) {
    case TReplySlot::Outcome::Answered:
        return ILine::Reply::Answered;
    case TReplySlot::Outcome::Failed:
        return ILine::Reply::PortFailed;
    case TReplySlot::Outcome::TimedOut:
        break;
    }
    return ILine::Reply::TimedOut;
}

class TSerialLine : public QObject, public ILine
{
    Q_OBJECT
public:
    // The output buffer the port offers the run: frames that do not fit are dropped. 4096 bytes
    // hold the largest block's write frame (383 dates: 1546 characters) with its read frame.
    static constexpr qint64 OutputBufferSize = 4096;
    static constexpr int ReplyWaitMs = 5000;
    // The collector counts its time-out in ticks of 55 ms: 91 ticks, slightly over the wait.
    static constexpr int CollectorTimeoutTicks = 91;
    static constexpr int TickMs = 55;

    explicit TSerialLine(QObject *parent = nullptr);
    ~TSerialLine() override;

    // Opens the device (a path, or COMn on Windows). False with *error on failure; the port is
    // then closed. PortMissing tells a device that does not exist from one that cannot be opened.
    // The port is held for this line alone: the lock is taken on the device itself, so a second
    // opener (another line in this process or another program, by whatever name or symbolic link)
    // gets Failed with "通訊埠 <device> 正被其他程式使用 (port in use)". *error is a sentence in
    // the interface language with the system's cause after it in parentheses.
    enum class OpenResult { Opened, PortMissing, Failed };
    [[nodiscard]] OpenResult Open(const QString &device, QString *error = nullptr);
    void Close() override;
    QString DeviceName() const;
    // The device as it was opened (the full path), empty while closed.
    QString Name() const override;
    // Returns once everything handed to the port has left it (at most timeoutMs).
    void Flush(int timeoutMs = 5000) override;

    bool IsOpen() const override;
    Sent SendFrame(const QByteArray &frame) override;
    // Also ends the wait early (as unanswered) once the stop flag is set.
    Reply RequestReply(const QByteArray &frame, QByteArray *answer) override;
    QString FailureText() const override;
    TSerialTrace &Trace() override { return m_trace; }

    // A flag that, once set (non-zero) from anywhere, a signal handler included, ends a wait for
    // an answer within 50 ms. Null: none.
    void SetStopFlag(const std::atomic<int> *flag) override { m_stop = flag; }

    // Characters that crossed the line since the port was opened, for measurements.
    qint64 BytesSent() const;
    qint64 BytesReceived() const;

signals:
    // The open port failed by itself (an adapter pulled out); it is closed now.
    void PortFailed(const QString &cause);

private:
    friend class TPortWorker;
    // Called on the receiving thread.
    void Deliver(const QByteArray *packet);
    void Fail(const QString &cause);

    QThread m_thread;
    TPortWorker *m_worker = nullptr;
    TSerialTrace m_trace;

    TReplySlot m_reply;
    const std::atomic<int> *m_stop = nullptr;
    QString m_device; // as opened; read and written on the caller's thread only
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
