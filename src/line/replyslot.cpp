/*
 * One mutex guards the answer, the signal and the failure: the receiving thread sets them and
 * wakes the waiter, and Wait reads them on the asking thread. Reset belongs before the request is
 * sent, or it could wipe an answer already delivered.
 */
#include "replyslot.h"

void TReplySlot::Reset()
{
    QMutexLocker lock(&m_mutex);
    m_text.clear();
    m_signalled = false;
    m_collectorTimedOut = false;
}

void TReplySlot::ClearFailure()
{
    QMutexLocker lock(&m_mutex);
    m_failure.clear();
}

void TReplySlot::Deliver(const QByteArray *packet)
{
    QMutexLocker lock(&m_mutex);
    if (packet)
        m_text = *packet;
    else
        m_collectorTimedOut = true;
    m_signalled = true;
    m_event.wakeAll();
}

void TReplySlot::Fail(const QString &cause)
{
    QMutexLocker lock(&m_mutex);
    m_failure = cause;
    m_event.wakeAll();
}

QString TReplySlot::Failure() const
{
    QMutexLocker lock(&m_mutex);
    return m_failure;
}

TReplySlot::Outcome TReplySlot::Wait(const QDeadlineTimer &deadline, const std::atomic<int> *stop,
                                     QByteArray *text)
{
    QMutexLocker lock(&m_mutex);
    const auto stopped = [stop] { return stop && stop->load() != 0; };
    // With 120 ms left and no wake-up, the slices are 50, 50 and 20 ms.
    while (!m_signalled && m_failure.isEmpty() && !stopped() && !deadline.hasExpired())
        m_event.wait(&m_mutex, QDeadlineTimer(qMin<qint64>(deadline.remainingTime(), 50)));
    // Decided and copied under the lock: a packet arriving from now on changes neither.
    *text = m_text;
    // A failure outranks an answer delivered before it.
    if (!m_failure.isEmpty())
        return Outcome::Failed;
    if (m_signalled && !(m_collectorTimedOut && deadline.hasExpired()))
        return Outcome::Answered;
    // A stop request ends here too; only the caller's flag tells it from silence.
    return Outcome::TimedOut;
}
