#include "winserialport.h"

#include "wineventwatch.h"
#include "winioend.h"

#include <QDeadlineTimer>
#include <QTimer>

#include <utility>

#include <windows.h>

// The handle and the state of the two overlapped operations; kept out of the header so that only
// this file includes windows.h.
struct TWinSerialIo
{
    HANDLE Handle = INVALID_HANDLE_VALUE;
    OVERLAPPED Read{};
    OVERLAPPED Write{};
    bool Reading = false;
    bool Writing = false;
    // The port's settings before the open, given back at the close.
    bool Saved = false;
    DCB SavedDcb{};
    COMMTIMEOUTS SavedTimeouts{};
    char Chunk[4096];
};

namespace {

// A read waits for its first byte as long as it takes (no total time-out) and returns once the
// line has been quiet for ReadGapMs after a byte, five characters' time at 9600 baud: an answer
// comes whole or in a few pieces, which the packet collector joins. A read that ended idle after a
// time-out would race an answer arriving as it ends: under Wine such a read ends with
// ERROR_TIMEOUT and the bytes that came meanwhile are lost. Wine returns at the first bytes. A
// read that ends empty all the same is started again, at once or (refused at its start) after
// RetryMs. A write never times out.
constexpr DWORD ReadGapMs = 5;
constexpr int RetryMs = 50;

TWinSerialPort::SerialPortError ErrorOf(TWinIoEnd end, TWinSerialPort::SerialPortError otherwise)
{
    return end == TWinIoEnd::Gone ? TWinSerialPort::ResourceError : otherwise;
}

QString DevicePath(const QString &name)
{
    return name.startsWith(QLatin1String("\\\\.\\")) ? name : QStringLiteral("\\\\.\\") + name;
}

} // namespace

TWinSerialPort::TWinSerialPort(QObject *parent) : QObject(parent) {}

TWinSerialPort::TWinSerialPort(const QString &name, QObject *parent) : QObject(parent), m_name(name)
{
}

TWinSerialPort::~TWinSerialPort()
{
    close();
}

bool TWinSerialPort::setBaudRate(qint32 baud)
{
    m_baud = baud;
    return !isOpen() || Configure();
}

bool TWinSerialPort::isOpen() const
{
    return m_io != nullptr;
}

qintptr TWinSerialPort::handle() const
{
    return m_io ? reinterpret_cast<qintptr>(m_io->Handle) : -1;
}

bool TWinSerialPort::clear(Direction)
{
    m_readBuffer.clear();
    return m_io && PurgeComm(m_io->Handle, PURGE_RXCLEAR);
}

void TWinSerialPort::clearError()
{
    m_error = NoError;
    m_errorText.clear();
}

void TWinSerialPort::SetError(SerialPortError error, unsigned long code)
{
    m_error = error;
    m_errorText = qt_error_string(int(code));
}

bool TWinSerialPort::open(QIODevice::OpenMode mode)
{
    Q_UNUSED(mode); // always read and write
    close();
    clearError();
    const QString path = DevicePath(m_name);
    // No sharing: Windows gives a port to one opener at a time, so the port is this program's
    // alone until it closes it.
    const HANDLE handle =
        CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), GENERIC_READ | GENERIC_WRITE,
                    0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            SetError(DeviceNotFoundError, code);
            break;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
            SetError(PermissionError, code);
            break;
        default:
            SetError(OpenError, code);
        }
        return false;
    }
    m_io = new TWinSerialIo;
    m_io->Handle = handle;
    m_io->Read.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_io->Write.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!m_io->Read.hEvent || !m_io->Write.hEvent || !Configure()) {
        const DWORD code = GetLastError();
        close();
        SetError(OpenError, code);
        return false;
    }
    m_readDone = new TWinEventWatch(m_io->Read.hEvent, this);
    m_writeDone = new TWinEventWatch(m_io->Write.hEvent, this);
    connect(m_readDone, &TWinEventWatch::activated, this, &TWinSerialPort::ReadDone);
    connect(m_writeDone, &TWinEventWatch::activated, this, &TWinSerialPort::WriteDone);
    // Unwatched, the port would never hear of its reads' and writes' ends.
    if (!m_readDone->isEnabled() || !m_writeDone->isEnabled()) {
        close();
        SetError(OpenError, ERROR_NO_SYSTEM_RESOURCES);
        return false;
    }
    StartRead();
    return isOpen();
}

// 8N1 at the chosen speed, no flow control of any kind, DTR on and RTS off at rest, queues of
// 4096 bytes, and reads that return what has arrived.
bool TWinSerialPort::Configure()
{
    const HANDLE handle = m_io->Handle;
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!SetupComm(handle, 4096, 4096) || !GetCommState(handle, &dcb))
        return false;
    if (!m_io->Saved) {
        m_io->SavedDcb = dcb;
        m_io->Saved = GetCommTimeouts(handle, &m_io->SavedTimeouts);
    }
    dcb.BaudRate = DWORD(m_baud);
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
    dcb.fAbortOnError = FALSE;
    if (!SetCommState(handle, &dcb))
        return false;
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = ReadGapMs;
    timeouts.ReadTotalTimeoutMultiplier = 0;
    timeouts.ReadTotalTimeoutConstant = 0;
    if (!SetCommTimeouts(handle, &timeouts))
        return false;
    PurgeComm(handle, PURGE_RXCLEAR | PURGE_TXCLEAR);
    return true;
}

void TWinSerialPort::close()
{
    if (!m_io)
        return;
    // Ends the operations in flight, whichever thread started them (CancelIo cancels only the
    // calling thread's, and a read without a total time-out would then never end), and waits until
    // the system has let go of their buffers. A driver that does not let go within two seconds
    // keeps them: they are left allocated rather than freed under its feet.
    CancelIoEx(m_io->Handle, nullptr);
    const auto released = [](bool pending, HANDLE event) {
        return !pending || WaitForSingleObject(event, 2000) == WAIT_OBJECT_0;
    };
    const bool readReleased = released(m_io->Reading, m_io->Read.hEvent);
    const bool writeReleased = released(m_io->Writing, m_io->Write.hEvent);
    // The cancelled read has just signalled its event: its watch is stopped before the events
    // close, and nothing of it runs after this. close() may run inside a watch's own signal (a
    // port failing as it is read), so the watch itself goes later.
    for (TWinEventWatch *watch : {m_readDone, m_writeDone}) {
        if (watch) {
            watch->setEnabled(false);
            watch->deleteLater();
        }
    }
    m_readDone = m_writeDone = nullptr;
    // The port goes back as it was found (a device that is gone refuses, which changes nothing).
    if (m_io->Saved) {
        SetCommState(m_io->Handle, &m_io->SavedDcb);
        SetCommTimeouts(m_io->Handle, &m_io->SavedTimeouts);
    }
    if (m_io->Handle != INVALID_HANDLE_VALUE)
        CloseHandle(m_io->Handle);
    if (readReleased && writeReleased) {
        if (m_io->Read.hEvent)
            CloseHandle(m_io->Read.hEvent);
        if (m_io->Write.hEvent)
            CloseHandle(m_io->Write.hEvent);
        delete m_io;
    }
    m_io = nullptr;
    m_readBuffer.clear();
    m_writeBuffer.clear();
    m_writing = 0;
}

// The port failed while open (an adapter pulled out). As with QSerialPort the error is told while
// the port is still open, so that its owner can read the cause and close it; it is closed here when
// the owner did not.
void TWinSerialPort::FailWhileOpen(SerialPortError error, unsigned long code)
{
    SetError(error, code);
    emit errorOccurred(error);
    const QString text = m_errorText;
    close();
    m_error = error;
    m_errorText = text;
}

void TWinSerialPort::StartRead()
{
    if (!m_io || m_io->Reading)
        return;
    m_io->Read.Offset = m_io->Read.OffsetHigh = 0;
    // Started or finished at once, the end is told by the event either way.
    if (!ReadFile(m_io->Handle, m_io->Chunk, DWORD(sizeof m_io->Chunk), nullptr, &m_io->Read)) {
        const DWORD code = GetLastError();
        if (code != ERROR_IO_PENDING) {
            const TWinIoEnd end = WinIoEnd(false, code, 0);
            // A read refused at once by its time-out: the next one after a read's wait.
            if (end == TWinIoEnd::NothingYet)
                QTimer::singleShot(RetryMs, this, &TWinSerialPort::StartRead);
            else
                FailWhileOpen(ErrorOf(end, ReadError), code);
            return;
        }
    }
    m_io->Reading = true;
}

void TWinSerialPort::ReadDone()
{
    if (!m_io)
        return;
    if (!m_io->Reading) { // nothing in flight: the event was left set, clear it
        ResetEvent(m_io->Read.hEvent);
        return;
    }
    DWORD count = 0;
    const bool succeeded = GetOverlappedResult(m_io->Handle, &m_io->Read, &count, FALSE);
    const DWORD code = succeeded ? ERROR_SUCCESS : GetLastError();
    const TWinIoEnd end = WinIoEnd(succeeded, code, count);
    if (end == TWinIoEnd::Pending)
        return;
    m_io->Reading = false;
    // Aborted here is never this port's own close, which takes its reads' ends itself.
    if (end == TWinIoEnd::Gone || end == TWinIoEnd::Failed) {
        FailWhileOpen(ErrorOf(end, ReadError), code);
        return;
    }
    ResetEvent(m_io->Read.hEvent);
    if (end == TWinIoEnd::Data)
        m_readBuffer.append(m_io->Chunk, qsizetype(count));
    StartRead();
    if (end == TWinIoEnd::Data)
        emit readyRead();
}

QByteArray TWinSerialPort::readAll()
{
    return std::exchange(m_readBuffer, QByteArray());
}

qint64 TWinSerialPort::write(const QByteArray &data)
{
    if (!m_io) {
        m_error = NotOpenError;
        return -1;
    }
    m_writeBuffer += data;
    StartWrite();
    return data.size();
}

void TWinSerialPort::StartWrite()
{
    if (!m_io || m_io->Writing || m_writeBuffer.isEmpty())
        return;
    m_writing = m_writeBuffer.size();
    m_io->Write.Offset = m_io->Write.OffsetHigh = 0;
    if (!WriteFile(m_io->Handle, m_writeBuffer.constData(), DWORD(m_writing), nullptr,
                   &m_io->Write) &&
        GetLastError() != ERROR_IO_PENDING) {
        const DWORD code = GetLastError();
        FailWhileOpen(ErrorOf(WinIoEnd(false, code, 0), WriteError), code);
        return;
    }
    m_io->Writing = true;
}

void TWinSerialPort::WriteDone()
{
    if (!m_io)
        return;
    if (!m_io->Writing) { // the end of the last write, taken by waitForBytesWritten already
        ResetEvent(m_io->Write.hEvent);
        return;
    }
    DWORD count = 0;
    const bool succeeded = GetOverlappedResult(m_io->Handle, &m_io->Write, &count, FALSE);
    const DWORD code = succeeded ? ERROR_SUCCESS : GetLastError();
    const TWinIoEnd end = WinIoEnd(succeeded, code, count);
    if (end == TWinIoEnd::Pending)
        return;
    m_io->Writing = false;
    // A write that did not end well fails the port, and closing it drops what waits to be
    // written: never sent later, after the run has given up on it. A time-out is no end of a
    // write (none is set), so it fails too.
    if (!succeeded) {
        FailWhileOpen(ErrorOf(end, WriteError), code);
        return;
    }
    ResetEvent(m_io->Write.hEvent);
    m_writeBuffer.remove(0, qMin(qsizetype(count), m_writeBuffer.size()));
    m_writing = 0;
    StartWrite();
    if (count > 0)
        emit bytesWritten(qint64(count));
}

bool TWinSerialPort::waitForBytesWritten(int msecs)
{
    if (!m_io || !m_io->Writing)
        return false;
    const QDeadlineTimer deadline(msecs);
    if (WaitForSingleObject(m_io->Write.hEvent, DWORD(qMax<qint64>(0, deadline.remainingTime()))) !=
        WAIT_OBJECT_0)
        return false;
    WriteDone();
    return true;
}

bool TWinSerialPort::setRequestToSend(bool on)
{
    if (!m_io) {
        m_error = NotOpenError;
        return false;
    }
    if (EscapeCommFunction(m_io->Handle, on ? SETRTS : CLRRTS))
        return true;
    SetError(UnsupportedOperationError, GetLastError());
    return false;
}
