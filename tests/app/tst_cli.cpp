// Runs the built orvel-cli on small fixture files, as a script would.

#include "profile/profilefile.h"

#include "support/simulatorprocess.h"
#include "support/testfiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/stat.h>
#endif

namespace {

// What one call of the program left behind. The exit code stays -1 unless the process ended by
// itself in time; the tests expect 0, 1 or 2, so a crash or a hang cannot pass for an expected
// result.
struct Run
{
    int code = -1;
    QString out, err;
};

// Starts the program and blocks until it ends, for 30 seconds at most. The two output channels are
// kept apart, so a test can tell results from messages, and both are decoded as UTF-8 whatever the
// locale of the machine.
Run Cli(const QStringList &arguments, const QString &workingDirectory = QString())
{
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    process.start(QStringLiteral(ORVEL_CLI), arguments);
    // The child meets the end of its standard input at once, so a read there returns instead of
    // using up the 30 seconds.
    process.closeWriteChannel();
    Run run;
    // A program that could not be started, one that is still running and one that crashed all end
    // here. The second wait lets the killed process finish before the rest of its output is put
    // into the warning.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        qWarning("orvel-cli %s did not finish: %s %s", qPrintable(arguments.join(' ')),
                 process.readAllStandardOutput().constData(),
                 process.readAllStandardError().constData());
        return run;
    }
    run.code = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// What "image" prints for example.xml, one row per block: the address, the bytes in hex and their
// number. In the first row 3FFFC0 is six digits, so 3 bytes. The nine rows are also the nine
// blocks the station tests count when this profile is sent.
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

// Qt Test runs the private slots in the order declared, on a single object, and calls a slot
// ending in _data first to fill the table of its namesake. What one test writes to m_dir is still
// there for the next, so new tests need file names of their own. The tests that talk to a
// simulated station exist only when ORVEL_STATION is defined.
class TestCli : public QObject
{
    Q_OBJECT
private slots:
    void commands_data();
    void commands();
    void helpNamesEveryCommand();
    void exportJson();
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
#endif

private:
    // Removed together with the test object. The file none.ini is named in it but must never be
    // created: stopSignals relies on a settings file that is missing.
    QTemporaryDir m_dir;
};

// Each row holds the arguments, the exit code, the standard output and a part of standard error.
// The rows fix the meaning of the codes: 2 for wrong usage or a file that cannot be read, 1 for a
// file that was read but is refused for its contents.
void TestCli::commands_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    const QString example = FixturePath(QStringLiteral("example.xml"));
    QTest::newRow("image") << QStringList{"image", example} << 0 << ExampleImage << "";
    // One line for each type of day. The counts 1 + 2 + 1 make 4, the number of plan entries
    // exportJson finds in the same file.
    QTest::newRow("stats") << QStringList{"stats", example} << 0
                           << QStringLiteral("工作日 1 天\n休假日 2 天\n列舉日 1 天\n") << "";
    QTest::newRow("image refused by the check")
        << QStringList{"image", FixturePath(QStringLiteral("loud.xml"))} << 1 << ""
        << QStringLiteral("Alarm 1 of the 休假日 table plays the sound 200");
    QTest::newRow("malformed file")
        << QStringList{"stats", FixturePath(QStringLiteral("broken.xml"))} << 2 << ""
        << "broken.xml is not a readable profile file";
    QTest::newRow("missing file") << QStringList{"export", FixturePath(QStringLiteral("none.xml"))}
                                  << 2 << ""
                                  << "none.xml does not exist";
    // A warning does not change the code: it goes to standard error, while standard output holds
    // just the three counts a script would read.
    QTest::newRow("format warning still exports")
        << QStringList{"stats", FixturePath(QStringLiteral("no_description.xml"))} << 0
        << QStringLiteral("工作日 0 天\n休假日 1 天\n列舉日 0 天\n")
        << QStringLiteral("檔案格式不正確");
    QTest::newRow("no command") << QStringList{} << 2 << ""
                                << "No command given";
    QTest::newRow("unknown command") << QStringList{"print", example} << 2 << ""
                                     << "Unknown command";
    QTest::newRow("missing file argument") << QStringList{"stats"} << 2 << ""
                                           << "exactly one file";
    QTest::newRow("option of another command")
        << QStringList{"stats", example, "--year", "2003"} << 2 << ""
        << "belong to new";
    QTest::newRow("unknown option") << QStringList{"stats", example, "--colour"} << 2 << ""
                                    << "Unknown option";
    // The space at the end marks the text as a prefix for commands(), so a new version number does
    // not break this row.
    QTest::newRow("version") << QStringList{"--version"} << 0 << "orvel-cli "
                             << "";
}

void TestCli::commands()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const Run run = Cli(arguments);
    QCOMPARE(run.code, code);
    // Output is compared whole, except where the expected text ends in a space; then the beginning
    // is enough. A row whose full output really ended in a space would be checked as a prefix too.
    if (out.endsWith(QLatin1Char(' '))) // a prefix
        QVERIFY2(run.out.startsWith(out), qPrintable(run.out));
    else
        QCOMPARE(run.out, out);
    // A part of the message is enough, since the folder printed before a file name differs from
    // machine to machine.
    QVERIFY2(run.err.contains(err), qPrintable(run.err));
}

void TestCli::helpNamesEveryCommand()
{
    const Run run = Cli({QStringLiteral("--help")});
    QCOMPARE(run.code, 0);
    const QStringList commands{"export", "stats", "image", "new", "send", "verify", "sync-clock"};
    // The line break, the two spaces before and the space after tie the name to the start of a
    // line of the command list, so "new" inside a sentence does not count.
    for (const QString &command : commands)
        QVERIFY2(run.out.contains(QStringLiteral("\n  ") + command + QLatin1Char(' ')),
                 qPrintable(command));
    // The first six names are joined by commas and the last follows "or": "export, stats, image,
    // new, send, verify or sync-clock". A command added to the list above changes the 6 here, and
    // the ending if it comes last.
    QVERIFY2(run.out.contains(commands.mid(0, 6).join(QStringLiteral(", ")) +
                              QStringLiteral(" or sync-clock")),
             qPrintable(run.out));
}

void TestCli::exportJson()
{
    const Run run = Cli({QStringLiteral("export"), FixturePath(QStringLiteral("example.xml"))});
    QCOMPARE(run.code, 0);
    // The whole document is one line with a line break at its end, so a script can read it as a
    // single line.
    QCOMPARE(run.out.count(QLatin1Char('\n')), 1);
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8(), &error).object();
    // A text that does not parse gives an empty object, so this check comes before the values and
    // names the real cause.
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(json.value("year").toInt(), 2002);
    QCOMPARE(json.value("title").toString(), QStringLiteral("example"));
    QCOMPARE(json.value("chime").toArray().size(), 16);
    QCOMPARE(json.value("chime").toArray().first().toInt(), 6);
    const QJsonArray alarms = json.value("alarms").toArray();
    QCOMPARE(alarms.size(), 3);
    QCOMPARE(alarms[1].toArray().size(), 32);
    // Whole objects are compared, so a key added to the export or dropped from it fails here as
    // well as a changed value. The order of the keys does not matter to QJsonObject.
    QCOMPARE(alarms[0].toArray()[1].toObject(), (QJsonObject{{"active", true},
                                                             {"time", "12:00"},
                                                             {"sound", 0},
                                                             {"relay", true},
                                                             {"text", QStringLiteral("午休")}}));
    const QJsonArray plan = json.value("plan").toArray();
    QCOMPARE(plan.size(), 4);
    // 1 January 2002 was a Tuesday, exported as weekday 2.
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

void TestCli::newProfile()
{
    const QString path = m_dir.filePath(QStringLiteral("2026.xml"));
    QCOMPARE(Cli({"new", path, "--year", "2026"}).code, 0);
    const TProfileReadResult read = ReadProfileFile(path);
    // Ends the test when the file gave no profile, as the lines below dereference it.
    QVERIFY(read.profile);
    QCOMPARE(read.profile->Year, 2026);
    QCOMPARE(read.profile->Plan, NewProfile(2026)->Plan);

    // An existing file is kept unless --force says otherwise.
    const Run again = Cli({"new", path, "--year", "2027"});
    QCOMPARE(again.code, 2);
    QVERIFY2(again.err.contains(QStringLiteral("--force")), qPrintable(again.err));
    // The file is read again to show that the refused run left the year 2026 in it; the exit code
    // alone would not prove that.
    QCOMPARE(ReadProfileFile(path).profile->Year, 2026);
    QCOMPARE(Cli({"new", path, "--year", "2027", "--force"}).code, 0);
    QCOMPARE(ReadProfileFile(path).profile->Year, 2027);

    // A year that is no number and one of five digits are wrong usage, code 2. The folder that
    // does not exist is found out only by writing, so that run ends with 1.
    QCOMPARE(Cli({"new", m_dir.filePath("y.xml"), "--year", "abc"}).code, 2);
    QCOMPARE(Cli({"new", m_dir.filePath("y.xml"), "--year", "10000"}).code, 2);
    QCOMPARE(Cli({"new", m_dir.filePath("no/such/folder/y.xml"), "--year", "2026"}).code, 1);
    QVERIFY(!QFile::exists(m_dir.filePath("y.xml")));
}

// With --from, the alarms and the chime come from the 2002 example, while the plan is the one a
// new profile of 2003 would have: the days of the old year are not carried over.
void TestCli::newRollsOn()
{
    const QString path = m_dir.filePath(QStringLiteral("next.xml"));
    QCOMPARE(Cli({"new", path, "--year", "2003", "--from", FixturePath("example.xml")}).code, 0);
    const TProfileReadResult next = ReadProfileFile(path);
    const TProfileReadResult example = ReadProfileFile(FixturePath(QStringLiteral("example.xml")));
    QVERIFY(next.profile && example.profile);
    QCOMPARE(next.profile->Year, 2003);
    QCOMPARE(next.profile->Alarms, example.profile->Alarms);
    QCOMPARE(next.profile->Chime, example.profile->Chime);
    QCOMPARE(next.profile->Plan, NewProfile(2003)->Plan);
}

#ifdef Q_OS_UNIX
void TestCli::fullDiskKeepsFile()
{
    // A file size limit as a full disk: the save fails, says why, and the old file stays.
    const QString path = m_dir.filePath(QStringLiteral("full.xml"));
    // The contents need not be a profile, because "new" with --force replaces the file; they only
    // have to be recognised afterwards.
    QVERIFY(WriteAll(path, "old"));
    QProcess shell;
    // POSIX counts the limit in blocks of 512 bytes, so 40 is 20480 bytes. Past it the system
    // sends XFSZ, which would kill the program; an ignored signal stays ignored across exec, so
    // the write fails with an error instead. Because of exec, the exit code seen is the program's
    // own. Program and path arrive as $0 and $1, so spaces in them do no harm.
    shell.start(
        QStringLiteral("/bin/sh"),
        {"-c", "ulimit -f 40 && trap '' XFSZ && exec \"$0\" new \"$1\" --force", ORVEL_CLI, path});
    if (!shell.waitForFinished(30000))
        QSKIP("no /bin/sh to set a file size limit with");
    QCOMPARE(shell.exitCode(), 1);
    QVERIFY(shell.readAllStandardError().contains("full.xml: File too large"));
    QCOMPARE(ReadAll(path), QByteArray("old"));
}

void TestCli::newWritesOnlyFiles()
{
    const QString fifo = m_dir.filePath(QStringLiteral("fifo.xml"));
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // --force gets past the question of an existing file, so the refusal must come from the kind
    // of file. Opening a pipe for writing normally waits for a reader, and there is none: a
    // program that tried would hang and come back as code -1.
    Run run = Cli({"new", fifo, "--force"});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(QStringLiteral("it is a pipe")), qPrintable(run.err));
    QVERIFY(!QFileInfo(fifo).isFile());

    // A link that leads nowhere is replaced only when asked to; then written through.
    const QString link = m_dir.filePath(QStringLiteral("dangling.xml"));
    const QString target = m_dir.filePath(QStringLiteral("target.xml"));
    QVERIFY(QFile::link(target, link));
    run = Cli({"new", link});
    // QFileInfo::exists follows links and answers false for this one, so the refusal shows that
    // the program notices the link itself.
    QCOMPARE(run.code, 2);
    QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(Cli({"new", link, "--force"}).code, 0);
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(ReadProfileFile(target).profile);
}
#endif

void TestCli::newRefusesWhatItCouldNotRead()
{
    // A profile just under the reader's bound, whose remarks grow when written again.
    QByteArray xml = "<KAVRO><DESCRIPTION><YEAR Value=\"2002\"/></DESCRIPTION><DAILY><TYPE "
                     "Value=\"0\">";
    // Each quote is one byte here and six as &quot;, so the rewritten file would be almost six
    // times the bound. The 100 bytes spared per alarm leave 3200 for markup: 67 around each of the
    // 32 texts make 2144, and the rest covers the head and the tail.
    const QByteArray text(MaxProfileFileSize / 32 - 100, '"'); // written as &quot;
    for (int i = 0; i < 32; ++i)
        xml +=
            "<ALARM Active=\"False\" Sound=\"0\" Relay=\"False\" Text='" + text + "'>00:00</ALARM>";
    // Alarms are taken only from a file with a date in it.
    xml += "</TYPE></DAILY><CALENDAR><MONTH>1</MONTH><DATE Week=\"2\">1</DATE><TYPE>0</TYPE>"
           "<COORD X=\"1\" Y=\"2\"/></CALENDAR></KAVRO>";
    // Above the bound the source itself would be refused, and the test would no longer reach the
    // check of the written profile.
    QVERIFY(xml.size() < MaxProfileFileSize);
    const QString from = m_dir.filePath(QStringLiteral("remarks.xml"));
    QVERIFY(WriteAll(from, xml));
    const QString out = m_dir.filePath(QStringLiteral("grown.xml"));
    const Run run = Cli({"new", out, "--from", from});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(QStringLiteral("cannot be read back")), qPrintable(run.err));
    // The refused profile must not be left on disk, not even in part.
    QVERIFY(!QFileInfo::exists(out));
}

void TestCli::unusableSettings_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("err");
    const QString example = FixturePath(QStringLiteral("example.xml"));
    const QString utf16 = m_dir.filePath(QStringLiteral("utf16.ini"));
    // The length is given because a QByteArray made from a plain literal stops at the first zero
    // byte: 2 bytes of mark and 12 characters of 2 bytes make 26. The literal is split before the
    // 1, as \0 followed by 1 would be read as one octal escape.
    QVERIFY(WriteAll(utf16, QByteArray("\xff\xfe[\0N\0o\0d\0e\0s\0]\0\r\0\n\0"
                                       "1\0=\0A\0",
                                       26)));
    const QString noNodes = m_dir.filePath(QStringLiteral("nonodes.ini"));
    QVERIFY(WriteAll(noNodes, "[System]\r\nTimeFormat=24\r\n"));
    // A port is named in these rows so that none of them can fail for the lack of one; the
    // settings have to be the reason.
    const QStringList port{"--port", "/dev/null"};
    for (const QString &command : {QStringLiteral("send"), QStringLiteral("verify")}) {
        const QStringList start{command, example};
        QTest::addRow("%s: folder", qPrintable(command))
            << start + port + QStringList{"--settings", m_dir.path()}
            << m_dir.path() + QStringLiteral(" is a folder");
        QTest::addRow("%s: UTF-16", qPrintable(command))
            << start + port + QStringList{"--settings", utf16}
            << QStringLiteral("utf16.ini is no settings file");
        QTest::addRow("%s: no station", qPrintable(command))
            << start + port + QStringList{"--settings", noNodes}
            << QStringLiteral("No station to send to: ") + noNodes;
        QTest::addRow("%s: --stations names none", qPrintable(command))
            << start + port + QStringList{"--settings", noNodes, "--stations", ""}
            << QStringLiteral("--stations names no station");
#ifdef Q_OS_UNIX
        // Reading /dev/zero to its end would never finish, so it has to be refused for what it is
        // before it is read.
        QTest::addRow("%s: endless device", qPrintable(command))
            << start + port + QStringList{"--settings", "/dev/zero"}
            << QStringLiteral("/dev/zero is a device");
#endif
    }
    // Without --port or --tcp the command takes its line from the settings, so they must be
    // readable here too.
    QTest::newRow("sync-clock: folder")
        << QStringList{"sync-clock", "--settings", m_dir.path()} << QStringLiteral(" is a folder");
}

void TestCli::unusableSettings()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, err);
    const Run run = Cli(arguments);
    QCOMPARE(run.code, 2);
    QVERIFY2(run.err.contains(err), qPrintable(run.err));
    QCOMPARE(run.out, QString());
}

#ifdef ORVEL_STATION
// The codes follow the convention of the shells, 128 plus the signal's number: 128 + 2 = 130 and
// 128 + 15 = 143.
void TestCli::stopSignals_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("code");
    QTest::newRow("SIGINT") << int(SIGINT) << 130;
    QTest::newRow("SIGTERM") << int(SIGTERM) << 143;
}

// Stops a send in the middle of station 1 and checks what is left: the exit code, one verdict, a
// log, and a port the next run can open.
void TestCli::stopSignals()
{
    QFETCH(int, signal);
    QFETCH(int, code);
    const TSimulatorProcess sim({"--stations", "1,2", "--delay", "1:200"});
    const QString device = sim.Device();
    QVERIFY(!device.isEmpty());
    // A working directory of its own, so that a DATA.LOG found at the end can only come from this
    // run.
    QTemporaryDir work;
    QFile::remove(work.filePath(QStringLiteral("DATA.LOG")));
    QProcess cli;
    cli.setWorkingDirectory(work.path());
    cli.start(QStringLiteral(ORVEL_CLI),
              {"send", FixturePath(QStringLiteral("example.xml")), "--port", device, "--stations",
               "1,2", "--settings", m_dir.filePath(QStringLiteral("none.ini"))});
    // waitForReadyRead watches the current read channel alone. The progress comes on standard
    // error, so without this line the loop below would wait on the wrong one.
    cli.setReadChannel(QProcess::StandardError);
    QByteArray progress;
    // Waits until the third of nine blocks is announced, so the signal arrives with the run under
    // way and well before its end. The pieces are collected because a note may arrive split in
    // two.
    while (!progress.contains("1: 傳送第 3 筆") && cli.waitForReadyRead(10000))
        progress += cli.readAllStandardError();
    QVERIFY2(progress.contains("1: 傳送第 3 筆"), progress.constData());
    ::kill(pid_t(cli.processId()), signal);
    QVERIFY(cli.waitForFinished(10000));
    // A process killed by the signal would be reported as a crash. The normal exit shows that the
    // program caught it and ended by its own path.
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), code);
    const QString out = QString::fromUtf8(cli.readAllStandardOutput());
    // Station 1 gets the verdict "interrupted", and station 2, never reached, gets no line at all.
    QVERIFY2(out.endsWith(QStringLiteral(" 1 傳輸中斷\n")) && out.count(QLatin1Char('\n')) == 1,
             qPrintable(out));
    QVERIFY(QFile(work.filePath(QStringLiteral("DATA.LOG"))).size() > 0);
    // The port was released: the next run has it (once the late answer to the interrupted read
    // has passed, which would otherwise be refused as station 1's).
    QTest::qWait(500);
    const Run next =
        Cli({"verify", FixturePath(QStringLiteral("example.xml")), "--port", device, "--stations",
             "2", "--settings", m_dir.filePath(QStringLiteral("none.ini"))});
    // Code 1 with "differs" means that station 2 answered over the reopened port and does not hold
    // the profile, as the stopped run never came to it.
    QVERIFY2(next.code == 1 && next.out.startsWith(QStringLiteral("2 (02): differs")),
             qPrintable(next.out + next.err));
}

void TestCli::stationCommands()
{
    const QString log = m_dir.filePath(QStringLiteral("station.log"));
    const TSimulatorProcess sim({"--stations", "1,2", "--corrupt", "2:1A00", "--no-pacing"}, log);
    const QString device = sim.Device();
    QVERIFY(!device.isEmpty());
    const QString ini = m_dir.filePath(QStringLiteral("ORVEL.INI"));
    QFile file(ini);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The name of station 1 is in Big5 bytes, while the output below is expected in UTF-8, so the
    // program has to convert it.
    file.write(
        "[Nodes]\r\n1=\xa4\x6a\xaa\xf9\r\n2=Field\r\n[SerialComm]\r\nComNumber=0\r\n"); // 1=大門
    file.close();
    const QString example = FixturePath(QStringLiteral("example.xml"));

    // The working directory is given because the program writes DATA.LOG into it.
    Run run = Cli({"send", example, "--port", device, "--settings", ini, "--stations", "1"},
                  m_dir.path());
    QCOMPARE(run.code, 0);
    QVERIFY2(run.out.endsWith(QStringLiteral(" 大門 傳輸成功\n")), qPrintable(run.out));
    QVERIFY(run.err.contains(QStringLiteral("大門: 傳送第 9 筆資料...")));
    QVERIFY(QFile(m_dir.filePath(QStringLiteral("DATA.LOG"))).size() > 0);

    // Without --stations the run takes the stations of the settings, both 1 and 2. One failure is
    // enough for code 1, yet the other station still gets its success.
    run = Cli({"send", example, "--port", device, "--settings", ini}, m_dir.path());
    QCOMPARE(run.code, 1); // station 2 answers one block wrongly
    QCOMPARE(run.out.count(QStringLiteral("傳輸成功")), 1);
    QCOMPARE(run.out.count(QStringLiteral("Field 傳輸失敗")), 1);

    // Station 2 is listed twice but reported once. Station 9 is not in the settings, so its number
    // stands in for a name, and its silence does not hide the results of the others.
    run = Cli({"verify", example, "--port", device, "--settings", ini, "--stations", "1,2,9,2"});
    QCOMPARE(run.code, 1);
    QCOMPARE(run.out,
             QStringLiteral("大門 (01): holds the profile\nField (02): differs in blocks 1A00\n"
                            "9 (09): no answer to the read of block 1000\n"));

    run = Cli({"sync-clock", "--port", device});
    QCOMPARE(run.code, 0);
    // The simulator is a process of its own and may write its log after the command has ended, so
    // the file is opened and read again until the line appears or the time is up.
    QTRY_VERIFY([&] {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) && f.readAll().contains("station 2: clock set to");
    }());

    // These settings give no usable port, so the missing --port is wrong usage, code 2. A port
    // that is named but cannot be opened, as in the next run, gives code 1.
    run = Cli({"send", example, "--settings", ini});
    QCOMPARE(run.code, 2);
    QVERIFY2(run.err.contains(QStringLiteral("--port")), qPrintable(run.err));
    run = Cli({"send", example, "--port", m_dir.filePath("ttyNONE"), "--settings", ini});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(QStringLiteral("ttyNONE")), qPrintable(run.err));
    // sync-clock accepts no choice of stations; the run above set the clock of station 2 without
    // naming it.
    run = Cli({"sync-clock", "--port", device, "--stations", "1"});
    QCOMPARE(run.code, 2);
}

void TestCli::gatewayAndBroadcast()
{
    const QString log = m_dir.filePath(QStringLiteral("gateway.log"));
    // The checks below count and search this file, so nothing from before may be in it.
    QFile::remove(log);
    const TSimulatorProcess sim({"--stations", "1,2", "--miss-broadcast", "2:1700", "--no-pacing"},
                                log, TSimLink::Tcp);
    const QString gateway = sim.Device();
    QVERIFY(!gateway.isEmpty());
    // Device() gives host:port for a TCP simulator; the part after the colon goes into TcpPort, so
    // the settings lead to the port this simulator happened to get.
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
    // The log may not exist yet; if it does, it must hold no write, which proves that the refusal
    // came first.
    QVERIFY(!QFileInfo::exists(log) || !ReadAll(log).contains(" W "));

    run = Cli({"send", example, "--settings", ini, "--broadcast"}, m_dir.path());
    QCOMPARE(run.code, 0);
    // The simulator lets station 2 miss block 1700 of the broadcast. Reading back finds the
    // difference, and that block is written again for this station.
    QVERIFY2(run.out.contains(QStringLiteral(" Field 讀回不符, 重寫區塊 1700\n")),
             qPrintable(run.out));
    QCOMPARE(run.out.count(QStringLiteral("傳輸成功")), 2);
    // Nine blocks, each broadcast once to address FF. The block addresses run from 1000 to 1C00,
    // so the 1 after W fits them all, and the repair of block 1700 is no second broadcast.
    QCOMPARE(ReadAll(log).count("FF W 1"), 9);

    run = Cli({"verify", example, "--tcp", gateway, "--stations", "1,2"});
    // Both stations hold the profile now, which confirms the rewritten block from a separate run.
    QCOMPARE(run.code, 0);
    QCOMPARE(run.out.count(QStringLiteral("holds the profile")), 2);
    run = Cli({"sync-clock", "--settings", ini});
    QCOMPARE(run.code, 0);
    QTRY_VERIFY(ReadAll(log).contains("station 2: clock set to"));

    // Usage and a gateway that is not there.
    QTcpServer closed;
    // Listening for a moment obtains a port number that is free on this machine. Once closed,
    // nobody answers there, and the connection is refused at once instead of timing out.
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const QString nobody = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    run = Cli({"send", example, "--tcp", nobody, "--stations", "1"});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(QStringLiteral("閘道器 %1 拒絕連線").arg(nobody)),
             qPrintable(run.err));
    // Three cases of wrong usage: a gateway without a port, two lines at the same time, and a
    // broadcast for a command that only reads.
    for (const QStringList &bad :
         {QStringList{"send", example, "--tcp", "gateway", "--stations", "1"},
          QStringList{"verify", example, "--tcp", gateway, "--port", "1"},
          QStringList{"verify", example, "--tcp", gateway, "--broadcast"}}) {
        run = Cli(bad);
        // The arguments are part of the message, since the line number alone would not tell which
        // round of the loop failed.
        QVERIFY2(run.code == 2, qPrintable(bad.join(' ') + run.err));
    }
}
#endif

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc file
// below is included because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
