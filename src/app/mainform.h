#pragma once

// The frame window: a multiple-document frame whose only children are profile windows. It owns
// the main menu and carries out the file, statistics and window commands; the active profile
// window's Edit menu stands in its menu bar between "檔案" and "工具". It keeps no schedule data.

#include <QMainWindow>

class QDate;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class TProfileDocument;
class TProfileForm;
class TRecentFilesMenu;

// The filter of the profile file dialogs: ".xml" in any letter case, and every file.
QString ProfileFileFilter();

// Where the file dialogs start before one was used: the program's folder when the program keeps
// its files beside itself (a copy of its own), else the user's documents (an installed copy).
QString ProfileFolder();

// The year a new profile offers: next year from September on, this year before.
int ProposedNewYear(const QDate &today);

class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    QMdiArea *MdiArea() const { return m_mdi; }
    // The open profile windows; index 0 is the most recently active one.
    QList<TProfileForm *> ProfileWindows() const;
    TProfileForm *ActiveProfileWindow() const;

    // Opens a window on the profile file at path; errors are shown, and give nullptr.
    TProfileForm *OpenProfile(const QString &path);
    // Save (or Save As for a new profile or a gone file) and Save As of a window: true when the
    // profile was written; errors are shown.
    bool SaveProfile(TProfileForm *form);
    bool SaveProfileAs(TProfileForm *form);
    // Whether a frame at rect could be reached on one of the screens there are now.
    static bool OnSomeScreen(const QRect &rect);

public slots:
    void NewMenuClick();
    void OpenMenuClick();
    // "從站台讀回...": a station read whole into a new, unsaved profile window.
    void ReadStationMenuClick();
    void SaveMenuClick();
    void SaveAsMenuClick();
    void CloseMenuClick();
    void CloseAllMenuClick();
    void InfoMenuClick();
    // "列印..." and "匯出 PDF..." of the active profile window.
    void PrintMenuClick();
    void PdfMenuClick();
    void ExitMenuClick();
    void MdiHorizontalTileClick();
    void MdiVerticalTileClick();
    void MdiCascadeClick();
    void MdiArrangeIconsClick();
    void MdiMinimizedClick();
    void ConfigMenuClick();
    void AdjustMenuClick();
    void XmitMenuClick();
    // "搜尋站台": which stations answer on the line, to add to the station list.
    void ScanMenuClick();
    void SntpMenuClick();
    // "使用說明" (F1): the user's guide in its own window.
    void GuideMenuClick();
    void AboutMenuClick();
    // The enabling rules of the File and Window menus.
    void UpdateMenus();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void BuildMenus();
    void FillWindowList();
    void MergeEditMenu();
    TProfileForm *AddProfileWindow(TProfileForm *form);
    QString NextNewTitle() const;
    // The checks before a save (the settings file, another window's file, another program's
    // change), then the document's save; errors are shown.
    bool WriteProfile(TProfileDocument *document, const QString &path);
    bool SaveDocumentAs(TProfileDocument *document);
    // Where the file dialogs start: the folder last used, else ProfileFolder().
    QString DialogFolder() const;
    // The frame's place and the last folder, into the settings file when the frame closes.
    void StorePlace();
    QList<QMdiSubWindow *> SubWindows() const;
    void ShowError(const QString &message);

    QMdiArea *m_mdi = nullptr;
    QMenu *m_fileMenu = nullptr;
    TRecentFilesMenu *m_recentMenu = nullptr;
    QMenu *m_toolMenu = nullptr;
    QMenu *m_windowMenu = nullptr;
    QAction *m_windowListSeparator = nullptr;
    QMenu *m_mergedEditMenu = nullptr;
    QAction *m_saveMenu = nullptr;
    QList<QAction *> m_needWindow; // enabled only while a profile window is open
    bool m_sized = false;
};
