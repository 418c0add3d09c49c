#include "settings/settingspath.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

class TestSettingsPath : public QObject
{
    Q_OBJECT
private slots:
    void overrideByEnvironment()
    {
        qputenv("ORVEL_SETTINGS", "/some/where/my.ini");
        QCOMPARE(SettingsFilePath(), QStringLiteral("/some/where/my.ini"));
    }
    void besideTheProgram()
    {
        // The test program's folder is writable, as a portable install's is.
        qunsetenv("ORVEL_SETTINGS");
        QCOMPARE(SettingsFilePath(),
                 QDir(QCoreApplication::applicationDirPath()).filePath("ORVEL.INI"));
    }
    void userFolder() { QVERIFY(UserSettingsFolder().endsWith(QStringLiteral("orvel"))); }
};

QTEST_GUILESS_MAIN(TestSettingsPath)
#include "tst_settingspath.moc"
