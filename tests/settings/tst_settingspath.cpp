#include "settings/settingspath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

void Touch(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

class TestSettingsPath : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The user's folders of the test mode, never the real ones.
        QStandardPaths::setTestModeEnabled(true);
    }
    void overrideByEnvironment()
    {
        qputenv("ORVEL_SETTINGS", "/some/where/my.ini");
        QCOMPARE(SettingsFilePath(), QStringLiteral("/some/where/my.ini"));
        qunsetenv("ORVEL_SETTINGS");
    }
    void besideTheProgram()
    {
        // The test program's folder is writable and has no installer's marker, as a portable
        // copy's folder.
        const QString program = QCoreApplication::applicationDirPath();
        QCOMPARE(SettingsFilePath(), QDir(program).filePath("ORVEL.INI"));
        QCOMPARE(DefaultProfileFolder(), program);
    }
    void keepsFilesBesideProgram_data()
    {
        QTest::addColumn<bool>("marker");
        QTest::addColumn<bool>("settings");
        QTest::addColumn<bool>("beside");
        QTest::newRow("installed: the marker, no ORVEL.INI") << true << false << false;
        QTest::newRow("portable: no marker") << false << false << true;
        QTest::newRow("an ORVEL.INI beside an installed copy") << true << true << true;
        QTest::newRow("an ORVEL.INI beside a portable copy") << false << true << true;
    }
    void keepsFilesBesideProgram()
    {
        QFETCH(bool, marker);
        QFETCH(bool, settings);
        QFETCH(bool, beside);
        QTemporaryDir program;
        if (marker)
            Touch(program.filePath(InstalledMarkerName));
        if (settings)
            Touch(program.filePath(SettingsFileName));
        QCOMPARE(KeepsFilesBesideProgram(program.path()), beside);
    }
    void installedCopyKeepsFilesPerUser()
    {
        // The installer's marker beside this very program: the settings go to the user's folder
        // and the profiles to the user's documents, although the program's folder is writable.
        const QString marker =
            QDir(QCoreApplication::applicationDirPath()).filePath(InstalledMarkerName);
        Touch(marker);
        const QString settings = SettingsFilePath();
        const QString profiles = DefaultProfileFolder();
        QFile::remove(marker);
        QCOMPARE(settings, QDir(UserSettingsFolder()).filePath("ORVEL.INI"));
        QVERIFY(QFileInfo(UserSettingsFolder()).isDir());
        QCOMPARE(profiles, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    }
    void userFolder() { QVERIFY(UserSettingsFolder().endsWith(QStringLiteral("orvel"))); }
};

QTEST_GUILESS_MAIN(TestSettingsPath)
#include "tst_settingspath.moc"
