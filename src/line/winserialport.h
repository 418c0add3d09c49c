#pragma once

// A COM port on the Win32 communications API, with the part of QSerialPort's interface that the
// serial line and the station simulator use. The port is opened exclusively (a second opener, in
// this program or another, gets PermissionError), configured through its DCB and driven by
// overlapped reads and writes whose completion events wake the thread's event loop, so that, as
// with QSerialPort, readyRead and bytesWritten arrive on the thread that owns the port. A read or
// write that fails (aborted outside a close, a device gone) fails the port at once with the
// system's reason (errorOccurred, ResourceError for a device or handle gone) and closes it,
// dropping what waited to be written; closing gives the port back the DCB and time-outs it had.
// Windows only.

#include <QByteArray>
#include <QIODevice>
#include <QObject>
#include <QString>

class TWinEventWatch;
struct TWinSerialIo;

class TWinSerialPort : public QObject
{
    Q_OBJECT
public:
    enum BaudRate : qint32 { Baud9600 = 9600 };
    enum DataBits { Data8 = 8 };
    enum Parity { NoParity };
    enum StopBits { OneStop };
    enum FlowControl { NoFlowControl };
    enum Direction { Input = 1 };
    enum SerialPortError {
        NoError,
        DeviceNotFoundError,
        PermissionError,
        OpenError,
        WriteError,
        ReadError,
        ResourceError,
        UnsupportedOperationError,
        UnknownError,
        TimeoutError,
        NotOpenError
    };
    Q_ENUM(SerialPortError)

    explicit TWinSerialPort(QObject *parent = nullptr);
    TWinSerialPort(const QString &name, QObject *parent = nullptr);
    ~TWinSerialPort() override;

    // COM3, or \\.\COM3; the prefix that COM10 and above need is added when opening.
    void setPortName(const QString &name) { m_name = name; }
    QString portName() const { return m_name; }
    bool setBaudRate(qint32 baud);
    bool setDataBits(DataBits) { return true; }
    bool setParity(Parity) { return true; }
    bool setStopBits(StopBits) { return true; }
    bool setFlowControl(FlowControl) { return true; }

    bool open(QIODevice::OpenMode mode);
    void close();
    bool isOpen() const;
    // The port's HANDLE, for FlushFileBuffers and the like.
    qintptr handle() const;

    bool setRequestToSend(bool on);
    qint64 write(const QByteArray &data);
    QByteArray readAll();
    // Drops what was received and not yet taken, in the driver and here.
    bool clear(Direction direction);
    qint64 bytesToWrite() const { return m_writeBuffer.size(); }
    bool waitForBytesWritten(int msecs);

    SerialPortError error() const { return m_error; }
    QString errorString() const { return m_errorText; }
    void clearError();

signals:
    void readyRead();
    void bytesWritten(qint64 bytes);
    void errorOccurred(TWinSerialPort::SerialPortError error);

private:
    bool Configure();
    void StartRead();
    void ReadDone();
    void StartWrite();
    void WriteDone();
    void SetError(SerialPortError error, unsigned long code);
    void FailWhileOpen(SerialPortError error, unsigned long code);

    QString m_name;
    qint32 m_baud = Baud9600;
    TWinSerialIo *m_io = nullptr; // the handle and the two overlapped operations while open
    // The events' watches: on threads of their own, never in the system's thread pool (see
    // wineventwatch.h), so none of them runs once the port has closed.
    TWinEventWatch *m_readDone = nullptr;
    TWinEventWatch *m_writeDone = nullptr;
    QByteArray m_readBuffer;  // received, not yet taken by readAll
    QByteArray m_writeBuffer; // handed to write, not yet written; the first m_writing in flight
    qint64 m_writing = 0;
    SerialPortError m_error = NoError;
    QString m_errorText;
};
