#pragma once

// The line to stations behind a network gateway: an RS-485 line on a serial device server in TCP
// server mode, which passes raw bytes both ways over one TCP connection. Frames, waits and the
// trace are those of the serial line; only the transport differs. Like TSerialLine the socket
// lives on a receiving thread of its own, the packet collector runs there, and the run's thread
// waits for an answer (or its time-out) through a guarded text and an event.

#include "serialline.h"

#include <QObject>
#include <QThread>

class TTcpWorker;

class TTcpLine : public QObject, public ILine
{
    Q_OBJECT
public:
    // How long opening waits for the gateway to accept the connection.
    static constexpr int ConnectWaitMs = 5000;

    explicit TTcpLine(QObject *parent = nullptr);
    ~TTcpLine() override;

    // Connects to the gateway. False with *error, a sentence in the interface's language naming
    // the gateway with the system's cause in parentheses (refused, no such host, no answer in
    // time); the line is then closed.
    [[nodiscard]] bool Open(const QString &host, quint16 port, QString *error = nullptr);
    void Close() override;
    QString Name() const override;
    bool OverNetwork() const override { return true; }
    // Returns once everything handed to the line has been handed to the network.
    void Flush(int timeoutMs = 5000) override;

    bool IsOpen() const override;
    Sent SendFrame(const QByteArray &frame) override;
    Reply RequestReply(const QByteArray &frame, QByteArray *answer) override;
    // Set once the gateway dropped the connection: a sentence naming it and the cause.
    QString FailureText() const override;
    TSerialTrace &Trace() override { return m_trace; }
    void SetStopFlag(const std::atomic<int> *flag) override { m_stop = flag; }

    qint64 BytesSent() const;
    qint64 BytesReceived() const;

private:
    friend class TTcpWorker;
    // Called on the receiving thread.
    void Deliver(const QByteArray *packet);
    void Fail(const QString &cause);
    template <typename F> void OnWorker(F &&call) const;

    QThread m_thread;
    TTcpWorker *m_worker = nullptr;
    TSerialTrace m_trace;

    TReplySlot m_reply;
    const std::atomic<int> *m_stop = nullptr;
};
