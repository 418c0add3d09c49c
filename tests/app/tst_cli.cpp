// Runs the built orvel-cli on small fixture files, as a script would.

#include "profile/profilefile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString Fixture(const QString &name)
{
    return QStringLiteral(ORVEL_FIXTURES "/") + name;
}

struct Run
{
    int code = -1;
    QString out, err;
};

Run Cli(const QStringList &arguments, const QString &workingDirectory = QString())
{
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    process.start(QStringLiteral(ORVEL_CLI), arguments);
    process.closeWriteChannel();
    Run run;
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

const QString ExampleImage = QStringLiteral("1000 3FFFC0 3\n"
                                            "1100 01011225FFFF 4\n"
                                            "1400 0301FFFF 2\n"
                                            "1700 08001200FFFF 4\n"
                                            "1800 FFFF 0\n"
                                            "1900 FFFF 0\n"
                                            "1A00 0280FFFF 2\n"
                                            "1B00 FFFF 0\n"
                                            "1C00 FFFF 0\n");

} // namespace

class TestCli : public QObject
{
    Q_OBJECT
private slots:
    void commands_data();
    void commands();
    void exportJson();
    void newProfile();
    void newRollsOn();
#ifdef ORVEL_STATION
    void stationCommands();
#endif

private:
    QTemporaryDir m_dir;
};

void TestCli::commands_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    const QString example = Fixture(QStringLiteral("example.xml"));
    QTest::newRow("image") << QStringList{"image", example} << 0 << ExampleImage << "";
    QTest::newRow("stats") << QStringList{"stats", example} << 0
                           << QStringLiteral("工作日 1 天\n休假日 2 天\n列舉日 1 天\n") << "";
    QTest::newRow("image refused by the check")
        << QStringList{"image", Fixture(QStringLiteral("loud.xml"))} << 1 << ""
        << QStringLiteral("Alarm 1 of the 休假日 table plays the sound 200");
    QTest::newRow("malformed file")
        << QStringList{"stats", Fixture(QStringLiteral("broken.xml"))} << 2 << ""
        << "broken.xml is not a readable profile file";
    QTest::newRow("missing file") << QStringList{"export", Fixture(QStringLiteral("none.xml"))} << 2
                                  << ""
                                  << "none.xml does not exist";
    QTest::newRow("format warning still exports")
        << QStringList{"stats", Fixture(QStringLiteral("no_description.xml"))} << 0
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
    if (out.endsWith(QLatin1Char(' '))) // a prefix
        QVERIFY2(run.out.startsWith(out), qPrintable(run.out));
    else
        QCOMPARE(run.out, out);
    QVERIFY2(run.err.contains(err), qPrintable(run.err));
}

void TestCli::exportJson()
{
    const Run run = Cli({QStringLiteral("export"), Fixture(QStringLiteral("example.xml"))});
    QCOMPARE(run.code, 0);
    QCOMPARE(run.out.count(QLatin1Char('\n')), 1);
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(json.value("year").toInt(), 2002);
    QCOMPARE(json.value("title").toString(), QStringLiteral("example"));
    QCOMPARE(json.value("chime").toArray().size(), 16);
    QCOMPARE(json.value("chime").toArray().first().toInt(), 6);
    const QJsonArray alarms = json.value("alarms").toArray();
    QCOMPARE(alarms.size(), 3);
    QCOMPARE(alarms[1].toArray().size(), 32);
    QCOMPARE(alarms[0].toArray()[1].toObject(), (QJsonObject{{"active", true},
                                                             {"time", "12:00"},
                                                             {"sound", 0},
                                                             {"relay", true},
                                                             {"text", QStringLiteral("午休")}}));
    const QJsonArray plan = json.value("plan").toArray();
    QCOMPARE(plan.size(), 4);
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
    const ProfileReadResult read = ReadProfileFile(path);
    QVERIFY(read.profile);
    QCOMPARE(read.profile->Year, 2026);
    QCOMPARE(read.profile->Plan, NewProfile(2026)->Plan);

    // An existing file is kept unless --force says otherwise.
    const Run again = Cli({"new", path, "--year", "2027"});
    QCOMPARE(again.code, 2);
    QVERIFY2(again.err.contains(QStringLiteral("--force")), qPrintable(again.err));
    QCOMPARE(ReadProfileFile(path).profile->Year, 2026);
    QCOMPARE(Cli({"new", path, "--year", "2027", "--force"}).code, 0);
    QCOMPARE(ReadProfileFile(path).profile->Year, 2027);

    QCOMPARE(Cli({"new", m_dir.filePath("y.xml"), "--year", "abc"}).code, 2);
    QCOMPARE(Cli({"new", m_dir.filePath("y.xml"), "--year", "10000"}).code, 2);
    QCOMPARE(Cli({"new", m_dir.filePath("no/such/folder/y.xml"), "--year", "2026"}).code, 1);
    QVERIFY(!QFile::exists(m_dir.filePath("y.xml")));
}

void TestCli::newRollsOn()
{
    const QString path = m_dir.filePath(QStringLiteral("next.xml"));
    QCOMPARE(Cli({"new", path, "--year", "2003", "--from", Fixture("example.xml")}).code, 0);
    const ProfileReadResult next = ReadProfileFile(path);
    const ProfileReadResult example = ReadProfileFile(Fixture(QStringLiteral("example.xml")));
    QVERIFY(next.profile && example.profile);
    QCOMPARE(next.profile->Year, 2003);
    QCOMPARE(next.profile->Alarms, example.profile->Alarms);
    QCOMPARE(next.profile->Chime, example.profile->Chime);
    QCOMPARE(next.profile->Plan, NewProfile(2003)->Plan);
}

#ifdef ORVEL_STATION
void TestCli::stationCommands()
{
    QProcess sim;
    const QString log = m_dir.filePath(QStringLiteral("station.log"));
    sim.start(QStringLiteral(ORVEL_STATION),
              {"--stations", "1,2", "--corrupt", "2:1A00", "--no-pacing", "--log", log});
    QVERIFY(sim.waitForReadyRead(10000));
    const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();
    const QString ini = m_dir.filePath(QStringLiteral("ORVEL.INI"));
    QFile file(ini);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(
        "[Nodes]\r\n1=\xa4\x6a\xaa\xf9\r\n2=Field\r\n[SerialComm]\r\nComNumber=0\r\n"); // 1=大門
    file.close();
    const QString example = Fixture(QStringLiteral("example.xml"));

    Run run = Cli({"send", example, "--port", device, "--settings", ini, "--stations", "1"},
                  m_dir.path());
    QCOMPARE(run.code, 0);
    QVERIFY2(run.out.endsWith(QStringLiteral(" 大門 傳輸成功\n")), qPrintable(run.out));
    QVERIFY(run.err.contains(QStringLiteral("大門: 傳送第 9 筆資料...")));
    QVERIFY(QFile(m_dir.filePath(QStringLiteral("DATA.LOG"))).size() > 0);

    run = Cli({"send", example, "--port", device, "--settings", ini}, m_dir.path());
    QCOMPARE(run.code, 1); // station 2 answers one block wrongly
    QCOMPARE(run.out.count(QStringLiteral("傳輸成功")), 1);
    QCOMPARE(run.out.count(QStringLiteral("Field 傳輸失敗")), 1);

    run = Cli({"verify", example, "--port", device, "--settings", ini, "--stations", "1,2,9"});
    QCOMPARE(run.code, 1);
    QCOMPARE(run.out,
             QStringLiteral("大門 (01): holds the profile\nField (02): differs in blocks 1A00\n"
                            "9 (09): no answer to the read of block 1000\n"));

    run = Cli({"sync-clock", "--port", device});
    QCOMPARE(run.code, 0);
    QTRY_VERIFY([&] {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) && f.readAll().contains("station 2: clock set to");
    }());

    run = Cli({"send", example, "--settings", ini});
    QCOMPARE(run.code, 2);
    QVERIFY2(run.err.contains(QStringLiteral("--port")), qPrintable(run.err));
    run = Cli({"send", example, "--port", m_dir.filePath("ttyNONE"), "--settings", ini});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(QStringLiteral("ttyNONE")), qPrintable(run.err));
    run = Cli({"sync-clock", "--port", device, "--stations", "1"});
    QCOMPARE(run.code, 2);
    sim.kill();
    sim.waitForFinished();
}
#endif

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
