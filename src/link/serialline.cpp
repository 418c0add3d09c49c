#include "serialline.h"

#include "ascp2.h"
#include "packetcollector.h"
#include "serialport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QTimer>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>
#endif

qintptr LockDevice(const QString &device, PortProblem *problem, QString *cause)
{
#ifdef Q_OS_WIN
    Q_UNUSED(device);
    Q_UNUSED(problem);
    Q_UNUSED(cause);
    return 0;
#else
    const auto fail = [&](int error) {
        *cause = qt_error_string(error);
        switch (error) {
        case ENOENT:
        case ENODEV:
        case ENXIO:
            *problem = PortProblem::Missing;
            break;
        case EACCES:
        case EPERM:
            *problem = PortProblem::Permission;
            break;
        case EBUSY:
            *problem = PortProblem::InUse;
            break;
        default:
            *problem = PortProblem::Other;
        }
        return qintptr(-1);
    };
    // Opening without O_NONBLOCK could wait for a modem's carrier; the lock needs no more.
    const int fd =
        ::open(QFile::encodeName(device).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            *problem = PortProblem::InUse;
            *cause = QStringLiteral("port in use");
            return -1;
        }
        return fail(error);
    }
    return fd;
#endif
}

void UnlockDevice(qintptr lock)
{
#ifndef Q_OS_WIN
    if (lock >= 0)
        ::close(int(lock)); // closing the descriptor releases its flock
#else
    Q_UNUSED(lock);
#endif
}

QString PermissionAdvice(const QString &device)
{
#ifdef Q_OS_WIN
    Q_UNUSED(device);
    return {};
#else
    const QFileInfo info(QFileInfo(device).canonicalFilePath());
    const QString group = info.group();
    if (group.isEmpty() || group == QLatin1String("root"))
        return QCoreApplication::translate("TSerialLine", "請以有權使用此裝置的使用者執行");
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = QCoreApplication::translate("TSerialLine", "<使用者名稱>");
    return QCoreApplication::translate(
               "TSerialLine", "請把使用者加入擁有此裝置的群組 %1（sudo usermod -aG %1 %2），"
                              "然後重新登入")
        .arg(group, user);
#endif
}

namespace {

QString OpenErrorText(const QString &device, PortProblem problem, const QString &cause)
{
    QString sentence;
    switch (problem) {
    case PortProblem::Missing:
        sentence = QCoreApplication::translate("TSerialLine", "找不到通訊埠 %1").arg(device);
        break;
    case PortProblem::InUse:
        sentence =
            QCoreApplication::translate("TSerialLine", "通訊埠 %1 正被其他程式使用").arg(device);
        break;
    case PortProblem::Permission: {
        sentence =
            QCoreApplication::translate("TSerialLine", "沒有開啟通訊埠 %1 的權限").arg(device);
        const QString advice = PermissionAdvice(device);
        if (!advice.isEmpty())
            sentence += QCoreApplication::translate("TSerialLine", "：") + advice;
        break;
    }
    case PortProblem::NotSerial:
        sentence = QCoreApplication::translate("TSerialLine", "%1 不是序列埠").arg(device);
        break;
    case PortProblem::Other:
        sentence = QCoreApplication::translate("TSerialLine", "無法開啟通訊埠 %1").arg(device);
        break;
    }
    return cause.isEmpty() ? sentence : QStringLiteral("%1 (%2)").arg(sentence, cause);
}

// How the port's failure to open reads, after the device's own lock was taken.
PortProblem ProblemOf(const TSerialPort &port)
{
    switch (port.error()) {
    case TSerialPort::DeviceNotFoundError:
        return PortProblem::Missing;
    case TSerialPort::PermissionError:
#ifdef Q_OS_WIN
        return PortProblem::InUse; // Windows denies a port that another program holds
#else
        // Also a lock file of another program, or a port held exclusively.
        return port.errorString().contains(QLatin1String("Permission denied"))
                   ? PortProblem::Permission
                   : PortProblem::InUse;
#endif
    default:
#ifndef Q_OS_WIN
        if (port.errorString() == qt_error_string(ENOTTY))
            return PortProblem::NotSerial;
#endif
        return PortProblem::Other;
    }
}

} // namespace

void DrainOutput(qintptr handle)
{
#ifdef Q_OS_WIN
    FlushFileBuffers(reinterpret_cast<HANDLE>(handle));
#else
    tcdrain(int(handle));
#endif
}

bool PortHungUp(qintptr handle)
{
#ifdef Q_OS_WIN
    Q_UNUSED(handle);
    return true; // a read or write error on Windows means the port is gone
#else
    pollfd fd{int(handle), POLLIN, 0};
    return poll(&fd, 1, 0) < 0 || (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
#endif
}

// Owns the port on the receiving thread. The run's thread reaches it only through blocking
// queued calls, so the port is touched by one thread alone.
class TPortWorker : public QObject
{
    Q_OBJECT
public:
    explicit TPortWorker(TSerialLine *line) : m_line(line), m_port(this), m_collectorTimer(this)
    {
        m_collectorTimer.setSingleShot(true);
        // A coarse timer may fire up to 5 % early, before the run's 5000 ms wait has ended.
        m_collectorTimer.setTimerType(Qt::PreciseTimer);
        connect(&m_port, &TSerialPort::readyRead, this, &TPortWorker::OnReadyRead);
        connect(&m_port, &TSerialPort::bytesWritten, this, &TPortWorker::OnBytesWritten);
        connect(&m_port, &TSerialPort::errorOccurred, this, &TPortWorker::OnError);
        connect(&m_collectorTimer, &QTimer::timeout, this, &TPortWorker::OnCollectorTimeout);
    }

    int open(const QString &device, QString *error);
    void close();
    bool isOpen() const { return m_port.isOpen(); }
    QString deviceName() const { return m_port.portName(); }
    int send(const QByteArray &frame);
    void arm();
    void disarm();
    void flush(int timeoutMs)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (m_port.isOpen() && m_port.bytesToWrite() > 0 && !deadline.hasExpired())
            m_port.waitForBytesWritten(int(deadline.remainingTime()));
        if (m_port.isOpen())
            DrainOutput(m_port.handle());
        m_port.clearError();
    }
    qint64 sent() const { return m_sent; }
    qint64 received() const { return m_received; }

private:
    void OnReadyRead();
    void OnBytesWritten();
    void OnError(TSerialPort::SerialPortError error);
    void OnCollectorTimeout();
    void SetRts(bool on);

    TSerialLine *m_line;
    TSerialPort m_port;
    QTimer m_collectorTimer;
    TPacketCollector m_collector;
    QString m_device;        // as opened
    qintptr m_lock = -1;     // the lock on the device while the port is open
    bool m_rtsWorks = false; // pseudo-terminals and some adapters cannot set RTS
    bool m_rtsRaised = false;
    qint64 m_sent = 0;
    qint64 m_received = 0;
};

int TPortWorker::open(const QString &device, QString *error)
{
    close();
    m_port.setPortName(device);
    m_port.setBaudRate(TSerialPort::Baud9600);
    m_port.setDataBits(TSerialPort::Data8);
    m_port.setParity(TSerialPort::NoParity);
    m_port.setStopBits(TSerialPort::OneStop);
    m_port.setFlowControl(TSerialPort::NoFlowControl);
    PortProblem problem = PortProblem::Other;
    QString cause;
    m_lock = LockDevice(device, &problem, &cause);
    if (m_lock == -1) {
        *error = OpenErrorText(device, problem, cause);
        return int(problem == PortProblem::Missing ? TSerialLine::OpenResult::PortMissing
                                                   : TSerialLine::OpenResult::Failed);
    }
    if (!m_port.open(QIODevice::ReadWrite)) {
        problem = ProblemOf(m_port);
        *error = OpenErrorText(device, problem, m_port.errorString());
        m_port.clearError();
        UnlockDevice(m_lock);
        m_lock = -1;
        return int(problem == PortProblem::Missing ? TSerialLine::OpenResult::PortMissing
                                                   : TSerialLine::OpenResult::Failed);
    }
    // RTS low at rest. Where RTS cannot be set the adapter turns the line round by itself.
    m_device = device;
    m_rtsWorks = m_port.setRequestToSend(false);
    m_port.clearError();
    m_rtsRaised = false;
    m_collector.Forget();
    m_sent = m_received = 0;
    return int(TSerialLine::OpenResult::Opened);
}

void TPortWorker::close()
{
    m_collectorTimer.stop();
    m_collector.Disarm();
    if (m_port.isOpen())
        m_port.close();
    m_port.clearError();
    UnlockDevice(m_lock);
    m_lock = -1;
}

void TPortWorker::SetRts(bool on)
{
    if (!m_rtsWorks || m_rtsRaised == on)
        return;
    if (!m_port.setRequestToSend(on))
        m_port.clearError();
    m_rtsRaised = on;
}

int TPortWorker::send(const QByteArray &frame)
{
    if (!m_port.isOpen())
        return int(ILine::Sent::NotOpen);
    if (TSerialLine::OutputBufferSize - m_port.bytesToWrite() < frame.size())
        return int(ILine::Sent::Dropped);
    SetRts(true);
    m_port.write(frame);
    m_collector.Sent(frame);
    m_sent += frame.size();
    m_line->m_trace.Add(TSerialTrace::Sent, frame);
    return int(ILine::Sent::Queued);
}

void TPortWorker::OnBytesWritten()
{
    if (m_port.bytesToWrite() > 0 || !m_rtsRaised)
        return;
    // Two-wire RS-485: release the line only once the last stop bit has left the wire.
    DrainOutput(m_port.handle());
    SetRts(false);
}

void TPortWorker::arm()
{
    // Whatever arrived while the collector was disarmed (an answer too late for the previous
    // request, noise) is traced and dropped, never taken as this request's answer.
    OnReadyRead();
    m_collector.Arm();
    m_collectorTimer.start(TSerialLine::CollectorTimeoutTicks * TSerialLine::TickMs);
}

void TPortWorker::disarm()
{
    m_collector.Disarm();
    m_collectorTimer.stop();
}

void TPortWorker::OnReadyRead()
{
    if (!m_port.isOpen())
        return;
    const QByteArray data = m_port.readAll();
    if (data.isEmpty())
        return;
    m_received += data.size();
    m_line->m_trace.Add(TSerialTrace::Received, data);
    if (const auto packet = m_collector.Feed(data)) {
        // The collector delivers one packet and is not re-armed by itself.
        m_collectorTimer.stop();
        m_line->Deliver(&*packet);
    }
}

void TPortWorker::OnCollectorTimeout()
{
    if (!m_collector.Armed())
        return;
    m_collector.Disarm();
    m_line->Deliver(nullptr);
}

void TPortWorker::OnError(TSerialPort::SerialPortError error)
{
    switch (error) {
    case TSerialPort::NoError:
    case TSerialPort::UnsupportedOperationError: // RTS on a pseudo-terminal
    case TSerialPort::TimeoutError:
        return;
    case TSerialPort::ReadError:
    case TSerialPort::WriteError:
        // QSerialPort reports a read that found nothing (a spurious wake-up, common on
        // pseudo-terminals) as a read error too; only a line that hung up has failed.
        if (m_port.isOpen() && !PortHungUp(m_port.handle())) {
            m_port.clearError();
            return;
        }
        break;
    default:
        break;
    }
    if (!m_port.isOpen())
        return;
    QString cause = m_port.errorString();
    if (cause.isEmpty())
        cause = QStringLiteral("the serial port stopped working");
    close();
    // Named for the line, as the run's log says it.
    m_line->Fail(
        QCoreApplication::translate("TSerialLine", "通訊埠 %1 故障 (%2)").arg(m_device, cause));
}

TSerialLine::TSerialLine(QObject *parent) : QObject(parent)
{
    m_thread.setObjectName(QStringLiteral("serial receiver"));
    m_worker = new TPortWorker(this);
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
}

TSerialLine::~TSerialLine()
{
    Close();
    m_thread.quit();
    m_thread.wait();
}

TSerialLine::OpenResult TSerialLine::Open(const QString &device, QString *error)
{
    m_reply.ClearFailure();
    QString message;
    int result = int(OpenResult::Failed);
    QMetaObject::invokeMethod(
        m_worker, [&] { result = m_worker->open(device, &message); }, Qt::BlockingQueuedConnection);
    if (error)
        *error = message;
    m_device = OpenResult(result) == OpenResult::Opened ? device : QString();
    return OpenResult(result);
}

QString TSerialLine::Name() const
{
    return IsOpen() ? m_device : QString();
}

void TSerialLine::Close()
{
    QMetaObject::invokeMethod(
        m_worker, [&] { m_worker->close(); }, Qt::BlockingQueuedConnection);
}

void TSerialLine::Flush(int timeoutMs)
{
    QMetaObject::invokeMethod(
        m_worker, [&] { m_worker->flush(timeoutMs); }, Qt::BlockingQueuedConnection);
}

QString TSerialLine::DeviceName() const
{
    QString name;
    QMetaObject::invokeMethod(
        m_worker, [&] { name = m_worker->deviceName(); }, Qt::BlockingQueuedConnection);
    return name;
}

bool TSerialLine::IsOpen() const
{
    bool open = false;
    QMetaObject::invokeMethod(
        m_worker, [&] { open = m_worker->isOpen(); }, Qt::BlockingQueuedConnection);
    return open;
}

ILine::Sent TSerialLine::SendFrame(const QByteArray &frame)
{
    int result = int(Sent::NotOpen);
    QMetaObject::invokeMethod(
        m_worker, [&] { result = m_worker->send(frame); }, Qt::BlockingQueuedConnection);
    return Sent(result);
}

ILine::Reply TSerialLine::RequestReply(const QByteArray &frame, QByteArray *answer)
{
    // The wait is counted from before the collector is armed, so its 5000 ms always end before
    // the collector's 91 ticks: silence is an unanswered request even when this thread is slow
    // to wake, never an answer with empty data.
    const QDeadlineTimer deadline(ReplyWaitMs);
    m_reply.Reset();
    // Armed and sent in one call to the receiving thread: every hand-over between the threads
    // costs time on a loaded computer, and a run makes one request per block and station.
    QMetaObject::invokeMethod(
        m_worker,
        [&] {
            m_worker->arm();
            m_worker->send(frame);
        },
        Qt::BlockingQueuedConnection);

    QByteArray text;
    const Reply reply = ReplyOf(m_reply.Wait(deadline, m_stop, &text));
    // A collector that delivered (a packet or its own time-out) has disarmed itself already.
    if (reply != Reply::Answered)
        QMetaObject::invokeMethod(
            m_worker, [&] { m_worker->disarm(); }, Qt::BlockingQueuedConnection);
    if (answer)
        *answer = reply == Reply::Answered ? text : QByteArray();
    return reply;
}

QString TSerialLine::FailureText() const
{
    return m_reply.Failure();
}

qint64 TSerialLine::BytesSent() const
{
    qint64 n = 0;
    QMetaObject::invokeMethod(
        m_worker, [&] { n = m_worker->sent(); }, Qt::BlockingQueuedConnection);
    return n;
}

qint64 TSerialLine::BytesReceived() const
{
    qint64 n = 0;
    QMetaObject::invokeMethod(
        m_worker, [&] { n = m_worker->received(); }, Qt::BlockingQueuedConnection);
    return n;
}

void TSerialLine::Deliver(const QByteArray *packet)
{
    m_reply.Deliver(packet);
}

void TSerialLine::Fail(const QString &cause)
{
    m_reply.Fail(cause);
    emit PortFailed(cause);
}

#include "serialline.moc"
