#pragma once

// The serial port chooser: the ports of this computer as its system names them ("USB Serial Port
// (COM5)", "FTDI FT232R USB UART (ttyUSB0)"), listed at once without opening any (portlist.h),
// and the network gateway of the settings where one is set. Clicking an entry (or Enter on it)
// chooses it; a port that cannot be opened says so when the transmit window opens it. With
// nothing to list it says so and ends with Abort.

#include "line/portlist.h"

#include <QDialog>

#include <functional>

class QListWidget;
class QListWidgetItem;

// Icons, 32 x 32: 0 a serial port, 1 a port that cannot be opened, 2 a network gateway.
QIcon PortIcon(int index);

class TPortChooser : public QDialog
{
    Q_OBJECT
public:
    enum Result { Cancel = QDialog::Rejected, Ok = QDialog::Accepted, Abort = 2 };

    // showError shows "No available port for open." (the application's error box).
    TPortChooser(std::function<void(const QString &)> showError, QWidget *parent = nullptr);

    // Offers the gateway (host:port) after the ports.
    void OfferGateway(const QString &address);
    // The entry shown selected when the list is filled: the gateway, or the port of the device.
    void SetCurrent(const QString &device, bool gateway);
    // Fills the list from the system's ports; opens none.
    void List();

    // The port chosen, with its system's names; empty when the gateway was chosen.
    const TPortInfo &ChosenPort() const { return m_chosen; }
    bool GatewayChosen() const { return m_gatewayChosen; }
    QListWidget *PortListView() const { return m_list; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void PortListViewSelectItem(QListWidgetItem *item);

    std::function<void(const QString &)> m_showError;
    QListWidget *m_list;
    QList<TPortInfo> m_ports;
    QString m_gateway;
    QString m_current;
    bool m_currentGateway = false;
    TPortInfo m_chosen;
    bool m_gatewayChosen = false;
};
