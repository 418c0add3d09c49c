/*
 * Draws the icons of the chooser's entries and runs the dialog in which one is picked.
 * OfferGateway and SetCurrent only store what they are given, so they have to be called before the
 * dialog is shown: showEvent runs List, which reads them. List gives each row a number that leads
 * back into m_ports, or -1 for the gateway. A click or an activation turns that number into
 * m_gatewayChosen and m_chosen and ends the dialog with Ok; a cancelled dialog leaves both as they
 * were.
 */
#include "portchooser.h"

#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

QIcon PortIcon(int index)
{
    QPixmap pixmap(32, 32);
    // A new pixmap has undefined pixels, so it is cleared before the shapes are drawn on it.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    if (index == 2) {
        // A gateway: a box on the network, its cable and two lights.
        p.setBrush(QColor(0x40, 0x70, 0xC0));
        p.drawRoundedRect(QRectF(4, 8, 24, 12), 2, 2);
        p.setBrush(QColor(0x60, 0xE0, 0x60));
        p.drawEllipse(QPointF(9, 14), 1.5, 1.5);
        p.drawEllipse(QPointF(14, 14), 1.5, 1.5);
        p.drawLine(QPointF(16, 20), QPointF(16, 28));
        p.drawLine(QPointF(8, 28), QPointF(24, 28));
        return QIcon(pixmap);
    }
    // A D-sub connector: green when usable, grey with a red cross when not.
    p.setBrush(index == 0 ? QColor(0x40, 0xA0, 0x40) : QColor(0xA0, 0xA0, 0xA0));
    QPolygonF shell({QPointF(3, 9), QPointF(29, 9), QPointF(25, 23), QPointF(7, 23)});
    p.drawPolygon(shell);
    p.setBrush(Qt::white);
    // Two rows of pins, five at x = 8, 12, 16, 20, 24 and four below them, set in by half a step
    // at 10, 14, 18, 22.
    for (int i = 0; i < 5; ++i)
        p.drawEllipse(QPointF(8 + i * 4, 14), 1.2, 1.2);
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QPointF(10 + i * 4, 18.5), 1.2, 1.2);
    if (index != 0) {
        p.setPen(QPen(QColor(0xD0, 0x20, 0x20), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6, 4), QPointF(26, 28));
        p.drawLine(QPointF(26, 4), QPointF(6, 28));
    }
    return QIcon(pixmap);
}

TPortChooser::TPortChooser(std::function<void(const QString &)> showError, QWidget *parent)
    : QDialog(parent), m_showError(std::move(showError))
{
    setWindowTitle(tr("選擇串列通訊埠"));
    // Wide enough for "Prolific Technology Inc. USB-Serial Controller (ttyUSB0)".
    resize(420, 300);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("PortListView"));
    m_list->setIconSize(QSize(32, 32));
    m_list->setSpacing(2);
    m_list->setWordWrap(true);
    auto *hint = new QLabel(tr("按一下要使用的通訊埠。"), this);
    hint->setObjectName(QStringLiteral("PortHint"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(hint);
    layout->addWidget(m_list, 1);
    connect(m_list, &QListWidget::itemClicked, this, &TPortChooser::PortListViewSelectItem);
    connect(m_list, &QListWidget::itemActivated, this, &TPortChooser::PortListViewSelectItem);
}

void TPortChooser::OfferGateway(const QString &address)
{
    m_gateway = address;
}

void TPortChooser::SetCurrent(const QString &device, bool gateway)
{
    m_current = device;
    m_currentGateway = gateway;
}

void TPortChooser::List()
{
    // The rows and m_ports are replaced together, because a row keeps only its index into m_ports.
    m_list->clear();
    m_ports = SystemSerialPorts();
    const TPortInfo current = PortOfDevice(m_ports, m_current);
    for (int i = 0; i < m_ports.size(); ++i) {
        const TPortInfo &port = m_ports[i];
        auto *item = new QListWidgetItem(PortIcon(0), port.Caption(), m_list);
        QString tip = port.Device;
        if (!port.HardwareId.isEmpty())
            tip += QLatin1Char('\n') + tr("硬體識別碼: %1").arg(port.HardwareId);
        item->setToolTip(tip);
        item->setData(Qt::UserRole, i);
        if (!m_currentGateway && port.Device == current.Device)
            m_list->setCurrentItem(item);
    }
    if (!m_gateway.isEmpty()) {
        auto *item =
            new QListWidgetItem(PortIcon(2), tr("TCP/IP 閘道器 %1").arg(m_gateway), m_list);
        item->setData(Qt::UserRole, -1);
        if (m_currentGateway)
            m_list->setCurrentItem(item);
    }
}

void TPortChooser::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    List();
    // With nothing to choose the dialog says so and ends at once.
    QTimer::singleShot(0, this, [this] {
        // Put off until the event loop runs: called straight from showEvent, done would come
        // before exec has started the loop it must end.
        if (m_list->count() == 0) {
            m_showError(QStringLiteral("No available port for open."));
            done(Abort);
        }
    });
}

void TPortChooser::PortListViewSelectItem(QListWidgetItem *item)
{
    const int index = item->data(Qt::UserRole).toInt();
    m_gatewayChosen = index < 0;
    // The gateway's -1 fails the range test and gives an empty TPortInfo, so a port of an earlier
    // choice cannot linger.
    m_chosen = index >= 0 && index < m_ports.size() ? m_ports[index] : TPortInfo();
    done(Ok);
}
