/*
 * Builds the note around one centred label and changes its caption or message in place; Message
 * reads the text back from the label, so no second copy is kept.
 */
#include "xmitdlg.h"

#include <QLabel>
#include <QVBoxLayout>

TXmitDlgForm::TXmitDlgForm(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("XmitDlgForm"));
    setWindowTitle(QStringLiteral("XmitDlgForm"));
    setWindowModality(Qt::ApplicationModal);
    m_message = new QLabel(QStringLiteral("MsgLabel"), this);
    m_message->setObjectName(QStringLiteral("MsgLabel"));
    m_message->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_message);
    // The 6-pixel margins on both sides add 12, so 180 by 61 remain for the label.
    setFixedSize(180 + 12, 61 + 12);
}

void TXmitDlgForm::SetNoteText(int kind, const QString &text)
{
    if (kind == 0)
        setWindowTitle(text);
    else if (kind == 1)
        m_message->setText(text);
    repaint();
}

QString TXmitDlgForm::Message() const
{
    return m_message->text();
}
