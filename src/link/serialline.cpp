#include "serialline.h"

#include "linetransport.h"
#include "serialport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalBlocker>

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
            *cause = QCoreApplication::translate("TSerialLine", "已被鎖定");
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
        sentence = QCoreApplication::translate("TSerialLine", "%1 不是串列埠").arg(device);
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

// The platform's serial port as the line's transport, with RS-485 direction control by RTS:
// raised for a write, released once the last stop bit has left the wire.
class TSerialTransport final : public TLineTransport
{
    Q_OBJECT
public:
    TSerialTransport() : m_port(this)
    {
        connect(&m_port, &TSerialPort::readyRead, this, &TLineTransport::ReadyRead);
        connect(&m_port, &TSerialPort::bytesWritten, this, &TSerialTransport::OnBytesWritten);
        connect(&m_port, &TSerialPort::errorOccurred, this, &TSerialTransport::OnError);
    }

    TSerialLine::OpenResult Open(const QString &device, QString *error);

    bool IsOpen() const override { return m_port.isOpen(); }
    bool Writable() override { return m_port.isOpen(); }
    qint64 BytesToWrite() const override { return m_port.bytesToWrite(); }
    void Write(const QByteArray &frame) override
    {
        SetRts(true);
        m_port.write(frame);
    }
    QByteArray ReadAll() override { return m_port.isOpen() ? m_port.readAll() : QByteArray(); }
    void Flush(int timeoutMs) override
    {
        QDeadlineTimer deadline(timeoutMs);
        while (m_port.isOpen() && m_port.bytesToWrite() > 0 && !deadline.hasExpired())
            m_port.waitForBytesWritten(int(deadline.remainingTime()));
        if (m_port.isOpen())
            DrainOutput(m_port.handle());
        m_port.clearError();
    }
    void Close() override
    {
        if (m_port.isOpen())
            m_port.close();
        m_port.clearError();
        UnlockDevice(m_lock);
        m_lock = -1;
    }

private:
    void OnBytesWritten();
    void OnError(TSerialPort::SerialPortError error);
    void SetRts(bool on);

    TSerialPort m_port;
    QString m_device;        // as opened
    qintptr m_lock = -1;     // the lock on the device while the port is open
    bool m_rtsWorks = false; // pseudo-terminals and some adapters cannot set RTS
    bool m_rtsRaised = false;
};

TSerialLine::OpenResult TSerialTransport::Open(const QString &device, QString *error)
{
    Close();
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
        return problem == PortProblem::Missing ? TSerialLine::OpenResult::PortMissing
                                               : TSerialLine::OpenResult::Failed;
    }
    if (!m_port.open(QIODevice::ReadWrite)) {
        problem = ProblemOf(m_port);
        *error = OpenErrorText(device, problem, m_port.errorString());
        m_port.clearError();
        UnlockDevice(m_lock);
        m_lock = -1;
        return problem == PortProblem::Missing ? TSerialLine::OpenResult::PortMissing
                                               : TSerialLine::OpenResult::Failed;
    }
    // Whatever waits in the driver came before this run (a late answer to a program stopped in
    // its read) and answers none of its requests. A driver that cannot drop it fails nothing.
    {
        const QSignalBlocker quiet(m_port);
        m_port.clear(TSerialPort::Input);
    }
    // RTS low at rest. Where RTS cannot be set the adapter turns the line round by itself.
    m_device = device;
    m_rtsWorks = m_port.setRequestToSend(false);
    m_port.clearError();
    m_rtsRaised = false;
    return TSerialLine::OpenResult::Opened;
}

void TSerialTransport::SetRts(bool on)
{
    if (!m_rtsWorks || m_rtsRaised == on)
        return;
    if (!m_port.setRequestToSend(on))
        m_port.clearError();
    m_rtsRaised = on;
}

void TSerialTransport::OnBytesWritten()
{
    if (m_port.bytesToWrite() > 0 || !m_rtsRaised)
        return;
    // Two-wire RS-485: release the line only once the last stop bit has left the wire.
    DrainOutput(m_port.handle());
    SetRts(false);
}

void TSerialTransport::OnError(TSerialPort::SerialPortError error)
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
        cause = QCoreApplication::translate("TSerialLine", "通訊埠停止運作");
    Close();
    // Named for the line, as the run's log says it.
    emit Failed(
        QCoreApplication::translate("TSerialLine", "通訊埠 %1 故障 (%2)").arg(m_device, cause));
}

TSerialLine::TSerialLine(QObject *parent) : TSerialLine(new TSerialTransport, parent) {}

TSerialLine::TSerialLine(TSerialTransport *port, QObject *parent)
    : TThreadedLine(port, QStringLiteral("serial receiver"), false, parent), m_port(port)
{
}

TSerialLine::OpenResult TSerialLine::Open(const QString &device, QString *error)
{
    OpenResult result = OpenResult::Failed;
    (void)OpenTransport(
        device,
        [&](QString *message) {
            result = m_port->Open(device, message);
            return result == OpenResult::Opened;
        },
        error);
    return result;
}

#include "serialline.moc"
