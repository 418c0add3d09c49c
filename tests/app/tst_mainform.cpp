#include "support/otherprogram.h"
#include "support/scripteddialogs.h"
#include "support/simulatorprocess.h"
#include "support/testfiles.h"

#include "app/configform.h"
#include "app/exceptiondisplay.h"
#include "app/mainform.h"
#include "app/ntpdialog.h"
#include "document/profileedits.h"
#include "editor/plangrid.h"
#include "editor/profileform.h"
#include "editor/screenfit.h"
#include "editor/timetext.h"
#include "profile/profilefile.h"
#include "settings/settings.h"
#include "settings/settingskeys.h"
#include "transmit/transmitwindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

namespace {

bool Enabled(const TMainForm &frame, const char *name)
{
    return frame.findChild<QAction *>(QLatin1String(name))->isEnabled();
}

// The new profile's question as the scripted dialogs record it.
QString YearQuestion()
{
    return QStringLiteral("Year: 開新檔案: 輸入西元年份: %1 (1 to 9999)")
        .arg(ProposedNewYear(QDate::currentDate()));
}

QStringList MenuTitles(const TMainForm &frame)
{
    QStringList titles;
    for (QAction *action : frame.menuBar()->actions())
        titles << action->text();
    return titles;
}

} // namespace

class TestMainForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void enablingRules();
    void accessLetters();
    void newProfile();
    void saveFallsBackToSaveAs();
    void saveKeepsTheFullPath();
    void saveError();
    void openTwiceAndBrokenFiles();
    void fileChangedByAnotherProgram();
    void outputsNeverOntoInputs();
    void closeAllAndExitWithRefusal();
    void timeFormatToEveryWindow();
    void tiling();
    void sizeFromResolution();
    void placeRemembered_data();
    void placeRemembered();
    void titleBarOnScreenAfterAScaleChange();
    void planReadableAtFirstSize();
    void newWindowTakesTheKeyboard();
    void unsavedQuestionDefaultsToCancel();
    void unsavedQuestionSaves();
    void dialogsStartInTheLastFolder();
    void optionsCommand();
    void siteNameInTheCaption();
    void transmitCommand();
    void networkTimeCommand();
    void errorText();

private:
    QString WriteProfile(const QString &name, int year);
    QTemporaryDir m_dir;
};

void TestMainForm::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("ORVEL_SETTINGS", m_dir.filePath(QStringLiteral("ORVEL.INI")).toLocal8Bit());
}

QString TestMainForm::WriteProfile(const QString &name, int year)
{
    Profile profile = *NewProfile(year);
    const QString path = m_dir.filePath(name);
    if (!WriteProfileFile(profile, path))
        qFatal("cannot write a fixture");
    return path;
}

void TestMainForm::enablingRules()
{
    TScriptedDialogs dialogs;
    TMainForm frame;
    const QList<const char *> needWindow{"CloseMenu",  "CloseAllMenu",      "SaveAsMenu",
                                         "InfoMenu",   "MdiHorizontalTile", "MdiVerticalTile",
                                         "MdiCascade", "MdiArrangeIcons",   "MdiMinimized"};
    for (const char *name : needWindow)
        QVERIFY2(!Enabled(frame, name), name);
    QVERIFY(!Enabled(frame, "SaveMenu"));
    for (const char *name : {"NewMenu", "OpenMenu", "ExitMenu", "XmitMenu", "ConfigMenu"})
        QVERIFY2(Enabled(frame, name), name);
    QVERIFY(!MenuTitles(frame).contains(QStringLiteral("編輯 (&E)")));

    TProfileForm *clean = frame.OpenProfile(WriteProfile(QStringLiteral("clean.xml"), 2002));
    QVERIFY(clean);
    for (const char *name : needWindow)
        QVERIFY2(Enabled(frame, name), name);
    QVERIFY(!Enabled(frame, "SaveMenu"));
    QCOMPARE(MenuTitles(frame),
             (QStringList{"檔案 (&F)", "編輯 (&E)", "工具 (&T)", "視窗 (&W)", "說明 (&H)"}));

    clean->SelAllMenuClick(); // on the year plan: no command, no change
    QVERIFY(!Enabled(frame, "SaveMenu"));
    clean->ChangeMenuClick(); // cancelled by the script
    clean->PageControl()->setCurrentIndex(2);
    clean->RevSelMenuClick();
    QVERIFY(Enabled(frame, "SaveMenu"));
    // The merged Edit menu undoes it, and Save follows: back at the file's state, nothing to save.
    QAction *undo = frame.menuBar()->actions()[1]->menu()->actions().first();
    QCOMPARE(undo->text(), QStringLiteral("復原 反向全選"));
    undo->trigger();
    QVERIFY(!Enabled(frame, "SaveMenu"));
    QVERIFY(!undo->isEnabled());
    clean->RedoMenu()->trigger();
    QVERIFY(Enabled(frame, "SaveMenu"));

    frame.CloseMenuClick(); // modified: asks, and the script says OK
    QVERIFY(frame.ProfileWindows().isEmpty());
    QVERIFY(!Enabled(frame, "SaveMenu"));
    QVERIFY(!MenuTitles(frame).contains(QStringLiteral("編輯 (&E)")));
}

void TestMainForm::accessLetters()
{
    // Every command of the frame's menus (the window list aside) is reached by a letter of its
    // own within its menu, the profile window's Edit menu included (undo and redo aside).
    TScriptedDialogs dialogs;
    TMainForm frame;
    QVERIFY(frame.OpenProfile(WriteProfile(QStringLiteral("letters.xml"), 2002)));
    static const QRegularExpression letter(QStringLiteral("&([^&])"));
    for (QAction *top : frame.menuBar()->actions()) {
        if (!top->menu() || top->menu()->objectName() == QStringLiteral("ChildListMenu"))
            continue;
        QSet<QChar> seen;
        for (QAction *item : top->menu()->actions()) {
            if (item->isSeparator() || item->menu())
                continue;
            // Undo and redo are named after the command they take back, and have their keys.
            if (item->shortcut() == QKeySequence(QKeySequence::Undo) ||
                item->shortcut() == QKeySequence(QKeySequence::Redo))
                continue;
            const auto match = letter.match(item->text());
            QVERIFY2(match.hasMatch(), qPrintable(item->text()));
            const QChar key = match.captured(1).at(0).toUpper();
            QVERIFY2(!seen.contains(key),
                     qPrintable(top->text() + QLatin1Char(' ') + item->text()));
            seen.insert(key);
        }
    }
}

void TestMainForm::newProfile()
{
    TScriptedDialogs dialogs;
    TMainForm frame;
    // The year is asked, next year offered from September on; cancelled, no window.
    dialogs.Years << 0 << 2031;
    frame.NewMenuClick();
    QVERIFY(frame.ProfileWindows().isEmpty());
    QCOMPARE(dialogs.Calls.last(), YearQuestion());
    QCOMPARE(ProposedNewYear(QDate(2026, 8, 31)), 2026);
    QCOMPARE(ProposedNewYear(QDate(2026, 9, 1)), 2027);
    QCOMPARE(ProposedNewYear(QDate(2026, 12, 18)), 2027);
    frame.NewMenuClick();
    QCOMPARE(frame.ProfileWindows().size(), 1);
    TProfileForm *form = frame.ActiveProfileWindow();
    QCOMPARE(form->Caption(), QStringLiteral("新計劃檔"));
    QCOMPARE(form->profile().Year, 2031);
    // Further new windows are numbered; a number is free again once its window is gone.
    frame.NewMenuClick();
    frame.NewMenuClick();
    QCOMPARE(frame.ActiveProfileWindow()->Caption(), QStringLiteral("新計劃檔 3"));
    frame.ActiveProfileWindow()->Document()->UndoStack()->setClean();
    frame.CloseMenuClick();
    QTRY_COMPARE(frame.ProfileWindows().size(), 2);
    frame.NewMenuClick();
    QCOMPARE(frame.ActiveProfileWindow()->Caption(), QStringLiteral("新計劃檔 3"));
    frame.MdiArea()->setActiveSubWindow(frame.MdiArea()->subWindowList().first());
    QVERIFY(Enabled(frame, "SaveMenu"));
    QVERIFY(frame.MdiArea()->currentSubWindow()->isMaximized());
    frame.InfoMenuClick();
    QCOMPARE(dialogs.Calls.last(),
             QStringLiteral("Information: 統計: 工作日 %1 天\n休假日 %2 天\n列舉日 0 天")
                 .arg(CountDayTypes(form->profile().Plan).Work)
                 .arg(CountDayTypes(form->profile().Plan).Holiday));
}

void TestMainForm::saveFallsBackToSaveAs()
{
    TScriptedDialogs dialogs;
    TMainForm frame;
    frame.NewMenuClick();
    const QString path = m_dir.filePath(QStringLiteral("typed.xml"));
    dialogs.FileNames << path;
    frame.SaveMenuClick();
    QCOMPARE(dialogs.Calls.last(), QStringLiteral("Save: 另存新檔: 新計劃檔: xml"));
    QVERIFY(QFile::exists(path));
    TProfileForm *form = frame.ActiveProfileWindow();
    QCOMPARE(form->Caption(), QStringLiteral("typed"));
    // The window's caption marks the unsaved state the platform's way.
    QCOMPARE(frame.MdiArea()->currentSubWindow()->windowTitle(), QStringLiteral("typed[*]"));
    QVERIFY(!frame.MdiArea()->currentSubWindow()->isWindowModified());
    QVERIFY(!form->Document()->IsModified());
    QVERIFY(!Enabled(frame, "SaveMenu"));
    QCOMPARE(form->FilePath(), path);
}

void TestMainForm::saveKeepsTheFullPath()
{
    // A file whose name holds a further full stop, opened from a folder other than the working
    // directory, where a file of the same name also exists: Save writes the opened one.
    TScriptedDialogs dialogs;
    QDir(m_dir.path()).mkpath(QStringLiteral("plans"));
    const QString path = WriteProfile(QStringLiteral("plans/school.2003.xml"), 2003);
    const QString decoy = QDir::current().filePath(QStringLiteral("school.2003.xml"));
    const bool decoyMade = !QFile::exists(decoy) && QFile(decoy).open(QIODevice::WriteOnly);
    TMainForm frame;
    TProfileForm *form = frame.OpenProfile(path);
    QCOMPARE(form->Caption(), QStringLiteral("school.2003"));
    form->PageControl()->setCurrentIndex(2);
    form->RevSelMenuClick();
    frame.SaveMenuClick();
    QVERIFY(dialogs.Calls.isEmpty()); // no dialog: the file exists
    const TProfileReadResult read = ReadProfileFile(path);
    QCOMPARE(read.profile->ChimeHour(0), !NewProfile(2003)->ChimeHour(0));
    QCOMPARE(form->Caption(), QStringLiteral("school.2003"));
    if (decoyMade) {
        QCOMPARE(QFileInfo(decoy).size(), 0);
        QFile::remove(decoy);
    }
}

void TestMainForm::saveError()
{
    TScriptedDialogs dialogs;
    TMainForm frame;
    frame.NewMenuClick();
    dialogs.FileNames << m_dir.filePath(QStringLiteral("no/such/folder/plan.xml"));
    frame.SaveAsMenuClick();
    QVERIFY2(dialogs.Calls.last().startsWith(QStringLiteral("Error: ") + ApplicationTitle() +
                                             ": 無法寫入"),
             qPrintable(dialogs.Calls.last()));
    QCOMPARE(frame.ActiveProfileWindow()->Caption(), QStringLiteral("新計劃檔"));
    QVERIFY(Enabled(frame, "SaveMenu"));
}

void TestMainForm::openTwiceAndBrokenFiles()
{
    TScriptedDialogs dialogs;
    TMainForm frame;
    const QString path = WriteProfile(QStringLiteral("twice.xml"), 2004);
    // A file open already is brought forward (here through another name for it: a symbolic link,
    // or on Windows the path in other letters and separators), never opened in a second window
    // whose save would overwrite the first one's work.
#ifdef Q_OS_WIN // QFile::link makes a shortcut there
    const QString link = QDir::toNativeSeparators(path).toUpper();
#else
    const QString link = m_dir.filePath(QStringLiteral("twice-link.xml"));
    QVERIFY(QFile::link(path, link));
#endif
    dialogs.FileNames << path << link;
    frame.OpenMenuClick();
    TProfileForm *first = frame.ActiveProfileWindow();
    frame.NewMenuClick();
    frame.OpenMenuClick();
    QCOMPARE(frame.ProfileWindows().size(), 2);
    QCOMPARE(frame.ActiveProfileWindow(), first);
    QCOMPARE(dialogs.Calls, (QStringList{"Open: 開啟舊檔", YearQuestion(), "Open: 開啟舊檔"}));

    const QString malformed = m_dir.filePath(QStringLiteral("nodesc.xml"));
    QFile file(malformed);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<KAVRO><CALENDAR><MONTH>1</MONTH><DATE Week=\"2\">1</DATE><TYPE>0</TYPE><COORD "
               "X=\"1\" Y=\"2\"/></CALENDAR></KAVRO>");
    file.close();
    dialogs.Calls.clear();
    QVERIFY(frame.OpenProfile(malformed));
    QCOMPARE(dialogs.Calls,
             QStringList{QStringLiteral("Error: %1: 檔案格式不正確\n%2 第 1 行: 沒有 "
                                        "DESCRIPTION, 年份當作 0。")
                             .arg(ApplicationTitle(), QDir::toNativeSeparators(malformed))});
    QCOMPARE(dialogs.LastErrorParent, &frame);
    QCOMPARE(frame.ActiveProfileWindow()->profile().Year, 0);

    // A file that could not be read whole opens no window; the message over the frame names the
    // file and the line.
    const QString damaged = m_dir.filePath(QStringLiteral("nodates.xml"));
    QVERIFY(WriteAll(damaged, "<KAVRO>\n<DESCRIPTION><YEAR Value=\"2026\"/></DESCRIPTION>\n"
                              "<DAILY><TYPE Value=\"0\"><ALARM Active=\"True\" Sound=\"0\" "
                              "Relay=\"False\">08:00</ALARM></TYPE></DAILY>\n</KAVRO>\n"));
    dialogs.Calls.clear();
    dialogs.LastErrorParent = nullptr;
    QVERIFY(!frame.OpenProfile(damaged));
    QCOMPARE(frame.ProfileWindows().size(), 3);
    QCOMPARE(dialogs.Calls,
             QStringList{QStringLiteral("Error: %1: 無法開啟 %2: 檔案內容不完整, 第 1 行: "
                                        "檔案裡沒有任何日期 (CALENDAR).")
                             .arg(ApplicationTitle(), QDir::toNativeSeparators(damaged))});
    QCOMPARE(dialogs.LastErrorParent, &frame);

    dialogs.Calls.clear();
    QVERIFY(!frame.OpenProfile(m_dir.filePath(QStringLiteral("missing.xml"))));
    QCOMPARE(dialogs.Calls.size(), 1);
    QVERIFY(dialogs.Calls.first().contains(QStringLiteral("missing.xml 不存在。")));
    QCOMPARE(frame.ProfileWindows().size(), 3);
}

void TestMainForm::fileChangedByAnotherProgram()
{
    TScriptedDialogs dialogs;
    TMainForm frame;
    const QString path = WriteProfile(QStringLiteral("shared.xml"), 2005);
    TProfileForm *form = frame.OpenProfile(path);
    // Another program writes the file while the window holds it (same size would do too: the
    // content's hash is compared).
    const auto otherProgramWrites = [&] {
        QVERIFY(AppendByAnotherProgram(path, "<!-- other -->"));
    };
    const auto edit = [&] {
        form->PageControl()->setCurrentIndex(2);
        form->RevSelMenuClick();
    };
    otherProgramWrites();
    const QByteArray theirs = ReadAll(path);
    edit();
    frame.SaveMenuClick(); // the question, answered Cancel: nothing written
    QCOMPARE(dialogs.Calls.size(), 1);
    QVERIFY2(dialogs.Calls[0].startsWith(QStringLiteral("Changed: shared: ")) &&
                 dialogs.Calls[0].contains(QStringLiteral("已被其他程式變更")),
             qPrintable(dialogs.Calls[0]));
    QCOMPARE(ReadAll(path), theirs);
    QVERIFY(form->Document()->IsModified());

    // Saved under another name: the other program's file stays as it wrote it.
    const QString copy = m_dir.filePath(QStringLiteral("mine.xml"));
    dialogs.Changed << TChangedFileAnswer::SaveAs;
    dialogs.FileNames << copy;
    frame.SaveMenuClick();
    QCOMPARE(ReadAll(path), theirs);
    QCOMPARE(form->FilePath(), copy);
    QVERIFY(!form->Document()->IsModified());

    // The window's new file, saved again: no question. Changed again: overwritten on request.
    dialogs.Calls.clear();
    edit();
    frame.SaveMenuClick();
    QVERIFY(dialogs.Calls.isEmpty());
    edit();
    QVERIFY(AppendByAnotherProgram(copy, "<!-- x -->"));
    dialogs.Changed << TChangedFileAnswer::Overwrite;
    frame.SaveMenuClick();
    QCOMPARE(dialogs.Calls.size(), 1);
    QVERIFY(!ReadAll(copy).contains("<!-- x -->"));
    QVERIFY(!form->Document()->IsModified());
}

void TestMainForm::outputsNeverOntoInputs()
{
    TScriptedDialogs dialogs;
    TMainForm frame;
    const QString settings = m_dir.filePath(QStringLiteral("ORVEL.INI"));
    QVERIFY(QFile::exists(settings) || WriteAll(settings, "[System]\r\n"));
    const QString held = WriteProfile(QStringLiteral("held.xml"), 2006);
    const QString path = WriteProfile(QStringLiteral("exported.xml"), 2006);
    frame.OpenProfile(held);
    TProfileForm *form = frame.OpenProfile(path);
    const QByteArray settingsBytes = ReadAll(settings);
    const QByteArray heldBytes = ReadAll(held), profileBytes = ReadAll(path);
    // Save As onto the settings file, or onto the file another window holds; the PDF onto the
    // profile it shows.
    dialogs.FileNames << settings << held;
    frame.SaveAsMenuClick();
    frame.SaveAsMenuClick();
    dialogs.FileNames << path;
    frame.findChild<QAction *>(QStringLiteral("PdfMenu"))->trigger();
    const QStringList errors = dialogs.Calls.filter(QStringLiteral("Error: "));
    QCOMPARE(errors.size(), 3);
    QVERIFY2(errors[0].contains(QStringLiteral("ORVEL.INI")), qPrintable(errors[0]));
    QVERIFY2(errors[1].contains(QStringLiteral("另一個視窗")), qPrintable(errors[1]));
    QVERIFY2(errors[2].contains(QDir::toNativeSeparators(path)), qPrintable(errors[2]));
    QCOMPARE(ReadAll(settings), settingsBytes);
    QCOMPARE(ReadAll(held), heldBytes);
    QCOMPARE(ReadAll(path), profileBytes);
    QCOMPARE(form->FilePath(), path);
}

void TestMainForm::closeAllAndExitWithRefusal()
{
    TScriptedDialogs dialogs;
    TMainForm frame;
    frame.NewMenuClick();
    frame.NewMenuClick();
    frame.NewMenuClick();
    frame.show();
    dialogs.Calls.clear(); // the years asked
    // Exit: the first refusal keeps everything open.
    dialogs.Unsaved << TUnsavedAnswer::Discard << TUnsavedAnswer::Cancel;
    QVERIFY(!frame.close());
    QCOMPARE(dialogs.Calls.size(), 2);
    QCOMPARE(frame.ProfileWindows().size(), 3);

    // Close All asks every window, the least recently active first; a refusal keeps that one.
    dialogs.Calls.clear();
    dialogs.Unsaved = {TUnsavedAnswer::Discard, TUnsavedAnswer::Cancel, TUnsavedAnswer::Discard};
    TProfileForm *middle = frame.ProfileWindows()[1];
    frame.CloseAllMenuClick();
    QCOMPARE(dialogs.Calls.size(), 3);
    QTRY_COMPARE(frame.ProfileWindows().size(), 1);
    QCOMPARE(frame.ProfileWindows().first(), middle);

    dialogs.Unsaved = {TUnsavedAnswer::Discard};
    QVERIFY(frame.close());
}

void TestMainForm::timeFormatToEveryWindow()
{
    TScriptedDialogs dialogs;
    TMainForm frame;
    frame.NewMenuClick();
    frame.NewMenuClick();
    QString error;
    QVERIFY(AppSettings().Change([](TIniFile &ini) { return Settings::WriteTimeMode(ini, 1); },
                                 &error));
    for (TProfileForm *form : frame.ProfileWindows())
        QCOMPARE(form->FormatTimeText(0, 5), ::FormatTimeText(0, 5, 1));
    // Written by another process: every window follows at the next read of the settings.
    QVERIFY(WriteAll(m_dir.filePath(QStringLiteral("ORVEL.INI")), "[System]\r\nTimeFormat=24\r\n"));
    QCOMPARE(frame.ProfileWindows().first()->TimeMode(), 1);
    (void)AppSettings().Read();
    for (TProfileForm *form : frame.ProfileWindows())
        QCOMPARE(form->FormatTimeText(13, 30), QStringLiteral("13:30"));
}

void TestMainForm::tiling()
{
    TScriptedDialogs dialogs;
    TMainForm frame;
    frame.resize(800, 600);
    frame.show();
    frame.NewMenuClick();
    frame.NewMenuClick();
    const QList<QMdiSubWindow *> windows = frame.MdiArea()->subWindowList(QMdiArea::CreationOrder);
    frame.MdiHorizontalTileClick();
    QCOMPARE(windows[0]->width(), frame.MdiArea()->viewport()->width());
    QCOMPARE(windows[0]->x(), windows[1]->x());
    QVERIFY(windows[1]->y() > windows[0]->y());
    frame.MdiVerticalTileClick();
    QCOMPARE(windows[0]->height(), frame.MdiArea()->viewport()->height());
    QCOMPARE(windows[0]->y(), windows[1]->y());
    QVERIFY(windows[1]->x() > windows[0]->x());
    frame.MdiMinimizedClick();
    QVERIFY(windows[0]->isMinimized() && windows[1]->isMinimized());
    frame.MdiArrangeIconsClick();
    QCOMPARE(windows[0]->y(), windows[1]->y());
    QVERIFY(windows[0]->x() != windows[1]->x());
}

void TestMainForm::sizeFromResolution()
{
    TMainForm frame;
    frame.show();
    const int dpi = int(frame.screen()->logicalDotsPerInchX());
    QCOMPARE(frame.size(), QSize(dpi * 640 / 96, dpi * 480 / 96));
    QVERIFY((frame.geometry().center() - frame.screen()->availableGeometry().center())
                .manhattanLength() <= 2);
    QCOMPARE(frame.windowTitle(), QStringLiteral("ORVEL"));
}

void TestMainForm::placeRemembered_data()
{
    QTest::addColumn<QByteArray>("window"); // the "Window" section's lines
    QTest::addColumn<bool>("kept");         // the stored place is taken
    QTest::newRow("none") << QByteArray() << false;
    QTest::newRow("good") << QByteArray("Left=40\r\nTop=50\r\nWidth=700\r\nHeight=500\r\n") << true;
    QTest::newRow("maximised")
        << QByteArray("Left=40\r\nTop=50\r\nWidth=700\r\nHeight=500\r\nMaximized=1\r\n") << true;
    QTest::newRow("not a number") << QByteArray("Left=x\r\nTop=50\r\nWidth=700\r\nHeight=500\r\n")
                                  << false;
    QTest::newRow("no size") << QByteArray("Left=40\r\nTop=50\r\nWidth=0\r\nHeight=500\r\n")
                             << false;
    QTest::newRow("on no screen") << QByteArray(
                                         "Left=-30000\r\nTop=-30000\r\nWidth=700\r\nHeight=500\r\n")
                                  << false;
}

void TestMainForm::placeRemembered()
{
    QFETCH(QByteArray, window);
    QFETCH(bool, kept);
    const QString ini = m_dir.filePath(QStringLiteral("ORVEL.INI"));
    {
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(window.isEmpty() ? QByteArray() : "[Window]\r\n" + window);
    }
    {
        TMainForm frame;
        frame.show();
        const int dpi = int(frame.screen()->logicalDotsPerInchX());
        if (kept) {
            QCOMPARE(frame.normalGeometry(), QRect(40, 50, 700, 500));
            QCOMPARE(frame.isMaximized(), window.contains("Maximized=1"));
        } else {
            QCOMPARE(frame.size(), QSize(dpi * 640 / 96, dpi * 480 / 96));
            QVERIFY((frame.geometry().center() - frame.screen()->availableGeometry().center())
                        .manhattanLength() <= 2);
        }
        frame.setGeometry(60, 70, 640, 420);
        QVERIFY(frame.close());
    }
    TMainForm again;
    again.show();
    QCOMPARE(again.normalGeometry(), QRect(60, 70, 640, 420));
    again.setWindowState(Qt::WindowMaximized);
    QVERIFY(again.close());
    QFile file(ini);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("Left=60\r\nTop=70\r\nWidth=640\r\nHeight=420\r\nMaximized=1"));
}

void TestMainForm::titleBarOnScreenAfterAScaleChange()
{
    // Closed at the top left of a larger or less scaled screen: it comes back whole, its title
    // bar (which the window system adds above the window) on the screen too.
    const QString ini = m_dir.filePath(QStringLiteral("ORVEL.INI"));
    QVERIFY(WriteAll(ini, "[Window]\r\nLeft=0\r\nTop=0\r\nWidth=2400\r\nHeight=1500\r\n"));
    TMainForm frame;
    frame.show();
    const QRect screen = frame.screen()->availableGeometry();
    const QMargins title = ExpectedFrame(&frame);
    // Before the window system has framed a window (X11 does so only once it is shown), room for
    // a title bar is assumed.
    QWidget unframed;
    QVERIFY(ExpectedFrame(&unframed).top() >= 20);
    QVERIFY2(screen.contains(frame.normalGeometry().marginsAdded(title)),
             qPrintable(QStringLiteral("%1,%2")
                            .arg(frame.normalGeometry().left())
                            .arg(frame.normalGeometry().top())));
    QFile::remove(ini);
}

void TestMainForm::newWindowTakesTheKeyboard()
{
    // A profile window, new or opened, has the keyboard on its year plan: arrows and Shift+F10
    // work at once, without a click.
    TScriptedDialogs dialogs;
    TMainForm frame;
    frame.show();
    QApplication::setActiveWindow(&frame);
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    dialogs.Years << 2031;
    frame.NewMenuClick();
    QTRY_COMPARE(QApplication::focusWidget(), frame.ActiveProfileWindow()->PlanGrid());
    dialogs.FileNames << WriteProfile(QStringLiteral("keys.xml"), 2030);
    frame.OpenMenuClick();
    QCOMPARE(frame.ActiveProfileWindow()->profile().Year, 2030);
    QTRY_COMPARE(QApplication::focusWidget(), frame.ActiveProfileWindow()->PlanGrid());
}

void TestMainForm::planReadableAtFirstSize()
{
    // At the first frame size the plan keeps rows its text fits in and scrolls, also with two
    // profiles one above the other.
    QFile::remove(m_dir.filePath(QStringLiteral("ORVEL.INI")));
    TScriptedDialogs dialogs;
    TMainForm frame;
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    frame.NewMenuClick();
    frame.NewMenuClick();
    frame.MdiHorizontalTileClick();
    for (TProfileForm *form : frame.ProfileWindows()) {
        TPlanGrid *plan = form->PlanGrid();
        QTRY_VERIFY(plan->isVisible());
        QVERIFY(plan->RowHeight() >= plan->fontMetrics().height());
        QCOMPARE(plan->RowHeight(), plan->MinimumRowHeight());
        auto *page = form->findChild<QScrollArea *>(QStringLiteral("PlanScrollBox"));
        QVERIFY(page);
        QVERIFY(page->verticalScrollBar()->maximum() > 0); // the rest is a scroll away
    }
    for (TProfileForm *form : frame.ProfileWindows())
        form->Document()->UndoStack()->setClean();
}

void TestMainForm::unsavedQuestionDefaultsToCancel()
{
    // The question as Qt shows it: Enter answers Cancel, and the window stays. (Enter takes the
    // year the new profile's box offers.)
    TMainForm frame;
    QTimer::singleShot(0, [] {
        if (QWidget *box = QApplication::activeModalWidget())
            QTest::keyClick(box, Qt::Key_Return);
    });
    frame.NewMenuClick();
    QCOMPARE(frame.ActiveProfileWindow()->profile().Year, ProposedNewYear(QDate::currentDate()));
    QString defaultButton;
    QStringList buttons;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        defaultButton = box->defaultButton()->text();
        for (QAbstractButton *button : box->buttons())
            buttons << button->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    frame.CloseMenuClick();
    QCOMPARE(frame.ProfileWindows().size(), 1);
    QVERIFY(buttons.contains(QStringLiteral("儲存")));
    QCOMPARE(buttons.size(), 3);
    QCOMPARE(defaultButton, QMessageBox(QMessageBox::NoIcon, {}, {}, QMessageBox::Cancel)
                                .button(QMessageBox::Cancel)
                                ->text());
    frame.ActiveProfileWindow()->Document()->UndoStack()->setClean();
}

void TestMainForm::unsavedQuestionSaves()
{
    TScriptedDialogs dialogs;
    TMainForm frame;
    frame.NewMenuClick();
    // 儲存 with the file dialog cancelled, then with a folder that does not exist: still open.
    dialogs.Unsaved << TUnsavedAnswer::Save << TUnsavedAnswer::Save << TUnsavedAnswer::Save;
    frame.CloseMenuClick();
    dialogs.FileNames << m_dir.filePath(QStringLiteral("none/x.xml"));
    frame.CloseMenuClick();
    QCOMPARE(frame.ProfileWindows().size(), 1);
    QVERIFY(dialogs.Calls.last().startsWith(QStringLiteral("Error: ORVEL: ")));
    // Then a good name: written, and the window closes.
    const QString path = m_dir.filePath(QStringLiteral("saved-on-close.xml"));
    dialogs.FileNames << path;
    frame.CloseMenuClick();
    QTRY_COMPARE(frame.ProfileWindows().size(), 0);
    QVERIFY(ReadProfileFile(path).profile.has_value());
}

void TestMainForm::dialogsStartInTheLastFolder()
{
    TScriptedDialogs dialogs;
    TMainForm frame;
    QDir(m_dir.path()).mkpath(QStringLiteral("elsewhere"));
    const QString path = WriteProfile(QStringLiteral("elsewhere/a.xml"), 2005);
    dialogs.FileNames << path;
    frame.OpenMenuClick();
    frame.NewMenuClick();
    frame.SaveAsMenuClick(); // cancelled
    QCOMPARE(dialogs.LastFolder, QFileInfo(path).absolutePath());
    frame.OpenMenuClick(); // cancelled
    QCOMPARE(dialogs.LastFolder, QFileInfo(path).absolutePath());
    // After a Save As into another folder every dialog starts there, the import's too, and so
    // does a program started meanwhile: the folder is kept when the dialog is accepted.
    QDir(m_dir.path()).mkpath(QStringLiteral("other"));
    const QString saved = m_dir.filePath(QStringLiteral("other/b.xml"));
    dialogs.FileNames << saved;
    frame.SaveAsMenuClick();
    QVERIFY(QFile::exists(saved));
    frame.ActiveProfileWindow()->ImportMenuClick(); // cancelled
    QCOMPARE(dialogs.LastFolder, QFileInfo(saved).absolutePath());
    TMainForm second;
    second.OpenMenuClick(); // cancelled
    QCOMPARE(dialogs.LastFolder, QFileInfo(saved).absolutePath());
}

void TestMainForm::optionsCommand()
{
    TScriptedDialogs dialogs;
    QFile::remove(m_dir.filePath(QStringLiteral("ORVEL.INI")));
    TMainForm frame;
    frame.NewMenuClick();
    frame.NewMenuClick();
    // Cancel after choosing 12-hour: no window changes.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<TConfigForm *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->FormatRadioGroup()->button(1)->setChecked(true);
        dialog->reject();
    });
    frame.ConfigMenuClick();
    for (TProfileForm *form : frame.ProfileWindows())
        QCOMPARE(form->TimeMode(), 0);
    // OK: every window switches at once, and a window opened afterwards starts so.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<TConfigForm *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->FormatRadioGroup()->button(1)->setChecked(true);
        dialog->accept();
    });
    frame.ConfigMenuClick();
    for (TProfileForm *form : frame.ProfileWindows())
        QCOMPARE(form->FormatTimeText(13, 30), ::FormatTimeText(13, 30, 1));
    frame.NewMenuClick();
    QCOMPARE(frame.ActiveProfileWindow()->TimeMode(), 1);
}

void TestMainForm::siteNameInTheCaption()
{
    // Typed on the options' 系統 page, kept in the settings, shown in the caption at once.
    TScriptedDialogs dialogs;
    QFile::remove(m_dir.filePath(QStringLiteral("ORVEL.INI")));
    TMainForm frame;
    QCOMPARE(frame.windowTitle(), QStringLiteral("ORVEL"));
    const auto typeSiteName = [](const QString &name) {
        QTimer::singleShot(0, [name] {
            auto *dialog = qobject_cast<TConfigForm *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->SiteNameEdit()->setText(name);
            dialog->accept();
        });
    };
    typeSiteName(QStringLiteral("  和平國小 "));
    frame.ConfigMenuClick();
    QCOMPARE(frame.windowTitle(), QStringLiteral("ORVEL - 和平國小"));
    QCOMPARE(Settings::ReadSiteName(AppSettings().Read()), QStringLiteral("和平國小"));
    QVERIFY(ReadAll(m_dir.filePath(QStringLiteral("ORVEL.INI"))).contains("SiteName="));
    TMainForm another; // a frame started later reads it too
    QCOMPARE(another.windowTitle(), QStringLiteral("ORVEL - 和平國小"));
    typeSiteName(QString());
    frame.ConfigMenuClick();
    QCOMPARE(frame.windowTitle(), QStringLiteral("ORVEL"));
}

void TestMainForm::transmitCommand()
{
    TScriptedDialogs dialogs;
    qputenv("ORVEL_SERIAL_PORTS", "/nonexistent/ttyA");
    QVERIFY(WriteAll(m_dir.filePath(QStringLiteral("ORVEL.INI")), "[Nodes]\r\n1=Gate\r\n"));
    TMainForm frame;
    const Profile *handed = reinterpret_cast<const Profile *>(1);
    QString handedTitle;
    QTimer poll; // the port chooser comes and goes before the transmit window is the modal one
    const auto handing = connect(&poll, &QTimer::timeout, [&] {
        if (auto *window = qobject_cast<TTransmitWindow *>(QApplication::activeModalWidget())) {
            handed = window->HandedProfile();
            handedTitle = handed ? handed->Title : QString();
            poll.stop();
            window->reject();
        }
    });
    const auto grab = [&poll] { poll.start(20); };
    grab();
    frame.XmitMenuClick();
    QCOMPARE(handed, nullptr); // no profile window: nothing to send
    frame.NewMenuClick();
    frame.NewMenuClick();
    TProfileForm *second = frame.ActiveProfileWindow();
    grab();
    frame.findChild<QAction *>(QStringLiteral("XmitMenu"))->trigger();
    // A copy of the active window's profile, never the window's own.
    QCOMPARE(handedTitle, second->Caption());
    QVERIFY(handed != &second->profile());
    QCOMPARE(frame.findChild<QAction *>(QStringLiteral("XmitMenu"))->shortcut(),
             QKeySequence(Qt::Key_F9));
    QVERIFY(dialogs.Calls.contains(
        QStringLiteral("Error: %1: No available port for open.").arg(ApplicationTitle())));

    // 傳輸 first asks about what deserves a look (here a chime at night); Enter goes back before
    // any port is opened.
    QVERIFY(second->Edits()->SetChimeHour(23, true));
    disconnect(handing);
    dialogs.Calls.clear();
    QStringList answers;
    connect(&poll, &QTimer::timeout, [&] {
        if (auto *window = qobject_cast<TTransmitWindow *>(QApplication::activeModalWidget())) {
            poll.stop();
            dialogs.GoOn = {false, true};
            dialogs.Calls.clear(); // opening said that no port is there
            window->SendButtonClick();
            answers << dialogs.Calls.join(QLatin1Char('|'));
            window->SendButtonClick();
            answers << dialogs.Calls.join(QLatin1Char('|'));
            window->reject();
        }
    });
    grab();
    frame.XmitMenuClick();
    QCOMPARE(answers.size(), 2);
    QVERIFY2(
        answers[0].startsWith(QStringLiteral("GoOn: 傳輸: 送出前請看一下:\n\n• 夜間也整點報時")) &&
            !answers[0].contains(QStringLiteral("Error:")),
        qPrintable(answers[0]));
    QCOMPARE(answers[1].count(QStringLiteral("GoOn: ")), 2); // asked again each time
}

void TestMainForm::networkTimeCommand()
{
    // The computer's clock, as a stand-in for timedatectl says it: not synchronised.
    const QString fake = m_dir.filePath(QStringLiteral("timedatectl.txt"));
    QVERIFY(WriteAll(fake, "NTP=yes\nNTPSynchronized=no\n"));
    qputenv("ORVEL_TIME_STATUS", fake.toLocal8Bit());
    const auto restore = qScopeGuard([] { qunsetenv("ORVEL_TIME_STATUS"); });
    QFile::remove(m_dir.filePath(QStringLiteral("ORVEL.INI"))); // no port remembered yet
    TMainForm frame;
    QString headline, details, outcome;
    bool enterSetsClocks = true;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TNtpDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        enterSetsClocks = dialog->SetClocksButton()->isDefault();
        headline = dialog->Headline()->text();
        details = dialog->Details()->text();
        dialog->SetClocksButton()->click();
        outcome = dialog->Outcome()->text();
        dialog->accept();
    });
    frame.findChild<QAction *>(QStringLiteral("SntpMenu"))->trigger();
    QVERIFY2(headline.contains(QStringLiteral("沒有經過網路對時")), qPrintable(headline));
    QVERIFY(!enterSetsClocks); // from a clock that may be wrong, only on purpose
    QVERIFY2(details.contains(QStringLiteral("未同步")), qPrintable(details));
    QVERIFY2(outcome.startsWith(QStringLiteral("對時失敗")) &&
                 outcome.contains(QStringLiteral("還沒有選定通訊埠")),
             qPrintable(outcome));

#ifdef ORVEL_STATION
    // Synchronised, with the port the transmit window remembers: the stations get the clock.
    QVERIFY(WriteAll(fake, "NTP=yes\nNTPSynchronized=yes\nServerName=ntp.example\n"));
    const QString log = m_dir.filePath(QStringLiteral("ntp-station.log"));
    const TSimulatorProcess sim({"--stations", "1", "--no-pacing"}, log);
    qputenv("ORVEL_SERIAL_PORTS", sim.Device().toLocal8Bit());
    QVERIFY(
        WriteAll(m_dir.filePath(QStringLiteral("ORVEL.INI")), "[SerialComm]\r\nComNumber=1\r\n"));
    const auto source = SystemTimeSource();
    TNtpDialog dialog(*source, SendClockFrameOnRememberedPort);
    QVERIFY(dialog.Details()->text().contains(QStringLiteral("ntp.example")));
    QVERIFY(dialog.SetClocksButton()->isDefault());
    dialog.SetClocksClick();
    QVERIFY2(
        dialog.Outcome()->text().contains(QStringLiteral("已由 %1 送出對時訊號").arg(sim.Device())),
        qPrintable(dialog.Outcome()->text()));
    QTRY_VERIFY(ReadAll(log).contains("clock set to"));
#endif
}

void TestMainForm::errorText()
{
    // Every error box carries the name every window shows.
    QCOMPARE(ApplicationTitle(), QStringLiteral("ORVEL"));
    QCOMPARE(ExceptionText(QStringLiteral("Unable to write to x")),
             QStringLiteral("Unable to write to x."));
    QCOMPARE(ExceptionText(QStringLiteral("done.")), QStringLiteral("done."));
    QCOMPARE(ExceptionText(QStringLiteral("(1, 2)")), QStringLiteral("(1, 2)"));
    QCOMPARE(ExceptionText(QStringLiteral("檔案")), QStringLiteral("檔案。"));
    QCOMPARE(ExceptionText(QStringLiteral("通訊埠沒有開啟。")), QStringLiteral("通訊埠沒有開啟。"));
    QCOMPARE(ExceptionText(QStringLiteral("「Nodes」")), QStringLiteral("「Nodes」。"));
    QCOMPARE(ExceptionText(QStringLiteral("Replace it?")), QStringLiteral("Replace it?"));
}

QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
