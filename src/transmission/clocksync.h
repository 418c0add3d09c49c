#pragma once

// Setting the stations' clocks: the clock frame, a write of this computer's time to every station
// at once (a broadcast, which no station answers). The transmit window's 對時, 網路對時 and
// orvel-cli sync-clock all send it this way.

#include "line/line.h"

#include <QByteArray>
#include <QDateTime>

// "%04d%02d%02d%02d%02d%02d%02d" of year, month, day, weekday (1 = Sunday to 7 = Saturday), hour,
// minute, second; milliseconds dropped.
QByteArray ClockText(const QDateTime &time);
// The clock frame: a write of the clock text to address 0x0010 for every station (FF).
QByteArray ClockFrame(const QDateTime &time);
constexpr int ClockAddress = 0x0010;

struct TClockSent
{
    QDateTime Time;    // the time the frame carries: this computer's clock when it was made
    bool Sent = false; // the line took the frame; else FailureText() of the line may say why
};

// Hands the clock frame of the time now to the open line and, once it took it, waits until the
// frame has left the line, so that the caller may close the line at once.
TClockSent SendClockFrame(ILine &line);
