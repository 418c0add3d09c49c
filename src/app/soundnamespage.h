#pragma once

// The options dialog's page "音效": the names of the sounds a station can play. A sound is the
// position of its name (an alarm stores the number), so the order is the meaning: names are added
// at the end, renamed in place, and only the last one can be removed.

#include <QStringList>
#include <QWidget>

#include <functional>

class QListWidget;
class QPushButton;

class TSoundNamesPage : public QWidget
{
    Q_OBJECT
public:
    TSoundNamesPage(std::function<void(const QString &)> showError, QWidget *parent = nullptr);

    void SetNames(const QStringList &names);
    QStringList Names() const;
    // Whether the list differs from the one it was given: only then is the section rewritten.
    bool Changed() const { return Names() != m_loaded; }

    // Why a name cannot be taken at row (-1 for a new one), or an empty text.
    QString Refusal(const QString &name, int row) const;

    void AddClick();
    void RenameClick();
    void RemoveLastClick();

    QListWidget *NameList() const { return m_list; }

private:
    void ShowNames(const QStringList &names);
    QString AskName(const QString &caption, const QString &text, int row);
    void UpdateButtons();

    std::function<void(const QString &)> m_showError;
    QStringList m_loaded;
    QListWidget *m_list;
    QPushButton *m_add, *m_rename, *m_remove;
};
