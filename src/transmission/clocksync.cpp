/*
 * Writes a time as the clock frame's digits, wraps them in a write to every station and hands the
 * current time's frame to the line.
 */
#include "clocksync.h"

#include "frames/ascp2.h"

QByteArray ClockText(const QDateTime &time)
{
    const QDate date = time.date();
    const QTime clock = time.time();
    // dayOfWeek() runs from Monday 1 to Sunday 7, so Sunday gives 7 % 7 + 1 = 1 and Saturday 7.
    return QStringLiteral("%1%2%3%4%5%6%7")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.dayOfWeek() % 7 + 1, 2, 10, QLatin1Char('0'))
        .arg(clock.hour(), 2, 10, QLatin1Char('0'))
        .arg(clock.minute(), 2, 10, QLatin1Char('0'))
        .arg(clock.second(), 2, 10, QLatin1Char('0'))
        .toLatin1();
}

QByteArray ClockFrame(const QDateTime &time)
{
    return TAscp2(255).WriteFrame(ClockAddress, ClockText(time));
}

TClockSent SendClockFrame(ILine &line)
{
    TClockSent sent;
    sent.Time = QDateTime::currentDateTime();
    sent.Sent = line.SendFrame(ClockFrame(sent.Time)) == ILine::Sent::Queued;
    if (sent.Sent)
        line.Flush();
    return sent;
}
