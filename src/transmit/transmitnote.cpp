#include "transmitnote.h"

#include <QCloseEvent>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// An answer within this time is the usual case; only a longer wait is shown.
constexpr int QuietWaitMs = 700;

} // namespace

TTransmitNote::TTransmitNote(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("XmitDlgForm"));
    setWindowTitle(QStringLiteral("XmitDlgForm"));
    setWindowModality(Qt::ApplicationModal);
    m_message = new QLabel(QStringLiteral("MsgLabel"), this);
    m_message->setObjectName(QStringLiteral("MsgLabel"));
    m_message->setAlignment(Qt::AlignCenter);
    m_wait = new QLabel(this);
    m_wait->setObjectName(QStringLiteral("WaitLabel"));
    m_wait->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_message);
    layout->addWidget(m_wait);
    // The design size is the least; a longer text (another language, a long wait) widens the
    // note, see Fit.
    setMinimumSize(220 + 12, 61 + 12);
    resize(minimumSize());
    m_waitTimer.setInterval(200);
    connect(&m_waitTimer, &QTimer::timeout, this, &TTransmitNote::ShowWait);
}

void TTransmitNote::ShowStation(const QString &station)
{
    setWindowTitle(station);
    repaint();
}

void TTransmitNote::ShowProgress(const QString &text)
{
    m_message->setText(text);
    Fit();
    repaint();
}

QString TTransmitNote::Message() const
{
    return m_message->text();
}

QString TTransmitNote::WaitText() const
{
    return m_wait->text();
}

void TTransmitNote::StartWait(int limitMs)
{
    m_limitMs = limitMs;
    m_waiting.start();
    m_waitTimer.start();
}

void TTransmitNote::StopWait()
{
    m_waitTimer.stop();
    m_wait->clear();
}

void TTransmitNote::ShowWait()
{
    const qint64 waited = m_waiting.elapsed();
    if (waited < QuietWaitMs)
        return;
    const qint64 left = qMax<qint64>(0, (m_limitMs - waited + 999) / 1000);
    m_wait->setText(tr("等待站台回應... 剩 %1 秒").arg(left));
    Fit();
}

void TTransmitNote::Fit()
{
    // Only ever wider or taller during a run, about its centre: a note that shrank again each
    // time the wait line goes would jump about under the user's eyes.
    const QSize wanted = sizeHint().expandedTo(size());
    if (wanted == size())
        return;
    const QPoint shift((wanted.width() - width()) / 2, (wanted.height() - height()) / 2);
    resize(wanted);
    if (!isVisible())
        return;
    // Never past the edge of its screen, where the note's start would be out of sight.
    QPoint to = pos() - shift;
    if (const QScreen *place = screen()) {
        const QRect area = place->availableGeometry();
        const QSize outer = frameGeometry().size();
        to.setX(std::clamp(to.x(), area.left(),
                           std::max(area.left(), area.right() - outer.width() + 1)));
        to.setY(std::clamp(to.y(), area.top(),
                           std::max(area.top(), area.bottom() - outer.height() + 1)));
    }
    move(to);
}

void TTransmitNote::Finish()
{
    m_finished = true;
    StopWait();
    close();
}

void TTransmitNote::reject()
{
    // Escape: the run goes on, and so does the note.
}

void TTransmitNote::closeEvent(QCloseEvent *event)
{
    if (m_finished)
        event->accept();
    else
        event->ignore(); // the close box: the run goes on, and so does the note
}
