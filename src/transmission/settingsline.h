#pragma once

// Where the settings say the stations are, for every window and command that opens the line
// without being told: behind the network gateway ("TCPIP") when the method is TCP/IP, else on the
// serial port remembered by the transmit window ("PortName" where ports are remembered by device,
// else "ComNumber").

#include "line/lineopener.h"

#include "settings/inifile.h"

#include <QString>

#include <memory>
#include <optional>

struct TSettingsLine
{
    bool OverGateway = false; // the method is TCP/IP
    int PortNumber = 0;       // the remembered port, with either method; below 1 when none is
    QString PortDevice;       // the remembered port's device, with either method; empty: none
    // The gateway, or the remembered port's device; nothing when there is none.
    std::optional<TLineAddress> Address;
    // Why there is no address: the gateway's settings cannot be used, or the remembered port
    // names no device on this computer. Empty when no port is remembered at all, which each
    // caller answers in its own way (the port chooser, a message naming --port).
    QString Error;
};

TSettingsLine LineFromSettings(const TIniFile &ini);

// The gateway of the settings whatever the method, for offering it beside the serial ports;
// nothing when no usable one is set.
std::optional<TLineAddress> GatewayOfSettings(const TIniFile &ini);

// The line to the address (as the wire's OpenLine), switching an RS-485 converter by RTS as the
// process's settings file says ("RtsDirection").
std::unique_ptr<ILine> OpenLine(const TLineAddress &address, QString *error);
