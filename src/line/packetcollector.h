#pragma once

// The packet collector: cuts what the line receives into the packets a station answers with. A
// packet starts with SOH and ends with EOT, both left out of it. The collector takes data only
// while armed; it delivers one packet and disarms itself, so bytes that arrive while it is
// disarmed (an answer too late for its request, noise) are never taken as the next answer.
//
// Many two-wire RS-485 adapters (and some gateways) echo every byte the computer sends. The
// collector is told each frame sent (Sent) and never takes the program's own frame coming back,
// byte for byte, as an answer: it skips it and goes on waiting within the same time-out. A write
// frame coming back is always an echo (a station answers with its read header) and shows that the
// line echoes; from then on the first copy of the read frame just sent is skipped too, and a second
// identical one is the station's answer (a block whose data reads like the count asked for). On a
// line not seen to echo (no write sent yet, as when a run reads before it writes), a packet equal
// to the read frame is its echo too, and shows that the line echoes, unless it asked for two
// bytes: only then could a station's answer have those very digits, and it is taken as the answer.
// Pure code on bytes: the receiving thread feeds it.

#include <QByteArray>
#include <QList>

#include <optional>

class TPacketCollector
{
public:
    // The longest answer a station can give: its read header, STX and the hex digits of the
    // largest count a read frame can ask for (FFFF bytes), with room for header characters of its
    // own. A packet that grows beyond it is no answer (a far end flooding the line): it is dropped
    // and the collector waits for the next SOH, so memory stays bounded whatever arrives.
    static constexpr qsizetype MaxPacket = 2 * 0xFFFF + 1024;
    // How many of the frames sent last are recognised when they come back.
    static constexpr qsizetype OwnFramesKept = 16;

    // Arms for one packet; what was collected before is dropped. The next frame Sent is the
    // request this packet answers.
    void Arm();
    void Disarm() { m_armed = false; }
    bool Armed() const { return m_armed; }

    // A frame (SOH to EOT) the computer has sent.
    void Sent(const QByteArray &frame);
    // A new line (opened again): nothing is known of its echo, no frame was sent on it.
    void Forget();

    // Feeds received bytes; gives the packet once its EOT has arrived (the collector is then
    // disarmed and takes nothing more of data).
    std::optional<QByteArray> Feed(const QByteArray &data);

    // How many packets were dropped for their length since the collector was made.
    int Overflows() const { return m_overflows; }
    // Whether one was dropped since the collector was last armed: a request that then gets no
    // answer was answered with more than any station sends, not left unanswered.
    bool OverflowedSinceArmed() const { return m_overflowedSinceArmed; }
    // Whether the line has been seen to echo what the computer sends.
    bool Echoes() const { return m_echoes; }
    // How many of the program's own frames came back and were skipped.
    int EchoesSkipped() const { return m_echoesSkipped; }

private:
    // Whether a whole packet, received while armed, is the program's own frame coming back.
    bool IsOwnFrame(const QByteArray &packet);
    // Every byte, armed or not, goes through here too: a write frame coming back anywhere shows
    // that the line echoes.
    void Watch(char c);

    bool m_armed = false;
    bool m_inPacket = false;
    QByteArray m_packet;
    int m_overflows = 0;
    bool m_overflowedSinceArmed = false;

    QList<QByteArray> m_own; // the frames sent last, without SOH and EOT, oldest first
    QByteArray m_request;    // the read frame the armed collector waits for an answer to
    bool m_awaitingRequest = false;
    bool m_requestSkipped = false;
    bool m_echoes = false;
    int m_echoesSkipped = 0;
    bool m_watchIn = false;
    QByteArray m_watched;
};
