// orvel-cli and the files around a command: an output that is one of its inputs, the trace in
// the working folder, and inputs built to exhaust time or memory (held to bounds with ulimit -v).

#include "support/programrun.h"
#include "support/simulatorprocess.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

using Run = TProgramRun;

// orvel-cli with the arguments, in folder, with at most memoryKiB of address space when given.
Run Cli(const QStringList &arguments, const QString &folder = QString(), int memoryKiB = 0)
{
    TRunOptions options;
    options.workingDirectory = folder;
    options.memoryKiB = memoryKiB;
    options.timeoutMs = 60000;
    return RunProgram(QStringLiteral(ORVEL_CLI), arguments, options);
}

// Far below what reading the large inputs whole would take, well above what the program needs.
constexpr int MemoryKiB = 512 * 1024;

} // namespace

class TestCliFiles : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void outputOntoInput_data();
    void outputOntoInput();
    void dateWrittenWithSign();
    void portsAndRepeatedOptions_data();
    void portsAndRepeatedOptions();
    void calendarBombIsRefused();
    void entityBombIsRefused();
    void lastRunsOfAHugeHistory();
#ifdef ORVEL_STATION
    void traceNeverTakesAnotherFile_data();
    void traceNeverTakesAnotherFile();
#endif

private:
    QString Path(const QString &name) const
    {
        return m_dir->filePath(name);
    }
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_profile;
};

void TestCliFiles::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_profile = Path(QStringLiteral("p.xml"));
    QVERIFY(QFile::copy(FixturePath(QStringLiteral("example.xml")), m_profile));
    QVERIFY(WriteAll(Path(QStringLiteral("ORVEL.INI")), "[System]\r\n"));
    qputenv("ORVEL_SETTINGS", Path(QStringLiteral("ORVEL.INI")).toLocal8Bit());
    qputenv("ORVEL_DATA_DIR", Path(QStringLiteral("data")).toLocal8Bit());
#ifdef Q_OS_UNIX
    QVERIFY(QFile::link(m_profile, Path(QStringLiteral("link.pdf"))));
#endif
}

void TestCliFiles::outputOntoInput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("input");
#ifdef ORVEL_CLI_PDF
    QTest::newRow("pdf onto its profile") << QStringList{"pdf", "p.xml", "p.xml"} << "p.xml";
    QTest::newRow("pdf onto a link to its profile")
        << QStringList{"pdf", "p.xml", "link.pdf"} << "p.xml";
    QTest::newRow("pdf onto the settings")
        << QStringList{"pdf", "p.xml", "ORVEL.INI"} << "ORVEL.INI";
#endif
    QTest::newRow("new onto the profile it starts from")
        << QStringList{"new", "link.pdf", "--from", "p.xml", "--force"} << "p.xml";
    QTest::newRow("import of the profile into itself")
        << QStringList{"import", "p.xml", "link.pdf"} << "link.pdf";
    QTest::newRow("import onto the settings")
        << QStringList{"import", "ORVEL.INI", "p.xml", "--dry-run"} << "ORVEL.INI";
}

void TestCliFiles::outputOntoInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, input);
    for (QString &argument : arguments)
        if (argument.contains(QLatin1Char('.')))
            argument = Path(argument);
    const QByteArray profile = ReadAll(m_profile), settings = ReadAll(Path("ORVEL.INI"));
    const Run run = Cli(arguments);
    QCOMPARE(run.code, 2);
    QVERIFY2(run.err.contains(QDir::toNativeSeparators(Path(input))), qPrintable(run.err));
    QCOMPARE(ReadAll(m_profile), profile);
    QCOMPARE(ReadAll(Path("ORVEL.INI")), settings);
}

void TestCliFiles::dateWrittenWithSign()
{
    const Run run = Cli({"day", m_profile, "-2027-03-01"});
    QCOMPARE(run.code, 2);
    QVERIFY2(run.err.contains(QStringLiteral("「-2027-03-01」不是日期")), qPrintable(run.err));
}

void TestCliFiles::portsAndRepeatedOptions_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("says");
    QTest::newRow("stations twice")
        << QStringList{"--stations", "1", "--stations", "2"} << 2 << "--stations 只能給一次";
    QTest::newRow("port twice") << QStringList{"--port", "A", "--port", "B"} << 2
                                << "--port 只能給一次";
#ifdef Q_OS_LINUX
    QTest::newRow("the pseudo-terminal multiplexer")
        << QStringList{"--stations", "1", "--port", "/dev/ptmx"} << 2 << "/dev/ptmx 不是串列埠";
    QTest::newRow("a device but no terminal")
        << QStringList{"--stations", "1", "--port", "/dev/null"} << 2 << "/dev/null 不是串列埠";
    QTest::newRow("a file by its path")
        << QStringList{"--stations", "1", "--port", "./p.xml"} << 2 << "不是串列埠";
    // A name without a folder is one of the system's devices, never a file here.
    QTest::newRow("a file of the working folder")
        << QStringList{"--stations", "1", "--port", "p.xml"} << 1 << "/dev/p.xml";
#endif
}

void TestCliFiles::portsAndRepeatedOptions()
{
    QFETCH(QStringList, options);
    QFETCH(int, code);
    QFETCH(QString, says);
    const Run run = Cli(QStringList{"verify", "p.xml"} + options, m_dir->path());
    QCOMPARE(run.code, code);
    QVERIFY2(run.err.contains(says), qPrintable(run.err));
}

void TestCliFiles::calendarBombIsRefused()
{
#ifdef ORVEL_SANITIZED
    QSKIP("AddressSanitizer reserves more address space than the bound allows");
#endif
    // A thousand ten-year events repeated every day: some 110 KB that would expand to billions of
    // dates. The whole file's budget refuses it, in little memory, naming the event that reached
    // the budget.
    QByteArray ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
    for (int i = 0; i < 1000; ++i)
        ics += "BEGIN:VEVENT\r\nUID:" + QByteArray::number(i) +
               "\r\nDTSTART;VALUE=DATE:20020101\r\nDURATION:P3650D\r\n"
               "RRULE:FREQ=DAILY\r\nEND:VEVENT\r\n";
    ics += "END:VCALENDAR\r\n";
    QVERIFY(WriteAll(Path("bomb.ics"), ics));
    const QByteArray before = ReadAll(m_profile);
    const Run run = Cli({"import", m_profile, Path("bomb.ics")}, QString(), MemoryKiB);
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(QStringLiteral("行起的事件")) &&
                 run.err.contains(QStringLiteral("200000")),
             qPrintable(run.err));
    QCOMPARE(ReadAll(m_profile), before);
}

void TestCliFiles::entityBombIsRefused()
{
#ifdef ORVEL_SANITIZED
    QSKIP("AddressSanitizer reserves more address space than the bound allows");
#endif
    // A 6 MB profile whose remark refers 2,000,000 times to one 1,000-character entity: four
    // gigabytes of text once expanded. Refused in little memory, naming the line.
    QByteArray xml = "<!DOCTYPE KAVRO [<!ENTITY e \"" + QByteArray(1000, 'x') +
                     "\">]>\n<KAVRO><DESCRIPTION><YEAR Value=\"2002\"/></DESCRIPTION><CALENDAR>"
                     "<MONTH>1</MONTH><DATE Week=\"2\">1</DATE><TYPE>0</TYPE>\n<CAPTION>";
    xml += QByteArray("&e;").repeated(2000000);
    xml += "</CAPTION><COORD X=\"1\" Y=\"2\"/></CALENDAR></KAVRO>";
    QVERIFY(WriteAll(Path("bomb.xml"), xml));
    const Run run = Cli({"stats", Path("bomb.xml")}, QString(), MemoryKiB);
    QCOMPARE(run.code, 2);
    QVERIFY2(run.err.contains(QStringLiteral("第 3 行的實體參照超過 8192 個")),
             qPrintable(run.err));
}

void TestCliFiles::lastRunsOfAHugeHistory()
{
#ifdef ORVEL_SANITIZED
    QSKIP("AddressSanitizer reserves more address space than the bound allows");
#endif
    // Two gigabytes of history (a sparse file: a line of NUL bytes no record is that long) and
    // then the newest record: --last 1 reads only the end.
    const QString history = Path("data/history.jsonl");
    QVERIFY(QDir().mkpath(Path("data")));
    const QByteArray record =
        R"({"time":"2026-03-02T08:00:00+08:00","user":"u","computer":"c","profileFile":"","profileCaption":"newest","imageSha256":"ab","where":"/dev/ttyS0","link":"serial","loading":"sequential","stations":[]})"
        "\n";
    {
        QFile file(history);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(qint64(2) << 30));
        QVERIFY(file.seek(file.size()));
        QVERIFY(file.write("\n" + record) > 0);
    }
    const Run run = Cli({"history", "--last", "1"}, QString(), MemoryKiB);
    QCOMPARE(run.code, 0);
    QVERIFY2(run.out.contains(QStringLiteral("newest")), qPrintable(run.out + run.err));
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    QVERIFY(QFile::remove(history));
}

#ifdef ORVEL_STATION
void TestCliFiles::traceNeverTakesAnotherFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a link to the profile") << QStringLiteral("link");
    QTest::newRow("a pipe without a reader") << QStringLiteral("pipe");
}

void TestCliFiles::traceNeverTakesAnotherFile()
{
    // DATA.LOG is planted in the working folder: the run neither writes through it nor waits on
    // it, and its result and history record are those of any run.
    QFETCH(QString, kind);
    const QString trace = Path(QStringLiteral("DATA.LOG"));
    if (kind == QLatin1String("link"))
        QVERIFY(QFile::link(m_profile, trace));
    else
        QVERIFY(mkfifo(QFile::encodeName(trace).constData(), 0600) == 0);
    const TSimulatorProcess sim({"--stations", "1", "--no-pacing"});
    QVERIFY(!sim.Device().isEmpty());
    const QByteArray profile = ReadAll(m_profile);
    const Run run =
        Cli({"send", m_profile, "--port", sim.Device(), "--stations", "1"}, m_dir->path());
    QCOMPARE(run.code, 0);
    QVERIFY2(run.out.endsWith(QStringLiteral(" 1 傳輸成功\n")), qPrintable(run.out));
    QVERIFY2(run.err.contains(QStringLiteral("DATA.LOG")), qPrintable(run.err));
    QCOMPARE(ReadAll(m_profile), profile);
    QCOMPARE(Cli({"history", "--last", "1", "--json"}).out.count(QStringLiteral("傳輸成功")), 1);
}
#endif

QTEST_GUILESS_MAIN(TestCliFiles)
#include "tst_clifiles.moc"
