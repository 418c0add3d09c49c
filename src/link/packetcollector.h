#pragma once

// The packet collector: cuts what the line receives into the packets a station answers with. A
// packet starts with SOH and ends with EOT, both left out of it. The collector takes data only
// while armed; it delivers one packet and disarms itself, so bytes that arrive while it is
// disarmed (an answer too late for its request, noise) are never taken as the next answer.
// Pure code on bytes: the receiving thread feeds it.

#include <QByteArray>

#include <optional>

class TPacketCollector
{
public:
    // Arms for one packet; what was collected before is dropped.
    void Arm();
    void Disarm() { m_armed = false; }
    bool Armed() const { return m_armed; }

    // Feeds received bytes; gives the packet once its EOT has arrived (the collector is then
    // disarmed and the rest of data is not looked at).
    std::optional<QByteArray> Feed(const QByteArray &data);

private:
    bool m_armed = false;
    bool m_inPacket = false;
    QByteArray m_packet;
};
