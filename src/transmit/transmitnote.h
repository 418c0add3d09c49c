#pragma once

// The progress note of a transmit run: a small window without title-bar buttons, centred and kept
// above the others, showing the station as caption and the block being sent as message. While it
// is shown it is application-modal: no other window of the program takes input. It cannot be
// closed by the user (Escape, the close box) while the run lasts: the run closes it. While the
// run waits for a station's answer it says so, with the seconds left. It is as wide as its
// longest line.

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

class QLabel;

class TTransmitNote : public QDialog
{
    Q_OBJECT
public:
    explicit TTransmitNote(QWidget *parent = nullptr);
    // The station in the caption, what the run does there in the message; the note repaints at
    // once.
    void ShowStation(const QString &station);
    void ShowProgress(const QString &text);
    QString Message() const;
    // The wait line under the message: "等待站台回應... 剩 N 秒" after a moment of waiting.
    QString WaitText() const;
    void StartWait(int limitMs);
    void StopWait();
    // Lets the run close the note.
    void Finish();

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void ShowWait();
    void Fit();

    QLabel *m_message;
    QLabel *m_wait;
    QTimer m_waitTimer;
    QElapsedTimer m_waiting;
    int m_limitMs = 0;
    bool m_finished = false;
};
