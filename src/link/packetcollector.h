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
    // The longest answer a station can give: its read header, STX and the hex digits of the
    // largest count a read frame can ask for (FFFF bytes), with room for header characters of its
    // own. A packet that grows beyond it is no answer (a far end flooding the line): it is dropped
    // and the collector waits for the next SOH, so memory stays bounded whatever arrives.
    static constexpr qsizetype MaxPacket = 2 * 0xFFFF + 1024;

    // Arms for one packet; what was collected before is dropped.
    void Arm();
    void Disarm() { m_armed = false; }
    bool Armed() const { return m_armed; }

    // Feeds received bytes; gives the packet once its EOT has arrived (the collector is then
    // disarmed and the rest of data is not looked at).
    std::optional<QByteArray> Feed(const QByteArray &data);

    // How many packets were dropped for their length since the collector was made.
    int Overflows() const { return m_overflows; }

private:
    bool m_armed = false;
    bool m_inPacket = false;
    QByteArray m_packet;
    int m_overflows = 0;
};
