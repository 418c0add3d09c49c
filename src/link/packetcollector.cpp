/*
 * Picks one packet out of bytes that may arrive in pieces: Arm starts the search, Feed keeps its
 * place between calls, and a finished packet disarms it until the next Arm.
 */
#include "packetcollector.h"

#include "ascp2.h"

void TPacketCollector::Arm()
{
    m_armed = true;
    m_inPacket = false;
    m_packet.clear();
}

std::optional<QByteArray> TPacketCollector::Feed(const QByteArray &data)
{
    for (char c : data) {
        if (!m_armed)
            return std::nullopt;
        if (!m_inPacket) {
            m_inPacket = c == Frame::SOH;
            continue;
        }
        if (c != Frame::EOT) {
            if (m_packet.size() == MaxPacket) {
                // No answer is this long: drop it and wait for the next SOH.
                m_packet.clear();
                m_packet.squeeze();
                m_inPacket = false;
                ++m_overflows;
                continue;
            }
            m_packet += c;
            continue;
        }
        // What follows the EOT in data is dropped; the packet holds neither its opening SOH nor
        // the EOT.
        m_armed = false;
        return m_packet;
    }
    return std::nullopt;
}
