#include "packetcollector.h"

#include "frames/ascp2.h"

namespace {

// A frame's text between SOH and EOT.
QByteArray Inner(const QByteArray &frame)
{
    return frame.size() >= 2 ? frame.mid(1, frame.size() - 2) : QByteArray();
}

bool IsWrite(const QByteArray &inner)
{
    return inner.size() > 2 && inner[2] == 'W';
}

// The byte count a read frame's text asks for (station, "R", address, STX, four hex digits), -1
// when it holds none.
int CountAsked(const QByteArray &inner)
{
    bool ok = false;
    const int count = inner.size() == 12 ? inner.mid(8).toInt(&ok, 16) : -1;
    return ok ? count : -1;
}

} // namespace

void TPacketCollector::Arm()
{
    m_armed = true;
    m_inPacket = false;
    m_packet.clear();
    m_overflowedSinceArmed = false;
    m_request.clear();
    m_awaitingRequest = true;
    m_requestSkipped = false;
}

void TPacketCollector::Sent(const QByteArray &frame)
{
    const QByteArray inner = Inner(frame);
    if (m_awaitingRequest) {
        m_request = inner;
        m_awaitingRequest = false;
    }
    m_own.append(inner);
    if (m_own.size() > OwnFramesKept)
        m_own.removeFirst();
}

void TPacketCollector::Forget()
{
    Disarm();
    m_own.clear();
    m_request.clear();
    m_echoes = false;
    m_watchIn = false;
    m_watched.clear();
}

void TPacketCollector::Watch(char c)
{
    if (!m_watchIn) {
        m_watchIn = c == Frame::SOH;
        m_watched.clear();
        return;
    }
    if (c != Frame::EOT) {
        if (m_watched.size() < MaxPacket)
            m_watched += c;
        return;
    }
    m_watchIn = false;
    if (IsWrite(m_watched) && m_own.contains(m_watched))
        m_echoes = true;
}

bool TPacketCollector::IsOwnFrame(const QByteArray &packet)
{
    if (!m_own.contains(packet))
        return false;
    if (IsWrite(packet))
        return true;
    // A read frame: an echo on a line known to echo, and the request just sent only once.
    if (!m_echoes) {
        // Not yet seen to echo (nothing written since the line opened): the request coming back
        // is its echo when a station could not answer with those bytes, its data being the
        // count's four digits where the answer has two per byte asked for.
        if (packet != m_request || CountAsked(packet) == 2)
            return false;
        m_echoes = true;
        m_requestSkipped = true;
        return true;
    }
    if (packet != m_request)
        return true;
    if (m_requestSkipped)
        return false;
    m_requestSkipped = true;
    return true;
}

std::optional<QByteArray> TPacketCollector::Feed(const QByteArray &data)
{
    std::optional<QByteArray> delivered;
    for (char c : data) {
        Watch(c);
        if (!m_armed)
            continue;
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
                m_overflowedSinceArmed = true;
                continue;
            }
            m_packet += c;
            continue;
        }
        m_inPacket = false;
        if (IsOwnFrame(m_packet)) {
            // The program's own frame coming back: the wait for the answer goes on.
            ++m_echoesSkipped;
            m_packet.clear();
            continue;
        }
        m_armed = false;
        delivered = m_packet;
    }
    return delivered;
}
