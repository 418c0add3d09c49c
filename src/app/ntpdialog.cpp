/*
 * Shows whether this computer's clock is synchronised and, on request, sends its time out to the
 * stations. Refresh queries the time source and turns the answer into a headline, details and the
 * choice of default button; it runs once at construction and again on request. Sending goes
 * through the function handed to the constructor, so the dialog itself knows nothing of ports.
 * SendClockFrameOnRememberedPort is such a function: it takes the line from the settings, opens
 * it, sends one clock frame and reports the result as text.
 */
#include "ntpdialog.h"

#include "line/lineopener.h"
#include "settings/settings.h"
#include "transmission/clocksync.h"
#include "transmission/settingsline.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TNtpDialog::TNtpDialog(ITimeSource &source, SetClocks setClocks, QWidget *parent)
    : QDialog(parent), m_source(source), m_setClocksFunction(std::move(setClocks))
{
    setObjectName(QStringLiteral("NtpDialog"));
    setWindowTitle(tr("網路對時"));
    m_headline = new QLabel(this);
    m_headline->setObjectName(QStringLiteral("Headline"));
    m_headline->setWordWrap(true);
    QFont bold = m_headline->font();
    bold.setBold(true);
    m_headline->setFont(bold);
    m_details = new QLabel(this);
    m_details->setObjectName(QStringLiteral("Details"));
    // Plain text keeps any angle brackets in the status from being read as markup.
    m_details->setTextFormat(Qt::PlainText);
    m_details->setWordWrap(true);
    m_details->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_outcome = new QLabel(this);
    m_outcome->setObjectName(QStringLiteral("Outcome"));
    m_outcome->setTextFormat(Qt::PlainText);
    m_outcome->setWordWrap(true);
    m_setClocks = new QPushButton(tr("設定各站時鐘"), this);
    m_setClocks->setObjectName(QStringLiteral("SetClocksButton"));
    m_refresh = new QPushButton(tr("重新檢查"), this);
    m_close = new QPushButton(tr("關閉"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_setClocks);
    buttons->addWidget(m_refresh);
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_headline);
    layout->addWidget(m_details);
    layout->addWidget(m_outcome);
    layout->addStretch();
    layout->addLayout(buttons);
    connect(m_setClocks, &QPushButton::clicked, this, &TNtpDialog::SetClocksClick);
    connect(m_refresh, &QPushButton::clicked, this, &TNtpDialog::Refresh);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    resize(460, 260);
    // Comes last because Refresh writes to the labels and buttons made above.
    Refresh();
}

void TNtpDialog::Refresh()
{
    // The query runs on the window's own thread, so the dialog does not respond until it returns.
    // Each override needs its restore, since Qt keeps these cursors on a stack.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TTimeStatus status = m_source.Query();
    QApplication::restoreOverrideCursor();
    switch (status.State) {
    case TTimeStatus::Sync::Synchronised:
        m_headline->setText(tr("這台電腦的時鐘由網路對時, 可以用來設定各站的時鐘。"));
        break;
    case TTimeStatus::Sync::NotSynchronised:
        m_headline->setText(tr("這台電腦的時鐘沒有經過網路對時: 各站會設成這台電腦的時間, "
                               "它可能不準。"));
        break;
    case TTimeStatus::Sync::Unknown:
        m_headline->setText(tr("無法得知這台電腦的時鐘是否經過網路對時: 各站會設成這台電腦的時間, "
                               "請先確認它是對的。"));
        break;
    }
    m_details->setText(TimeStatusText(status));
    // Enter sets the clocks only from a clock known to be right; otherwise it closes.
    for (QPushButton *button : {m_setClocks, m_refresh, m_close})
        button->setAutoDefault(false);
    // With auto-default off, moving the focus to another button does not make that one the
    // default.
    m_setClocks->setDefault(status.Synchronised());
    m_close->setDefault(!status.Synchronised());
    (status.Synchronised() ? m_setClocks : m_close)->setFocus();
}

// A click sends whatever the last status was; the button stays enabled even when the clock is not
// synchronised.
void TNtpDialog::SetClocksClick()
{
    QString message;
    const bool sent = m_setClocksFunction(&message);
    m_outcome->setText(sent ? message : tr("對時失敗: %1").arg(message));
}

// Every return path fills message, which must not be null: the reason on false, the port and time
// sent on true.
bool SendClockFrameOnRememberedPort(QString *message)
{
    // Read afresh on each call, so a port chosen since the last click is used.
    const TSettingsLine chosen = LineFromSettings(AppSettings().Read());
    if (!chosen.Address) {
        *message = chosen.OverGateway
                       ? chosen.Error
                       : QCoreApplication::translate(
                             "TNtpDialog", "還沒有選定通訊埠: 請先在「傳輸」視窗選擇通訊埠。");
        return false;
    }
    const QString device = chosen.Address->Text();
    QString error;
    // A failed opening is recognised by IsOpen, not by a null line.
    const auto line = OpenLine(*chosen.Address, &error);
    if (!line->IsOpen()) {
        *message = error.isEmpty() ? line->FailureText() : error; // also one closed at once
        return false;
    }
    // The result carries the time that the success message reports, so the clock is not read a
    // second time.
    const TClockSent sent = SendClockFrame(*line);
    if (!sent.Sent) {
        *message =
            QCoreApplication::translate("TNtpDialog", "通訊埠 %1 無法送出對時訊號。").arg(device);
        return false;
    }
    *message = QCoreApplication::translate("TNtpDialog", "已由 %1 送出對時訊號: %2")
                   .arg(device, sent.Time.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")));
    return true;
}
