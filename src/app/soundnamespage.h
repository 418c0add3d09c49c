#pragma once

// The options dialog's page "音效": the names of the sounds a station can play. A sound is the
// position of its name (an alarm stores the number), so the order is the meaning: names are added
// at the end, renamed in place, and only the last one can be removed.

#include <QStringList>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class Profile;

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

    // Where a sound is played, one line each (profile, table, alarm); removing a name that has
    // such lines asks first.
    void SetUsesOf(std::function<QStringList(int sound)> usesOf) { m_usesOf = std::move(usesOf); }

    void AddClick();
    void RenameClick();
    void RemoveLastClick();

    QListWidget *NameList() const { return m_list; }

private:
    void ShowNames(const QStringList &names);
    QString AskName(const QString &caption, const QString &text, int row);
    void UpdateButtons();

    std::function<void(const QString &)> m_showError;
    std::function<QStringList(int sound)> m_usesOf;
    QStringList m_loaded;
    QListWidget *m_list;
    QPushButton *m_add, *m_rename, *m_remove;
};

// The active alarms of the named profiles that play sound, one line each ("校園: 工作日 第 3
// 個鈴"), at most 12 and then a line counting the others.
QStringList SoundUseLines(const std::vector<std::pair<QString, const Profile *>> &profiles,
                          int sound);
