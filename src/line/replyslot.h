#pragma once

// The hand-over of an answer from a line's receiving thread to the thread that asked for it,
// shared by the serial line and the gateway's line. The receiving thread delivers a packet, the
// collector's own time-out or a failure of the line; the asking thread waits for one of them,
// its deadline or a stop request.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <atomic>

class TReplySlot
{
public:
    enum class Outcome { Answered, TimedOut, Failed };

    // Before a request: forgets the last answer (a failure stays until ClearFailure).
    void Reset();
    void ClearFailure();
    // On the receiving thread: a packet, or null for the collector's own time-out.
    void Deliver(const QByteArray *packet);
    void Fail(const QString &cause);
    QString Failure() const;

    // Waits in slices of 50 ms, so that a stop flag set from anywhere (a signal handler
    // included) ends the wait soon. Answered also when the collector's time-out came first (with
    // empty data), unless the deadline has passed too: silence is then an unanswered request.
    // *text receives the answer, decided and copied under the lock.
    Outcome Wait(const QDeadlineTimer &deadline, const std::atomic<int> *stop, QByteArray *text);

private:
    mutable QMutex m_mutex;
    QWaitCondition m_event; // manual reset: m_signalled stays set until the next request
    bool m_signalled = false;
    bool m_collectorTimedOut = false; // the collector's own time-out signalled, not a packet
    QByteArray m_text;
    QString m_failure;
};
