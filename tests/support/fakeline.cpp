/*
 * Plays a serial line in memory. A read request passes through the same send path as a write, so
 * both are counted, kept and traced before the answer is computed. The station memory takes up
 * write frames only, and later reads return what it then holds.
 */
#include "fakeline.h"

#include "line/packetcollector.h"

QByteArray &TMemoryStations::Of(const QByteArray &station)
{
    if (!Memory.contains(station))
        Memory[station] = QByteArray(0x10000, char(0xFF));
    return Memory[station];
}

void TMemoryStations::Write(const QByteArray &frame)
{
    const int address = frame.mid(4, 4).toInt(nullptr, 16);
    // Reads arrive here too. A lost write is matched by its start address alone and dropped whole.
    if (frame.at(3) != 'W' || LostWrites.contains(address))
        return;
    const QByteArray bytes = QByteArray::fromHex(frame.mid(9, frame.size() - 10));
    const QByteArray station = frame.mid(1, 2);
    if (station == "FF") {
        // FF is skipped here because its own memory is written below.
        for (auto it = Memory.begin(); it != Memory.end(); ++it)
            if (it.key() != station && !MissedBroadcasts.value(it.key()).contains(address))
                it->replace(address, bytes.size(), bytes);
    }
    Of(station).replace(address, bytes.size(), bytes);
}

QByteArray TMemoryStations::Answer(const QByteArray &frame)
{
    const int address = frame.mid(4, 4).toInt(nullptr, 16);
    const int count = frame.mid(9, 4).toInt(nullptr, 16);
    return frame.mid(1, 7) + '\x02' + Of(frame.mid(1, 2)).mid(address, count).toHex().toUpper();
}

ILine::Sent TFakeLine::SendFrame(const QByteArray &frame)
{
    // Counts from 1, read frames included; a failing send is neither kept nor stored.
    if (++m_sends == FailAtSend) {
        m_failure = QStringLiteral("Input/output error");
        return Sent::NotOpen;
    }
    Frames << frame;
    // Runs before the stations store the frame, so a hook can still change LostWrites for it.
    if (AfterSend)
        AfterSend();
    m_trace.Add(TLineTrace::Sent, frame);
    if (Stations)
        Stations->Write(frame);
    return Sent::Queued;
}

ILine::Reply TFakeLine::RequestReply(const QByteArray &frame, QByteArray *data)
{
    // Counts from 0: FailAfterReads = 2 lets two reads through and fails the third, unsent.
    if (Reads++ == FailAfterReads) {
        m_failure = QStringLiteral("Input/output error");
        return Reply::PortFailed;
    }
    SendFrame(frame);
    auto reply = Answer(frame);
    // A packet longer than any answer is dropped by the line's collector, as on a real line.
    const bool tooLong = reply && reply->size() > TPacketCollector::MaxPacket;
    if (tooLong)
        reply.reset();
    *data = reply.value_or(QByteArray());
    if (AfterRead)
        AfterRead();
    return tooLong ? Reply::TooLong : reply ? Reply::Answered : Reply::TimedOut;
}
