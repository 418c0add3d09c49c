#pragma once

// The dialog "網路對時": whether this computer's clock is kept by network time (through the time
// source), then the offer to set the stations' clocks from it with the clock frame. A clock that
// is not synchronised, or whose state cannot be learned, is said in words before the offer.

#include "clock/timestatus.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

class TNtpDialog : public QDialog
{
    Q_OBJECT
public:
    // setClocks sends the clock frame; false with the message when it could not.
    using SetClocks = std::function<bool(QString *message)>;

    TNtpDialog(ITimeSource &source, SetClocks setClocks, QWidget *parent = nullptr);

    void Refresh(); // asks the time source again
    void SetClocksClick();

    QLabel *Headline() const { return m_headline; }
    QLabel *Details() const { return m_details; }
    QLabel *Outcome() const { return m_outcome; }
    QPushButton *SetClocksButton() const { return m_setClocks; }

private:
    ITimeSource &m_source;
    SetClocks m_setClocksFunction;
    QLabel *m_headline, *m_details, *m_outcome;
    QPushButton *m_setClocks, *m_refresh, *m_close;
};

// Sends the clock frame once on the port the transmit window remembers; false with the reason.
[[nodiscard]] bool SendClockFrameOnRememberedPort(QString *message);
