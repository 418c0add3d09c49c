#include "portchooser.h"

#include "link/portnames.h"
#include "link/serialport.h"

#include <QApplication>
#include <QFileInfo>
#include <QListWidget>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

QIcon PortIcon(int index)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A D-sub connector: green when usable, grey with a red cross when not.
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(index == 0 ? QColor(0x40, 0xA0, 0x40) : QColor(0xA0, 0xA0, 0xA0));
    QPolygonF shell({QPointF(3, 9), QPointF(29, 9), QPointF(25, 23), QPointF(7, 23)});
    p.drawPolygon(shell);
    p.setBrush(Qt::white);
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
    resize(300, 300);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("PortListView"));
    m_list->setViewMode(QListView::IconMode);
    m_list->setIconSize(QSize(32, 32));
    m_list->setMovement(QListView::Static);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setGridSize(QSize(96, 72));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    connect(m_list, &QListWidget::itemClicked, this, &TPortChooser::PortListViewSelectItem);
}

void TPortChooser::Probe()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_list->clear();
    m_usable = 0;
    for (int number = 1; number <= PortCount; ++number) {
        const QString device = PortDeviceName(number);
        if (device.isEmpty())
            continue;
        TSerialPort port(device);
        const bool opened = port.open(QIODevice::ReadWrite);
        if (!opened && port.error() == TSerialPort::DeviceNotFoundError)
            continue;
        port.close();
        // The device under the number, by its name below /dev ("ttyUSB0", "pts/3"); a by-id link
        // shows its target.
        const QFileInfo info(device);
        const QString target = info.isSymLink() ? info.symLinkTarget() : device;
        const QString shown = target.startsWith(QLatin1String("/dev/"))
                                  ? target.mid(5)
                                  : QFileInfo(target).fileName();
        auto *item = new QListWidgetItem(PortIcon(opened ? 0 : 1),
                                         PortCaption(number) + (shown == PortCaption(number)
                                                                    ? QString()
                                                                    : QLatin1Char('\n') + shown),
                                         m_list);
        item->setToolTip(device);
        if (opened) {
            item->setData(Qt::UserRole, number);
            ++m_usable;
        }
    }
    QApplication::restoreOverrideCursor();
}

void TPortChooser::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Probe();
    // With nothing to choose the dialog says so and ends at once.
    QTimer::singleShot(0, this, [this] {
        if (m_usable == 0) {
            m_showError(QStringLiteral("No available port for open."));
            done(Abort);
        }
    });
}

void TPortChooser::PortListViewSelectItem(QListWidgetItem *item)
{
    const QVariant number = item->data(Qt::UserRole);
    if (!number.isValid())
        return; // a port that cannot be opened: nothing happens
    m_chosen = number.toInt();
    done(Ok);
}
