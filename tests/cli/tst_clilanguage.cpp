// orvel-cli in both languages: messages and log lines follow the choice (ORVEL_LANG or the
// settings file), what scripts read (JSON, the station image) does not.

#include "support/programrun.h"
#include "support/simulatorprocess.h"
#include "support/testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Keeps the raw bytes of both streams, so that the output of two runs can be compared byte for
// byte, with no decoding in between.
struct Run
{
    int code = -1;
    QByteArray out, err;
};

// ORVEL_LANG is given to every run, so a value in the caller's environment does not decide a test.
// An empty language counts as no choice: the settings file decides then, and without one the
// program speaks Chinese.
Run Cli(const QStringList &arguments, const QByteArray &language,
        const QString &workingDirectory = QString())
{
    TRunOptions options;
    options.workingDirectory = workingDirectory;
    options.environment = {{QStringLiteral("ORVEL_LANG"), QString::fromLatin1(language)}};
    const TProgramRun run = RunProgram(QStringLiteral(ORVEL_CLI), arguments, options);
    return {run.code, run.outBytes, run.errBytes};
}

bool HasChinese(const QString &text)
{
    // The range begins with the CJK punctuation and ends with the unified ideographs, so a
    // leftover 「 (U+300C) is found as well as a word such as 找 (U+627E).
    for (const QChar c : text)
        if (c.unicode() >= 0x3000 && c.unicode() <= 0x9fff)
            return true;
    return false;
}

} // namespace

class TestCliLanguage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // No test creates none.ini, so the settings of whoever runs the tests cannot choose the
        // language. Only errorMessage() names a file of its own, with --settings.
        qputenv("ORVEL_SETTINGS", m_dir.filePath(QStringLiteral("none.ini")).toLocal8Bit());
    }

    // An error of the line, chosen by the environment or by the settings file of --settings.
    void errorMessage_data()
    {
        // A bare literal in a row is stored as a QString, so the values of the two QByteArray
        // columns are wrapped explicitly. An empty one stands for a choice not made.
        QTest::addColumn<QByteArray>("environment");
        QTest::addColumn<QByteArray>("setting");
        QTest::addColumn<QString>("expected");
        QTest::newRow("default") << QByteArray() << QByteArray() << "找不到通訊埠 ";
        QTest::newRow("environment") << QByteArray("en") << QByteArray() << "The serial port ";
        QTest::newRow("settings") << QByteArray() << QByteArray("en") << "The serial port ";
        // Both places choose, and differently: ORVEL_LANG wins, so the message is Chinese although
        // the file says en.
        QTest::newRow("environment over settings")
            << QByteArray("zh_TW") << QByteArray("en") << "找不到通訊埠 ";
    }
    void errorMessage()
    {
        QFETCH(QByteArray, environment);
        QFETCH(QByteArray, setting);
        QFETCH(QString, expected);
        const QString ini = m_dir.filePath(QStringLiteral("language.ini"));
        // Without a setting the file still has the line "Language=", so an empty value must act
        // like no line at all. [Nodes] supplies station 1, as the command line has no --stations.
        QVERIFY(WriteAll(ini, "[Nodes]\r\n1=Gate\r\n[System]\r\nLanguage=" + setting + "\r\n"));
        // The port does not exist, so send ends with code 1 on opening it, and the test needs no
        // simulator.
        const Run run = Cli({"send", FixturePath(QStringLiteral("example.xml")), "--port",
                             m_dir.filePath(QStringLiteral("ttyNONE")), "--settings", ini},
                            environment);
        QCOMPARE(run.code, 1);
        const QString err = QString::fromUtf8(run.err);
        QVERIFY2(err.contains(expected + m_dir.filePath(QStringLiteral("ttyNONE"))),
                 qPrintable(err));
        // The first character of the expected text tells the Chinese rows from the English ones;
        // only the latter must be free of Chinese.
        if (!expected.startsWith(QStringLiteral("找")))
            QVERIFY2(!HasChinese(err), qPrintable(err));
    }

    // A file with problems: the warning is translated, the output scripts read is not.
    void machineOutputIsTheSame_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("export") << "export";
        QTest::newRow("image") << "image";
    }
    void machineOutputIsTheSame()
    {
        QFETCH(QString, command);
        // This profile loads with a warning and still gives exit code 0, so a single run fills
        // both streams: stderr, which must differ by language, and stdout, which must not.
        const QString file = FixturePath(QStringLiteral("no_description.xml"));
        const Run chinese = Cli({command, file}, "zh_TW");
        const Run english = Cli({command, file}, "en");
        QCOMPARE(chinese.code, 0);
        QCOMPARE(english.code, 0);
        // Two empty outputs would also be equal and prove nothing.
        QVERIFY(!chinese.out.isEmpty());
        QCOMPARE(english.out, chinese.out);
        QVERIFY2(chinese.err.startsWith("檔案格式不正確\n"), chinese.err.constData());
        QVERIFY2(english.err.startsWith("The file format is not correct\n"),
                 english.err.constData());
    }

    void statistics()
    {
        const QString file = FixturePath(QStringLiteral("example.xml"));
        const Run chinese = Cli({"stats", file}, QByteArray());
        const Run english = Cli({"stats", file}, "en");
        QVERIFY2(chinese.out.startsWith("工作日 "), chinese.out.constData());
        QVERIFY2(english.out.startsWith("Work days: "), english.out.constData());
        // The wording differs but not the number of lines, so a line missing from one language is
        // noticed.
        QCOMPARE(english.out.count('\n'), chinese.out.count('\n'));
        QVERIFY(!HasChinese(QString::fromUtf8(english.out)));
    }

    // Messages that once stayed Chinese in English: a skipped line of the history, what deserves
    // a look before sending.
    void englishMessages_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("history line skipped")
            << QStringList{"history"} << QByteArray("line 1 from the end, skipped: unreadable");
        // The fixture's year is 2002, so the message depends on the clock being well past that
        // year.
        QTest::newRow("check") << QStringList{"check", FixturePath(QStringLiteral("example.xml"))}
                               << QByteArray("The profile is for 2002, neither this year");
    }
    void englishMessages()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, expected);
        const QString data = m_dir.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(data));
        // An object that is never closed is not valid JSON. As the only line of the file it is
        // also the first from the end, which is how the message counts.
        QVERIFY(WriteAll(data + QStringLiteral("/history.jsonl"), "{broken\n"));
        const QByteArray before = qgetenv("ORVEL_DATA_DIR");
        qputenv("ORVEL_DATA_DIR", data.toLocal8Bit());
        const Run run = Cli(arguments, "en");
        // Put back ahead of the checks, because a failing QVERIFY2 returns from the function at
        // once and would leave the later tests with this data folder.
        qputenv("ORVEL_DATA_DIR", before);
        // The streams are joined, since the two messages need not come on the same one; the exit
        // code is not part of this test.
        QVERIFY2((run.out + run.err).contains(expected), (run.out + run.err).constData());
        QVERIFY2(!HasChinese(QString::fromUtf8(run.out + run.err)),
                 (run.out + run.err).constData());
    }

#ifdef ORVEL_STATION
    // The log lines of a run and its progress.
    void sendLog()
    {
        const TSimulatorProcess sim({"--stations", "1", "--no-pacing"});
        QVERIFY(!sim.Device().isEmpty());
        // Runs in the test's folder because send leaves its trace in the working folder.
        const Run run = Cli({"send", FixturePath(QStringLiteral("example.xml")), "--port",
                             sim.Device(), "--stations", "1"},
                            "en", m_dir.path());
        QCOMPARE(run.code, 0);
        QVERIFY2(run.out.endsWith(" 1 transmitted\n"), run.out.constData());
        // The last progress line, for block 9 of 9. The settings file does not exist and so names
        // no station, which is why the line starts with the number 1 rather than a name.
        QVERIFY2(run.err.contains("1: Sending block 9 of 9..."), run.err.constData());
        QVERIFY(!HasChinese(QString::fromUtf8(run.out + run.err)));
    }
#endif

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestCliLanguage)
#include "tst_clilanguage.moc"
