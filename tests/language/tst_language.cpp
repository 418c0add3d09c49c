/*
 * Tests how the interface language is chosen from the settings file and ORVEL_LANG, how it is
 * saved, and what installing it does to texts and to the default locale. Tests that touch settings
 * work on an ORVEL.INI path in their own temporary directory. The environment, the default locale
 * and the application's translators are shared by the whole process, so cleanup resets them after
 * each test function and each data row.
 */
#include "language/language.h"
#include "settings/inifile.h"
#include "settings/settingskeys.h"
#include "support/testfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

class TestLanguage : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        // Otherwise one row's environment would override the settings file of the rows after it.
        qunsetenv("ORVEL_LANG");
        QLocale::setDefault(m_locale);
        // A translator removes itself from the application when it goes.
        qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator *>());
    }

    void chosen_data()
    {
        QTest::addColumn<QByteArray>("settings"); // the file's bytes; empty: no file
        QTest::addColumn<QByteArray>("environment");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no file") << QByteArray() << QByteArray() << "zh_TW";
        QTest::newRow("no key") << QByteArray("[System]\r\nTimeFormat=24\r\n") << QByteArray()
                                << "zh_TW";
        QTest::newRow("english") << QByteArray("[System]\r\nLanguage=en\r\n") << QByteArray()
                                 << "en";
        QTest::newRow("chinese") << QByteArray("[System]\r\nLanguage=zh_TW\r\n") << QByteArray()
                                 << "zh_TW";
        QTest::newRow("unknown") << QByteArray("[System]\r\nLanguage=fr\r\n") << QByteArray()
                                 << "zh_TW";
        // The key counts only under [System]; the same line under [Window] leaves the default,
        // zh_TW.
        QTest::newRow("another section")
            << QByteArray("[Window]\r\nLanguage=en\r\n") << QByteArray() << "zh_TW";
        QTest::newRow("environment wins")
            << QByteArray("[System]\r\nLanguage=zh_TW\r\n") << QByteArray("en") << "en";
        QTest::newRow("environment back to chinese")
            << QByteArray("[System]\r\nLanguage=en\r\n") << QByteArray("zh_TW") << "zh_TW";
        // A language the program doesn't know falls through to the file's "en", not straight to
        // the default.
        QTest::newRow("unknown environment ignored")
            << QByteArray("[System]\r\nLanguage=en\r\n") << QByteArray("de") << "en";
        // One NUL byte after otherwise good text makes the whole file count for nothing: the
        // result is zh_TW although the file says "en".
        QTest::newRow("unreadable file")
            << QByteArray("[System]\r\nLanguage=en\r\n").append('\0') << QByteArray() << "zh_TW";
    }
    void chosen()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QByteArray, environment);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ORVEL.INI"));
        // Without settings the file is never created, so ChosenLanguage gets a path to nothing.
        if (!settings.isEmpty())
            QVERIFY(WriteAll(path, settings));
        if (!environment.isEmpty())
            qputenv("ORVEL_LANG", environment);
        QCOMPARE(ChosenLanguage(path), expected);
    }

    void writeKeepsTheRestOfTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ORVEL.INI"));
        QVERIFY(WriteAll(path, "[System]\r\nTimeFormat=12\r\n"));
        TIniFile ini(path);
        // A refused language must leave the file byte for byte as it was, which the next line
        // checks.
        QVERIFY(!Settings::WriteLanguage(ini, QStringLiteral("fr")));
        QCOMPARE(ReadAll(path), QByteArray("[System]\r\nTimeFormat=12\r\n"));
        QVERIFY(Settings::WriteLanguage(ini, Settings::EnglishLanguage));
        // The new key joins the existing section after TimeFormat, with the same CRLF line ending.
        QCOMPARE(ReadAll(path), QByteArray("[System]\r\nTimeFormat=12\r\nLanguage=en\r\n"));
        // Read through a new TIniFile, so the value has to come from the disk and not from the
        // object that wrote it.
        QCOMPARE(Settings::ReadLanguage(TIniFile(path)), Settings::EnglishLanguage);
    }

    // The program's texts and Qt's own follow the language; the embedded translation loads.
    void translators_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("qt");
        QTest::newRow("chinese") << "zh_TW" << QStringLiteral("開啟舊檔") << QStringLiteral("取消");
        QTest::newRow("english") << "en" << QStringLiteral("Open") << QStringLiteral("Cancel");
    }
    void translators()
    {
        QFETCH(QString, language);
        QFETCH(QString, program);
        QFETCH(QString, qt);
        QVERIFY(InstallTranslators(language));
        // The program's source texts are Chinese, so the English row needs a translation while the
        // Chinese one expects the text unchanged.
        QCOMPARE(QCoreApplication::translate("TMainForm", "開啟舊檔"), program);
        // Qt's source texts are English, so here it is the Chinese row that proves a translation
        // was loaded.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), qt);
    }

    void settingsFailureInTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("chinese") << "zh_TW" << QStringLiteral("無法寫入 %1: ");
        QTest::newRow("english") << "en" << QStringLiteral("Unable to write to %1: ");
    }
    void settingsFailureInTheLanguage()
    {
        // The program's own sentence follows the language; English keeps its known wording.
        QFETCH(QString, language);
        QFETCH(QString, sentence);
        QVERIFY(InstallTranslators(language));
        QTemporaryDir dir;
        // "plain" is a regular file, so a path that uses it as a directory cannot be opened,
        // whatever rights the user running the test has.
        QVERIFY(WriteAll(dir.filePath(QStringLiteral("plain")), "x"));
        const QString path = dir.filePath(QStringLiteral("plain/ORVEL.INI"));
        TIniFile ini(path);
        QVERIFY(!ini.WriteString(QStringLiteral("System"), QStringLiteral("Language"), language));
        // Only the beginning is compared, with the path filled in for %1; what follows the colon
        // is left open.
        QVERIFY2(ini.ErrorString().startsWith(sentence.arg(QDir::toNativeSeparators(path))),
                 qPrintable(ini.ErrorString()));
    }

    void englishLocaleOnAChineseSystem()
    {
        // Start from the opposite locale, so that the checks pass only if InstallTranslators
        // changes the default itself.
        QLocale::setDefault(
            QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan));
        QVERIFY(InstallTranslators(Settings::EnglishLanguage));
        QCOMPARE(QLocale().language(), QLocale::English);
        // A default-constructed QLocale shows what code that names no locale will get.
        QCOMPARE(QLocale().amText(), QStringLiteral("AM"));
    }

    void chineseLocaleOnAnEnglishSystem()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(InstallTranslators(Settings::ChineseLanguage));
        QCOMPARE(QLocale().language(), QLocale::Chinese);
        QCOMPARE(QLocale().amText(), QStringLiteral("上午"));
    }

private:
    // Built with the test object, before any test changes the default, so it captures the locale
    // the process started with.
    QLocale m_locale; // the system's, put back after each test
};

// Creates a QCoreApplication without a GUI, which is enough for translators and is the instance
// cleanup searches.
QTEST_GUILESS_MAIN(TestLanguage)
#include "tst_language.moc"
