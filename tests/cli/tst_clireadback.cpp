// orvel-cli against the station simulator: verify in words, read back into a profile and search
// for the stations, over the pseudo-terminal and through the gateway.

#include "profile/profilefile.h"

#include "support/programrun.h"
#include "support/simulatorprocess.h"
#include "support/testfiles.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// The helpers serve the tests against the simulator, which are built only where it runs.
#ifdef ORVEL_STATION
namespace {

using Run = TProgramRun;

Run Cli(const QStringList &arguments, const QString &workingDirectory = QString())
{
    TRunOptions options;
    options.workingDirectory = workingDirectory;
    return RunProgram(QStringLiteral(ORVEL_CLI), arguments, options);
}

// A write frame as it goes on the wire: SOH, station, W, address, STX, data, EOT.
QByteArray RawWrite(const QByteArray &header, const QByteArray &data)
{
    return '\x01' + header + '\x02' + data + '\x04';
}

} // namespace
#endif

class TestCliReadBack : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { qputenv("ORVEL_DATA_DIR", m_dir.filePath("data").toLocal8Bit()); }
#ifdef ORVEL_STATION
    void verifyAndReadBack_data();
    void verifyAndReadBack();
    void readRefuses();
    void scan_data();
    void scan();
    void scanRefuses();
    void readNeverReplacesAFileThatAppears();
    void verifyOfAStationAnsweringInLowerCase();
#endif

private:
    QTemporaryDir m_dir;
};

#ifdef ORVEL_STATION
void TestCliReadBack::verifyAndReadBack_data()
{
    QTest::addColumn<TSimLink>("link");
    QTest::newRow("serial") << TSimLink::Pty;
    QTest::newRow("gateway") << TSimLink::Tcp;
}

void TestCliReadBack::verifyAndReadBack()
{
    QFETCH(TSimLink, link);
    const TSimulatorProcess sim({"--stations", "1,2", "--no-pacing"}, QString(), link);
    QVERIFY(!sim.Device().isEmpty());
    const QStringList line = link == TSimLink::Tcp ? QStringList{"--tcp", sim.Device()}
                                                   : QStringList{"--port", sim.Device()};
    const QString ini = m_dir.filePath(QStringLiteral("ORVEL.INI"));
    // A sound is named by its position in "Tone".
    QVERIFY(WriteAll(ini, "[Nodes]\r\n1=Gate\r\n2=Field\r\n[Tone]\r\nA=\r\nB=\r\nC=\r\nD=\r\n"
                          "E=\r\nBell=\r\n"));
    const QString example = FixturePath(QStringLiteral("example.xml"));

    // Station 2 gets another programme: a holiday moved from 25 to 24 December, the 08:00 alarm
    // moved to 08:05, the 12:00 alarm with another sound.
    Profile changed = *ReadProfileFile(example).profile;
    changed.Plan.SetDayType(12, SlotOfDate(2002, 12, 25).Row, dtWork);
    changed.Plan.PlaceRecord(12, SlotOfDate(2002, 12, 24).Row,
                             TDateStamp(2002, 12, 24, WeekdayOf(2002, 12, 24), dtHoliday));
    changed.Alarm(0, 1).Time = QStringLiteral("08:05");
    changed.Alarm(0, 2).Sound = 5;
    const QString changedPath = m_dir.filePath(QStringLiteral("changed.xml"));
    QVERIFY(WriteProfileFile(changed, changedPath));
    const QStringList common = line + QStringList{"--settings", ini};
    QCOMPARE(Cli(QStringList{"send", example, "--stations", "1"} + common, m_dir.path()).code, 0);
    QCOMPARE(Cli(QStringList{"send", changedPath, "--stations", "2"} + common, m_dir.path()).code,
             0);

    Run run = Cli(QStringList{"verify", example} + common);
    QCOMPARE(run.code, 1);
    QVERIFY2(run.out.contains(QStringLiteral(
                 "Field: 2002-12-25 是計劃檔的休假日, 站台不是\n"
                 "Field: 2002-12-24 是站台的休假日, 計劃檔不是\n"
                 "Field: 工作日定時 08:00 (音效 2「C」, 控制點關) 在站台是 08:05 (音效 2「C」, "
                 "控制點關)\n"
                 "Field: 工作日定時 12:00: 計劃檔是音效 0「A」, 站台是音效 5「Bell」\n")),
             qPrintable(run.out));
    // Each station is still named with the run that loaded what it holds.
    QVERIFY2(run.out.contains(QStringLiteral("Gate: 存有傳輸歷史中的 ")), qPrintable(run.out));
    QVERIFY2(run.out.contains(QStringLiteral("Field: 存有傳輸歷史中的 ")), qPrintable(run.out));

    run = Cli(QStringList{"verify", example, "--json"} + common);
    QCOMPARE(run.code, 1);
    QJsonParseError error;
    const QJsonArray stations = QJsonDocument::fromJson(run.out.toUtf8(), &error).array();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(run.out));
    QCOMPARE(stations.size(), 2);
    QVERIFY(stations[0].toObject()["holds"].toBool());
    QVERIFY(stations[0].toObject()["differences"].toArray().isEmpty());
    const QJsonObject field = stations[1].toObject();
    QCOMPARE(field["key"].toString(), QStringLiteral("2"));
    QVERIFY(!field["holds"].toBool());
    QCOMPARE(field["blocks"].toArray(), (QJsonArray{"1100", "1700", "1A00"}));
    QVERIFY(field["record"].toString().contains(QStringLiteral("changed")));
    const QJsonArray differences = field["differences"].toArray();
    QCOMPARE(differences.size(), 4);
    QCOMPARE(differences[0].toObject()["kind"].toString(), QStringLiteral("holiday-missing"));
    QCOMPARE(differences[0].toObject()["date"].toString(), QStringLiteral("2002-12-25"));
    // A table's alarms in the order of the day.
    QCOMPARE(differences[2].toObject()["kind"].toString(), QStringLiteral("alarm-moved"));
    QCOMPARE(differences[2].toObject()["station-time"].toString(), QStringLiteral("08:05"));
    QCOMPARE(differences[3].toObject()["station-sound"].toInt(), 5);

    // Station 1 read back, saved: the same image as the profile it was loaded from.
    const QString read = m_dir.filePath(QStringLiteral("read.xml"));
    run = Cli(QStringList{"read", read, "--station", "1", "--year", "2002", "--force"} + common);
    QCOMPARE(run.code, 0);
    QVERIFY2(run.out.contains(QStringLiteral("備註")), qPrintable(run.out));
    QCOMPARE(Cli({"image", read}).out, Cli({"image", example}).out);

    // A damaged list: a holiday list with a date 2002 does not have, alarm attributes one short
    // (what follows their terminator is left from before).
    std::unique_ptr<ILine> raw = sim.Open();
    QVERIFY(raw && raw->IsOpen());
    QCOMPARE(raw->SendFrame(RawWrite("02W1100", "01010230FFFF")), ILine::Sent::Queued);
    QCOMPARE(raw->SendFrame(RawWrite("02W1A00", "02FFFF02")), ILine::Sent::Queued);
    raw->Flush();
    raw->Close();
    run = Cli(QStringList{"read", read, "--station", "2", "--year", "2002", "--force"} + common);
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(QStringLiteral("休假日清單的「0230」不是 2002 年的日期")),
             qPrintable(run.err));
    QVERIFY2(run.err.contains(QStringLiteral("工作日有 2 筆時間, 卻有 1 筆屬性")),
             qPrintable(run.err));
    // What could be read is still there: 1 January and the alarm that has its attribute.
    const Profile partial = *ReadProfileFile(read).profile;
    QCOMPARE(partial.Plan.DatesOfType(dtHoliday).size(), size_t(1));
    QVERIFY(partial.Alarm(0, 1).Active);
    QCOMPARE(partial.Alarm(0, 1).Time.right(2), QStringLiteral("05"));
    QVERIFY(!partial.Alarm(0, 2).Active);
}

void TestCliReadBack::readRefuses()
{
    const TSimulatorProcess sim(
        {"--stations", "1,2", "--silent", "1", "--overlong", "2", "--no-pacing"});
    QVERIFY(!sim.Device().isEmpty());
    const QString none = m_dir.filePath(QStringLiteral("none.ini"));
    const QString out = m_dir.filePath(QStringLiteral("silent.xml"));
    const QString example = FixturePath(QStringLiteral("example.xml"));
    // A station that does not answer, or answers with more than a station can: nothing is
    // written, and the message says which.
    for (const auto &[station, cause] :
         {std::pair{"1", "第 1 筆資料沒有回應"}, std::pair{"2", "第 1 筆資料的回應太長"}}) {
        const Run run =
            Cli({"read", out, "--station", station, "--port", sim.Device(), "--settings", none});
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.contains(QStringLiteral("沒有寫出檔案: ") + QString::fromUtf8(cause)),
                 qPrintable(run.err));
        QVERIFY(!QFileInfo::exists(out));
    }
    Run run;
    // Bad usage, and an existing file without --force, before the line is opened.
    for (const QStringList &bad :
         {QStringList{"read", out, "--port", sim.Device()},
          QStringList{"read", out, "--station", "255", "--port", sim.Device()},
          QStringList{"read", out, "--station", "1", "--year", "0", "--port", sim.Device()},
          QStringList{"read", example, "--station", "1", "--port", sim.Device()}}) {
        run = Cli(bad);
        QVERIFY2(run.code == 2, qPrintable(bad.join(' ') + run.err));
    }
}

void TestCliReadBack::scan_data()
{
    QTest::addColumn<TSimLink>("link");
    QTest::newRow("serial") << TSimLink::Pty;
    QTest::newRow("gateway") << TSimLink::Tcp;
}

void TestCliReadBack::scan()
{
    QFETCH(TSimLink, link);
    const TSimulatorProcess sim({"--stations", "2,5", "--no-pacing"}, QString(), link);
    QVERIFY(!sim.Device().isEmpty());
    const QString none = m_dir.filePath(QStringLiteral("none.ini"));
    const QStringList where = link == TSimLink::Pty ? QStringList{"--port", sim.Device()}
                                                    : QStringList{"--tcp", sim.Device()};
    Run run = Cli(QStringList{"scan", "--from", "1", "--to", "6", "--settings", none} + where);
    QVERIFY2(run.code == 0, qPrintable(run.err));
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(int(lines.size()), 3);
    QVERIFY2(lines[0].startsWith(QStringLiteral("站台 2: ")) && lines[0].endsWith(" ms 回應"),
             qPrintable(lines[0]));
    QVERIFY2(lines[1].startsWith(QStringLiteral("站台 5: ")), qPrintable(lines[1]));
    QCOMPARE(lines[2], QStringLiteral("站號 1 到 6 找到 2 個站台: 2, 5"));
    QVERIFY2(run.err.contains(QStringLiteral("不寫入任何站台")), qPrintable(run.err));

    run = Cli(QStringList{"scan", "--to", "6", "--json", "--settings", none} + where);
    QCOMPARE(run.code, 0);
    const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(json["found"].toArray(), (QJsonArray{2, 5}));
    QCOMPARE(json["asked"].toInt(), 6);
    QCOMPARE(json["complete"].toBool(), true);
    QCOMPARE(json["waitMs"].toInt(), link == TSimLink::Pty ? 128 : 198);
    const QJsonObject first = json["answers"].toArray().first().toObject();
    QCOMPARE(first["station"].toInt(), 2);
    QCOMPARE(first["looksRight"].toBool(), true);
    QCOMPARE(first["answer"].toString(), QStringLiteral("02R1000\u0002FF"));
    QVERIFY(first["ms"].toInt() >= 0);
}

void TestCliReadBack::scanRefuses()
{
    const TSimulatorProcess sim({"--stations", "none", "--echo", "--no-pacing"});
    QVERIFY(!sim.Device().isEmpty());
    const QString none = m_dir.filePath(QStringLiteral("none.ini"));
    // An echoing line without stations: nothing found, and said so.
    Run run = Cli({"scan", "--to", "4", "--port", sim.Device(), "--settings", none});
    QCOMPARE(run.code, 1);
    QCOMPARE(run.out,
             QStringLiteral("站號 1 到 4 沒有找到站台: 請確認通訊埠、接線和站台的電源。\n"));
    // Stopped by a signal: the numbers asked so far, and the signal's exit code.
    const TSimulatorProcess three({"--stations", "3"});
    QProcess cli;
    cli.start(QStringLiteral(ORVEL_CLI), {"scan", "--port", three.Device(), "--settings", none});
    QByteArray out;
    while (!out.contains("\n") && cli.waitForReadyRead(10000))
        out += cli.readAllStandardOutput();
    ::kill(pid_t(cli.processId()), SIGINT);
    QVERIFY(cli.waitForFinished(10000));
    QCOMPARE(cli.exitCode(), 130);
    const QStringList lines =
        QString::fromUtf8(out + cli.readAllStandardOutput()).trimmed().split(QLatin1Char('\n'));
    QVERIFY2(lines.size() == 2 && lines[0].startsWith(QStringLiteral("站台 3: ")) &&
                 lines[1].startsWith(QStringLiteral("站號 1 到 ")) &&
                 lines[1].endsWith(QStringLiteral(" 找到 1 個站台: 3")) &&
                 !lines[1].contains(QStringLiteral(" 254 ")),
             qPrintable(lines.join('\n')));
    QVERIFY(cli.readAllStandardError().contains("收到訊號 2"));

    // Bad usage, before the line is opened.
    const struct
    {
        QStringList Arguments;
        const char *Message;
    } bad[] = {
        {{"scan", "--from", "0"}, "--from 要給 1 到 254 的站號"},
        {{"scan", "--to", "255"}, "--to 要給 1 到 254 的站號"},
        {{"scan", "--from", "x"}, "--from 要給 1 到 254 的站號"},
        {{"scan", "--from", "9", "--to", "3"}, "--from 不能大於 --to"},
        {{"scan", "--stations", "1"}, "--stations 是 send 和 verify 的選項"},
        {{"scan", "out.xml"}, "scan 的引數應為: 沒有檔案"},
        {{"scan", "--port", sim.Device(), "--tcp", "127.0.0.1:1"}, "只能給其中一個"},
        {{"stats", FixturePath(QStringLiteral("example.xml")), "--to", "3"}, "--to 是 scan 的選項"},
    };
    for (const auto &[arguments, message] : bad) {
        run = Cli(arguments + QStringList{"--settings", none});
        QVERIFY2(run.code == 2 && run.err.contains(QString::fromUtf8(message)),
                 qPrintable(arguments.join(' ') + ": " + run.err));
    }
}

void TestCliReadBack::readNeverReplacesAFileThatAppears()
{
    // The simulator answers at the line's speed, so the nine reads take a while.
    const TSimulatorProcess sim({"--stations", "1"});
    QVERIFY(!sim.Device().isEmpty());
    const QString none = m_dir.filePath(QStringLiteral("none.ini"));
    const QString out = m_dir.filePath(QStringLiteral("appears.xml"));
    QProcess read;
    read.setReadChannel(QProcess::StandardError);
    read.start(QStringLiteral(ORVEL_CLI),
               {"read", out, "--station", "1", "--port", sim.Device(), "--settings", none});
    QByteArray said;
    while (!said.contains(QStringLiteral("讀回第 2 / 9 筆資料").toUtf8()) &&
           read.state() != QProcess::NotRunning && read.waitForReadyRead(20000))
        said += read.readAllStandardError();
    // Another program makes the file while the station is read.
    QVERIFY2(WriteAll(out, "mine"), said.constData());
    QVERIFY(read.waitForFinished(60000));
    said += read.readAllStandardError();
    QCOMPARE(read.exitCode(), 1);
    QVERIFY2(QString::fromUtf8(said).contains(QStringLiteral("在讀取站台時出現了")),
             said.constData());
    QCOMPARE(ReadAll(out), QByteArray("mine"));
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Hidden | QDir::Files).filter("appears"),
             QStringList{"appears.xml"});

    // What can never take a profile is refused before any read, --force or not.
    const Run run = Cli({"read", m_dir.path(), "--station", "1", "--port", sim.Device(),
                         "--settings", none, "--force"});
    QCOMPARE(run.code, 2);
    QVERIFY2(run.err.contains(QStringLiteral("資料夾")) &&
                 !run.err.contains(QStringLiteral("讀回第")),
             qPrintable(run.err));
}

void TestCliReadBack::verifyOfAStationAnsweringInLowerCase()
{
    const TSimulatorProcess sim({"--stations", "1", "--lowercase", "1", "--no-pacing"});
    QVERIFY(!sim.Device().isEmpty());
    const QString none = m_dir.filePath(QStringLiteral("none.ini"));
    const QString example = FixturePath(QStringLiteral("example.xml"));
    const QStringList common{"--stations", "1", "--port", sim.Device(), "--settings", none};
    QCOMPARE(Cli(QStringList{"send", example} + common, m_dir.path()).code, 1);
    // The blocks with hex letters differ as written; the programme is the same: said once.
    const Run run = Cli(QStringList{"verify", example} + common);
    QCOMPARE(run.code, 1);
    QVERIFY2(run.out.contains(QStringLiteral("1: 站台以小寫字母寫十六進位數字")) &&
                 !run.out.contains(QStringLiteral("報時")),
             qPrintable(run.out));
}
#endif

QTEST_GUILESS_MAIN(TestCliReadBack)
#include "tst_clireadback.moc"
