/*
 * Runs one TCP connection on a receiving thread and lets the run's thread use it through plain
 * blocking calls. TTcpLine posts each operation to the worker and waits until it is done; once the
 * thread runs, the socket, timer, collector and counters are touched only there, so they need no
 * lock. A request arms the collector, writes the frame and waits on m_reply, which the worker
 * fills with a packet, a time-out or a failure. m_open decides whether a disconnection is reported
 * or ignored.
 */
#include "tcpline.h"

#include "packetcollector.h"

#include <QDeadlineTimer>
#include <QMutexLocker>
#include <QTcpSocket>
#include <QTimer>

// Owns the socket on the receiving thread; the run's thread reaches it only through blocking
// queued calls.
class TTcpWorker : public QObject
{
    Q_OBJECT
public:
    // The socket and the timer are children of the worker, so moveToThread takes them along;
    // without a parent they would stay behind on the creating thread.
    explicit TTcpWorker(TTcpLine *line) : m_line(line), m_socket(this), m_collectorTimer(this)
    {
        m_collectorTimer.setSingleShot(true);
        m_collectorTimer.setTimerType(Qt::PreciseTimer);
        connect(&m_socket, &QTcpSocket::readyRead, this, &TTcpWorker::OnReadyRead);
        connect(&m_socket, &QTcpSocket::errorOccurred, this, &TTcpWorker::OnDropped);
        connect(&m_socket, &QTcpSocket::disconnected, this, &TTcpWorker::OnDropped);
        connect(&m_collectorTimer, &QTimer::timeout, this, &TTcpWorker::OnCollectorTimeout);
    }

    QString open(const QString &host, quint16 port)
    {
        close();
        m_socket.connectToHost(host, port);
        if (!m_socket.waitForConnected(TTcpLine::ConnectWaitMs)) {
            const QString message = OpenErrorText(host, port);
            m_socket.abort();
            return message;
        }
        // Set before the state check below, because DroppedText names the gateway from it.
        m_name = QStringLiteral("%1:%2").arg(host, QString::number(port));
        if (m_socket.state() != QAbstractSocket::ConnectedState) {
            // Accepted and closed again before the line was ready.
            m_socket.abort();
            return DroppedText(QStringLiteral("connection closed"));
        }
        // Frames are small and a station waits for each: no coalescing of writes.
        m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_open = true;
        m_collector.Forget();
        m_sent = m_received = 0;
        return {};
    }

    void close()
    {
        m_collectorTimer.stop();
        m_collector.Disarm();
        m_open = false; // a disconnection from now on is ours, not a failure
        if (m_socket.state() != QAbstractSocket::UnconnectedState) {
            m_socket.disconnectFromHost(); // what was written still goes out
            // The disconnect can finish at once when nothing is left to write, and waiting on an
            // unconnected socket fails. abort() then cuts off whatever takes longer than a second.
            if (m_socket.state() != QAbstractSocket::UnconnectedState)
                m_socket.waitForDisconnected(1000);
            m_socket.abort();
        }
    }

    bool isOpen() const { return m_open; }
    QString name() const { return m_open ? m_name : QString(); }

    int send(const QByteArray &frame)
    {
        if (!m_open)
            return int(ILine::Sent::NotOpen);
        if (m_socket.state() != QAbstractSocket::ConnectedState) {
            OnDropped(); // gone without a word yet: said now, with the gateway's name
            return int(ILine::Sent::NotOpen);
        }
        // A frame goes in whole or not at all: with 10 bytes of room left, an 11-byte frame is
        // dropped and nothing of it is written.
        if (TSerialLine::OutputBufferSize - m_socket.bytesToWrite() < frame.size())
            return int(ILine::Sent::Dropped);
        m_socket.write(frame);
        m_collector.Sent(frame);
        m_sent += frame.size();
        m_line->m_trace.Add(TSerialTrace::Sent, frame);
        return int(ILine::Sent::Queued);
    }

    void flush(int timeoutMs)
    {
        QDeadlineTimer deadline(timeoutMs);
        // One wait may end after part of the data, hence the loop; a connection lost meanwhile
        // clears m_open through OnDropped and ends it before the deadline.
        while (m_open && m_socket.bytesToWrite() > 0 && !deadline.hasExpired())
            m_socket.waitForBytesWritten(int(deadline.remainingTime()));
    }

    void arm()
    {
        OnReadyRead(); // what came while disarmed is traced and dropped
        m_collector.Arm();
        m_collectorTimer.start(TSerialLine::CollectorTimeoutTicks * TSerialLine::TickMs);
    }

    void disarm()
    {
        m_collector.Disarm();
        m_collectorTimer.stop();
    }

    qint64 sent() const { return m_sent; }
    qint64 received() const { return m_received; }

private:
    QString OpenErrorText(const QString &host, quint16 port) const
    {
        const QString gateway = QStringLiteral("%1:%2").arg(host, QString::number(port));
        QString sentence;
        switch (m_socket.error()) {
        case QAbstractSocket::ConnectionRefusedError:
            sentence = TTcpLine::tr("閘道器 %1 拒絕連線").arg(gateway);
            break;
        case QAbstractSocket::HostNotFoundError:
            sentence = TTcpLine::tr("找不到閘道器 %1").arg(gateway);
            break;
        case QAbstractSocket::SocketTimeoutError:
            sentence = TTcpLine::tr("閘道器 %1 沒有回應連線").arg(gateway);
            break;
        default:
            sentence = TTcpLine::tr("無法連線到閘道器 %1").arg(gateway);
        }
        return QStringLiteral("%1 (%2)").arg(sentence, m_socket.errorString());
    }

    void OnReadyRead()
    {
        if (!m_socket.isOpen())
            return;
        const QByteArray data = m_socket.readAll();
        if (data.isEmpty())
            return;
        m_received += data.size();
        m_line->m_trace.Add(TSerialTrace::Received, data);
        if (const auto packet = m_collector.Feed(data)) {
            m_collectorTimer.stop();
            // The packet lives only until this block ends, so the pointer must not be kept beyond
            // the call.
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

    // The gateway closed the connection, or the network failed under it.
    void OnDropped()
    {
        // One loss can raise both errorOccurred and disconnected, and send() may get here first;
        // close() clears m_open, so Fail is reached once per connection.
        if (!m_open)
            return;
        OnReadyRead(); // an answer that came just before the end still counts
        // A socket that has met no error reports UnknownSocketError, so a plain text stands in for
        // the cause.
        const QString cause = m_socket.error() == QAbstractSocket::UnknownSocketError
                                  ? QStringLiteral("connection closed")
                                  : m_socket.errorString();
        const QString text = DroppedText(cause);
        close();
        m_line->Fail(text);
    }

    QString DroppedText(const QString &cause) const
    {
        return QStringLiteral("%1 (%2)").arg(TTcpLine::tr("閘道器 %1 中斷連線").arg(m_name), cause);
    }

    TTcpLine *m_line;
    QTcpSocket m_socket;
    QTimer m_collectorTimer;
    TPacketCollector m_collector;
    QString m_name;
    bool m_open = false;
    qint64 m_sent = 0;
    qint64 m_received = 0;
};

TTcpLine::TTcpLine(QObject *parent) : QObject(parent)
{
    m_thread.setObjectName(QStringLiteral("gateway receiver"));
    m_worker = new TTcpWorker(this);
    m_worker->moveToThread(&m_thread);
    // The worker has no parent, as moveToThread requires, so it is deleted when its thread
    // finishes.
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
}

TTcpLine::~TTcpLine()
{
    // Close() needs the worker's event loop, so it comes before quit(); after the loop has ended,
    // the blocking call would not return.
    Close();
    m_thread.quit();
    m_thread.wait();
}

// The calling thread stands still until the call has run, so the lambdas can capture locals by
// reference. Used on the receiving thread itself it would deadlock, so Deliver and Fail go
// straight to m_reply.
template <typename F> void TTcpLine::OnWorker(F &&call) const
{
    QMetaObject::invokeMethod(m_worker, std::forward<F>(call), Qt::BlockingQueuedConnection);
}

bool TTcpLine::Open(const QString &host, quint16 port, QString *error)
{
    // Cleared before connecting, so that a failure of the new connection is not wiped.
    m_reply.ClearFailure();
    QString message;
    OnWorker([&] { message = m_worker->open(host, port); });
    if (error)
        *error = message;
    return message.isEmpty();
}

void TTcpLine::Close()
{
    OnWorker([&] { m_worker->close(); });
}

QString TTcpLine::Name() const
{
    QString name;
    OnWorker([&] { name = m_worker->name(); });
    return name;
}

void TTcpLine::Flush(int timeoutMs)
{
    OnWorker([&] { m_worker->flush(timeoutMs); });
}

bool TTcpLine::IsOpen() const
{
    bool open = false;
    OnWorker([&] { open = m_worker->isOpen(); });
    return open;
}

ILine::Sent TTcpLine::SendFrame(const QByteArray &frame)
{
    int result = int(Sent::NotOpen);
    OnWorker([&] { result = m_worker->send(frame); });
    return Sent(result);
}

ILine::Reply TTcpLine::RequestReply(const QByteArray &frame, QByteArray *answer)
{
    // As on the serial line: the wait is counted from before the collector is armed.
    const QDeadlineTimer deadline(TSerialLine::ReplyWaitMs);
    // Reset before the frame goes out; later it could wipe an answer already delivered.
    m_reply.Reset();
    // Arming comes first because arm() reads out and drops what is waiting; after the send, that
    // could be the answer itself.
    OnWorker([&] {
        m_worker->arm();
        m_worker->send(frame);
    });

    QByteArray text;
    const Reply reply = ReplyOf(m_reply.Wait(deadline, m_stop, &text));
    if (reply != Reply::Answered) // else the collector has disarmed itself
        OnWorker([&] { m_worker->disarm(); });
    if (answer)
        *answer = reply == Reply::Answered ? text : QByteArray();
    return reply;
}

QString TTcpLine::FailureText() const
{
    return m_reply.Failure();
}

// The counter is a plain integer, so it is read on the thread that changes it, at the price of
// waiting for that thread.
qint64 TTcpLine::BytesSent() const
{
    qint64 n = 0;
    OnWorker([&] { n = m_worker->sent(); });
    return n;
}

qint64 TTcpLine::BytesReceived() const
{
    qint64 n = 0;
    OnWorker([&] { n = m_worker->received(); });
    return n;
}

void TTcpLine::Deliver(const QByteArray *packet)
{
    m_reply.Deliver(packet);
}

void TTcpLine::Fail(const QString &cause)
{
    m_reply.Fail(cause);
}

#include "tcpline.moc"
