#pragma once

// A line without a port for transmit runs: the stations are played by a function, or by
// TMemoryStations, stations with memory.

#include "line/line.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>

#include <functional>
#include <optional>

// Stations with memory: they store write frames, except those to the addresses whose writes are
// lost, and answer a read with what they hold, headed as a station answers. A write to FF reaches
// every station known so far (Of makes one known), except where that station misses it.
struct TMemoryStations
{
    QMap<QByteArray, QByteArray> Memory; // station text -> 64 KiB
    QSet<int> LostWrites;
    QMap<QByteArray, QSet<int>> MissedBroadcasts; // station text -> addresses of FF writes missed

    QByteArray &Of(const QByteArray &station);
    void Write(const QByteArray &frame);
    QByteArray Answer(const QByteArray &frame);
};

// Given a read frame, the function Answer gives the answer's data, or nothing for silence (an
// answer longer than the line's collector takes is dropped, as too long). Every frame handed over
// is kept, in order.
class TFakeLine : public ILine
{
public:
    std::function<std::optional<QByteArray>(const QByteArray &)> Answer;
    int FailAfterReads = -1; // the port fails at this read request
    QList<QByteArray> Frames;
    int Reads = 0;
    TMemoryStations *Stations = nullptr; // when set, every frame sent is written to them
    std::function<void()> AfterRead;     // called after each read request
    int FailAtSend = -1;                 // the port fails at this frame handed over (from 1)
    std::function<void()> AfterSend;     // called after each frame handed over

    bool IsOpen() const override { return true; }
    Sent SendFrame(const QByteArray &frame) override;
    Reply RequestReply(const QByteArray &frame, QByteArray *data) override;
    QString FailureText() const override { return m_failure; }
    TLineTrace &Trace() override { return m_trace; }
    // No port behind it: nothing to wait for, to close or to name.
    void Flush(int) override {}
    void Close() override {}
    void SetStopFlag(const std::atomic<int> *) override {}
    QString Name() const override { return {}; }
    bool OverNetwork() const override { return false; }

private:
    TLineTrace m_trace;
    QString m_failure;
    int m_sends = 0;
};
