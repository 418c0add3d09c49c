// Runs orvel-cli import on the calendar fixtures, as a script would.

#include "profile/profilefile.h"

#include "support/programrun.h"
#include "support/testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Run = TProgramRun;

Run Cli(const QStringList &arguments)
{
    return RunProgram(QStringLiteral(ORVEL_CLI), arguments);
}

QString Calendar(const QString &name)
{
    return FixturePath(QStringLiteral("calendar/") + name);
}

} // namespace

// QtTest uses one object for all the tests, so m_dir and whatever is left in it last from one test
// to the next; only plan.xml is made anew, by init(), before each test and each data row.
// dryRunWritesNothing() lists the whole folder, so it must stay ahead of failures(), which leaves
// esc.csv there.
class TestCliImport : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void dryRunWritesNothing();
    void importWritesTheProfile();
    void overwritesAreSaidOnStderr();
    void failures_data();
    void failures();

private:
    QTemporaryDir m_dir;
    QString m_profile;
};

void TestCliImport::init()
{
    m_profile = m_dir.filePath(QStringLiteral("plan.xml"));
    // "new" is called without --force, so the plan of the test before goes first. The result is
    // not checked: before the first test there is nothing to remove.
    QFile::remove(m_profile);
    // The plan comes from the program itself. If this fails, QtTest skips the test function that
    // would have used the plan.
    QCOMPARE(
        Cli({QStringLiteral("new"), m_profile, QStringLiteral("--year"), QStringLiteral("2026")})
            .code,
        0);
}

void TestCliImport::dryRunWritesNothing()
{
    const QByteArray before = ReadAll(m_profile);
    const Run run =
        Cli({QStringLiteral("import"), m_profile, Calendar(QStringLiteral("gov2026-big5.csv")),
             QStringLiteral("--dry-run")});
    QCOMPARE(run.code, 0);
    // Each line reads date, weekday, old type -> new type, old remark -> new remark. In the new
    // plan both days are still work days with an empty remark, hence the 「」 on the left.
    QVERIFY2(
        run.out.startsWith(QStringLiteral("2026-01-01 四 工作日 -> 休假日 「」 -> 「開國紀念日」\n"
                                          "2026-01-02 五 工作日 -> 休假日 「」 -> 「調整放假」\n")),
        qPrintable(run.out));
    // No option names the encoding: the program finds it out and reports it on stdout with the
    // changes.
    QVERIFY(run.out.contains(QStringLiteral("編碼:Big5")));
    QCOMPARE(ReadAll(m_profile), before);
    // Unchanged bytes alone would not show a second file written beside the profile, so the folder
    // is listed too.
    QVERIFY(QDir(m_dir.path()).entryList(QDir::Files) == QStringList{QStringLiteral("plan.xml")});
}

void TestCliImport::importWritesTheProfile()
{
    const Run run =
        Cli({QStringLiteral("import"), m_profile, Calendar(QStringLiteral("school2026.ics")),
             QStringLiteral("--as"), QStringLiteral("listed")});
    QCOMPARE(run.code, 0);
    // One line of output for each changed date: the six counted here are the six dtCustom dates
    // found in the saved file below.
    QCOMPARE(run.out.count(QStringLiteral(" -> 列舉日 ")), 6);
    // The file is read with the profile code rather than compared as text, which also shows that
    // what import wrote loads without problems.
    const TProfileReadResult read = ReadProfileFile(m_profile);
    QVERIFY2(read.profile, qPrintable(read.error));
    QVERIFY(read.problems.isEmpty());
    const auto listed = read.profile->Plan.DatesOfType(dtCustom);
    QCOMPARE(int(listed.size()), 6);
    QCOMPARE(listed.front()->Caption, QStringLiteral("春節"));
    // A second import finds nothing to change and leaves the file alone.
    const QByteArray after = ReadAll(m_profile);
    // Nothing to change still counts as success, so a script can repeat the import.
    QCOMPARE(Cli({QStringLiteral("import"), m_profile, Calendar(QStringLiteral("school2026.ics")),
                  QStringLiteral("--as"), QStringLiteral("listed")})
                 .code,
             0);
    QCOMPARE(ReadAll(m_profile), after);
}

// The two imports build on each other: the first makes 1 January a holiday with the remark
// 「開國紀念日」, and the second is then told that it replaces exactly these.
void TestCliImport::overwritesAreSaidOnStderr()
{
    // The government calendar over a new plan overwrites nothing of the site's.
    const Run government =
        Cli({QStringLiteral("import"), m_profile, Calendar(QStringLiteral("gov2026-utf8bom.csv"))});
    QCOMPARE(government.code, 0);
    // The first import turns work days into holidays, yet stderr stays empty: filling days that
    // hold only the new plan's defaults is no overwrite.
    QCOMPARE(government.err, QString());
    // Then an event on New Year's Day as a listed day: said on stderr, and still imported.
    const Run run =
        Cli({QStringLiteral("import"), m_profile, Calendar(QStringLiteral("newyear2026.ics")),
             QStringLiteral("--as"), QStringLiteral("listed")});
    QCOMPARE(run.code, 0);
    // The whole of stderr is compared. The first line is the summary, one day with one type
    // changed and one remark replaced; then comes a line for each such day, here only 1 January.
    QCOMPARE(run.err, QStringLiteral("其中 1 天會覆蓋本校自己的設定:休假日改為列舉日 1 天,"
                                     "取代本校的說明 1 則\n"
                                     "2026-01-01 四: 休假日 → 列舉日 (這天改響列舉日的鈴)、"
                                     "取代本校的說明「開國紀念日」\n"));
    const TProfileReadResult read = ReadProfileFile(m_profile);
    QVERIFY2(read.profile, qPrintable(read.error));
    const TSlot slot = SlotOfDate(2026, 1, 1);
    QCOMPARE(read.profile->Plan.RecordAt(slot.Column, slot.Row)->DayType, int(dtCustom));
}

// Exit code 1 goes with a source that was read but whose content is refused, 2 with a file that
// cannot be read or a wrong command line.
void TestCliImport::failures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("says");
    // QtTest calls this function before init(), when m_profile may not be set yet, so the rows
    // carry the placeholders PROFILE and DIR/ and failures() puts the real paths in.
    const QString profile = QStringLiteral("PROFILE");
    QTest::newRow("refused source") << QStringList{QStringLiteral("import"), profile,
                                                   Calendar(QStringLiteral("gov-bad-date.csv"))}
                                    << 1 << QStringLiteral("第 3 行");
    QTest::newRow("web calendar file") << QStringList{QStringLiteral("import"), profile,
                                                      Calendar(QStringLiteral("gov2026-web.csv"))}
                                       << 1 << QStringLiteral("Subject,Start Date");
    // The message shows the path with the system's own separators, so the expected text is
    // converted in the same way.
    QTest::newRow("unreadable source")
        << QStringList{QStringLiteral("import"), profile, QStringLiteral("/nonexistent/cal.csv")}
        << 2 << QDir::toNativeSeparators(QStringLiteral("/nonexistent/cal.csv"));
    QTest::newRow("unreadable profile")
        << QStringList{QStringLiteral("import"), QStringLiteral("/nonexistent/plan.xml"),
                       Calendar(QStringLiteral("plain2026.csv"))}
        << 2 << QDir::toNativeSeparators(QStringLiteral("/nonexistent/plan.xml"));
    QTest::newRow("no source") << QStringList{QStringLiteral("import"), profile} << 2
                               << QStringLiteral("import 的引數應為");
    QTest::newRow("unknown --as") << QStringList{QStringLiteral("import"), profile,
                                                 Calendar(QStringLiteral("plain2026.csv")),
                                                 QStringLiteral("--as"), QStringLiteral("work")}
                                  << 2 << QStringLiteral("--as");
    // A dry run's verdict is the real import's: a remark no profile file can hold is refused.
    QTest::newRow("dry run of a remark a profile cannot store")
        << QStringList{QStringLiteral("import"), profile, QStringLiteral("DIR/esc.csv"),
                       QStringLiteral("--dry-run")}
        << 1 << QStringLiteral("U+001B");
    QTest::newRow("--dry-run on another command")
        << QStringList{QStringLiteral("stats"), profile, QStringLiteral("--dry-run")} << 2
        << QStringLiteral("--dry-run 是 import 的選項");
}

void TestCliImport::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, says);
    // Replaces the placeholder inside each argument, so DIR/esc.csv becomes esc.csv in the test's
    // folder. The match is case-sensitive, which leaves words like "import" alone.
    arguments.replaceInStrings(QStringLiteral("PROFILE"), m_profile);
    arguments.replaceInStrings(QStringLiteral("DIR/"), m_dir.path() + QLatin1Char('/'));
    // Written for every row, though only the dry run of the remark reads it. The hex escape ends
    // at the bracket, so the remark holds the single control character U+001B followed by "[31m";
    // XML 1.0 has no way to store that character.
    QVERIFY(WriteAll(m_dir.filePath(QStringLiteral("esc.csv")),
                     "date,type,remark\n2026-01-05,1,a\x1b[31m\n"));
    const QByteArray before = ReadAll(m_profile);
    const Run run = Cli(arguments);
    QCOMPARE(run.code, code);
    QVERIFY2(run.err.contains(says), qPrintable(run.err));
    // Holds for every row, also for those that name another profile or another command.
    QCOMPARE(ReadAll(m_profile), before);
}

// Creates only a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestCliImport)
#include "tst_cliimport.moc"
