/*
 * Exercises the list of recently opened files at three levels: the functions that reorder the
 * list, the Recent section of the settings file, and the menu of a real main form. The tests share
 * one temporary directory, and ORVEL_SETTINGS points the program at an ORVEL.INI inside it. That
 * file is removed before each test, so a test starts with an empty list, while the fixture files
 * stay in place. In the form tests a TScriptedDialogs stands in for the user: it records each
 * dialog in Calls and answers file dialogs from FileNames.
 */
#include "support/scripteddialogs.h"
#include "support/testfiles.h"

#include "app/exceptiondisplay.h"
#include "app/mainform.h"
#include "app/recentfiles.h"
#include "editor/profileform.h"
#include "profile/profilefile.h"
#include "settings/settingskeys.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The menu is found by its object name, so the form has to keep RecentMenu for these tests to
// reach it.
QStringList EntryTexts(const TMainForm &frame)
{
    QStringList texts;
    for (QAction *action : frame.findChild<QMenu *>(QStringLiteral("RecentMenu"))->actions())
        texts << action->text();
    return texts;
}

// The index counts from 0 while the labels count from 1: index 2 is the entry labelled "&3". An
// index past the end gives null.
QAction *Entry(const TMainForm &frame, int index)
{
    return frame.findChild<QMenu *>(QStringLiteral("RecentMenu"))->actions().value(index);
}

} // namespace

class TestRecentFiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void listRules_data();
    void listRules();
    void handEditedSection_data();
    void handEditedSection();
    void writtenInItsOwnSection();
    void menuFollowsOpenAndSave();
    void goneFileDroppedWithAMessage();
    void failedWriteShownOnce();

private:
    // filePath neither cleans the name nor asks whether the file exists, so "sub/../b.xml" reaches
    // the code under test as written.
    QString Path(const QString &name) const { return m_dir.filePath(name); }
    QStringList Paths(const QStringList &names) const;
    QString WriteProfile(const QString &name);
    QTemporaryDir m_dir;
};

void TestRecentFiles::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("ORVEL_SETTINGS", Path(QStringLiteral("ORVEL.INI")).toLocal8Bit());
    // The folder has to exist for "sub/../b.xml" to lead to a real file.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("sub")));
    // The list tests never open these files, so one byte is enough. gone.xml is left out on
    // purpose: a row below needs a name with no file behind it.
    for (const char *name : {"a", "b", "c", "d", "e", "f", "g", "h", "i"})
        QVERIFY(WriteAll(Path(QStringLiteral("%1.xml").arg(QLatin1String(name))), "x"));
    QVERIFY(QFile::link(Path(QStringLiteral("a.xml")), Path(QStringLiteral("link.xml"))));
}

void TestRecentFiles::init()
{
    // Runs before every data row too. The result is ignored because often there is no file yet.
    QFile::remove(Path(QStringLiteral("ORVEL.INI")));
}

QStringList TestRecentFiles::Paths(const QStringList &names) const
{
    QStringList paths;
    for (const QString &name : names)
        paths << Path(name);
    return paths;
}

// QVERIFY returns without a value, which a function returning QString cannot do, so a failure here
// aborts through qFatal.
QString TestRecentFiles::WriteProfile(const QString &name)
{
    const QString path = Path(name);
    Profile profile = *NewProfile(2006);
    if (!WriteProfileFile(profile, path))
        qFatal("cannot write a fixture");
    return path;
}

// Names are relative to the temporary directory. Each "after" must start with the added file,
// since listRules drops the first name to get the list expected after removal.
void TestRecentFiles::listRules_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("first") << QStringList() << "a.xml" << QStringList{"a.xml"};
    QTest::newRow("newest on top")
        << QStringList{"a.xml", "b.xml"} << "c.xml" << QStringList{"c.xml", "a.xml", "b.xml"};
    QTest::newRow("again moves up") << QStringList{"a.xml", "b.xml", "c.xml"} << "b.xml"
                                    << QStringList{"b.xml", "a.xml", "c.xml"};
#ifndef Q_OS_WIN // QFile::link makes a shortcut there
    // link.xml leads to a.xml, so both count as one file: the a.xml entry goes, and the path just
    // added is the one kept.
    QTest::newRow("through a link")
        << QStringList{"a.xml", "b.xml"} << "link.xml" << QStringList{"link.xml", "b.xml"};
#endif
    QTest::newRow("through ..") << QStringList{"a.xml", "b.xml"} << "sub/../b.xml"
                                << QStringList{"b.xml", "a.xml"};
    // With no file on disk there is nothing to resolve, so the two spellings have to match by
    // their cleaned paths alone.
    QTest::newRow("gone file once") << QStringList{"gone.xml", "a.xml"} << "sub/../gone.xml"
                                    << QStringList{"gone.xml", "a.xml"};
    QTest::newRow("eight at most")
        << QStringList{"a.xml", "b.xml", "c.xml", "d.xml", "e.xml", "f.xml", "g.xml", "h.xml"}
        << "i.xml"
        << QStringList{"i.xml", "a.xml", "b.xml", "c.xml", "d.xml", "e.xml", "f.xml", "g.xml"};
}

void TestRecentFiles::listRules()
{
    QFETCH(QStringList, before);
    QFETCH(QString, added);
    QFETCH(QStringList, after);
    QCOMPARE(WithRecentFile(Paths(before), Path(added)), Paths(after));
    // Dropping the added file again leaves the others in their order.
    QCOMPARE(WithoutRecentFile(Paths(after), Path(added)), Paths(after.mid(1)));
}

void TestRecentFiles::handEditedSection_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("none") << QByteArray() << QStringList();
    QTest::newRow("in order") << QByteArray("[Recent]\r\nFile1=/p/b.xml\r\nFile2=/p/a.xml\r\n")
                              << QStringList{"/p/b.xml", "/p/a.xml"};
    // File2 gives a.xml, the blank File3 is skipped, File5 gives c.xml and File6 repeats a.xml.
    // File9 is past the limit and Other is not a numbered key, so two paths remain.
    QTest::newRow("gaps, blanks, repeats, beyond eight")
        << QByteArray("[Recent]\r\nFile2=/p/a.xml\r\nFile3=\r\nFile5=/p/c.xml\r\nFile6=/p/a.xml"
                      "\r\nFile9=/p/z.xml\r\nOther=/p/y.xml\r\n")
        << QStringList{"/p/a.xml", "/p/c.xml"};
}

void TestRecentFiles::handEditedSection()
{
    QFETCH(QByteArray, section);
    QFETCH(QStringList, files);
    QVERIFY(WriteAll(Path(QStringLiteral("ORVEL.INI")), section));
    QCOMPARE(Settings::ReadRecentFiles(TIniFile(Path(QStringLiteral("ORVEL.INI")))), files);
}

void TestRecentFiles::writtenInItsOwnSection()
{
    // The other sections keep their bytes; a path Big5 cannot hold is not remembered, and the
    // others still are, numbered without a gap.
    const QString ini = Path(QStringLiteral("ORVEL.INI"));
    QVERIFY(WriteAll(ini, "[Window]\r\nLastFolder=/p\r\n[Recent]\r\nFile1=/old.xml\r\n"));
    TIniFile file(ini);
    // Ten paths go in. The bell path drops out, leaving nine, and the first eight are written, so
    // only "/7" is lost. The limit therefore applies after unstorable paths are removed.
    QVERIFY(
        Settings::WriteRecentFiles(file, {"/p/a.xml", QStringLiteral("/p/\U0001F514.xml"),
                                          "/p/b.xml", "/1", "/2", "/3", "/4", "/5", "/6", "/7"}));
    QCOMPARE(ReadAll(ini), QByteArray("[Window]\r\nLastFolder=/p\r\n[Recent]\r\nFile1=/p/a.xml\r\n"
                                      "File2=/p/b.xml\r\nFile3=/1\r\nFile4=/2\r\nFile5=/3\r\n"
                                      "File6=/4\r\nFile7=/5\r\nFile8=/6\r\n"));
}

void TestRecentFiles::menuFollowsOpenAndSave()
{
    TScriptedDialogs dialogs;
    TMainForm frame;
    QVERIFY(!frame.findChild<QMenu *>(QStringLiteral("RecentMenu"))->menuAction()->isEnabled());
    // An ampersand in a menu text marks the shortcut letter, so the one in this name must appear
    // doubled in the entry.
    const QString a = WriteProfile(QStringLiteral("R&D.xml"));
    const QString b = WriteProfile(QStringLiteral("b.xml"));
    QVERIFY(frame.OpenProfile(a));
    QVERIFY(frame.OpenProfile(b));
    frame.NewMenuClick();
    dialogs.Calls.clear(); // the year asked
    const QString saved = Path(QStringLiteral("saved.xml"));
    dialogs.FileNames << saved;
    frame.SaveAsMenuClick();
    QCOMPARE(
        EntryTexts(frame),
        (QStringList{"&1 " + QDir::toNativeSeparators(saved), "&2 " + QDir::toNativeSeparators(b),
                     "&3 " + QDir::toNativeSeparators(a).replace("&", "&&")}));
    QVERIFY(frame.findChild<QMenu *>(QStringLiteral("RecentMenu"))->menuAction()->isEnabled());

    // Choosing an entry opens it as 開啟舊檔 does (a file open already comes forward), and moves
    // it to the top; another frame sees the same list.
    Entry(frame, 2)->trigger();
    // Still the two opened profiles and the saved one; no fourth window appears.
    QCOMPARE(frame.ProfileWindows().size(), 3);
    QCOMPARE(frame.ActiveProfileWindow()->FilePath(), a);
    TMainForm second;
    QCOMPARE(EntryTexts(second).first(), "&1 " + QDir::toNativeSeparators(a).replace("&", "&&"));
    // Only the save dialog is on record since the clearing above, so choosing the entry asked
    // nothing.
    QCOMPARE(dialogs.Calls, QStringList{"Save: 另存新檔: 新計劃檔: xml"});
}

void TestRecentFiles::goneFileDroppedWithAMessage()
{
    TScriptedDialogs dialogs;
    TMainForm frame;
    const QString gone = WriteProfile(QStringLiteral("gone.xml"));
    const QString kept = WriteProfile(QStringLiteral("kept.xml"));
    QVERIFY(frame.OpenProfile(gone));
    QVERIFY(frame.OpenProfile(kept));
    QVERIFY(QFile::remove(gone));
    // kept.xml was opened last and is entry 0, which puts the removed file at entry 1.
    Entry(frame, 1)->trigger();
    QCOMPARE(dialogs.Calls,
             QStringList{QStringLiteral("Error: %1: 檔案 %2 已不存在，已從最近開啟的檔案中移除。")
                             .arg(ApplicationTitle(), QDir::toNativeSeparators(gone))});
    // The window already showing the removed file stays open; only its entry goes, from the menu
    // and from the settings file.
    QCOMPARE(frame.ProfileWindows().size(), 2);
    QCOMPARE(EntryTexts(frame), QStringList{"&1 " + QDir::toNativeSeparators(kept)});
    QCOMPARE(Settings::ReadRecentFiles(TIniFile(Path(QStringLiteral("ORVEL.INI")))),
             QStringList{kept});
}

void TestRecentFiles::failedWriteShownOnce()
{
    // A settings file that cannot be written: the profiles open all the same, and the user hears
    // of it once, not at every file.
    TScriptedDialogs dialogs;
    // A folder in place of the settings file cannot be opened for writing, whatever rights the
    // user running the test has.
    const QString folder = Path(QStringLiteral("ini-folder"));
    QVERIFY(QDir().mkpath(folder));
    qputenv("ORVEL_SETTINGS", folder.toLocal8Bit());
    TMainForm frame;
    QVERIFY(frame.OpenProfile(WriteProfile(QStringLiteral("one.xml"))));
    QVERIFY(frame.OpenProfile(WriteProfile(QStringLiteral("two.xml"))));
    // The environment belongs to the whole process, and a failed check returns at once, so the
    // path is put back before the comparisons.
    qputenv("ORVEL_SETTINGS", Path(QStringLiteral("ORVEL.INI")).toLocal8Bit());
    QCOMPARE(frame.ProfileWindows().size(), 2);
    QCOMPARE(dialogs.Calls.size(), 1);
    QVERIFY2(
        dialogs.Calls.first().startsWith(QStringLiteral("Error: ORVEL: 無法記住最近開啟的檔案: ")),
        qPrintable(dialogs.Calls.first()));
}

QTEST_MAIN(TestRecentFiles)
#include "tst_recentfiles.moc"
