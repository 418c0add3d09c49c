#pragma once

// The window of one open profile: it shows a profile document (which it owns from creation to
// close) on three pages (year plan, daily alarm tables, hourly chime list). It keeps what belongs
// to the open window rather than to the document: the time display, the sound and relay names,
// and which page and cells show an edit that was undone or redone. Questions and messages go
// through Dialogs(); nothing here writes files.

#include "document/profiledocument.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QMenu;
class QAction;
class QTabWidget;
class QLabel;
class TPlanGrid;
class TAlarmGrid;
class TAlarmEditors;
class TChimeList;
class TProfileEdits;
class TDayView;
class TDayViewRoom;
class QSplitter;
class QToolButton;
struct TEditPlace;

class TProfileForm : public QWidget
{
    Q_OBJECT
public:
    // A new profile of the year (NewProfile); the year must be one NewProfile accepts.
    TProfileForm(int year, QWidget *parent = nullptr);
    // A profile read from the file at path.
    TProfileForm(Profile profile, const QString &path, QWidget *parent = nullptr);
    // The window of document, which it takes over.
    explicit TProfileForm(TProfileDocument *document, QWidget *parent = nullptr);
    ~TProfileForm() override;

    TProfileDocument *Document() const { return m_document; }
    const Profile &profile() const { return m_profile; }
    // The file the profile was opened from or last saved to; empty for a new profile.
    const QString &FilePath() const { return m_document->FilePath(); }
    // Every change of the profile is a command on its document's undo stack.
    TProfileEdits *Edits() const { return m_edits; }

    // The window's own Edit menu ("編輯 (&E)"), shown in the frame's menu bar while it is active.
    QMenu *EditMenu() const { return m_editMenu; }

    // 0 = 24-hour, 1 = 12-hour: the settings' time format, followed as it changes.
    int TimeMode() const { return m_timeMode; }
    void SetTimeMode(int mode);
    // The display of every time in the alarm tables and the chime list.
    QString FormatTimeText(int hour, int minute) const;
    const QStringList &SoundNames() const { return m_soundNames; }
    const QStringList &RelayNames() const { return m_relayNames; }

    // "工作日 %d 天\n\r休假日 %d 天\n\r列舉日 %d 天".
    QString StatisticsText() const;

    // The unsaved-changes guard: true when the window may close. Its 儲存 calls the save that the
    // frame hands in (true when the profile was written).
    bool CloseQuery();
    void SetSaveHandler(std::function<bool()> save) { m_save = std::move(save); }
    // A new profile's caption, numbered by the frame among the new ones ("新計劃檔 2").
    void SetNewTitle(const QString &title) { m_document->SetNewTitle(title); }
    // The current outer page: 0 year plan, 1 daily timers, 2 chime hours.
    QTabWidget *PageControl() const { return m_pages; }
    QTabWidget *DailyPageControl() const { return m_dailyPages; }

    // The caption without the modified mark.
    const QString &Caption() const { return m_profile.Title; }

    TPlanGrid *PlanGrid() const { return m_plan; }
    // The day view beside the year plan, and the corner button that shows and hides it (the state
    // is kept in the settings file).
    TDayView *DayView() const { return m_dayView; }
    QToolButton *DayViewButton() const { return m_dayViewButton; }
    void ShowDayView(bool shown);
    TAlarmGrid *AlarmGrid(int code) const { return m_alarmGrids.value(code); }
    TAlarmEditors *Editors() const { return m_editors; }
    TChimeList *ChimeCheckListBox() const { return m_chime; }
    QAction *SelAllMenu() const { return m_selAll; }
    QAction *RevSelMenu() const { return m_revSel; }
    QAction *ChangeMenu() const { return m_change; }
    QAction *UndoMenu() const { return m_undo; }
    QAction *RedoMenu() const { return m_redo; }
    // "匯入行事曆...", in the Edit menu and the plan's context menu.
    QAction *ImportMenu() const { return m_import; }

signals:
    void ProfileChanged();

public slots:
    void SelAllMenuClick();
    void RevSelMenuClick();
    void ChangeMenuClick();
    void ImportMenuClick();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The question before a plan holding what someone set is rebuilt: true goes on.
    bool AskRebuildPlan(const TPlanMarks &marks);
    void SetupEditor();
    void BuildPages();
    // Ctrl+PageDown and Ctrl+PageUp turn the pages from the keyboard.
    void BuildPageKeys();
    // Shows the page step places on from the current one, each alarm table a place of its own,
    // and puts the keyboard on it.
    void TurnPage(int step);
    void BuildEditMenu();
    void BuildDayView(QSplitter *splitter);
    void SetDayViewShown(bool shown);
    void EditMenuClick();
    void HideEmbedComboBoxes();
    void RefreshViews();
    void UpdateCaption();
    // The document changed: the caption and its modified mark follow it.
    void UpdateModified();
    // A command was done, undone or redone: the page it changed is shown again, and on undo and
    // redo its page and cells become current and selected.
    void ShowEdit(const TEditPlace &place, bool reveal);

    TProfileDocument *m_document;
    const Profile &m_profile; // the document's
    int m_timeMode = 0;
    QStringList m_soundNames;
    QStringList m_relayNames;
    std::function<bool()> m_save;

    QTabWidget *m_pages = nullptr;
    QTabWidget *m_dailyPages = nullptr;
    TPlanGrid *m_plan = nullptr;
    bool m_shown = false;
    QList<TAlarmGrid *> m_alarmGrids;
    TAlarmEditors *m_editors = nullptr;
    TChimeList *m_chime = nullptr;
    TProfileEdits *m_edits = nullptr;
    TDayView *m_dayView = nullptr;
    QToolButton *m_dayViewButton = nullptr;
    TDayViewRoom *m_dayViewRoom = nullptr;
    QMenu *m_editMenu = nullptr;
    QAction *m_undo = nullptr;
    QAction *m_redo = nullptr;
    QAction *m_selAll = nullptr;
    QAction *m_revSel = nullptr;
    QAction *m_change = nullptr;
    QAction *m_import = nullptr;
};

// The help text of the daily timers page.
extern const QString DailyHelpText;
// The question of the unsaved-changes guard.
extern const QString CloseQuestion;
