#pragma once

// The frame window: a multiple-document frame whose only children are profile windows. It owns
// the main menu and carries out the file, statistics and window commands; the active profile
// window's Edit menu stands in its menu bar between "檔案" and "工具". It keeps no schedule data.

#include <QMainWindow>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class TProfileForm;

// The filter of the profile file dialogs: whatever the letter case of ".xml".
inline const QString ProfileFileFilter = QStringLiteral("專案檔(*.xml) (*.[xX][mM][lL])");

// Where the file dialogs start: the program's folder, or the user's documents folder when the
// program's folder cannot be written (an installed program).
QString ProfileFolder();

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
    uint TimeFormatMessage() const { return m_timeFormatMessage; }

    // Opens a window on the profile file at path; errors go to the exception display.
    TProfileForm *OpenProfile(const QString &path);
    // Sends the time-format notification to every profile window, highest index first.
    void SendTimeFormat(int timeMode);

public slots:
    void NewMenuClick();
    void OpenMenuClick();
    void SaveMenuClick();
    void SaveAsMenuClick();
    void CloseMenuClick();
    void CloseAllMenuClick();
    void InfoMenuClick();
    void ExitMenuClick();
    void MdiHorizontalTileClick();
    void MdiVerticalTileClick();
    void MdiCascadeClick();
    void MdiArrangeIconsClick();
    void MdiMinimizedClick();
    void ConfigMenuClick();
    void AdjustMenuClick();
    void XmitMenuClick();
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
    void WriteProfile(TProfileForm *form, const QString &path);
    QList<QMdiSubWindow *> SubWindows() const;
    void ShowError(const QString &message);

    QMdiArea *m_mdi = nullptr;
    QMenu *m_fileMenu = nullptr;
    QMenu *m_toolMenu = nullptr;
    QMenu *m_windowMenu = nullptr;
    QAction *m_windowListSeparator = nullptr;
    QMenu *m_mergedEditMenu = nullptr;
    uint m_timeFormatMessage = 0;
    bool m_sized = false;
};
