#include "mainform.h"

#include "configform.h"
#include "exceptiondisplay.h"
#include "ntpdialog.h"
#include "platform.h"
#include "recentfiles.h"
#include "soundnamespage.h"
#include "stationreaddialog.h"
#include "stationscandialog.h"
#include "windowplace.h"

#include "editor/dialogs.h"
#include "editor/filefilter.h"
#include "editor/icons.h"
#include "editor/profileform.h"
#include "editor/profileprint.h"
#include "editor/screenfit.h"
#include "files/filechecks.h"
#include "guidewindow.h"
#include "profile/calendar.h"
#include "profile/profilefile.h"
#include "programme/stationreading.h"
#include "settings/settings.h"
#include "settings/settingskeys.h"
#include "settings/settingspath.h"
#include "transmit/transmitwindow.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>

namespace {

// Suspends drawing of a window for a scope, also when the scope ends with an error.
class TDrawingLock
{
public:
    explicit TDrawingLock(QWidget *window) : m_window(window)
    {
        m_window->setUpdatesEnabled(false);
    }
    ~TDrawingLock() { m_window->setUpdatesEnabled(true); }

private:
    QWidget *m_window;
};

class TWaitCursor
{
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

QString ProfileFileFilter()
{
    return FileFilter(TMainForm::tr("專案檔"), {QStringLiteral("xml")});
}

QString ProfileFolder()
{
    return DefaultProfileFolder();
}

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent)
{
    // The caption names the site, so a keeper with several sites' programmes sees which one.
    const auto showSite = [this] {
        const QString site = Settings::ReadSiteName(AppSettings().Read());
        setWindowTitle(site.isEmpty() ? QStringLiteral("ORVEL")
                                      : QStringLiteral("ORVEL - ") + site);
    };
    showSite();
    connect(&AppSettings(), &TSettings::Changed, this, [showSite](TSettings::Item item) {
        if (item == TSettings::Item::SiteName)
            showSite();
    });
    m_mdi = new QMdiArea(this);
    m_mdi->setBackground(QColor(0x80, 0x80, 0x80));
    setCentralWidget(m_mdi);
    BuildMenus();
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this] {
        MergeEditMenu();
        UpdateMenus();
    });
    UpdateMenus();
}

TMainForm::~TMainForm()
{
    // The profile windows die with the frame; they must not call back into it meanwhile.
    // (also those closed and waiting for deletion).
    for (TProfileForm *form : m_mdi->findChildren<TProfileForm *>())
        disconnect(form, nullptr, this, nullptr);
    // Closing the children as the frame goes activates the others: the menus (members already
    // gone then) must not hear of it.
    disconnect(m_mdi, nullptr, this, nullptr);
}

void TMainForm::BuildMenus()
{
    auto add = [this](QMenu *menu, const char *name, const QString &text, auto slot,
                      const QKeySequence &key = {}) {
        QAction *action = menu->addAction(text, this, slot);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(key);
        return action;
    };
    m_fileMenu = menuBar()->addMenu(tr("檔案 (&F)"));
    m_fileMenu->setObjectName(QStringLiteral("FileMenu"));
    add(m_fileMenu, "NewMenu", tr("開新檔案 (&N)"), &TMainForm::NewMenuClick,
        QKeySequence(Qt::CTRL | Qt::Key_N));
    add(m_fileMenu, "OpenMenu", tr("開啟舊檔 (&O)"), &TMainForm::OpenMenuClick,
        QKeySequence(Qt::CTRL | Qt::Key_O));
    m_recentMenu = new TRecentFilesMenu(this, m_fileMenu,
                                        [this](const QString &message) { ShowError(message); });
    connect(m_recentMenu, &TRecentFilesMenu::FileChosen, this, &TMainForm::OpenProfile);
    add(m_fileMenu, "ReadStationMenu", tr("從站台讀回 (&R)..."), &TMainForm::ReadStationMenuClick);
    m_fileMenu->addSeparator();
    m_saveMenu = add(m_fileMenu, "SaveMenu", tr("儲存檔案 (&S)"), &TMainForm::SaveMenuClick,
                     QKeySequence(Qt::CTRL | Qt::Key_S));
    m_needWindow << add(m_fileMenu, "SaveAsMenu", tr("另存新檔 (&A)"), &TMainForm::SaveAsMenuClick);
    m_needWindow << add(m_fileMenu, "CloseMenu", tr("關閉檔案 (&C)"), &TMainForm::CloseMenuClick);
    m_needWindow << add(m_fileMenu, "CloseAllMenu", tr("關閉所有檔案 (&L)"),
                        &TMainForm::CloseAllMenuClick);
    m_fileMenu->addSeparator();
    m_needWindow << add(m_fileMenu, "InfoMenu", tr("統計 (&I)"), &TMainForm::InfoMenuClick);
    m_fileMenu->addSeparator();
    m_needWindow << add(m_fileMenu, "PrintMenu", tr("列印 (&P)..."), &TMainForm::PrintMenuClick,
                        QKeySequence::Print);
    m_needWindow << add(m_fileMenu, "PdfMenu", tr("匯出 PDF (&D)..."), &TMainForm::PdfMenuClick);
    m_fileMenu->addSeparator();
    add(m_fileMenu, "ExitMenu", tr("結束 (&X)"), &TMainForm::ExitMenuClick);
    connect(m_fileMenu, &QMenu::aboutToShow, this, &TMainForm::UpdateMenus);

    m_toolMenu = menuBar()->addMenu(tr("工具 (&T)"));
    m_toolMenu->setObjectName(QStringLiteral("ToolMenu"));
    add(m_toolMenu, "ConfigMenu", tr("選項 (&O)"), &TMainForm::ConfigMenuClick);
    add(m_toolMenu, "SntpMenu", tr("網路對時 (&N)"), &TMainForm::SntpMenuClick);
    add(m_toolMenu, "AdjustMenu", tr("調整系統時間 (&A)"), &TMainForm::AdjustMenuClick);
    m_toolMenu->addSeparator();
    add(m_toolMenu, "XmitMenu", tr("傳輸 (&T)"), &TMainForm::XmitMenuClick,
        QKeySequence(Qt::Key_F9));
    add(m_toolMenu, "ScanMenu", tr("搜尋站台 (&S)"), &TMainForm::ScanMenuClick);

    m_windowMenu = menuBar()->addMenu(tr("視窗 (&W)"));
    m_windowMenu->setObjectName(QStringLiteral("ChildListMenu"));
    m_needWindow << add(m_windowMenu, "MdiHorizontalTile", tr("水平並排"),
                        &TMainForm::MdiHorizontalTileClick);
    m_needWindow << add(m_windowMenu, "MdiVerticalTile", tr("垂直並排"),
                        &TMainForm::MdiVerticalTileClick);
    m_needWindow << add(m_windowMenu, "MdiCascade", tr("重疊顯示"), &TMainForm::MdiCascadeClick);
    m_needWindow << add(m_windowMenu, "MdiArrangeIcons", tr("排列圖示"),
                        &TMainForm::MdiArrangeIconsClick);
    m_needWindow << add(m_windowMenu, "MdiMinimized", tr("縮到最小"),
                        &TMainForm::MdiMinimizedClick);
    m_windowListSeparator = m_windowMenu->addSeparator();
    connect(m_windowMenu, &QMenu::aboutToShow, this, [this] {
        UpdateMenus();
        FillWindowList();
    });

    QMenu *help = menuBar()->addMenu(tr("說明 (&H)"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    add(help, "GuideMenu", tr("使用說明 (&G)"), &TMainForm::GuideMenuClick,
        QKeySequence(QKeySequence::HelpContents));
    help->addSeparator();
    add(help, "AboutMenu", tr("關於 ORVEL (&A)"), &TMainForm::AboutMenuClick);
}

QList<QMdiSubWindow *> TMainForm::SubWindows() const
{
    // Activation history runs from the longest inactive to the active window; index 0 is the
    // most recently active one.
    QList<QMdiSubWindow *> windows = m_mdi->subWindowList(QMdiArea::ActivationHistoryOrder);
    std::reverse(windows.begin(), windows.end());
    return windows;
}

QList<TProfileForm *> TMainForm::ProfileWindows() const
{
    QList<TProfileForm *> forms;
    for (QMdiSubWindow *window : SubWindows())
        if (auto *form = qobject_cast<TProfileForm *>(window->widget()))
            forms << form;
    return forms;
}

TProfileForm *TMainForm::ActiveProfileWindow() const
{
    QMdiSubWindow *window = m_mdi->currentSubWindow();
    return window ? qobject_cast<TProfileForm *>(window->widget()) : nullptr;
}

void TMainForm::UpdateMenus()
{
    const bool any = !m_mdi->subWindowList().isEmpty();
    const TProfileForm *active = ActiveProfileWindow();
    for (QAction *action : m_needWindow)
        action->setEnabled(any);
    m_saveMenu->setEnabled(active && active->Document()->IsModified());
}

void TMainForm::FillWindowList()
{
    const QList<QAction *> actions = m_windowMenu->actions();
    for (qsizetype i = actions.indexOf(m_windowListSeparator) + 1; i < actions.size(); ++i) {
        m_windowMenu->removeAction(actions[i]);
        delete actions[i];
    }
    const QList<QMdiSubWindow *> windows = m_mdi->subWindowList(QMdiArea::CreationOrder);
    m_windowListSeparator->setVisible(!windows.isEmpty());
    for (qsizetype i = 0; i < windows.size(); ++i) {
        QMdiSubWindow *window = windows[i];
        const auto *form = qobject_cast<const TProfileForm *>(window->widget());
        const QString title = form ? form->Caption() : window->windowTitle();
        QAction *action = m_windowMenu->addAction(QStringLiteral("%1 %2").arg(i + 1).arg(title));
        action->setCheckable(true);
        action->setChecked(window == m_mdi->currentSubWindow());
        connect(action, &QAction::triggered, this,
                [this, window] { m_mdi->setActiveSubWindow(window); });
    }
}

void TMainForm::MergeEditMenu()
{
    TProfileForm *active = ActiveProfileWindow();
    QMenu *menu = active ? active->EditMenu() : nullptr;
    if (menu == m_mergedEditMenu)
        return;
    if (m_mergedEditMenu)
        menuBar()->removeAction(m_mergedEditMenu->menuAction());
    m_mergedEditMenu = menu;
    if (menu)
        menuBar()->insertMenu(m_toolMenu->menuAction(), menu);
}

TProfileForm *TMainForm::AddProfileWindow(TProfileForm *form)
{
    QMdiSubWindow *window = m_mdi->addSubWindow(form);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowIcon(TabIcon(3));
    form->SetSaveHandler([this, form] { return SaveProfile(form); });
    connect(form, &TProfileForm::ProfileChanged, this, &TMainForm::UpdateMenus);
    connect(form, &QObject::destroyed, this, [this, form] {
        if (m_mergedEditMenu && m_mergedEditMenu->parent() == form) {
            menuBar()->removeAction(m_mergedEditMenu->menuAction());
            m_mergedEditMenu = nullptr;
        }
        UpdateMenus();
    });
    window->showMaximized();
    m_mdi->setActiveSubWindow(window);
    MergeEditMenu();
    UpdateMenus();
    return form;
}

QString TMainForm::NextNewTitle() const
{
    // As editors number their new documents: 新計劃檔, 新計劃檔 2, ... the lowest one free.
    QStringList taken;
    for (const TProfileForm *form : ProfileWindows())
        if (form->FilePath().isEmpty())
            taken << form->profile().Title;
    for (int n = 1;; ++n) {
        const QString title =
            n == 1 ? NewProfileTitle() : QStringLiteral("%1 %2").arg(NewProfileTitle()).arg(n);
        if (!taken.contains(title))
            return title;
    }
}

int ProposedNewYear(const QDate &today)
{
    // A year's programme is prepared in the autumn before it: from September on, next year.
    return today.month() >= 9 ? today.year() + 1 : today.year();
}

void TMainForm::NewMenuClick()
{
    int year = ProposedNewYear(QDate::currentDate());
    if (!Dialogs().InputYear(this, tr("開新檔案"), tr("輸入西元年份"), MinPlanYear, MaxPlanYear,
                             &year))
        return;
    TDrawingLock lock(this);
    auto *form = new TProfileForm(year);
    form->SetNewTitle(NextNewTitle());
    AddProfileWindow(form);
}

void TMainForm::ReadStationMenuClick()
{
    // A station keeps no year: the programme being worked on says which one is meant (in December,
    // often next year's), else this year.
    const TProfileForm *active = ActiveProfileWindow();
    TStationReadDialog dialog(active ? active->profile().Year : QDate::currentDate().year(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const TStation station = dialog.Station();
    TStationReadOutcome read = ReadStationIntoProfile(station, dialog.Year(), this);
    if (!read.profile) {
        ShowError(read.error);
        return;
    }
    TProfileForm *form = nullptr;
    {
        TDrawingLock lock(this);
        form = new TProfileForm(new TProfileDocument(std::move(*read.profile), QString()));
        form->SetNewTitle(tr("%1 讀回").arg(station.Description));
        AddProfileWindow(form);
    }
    // What the window cannot show is said once: what a station keeps no room for, and what it
    // held that is no programme.
    QString text = StationKeepsNoTextsNote();
    if (!read.problems.isEmpty())
        text += QStringLiteral("\n\n") + tr("讀取時發現下列問題, 這些內容沒有讀入:") +
                QStringLiteral("\n• ") + read.problems.join(QStringLiteral("\n• "));
    if (read.problems.isEmpty())
        Dialogs().Information(form, ApplicationTitle(), text);
    else
        Dialogs().Error(form, ApplicationTitle(), text);
}

TProfileForm *TMainForm::OpenProfile(const QString &path)
{
    // A file open already is brought forward: two windows of one file would overwrite each
    // other's work.
    for (TProfileForm *form : ProfileWindows()) {
        if (!form->FilePath().isEmpty() && SameFile(form->FilePath(), path)) {
            if (auto *window = qobject_cast<QMdiSubWindow *>(form->parentWidget()))
                m_mdi->setActiveSubWindow(window);
            m_recentMenu->Add(form->FilePath());
            return form;
        }
    }
    TProfileReadResult read;
    std::optional<TFileStamp> stamp;
    {
        TWaitCursor wait;
        // Taken before reading: a change after this moment is seen when the window saves.
        stamp = TakeFileStamp(path, MaxProfileFileSize);
        read = ReadProfileFile(path);
    }
    if (!read.profile) {
        ShowError(read.error);
        return nullptr;
    }
    RememberDialogFolder(path);
    m_recentMenu->Add(path);
    // Over this frame, which asked, naming the file and the line.
    if (read.FormatWarning())
        Dialogs().Error(this, ApplicationTitle(),
                        ProfileFormatWarningText() + QLatin1Char('\n') + read.warning);
    TDrawingLock lock(this);
    return AddProfileWindow(new TProfileForm(new TProfileDocument(
        std::move(*read.profile), QFileInfo(path).absoluteFilePath(), std::move(stamp))));
}

QString TMainForm::DialogFolder() const
{
    return LastDialogFolder(ProfileFolder());
}

void TMainForm::OpenMenuClick()
{
    const QString path =
        Dialogs().OpenFileName(this, tr("開啟舊檔"), DialogFolder(), ProfileFileFilter());
    if (path.isEmpty())
        return;
    RememberDialogFolder(path); // also when the file then proves unreadable
    OpenProfile(path);
}

bool TMainForm::WriteProfile(TProfileDocument *document, const QString &path)
{
    // Never onto the settings file, nor onto the file another window holds.
    const QString settings = SettingsFilePath();
    if (SameFile(path, settings)) {
        ShowError(OutputIsInputText(path, settings));
        return false;
    }
    for (const TProfileForm *other : ProfileWindows()) {
        if (other->Document() != document && !other->FilePath().isEmpty() &&
            SameFile(path, other->FilePath())) {
            ShowError(tr("%1 已在另一個視窗開啟; 請先關閉那個視窗, 或另存成其他檔名。")
                          .arg(QDir::toNativeSeparators(path)));
            return false;
        }
    }
    // The document's own file, changed by another program since it was read: overwriting would
    // lose that change, so the user decides.
    if (document->ChangedSinceRead(path)) {
        switch (
            Dialogs().AskChangedFile(this, document->Title(),
                                     ChangedSinceReadText(path) + QLatin1Char('\n') +
                                         tr("要另存新檔, 還是覆寫它 (另一個程式的變更會遺失)?"))) {
        case TChangedFileAnswer::SaveAs:
            return SaveDocumentAs(document);
        case TChangedFileAnswer::Overwrite:
            break;
        case TChangedFileAnswer::Cancel:
            return false;
        }
    }
    QString error;
    if (!document->Save(path, &error)) {
        ShowError(error);
        return false;
    }
    RememberDialogFolder(path);
    m_recentMenu->Add(path);
    return true;
}

bool TMainForm::SaveProfile(TProfileForm *form)
{
    // The document keeps the full path of its file: Save writes there and never into a file of
    // the same name in another folder. A new profile, or one whose file is gone, goes to Save As.
    TProfileDocument *document = form->Document();
    if (!document->FilePath().isEmpty() && QFileInfo::exists(document->FilePath()))
        return WriteProfile(document, document->FilePath());
    return SaveDocumentAs(document);
}

bool TMainForm::SaveProfileAs(TProfileForm *form)
{
    return SaveDocumentAs(form->Document());
}

bool TMainForm::SaveDocumentAs(TProfileDocument *document)
{
    const QString folder = document->FilePath().isEmpty()
                               ? DialogFolder()
                               : QFileInfo(document->FilePath()).absolutePath();
    const QString path = Dialogs().SaveFileName(this, tr("另存新檔"), folder, document->Title(),
                                                ProfileFileFilter(), QStringLiteral("xml"));
    if (path.isEmpty())
        return false;
    RememberDialogFolder(path); // also when the write is then refused
    return WriteProfile(document, path);
}

void TMainForm::SaveMenuClick()
{
    TProfileForm *form = ActiveProfileWindow();
    if (form && form->Document()->IsModified())
        SaveProfile(form);
}

void TMainForm::SaveAsMenuClick()
{
    if (TProfileForm *form = ActiveProfileWindow())
        SaveProfileAs(form);
}

void TMainForm::CloseMenuClick()
{
    if (QMdiSubWindow *window = m_mdi->currentSubWindow())
        window->close();
}

void TMainForm::CloseAllMenuClick()
{
    const QList<QMdiSubWindow *> windows = SubWindows();
    for (qsizetype i = windows.size() - 1; i >= 0; --i)
        windows[i]->close();
}

void TMainForm::InfoMenuClick()
{
    if (TProfileForm *form = ActiveProfileWindow())
        // The text's lines are parted by LF CR; a Qt label would turn that into an empty line.
        Dialogs().Information(this, tr("統計"), form->StatisticsText().remove(QLatin1Char('\r')));
}

void TMainForm::PrintMenuClick()
{
    if (TProfileForm *form = ActiveProfileWindow())
        PrintProfile(form);
}

void TMainForm::PdfMenuClick()
{
    TProfileForm *form = ActiveProfileWindow();
    const QString path = form ? ExportProfilePdf(form, DialogFolder()) : QString();
    if (!path.isEmpty())
        RememberDialogFolder(path);
}

void TMainForm::ExitMenuClick()
{
    close();
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // Every window is asked, the most recently active first; one refusal cancels the exit.
    for (TProfileForm *form : ProfileWindows()) {
        if (!form->CloseQuery()) {
            event->ignore();
            return;
        }
    }
    StorePlace();
    event->accept();
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_sized || !screen())
        return;
    m_sized = true;
    const TIniFile ini = AppSettings().Read();
    const std::optional<Settings::TWindowPlace> place = Settings::ReadWindowPlace(ini);
    // Whole on the screen it is on now, which may be smaller or more scaled than when it was
    // closed; the frame counts too (a title bar before the window system has told its size), so
    // the title bar is never above the screen.
    const QMargins border = ExpectedFrame(this);
    QList<QRect> areas;
    for (const QScreen *each : QGuiApplication::screens())
        areas << each->availableGeometry();
    TWindowFit fit;
    if (place && OnSomeScreen(place->Normal)) {
        fit = FitIntoArea(place->Normal, place->Maximized,
                          AreaHolding(place->Normal, areas).marginsRemoved(border));
    } else {
        // The first size: 640 x 480 at 96 dpi, centred on the screen; maximised on a screen
        // too small for it.
        const int dpi = int(screen()->logicalDotsPerInchX());
        QRect first(0, 0, dpi * 640 / 96, dpi * 480 / 96);
        const QRect area = screen()->availableGeometry();
        first.moveCenter(area.center());
        fit = FitIntoArea(first, false, area.marginsRemoved(border));
    }
    setGeometry(fit.Normal);
    if (fit.Maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

bool TMainForm::OnSomeScreen(const QRect &rect)
{
    // The title bar must be reachable: a good part of the window's top on a screen that exists.
    const QRect top(rect.left(), rect.top(), rect.width(), 32);
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect seen = screen->availableGeometry().intersected(top);
        if (seen.width() >= qMin(100, rect.width()) && seen.height() >= 8)
            return true;
    }
    return false;
}

void TMainForm::StorePlace()
{
    if (!m_sized)
        return;
    const Settings::TWindowPlace place{normalGeometry(), isMaximized()};
    QString error;
    if (!AppSettings().Change([&](TIniFile &ini) { return Settings::WriteWindowPlace(ini, place); },
                              &error))
        ShowError(tr("無法記住視窗位置: %1").arg(error));
}

void TMainForm::GuideMenuClick()
{
    ShowGuide(this);
}

void TMainForm::AboutMenuClick()
{
    Dialogs().Information(this, tr("關於 ORVEL"),
                          tr("ORVEL %1\n\n鐘聲與時鐘站台的年度時間計劃編輯與傳輸程式。"
                             "\n\n授權: %2\nQt %3")
                              .arg(QString::fromLatin1(ORVEL_VERSION),
                                   QString::fromLatin1(ORVEL_LICENSE),
                                   QString::fromLatin1(qVersion())));
}

namespace {

QList<QMdiSubWindow *> Restored(QMdiArea *mdi)
{
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *window : mdi->subWindowList(QMdiArea::CreationOrder)) {
        if (window->isMinimized())
            continue;
        window->showNormal();
        windows << window;
    }
    return windows;
}

} // namespace

void TMainForm::MdiHorizontalTileClick()
{
    // One above the other, each as wide as the frame.
    const QList<QMdiSubWindow *> windows = Restored(m_mdi);
    const QRect area = m_mdi->viewport()->rect();
    for (qsizetype i = 0; i < windows.size(); ++i) {
        const int top = int(area.height() * i / windows.size());
        const int bottom = int(area.height() * (i + 1) / windows.size());
        windows[i]->setGeometry(0, top, area.width(), bottom - top);
    }
}

void TMainForm::MdiVerticalTileClick()
{
    // Side by side, each as high as the frame.
    const QList<QMdiSubWindow *> windows = Restored(m_mdi);
    const QRect area = m_mdi->viewport()->rect();
    for (qsizetype i = 0; i < windows.size(); ++i) {
        const int left = int(area.width() * i / windows.size());
        const int right = int(area.width() * (i + 1) / windows.size());
        windows[i]->setGeometry(left, 0, right - left, area.height());
    }
}

void TMainForm::MdiCascadeClick()
{
    Restored(m_mdi);
    m_mdi->cascadeSubWindows();
}

void TMainForm::MdiArrangeIconsClick()
{
    // The minimised windows in a row along the bottom, from the left.
    const QRect area = m_mdi->viewport()->rect();
    int left = 0;
    for (QMdiSubWindow *window : m_mdi->subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isMinimized())
            continue;
        window->move(left, area.height() - window->height());
        left += window->width();
    }
}

void TMainForm::MdiMinimizedClick()
{
    const QList<QMdiSubWindow *> windows = SubWindows();
    for (qsizetype i = windows.size() - 1; i >= 0; --i)
        windows[i]->showMinimized();
}

void TMainForm::ShowError(const QString &message)
{
    QWidget *modal = QApplication::activeModalWidget();
    ShowException(message, modal ? modal : this);
}

void TMainForm::ConfigMenuClick()
{
    TConfigForm dialog([this](const QString &message) { ShowError(message); }, this);
    dialog.SoundNamesPage()->SetUsesOf([this](int sound) {
        std::vector<std::pair<QString, const Profile *>> profiles;
        for (const TProfileForm *form : ProfileWindows())
            profiles.emplace_back(form->Caption(), &form->profile());
        return SoundUseLines(profiles, sound);
    });
    dialog.exec(); // a new time format reaches the profile windows through the settings
}

void TMainForm::AdjustMenuClick()
{
    QString error;
    if (!StartDateTimeSettings(&error))
        ShowError(error);
}

void TMainForm::SntpMenuClick()
{
    const auto source = SystemTimeSource();
    TNtpDialog dialog(*source, SendClockFrameOnRememberedPort, this);
    dialog.exec();
}

void TMainForm::XmitMenuClick()
{
    TProfileForm *active = ActiveProfileWindow();
    TTransmitWindow window(
        active ? &active->profile() : nullptr,
        [this](const QString &message) { ShowError(message); }, this);
    if (active)
        window.SetProfilePath(active->FilePath());
    window.SetSendQuestion([&window](const QStringList &findings) {
        const QString text = tr("送出前請看一下:") + QStringLiteral("\n\n• ") +
                             findings.join(QStringLiteral("\n• ")) + QStringLiteral("\n\n") +
                             tr("仍要把這個計劃檔傳輸到勾選的站台嗎?");
        return Dialogs().AskGoOn(&window, window.windowTitle(), text, tr("仍要傳輸"));
    });
    window.exec();
}

void TMainForm::ScanMenuClick()
{
    TStationScanDialog dialog([this](const QString &message) { ShowError(message); }, this);
    dialog.exec(); // the stations added reach 選項 and 傳輸 through the settings
}
