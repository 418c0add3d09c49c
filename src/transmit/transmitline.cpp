// The transmit window's line: the port or gateway in use and what its line says of it, the
// chooser to take another, opening it again on a click, and what a click on a line that cannot be
// opened leaves in the log and the history.

#include "transmitwindow.h"

#include "portchooser.h"

#include "line/portlist.h"
#include "line/portnames.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Reports made on the window's own thread (a run that sends nothing): straight into the log.
class TLogReport : public ITransmitReport
{
public:
    explicit TLogReport(QListWidget *log) : m_log(log) {}
    void ShowStation(const QString &) override {}
    void ShowProgress(const QString &) override {}
    void ClearLog() override { m_log->clear(); }
    void AddLogLine(const QString &line) override { m_log->addItem(line); }

private:
    QListWidget *m_log;
};

// Marks a log line of an earlier run.
constexpr int EarlierRole = Qt::UserRole + 1;

} // namespace

QString TTransmitWindow::LineText() const
{
    QString where = m_portCaption;
    if (m_overGateway)
        where = tr("TCP/IP 閘道器 %1")
                    .arg(m_line->IsOpen()    ? m_line->Name()
                         : m_gateway.Address ? m_gateway.Address->Text()
                                             : QString());
    if (m_line->IsOpen())
        return where;
    if (where.isEmpty())
        return tr("未開啟");
    return m_lineProblem.isEmpty() ? tr("%1, 未開啟").arg(where)
                                   : tr("%1, 沒有連線: %2").arg(where, m_lineProblem);
}

void TTransmitWindow::UsePort(const QString &device)
{
    m_portDevice = device;
    m_portCaption = PortOfDevice(SystemSerialPorts(), device).Caption();
    if (const int number = PortNumberOf(device); number > 0)
        m_portNumber = number;
}

void TTransmitWindow::WatchLine()
{
    if (auto *line = dynamic_cast<TThreadedLine *>(m_line.get()))
        connect(line, &TThreadedLine::PortFailed, this, [this](const QString &cause) {
            m_lineProblem = cause;
            UpdateControls();
        });
}

bool TTransmitWindow::OpenCurrentLine(QString *error)
{
    m_line->Close();
    QString message;
    if (!m_overGateway)
        m_line = OpenLine({m_portDevice, {}, 0}, &message);
    else if (m_gateway.Address)
        m_line = OpenLine(*m_gateway.Address, &message);
    else
        message = m_gateway.Error;
    WatchLine();
    m_lineProblem.clear();
    if (!m_line->IsOpen())
        m_lineProblem = message.isEmpty() ? m_line->FailureText() : message;
    *error = m_lineProblem;
    return m_line->IsOpen();
}

void TTransmitWindow::OpenPort(const QString &device)
{
    m_line->Close();
    m_overGateway = false;
    if (!device.isEmpty()) {
        UsePort(device);
        QString error;
        if (OpenCurrentLine(&error))
            return;
        m_showError(error); // gone, in use, no right to it: said before the chooser comes
    }
    ChoosePort();
}

bool TTransmitWindow::OpenGateway(const TSettingsLine &gateway)
{
    m_line->Close();
    m_overGateway = true;
    m_gateway = gateway;
    QString error;
    if (OpenCurrentLine(&error))
        return true;
    m_showError(error); // refused, no such host, closed at once: said
    return false;
}

void TTransmitWindow::ChoosePort()
{
    TPortChooser chooser(m_showError, this);
    if (m_gatewayOffered)
        chooser.OfferGateway(m_gatewayOffered->Text());
    chooser.SetCurrent(m_portDevice, m_overGateway);
    if (chooser.exec() != TPortChooser::Ok)
        return;
    m_methodChosen = true;
    if (!chooser.GatewayChosen()) {
        OpenPort(chooser.ChosenPort().Device); // a chosen port that fails brings it up again
        return;
    }
    TSettingsLine gateway;
    gateway.OverGateway = true;
    gateway.Address = m_gatewayOffered;
    if (!OpenGateway(gateway))
        ChoosePort();
}

void TTransmitWindow::ChangePortClick()
{
    if (m_running)
        return;
    ChoosePort();
    UpdateControls();
}

bool TTransmitWindow::Reconnect(QString *cause)
{
    if (m_line->IsOpen())
        return true;
    QString error = tr("沒有選擇通訊埠");
    if (m_overGateway || !m_portDevice.isEmpty())
        OpenCurrentLine(&error);
    UpdateControls();
    if (m_line->IsOpen())
        return true;
    *cause = error;
    m_showError(
        tr("%1\n\n請確認連接線和轉換器已接上, 或按「選擇通訊埠...」改用其他通訊埠。").arg(error));
    return false;
}

void TTransmitWindow::MarkLogAsEarlier()
{
    for (int row = 0; row < m_log->count(); ++row) {
        QListWidgetItem *item = m_log->item(row);
        if (item->data(EarlierRole).toBool())
            continue;
        item->setData(EarlierRole, true);
        item->setText(tr("(先前) %1").arg(item->text()));
        item->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
    }
}

void TTransmitWindow::SendOnClosedLine(const QString &cause)
{
    MarkLogAsEarlier();
    TLogReport report(m_log);
    TTransmitRun run(*m_line, report);
    run.SetBroadcast(m_broadcast->isChecked() && AllTicked());
    run.SetChangedOnly(m_changedOnly->isChecked());
    const QString lineName =
        m_overGateway ? (m_gateway.Address ? m_gateway.Address->Text() : QString()) : m_portDevice;
    RecordRun(run.NotOpened(ListedStations(), lineName, m_overGateway, cause));
    m_pages->setCurrentWidget(m_log);
}
