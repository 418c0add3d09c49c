#pragma once

// The line to stations behind a network gateway: an RS-485 line on a serial device server in TCP
// server mode, which passes raw bytes both ways over one TCP connection. Frames, waits, the
// receiving thread and the trace are those of every threaded line; this class only connects.

#include "threadedline.h"

#include <QString>

class TTcpTransport;

class TTcpLine final : public TThreadedLine
{
    Q_OBJECT
public:
    // How long opening waits for the gateway to accept the connection.
    static constexpr int ConnectWaitMs = 5000;

    explicit TTcpLine(QObject *parent = nullptr);

    // Connects to the gateway. False with *error, a sentence in the interface's language naming
    // the gateway with the system's cause in parentheses (refused, no such host, no answer in
    // time, closed again at once); the line is then closed. Once the gateway drops the
    // connection, FailureText names it and the cause.
    [[nodiscard]] bool Open(const QString &host, quint16 port, QString *error = nullptr);

private:
    TTcpLine(TTcpTransport *socket, QObject *parent);

    TTcpTransport *m_socket; // on the receiving thread, owned there
};
