#pragma once

// A serial port as the line's transport, with RS-485 direction by RTS. A template on the port's
// class: the program puts the platform's port under it (TSerialPort, in serialline.cpp), the tests
// a fake one that fails as a real port does. Port has the part of QSerialPort's interface that
// TWinSerialPort has too.

#include "linetransport.h"
#include "rtsdirection.h"
#include "serialline.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalBlocker>

// The direction's pins on a port: RTS through the port; the driver's own switching and its output
// queue through the platform's functions on the port's handle.
template <typename Port> class TPortPins final : public TDirectionPins
{
public:
    explicit TPortPins(Port &port) : m_port(port) {}

    bool DriverSwitches() override { return m_driver.Enable(m_port.handle()); }
    bool SetRts(bool on) override
    {
        if (m_port.setRequestToSend(on))
            return true;
        m_port.clearError(); // a port without RTS (a pseudo-terminal) fails nothing
        return false;
    }
    void WaitQueueEmpty(QDeadlineTimer deadline) override
    {
        WaitOutputEmpty(m_port.handle(), deadline);
    }
    // Before the port closes.
    void Restore() { m_driver.Restore(); }

private:
    Port &m_port;
    TDriverDirection m_driver;
};

template <typename Port> class TPortTransport : public TLineTransport
{
public:
    TPortTransport() : m_port(this), m_pins(m_port)
    {
        connect(&m_port, &Port::readyRead, this, &TLineTransport::ReadyRead);
        connect(&m_port, &Port::bytesWritten, this, [this] { OnBytesWritten(); });
        connect(&m_port, &Port::errorOccurred, this,
                [this](typename Port::SerialPortError error) { OnError(error); });
    }

    Port &SerialPort() { return m_port; }
    // After the port has opened as device: drops what waits in the driver and takes the RS-485
    // direction, by RTS when rtsDirection says so.
    TRtsDirection::Way Started(const QString &device, bool rtsDirection)
    {
        // Whatever waits in the driver came before this run (a late answer to a program stopped
        // in its read) and answers none of its requests. A driver that cannot drop it fails
        // nothing.
        {
            const QSignalBlocker quiet(m_port);
            m_port.clear(Port::Input);
        }
        m_device = device;
        const TRtsDirection::Way way = m_direction.Start(&m_pins, rtsDirection, 9600);
        m_port.clearError();
        return way;
    }

    bool IsOpen() const override { return m_port.isOpen(); }
    bool Writable() override { return m_port.isOpen(); }
    qint64 BytesToWrite() const override { return m_port.bytesToWrite(); }
    void Write(const QByteArray &frame) override
    {
        m_direction.Sending(frame.size());
        m_port.write(frame);
    }
    QByteArray ReadAll() override { return m_port.isOpen() ? m_port.readAll() : QByteArray(); }
    void Flush(int timeoutMs) override
    {
        QDeadlineTimer deadline(timeoutMs);
        while (m_port.isOpen() && m_port.bytesToWrite() > 0 && !deadline.hasExpired())
            m_port.waitForBytesWritten(int(deadline.remainingTime()));
        if (m_port.isOpen())
            DrainOutput(m_port.handle());
        m_port.clearError();
    }
    void Close() override
    {
        if (m_port.isOpen()) {
            m_direction.Stop();
            m_pins.Restore();
            m_port.close();
        }
        m_port.clearError();
        Closed();
    }

protected:
    // After every close, the owner's own release (the device's lock).
    virtual void Closed() {}

private:
    void OnBytesWritten()
    {
        if (m_port.bytesToWrite() == 0)
            m_direction.AllHandedOver();
    }

    void OnError(typename Port::SerialPortError error)
    {
        switch (error) {
        case Port::NoError:
        case Port::UnsupportedOperationError: // RTS on a pseudo-terminal
        case Port::TimeoutError:
            return;
        case Port::ReadError:
        case Port::WriteError:
            // QSerialPort reports a read that found nothing (a spurious wake-up, common on
            // pseudo-terminals) as a read error too; only a line that hung up has failed.
            if (m_port.isOpen() && !PortHungUp(m_port.handle())) {
                m_port.clearError();
                return;
            }
            break;
        default:
            break;
        }
        if (!m_port.isOpen())
            return;
        QString cause = m_port.errorString();
        if (cause.isEmpty())
            cause = QCoreApplication::translate("TSerialLine", "通訊埠停止運作");
        Close();
        // Named for the line, as the run's log says it.
        emit Failed(
            QCoreApplication::translate("TSerialLine", "通訊埠 %1 故障 (%2)").arg(m_device, cause));
    }

    Port m_port;
    TPortPins<Port> m_pins;
    TRtsDirection m_direction;
    QString m_device; // as opened
};
