#include "profileform.h"

#include "alarmeditors.h"
#include "alarmgrid.h"
#include "calendarimportdialog.h"
#include "chimelist.h"
#include "dayview.h"
#include "dayviewroom.h"
#include "dialogs.h"
#include "document/profileedits.h"
#include "icons.h"
#include "plangrid.h"

#include "timetext.h"

#include "settings/settings.h"
#include "settings/settingskeys.h"

#include <QCloseEvent>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

TProfileForm::TProfileForm(int year, QWidget *parent)
    : TProfileForm(new TProfileDocument(year), parent)
{
}

TProfileForm::TProfileForm(Profile profile, const QString &path, QWidget *parent)
    : TProfileForm(new TProfileDocument(std::move(profile), path), parent)
{
}

TProfileForm::TProfileForm(TProfileDocument *document, QWidget *parent)
    : QWidget(parent), m_document(document), m_profile(document->profile())
{
    // The first child: the views and editors made after it go while it still lives.
    m_document->setParent(this);
    SetupEditor();
}

TProfileForm::~TProfileForm()
{
    // The pages point into the profile, and an editor still open commits when it is destroyed:
    // they go first, while the document lives, and without calling back into this window.
    for (QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
    disconnect(&AppSettings(), nullptr, this, nullptr);
    delete m_pages;
    m_pages = nullptr;
}

void TProfileForm::SetupEditor()
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Settings are read when the window is made: the sounds and the time display; both then
    // follow every change of the settings, so no window shows a name the options removed.
    const TIniFile ini = AppSettings().Read();
    m_soundNames = Settings::ReadSoundNames(ini);
    m_timeMode = Settings::ReadTimeMode(ini);
    m_relayNames = ::RelayNames();
    m_edits = m_document->Edits();
    connect(m_document, &TProfileDocument::Changed, this, [this](const TDocumentChange &change) {
        if (change.Place)
            ShowEdit(*change.Place, change.Reveal);
        else
            UpdateModified();
    });
    BuildPages();
    BuildEditMenu();
    connect(&AppSettings(), &TSettings::Changed, this, [this](TSettings::Item item) {
        if (item == TSettings::Item::TimeFormat)
            SetTimeMode(Settings::ReadTimeMode(AppSettings().Read()));
        if (item == TSettings::Item::Sounds) {
            m_soundNames = Settings::ReadSoundNames(AppSettings().Read());
            m_editors->HideEmbedComboBoxes();
            RefreshViews();
        }
    });
    UpdateCaption();
    RefreshViews();
    // The window opens with the keyboard on the year plan, so arrows and Shift+F10 work without
    // a click (otherwise the page tabs, the first in the focus chain, would take it unseen).
    m_plan->setFocus();
}

void TProfileForm::BuildPages()
{
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);

    m_plan = new TPlanGrid(m_edits, &m_soundNames);
    m_plan->SetTimeText([this](int hour, int minute) { return FormatTimeText(hour, minute); });
    // Below the height its text needs the plan keeps that height and the page scrolls.
    auto *planSplitter = new QSplitter(Qt::Horizontal, m_pages);
    planSplitter->setObjectName(QStringLiteral("PlanSplitter"));
    auto *planPage = new QScrollArea(planSplitter);
    planPage->setObjectName(QStringLiteral("PlanScrollBox"));
    planPage->setWidgetResizable(true);
    planPage->setFrameShape(QFrame::NoFrame);
    planPage->setWidget(m_plan);
    BuildDayView(planSplitter);
    m_pages->addTab(planSplitter, TabIcon(3), tr("年曆"));

    auto *regular = new QWidget(m_pages);
    regular->setObjectName(QStringLiteral("RegularTabSheet"));
    auto *regularLayout = new QVBoxLayout(regular);
    regularLayout->setContentsMargins(6, 6, 6, 6);
    auto *panel = new QWidget(regular);
    panel->setFixedHeight(64);
    auto *panelLayout = new QHBoxLayout(panel);
    panelLayout->setContentsMargins(14, 6, 0, 0);
    auto *image = new QLabel(panel);
    image->setPixmap(DailyPicture());
    image->setAlignment(Qt::AlignTop);
    auto *help = new QLabel(tr("1.編輯欲設定的時間、音效、控制點及說明文字。\n2."
                               "在【狀態】欄位雙擊滑鼠左鍵(或按空白鍵)以啟動或關閉此段定時。"),
                            panel);
    help->setObjectName(QStringLiteral("DailyStaticText"));
    help->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    panelLayout->addWidget(image);
    panelLayout->addSpacing(18);
    panelLayout->addWidget(help, 1);
    regularLayout->addWidget(panel);
    m_dailyPages = new QTabWidget(regular);
    m_dailyPages->setObjectName(QStringLiteral("DailyPageControl"));
    regularLayout->addWidget(m_dailyPages, 1);
    const auto timeText = [this](int hour, int minute) { return FormatTimeText(hour, minute); };
    m_editors = new TAlarmEditors(this, m_dailyPages, &m_soundNames, &m_relayNames,
                                  [this] { return m_timeMode; });
    for (int code = 0; code < DayTypeCount; ++code) {
        auto *grid =
            new TAlarmGrid(m_edits, code, &m_soundNames, &m_relayNames, timeText,
                           m_editors->RowHeight(), m_editors->EditorWidths(), m_dailyPages);
        m_editors->AddGrid(grid);
        m_alarmGrids << grid;
        m_dailyPages->addTab(grid, TabIcon(code), DayTypeName(code));
    }
    m_pages->addTab(regular, TabIcon(4), tr("每日定時"));

    m_chime = new TChimeList(m_edits, timeText, m_pages);
    m_pages->addTab(m_chime, TabIcon(5), tr("正點報時"));

    // Every page shown hides the embedded pickers, so none stays over a page that was left.
    connect(m_pages, &QTabWidget::currentChanged, this, &TProfileForm::HideEmbedComboBoxes);
    connect(m_dailyPages, &QTabWidget::currentChanged, this, &TProfileForm::HideEmbedComboBoxes);
    BuildPageKeys();
}

void TProfileForm::BuildPageKeys()
{
    // In the frame Ctrl+Tab goes to the next profile window, as in every program of windows in a
    // frame, so the pages had no key: Ctrl+PageDown and Ctrl+PageUp turn them instead.
    const auto key = [this](QKeyCombination combination, int step) {
        auto *shortcut = new QShortcut(QKeySequence(combination), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, step] { TurnPage(step); });
    };
    key(Qt::CTRL | Qt::Key_PageDown, 1);
    key(Qt::CTRL | Qt::Key_PageUp, -1);
}

void TProfileForm::TurnPage(int step)
{
    // The places in order: the plan, the three alarm tables, the chime hours.
    const int tables = m_dailyPages->count();
    const int places = tables + 2;
    int place = m_pages->currentIndex() == 0   ? 0
                : m_pages->currentIndex() == 1 ? 1 + m_dailyPages->currentIndex()
                                               : tables + 1;
    place = (place + step + places) % places;
    if (place >= 1 && place <= tables) {
        m_dailyPages->setCurrentIndex(place - 1);
        m_pages->setCurrentIndex(1);
        m_alarmGrids.value(place - 1)->setFocus(Qt::ShortcutFocusReason);
    } else {
        m_pages->setCurrentIndex(place == 0 ? 0 : 2);
        (place == 0 ? static_cast<QWidget *>(m_plan) : m_chime)->setFocus(Qt::ShortcutFocusReason);
    }
}

void TProfileForm::BuildDayView(QSplitter *splitter)
{
    constexpr int DayViewWidth = 300;
    m_dayView = new TDayView(
        &m_profile, &m_soundNames, &m_relayNames,
        [this](int hour, int minute) { return FormatTimeText(hour, minute); }, splitter);
    const QDate today = QDate::currentDate();
    m_dayView->SetDate(today.year() == m_profile.Year ? today : QDate(m_profile.Year, 1, 1));
    splitter->setStretchFactor(0, 1);
    splitter->setCollapsible(1, false);
    // The plan keeps most of the width; once the page has a size, the room decides.
    splitter->setSizes({3 * DayViewWidth, DayViewWidth});
    m_dayViewRoom = new TDayViewRoom(
        splitter, m_plan, [this](bool shown) { SetDayViewShown(shown); },
        [this](const QString &error) {
            Dialogs().Error(this, Caption(), tr("無法記住日檢視的設定: %1").arg(error));
        });
    // The plan's selection names the date; the view's arrows move the selection.
    connect(m_plan, &TPlanGrid::SelectionChanged, this, [this] {
        const TPlanSelection &selection = m_plan->Selection();
        if (!selection.IsEmpty())
            m_dayView->SetDate(DateOfSlot(m_profile, selection.First().x(), selection.First().y()));
    });
    connect(m_dayView, &TDayView::DateChosen, this, [this](const QDate &date) {
        const QPoint slot = SlotOfPlanDate(m_profile, date);
        m_plan->SetSelection({slot.x(), slot.y(), slot.x(), slot.y()});
    });
    // Every command done, undone or redone may change what rings.
    connect(m_edits->UndoStack(), &QUndoStack::indexChanged, m_dayView, &TDayView::Refresh);

    m_dayViewButton = new QToolButton(m_pages);
    m_dayViewButton->setObjectName(QStringLiteral("DayViewButton"));
    m_dayViewButton->setText(tr("當日鈴程"));
    m_dayViewButton->setToolTip(tr("顯示或隱藏年曆旁選取日期的鈴程"));
    m_dayViewButton->setCheckable(true);
    m_pages->setCornerWidget(m_dayViewButton, Qt::TopRightCorner);
    // It shows and hides a part of the year plan page: only there is it offered.
    connect(m_pages, &QTabWidget::currentChanged, m_dayViewButton,
            [this](int page) { m_dayViewButton->setVisible(page == TEditPlace::PlanPage); });
    const bool shown = Settings::ReadDayViewShown(AppSettings().Read());
    m_dayViewButton->setChecked(shown);
    m_dayView->setVisible(shown);
    connect(m_dayViewButton, &QToolButton::toggled, this, &TProfileForm::ShowDayView);
}

void TProfileForm::SetDayViewShown(bool shown)
{
    m_dayView->setVisible(shown);
    const QSignalBlocker quiet(m_dayViewButton);
    m_dayViewButton->setChecked(shown);
}

void TProfileForm::ShowDayView(bool shown)
{
    SetDayViewShown(shown);
    m_dayViewRoom->Chosen(shown);
    // What a small window chose stays its own: larger ones keep the general choice.
    if (m_dayViewRoom->Small())
        return;
    QString error;
    if (!AppSettings().Change(
            [shown](TIniFile &ini) { return Settings::WriteDayViewShown(ini, shown); }, &error))
        Dialogs().Error(this, Caption(), tr("無法記住日檢視的設定: %1").arg(error));
}

void TProfileForm::BuildEditMenu()
{
    m_editMenu = new QMenu(tr("編輯 (&E)"), this);
    m_editMenu->setObjectName(QStringLiteral("EditMenu"));
    // Named after the command they undo or redo ("復原 變更年份"), enabled only when there is one.
    m_undo = m_edits->UndoStack()->createUndoAction(this, tr("復原"));
    m_undo->setObjectName(QStringLiteral("UndoMenu"));
    m_undo->setShortcuts(QKeySequence::Undo);
    m_redo = m_edits->UndoStack()->createRedoAction(this, tr("重做"));
    m_redo->setObjectName(QStringLiteral("RedoMenu"));
    m_redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // Every window of the frame has its own pair: a shortcut reaches the window with the focus.
    for (QAction *action : {m_undo, m_redo}) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
        m_editMenu->addAction(action);
    }
    m_editMenu->addSeparator();
    // Access letters, so the menu and the plan's context menu (which shares 匯入行事曆) are driven
    // by letters as the other menus are.
    m_selAll = m_editMenu->addAction(tr("全選 (&A)"), this, &TProfileForm::SelAllMenuClick);
    m_revSel = m_editMenu->addAction(tr("反向全選 (&V)"), this, &TProfileForm::RevSelMenuClick);
    m_editMenu->addSeparator();
    m_change = m_editMenu->addAction(tr("變更年份 (&Y)"), this, &TProfileForm::ChangeMenuClick);
    m_import =
        m_editMenu->addAction(tr("匯入行事曆 (&I)..."), this, &TProfileForm::ImportMenuClick);
    m_import->setObjectName(QStringLiteral("ImportMenu"));
    m_plan->PopupMenu()->addSeparator();
    m_plan->PopupMenu()->addAction(m_import);
    connect(m_editMenu, &QMenu::aboutToShow, this, &TProfileForm::EditMenuClick);
    EditMenuClick();
    connect(m_pages, &QTabWidget::currentChanged, this, &TProfileForm::EditMenuClick);
}

void TProfileForm::EditMenuClick()
{
    const bool notPlan = m_pages->currentIndex() != 0;
    m_selAll->setEnabled(notPlan);
    m_revSel->setEnabled(notPlan);
    m_change->setEnabled(true);
}

void TProfileForm::HideEmbedComboBoxes()
{
    if (m_editors)
        m_editors->HideEmbedComboBoxes();
}

QString TProfileForm::FormatTimeText(int hour, int minute) const
{
    return ::FormatTimeText(hour, minute, m_timeMode);
}

void TProfileForm::SetTimeMode(int mode)
{
    m_timeMode = mode;
    m_editors->HideEmbedComboBoxes();
    RefreshViews();
}

QString TProfileForm::StatisticsText() const
{
    return StatisticsLines(m_profile.Plan).join(QStringLiteral("\n\r"));
}

void TProfileForm::UpdateModified()
{
    UpdateCaption();
    emit ProfileChanged();
}

void TProfileForm::ShowEdit(const TEditPlace &place, bool reveal)
{
    const QRect &cells = place.Cells;
    switch (place.Page) {
    case TEditPlace::PlanPage:
        if (reveal) {
            m_pages->setCurrentIndex(TEditPlace::PlanPage);
            m_plan->SetSelection(
                {cells.left(), cells.top(), cells.right(), cells.bottom(), place.Slots});
        }
        m_plan->UpdateCells({cells.left(), cells.top(), cells.right(), cells.bottom()});
        if (place.Cells == QRect(1, 1, TDayPlan::PlanColumns, TDayPlan::PlanRows))
            m_plan->update(); // a new plan: the year in the corner too
        break;
    case TEditPlace::AlarmPage: {
        TAlarmGrid *grid = m_alarmGrids.value(place.Table);
        if (!grid)
            return;
        if (reveal) {
            // An editor still open shows a value that is no longer the alarm's.
            m_editors->CloseEditors();
            m_pages->setCurrentIndex(TEditPlace::AlarmPage);
            m_dailyPages->setCurrentIndex(place.Table);
            // Selecting opens no editor: the user looks at what came back.
            const QSignalBlocker quiet(grid);
            grid->setCurrentCell(cells.top(), cells.left());
            grid->setRangeSelected(QTableWidgetSelectionRange(cells.top(), cells.left(),
                                                              cells.bottom(), cells.right()),
                                   true);
        }
        grid->Refresh();
        break;
    }
    case TEditPlace::ChimePage:
        m_chime->Refresh();
        if (reveal) {
            m_pages->setCurrentIndex(TEditPlace::ChimePage);
            m_chime->setCurrentRow(cells.top());
            // All the hours the command changed, though the list selects one hour at a time.
            m_chime->selectionModel()->select(
                QItemSelection(m_chime->model()->index(cells.top(), 0),
                               m_chime->model()->index(cells.bottom(), 0)),
                QItemSelectionModel::Select);
        }
        break;
    }
}

void TProfileForm::UpdateCaption()
{
    setWindowTitle(m_profile.Title + QStringLiteral("[*]"));
    setWindowModified(m_document->IsModified());
}

void TProfileForm::SelAllMenuClick()
{
    if (m_pages->currentIndex() == 1)
        m_edits->SelectAllAlarms(m_dailyPages->currentIndex(), false);
    else if (m_pages->currentIndex() == 2)
        m_edits->SelectAllChimeHours(false);
}

void TProfileForm::RevSelMenuClick()
{
    if (m_pages->currentIndex() == 1)
        m_edits->SelectAllAlarms(m_dailyPages->currentIndex(), true);
    else if (m_pages->currentIndex() == 2)
        m_edits->SelectAllChimeHours(true);
}

bool TProfileForm::AskRebuildPlan(const TPlanMarks &marks)
{
    QStringList lost;
    if (marks.Holidays > 0)
        lost << tr("休假日 %n 天", nullptr, marks.Holidays);
    if (marks.Listed > 0)
        lost << tr("列舉日 %n 天", nullptr, marks.Listed);
    if (marks.WorkDays > 0)
        lost << tr("改為工作日 %n 天", nullptr, marks.WorkDays);
    if (marks.Remarks > 0)
        lost << tr("備註 %n 則", nullptr, marks.Remarks);
    return Dialogs().AskGoOn(this, Caption(),
                             tr("變更年份會重新排出整個年曆, 這些設定會不見:") +
                                 QStringLiteral("\n") + lost.join(tr(", ")) +
                                 QStringLiteral("\n\n") + tr("「復原」可以取回。要變更年份嗎?"),
                             tr("變更年份"));
}

void TProfileForm::ChangeMenuClick()
{
    QString text = QString::number(m_profile.Year);
    qint64 year = 0;
    for (;;) {
        if (!Dialogs().InputText(this, tr("西元年份"), tr("輸入西元年份, 例如 2027"), 255, &text))
            return;
        bool ok = false;
        year = text.trimmed().toLongLong(&ok);
        QString refused;
        if (ok && NewProfile(year, &refused))
            break;
        // A path or a word typed into the wrong box must never rebuild the plan.
        Dialogs().Error(this, Caption(),
                        ok ? refused
                           : tr("「%1」不是年份: 請輸入西元年份, 例如 2027。").arg(text.trimmed()));
    }
    const TPlanMarks marks = MarksBeyondDefault(m_profile.Plan, m_profile.Year);
    if (marks.Any() && !AskRebuildPlan(marks))
        return;
    QString refused;
    if (!m_edits->ChangeYear(year, &refused)) {
        Dialogs().Error(this, Caption(), refused);
        return;
    }
    m_plan->ClearPlanSelection();
}

void TProfileForm::ImportMenuClick()
{
    // The import changes the plan: the user sees it while choosing and after.
    m_pages->setCurrentIndex(TEditPlace::PlanPage);
    if (ImportCalendar(this, m_edits, Caption()))
        m_plan->ClearPlanSelection();
}

bool TProfileForm::CloseQuery()
{
    if (!m_document->IsModified())
        return true;
    switch (Dialogs().AskUnsaved(this, Caption(), tr("檔案尚未儲存, 仍要關閉嗎?"))) {
    case TUnsavedAnswer::Discard:
        return true;
    case TUnsavedAnswer::Save:
        // A save that fails or is cancelled keeps the window open.
        return m_save && m_save() && !m_document->IsModified();
    case TUnsavedAnswer::Cancel:
        break;
    }
    return false;
}

void TProfileForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        m_plan->SelectToday(QDate::currentDate());
    }
}

void TProfileForm::closeEvent(QCloseEvent *event)
{
    if (CloseQuery())
        event->accept();
    else
        event->ignore();
}

void TProfileForm::RefreshViews()
{
    m_plan->update();
    m_dayView->Refresh();
    for (TAlarmGrid *grid : m_alarmGrids)
        grid->Refresh();
    m_chime->Refresh();
}
