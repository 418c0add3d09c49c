// Runs the built orvel-cli on small fixture files, as a script would.

#include "profile/profilefile.h"

#include "support/programrun.h"
#include "support/simulatorprocess.h"
#include "support/testfiles.h"

#include <QDate>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/stat.h>
#endif

namespace {

using Run = TProgramRun;

// The working directory matters for runs that send, since they write DATA.LOG there. Those tests
// pass a temporary folder.
Run Cli(const QStringList &arguments, const QString &workingDirectory = QString())
{
    TRunOptions options;
    options.workingDirectory = workingDirectory;
    return RunProgram(QStringLiteral(ORVEL_CLI), arguments, options);
}

// Each line is a block address, its bytes in hex and their number. In 1000, 3FFFC0 has bits 6 to
// 21 set, one for each chime hour from 6 to 21. 1100 holds the holidays 0101 and 1225, 1400 the
// listed day 0301, and FFFF ends a list. 1700 holds the times 0800 and 1200, and 1A00 their
// sounds: 02 is sound 2 with the relay off, 80 is sound 0 with the relay on.
const QString ExampleImage = QStringLiteral("1000 3FFFC0 3\n"
                                            "1100 01011225FFFF 6\n"
                                            "1400 0301FFFF 4\n"
                                            "1700 08001200FFFF 6\n"
                                            "1800 FFFF 2\n"
                                            "1900 FFFF 2\n"
                                            "1A00 0280FFFF 4\n"
                                            "1B00 FFFF 2\n"
                                            "1C00 FFFF 2\n");

} // namespace

class TestCli : public QObject
{
    Q_OBJECT
private slots:
    // The runs of this program go into a history of its own, empty at the start.
    void initTestCase() { qputenv("ORVEL_DATA_DIR", m_dir.filePath("data").toLocal8Bit()); }
    // Qt Test runs the slots in the order declared. The row that expects an empty history relies
    // on this: it runs before the tests that send and so leave records behind.
    void commands_data();
    void commands();
    void helpNamesEveryCommand();
    void exportJson();
    void portsListedUnopened();
    void dayText_data();
    void dayText();
    void dayJson();
    void soundsWithoutNameShownByNumber();
    void damagedProfileRefused();
#ifdef ORVEL_CLI_PDF
    void pdfText();
    void pdfFailuresLeaveNothing_data();
    void pdfFailuresLeaveNothing();
#endif
    void newProfile();
    void newRollsOn();
#ifdef Q_OS_UNIX
    void fullDiskKeepsFile();
    void newWritesOnlyFiles();
#endif
    void newRefusesWhatItCouldNotRead();
    void unusableSettings_data();
    void unusableSettings();
#ifdef ORVEL_STATION
    void stopSignals_data();
    void stopSignals();
    void stationCommands();
    void gatewayAndBroadcast();
    void sendOnlyWhatChanged();
    void historyOfRuns();
    void invalidStationKeys_data();
    void invalidStationKeys();
    void gatewayClosesAtAccept();
    void requireNtp_data();
    void requireNtp();
#endif

private:
    // Shared by the tests, so a file one of them writes is still there for the next; those that
    // reuse a log remove it first. No test writes none.ini, and a path to it stands for settings
    // that do not exist.
    QTemporaryDir m_dir;
};

void TestCli::commands_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out");
    // Only a fragment of what is expected on standard error, while out is compared whole unless it
    // ends in a blank.
    QTest::addColumn<QString>("err");
    const QString example = FixturePath(QStringLiteral("example.xml"));
    QTest::newRow("image") << QStringList{"image", example} << 0 << ExampleImage << "";
    QTest::newRow("stats") << QStringList{"stats", example} << 0
                           << QStringLiteral("工作日 1 天\n休假日 2 天\n列舉日 1 天\n") << "";
    // Exit code 1 means the file was read but the command could not be carried out or found
    // something; code 2, in the rows below, stands for wrong usage or a file that cannot be read
    // as a profile.
    QTest::newRow("image refused by the check")
        << QStringList{"image", FixturePath(QStringLiteral("loud.xml"))} << 1 << ""
        << QStringLiteral("休假日第 1 個定時的音效是 200");
    QTest::newRow("malformed file")
        << QStringList{"stats", FixturePath(QStringLiteral("broken.xml"))} << 2 << ""
        << "broken.xml 不是可讀的計劃檔";
    QTest::newRow("missing file") << QStringList{"export", FixturePath(QStringLiteral("none.xml"))}
                                  << 2 << "" << QStringLiteral("none.xml 不存在");
    // A warning does not change the exit code, and it goes to standard error, so the counts on
    // standard output stay usable for a script.
    QTest::newRow("format warning still exports")
        << QStringList{"stats", FixturePath(QStringLiteral("no_description.xml"))} << 0
        << QStringLiteral("工作日 0 天\n休假日 1 天\n列舉日 0 天\n")
        << QStringLiteral("檔案格式不正確");
    QTest::newRow("no command") << QStringList{} << 2 << ""
                                << "沒有指定指令";
    QTest::newRow("unknown command") << QStringList{"print", example} << 2 << ""
                                     << "沒有「print」這個指令";
    QTest::newRow("missing file argument") << QStringList{"stats"} << 2 << ""
                                           << "正好一個檔案";
    QTest::newRow("option of another command")
        << QStringList{"stats", example, "--year", "2003"} << 2 << ""
        << "--year 是 new 和 read 的選項";
    QTest::newRow("unknown option")
        << QStringList{"stats", example, "--colour"} << 2 << ""
        << "colour"; // Qt's own sentence, in Qt's translation where one is installed
    // The trailing blank makes this a prefix for commands(), so the row need not change with the
    // version number.
    QTest::newRow("version") << QStringList{"--version"} << 0 << "orvel-cli "
                             << "";
    // With no record the output is still a JSON array, an empty one, so a script can parse it
    // without a special case.
    QTest::newRow("history of no run") << QStringList{"history", "--json"} << 0 << "[\n]\n"
                                       << "";
    QTest::newRow("history takes no file") << QStringList{"history", example} << 2 << ""
                                           << "的引數應為: 沒有檔案";
    QTest::newRow("history of no runs at all") << QStringList{"history", "--last", "0"} << 2 << ""
                                               << "--last";
    QTest::newRow("history options elsewhere")
        << QStringList{"stats", example, "--last", "2"} << 2 << ""
        << "是 history 的選項";
    QTest::newRow("network time elsewhere")
        << QStringList{"send", example, "--require-ntp"} << 2 << ""
        << "是 sync-clock 的選項";
    // The finding names the current year, so the expected text is built when the test runs.
    const QString thisYear = QString::number(QDate::currentDate().year());
    QTest::newRow("check finds the year")
        << QStringList{"check", example} << 1
        << QStringLiteral("計劃檔的年份是 2002, 不是今年 (%1) 或明年。\n").arg(thisYear) << "";
    // Compared byte for byte, so the order counts: the keys of each object are alphabetical, and
    // the night chime comes before the year. A finding that concerns no table or alarm has null
    // there.
    QTest::newRow("check for scripts")
        << QStringList{"check", FixturePath(QStringLiteral("loud.xml")), "--json"} << 1
        << QStringLiteral("[{\"alarm\":null,\"kind\":\"night-chime\",\"table\":null,"
                          "\"text\":\"夜間也整點報時: 22, 23, 0, 1, 2, 3, 4 時。\"},"
                          "{\"alarm\":null,\"kind\":\"year\",\"table\":null,"
                          "\"text\":\"計劃檔的年份是 2002, 不是今年 (%1) 或明年。\"}]\n")
               .arg(thisYear)
        << "";
    // An option given to the wrong command is refused, not ignored, so nobody believes a check was
    // strict when it was not.
    QTest::newRow("strict elsewhere") << QStringList{"verify", example, "--strict"} << 2 << ""
                                      << "--strict 是 send 的選項";
}

void TestCli::commands()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const Run run = Cli(arguments);
    QCOMPARE(run.code, code);
    if (out.endsWith(QLatin1Char(' '))) // a prefix
        QVERIFY2(run.out.startsWith(out), qPrintable(run.out));
    else
        QCOMPARE(run.out, out);
    // An empty err is contained in any text, so rows that leave it empty accept whatever was said
    // on standard error.
    QVERIFY2(run.err.contains(err), qPrintable(run.err));
}

void TestCli::helpNamesEveryCommand()
{
    const Run run = Cli({QStringLiteral("--help")});
    QCOMPARE(run.code, 0);
    // Kept in the order in which the help lists the commands, because the joined names are
    // compared as one string below. A new command has to go in at its place, as pdf does when it
    // is built in.
    QStringList commands{"export", "stats", "image", "day", "check"};
#ifdef ORVEL_CLI_PDF
    commands << "pdf";
#endif
    commands << QStringList{"import",     "new",  "send",  "verify", "read",
                            "sync-clock", "scan", "ports", "history"};
    // The line break, the two blanks and the blank after the name tie the match to an entry of the
    // list; "day" inside some sentence does not count.
    for (const QString &command : commands)
        QVERIFY2(run.out.contains(QStringLiteral("\n  ") + command + QLatin1Char(' ')),
                 qPrintable(command));
    // The parser wraps the list of names.
    QVERIFY2(run.out.simplified().contains(
                 commands.mid(0, commands.size() - 1).join(QStringLiteral(", ")) +
                 QStringLiteral(" 或 history")),
             qPrintable(run.out));
}

void TestCli::portsListedUnopened()
{
    // The ports as the system lists them (here: as named, those that exist), none opened: a port
    // nobody may open is listed all the same.
#ifdef Q_OS_WIN
    QSKIP("Windows takes the ports named as they are (COMn is no file)");
#endif
    const QString port = m_dir.filePath(QStringLiteral("ttyHELD"));
    QVERIFY(WriteAll(port, {}));
    QVERIFY(QFile::setPermissions(port, {}));
    // Two paths, joined by the system's own list separator. The first does not exist and has to
    // drop out of the list.
    qputenv(
        "ORVEL_SERIAL_PORTS",
        (m_dir.filePath(QStringLiteral("ttyNONE")) + QDir::listSeparator() + port).toLocal8Bit());
    Run run = Cli({QStringLiteral("ports")});
    QCOMPARE(run.code, 0);
    // One line for each port: the device, a tab, and the caption, which here is the file name
    // without its folder.
    QCOMPARE(run.out, port + QStringLiteral("\tttyHELD\n"));
    run = Cli({QStringLiteral("ports"), QStringLiteral("--json")});
    QCOMPARE(run.code, 0);
    const QJsonArray ports = QJsonDocument::fromJson(run.out.toUtf8()).array();
    QCOMPARE(ports.size(), 1);
    QCOMPARE(ports[0].toObject().value("device").toString(), port);
    QCOMPARE(ports[0].toObject().value("caption").toString(), QStringLiteral("ttyHELD"));
    // With the only named port missing, the list is empty. That is still exit code 0, with the
    // explanation on standard error and nothing on standard output.
    qputenv("ORVEL_SERIAL_PORTS", m_dir.filePath(QStringLiteral("ttyNONE")).toLocal8Bit());
    run = Cli({QStringLiteral("ports")});
    QCOMPARE(run.code, 0);
    QVERIFY2(run.out.isEmpty() && run.err.contains(QStringLiteral("沒有串列埠")),
             qPrintable(run.err));
    // Child processes inherit the variable, so it is taken away before the other tests run the
    // program.
    qunsetenv("ORVEL_SERIAL_PORTS");
}

void TestCli::exportJson()
{
    const Run run = Cli({QStringLiteral("export"), FixturePath(QStringLiteral("example.xml"))});
    QCOMPARE(run.code, 0);
    // The whole export is a single line, ended by one line break.
    QCOMPARE(run.out.count(QLatin1Char('\n')), 1);
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // Written a date at a time, yet the bytes of the whole object written at once.
    QCOMPARE(run.out.toUtf8(), QJsonDocument(json).toJson(QJsonDocument::Compact) + '\n');
    QCOMPARE(json.value("year").toInt(), 2002);
    QCOMPARE(json.value("title").toString(), QStringLiteral("example"));
    // Listed as hours, not as 24 flags: 6 to 21 makes 16 entries.
    QCOMPARE(json.value("chime").toArray().size(), 16);
    QCOMPARE(json.value("chime").toArray().first().toInt(), 6);
    const QJsonArray alarms = json.value("alarms").toArray();
    // One table for each kind of day: work day, holiday, listed day. The holiday table checked
    // next has no alarm that rings, yet it is exported with all its 32 places, so an index in the
    // JSON is the index in the table.
    QCOMPARE(alarms.size(), 3);
    QCOMPARE(alarms[1].toArray().size(), 32);
    QCOMPARE(alarms[0].toArray()[1].toObject(), (QJsonObject{{"active", true},
                                                             {"time", "12:00"},
                                                             {"sound", 0},
                                                             {"relay", true},
                                                             {"text", QStringLiteral("午休")}}));
    const QJsonArray plan = json.value("plan").toArray();
    // Four records, the same 1 work day, 2 holidays and 1 listed day that stats counts.
    QCOMPARE(plan.size(), 4);
    // 1 January 2002 was a Tuesday, hence weekday 2; type 1 is a holiday. Column and row are the
    // place of the record in the plan.
    QCOMPARE(plan[0].toObject(), (QJsonObject{{"column", 1},
                                              {"row", 2},
                                              {"year", 2002},
                                              {"month", 1},
                                              {"day", 1},
                                              {"weekday", 2},
                                              {"type", 1},
                                              {"caption", QStringLiteral("元旦")}}));
    QCOMPARE(plan[2].toObject().value("caption").toString(), QStringLiteral("校慶"));
}

void TestCli::dayText_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    const QString example = FixturePath(QStringLiteral("example.xml"));
    // The chime does not depend on the kind of day, so the same line ends every day's text below.
    const QString chime =
        QStringLiteral("  正點報時: 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21\n");
    // Time, sound number, relay off (關) or on (開), and the alarm's text.
    const QString work = QStringLiteral("  08:00  2  關  上課\n  12:00  0  開  午休\n") + chime;
    QTest::newRow("work day") << QStringList{"day", example, "2002-01-02"} << 0
                              << QStringLiteral("2002-01-02 星期三 工作日\n") + work << "";
    // 26 December has no record in the example's plan. It is shown as a work day with the work-day
    // alarms, and the line says that the plan lacks the date.
    QTest::newRow("holiday, then dates without a record")
        << QStringList{"day", example, "2002-12-25", "--days", "2"} << 0
        << QStringLiteral("2002-12-25 星期三 休假日\n  沒有定時。\n") + chime +
               QStringLiteral("\n2002-12-26 星期四 工作日 (計劃中沒有這一天)\n") + work
        << "";
    QTest::newRow("listed day with remark")
        << QStringList{"day", example, "2002-03-01"} << 0
        << QStringLiteral("2002-03-01 星期五 列舉日 校慶\n  沒有定時。\n") + chime << "";
    QTest::newRow("date outside the year")
        << QStringList{"day", example, "2003-01-01"} << 2 << ""
        << QStringLiteral("2003-01-01 不在計劃檔的年份 2002 之內");
    // The range is checked to its end before anything is printed: 31 December itself is valid, yet
    // standard output stays empty.
    QTest::newRow("days running past the year")
        << QStringList{"day", example, "2002-12-31", "--days", "2"} << 2 << ""
        << QStringLiteral("2003-01-01 不在計劃檔的年份 2002 之內");
    QTest::newRow("no date") << QStringList{"day", example, "2002-02-30"} << 2 << ""
                             << QStringLiteral("\"2002-02-30\" 不是日期");
    // The upper bound of 366 is the length of a leap year, the most days a profile can cover.
    QTest::newRow("no count of days")
        << QStringList{"day", example, "2002-01-01", "--days", "0"} << 2 << ""
        << "--days 要給 1 到 366 的數字";
    QTest::newRow("json of another command")
        << QStringList{"stats", example, "--json"} << 2 << ""
        << "是 day, check, verify, scan, ports 和 history 的選項";
}

void TestCli::dayText()
{
    // Sound numbers, not the names of whatever settings file lies beside the program.
    qputenv("ORVEL_SETTINGS", QFile::encodeName(m_dir.filePath(QStringLiteral("none.ini"))));
    // QFETCH looks up the row of the test function that is running, so commands() gets the rows of
    // dayText_data here. If a check in it fails, it returns to this function and the variable is
    // still cleared.
    commands();
    qunsetenv("ORVEL_SETTINGS");
}

void TestCli::dayJson()
{
    // A record of an unknown day type rings the work-day table; an alarm whose time does not
    // parse is not sent and is listed apart.
    Profile profile = *NewProfile(2002);
    // The plan is addressed by column and row, so each date is turned into its slot first.
    const TSlot odd = SlotOfDate(2002, 6, 3);
    profile.Plan.SetDayType(odd.Column, odd.Row, 7);
    profile.Plan.SetCaption(odd.Column, odd.Row, QStringLiteral("停電"));
    const TSlot gone = SlotOfDate(2002, 6, 4);
    // Without a record the date still rings as a work day, but its type is reported as null. The
    // unknown type 7 above is reported as it is.
    profile.Plan.RemoveRecord(gone.Column, gone.Row);
    profile.Chime.fill(false);
    // The hours are set as 9, then 8, and expected as 8, 9: the output goes by the hour, not by
    // the order in which they were set.
    profile.SetChimeHour(9, true);
    profile.SetChimeHour(8, true);
    // The alarms are out of order on purpose: 13:10 stands before 7:05 in the table and after it
    // in the output, where 7:05 is also padded to 07:05.
    profile.SetAlarm(0, 1, {true, QStringLiteral("13:10"), 4, true, QStringLiteral("下午")});
    profile.SetAlarm(0, 2, {true, QStringLiteral("7:05"), 1, false, QStringLiteral("早")});
    profile.SetAlarm(0, 3, {true, QStringLiteral("24:00"), 2, false, QStringLiteral("壞")});
    const QString path = m_dir.filePath(QStringLiteral("day.xml"));
    QString error;
    QVERIFY2(WriteProfileFile(profile, path, &error), qPrintable(error));

    const Run run = Cli({"day", path, "2002-06-02", "--days", "3", "--json"});
    QCOMPARE(run.code, 0);
    QCOMPARE(run.out.count(QLatin1Char('\n')), 1);
    const QJsonArray days = QJsonDocument::fromJson(run.out.toUtf8()).array();
    QCOMPARE(days.size(), 3);
    // Parsing the line and writing it again in compact form has to give the same bytes, so there
    // are no stray blanks and the keys are in Qt's order.
    QCOMPARE(run.out.toUtf8(), QJsonDocument(days).toJson(QJsonDocument::Compact) + '\n');
    const QJsonArray chime{8, 9};
    const QJsonArray work{
        QJsonObject{{"time", "07:05"}, {"sound", 1}, {"relay", false}, {"text", "早"}},
        QJsonObject{{"time", "13:10"}, {"sound", 4}, {"relay", true}, {"text", "下午"}}};
    const QJsonArray unsent{
        QJsonObject{{"time", "24:00"}, {"sound", 2}, {"relay", false}, {"text", "壞"}}};
    // 2 June 2002 was a Sunday, which a new profile already marks as a holiday with this remark.
    // Its unsent list is empty because the 24:00 alarm belongs to the work-day table only.
    QCOMPARE(days[0].toObject(), (QJsonObject{{"date", "2002-06-02"},
                                              {"type", 1},
                                              {"remark", QStringLiteral("週休二日")},
                                              {"alarms", QJsonArray()},
                                              {"unsent", QJsonArray()},
                                              {"chime", chime}}));
    QCOMPARE(days[1].toObject(), (QJsonObject{{"date", "2002-06-03"},
                                              {"type", 7},
                                              {"remark", QStringLiteral("停電")},
                                              {"alarms", work},
                                              {"unsent", unsent},
                                              {"chime", chime}}));
    // The remark went with the record, so it is an empty string, while the alarms equal those of
    // the day before.
    QCOMPARE(days[2].toObject(), (QJsonObject{{"date", "2002-06-04"},
                                              {"type", QJsonValue::Null},
                                              {"remark", ""},
                                              {"alarms", work},
                                              {"unsent", unsent},
                                              {"chime", chime}}));
}

void TestCli::soundsWithoutNameShownByNumber()
{
    // The settings name sound 0 only: the example's sound 2 is said as its number, never as the
    // name of sound 0, in the day's text and in the printed programme.
    const QString ini = m_dir.filePath(QStringLiteral("onename.ini"));
    // In this section the key is the name and its position is the sound number: the first entry,
    // bell, names sound 0.
    QVERIFY(WriteAll(ini, "[Tone]\r\nbell=\r\n"));
    qputenv("ORVEL_SETTINGS", QFile::encodeName(ini));
    // Clears the variable on every way out, also when a failed check or a skip returns early.
    const auto restore = qScopeGuard([] { qunsetenv("ORVEL_SETTINGS"); });
    const QString example = FixturePath(QStringLiteral("example.xml"));
    const Run day = Cli({"day", example, "2002-01-02"});
    QCOMPARE(day.code, 0);
    QVERIFY2(day.out.contains(QStringLiteral("  08:00  2  關  上課\n  12:00  bell  開  午休\n")),
             qPrintable(day.out));
#ifdef ORVEL_CLI_PDF
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Only the printed half is skipped; the day's text has already been checked at this point.
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    const QString pdf = m_dir.filePath(QStringLiteral("sounds.pdf"));
    QCOMPARE(Cli({"pdf", example, pdf}).code, 0);
    QProcess text;
    // The dash as output file makes pdftotext write the text to standard output.
    text.start(pdftotext, {pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    // Only the 12:00 alarm uses sound 0. A second "bell" would mean that the 08:00 alarm, sound 2,
    // had borrowed the name.
    QCOMPARE(QString::fromUtf8(text.readAllStandardOutput()).count(QStringLiteral("bell")), 1);
#endif
}

void TestCli::damagedProfileRefused()
{
    // A profile the reader could not take whole: every command that reads it refuses it, naming
    // the file and the line, and nothing is printed as if it were the profile.
    const QString path = m_dir.filePath(QStringLiteral("nodates.xml"));
    // Well-formed XML with a year and a chime but no calendar. Without the refusal it could pass
    // for a profile in which nothing is planned.
    QVERIFY(WriteAll(path, "<KAVRO>\n<DESCRIPTION><YEAR Value=\"2002\"/></DESCRIPTION>\n"
                           "<HOURLY><CHIME>8</CHIME></HOURLY>\n</KAVRO>\n"));
    // These are commands that read a profile without a port. Each has to give code 2 and an empty
    // standard output, so a script never takes a damaged file for an empty programme.
    for (const char *command : {"export", "stats", "image", "check", "day"}) {
        const Run run = Cli({command, path});
        QCOMPARE(run.code, 2);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.contains(
                     QStringLiteral("nodates.xml: 檔案內容不完整, 第 1 行: 檔案裡沒有任何日期")),
                 qPrintable(run.err));
    }
}

#ifdef ORVEL_CLI_PDF
void TestCli::pdfText()
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    const QString pdf = m_dir.filePath(QStringLiteral("example.pdf"));
    // The site's name heads every page.
    const QString ini = m_dir.filePath(QStringLiteral("site.ini"));
    // The name is written as the Big5 bytes the settings file uses. M and p are the second bytes
    // of the first and last character; as neither is a hex digit, they end the escapes before
    // them.
    QVERIFY(WriteAll(ini, "[System]\r\nSiteName=\xa9M\xa5\xad\xb0\xea\xa4p\r\n")); // 和平國小
    qputenv("ORVEL_SETTINGS", QFile::encodeName(ini));
    const Run run = Cli({"pdf", FixturePath(QStringLiteral("example.xml")), pdf});
    // Cleared before the first check on the result, so a failure below cannot leave it set for
    // later tests.
    qunsetenv("ORVEL_SETTINGS");
    QCOMPARE(run.code, 0);
    QCOMPARE(run.out, QString());
    QProcess text;
    text.start(pdftotext, {pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    QCOMPARE(text.exitCode(), 0);
    // pdftotext may give CJK ideographs as their look-alike radicals (⼀⽉ for 一月).
    const QString pages =
        QString::fromUtf8(text.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    const QStringList expected{"2002",   "example.xml", "一月",    "二月", "三月",  "四月",
                               "五月",   "六月",        "七月",    "八月", "九月",  "十月",
                               "十一月", "十二月",      "元旦",    "校慶", "08:00", "12:00",
                               "上課",   "午休",        "正點報時"};
    // Covers the year, the file name, all twelve months, the remarks from the plan, and the times
    // and texts of the alarms.
    for (const QString &piece : expected)
        QVERIFY2(pages.contains(piece), qPrintable(piece));
    // pdftotext puts a form feed after each page, so this counts pages: five. The next line then
    // finds the site's name once on each of them.
    QCOMPARE(pages.count(QLatin1Char('\f')), 5);
    QCOMPARE(pages.count(QStringLiteral("和平國小")), 5);
}

void TestCli::pdfFailuresLeaveNothing_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<QString>("err");
    // The message has to name the part of the path that is to blame: here the folder, not the file
    // that was to go into it.
    QTest::newRow("folder missing") << "missing/out.pdf" << false << "missing";
    QTest::newRow("parent is a file") << "plain.txt/out.pdf" << false << "plain.txt";
    QTest::newRow("output is a folder") << "folder" << false << "folder";
#ifdef Q_OS_UNIX
    // The expected words are the system's own reason for a write beyond the size limit, passed on
    // in the message.
    QTest::newRow("disk fills up") << "full.pdf" << true << "檔案太大";
#endif
}

void TestCli::pdfFailuresLeaveNothing()
{
    QFETCH(QString, output);
    QFETCH(bool, fullDisk);
    QFETCH(QString, err);
    QTemporaryDir dir;
    QVERIFY(WriteAll(dir.filePath(QStringLiteral("plain.txt")), "text"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    // A snapshot of the folder. Comparing it after the run also catches a half-written or
    // temporary file left behind under another name.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QString example = FixturePath(QStringLiteral("example.xml"));
    Run run;
    if (fullDisk) {
        // A file size limit as a disk that fills up on the way.
        QProcess shell;
        // The limit alone would kill the program with SIGXFSZ. An ignored signal stays ignored
        // across exec, so the write fails with an error instead, as on a full disk. exec puts the
        // program in the shell's place, so the exit code read below is the program's. The
        // arguments after the script become $0, $1 and $2, which spares quoting the paths.
        shell.start(QStringLiteral("/bin/sh"),
                    {"-c", "ulimit -f 8 && trap '' XFSZ && exec \"$0\" pdf \"$1\" \"$2\"",
                     ORVEL_CLI, example, dir.filePath(output)});
        if (!shell.waitForFinished(30000))
            QSKIP("no /bin/sh to set a file size limit with");
        run.code = shell.exitCode();
        run.err = QString::fromUtf8(shell.readAllStandardError());
    } else {
        run = Cli({"pdf", example, dir.filePath(output)});
    }
    // The command line was right and the profile readable, so a failed write gives code 1, not 2.
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(QStringLiteral("無法寫入")) && run.err.contains(err),
             qPrintable(run.err));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // The two things that stood in the way of the output must be untouched: the folder is still a
    // folder, and the file keeps its text.
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("folder"))).isDir());
    QCOMPARE(ReadAll(dir.filePath(QStringLiteral("plain.txt"))), QByteArray("text"));
}
#endif

void TestCli::newProfile()
{
    const QString path = m_dir.filePath(QStringLiteral("2026.xml"));
    QCOMPARE(Cli({"new", path, "--year", "2026"}).code, 0);
    const TProfileReadResult read = ReadProfileFile(path);
    QVERIFY(read.profile);
    QCOMPARE(read.profile->Year, 2026);
    // The plan on disk has to equal the one built in memory for the same year, so writing and
    // reading lose none of it.
    QCOMPARE(read.profile->Plan, NewProfile(2026)->Plan);

    // An existing file is kept unless --force says otherwise.
    const Run again = Cli({"new", path, "--year", "2027"});
    QCOMPARE(again.code, 2);
    QVERIFY2(again.err.contains(QStringLiteral("--force")), qPrintable(again.err));
    // The refusal must come before the file is touched: it still holds 2026, not 2027.
    QCOMPARE(ReadProfileFile(path).profile->Year, 2026);
    QCOMPARE(Cli({"new", path, "--year", "2027", "--force"}).code, 0);
    QCOMPARE(ReadProfileFile(path).profile->Year, 2027);

    // A year that is no number or lies out of range is wrong usage, code 2. A missing folder shows
    // only when writing, hence code 1 two lines below. None of these runs may leave y.xml behind.
    QCOMPARE(Cli({"new", m_dir.filePath("y.xml"), "--year", "abc"}).code, 2);
    QCOMPARE(Cli({"new", m_dir.filePath("y.xml"), "--year", "10000"}).code, 2);
    QCOMPARE(Cli({"new", m_dir.filePath("no/such/folder/y.xml"), "--year", "2026"}).code, 1);
    QVERIFY(!QFile::exists(m_dir.filePath("y.xml")));
}

void TestCli::newRollsOn()
{
    const QString path = m_dir.filePath(QStringLiteral("next.xml"));
    QCOMPARE(Cli({"new", path, "--year", "2003", "--from", FixturePath("example.xml")}).code, 0);
    const TProfileReadResult next = ReadProfileFile(path);
    const TProfileReadResult example = ReadProfileFile(FixturePath(QStringLiteral("example.xml")));
    QVERIFY(next.profile && example.profile);
    QCOMPARE(next.profile->Year, 2003);
    // Alarms and chime are carried over, but the plan is that of a plain new 2003: holidays and
    // listed days of the old year, such as its 1 March, do not move to the new one.
    QCOMPARE(next.profile->Alarms, example.profile->Alarms);
    QCOMPARE(next.profile->Chime, example.profile->Chime);
    QCOMPARE(next.profile->Plan, NewProfile(2003)->Plan);
}

#ifdef Q_OS_UNIX
void TestCli::fullDiskKeepsFile()
{
    // A file size limit as a full disk: the save fails, says why, and the old file stays.
    const QString path = m_dir.filePath(QStringLiteral("full.xml"));
    // Three known bytes, so that any write into the file would show at the end.
    QVERIFY(WriteAll(path, "old"));
    QProcess shell;
    // As with the PDF, the ignored signal turns the size limit into a failed write that the
    // program can report. --force is needed because the file exists; without it the run would stop
    // with code 2 before it wrote anything.
    shell.start(
        QStringLiteral("/bin/sh"),
        {"-c", "ulimit -f 40 && trap '' XFSZ && exec \"$0\" new \"$1\" --force", ORVEL_CLI, path});
    if (!shell.waitForFinished(30000))
        QSKIP("no /bin/sh to set a file size limit with");
    QCOMPARE(shell.exitCode(), 1);
    QVERIFY(shell.readAllStandardError().contains("full.xml: 檔案太大"));
    QCOMPARE(ReadAll(path), QByteArray("old"));
}

void TestCli::newWritesOnlyFiles()
{
    const QString fifo = m_dir.filePath(QStringLiteral("fifo.xml"));
    // Opening a pipe for writing waits until somebody reads it, and nobody does here, so the
    // program has to look at what the path is before it opens it.
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    Run run = Cli({"new", fifo, "--force"});
    // Not even --force turns a pipe into a place for a profile. The force only covers replacing
    // files.
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(QStringLiteral("它是管道")), qPrintable(run.err));
    QVERIFY(!QFileInfo(fifo).isFile());

    // A link that leads nowhere is replaced only when asked to; then written through.
    const QString link = m_dir.filePath(QStringLiteral("dangling.xml"));
    const QString target = m_dir.filePath(QStringLiteral("target.xml"));
    // The target does not exist yet, so a plain test whether the path exists would follow the link
    // and say no. The link itself still has to count as something in the way.
    QVERIFY(QFile::link(target, link));
    run = Cli({"new", link});
    QCOMPARE(run.code, 2);
    QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(Cli({"new", link, "--force"}).code, 0);
    // The link has to survive, with the profile in the file it points to. Replacing the link by a
    // file would cut it off from its target.
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(ReadProfileFile(target).profile);
}
#endif

void TestCli::newRefusesWhatItCouldNotRead()
{
    // A profile just under the reader's bound, whose remarks grow when written again.
    QByteArray xml = "<KAVRO><DESCRIPTION><YEAR Value=\"2002\"/></DESCRIPTION><DAILY><TYPE "
                     "Value=\"0\">";
    // 32 such texts come to 3200 bytes less than the bound, which leaves room for the tags around
    // them. Quotes may stand as they are in an attribute set in apostrophes; written back as
    // &quot; each takes six bytes, so the new file would be nearly six times the bound.
    const QByteArray text(MaxProfileFileSize / 32 - 100, '"'); // written as &quot;
    for (int i = 0; i < 32; ++i)
        xml +=
            "<ALARM Active=\"False\" Sound=\"0\" Relay=\"False\" Text='" + text + "'>00:00</ALARM>";
    // Alarms are taken only from a file with a date in it.
    xml += "</TYPE></DAILY><CALENDAR><MONTH>1</MONTH><DATE Week=\"2\">1</DATE><TYPE>0</TYPE>"
           "<COORD X=\"1\" Y=\"2\"/></CALENDAR></KAVRO>";
    QVERIFY(xml.size() < MaxProfileFileSize);
    const QString from = m_dir.filePath(QStringLiteral("remarks.xml"));
    QVERIFY(WriteAll(from, xml));
    const QString out = m_dir.filePath(QStringLiteral("grown.xml"));
    // The profile is read without trouble and only its new form is too large, so this is code 1.
    // No file is left that the program itself could not open again.
    const Run run = Cli({"new", out, "--from", from});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(QStringLiteral("無法再讀回")), qPrintable(run.err));
    QVERIFY(!QFileInfo::exists(out));
}

void TestCli::unusableSettings_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("err");
    const QString example = FixturePath(QStringLiteral("example.xml"));
    const QString utf16 = m_dir.filePath(QStringLiteral("utf16.ini"));
    // The length is given because the text is full of zero bytes, at the first of which a plain
    // literal would end: 2 for the byte order mark and 2 for each of the 12 characters make 26.
    // The literal is split before the 1, since "\0" followed by a digit would be read as one octal
    // escape.
    QVERIFY(WriteAll(utf16, QByteArray("\xff\xfe[\0N\0o\0d\0e\0s\0]\0\r\0\n\0"
                                       "1\0=\0A\0",
                                       26)));
    const QString noNodes = m_dir.filePath(QStringLiteral("nonodes.ini"));
    QVERIFY(WriteAll(noNodes, "[System]\r\nTimeFormat=24\r\n"));
    // Gives the commands a port, so that what they refuse is the settings and not a missing
    // --port.
    const QStringList port{"--port", "/dev/null"};
    for (const QString &command : {QStringLiteral("send"), QStringLiteral("verify")}) {
        const QStringList start{command, example};
        QTest::addRow("%s: folder", qPrintable(command))
            << start + port + QStringList{"--settings", m_dir.path()}
            << QDir::toNativeSeparators(m_dir.path()) + QStringLiteral(" 是資料夾");
        QTest::addRow("%s: UTF-16", qPrintable(command))
            << start + port + QStringList{"--settings", utf16}
            << QStringLiteral("utf16.ini 不是設定檔");
        // The file is readable but has no [Nodes] section, and the message names it so the user
        // knows where stations are expected.
        QTest::addRow("%s: no station", qPrintable(command))
            << start + port + QStringList{"--settings", noNodes}
            << QStringLiteral("沒有站台可傳送: ") + QDir::toNativeSeparators(noNodes);
        // An empty list is an error of its own. It must not be taken as though the option had not
        // been given.
        QTest::addRow("%s: --stations names none", qPrintable(command))
            << start + port + QStringList{"--settings", noNodes, "--stations", ""}
            << QStringLiteral("--stations 沒有列出站台");
#ifdef Q_OS_UNIX
        // Reading it to its end would never finish, so it has to be refused by its kind and not by
        // its content.
        QTest::addRow("%s: endless device", qPrintable(command))
            << start + port + QStringList{"--settings", "/dev/zero"}
            << QStringLiteral("/dev/zero 是裝置");
#endif
    }
    QTest::newRow("sync-clock: folder")
        << QStringList{"sync-clock", "--settings", m_dir.path()} << QStringLiteral(" 是資料夾");
}

void TestCli::unusableSettings()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, err);
    const Run run = Cli(arguments);
    // All of these are settled before a station is spoken to: code 2, and no line of a run on
    // standard output.
    QCOMPARE(run.code, 2);
    QVERIFY2(run.err.contains(err), qPrintable(run.err));
    QCOMPARE(run.out, QString());
}

#ifdef ORVEL_STATION
void TestCli::stopSignals_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("code");
    // The shell's convention of 128 plus the signal number: SIGINT is 2 and gives 130, SIGTERM is
    // 15 and gives 143.
    QTest::newRow("SIGINT") << int(SIGINT) << 130;
    QTest::newRow("SIGTERM") << int(SIGTERM) << 143;
}

void TestCli::stopSignals()
{
    QFETCH(int, signal);
    QFETCH(int, code);
    const QString log = m_dir.filePath(QStringLiteral("stop.log"));
    QFile::remove(log);
    // Station 1 answers late, which leaves time to send the signal while the run is still busy
    // with it.
    const TSimulatorProcess sim({"--stations", "1,2", "--delay", "1:200"}, log);
    const QString device = sim.Device();
    QVERIFY(!device.isEmpty());
    QTemporaryDir work;
    QFile::remove(work.filePath(QStringLiteral("DATA.LOG")));
    QProcess cli;
    cli.setWorkingDirectory(work.path());
    cli.start(QStringLiteral(ORVEL_CLI),
              {"send", FixturePath(QStringLiteral("example.xml")), "--port", device, "--stations",
               "1,2", "--settings", m_dir.filePath(QStringLiteral("none.ini"))});
    // waitForReadyRead() watches the current read channel only, and the progress is written to
    // standard error.
    cli.setReadChannel(QProcess::StandardError);
    QByteArray progress;
    // Waits for the third of the nine blocks, so the signal arrives in the middle of station 1.
    // The loop also ends when no output comes for ten seconds, and the next check then shows what
    // was said.
    while (!progress.contains("1: 站台 1 / 2: 傳送第 3 / 9 筆") && cli.waitForReadyRead(10000))
        progress += cli.readAllStandardError();
    QVERIFY2(progress.contains("1: 站台 1 / 2: 傳送第 3 / 9 筆"), progress.constData());
    ::kill(pid_t(cli.processId()), signal);
    QVERIFY(cli.waitForFinished(10000));
    // A normal exit means the program caught the signal and ended by itself. Killed by the signal,
    // it could not have written the lines checked below.
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), code);
    const QString out = QString::fromUtf8(cli.readAllStandardOutput());
    // The station cut off, the cause once, and the station never reached.
    const QStringList lines = out.trimmed().split(QLatin1Char('\n'));
    QVERIFY2(lines.size() == 3 && lines[0].endsWith(QStringLiteral(" 1 傳輸中斷")) &&
                 lines[1].endsWith(QStringLiteral(" 傳輸中止: 收到停止要求")) &&
                 lines[2].endsWith(QStringLiteral(" 2 未傳輸")),
             qPrintable(out));
    QVERIFY(QFile(work.filePath(QStringLiteral("DATA.LOG"))).size() > 0);
    // The port was released: the next run has it (once the late answer to the interrupted read
    // has passed, which would otherwise be refused as station 1's: every read the station received
    // has been answered).
    QTest::qWait(200);
    // The log belongs to another process, so the condition is polled: it holds once there are as
    // many answers of station 1 as reads sent to it.
    QTRY_VERIFY_WITH_TIMEOUT(ReadAll(log).count("01 R ") == ReadAll(log).count("station 1: answer"),
                             10000);
    // Code 1 with a verdict shows that the port could be opened and station 2 answered. It differs
    // from the profile because the stopped run never got to it.
    const Run next =
        Cli({"verify", FixturePath(QStringLiteral("example.xml")), "--port", device, "--stations",
             "2", "--settings", m_dir.filePath(QStringLiteral("none.ini"))});
    QVERIFY2(next.code == 1 && next.out.startsWith(QStringLiteral("2 (02): 與計劃檔不同")),
             qPrintable(next.out + next.err));
}

void TestCli::stationCommands()
{
    const QString log = m_dir.filePath(QStringLiteral("station.log"));
    // Station 2 takes every write but answers block 1A00 wrongly when it is read, so a send to it
    // can only fail at the read-back.
    const TSimulatorProcess sim({"--stations", "1,2", "--corrupt", "2:1A00", "--no-pacing"}, log);
    const QString device = sim.Device();
    QVERIFY(!device.isEmpty());
    const QString ini = m_dir.filePath(QStringLiteral("ORVEL.INI"));
    QFile file(ini);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The name of station 1 is in Big5, as in a settings file. ComNumber=0 names no port, so each
    // run here needs --port, as the case without it shows further down.
    file.write(
        "[Nodes]\r\n1=\xa4\x6a\xaa\xf9\r\n2=Field\r\n[SerialComm]\r\nComNumber=0\r\n"); // 1=大門
    file.close();
    const QString example = FixturePath(QStringLiteral("example.xml"));

    // What deserves a look is listed first; --strict refuses before any frame goes out.
    const QString yearFinding = QStringLiteral("計劃檔的年份是 2002, 不是今年");
    Run run = Cli({"send", example, "--port", device, "--settings", ini, "--strict"}, m_dir.path());
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.startsWith(yearFinding) && run.err.contains(QStringLiteral("--strict")),
             qPrintable(run.err));
    QVERIFY(!ReadAll(log).contains(" W "));

    run = Cli({"send", example, "--port", device, "--settings", ini, "--stations", "1"},
              m_dir.path());
    // The same finding that stopped the strict run is only a warning here: it is printed, and the
    // send goes on to code 0.
    QCOMPARE(run.code, 0);
    QVERIFY2(run.err.startsWith(yearFinding), qPrintable(run.err));
    QVERIFY2(run.out.endsWith(QStringLiteral(" 大門 傳輸成功\n")), qPrintable(run.out));
    QVERIFY(run.err.contains(QStringLiteral("大門: 傳送第 9 / 9 筆資料...")));
    QVERIFY(QFile(m_dir.filePath(QStringLiteral("DATA.LOG"))).size() > 0);

    run = Cli({"send", example, "--port", device, "--settings", ini}, m_dir.path());
    // One failed station is enough for code 1, although station 1 succeeded and has its own line.
    QCOMPARE(run.code, 1); // station 2 answers one block wrongly
    QCOMPARE(run.out.count(QStringLiteral("傳輸成功")), 1);
    QCOMPARE(run.out.count(QStringLiteral("Field 傳輸失敗")), 1);

    // Station 2 is listed twice and read once: the progress below counts to 3, not 4. Station 9 is
    // neither on the line nor in the settings, so it goes by its number and is reported as silent
    // while the others keep their verdicts.
    run = Cli({"verify", example, "--port", device, "--settings", ini, "--stations", "1,2,9,2"});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.out.startsWith(QStringLiteral(
                 "大門 (01): 與計劃檔相同\nField (02): 與計劃檔不同, 區塊 1A00\n"
                 "9 (09): 區塊 1000 沒有回應\n"
                 "Field: 工作日定時 08:00: 計劃檔是音效 2, 站台是音效 18\n" // its 02 answered as 12
                 "大門: 存有傳輸歷史中的 ")),
             qPrintable(run.out));
    QCOMPARE(run.out.count(QLatin1Char('\n')), 5); // the station that holds what a run loaded
    // verify only reads, and its progress says so.
    QVERIFY2(run.err.contains(QStringLiteral("大門: 站台 1 / 3: 讀回第 9 / 9 筆資料...")) &&
                 !run.err.contains(QStringLiteral("傳送第")),
             qPrintable(run.err));

    run = Cli({"sync-clock", "--port", device});
    QCOMPARE(run.code, 0);
    // The simulator writes its log in its own time, perhaps after the command has ended, so the
    // file is read again until the line is there. Station 2 was not named anywhere: the clock goes
    // to all stations.
    QTRY_VERIFY([&] {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) && f.readAll().contains("station 2: clock set to");
    }());

    // Neither the command line nor the settings name a port: wrong usage, code 2. A port that is
    // named but cannot be opened is a failed run instead, code 1, as the next case shows.
    run = Cli({"send", example, "--settings", ini});
    QCOMPARE(run.code, 2);
    QVERIFY2(run.err.contains(QStringLiteral("--port")), qPrintable(run.err));
    run = Cli({"send", example, "--port", m_dir.filePath("ttyNONE"), "--settings", ini});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(QStringLiteral("ttyNONE")), qPrintable(run.err));
    // Setting the clock takes no choice of stations, so --stations is refused and not silently
    // ignored.
    run = Cli({"sync-clock", "--port", device, "--stations", "1"});
    QCOMPARE(run.code, 2);
}

void TestCli::gatewayAndBroadcast()
{
    const QString log = m_dir.filePath(QStringLiteral("gateway.log"));
    QFile::remove(log);
    // Station 2 misses block 1700 when it is broadcast, which forces the read-back to find the gap
    // and write that block again.
    const TSimulatorProcess sim({"--stations", "1,2", "--miss-broadcast", "2:1700", "--no-pacing"},
                                log, TSimLink::Tcp);
    // Over TCP this is host and port joined by a colon. The port is cut out of it for the settings
    // below.
    const QString gateway = sim.Device();
    QVERIFY(!gateway.isEmpty());
    const QString ini = m_dir.filePath(QStringLiteral("GATEWAY.INI"));
    // The method TCP/IP with the gateway in the settings: no --port or --tcp needed.
    QVERIFY(WriteAll(ini, QStringLiteral("[Nodes]\r\n1=Gate\r\n2=Field\r\n[System]\r\n"
                                         "SerialTransmit=0\r\n[TCPIP]\r\nTcpHost=127.0.0.1\r\n"
                                         "TcpPort=%1\r\n")
                              .arg(gateway.section(QLatin1Char(':'), 1))
                              .toLatin1()));
    const QString example = FixturePath(QStringLiteral("example.xml"));

    // A broadcast would reach station 2 too: refused before anything is sent.
    Run run = Cli({"send", example, "--settings", ini, "--stations", "1", "--broadcast"});
    QCOMPARE(run.code, 2);
    QVERIFY2(run.err.contains(QStringLiteral("沒有列出 2")), qPrintable(run.err));
    // The log may not exist if nothing ever reached the simulator, and that counts as no write.
    QVERIFY(!QFileInfo::exists(log) || !ReadAll(log).contains(" W "));

    run = Cli({"send", example, "--settings", ini, "--broadcast"}, m_dir.path());
    QCOMPARE(run.code, 0);
    // Broadcast frames get no answer, so only reading back tells what each station took. The block
    // that Field missed is named, and the run still counts as a success once it is rewritten.
    QVERIFY2(run.out.contains(QStringLiteral(" Field 讀回不符, 重寫區塊 1700\n")),
             qPrintable(run.out));
    QCOMPARE(run.out.count(QStringLiteral("傳輸成功")), 2);
    // FF addresses all stations: nine blocks go out once for both, not nine for each. The repeat
    // of 1700 goes to station 2 alone and is not among them.
    QCOMPARE(ReadAll(log).count("FF W 1"), 9);
    // The history says how the run went out, and which station needed which block again.
    run = Cli({"history", "--last", "1", "--json"});
    // The newest run comes first, and --last 1 leaves only that one.
    const QJsonObject record = QJsonDocument::fromJson(run.out.toUtf8()).array()[0].toObject();
    QCOMPARE(record["where"].toString(), gateway);
    QCOMPARE(record["link"].toString(), QStringLiteral("tcp"));
    QCOMPARE(record["loading"].toString(), QStringLiteral("broadcast"));
    const QJsonObject field = record["stations"].toArray()[1].toObject();
    QCOMPARE(field["result"].toString(), QStringLiteral("傳輸成功"));
    // The block stays on record although the result is a success, so the history shows which
    // station had trouble with the broadcast.
    QCOMPARE(field["differingBlocks"].toArray(), QJsonArray{"1700"});

    // The address is given on the command line this time and no settings file is named.
    run = Cli({"verify", example, "--tcp", gateway, "--stations", "1,2"});
    QCOMPARE(run.code, 0);
    QCOMPARE(run.out.count(QStringLiteral("與計劃檔相同")), 2);
    run = Cli({"sync-clock", "--settings", ini});
    QCOMPARE(run.code, 0);
    QTRY_VERIFY(ReadAll(log).contains("station 2: clock set to"));

    // Usage and a gateway that is not there.
    QTcpServer closed;
    // Listening without a port number lets the system choose a free one. After the close that
    // number is known and nobody listens on it, so the connection is refused at once.
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const QString nobody = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    run = Cli({"send", example, "--tcp", nobody, "--stations", "1"});
    // A gateway that refuses is a failed run, code 1. The mistakes in the list below get code 2:
    // an address without a port, a gateway together with a serial port, and --broadcast for a
    // command that only reads.
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(QStringLiteral("閘道器 %1 拒絕連線").arg(nobody)),
             qPrintable(run.err));
    for (const QStringList &bad :
         {QStringList{"send", example, "--tcp", "gateway", "--stations", "1"},
          QStringList{"verify", example, "--tcp", gateway, "--port", "1"},
          QStringList{"verify", example, "--tcp", gateway, "--broadcast"}}) {
        run = Cli(bad);
        QVERIFY2(run.code == 2, qPrintable(bad.join(' ') + run.err));
    }
}

void TestCli::invalidStationKeys_data()
{
    // A key that names no station stops send and verify before the line is even opened.
    QTest::addColumn<QString>("nodes");
    QTest::addColumn<QStringList>("stations"); // --stations, none when empty
    QTest::addColumn<QString>("named");
    // Several of these would become a real address if cut to fewer bits: 4294967297 is 2^32 + 1
    // and would give 1, 300 would give 44, and -1 would give 255. 255 itself is the broadcast
    // address FF, so it names no single station.
    for (const char *key : {"abc", "255", "FF", "-1", "4294967297", "256", "300", "0"})
        QTest::addRow("--stations %s", key) << "1=Gate" << QStringList{key} << key;
    // One bad key stops the whole command; station 1, though valid, is not served either.
    QTest::newRow("one good, one bad") << "1=Gate" << QStringList{"1,abc"} << "abc";
    // The key is refused even when --stations is not given, since the stations then come from this
    // section.
    QTest::newRow("a bad key in Nodes") << "1=Gate\r\nabc999=Bad" << QStringList() << "abc999";
    QTest::newRow("a bad key in Nodes, named")
        << "1=Gate\r\n300=Bad" << QStringList{"300"} << "300";
}

void TestCli::invalidStationKeys()
{
    QFETCH(QString, nodes);
    QFETCH(QStringList, stations);
    QFETCH(QString, named);
    const QString log = m_dir.filePath(QStringLiteral("keys.log"));
    QFile::remove(log);
    // Has stations at 1, 44 and 255, the numbers that 4294967297, 300 and -1 would turn into if
    // cut short. A key let through by mistake would find a station here and leave a trace in the
    // log.
    const TSimulatorProcess sim({"--stations", "1,44,255", "--no-pacing"}, log, TSimLink::Tcp);
    const QString ini = m_dir.filePath(QStringLiteral("KEYS.INI"));
    QVERIFY(WriteAll(ini, QStringLiteral("[Nodes]\r\n%1\r\n").arg(nodes).toLatin1()));
    const QString example = FixturePath(QStringLiteral("example.xml"));
    for (const QString &command : {QStringLiteral("send"), QStringLiteral("verify")}) {
        QStringList arguments{command, example, "--settings", ini, "--tcp", sim.Device()};
        if (!stations.isEmpty())
            arguments << "--stations" << stations;
        const Run run = Cli(arguments, m_dir.path());
        QCOMPARE(run.code, 2);
        // The key is quoted as it was typed, not as a number made from it, so the user can find
        // it.
        QVERIFY2(run.err.contains(QStringLiteral("「%1」").arg(named)), qPrintable(run.err));
        QVERIFY2(run.out.isEmpty(), qPrintable(run.out));
    }
    // Gives a frame sent by mistake time to reach the simulator and its log before the log is
    // found empty.
    QTest::qWait(100);
    QVERIFY(!QFileInfo::exists(log) || ReadAll(log).isEmpty()); // no frame reached the line
}

void TestCli::gatewayClosesAtAccept()
{
    // Never an empty message: the gateway and what it did are named.
    const TSimulatorProcess sim({"--stations", "1,2", "--close-at-accept"}, QString(),
                                TSimLink::Tcp);
    // The gateway accepts the connection and drops it straight away, so the loss may show before
    // the run has begun or during it. Standard output can therefore be empty, and the verdicts are
    // checked only when there are any.
    const Run run =
        Cli({"send", FixturePath(QStringLiteral("example.xml")), "--tcp", sim.Device(),
             "--stations", "1,2", "--settings", m_dir.filePath(QStringLiteral("none.ini"))},
            m_dir.path());
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(QStringLiteral("閘道器 %1 中斷連線").arg(sim.Device())),
             qPrintable(run.err));
    // Where the run began, each station has its verdict.
    if (!run.out.isEmpty())
        QVERIFY2(run.out.contains(QStringLiteral(" 2 未傳輸")) ||
                     run.out.contains(QStringLiteral(" 2 傳輸失敗")),
                 qPrintable(run.out));
}

void TestCli::sendOnlyWhatChanged()
{
    const QString log = m_dir.filePath(QStringLiteral("changed.log"));
    QFile::remove(log);
    const TSimulatorProcess sim({"--stations", "1,2", "--no-pacing"}, log);
    QVERIFY(!sim.Device().isEmpty());
    const QString ini = m_dir.filePath(QStringLiteral("CHANGED.INI"));
    QVERIFY(WriteAll(ini, "[Nodes]\r\n1=Gate\r\n2=Field\r\n"));
    const QString example = FixturePath(QStringLiteral("example.xml"));
    Run run = Cli({"send", example, "--port", sim.Device(), "--settings", ini});
    QCOMPARE(run.code, 0);
    // Marks the end of the first run in the log, so that what follows this position belongs to the
    // second run alone.
    const qsizetype start = ReadAll(log).size();

    // Sent again: every block read back, none written, and the history says so.
    run = Cli({"send", example, "--port", sim.Device(), "--settings", ini, "--changed"});
    QCOMPARE(run.code, 0);
    QVERIFY2(run.out.contains(QStringLiteral(" Gate 傳輸成功 (寫入 0 / 9 區塊)\n")) &&
                 run.out.contains(QStringLiteral(" Field 傳輸成功 (寫入 0 / 9 區塊)\n")),
             qPrintable(run.out));
    const QByteArray frames = ReadAll(log).mid(start);
    QVERIFY(!frames.contains(" W "));
    // Nine reads of station 2, one for each block. Without a write there is nothing to read back a
    // second time.
    QCOMPARE(frames.count("02 R 1"), 9);
    run = Cli({"history", "--last", "2", "--json"});
    const QJsonArray records = QJsonDocument::fromJson(run.out.toUtf8()).array();
    QCOMPARE(records.size(), 2);
    // Records come newest first: index 0 is the run with --changed, index 1 the whole one before
    // it.
    const QJsonObject changed = records[0].toObject();
    QCOMPARE(changed["changedOnly"].toBool(), true);
    // An empty list, not a missing key: the run looked at every block and found none to write.
    QCOMPARE(changed["stations"].toArray()[1].toObject()["writtenBlocks"].toArray(), QJsonArray{});
    const QJsonObject whole = records[1].toObject();
    // A whole run leaves the key out altogether instead of setting it to false, so readers of the
    // history have to treat a missing key as false.
    QVERIFY(!whole.contains("changedOnly"));
    QCOMPARE(whole["stations"].toArray()[1].toObject()["writtenBlocks"].toArray().size(), 9);
    // The history in words says what the run wrote; a whole run says nothing of it.
    run = Cli({"history", "--last", "2"});
    // The word for writing occurs twice in all, once for each station of the --changed run and not
    // at all for the whole run.
    QVERIFY2(run.out.contains(QStringLiteral("  Field (2): 傳輸成功, 寫入 0 / 9 區塊\n")) &&
                 run.out.count(QStringLiteral("寫入")) == 2,
             qPrintable(run.out));
}

void TestCli::historyOfRuns()
{
    // A history of its own, since the shared one already holds the runs of earlier tests and the
    // counts below would not come out.
    QTemporaryDir data;
    qputenv("ORVEL_DATA_DIR", data.path().toLocal8Bit());
    // Sets the variable back to the shared folder, not to nothing, so the later tests do not write
    // into a history outside it. It runs after a failed check as well.
    const auto restore =
        qScopeGuard([this] { qputenv("ORVEL_DATA_DIR", m_dir.filePath("data").toLocal8Bit()); });
    const TSimulatorProcess sim({"--stations", "1,2", "--corrupt", "2:1A00", "--no-pacing"});
    QVERIFY(!sim.Device().isEmpty());
    const QString example = FixturePath(QStringLiteral("example.xml"));
    const QString none = m_dir.filePath(QStringLiteral("none.ini"));
    // Station 1 alone succeeds. The second run adds station 2, whose block 1A00 reads back wrong,
    // and so ends with code 1.
    QCOMPARE(Cli({"send", example, "--port", sim.Device(), "--stations", "1", "--settings", none},
                 m_dir.path())
                 .code,
             0);
    QCOMPARE(Cli({"send", example, "--port", sim.Device(), "--stations", "1,2", "--settings", none},
                 m_dir.path())
                 .code,
             1);

    // A run killed on the wire leaves no record and spoils none.
    const TSimulatorProcess slow({"--stations", "1", "--delay", "1:300"});
    QProcess killed;
    killed.setWorkingDirectory(m_dir.path());
    killed.start(QStringLiteral(ORVEL_CLI),
                 {"send", example, "--port", slow.Device(), "--stations", "1", "--settings", none});
    // The progress is on standard error; without this the wait below would watch standard output.
    killed.setReadChannel(QProcess::StandardError);
    QByteArray progress;
    while (!progress.contains("傳送第 2 / 9 筆") && killed.waitForReadyRead(10000))
        progress += killed.readAllStandardError();
    // On Unix this is SIGKILL, which a program cannot catch, so no code of its own runs to finish
    // the record.
    killed.kill();
    QVERIFY(killed.waitForFinished(10000));
    // And a record cut off by a crash in its write is skipped, naming its line.
    const QString path = data.filePath(QStringLiteral("history.jsonl"));
    // The half record is added as the last line, after the two whole ones, which is why the
    // message counts lines from the end.
    QVERIFY(WriteAll(path, ReadAll(path) + "{\"time\":\"2026-12-17T08:"));

    Run run = Cli({"history", "--json"});
    QCOMPARE(run.code, 0);
    QVERIFY2(run.err.contains(QStringLiteral("history.jsonl 倒數第 1 行略過")),
             qPrintable(run.err));
    const QJsonArray runs = QJsonDocument::fromJson(run.out.toUtf8()).array();
    // The two finished runs only: the killed one wrote nothing, and the half record was passed
    // over without spoiling the rest.
    QCOMPARE(runs.size(), 2);
    const QJsonObject newest = runs[0].toObject();
    QCOMPARE(newest["profileFile"].toString(), example);
    QCOMPARE(newest["where"].toString(), sim.Device());
    QCOMPARE(newest["link"].toString(), QStringLiteral("serial"));
    QCOMPARE(newest["loading"].toString(), QStringLiteral("sequential"));
    // A SHA-256 is 32 bytes, so 64 hex digits.
    QCOMPARE(newest["imageSha256"].toString().size(), 64);
    // The hash is taken over the image, not the stations: both runs sent the same profile and
    // share it, although they differ in stations and result.
    QCOMPARE(newest["imageSha256"], runs[1].toObject()["imageSha256"]);
    const QJsonArray stations = newest["stations"].toArray();
    QCOMPARE(stations.size(), 2);
    QCOMPARE(stations[1].toObject()["result"].toString(), QStringLiteral("傳輸失敗"));
    QCOMPARE(stations[1].toObject()["differingBlocks"].toArray(), QJsonArray{"1A00"});
    QCOMPARE(runs[1].toObject()["stations"].toArray().size(), 1);

    run = Cli({"history", "--last", "1"});
    QCOMPARE(run.code, 0);
    // Without settings a station has no name, so its number stands in the place of the name as
    // well: 2 (2).
    QVERIFY2(run.out.contains(QStringLiteral("  2 (2): 傳輸失敗, 不同的區塊 1A00\n")),
             qPrintable(run.out));
    QCOMPARE(run.out.count(QStringLiteral("SHA-256")), 1);

    // Station 1 holds the example: verify names the run that loaded it.
    run = Cli({"verify", example, "--port", sim.Device(), "--stations", "1,2", "--settings", none});
    QCOMPARE(run.code, 1);
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Two verdicts, the difference of station 2 in words, and last the history line for station 1.
    QCOMPARE(lines.size(), 4); // the differing station's line in words before it
    // Both runs loaded station 1 with this image; the line names the later one.
    QVERIFY2(
        lines[3].startsWith(QStringLiteral("1: 存有傳輸歷史中的 ") + newest["time"].toString()),
        qPrintable(run.out));

    // A history that cannot be written is said and leaves the run as good as it was.
    qputenv("ORVEL_DATA_DIR", example.toLocal8Bit());
    // The data folder now points at a file, so no history can be kept there. The stations did get
    // the programme, so the run stays at code 0 and only mentions the missing record.
    run = Cli({"send", example, "--port", sim.Device(), "--stations", "1", "--settings", none},
              m_dir.path());
    QCOMPARE(run.code, 0);
    QVERIFY2(run.err.contains(QStringLiteral("沒有記入傳輸歷史")), qPrintable(run.err));
}

void TestCli::requireNtp_data()
{
    QTest::addColumn<QByteArray>("status"); // as timedatectl show says it; empty: no file
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("said");
    QTest::newRow("synchronised") << QByteArray(
                                         "NTP=yes\nNTPSynchronized=yes\nServerName=ntp.example\n")
                                  << 0 << QStringLiteral("ntp.example");
    QTest::newRow("not synchronised")
        << QByteArray("NTP=yes\nNTPSynchronized=no\n") << 1 << QStringLiteral("未同步");
    QTest::newRow("cannot be learned") << QByteArray() << 1 << QStringLiteral("無法得知");
}

void TestCli::requireNtp()
{
    QFETCH(QByteArray, status);
    QFETCH(int, code);
    QFETCH(QString, said);
    const QString log = m_dir.filePath(QStringLiteral("ntp.log"));
    QFile::remove(log);
    const TSimulatorProcess sim({"--stations", "1", "--no-pacing"}, log);
    const QString fake = m_dir.filePath(QStringLiteral("timedatectl.txt"));
    // The rows share this path. A file left by the row before would give the last row a status,
    // where it needs none at all.
    QFile::remove(fake);
    if (!status.isEmpty())
        QVERIFY(WriteAll(fake, status));
    // The program reads the status from this file, so the result does not depend on the clock of
    // the machine that runs the test.
    qputenv("ORVEL_TIME_STATUS", fake.toLocal8Bit());
    const Run run = Cli({"sync-clock", "--require-ntp", "--port", sim.Device()});
    qunsetenv("ORVEL_TIME_STATUS");
    QCOMPARE(run.code, code);
    // On success the time server is named on standard output. A refusal gives its reason on
    // standard error.
    QVERIFY2((code == 0 ? run.out : run.err).contains(said), qPrintable(run.out + run.err));
    if (code == 0) {
        // Polled, because the simulator may log the frame only after the command has ended.
        QTRY_VERIFY(ReadAll(log).contains("clock set to"));
    } else {
        QTest::qWait(300); // time enough for a frame that should not come
        QVERIFY(!ReadAll(log).contains("clock set to"));
    }
}
#endif

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
