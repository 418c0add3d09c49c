// orvel-cli walked in English, its commands one after another as a keeper's script would run them:
// nothing the program writes itself may be Chinese then. Chinese is allowed only where it is the
// user's own data: the remarks and alarm texts of the profiles the walk gives it.

#include "support/programrun.h"
#include "support/simulatorprocess.h"
#include "support/testfiles.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool IsCjk(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 0x2e80 && u <= 0x9fff) || (u >= 0xf900 && u <= 0xfaff) ||
           (u >= 0xff00 && u <= 0xffef);
}

// Every run of CJK characters in the text.
QSet<QString> CjkRuns(const QString &text)
{
    QSet<QString> runs;
    QString run;
    for (const QChar c : text + QLatin1Char(' ')) {
        if (IsCjk(c)) {
            run += c;
        } else if (!run.isEmpty()) {
            runs.insert(run);
            run.clear();
        }
    }
    return runs;
}

} // namespace

class TestCliWalk : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void offline_data();
    void offline();
#ifdef ORVEL_STATION
    void stations();
#endif

private:
    // Runs orvel-cli in the walk's folder, in English unless language says otherwise.
    TProgramRun Cli(const QStringList &arguments, const QString &language = QStringLiteral("en"));
    // Fails on a CJK run of the run's output that is no user data.
    void VerifyEnglish(const TProgramRun &run, const QStringList &arguments);
    QString Path(const QString &name) const
    {
        return m_dir.filePath(name);
    }

    QTemporaryDir m_dir;
    QSet<QString> m_userData;
};

void TestCliWalk::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("ORVEL_DATA_DIR", Path(QStringLiteral("data")).toLocal8Bit());
    qputenv("ORVEL_SETTINGS", Path(QStringLiteral("ORVEL.INI")).toLocal8Bit());
    QVERIFY(WriteAll(Path(QStringLiteral("ORVEL.INI")), "[Nodes]\r\n1=Gate\r\n2=Yard\r\n"));
    QVERIFY(QFile::copy(FixturePath(QStringLiteral("example.xml")),
                        Path(QStringLiteral("example.xml"))));
    // A new profile of the walk, with the remarks its plan gets.
    const TProgramRun made = Cli({"new", Path(QStringLiteral("new.xml")), "--year", "2027"});
    QCOMPARE(made.code, 0);
    for (const QString &profile : {QStringLiteral("example.xml"), QStringLiteral("new.xml")})
        m_userData += CjkRuns(QString::fromUtf8(ReadAll(Path(profile))));
}

TProgramRun TestCliWalk::Cli(const QStringList &arguments, const QString &language)
{
    TRunOptions options;
    options.workingDirectory = m_dir.path();
    options.environment = {{QStringLiteral("ORVEL_LANG"), language}};
    return RunProgram(QStringLiteral(ORVEL_CLI), arguments, options);
}

void TestCliWalk::VerifyEnglish(const TProgramRun &run, const QStringList &arguments)
{
    const QString said = run.out + run.err;
    // A command that succeeds may say nothing (pdf writes its file silently where no font warning
    // comes first, as under Windows); one that fails must say why.
    QVERIFY2(run.code == 0 || !said.trimmed().isEmpty(),
             qPrintable(arguments.join(QLatin1Char(' '))));
    for (const QString &cjk : CjkRuns(said))
        QVERIFY2(m_userData.contains(cjk),
                 qPrintable(QStringLiteral("orvel-cli %1: \"%2\" in\n%3")
                                .arg(arguments.join(QLatin1Char(' ')), cjk, said)));
}

void TestCliWalk::offline_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    const QString example = QStringLiteral("example.xml");
    QTest::newRow("help") << QStringList{"--help"} << 0;
    QTest::newRow("new over a file") << QStringList{"new", example} << 2;
    QTest::newRow("check") << QStringList{"check", example} << 1;
    // A new profile chimes only by day, so its check finds nothing to warn of.
    QTest::newRow("check of a new profile") << QStringList{"check", "new.xml"} << 0;
    QTest::newRow("day") << QStringList{"day", example, "2002-01-01", "--days", "3"} << 0;
    QTest::newRow("day outside the year") << QStringList{"day", example, "2003-01-01"} << 2;
    QTest::newRow("stats") << QStringList{"stats", "new.xml"} << 0;
    QTest::newRow("export") << QStringList{"export", example} << 0;
    QTest::newRow("image") << QStringList{"image", example} << 0;
    QTest::newRow("image refused")
        << QStringList{"image", FixturePath(QStringLiteral("loud.xml"))} << 1;
    QTest::newRow("unreadable profile")
        << QStringList{"stats", FixturePath(QStringLiteral("broken.xml"))} << 2;
    QTest::newRow("empty history") << QStringList{"history"} << 0;
#ifdef ORVEL_CLI_PDF
    QTest::newRow("pdf") << QStringList{"pdf", example, "out.pdf"} << 0;
#endif
    // The usage messages.
    QTest::newRow("no command") << QStringList{} << 2;
    QTest::newRow("unknown command") << QStringList{"print", example} << 2;
    QTest::newRow("no file") << QStringList{"stats"} << 2;
    QTest::newRow("a file too many") << QStringList{"history", example} << 2;
    QTest::newRow("option of others") << QStringList{"stats", example, "--json"} << 2;
    QTest::newRow("bad days") << QStringList{"day", example, "--days", "0"} << 2;
    QTest::newRow("bad year") << QStringList{"new", "x.xml", "--year", "soon"} << 2;
    QTest::newRow("two lines") << QStringList{"send", example, "--port", "1", "--tcp", "h:1"} << 2;
    QTest::newRow("no station") << QStringList{"read", "x.xml"} << 2;
}

void TestCliWalk::offline()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    const TProgramRun run = Cli(arguments);
    QCOMPARE(run.code, code);
    VerifyEnglish(run, arguments);
}

#ifdef ORVEL_STATION
// Against the simulator: a run made in Chinese and then everything in English, the history of
// both included. Station 2 answers the alarm block's read wrongly.
void TestCliWalk::stations()
{
    const TSimulatorProcess sim({"--stations", "1,2", "--no-pacing", "--corrupt", "2:1700"});
    QVERIFY(!sim.Device().isEmpty());
    const QString port = sim.Device();
    QCOMPARE(Cli({"send", "example.xml", "--port", port}, QStringLiteral("zh_TW")).code, 1);
    // And a record as a Chinese run with a silent station stores it.
    const QString history = Path(QStringLiteral("data/history.jsonl"));
    QJsonObject record = QJsonDocument::fromJson(ReadAll(history).trimmed()).object();
    QJsonArray stations = record.value(QStringLiteral("stations")).toArray();
    QCOMPARE(stations.size(), 2);
    stations[1] = QJsonObject{{"key", "2"},
                              {"description", "Yard"},
                              {"result", "傳輸失敗"},
                              {"differingBlocks", QJsonArray()},
                              {"reason", "第 3 筆資料沒有回應"}};
    record.insert(QStringLiteral("stations"), stations);
    QVERIFY(WriteAll(history, ReadAll(history) +
                                  QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n'));

    const QString synchronised = Path(QStringLiteral("timedatectl.txt"));
    QVERIFY(WriteAll(synchronised, "NTP=yes\nNTPSynchronized=yes\nServerName=ntp.example\n"));
    qputenv("ORVEL_TIME_STATUS", synchronised.toLocal8Bit());
    const QList<QPair<QStringList, int>> walk = {
        {{"send", "example.xml", "--port", port, "--stations", "1"}, 0},
        {{"send", "example.xml", "--port", port, "--changed"}, 1},
        {{"verify", "example.xml", "--port", port}, 1},
        {{"verify", "new.xml", "--port", port, "--stations", "1"}, 1},
        {{"read", "read.xml", "--station", "1", "--year", "2002", "--port", port}, 0},
        {{"sync-clock", "--require-ntp", "--port", port}, 0},
        {{"history"}, 0},
        {{"history", "--last", "1"}, 0},
    };
    for (const auto &[arguments, code] : walk) {
        const TProgramRun run = Cli(arguments);
        QVERIFY2(run.code == code, qPrintable(arguments.join(QLatin1Char(' ')) + run.err));
        VerifyEnglish(run, arguments);
        if (QTest::currentTestFailed())
            break;
        // The Chinese run's record, read in English: its result and reason in words of the reader.
        if (arguments == QStringList{"history"})
            QVERIFY2(run.out.contains(QStringLiteral("Yard (2): transmission failed (no answer "
                                                     "to block 3)")),
                     qPrintable(run.out));
    }
    qunsetenv("ORVEL_TIME_STATUS");
}
#endif

QTEST_GUILESS_MAIN(TestCliWalk)
#include "tst_cliwalk.moc"
