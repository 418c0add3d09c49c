/*
 * Opens a serial device as the transport of a threaded line and words its failures for the user.
 * TSerialLine::Open runs the transport's Open through OpenTransport; that closes what was open,
 * sets 9600 baud 8N1, takes a lock on the device, opens the port and only then calls Started. The
 * lock is kept until Closed, and a failed opening gives it back. The free functions and
 * TDriverDirection work on the raw handle: they wait for output, tell whether the port is gone and
 * hand RTS switching to the driver.
 */
#include "serialline.h"

#include "serialport.h"
#include "serialtransport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cstring>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <linux/serial.h>
#endif
#endif

// Gives a descriptor holding an exclusive flock, which the caller must hand to UnlockDevice, or -1
// with *problem and *cause set. flock is advisory: it keeps out only programs that take it too. On
// Windows nothing is locked and 0 stands for success, as a port that is held refuses a second
// opening there.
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
        // close may change errno, so the reason flock failed is kept first.
        const int error = errno;
        ::close(fd);
        // This can also be a second opening within this program: a flock belongs to the open file,
        // not to the process.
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
    // 0 is a valid descriptor, so only negative values mean that there is nothing to release.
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
    // Without a known group, or with root's, there is no group a user could sensibly be told to
    // join.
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
        // ENOTTY is what terminal calls give on something that is no terminal, such as a plain
        // file. It is recognised by its text, so this holds only while the port passes the
        // system's message on unaltered.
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

void WaitOutputEmpty(qintptr handle, QDeadlineTimer deadline)
{
#ifdef Q_OS_WIN
    // The queue is asked again at once: RTS must come down within a character of its emptying.
    for (;;) {
        COMSTAT state{};
        DWORD errors = 0;
        // A failed query ends the wait as well: a port that is gone would never report an empty
        // queue.
        if (!ClearCommError(reinterpret_cast<HANDLE>(handle), &errors, &state) ||
            state.cbOutQue == 0 || deadline.hasExpired())
            return;
        QThread::yieldCurrentThread();
    }
#else
    Q_UNUSED(deadline);
    tcdrain(int(handle));
#endif
}

// Asks the driver to switch RTS and believes it only after reading the setting back. On true,
// m_saved holds the earlier state for Restore, or stays empty where nothing was changed. On false,
// a setting that was tried has been put back, so the caller can switch RTS itself.
bool TDriverDirection::Enable(qintptr handle)
{
    m_handle = handle;
    m_saved.clear();
#if defined(Q_OS_WIN)
    const HANDLE port = reinterpret_cast<HANDLE>(handle);
    DCB earlier{};
    // GetCommState needs the structure's size filled in before the call.
    earlier.DCBlength = sizeof earlier;
    if (!GetCommState(port, &earlier))
        return false;
    DCB toggle = earlier;
    toggle.fRtsControl = RTS_CONTROL_TOGGLE;
    DCB now{};
    now.DCBlength = sizeof now;
    // A driver may take the setting without keeping it: only one that reads it back switches.
    if (!SetCommState(port, &toggle) || !GetCommState(port, &now) ||
        now.fRtsControl != RTS_CONTROL_TOGGLE) {
        SetCommState(port, &earlier);
        return false;
    }
    m_saved = QByteArray(reinterpret_cast<const char *>(&earlier), sizeof earlier);
    return true;
#elif defined(Q_OS_LINUX) && defined(TIOCSRS485)
    serial_rs485 earlier{};
    if (ioctl(int(handle), TIOCGRS485, &earlier) != 0)
        return false; // no RS-485 mode in this driver (USB adapters, pseudo-terminals)
    // m_saved stays empty here, so Restore leaves the board's own set-up alone.
    if (earlier.flags & SER_RS485_ENABLED)
        return true; // set up for the board by its maker, with its own polarity and delays
    serial_rs485 mode = earlier;
    // The flags are replaced, not added to, so an earlier RTS-after-send flag does not survive to
    // hold RTS on once the frame is out.
    mode.flags = SER_RS485_ENABLED | SER_RS485_RTS_ON_SEND; // RTS off after the last bit
    mode.delay_rts_before_send = 0;
    mode.delay_rts_after_send = 0;
    serial_rs485 now{};
    // Both flags must read back: the mode enabled without RTS on send would not drive the line
    // during a frame.
    if (ioctl(int(handle), TIOCSRS485, &mode) != 0 || ioctl(int(handle), TIOCGRS485, &now) != 0 ||
        !(now.flags & SER_RS485_ENABLED) || !(now.flags & SER_RS485_RTS_ON_SEND)) {
        ioctl(int(handle), TIOCSRS485, &earlier);
        return false;
    }
    m_saved = QByteArray(reinterpret_cast<const char *>(&earlier), sizeof earlier);
    return true;
#else
    return false;
#endif
}

// Has to run while the handle is still open. Emptying m_saved makes a second call do nothing.
void TDriverDirection::Restore()
{
    if (m_saved.isEmpty())
        return;
#if defined(Q_OS_WIN)
    DCB earlier{};
    memcpy(&earlier, m_saved.constData(), sizeof earlier);
    SetCommState(reinterpret_cast<HANDLE>(m_handle), &earlier);
#elif defined(Q_OS_LINUX) && defined(TIOCSRS485)
    serial_rs485 earlier{};
    // Copied into a real structure rather than cast, since a byte array's data is not promised to
    // be aligned for one.
    memcpy(&earlier, m_saved.constData(), sizeof earlier);
    ioctl(int(m_handle), TIOCSRS485, &earlier);
#endif
    m_saved.clear();
}

bool PortHungUp(qintptr handle)
{
#ifdef Q_OS_WIN
    Q_UNUSED(handle);
    return true; // a read or write error on Windows means the port is gone
#else
    // The zero time-out makes poll look without waiting. Hang-up and error flags are reported
    // though only POLLIN is asked for, and POLLIN alone (data waiting) does not count as hung up.
    pollfd fd{int(handle), POLLIN, 0};
    return poll(&fd, 1, 0) < 0 || (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
#endif
}

// The platform's serial port as the line's transport, holding the device's lock while open.
class TSerialTransport final : public TPortTransport<TSerialPort>
{
public:
    TSerialLine::OpenResult Open(const QString &device, bool rtsDirection, QString *error);

protected:
    void Closed() override
    {
        UnlockDevice(m_lock);
        // Back to -1, so that a later call cannot close a descriptor number the system has since
        // given to another file.
        m_lock = -1;
    }

private:
    qintptr m_lock = -1; // the lock on the device while the port is open
};

TSerialLine::OpenResult TSerialTransport::Open(const QString &device, bool rtsDirection,
                                               QString *error)
{
    // Closing comes first: a lock still held from an earlier opening of the same device would make
    // the flock below fail, and the port would read as used by another program.
    Close();
    TSerialPort &port = SerialPort();
    port.setPortName(device);
    port.setBaudRate(TSerialPort::Baud9600);
    port.setDataBits(TSerialPort::Data8);
    port.setParity(TSerialPort::NoParity);
    port.setStopBits(TSerialPort::OneStop);
    port.setFlowControl(TSerialPort::NoFlowControl);
    PortProblem problem = PortProblem::Other;
    QString cause;
    // Locked before opening, so that a device held by another program that locks it is left alone:
    // opening would already set its speed and lines.
    m_lock = LockDevice(device, &problem, &cause);
    if (m_lock == -1) {
        *error = OpenErrorText(device, problem, cause);
        // A missing device is reported apart from other failures, so the caller can treat an
        // unplugged adapter differently from a refused one.
        return problem == PortProblem::Missing ? TSerialLine::OpenResult::PortMissing
                                               : TSerialLine::OpenResult::Failed;
    }
    if (!port.open(QIODevice::ReadWrite)) {
        problem = ProblemOf(port);
        *error = OpenErrorText(device, problem, port.errorString());
        // Only now, since ProblemOf and errorString above both read the error this clears.
        port.clearError();
        UnlockDevice(m_lock);
        m_lock = -1;
        return problem == PortProblem::Missing ? TSerialLine::OpenResult::PortMissing
                                               : TSerialLine::OpenResult::Failed;
    }
    (void)Started(device, rtsDirection);
    return TSerialLine::OpenResult::Opened;
}

// Delegates so that the one new transport reaches both the base class and m_port, which keeps its
// full type for the call in Open.
TSerialLine::TSerialLine(QObject *parent) : TSerialLine(new TSerialTransport, parent) {}

TSerialLine::TSerialLine(TSerialTransport *port, QObject *parent)
    : TThreadedLine(port, QStringLiteral("serial receiver"), false, parent), m_port(port)
{
}

TSerialLine::OpenResult TSerialLine::Open(const QString &device, QString *error, bool rtsDirection)
{
    // Stands as the result if OpenTransport returns without running the lambda.
    OpenResult result = OpenResult::Failed;
    (void)OpenTransport(
        device,
        [&](QString *message) {
            // The callback can only say whether the port opened; the captured result carries
            // PortMissing past it to the caller.
            result = m_port->Open(device, rtsDirection, message);
            return result == OpenResult::Opened;
        },
        error);
    return result;
}
