#pragma once

// The direction of a two-wire RS-485 converter switched by RTS: it drives the line while RTS is
// on and listens otherwise. RTS goes on before a frame is handed to the port and off only once the
// frame's last stop bit has left the wire. That a write has ended, or that tcdrain or
// FlushFileBuffers has returned, only says the driver has taken the bytes: a USB adapter's buffer
// and a UART's FIFO and shift register may still hold some, and dropping RTS then cuts the
// frame's tail (its EOT), so the station ignores the frame. Hence RTS stays on until the driver's
// output queue is empty and the frame's time on the wire has passed since it was handed over (the
// bytes cannot leave faster than the line's speed), and one character time more.
//
// Where the driver switches by itself (Linux's RS-485 mode with RTS on send, Windows'
// RTS_CONTROL_TOGGLE) it is left to the driver, which knows when its shift register is empty. An
// adapter that switches by itself (told by the settings), or a port without RTS (a
// pseudo-terminal), gets no switching at all.

#include <QDeadlineTimer>
#include <QtGlobal>

// What the direction needs of the port: the serial port in the program, a fake in the tests.
class TDirectionPins
{
public:
    virtual ~TDirectionPins() = default;
    // Hands the switching to the driver; false, with the port as it was, where it has no such mode.
    virtual bool DriverSwitches() = 0;
    // False where the port has no RTS to set.
    virtual bool SetRts(bool on) = 0;
    // Returns once the driver's output queue is empty, or at the deadline.
    virtual void WaitQueueEmpty(QDeadlineTimer deadline) = 0;
    // A monotonic clock in microseconds, and a wait until a time of it.
    virtual qint64 NowUs() const;
    virtual void SleepUntilUs(qint64 due);
};

class TRtsDirection
{
public:
    // Who switches: the driver, this class by RTS, or nobody here (the adapter, or no RTS).
    enum class Way { Driver, Rts, None };

    // At open, with RTS off: byRts false leaves RTS alone. bitsPerCharacter counts the start and
    // stop bits (10 for 8N1).
    Way Start(TDirectionPins *pins, bool byRts, qint32 baud, int bitsPerCharacter = 10);
    Way CurrentWay() const { return m_way; }
    // Before bytes are handed to the port: RTS on, and their time on the wire counted from now.
    void Sending(qint64 bytes);
    // The port has handed every byte to the driver: returns once the last stop bit has left the
    // wire, with RTS off.
    void AllHandedOver();
    // At close: RTS off if it was on, nothing more.
    void Stop();

    // The time one character takes on the wire, in microseconds.
    qint64 CharacterUs() const { return m_characterUs; }

private:
    TDirectionPins *m_pins = nullptr;
    Way m_way = Way::None;
    qint64 m_characterUs = 0;
    qint64 m_wireFreeUs = 0; // when the last byte handed over will have left, at the earliest
    bool m_raised = false;
};
