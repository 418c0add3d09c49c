#pragma once

// The options dialog's choice of the interface's language ("System", "Language"). Each language
// is listed by its own name, so a user finds theirs whatever the interface shows; the choice is
// used from the next start, which the box says.

#include <QGroupBox>

class QComboBox;

class TLanguageBox : public QGroupBox
{
    Q_OBJECT
public:
    explicit TLanguageBox(QWidget *parent = nullptr);

    // Settings::ChineseLanguage or Settings::EnglishLanguage.
    QString Language() const;
    void SetLanguage(const QString &language);
    QComboBox *Choice() const { return m_choice; }

private:
    QComboBox *m_choice;
};
