#pragma once

// The progress note of a transmit run: a small window without title-bar buttons, centred and kept
// above the others, showing the station as caption and the block being sent as message. While it
// is shown it is application-modal: no other window of the program takes input.

#include <QDialog>

class QLabel;

class TXmitDlgForm : public QDialog
{
    Q_OBJECT
public:
    explicit TXmitDlgForm(QWidget *parent = nullptr);
    // Kind 0 sets the caption, kind 1 the message, any other kind nothing; the note repaints at
    // once.
    void SetNoteText(int kind, const QString &text);
    QString Message() const;

private:
    QLabel *m_message;
};
