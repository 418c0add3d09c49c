// orvel-cli against the station simulator: verify in words and read back into a profile, over the
// pseudo-terminal and through the gateway.

#include "profile/profilefile.h"

#include "support/programrun.h"
#include "support/simulatorprocess.h"
#include "support/testfiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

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

class TestCliReadBack : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { qputenv("ORVEL_DATA_DIR", m_dir.filePath("data").toLocal8Bit()); }
#ifdef ORVEL_STATION
    void verifyAndReadBack_data();
    void verifyAndReadBack();
    void readRefuses();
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
    const TSimulatorProcess sim({"--stations", "1", "--silent", "1", "--no-pacing"});
    QVERIFY(!sim.Device().isEmpty());
    const QString none = m_dir.filePath(QStringLiteral("none.ini"));
    const QString out = m_dir.filePath(QStringLiteral("silent.xml"));
    const QString example = FixturePath(QStringLiteral("example.xml"));
    // A station that does not answer: nothing is written.
    Run run = Cli({"read", out, "--station", "1", "--port", sim.Device(), "--settings", none});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(QStringLiteral("沒有寫出檔案: 第 1 筆資料沒有回應")),
             qPrintable(run.err));
    QVERIFY(!QFileInfo::exists(out));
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
#endif

QTEST_GUILESS_MAIN(TestCliReadBack)
#include "tst_clireadback.moc"
