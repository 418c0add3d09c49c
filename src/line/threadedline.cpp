#include "threadedline.h"

#include "linetransport.h"
#include "packetcollector.h"

#include <QDeadlineTimer>
#include <QMutexLocker>
#include <QTimer>

namespace {

ILine::Reply ReplyOf(TReplySlot::Outcome outcome)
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

} // namespace

// Drives the transport on the receiving thread: the collector, its time-out, the trace and the
// counters.
class TLineWorker : public QObject
{
    Q_OBJECT
public:
    TLineWorker(TThreadedLine *line, TLineTransport *transport)
        : m_line(line), m_transport(transport), m_collectorTimer(this)
    {
        m_transport->setParent(this); // moves to the receiving thread with the worker
        m_collectorTimer.setSingleShot(true);
        // A coarse timer may fire up to 5 % early, before the run's 5000 ms wait has ended.
        m_collectorTimer.setTimerType(Qt::PreciseTimer);
        connect(m_transport, &TLineTransport::ReadyRead, this, &TLineWorker::OnReadyRead);
        connect(m_transport, &TLineTransport::Failed, this, &TLineWorker::OnFailed);
        connect(&m_collectorTimer, &QTimer::timeout, this, &TLineWorker::OnCollectorTimeout);
    }

    bool open(const std::function<bool(QString *)> &openTransport, QString *error)
    {
        close();
        if (!openTransport(error))
            return false;
        m_collector.Forget();
        m_sent = m_received = 0;
        return true;
    }

    void close()
    {
        disarm();
        m_transport->Close();
    }

    bool isOpen() const { return m_transport->IsOpen(); }

    ILine::Sent send(const QByteArray &frame)
    {
        if (!m_transport->Writable())
            return ILine::Sent::NotOpen;
        if (TThreadedLine::OutputBufferSize - m_transport->BytesToWrite() < frame.size())
            return ILine::Sent::Dropped;
        m_transport->Write(frame);
        m_collector.Sent(frame);
        m_sent += frame.size();
        m_line->m_trace.Add(TLineTrace::Sent, frame);
        return ILine::Sent::Queued;
    }

    void flush(int timeoutMs) { m_transport->Flush(timeoutMs); }

    void arm()
    {
        // Whatever arrived while the collector was disarmed (an answer too late for the previous
        // request, noise) is traced and dropped, never taken as this request's answer.
        OnReadyRead();
        m_collector.Arm();
        m_collectorTimer.start(TThreadedLine::CollectorTimeoutTicks * TThreadedLine::TickMs);
    }

    void disarm()
    {
        m_collector.Disarm();
        m_collectorTimer.stop();
    }

    bool overflowed() const { return m_collector.OverflowedSinceArmed(); }

    qint64 sent() const { return m_sent; }
    qint64 received() const { return m_received; }

private:
    void OnReadyRead()
    {
        const QByteArray data = m_transport->ReadAll();
        if (data.isEmpty())
            return;
        m_received += data.size();
        m_line->m_trace.Add(TLineTrace::Received, data);
        if (const auto packet = m_collector.Feed(data)) {
            // The collector delivers one packet and is not re-armed by itself.
            m_collectorTimer.stop();
            m_line->Deliver(&*packet);
        }
    }

    void OnCollectorTimeout()
    {
        if (!m_collector.Armed())
            return;
        m_collector.Disarm();
        m_line->Deliver(nullptr);
    }

    void OnFailed(const QString &cause)
    {
        disarm();
        m_line->Fail(cause);
    }

    TThreadedLine *m_line;
    TLineTransport *m_transport; // a child of this worker
    QTimer m_collectorTimer;
    TPacketCollector m_collector;
    qint64 m_sent = 0;
    qint64 m_received = 0;
};

TThreadedLine::TThreadedLine(TLineTransport *transport, const QString &threadName, bool overNetwork,
                             QObject *parent)
    : QObject(parent), m_overNetwork(overNetwork)
{
    m_thread.setObjectName(threadName);
    m_worker = new TLineWorker(this, transport);
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
}

TThreadedLine::~TThreadedLine()
{
    Close();
    m_thread.quit();
    m_thread.wait();
}

template <typename F> void TThreadedLine::OnReceiver(F &&call) const
{
    QMetaObject::invokeMethod(m_worker, std::forward<F>(call), Qt::BlockingQueuedConnection);
}

bool TThreadedLine::OpenTransport(const QString &name,
                                  const std::function<bool(QString *error)> &open, QString *error)
{
    QString message;
    bool opened = false;
    OnReceiver([&] {
        // Forgotten here, where the old transport can no longer fail behind this call's back.
        m_reply.ClearFailure();
        opened = m_worker->open(open, &message);
    });
    {
        const QMutexLocker lock(&m_nameLock);
        m_name = opened ? name : QString();
    }
    m_open = opened;
    if (error)
        *error = message;
    return opened;
}

void TThreadedLine::Close()
{
    OnReceiver([&] { m_worker->close(); });
    m_open = false;
}

QString TThreadedLine::Name() const
{
    const QMutexLocker lock(&m_nameLock);
    return m_open ? m_name : QString();
}

void TThreadedLine::Flush(int timeoutMs)
{
    OnReceiver([&] { m_worker->flush(timeoutMs); });
}

bool TThreadedLine::IsOpen() const
{
    return m_open;
}

bool TThreadedLine::TransportOpen() const
{
    bool open = false;
    OnReceiver([&] { open = m_worker->isOpen(); });
    return open;
}

ILine::Sent TThreadedLine::SendFrame(const QByteArray &frame)
{
    Sent result = Sent::NotOpen;
    OnReceiver([&] { result = m_worker->send(frame); });
    if (result == Sent::NotOpen)
        m_open = false;
    return result;
}

ILine::Reply TThreadedLine::RequestReply(const QByteArray &frame, QByteArray *answer)
{
    return RequestReplyWithin(frame, answer, ReplyWaitMs);
}

ILine::Reply TThreadedLine::RequestReplyWithin(const QByteArray &frame, QByteArray *answer,
                                               int waitMs)
{
    // The wait is counted from before the collector is armed, so its 5000 ms always end before
    // the collector's 91 ticks: silence is an unanswered request even when this thread is slow
    // to wake, never an answer with empty data.
    const QDeadlineTimer deadline(qBound(0, waitMs, int(ReplyWaitMs)), Qt::PreciseTimer);
    m_reply.Reset();
    // Armed and sent in one call to the receiving thread: every hand-over between the threads
    // costs time on a loaded computer, and a run makes one request per block and station.
    OnReceiver([&] {
        m_worker->arm();
        m_worker->send(frame);
    });

    QByteArray text;
    Reply reply = ReplyOf(m_reply.Wait(deadline, m_stop, &text));
    // A collector that delivered (a packet or its own time-out) has disarmed itself already.
    bool overflowed = false;
    if (reply != Reply::Answered)
        OnReceiver([&] {
            m_worker->disarm();
            overflowed = m_worker->overflowed();
        });
    // Silence after a packet too long to be an answer: the station did answer, with too much.
    if (reply == Reply::TimedOut && overflowed)
        reply = Reply::TooLong;
    if (reply == Reply::PortFailed)
        m_open = false;
    if (answer)
        *answer = reply == Reply::Answered ? text : QByteArray();
    return reply;
}

QString TThreadedLine::FailureText() const
{
    return m_reply.Failure();
}

qint64 TThreadedLine::BytesSent() const
{
    qint64 n = 0;
    OnReceiver([&] { n = m_worker->sent(); });
    return n;
}

qint64 TThreadedLine::BytesReceived() const
{
    qint64 n = 0;
    OnReceiver([&] { n = m_worker->received(); });
    return n;
}

void TThreadedLine::Deliver(const QByteArray *packet)
{
    m_reply.Deliver(packet);
}

void TThreadedLine::Fail(const QString &cause)
{
    // A waiting request hears of it at once; the owner at its next exchange, or here when its
    // event loop runs. By then the line may have been opened again: only a line still closed is
    // taken as closed.
    m_reply.Fail(cause);
    QMetaObject::invokeMethod(
        this,
        [this, cause] {
            if (!m_open || TransportOpen())
                return;
            m_open = false;
            emit PortFailed(cause);
        },
        Qt::QueuedConnection);
}

#include "threadedline.moc"
