#include "rtsdirection.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

// The longest a driver may take beyond the frame's own time to empty its queue: a USB adapter
// polled every few milliseconds, a loaded computer. Past it RTS is dropped anyway, so that the
// line is never held.
constexpr qint64 QueueGraceMs = 2000;

const QElapsedTimer &Clock()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return clock;
}

} // namespace

qint64 TDirectionPins::NowUs() const
{
    return Clock().nsecsElapsed() / 1000;
}

// A station may answer a millisecond after the frame, so RTS must come down on time: Windows
// sleeps in steps of up to 16 ms, so the last stretch is waited out by yielding.
void TDirectionPins::SleepUntilUs(qint64 due)
{
    constexpr qint64 CoarseUs = 20000;
    for (qint64 left = due - NowUs(); left > 0; left = due - NowUs()) {
        if (left > CoarseUs)
            QThread::msleep(quint64((left - CoarseUs) / 1000));
        else
            QThread::yieldCurrentThread();
    }
}

TRtsDirection::Way TRtsDirection::Start(TDirectionPins *pins, bool byRts, qint32 baud,
                                        int bitsPerCharacter)
{
    m_pins = pins;
    m_raised = false;
    m_wireFreeUs = 0;
    m_characterUs = (qint64(bitsPerCharacter) * 1000000 + baud - 1) / qMax<qint32>(baud, 1);
    if (!byRts)
        m_way = Way::None;
    else if (m_pins->DriverSwitches())
        m_way = Way::Driver;
    else
        m_way = m_pins->SetRts(false) ? Way::Rts : Way::None; // low at rest; none to set: none
    return m_way;
}

void TRtsDirection::Sending(qint64 bytes)
{
    if (m_way != Way::Rts)
        return;
    if (!m_raised)
        m_raised = m_pins->SetRts(true);
    // Bytes handed over while earlier ones are still on the wire follow them.
    m_wireFreeUs = qMax(m_wireFreeUs, m_pins->NowUs()) + bytes * m_characterUs;
}

void TRtsDirection::AllHandedOver()
{
    if (m_way != Way::Rts || !m_raised)
        return;
    m_pins->SleepUntilUs(m_wireFreeUs);
    m_pins->WaitQueueEmpty(QDeadlineTimer(QueueGraceMs));
    // The driver's queue empty can still mean a byte in the UART's shift register.
    m_pins->SleepUntilUs(qMax(m_pins->NowUs(), m_wireFreeUs) + m_characterUs);
    m_pins->SetRts(false);
    m_raised = false;
}

void TRtsDirection::Stop()
{
    if (m_way == Way::Rts && m_raised)
        m_pins->SetRts(false);
    m_raised = false;
    m_way = Way::None;
}
