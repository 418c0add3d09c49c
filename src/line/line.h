#pragma once

// What the transmit run, the windows and the command-line tool need of a line to the stations,
// so that they run against a serial port, a network gateway or a stand-in alike and never know
// which. Every call is meant for one thread at a time (the run's, or the one that opened the
// line); nothing here shows a dialog.

#include "linetrace.h"

#include <QByteArray>
#include <QString>

#include <atomic>

class ILine
{
public:
    virtual ~ILine() = default;

    // How long a request waits for its answer.
    static constexpr int ReplyWaitMs = 5000;
    // How long Flush waits at most for what was handed over to leave.
    static constexpr int FlushWaitMs = 5000;

    enum class Sent { Queued, Dropped, NotOpen };
    // TooLong: no answer came but a packet longer than any station's answer, which was dropped.
    enum class Reply { Answered, TimedOut, PortFailed, TooLong };

    // Open as far as its owner has heard: a line that fails by itself says so at the next
    // exchange (NotOpen, PortFailed, with FailureText) or through its owner's event loop, never
    // by closing between two calls of a thread that runs none.
    virtual bool IsOpen() const = 0;
    // Hands the frame to the port when the output buffer has room for it, else drops it without
    // notice (a dropped read frame then simply gets no answer). Never waits for the line.
    virtual Sent SendFrame(const QByteArray &frame) = 0;
    // Arms the collector, sends the read frame and waits at most ReplyWaitMs for the answer.
    // Answered also when the collector's own time-out came first (with empty data). *answer
    // receives the answer as it came, between SOH and EOT (header, STX and data); the caller judges
    // and reduces it (AnswerFitsRequest, AnswerData).
    virtual Reply RequestReply(const QByteArray &frame, QByteArray *answer) = 0;
    // As RequestReply, but the wait for the answer ends after waitMs (at most ReplyWaitMs): for a
    // search of the line, where a station that answers at all answers within milliseconds. A line
    // with no wait of its own (a stand-in) answers as RequestReply does.
    virtual Reply RequestReplyWithin(const QByteArray &frame, QByteArray *answer, int waitMs)
    {
        (void)waitMs;
        return RequestReply(frame, answer);
    }
    // Why the line failed, once RequestReply said PortFailed or the line closed by itself.
    virtual QString FailureText() const = 0;
    virtual TLineTrace &Trace() = 0;

    // Returns once everything handed to the line has left it (at most timeoutMs).
    virtual void Flush(int timeoutMs = FlushWaitMs) = 0;
    virtual void Close() = 0;
    // A flag that, once set (non-zero) from anywhere, a signal handler included, ends a wait for
    // an answer soon (as unanswered). Null: none.
    virtual void SetStopFlag(const std::atomic<int> *flag) = 0;
    // The serial device, or the gateway as host:port; empty while closed.
    virtual QString Name() const = 0;
    // Whether the stations are reached through a network gateway rather than a serial port.
    virtual bool OverNetwork() const = 0;
};
