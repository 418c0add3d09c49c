#pragma once

// A line to the stations that runs its transport on a receiving thread of its own: the packet
// collector runs there and hands an answer (or its time-out) to the waiting caller through a
// guarded text and a manual-reset event (TReplySlot), so the caller sees either the whole answer
// or none; the trace and the character counts are kept there too. The caller's thread reaches the
// transport only through blocking queued calls, so the transport is touched by one thread alone.
// TSerialLine and TTcpLine differ only in the transport they open.
//
// Open or not, as the owner sees it: IsOpen changes only on the owner's side, by Open and Close,
// by an exchange (SendFrame, RequestReply) that meets the failure, or when the owner's event
// loop takes the news of a line that failed by itself (PortFailed). So a line found open stays
// open until one of these, and whoever opened it hears of a failure, with its text, through the
// next of them, never through a line that closed between two of its own calls without a word.

#include "line.h"
#include "replyslot.h"

#include <QObject>
#include <QThread>

#include <functional>

class TLineTransport;
class TLineWorker;

class TThreadedLine : public QObject, public ILine
{
    Q_OBJECT
public:
    // The output buffer the line offers the run: frames that do not fit are dropped. 4096 bytes
    // hold the largest block's write frame (383 dates: 1546 characters) with its read frame.
    static constexpr qint64 OutputBufferSize = 4096;
    // The collector counts its time-out in ticks of 55 ms: 91 ticks, slightly over the wait.
    static constexpr int CollectorTimeoutTicks = 91;
    static constexpr int TickMs = 55;

    ~TThreadedLine() override;

    bool IsOpen() const final;
    Sent SendFrame(const QByteArray &frame) final;
    // Also ends the wait early (as unanswered) once the stop flag is set: within 50 ms.
    Reply RequestReply(const QByteArray &frame, QByteArray *answer) final;
    Reply RequestReplyWithin(const QByteArray &frame, QByteArray *answer, int waitMs) final;
    QString FailureText() const final;
    TLineTrace &Trace() final { return m_trace; }
    void Flush(int timeoutMs = FlushWaitMs) final;
    void Close() final;
    void SetStopFlag(const std::atomic<int> *flag) final { m_stop = flag; }
    // As given to OpenTransport, empty while closed.
    QString Name() const final;
    bool OverNetwork() const final { return m_overNetwork; }

    // Characters that crossed the line since it was opened, for measurements.
    qint64 BytesSent() const;
    qint64 BytesReceived() const;

signals:
    // The open line failed by itself (an adapter pulled out, the gateway gone); it is closed now.
    // Comes through the owner's event loop, on the thread the line belongs to.
    void PortFailed(const QString &cause);

protected:
    // Takes the transport (to run on the receiving thread, and to delete there).
    TThreadedLine(TLineTransport *transport, const QString &threadName, bool overNetwork,
                  QObject *parent);

    // Closes what was open and runs open on the receiving thread, where it opens the transport
    // or returns false with *error. name is what Name() says while the line is open.
    [[nodiscard]] bool OpenTransport(const QString &name,
                                     const std::function<bool(QString *error)> &open,
                                     QString *error);

private:
    friend class TLineWorker;
    // Called on the receiving thread.
    void Deliver(const QByteArray *packet);
    void Fail(const QString &cause);
    // Whether the transport is open now, asked on the receiving thread.
    bool TransportOpen() const;
    template <typename F> void OnReceiver(F &&call) const;

    QThread m_thread;
    TLineWorker *m_worker = nullptr;
    TLineTrace m_trace;
    const bool m_overNetwork;

    TReplySlot m_reply;
    const std::atomic<int> *m_stop = nullptr;
    std::atomic<bool> m_open{false}; // as the owner sees it
    mutable QMutex m_nameLock;
    QString m_name; // as opened
};
