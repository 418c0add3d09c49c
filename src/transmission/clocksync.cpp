#include "clocksync.h"

#include "transmitrun.h"

TClockSent SendClockFrame(ILine &line)
{
    TClockSent sent;
    sent.Time = QDateTime::currentDateTime();
    sent.Sent = line.SendFrame(ClockFrame(sent.Time)) == ILine::Sent::Queued;
    if (sent.Sent)
        line.Flush();
    return sent;
}
