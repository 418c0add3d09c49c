#pragma once

// One way of reaching the stations' RS-485 line (a serial port, a gateway's TCP connection), as
// TThreadedLine drives it: the transport opens, writes, reads and closes, and says when data came
// or when it failed by itself; the line holds the thread, the packet collector, the trace and the
// counters. A transport lives on the line's receiving thread and is called there only. Opening
// takes what the transport needs (a device, a host and port), so each line class opens its own
// transport through TThreadedLine::OpenTransport.

#include <QByteArray>
#include <QObject>
#include <QString>

class TLineTransport : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool IsOpen() const = 0;
    // Open and still usable for a write. A transport found gone here closes and says so
    // (Failed) before it returns false.
    virtual bool Writable() = 0;
    // What was written and has not left yet.
    virtual qint64 BytesToWrite() const = 0;
    virtual void Write(const QByteArray &frame) = 0;
    // What has come in since the last call; empty while closed.
    virtual QByteArray ReadAll() = 0;
    // Returns once what was written has left (at most timeoutMs).
    virtual void Flush(int timeoutMs) = 0;
    // Closes at the owner's request: no Failed follows. Closing a closed transport does nothing.
    virtual void Close() = 0;

signals:
    void ReadyRead();
    // The transport failed by itself and is closed now; cause is the sentence for the user,
    // naming the port or the gateway.
    void Failed(const QString &cause);
};
