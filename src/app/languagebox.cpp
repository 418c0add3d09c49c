/*
 * Fills a combo box whose items pair a shown name with a settings value; callers read and set the
 * choice by that value, not by the name.
 */
#include "languagebox.h"

#include "settings/settingskeys.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

TLanguageBox::TLanguageBox(QWidget *parent) : QGroupBox(tr("語言"), parent)
{
    m_choice = new QComboBox(this);
    m_choice->setObjectName(QStringLiteral("LanguageCombo"));
    // The languages' own names: not translated.
    m_choice->addItem(QStringLiteral("中文(台灣)"), Settings::ChineseLanguage);
    m_choice->addItem(QStringLiteral("English"), Settings::EnglishLanguage);
    auto *note = new QLabel(tr("變更的語言在下次啟動 ORVEL 時生效。"), this);
    note->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_choice);
    layout->addWidget(note);
}

QString TLanguageBox::Language() const
{
    return m_choice->currentData().toString();
}

void TLanguageBox::SetLanguage(const QString &language)
{
    const int index = m_choice->findData(language);
    // A value that no item holds gives -1, which would clear the selection and make Language()
    // return an empty string, so the first item, Chinese, is chosen instead.
    m_choice->setCurrentIndex(index < 0 ? 0 : index);
}
