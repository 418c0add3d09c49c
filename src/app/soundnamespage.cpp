/*
 * Edits an ordered list of sound names in which the row is the sound's number. Each edit takes the
 * names out of the list widget, changes that copy and shows it again, which renumbers the rows and
 * updates the buttons. New and changed names pass through one check before they are taken, and a
 * refused one leaves the list as it was. The names given at loading are kept apart, so that the
 * page can tell whether anything was changed.
 */
#include "soundnamespage.h"

#include "editor/dialogs.h"
#include "profile/profile.h"
#include "programme/soundnames.h"
#include "settings/inifile.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The stations know at most 128 sounds (0 to 127).
constexpr int MaxSounds = 128;
// A question lists this many alarms; a longer list says how many more.
constexpr int MaxListedUses = 12;

} // namespace

TSoundNamesPage::TSoundNamesPage(std::function<void(const QString &)> showError, QWidget *parent)
    : QWidget(parent), m_showError(std::move(showError))
{
    setObjectName(QStringLiteral("SoundNamesPage"));
    auto *help = new QLabel(tr("每筆定時以編號選擇音效: 名稱的順序就是站台的音效編號。"), this);
    help->setWordWrap(true);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("SoundListBox"));
    m_add = new QPushButton(tr("新增..."), this);
    m_rename = new QPushButton(tr("更名..."), this);
    m_remove = new QPushButton(tr("刪除最後一個"), this);
    m_add->setObjectName(QStringLiteral("AddSoundButton"));
    m_rename->setObjectName(QStringLiteral("RenameSoundButton"));
    m_remove->setObjectName(QStringLiteral("RemoveSoundButton"));
    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : {m_add, m_rename, m_remove}) {
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then
        // press one of these instead of the dialog's own default button.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto *row = new QHBoxLayout;
    row->addWidget(m_list, 1);
    row->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(help);
    layout->addLayout(row, 1);
    connect(m_add, &QPushButton::clicked, this, &TSoundNamesPage::AddClick);
    connect(m_rename, &QPushButton::clicked, this, &TSoundNamesPage::RenameClick);
    connect(m_remove, &QPushButton::clicked, this, &TSoundNamesPage::RemoveLastClick);
    connect(m_list, &QListWidget::itemActivated, this, &TSoundNamesPage::RenameClick);
    connect(m_list, &QListWidget::currentRowChanged, this, &TSoundNamesPage::UpdateButtons);
    UpdateButtons();
}

void TSoundNamesPage::SetNames(const QStringList &names)
{
    // The baseline for Changed() is set here alone. The edits call ShowNames directly, so undoing
    // a rename by hand makes the page count as unchanged again.
    m_loaded = names;
    ShowNames(names);
}

void TSoundNamesPage::ShowNames(const QStringList &names)
{
    // Clearing also loses the current row, which is why the click handlers select a row again
    // after calling this.
    m_list->clear();
    for (int i = 0; i < names.size(); ++i)
        m_list->addItem(QStringLiteral("%1  %2").arg(i).arg(names[i]));
    // The bare name is kept beside the shown text, which carries the number: row 3 shows "3  Bell"
    // while its data is "Bell". Names() reads the data and needs no parsing.
    for (int i = 0; i < names.size(); ++i)
        m_list->item(i)->setData(Qt::UserRole, names[i]);
    UpdateButtons();
}

QStringList TSoundNamesPage::Names() const
{
    QStringList names;
    for (int i = 0; i < m_list->count(); ++i)
        names << m_list->item(i)->data(Qt::UserRole).toString();
    return names;
}

QString TSoundNamesPage::Refusal(const QString &name, int row) const
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return tr("音效名稱不可空白。");
    // In an INI file "=" parts key from value, "[" opens a section, ";" starts a comment and a
    // line break ends the entry, so such a name might not read back as it was written.
    if (trimmed.contains(QLatin1Char('=')) || trimmed.startsWith(QLatin1Char('[')) ||
        trimmed.startsWith(QLatin1Char(';')) || trimmed.contains(QLatin1Char('\n')) ||
        trimmed.contains(QLatin1Char('\r')))
        return tr("音效名稱不可含有 \"=\"、換行, 也不可以 \"[\" 或 \";\" 開頭: %1").arg(trimmed);
    // The row being renamed is left out of the comparison, so a name may keep its spelling or
    // change letter case alone. With row -1 no name is left out.
    const QStringList names = Names();
    for (int i = 0; i < names.size(); ++i)
        if (i != row && names[i].compare(trimmed, Qt::CaseInsensitive) == 0)
            return tr("音效名稱 \"%1\" 已經存在 (編號 %2)。").arg(trimmed).arg(i);
    // The encoded bytes are thrown away: the call only finds out whether Big5 can hold the name.
    QByteArray bytes;
    QString cause;
    if (!EncodeBig5(trimmed, &bytes, &cause))
        return tr("音效名稱無法存入設定檔: %1").arg(cause);
    return {};
}

QString TSoundNamesPage::AskName(const QString &caption, const QString &text, int row)
{
    // An empty result means cancelled or refused, and the callers treat both as no change. The
    // name is returned trimmed, the same form that Refusal compared.
    QString name = text;
    if (!Dialogs().InputText(this, caption, tr("音效名稱"), 255, &name))
        return {};
    const QString refusal = Refusal(name, row);
    if (!refusal.isEmpty()) {
        m_showError(refusal);
        return {};
    }
    return name.trimmed();
}

void TSoundNamesPage::AddClick()
{
    // The button is disabled at the limit, but this method is public and can be called without it.
    if (m_list->count() >= MaxSounds) {
        m_showError(tr("站台最多只有 %1 種音效。").arg(MaxSounds));
        return;
    }
    const QString name = AskName(tr("新增音效"), QString(), -1);
    if (name.isEmpty())
        return;
    QStringList names = Names();
    names << name;
    ShowNames(names);
    // The new name's number is the old count: after 0 to 4 it becomes 5, and no existing number
    // shifts.
    m_list->setCurrentRow(int(names.size()) - 1);
}

void TSoundNamesPage::RenameClick()
{
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    QStringList names = Names();
    const QString name = AskName(tr("音效更名"), names[row], row);
    if (name.isEmpty())
        return;
    names[row] = name;
    ShowNames(names);
    m_list->setCurrentRow(row);
}

void TSoundNamesPage::RemoveLastClick()
{
    QStringList names = Names();
    if (names.isEmpty())
        return;
    // The alarms keep the number: they then show it in place of the name, and the stations go
    // on playing that sound. Saying which alarms those are lets the user keep the name.
    const int last = int(names.size()) - 1;
    // Without a lookup set through SetUsesOf there are no uses to show, and the name goes without
    // a question.
    const QStringList uses = m_usesOf ? m_usesOf(last) : QStringList();
    if (!uses.isEmpty() &&
        !Dialogs().AskGoOn(this, tr("刪除最後一個"),
                           tr("音效 %1「%2」還用在這些啟用的定時:\n%3\n\n刪除名稱後它們顯示為編號 "
                              "%1, 站台照樣播放音效 %1。仍要刪除?")
                               .arg(last)
                               .arg(names[last], uses.join(QLatin1Char('\n'))),
                           tr("刪除")))
        return;
    names.removeLast();
    ShowNames(names);
    // Selects the new last name, so removing can be repeated. When the list has become empty the
    // row is -1, which selects nothing.
    m_list->setCurrentRow(int(names.size()) - 1);
}

void TSoundNamesPage::UpdateButtons()
{
    m_add->setEnabled(m_list->count() < MaxSounds);
    m_rename->setEnabled(m_list->currentRow() >= 0);
    m_remove->setEnabled(m_list->count() > 0);
}

QStringList SoundUseLines(const std::vector<std::pair<QString, const Profile *>> &profiles,
                          int sound)
{
    // The count goes on after the limit: 20 matching alarms give 12 lines and a thirteenth that
    // says 8 more. The profile pointers are dereferenced unchecked, so none may be null.
    QStringList lines;
    int more = 0;
    for (const auto &[name, profile] : profiles)
        for (const auto &[code, number] : ActiveAlarmsPlaying(*profile, sound)) {
            if (lines.size() < MaxListedUses)
                lines << QCoreApplication::translate("TSoundNamesPage", "%1: %2 第 %3 個鈴")
                             .arg(name, DayTypeName(code))
                             .arg(number);
            else
                ++more;
        }
    if (more > 0)
        lines << QCoreApplication::translate("TSoundNamesPage", "還有 %n 個定時", nullptr, more);
    return lines;
}
