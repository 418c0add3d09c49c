// Loads the default 2002 profile into 1 and into 10 simulated stations at 9600 baud and prints the
// run time divided by the time its characters need on the wire (10 bits a character, both
// directions). A ratio near 1 means the program adds no waits of its own.

#include "link/stationimage.h"
#include "link/transmitrun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

class Quiet : public ITransmitReport
{
public:
    int lines = 0, succeeded = 0;
    void SetNoteText(int, const QString &) override {}
    void ClearLog() override {}
    void AddLogLine(const QString &line) override
    {
        ++lines;
        succeeded += line.endsWith(QStringLiteral("傳輸成功"));
    }
};

bool Measure(int count, const QString &tracePath)
{
    QProcess sim;
    sim.start(QStringLiteral(ORVEL_STATION), {"--stations", QStringLiteral("1-%1").arg(count)});
    if (!sim.waitForReadyRead(10000))
        return false;
    const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();
    TSerialLine line;
    QString error;
    if (line.Open(device, &error) != TSerialLine::OpenResult::Opened) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    QList<TStation> stations;
    for (int n = 1; n <= count; ++n)
        stations.append({QString::number(n), QStringLiteral("station %1").arg(n), true});
    const Profile profile = *NewProfile(2002);
    Quiet report;
    QElapsedTimer timer;
    timer.start();
    TTransmitRun(line, report).Send(profile, stations, tracePath);
    const double seconds = timer.nsecsElapsed() / 1e9;
    const qint64 characters = line.BytesSent() + line.BytesReceived();
    // The wire model: per block its write frame (10 + data), its read frame (14) and the answer
    // (SOH, 7 header characters, STX, two digits per byte read back, terminator included, EOT).
    qint64 model = 0;
    for (const ImageBlock &block : BuildStationImage(profile))
        model += 10 + block.WrittenData().size() + 14 + 10 + 2 * block.ReadBackCount();
    model *= count;
    if (model != characters)
        std::fprintf(stderr, "the wire model expects %lld characters\n",
                     static_cast<long long>(model));
    const double wire = characters * 10.0 / 9600.0;
    std::printf("%2d station%s: %6lld characters, wire %7.3f s, run %7.3f s, ratio %.4f, %d of %d "
                "succeeded\n",
                count, count == 1 ? " " : "s", static_cast<long long>(characters), wire, seconds,
                seconds / wire, report.succeeded, count);
    sim.kill();
    sim.waitForFinished();
    return report.succeeded == count;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString trace = dir.filePath(QStringLiteral("DATA.LOG"));
    bool ok = Measure(1, trace);
    ok = Measure(10, trace) && ok;
    return ok ? 0 : 1;
}
