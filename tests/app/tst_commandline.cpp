#include "support/scripteddialogs.h"
#include "support/testfiles.h"

#include "app/commandline.h"
#include "app/exceptiondisplay.h"
#include "app/mainform.h"
#include "editor/profileform.h"
#include "profile/profilefile.h"

#include <QCommandLineParser>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void arguments_data();
    void arguments();
    void eachFileInItsOwnWindow();

private:
    QTemporaryDir m_dir;
};

void TestCommandLine::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("ORVEL_SETTINGS", m_dir.filePath(QStringLiteral("ORVEL.INI")).toLocal8Bit());
}

void TestCommandLine::arguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("parsed");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("none") << QStringList{"orvel"} << true << QStringList();
    QTest::newRow("files in order") << QStringList{"orvel", "b.xml", "/p/a b.XML"} << true
                                    << QStringList{"b.xml", "/p/a b.XML"};
    // The desktop entry puts "--" before the files, so a name starting with a dash is a file.
    QTest::newRow("after --") << QStringList{"orvel", "--", "-x.xml"} << true
                              << QStringList{"-x.xml"};
    QTest::newRow("unknown option")
        << QStringList{"orvel", "--yaer", "a.xml"} << false << QStringList{"a.xml"};
}

void TestCommandLine::arguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, parsed);
    QFETCH(QStringList, files);
    QCommandLineParser parser;
    DescribeCommandLine(&parser);
    QCOMPARE(parser.parse(arguments), parsed);
    QCOMPARE(parser.positionalArguments(), files);
    QVERIFY(parser.helpText().contains(QStringLiteral("FILE.xml")));
}

void TestCommandLine::eachFileInItsOwnWindow()
{
    // Good files, a relative name, a broken, a missing and a repeated one: each good one in a
    // window of its own, in order, and the errors exactly as 開啟舊檔 shows them.
    const QString first = m_dir.filePath(QStringLiteral("first.xml"));
    const QString second = m_dir.filePath(QStringLiteral("second.xml"));
    Profile profile = *NewProfile(2007);
    QVERIFY(WriteProfileFile(profile, first));
    profile = *NewProfile(2008);
    QVERIFY(WriteProfileFile(profile, second));
    const QString missing = m_dir.filePath(QStringLiteral("missing.xml"));
    const QString broken = FixturePath(QStringLiteral("broken.xml"));

    QStringList menuErrors;
    {
        TScriptedDialogs dialogs;
        TMainForm frame;
        QVERIFY(!frame.OpenProfile(broken));
        QVERIFY(!frame.OpenProfile(missing));
        menuErrors = dialogs.Calls;
    }
    QCOMPARE(menuErrors.size(), 2);

    TScriptedDialogs dialogs;
    TMainForm frame;
    const QString cwd = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));
    OpenProfiles(&frame, {first, broken, QStringLiteral("second.xml"), missing, first});
    QVERIFY(QDir::setCurrent(cwd));
    QCOMPARE(dialogs.Calls, menuErrors);
    // A file named twice gets one window, brought forward the second time.
    const QList<TProfileForm *> windows = frame.ProfileWindows(); // the most recent first
    QCOMPARE(windows.size(), 2);
    QCOMPARE(windows[1]->FilePath(), second);
    QCOMPARE(windows[1]->profile().Year, 2008);
    QCOMPARE(windows[0]->FilePath(), first);
}

QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
