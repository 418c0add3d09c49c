#include "profileform.h"

#include "alarmeditors.h"
#include "alarmgrid.h"
#include "appmessage.h"
#include "chimelist.h"
#include "dialogs.h"
#include "icons.h"
#include "plangrid.h"

#include "timetext.h"

#include "settings/settingskeys.h"
#include "settings/settingspath.h"

#include <QCloseEvent>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

const QString DailyHelpText = QStringLiteral("\n1.編輯欲設定的時間、音效、控制點及說明文字。\n2."
                                             "在【狀態】欄位雙擊滑鼠左鍵以啟動或關閉此段定時。");
const QString CloseQuestion = QStringLiteral("檔案尚未儲存,確定要結束?");

TProfileForm::TProfileForm(int year, QWidget *parent) : QWidget(parent)
{
    m_profile = NewProfile(year).value_or(Profile{});
    SetupEditor();
}

TProfileForm::TProfileForm(Profile profile, const QString &path, QWidget *parent)
    : QWidget(parent), m_profile(std::move(profile)), m_path(path)
{
    SetupEditor();
}

TProfileForm::~TProfileForm()
{
    // The pages point into the profile, and an editor still open commits when it is destroyed:
    // they go first, while the profile lives, and without calling back into this window.
    for (QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
    delete m_pages;
    m_pages = nullptr;
}

void TProfileForm::SetupEditor()
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Settings are read once, when the window is made: the sounds and the time display.
    const TIniFile ini(SettingsFilePath());
    m_soundNames = Settings::ReadSoundNames(ini);
    m_timeMode = Settings::ReadTimeMode(ini);
    m_relayNames = ::RelayNames();
    BuildPages();
    BuildEditMenu();
    m_timeFormatMessage = RegisterAppMessage(TimeFormatMessageName);
    UpdateCaption();
    RefreshViews();
}

void TProfileForm::BuildPages()
{
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);

    m_plan = new TPlanGrid(&m_profile, &m_soundNames);
    m_plan->SetTimeText([this](int hour, int minute) { return FormatTimeText(hour, minute); });
    connect(m_plan, &TPlanGrid::Edited, this, &TProfileForm::SetModified);
    // Below the height its text needs the plan keeps that height and the page scrolls.
    auto *planPage = new QScrollArea(m_pages);
    planPage->setObjectName(QStringLiteral("PlanScrollBox"));
    planPage->setWidgetResizable(true);
    planPage->setFrameShape(QFrame::NoFrame);
    planPage->setWidget(m_plan);
    m_pages->addTab(planPage, TabIcon(3), QStringLiteral("年曆"));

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
    auto *help = new QLabel(DailyHelpText.mid(1), panel);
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
    connect(m_editors, &TAlarmEditors::Edited, this, &TProfileForm::SetModified);
    for (int code = 0; code < DayTypeCount; ++code) {
        auto *grid =
            new TAlarmGrid(&m_profile, code, &m_soundNames, &m_relayNames, timeText,
                           m_editors->RowHeight(), m_editors->EditorWidths(), m_dailyPages);
        connect(grid, &TAlarmGrid::Edited, this, &TProfileForm::SetModified);
        m_editors->AddGrid(grid);
        m_alarmGrids << grid;
        m_dailyPages->addTab(grid, TabIcon(code), DayTypeName(code));
    }
    m_pages->addTab(regular, TabIcon(4), QStringLiteral("每日定時"));

    m_chime = new TChimeList(&m_profile, timeText, m_pages);
    connect(m_chime, &TChimeList::Edited, this, &TProfileForm::SetModified);
    m_pages->addTab(m_chime, TabIcon(5), QStringLiteral("正點報時"));

    // Every page shown hides the embedded pickers, so none stays over a page that was left.
    connect(m_pages, &QTabWidget::currentChanged, this, &TProfileForm::HideEmbedComboBoxes);
    connect(m_dailyPages, &QTabWidget::currentChanged, this, &TProfileForm::HideEmbedComboBoxes);
}

void TProfileForm::BuildEditMenu()
{
    m_editMenu = new QMenu(QStringLiteral("編輯 (&E)"), this);
    m_editMenu->setObjectName(QStringLiteral("EditMenu"));
    m_selAll = m_editMenu->addAction(QStringLiteral("全選"), this, &TProfileForm::SelAllMenuClick);
    m_revSel =
        m_editMenu->addAction(QStringLiteral("反向全選"), this, &TProfileForm::RevSelMenuClick);
    m_editMenu->addSeparator();
    m_change =
        m_editMenu->addAction(QStringLiteral("變更年份"), this, &TProfileForm::ChangeMenuClick);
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

void TProfileForm::SetModified()
{
    m_profile.Modified = true;
    RefreshViews();
    emit ProfileChanged();
}

void TProfileForm::Saved(const QString &path)
{
    m_path = path;
    UpdateCaption();
    emit ProfileChanged();
}

void TProfileForm::UpdateCaption()
{
    setWindowTitle(m_profile.Title);
}

void TProfileForm::SelAllMenuClick()
{
    if (m_pages->currentIndex() == 1) {
        for (TAlarm &alarm : m_profile.Alarms[m_dailyPages->currentIndex()])
            alarm.Active = true;
    } else if (m_pages->currentIndex() == 2) {
        m_profile.SetAllChimeHours();
    } else {
        return;
    }
    SetModified();
}

void TProfileForm::RevSelMenuClick()
{
    if (m_pages->currentIndex() == 1) {
        for (TAlarm &alarm : m_profile.Alarms[m_dailyPages->currentIndex()])
            alarm.Active = !alarm.Active;
    } else if (m_pages->currentIndex() == 2) {
        m_profile.ToggleAllChimeHours();
    } else {
        return;
    }
    SetModified();
}

void TProfileForm::ChangeMenuClick()
{
    QString text = QString::number(m_profile.Year);
    if (!Dialogs().InputText(this, QStringLiteral("西元年份"), QStringLiteral("ex.2002"), 255,
                             &text))
        return;
    bool ok = false;
    qint64 year = text.trimmed().toLongLong(&ok);
    if (!ok)
        year = m_profile.Year; // not a number: the plan is rebuilt for the same year
    QString refused;
    if (!m_profile.ChangeYear(year, &refused)) {
        Dialogs().Error(this, windowTitle(), refused);
        return;
    }
    m_plan->ClearPlanSelection();
    SetModified();
}

bool TProfileForm::CloseQuery()
{
    if (!m_profile.Modified)
        return true;
    switch (Dialogs().AskUnsaved(this, windowTitle(), CloseQuestion)) {
    case TUnsavedAnswer::Discard:
        return true;
    case TUnsavedAnswer::Save:
        // A save that fails or is cancelled keeps the window open.
        return m_save && m_save() && !m_profile.Modified;
    case TUnsavedAnswer::Cancel:
        break;
    }
    return false;
}

void TProfileForm::SetNewTitle(const QString &title)
{
    m_profile.Title = title;
    UpdateCaption();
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

bool TProfileForm::event(QEvent *event)
{
    if (event->type() == TAppMessageEvent::EventType()) {
        const auto *message = static_cast<TAppMessageEvent *>(event);
        if (m_timeFormatMessage != 0 && message->Message == m_timeFormatMessage)
            SetTimeMode(int(message->WParam));
        return true;
    }
    return QWidget::event(event);
}

void TProfileForm::RefreshViews()
{
    m_plan->update();
    for (TAlarmGrid *grid : m_alarmGrids)
        grid->Refresh();
    m_chime->Refresh();
}
