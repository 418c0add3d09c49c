// A request to stop a station command, as the system delivers it, stops its run as Ctrl+C does:
// the station being loaded is marked, the trace is written, and the exit code is that of SIGINT.
// On Windows the console's control handler is called as the system calls it (Ctrl+C, Ctrl+Break);
// on POSIX systems the signals are raised. tst_cli stops a whole orvel-cli process with signals.

#include "cli/stoprequest.h"
#include "profile/profile.h"
#include "programme/stationimage.h"
#include "transmission/transmitrun.h"

#include "support/fakeline.h"
#include "support/recordingreport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <csignal>
#include <functional>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// The block content a good station holds for a read frame, from the profile's image.
std::optional<QByteArray> Echo(const Profile &profile, const QByteArray &readFrame)
{
    const int address = readFrame.mid(4, 4).toInt(nullptr, 16);
    for (const ImageBlock &block : BuildStationImage(profile))
        if (block.Address == address)
            return block.WrittenData();
    return std::nullopt;
}

// Asks the run to stop as the system would; false when the request was not taken.
using TRequest = std::function<bool()>;

} // namespace

Q_DECLARE_METATYPE(TRequest)

class TestCliStop : public QObject
{
    Q_OBJECT
private slots:
    void stopsRun_data();
    void stopsRun();

private:
    QTemporaryDir m_dir;
};

void TestCliStop::stopsRun_data()
{
    QTest::addColumn<TRequest>("request");
    QTest::addColumn<int>("code");
#ifdef Q_OS_WIN
    QTest::newRow("Ctrl+C") << TRequest([] { return Cli::OnConsoleControl(CTRL_C_EVENT) != 0; })
                            << 130;
    QTest::newRow("Ctrl+Break") << TRequest([] {
        return Cli::OnConsoleControl(CTRL_BREAK_EVENT) != 0;
    }) << 130;
#else
    QTest::newRow("SIGINT") << TRequest([] { return std::raise(SIGINT) == 0; }) << 130;
    QTest::newRow("SIGTERM") << TRequest([] { return std::raise(SIGTERM) == 0; }) << 143;
    QTest::newRow("SIGHUP") << TRequest([] { return std::raise(SIGHUP) == 0; }) << 129;
#endif
}

void TestCliStop::stopsRun()
{
    QFETCH(TRequest, request);
    QFETCH(int, code);
    Cli::StopSignal = 0;
    Cli::CatchStopRequests();
    Profile profile = *NewProfile(2002);
    TFakeLine line;
    line.Answer = [&](const QByteArray &frame) { return Echo(profile, frame); };
    bool taken = false;
    line.AfterRead = [&] {
        if (line.Reads == 3)
            taken = request();
    };
    TRecordingReport report;
    TTransmitRun run(line, report);
    run.SetStopFlag(&Cli::StopSignal);
    const QString trace = m_dir.filePath(QStringLiteral("DATA.LOG"));
    QFile::remove(trace);
    const TTransmitResult result = run.Send(profile, {{"1", "A", true}, {"2", "B", true}}, trace);
    // The process goes on (it would have ended here without the handler) and the run stops.
    QVERIFY(taken);
    QVERIFY(result.Interrupted);
    QCOMPARE(WithoutTime(report.Log),
             (QStringList{"A 傳輸中斷", "傳輸中止: 收到停止要求", "B 未傳輸"}));
    QCOMPARE(line.Frames.size(), 6); // three blocks, nothing after the request
    QVERIFY(QFile(trace).size() > 0);
    QString said;
    QTextStream err(&said);
    QCOMPARE(Cli::InterruptedCode(err), code);
    QCOMPARE(said, QStringLiteral("收到訊號 %1, 已中止。\n").arg(code - 128));
}

QTEST_MAIN(TestCliStop)
#include "tst_clistop.moc"
