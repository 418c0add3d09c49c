#pragma once

// Opens the line to the stations from where the settings or the command line say they are: a
// serial device, or a network gateway as host and TCP port. Whoever opens a line this way holds
// an ILine and never needs to know which of the two runs.

#include "line.h"

#include <QString>

#include <memory>
#include <optional>

struct TLineAddress
{
    QString Device; // the serial device; empty when the stations are behind a gateway
    QString Host;   // the gateway
    quint16 Port = 0;

    bool OverNetwork() const { return Device.isEmpty(); }
    // The device, or host:port.
    QString Text() const;
};

// "host:port" ("[::1]:5001" for an IPv6 address) as a gateway's address; nothing, with *error in
// the interface's language, when the host is missing or the port is no number from 1 to 65535.
std::optional<TLineAddress> ParseGateway(const QString &text, QString *error);

// The gateway of the settings: host and port as the file holds them. Nothing, with *error, when
// no host is set or the port is unusable.
std::optional<TLineAddress> GatewayFromSettings(const QString &host, const QString &portText,
                                                QString *error);

// The line to the address, open; or closed with *error (the port's or gateway's sentence, never
// empty; also for a line that opened and failed at once). rtsDirection: whether the program
// switches an RS-485 converter on the serial device by RTS (the settings' "RtsDirection"; the
// transmission's OpenLine without it reads the process's settings file).
std::unique_ptr<ILine> OpenLine(const TLineAddress &address, QString *error, bool rtsDirection);
