// Loads the default 2002 profile into 1 and into 10 simulated stations at 9600 baud and prints the
// run time divided by the time its characters need on the wire (10 bits a character, both
// directions). A ratio near 1 means the program adds no waits of its own. Each is measured
// sequentially and with broadcast loading, and the broadcast's share of the sequential time is
// printed beside the share the wire model gives.

#include "link/serialline.h"
#include "link/transmitrun.h"
#include "programme/stationimage.h"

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
    void ShowStation(const QString &) override {}
    void ShowProgress(const QString &) override {}
    void ClearLog() override {}
    void AddLogLine(const QString &line) override
    {
        ++lines;
        succeeded += line.endsWith(QStringLiteral("傳輸成功"));
    }
};

struct TMeasured
{
    double Seconds = 0;
    bool Ok = false;
};

// The characters the wire carries for a run: per block its write frame (10 + data), then per
// station and block the read frame (14) and the answer (SOH, 7 header characters, STX, two digits
// per byte read back, terminator included, EOT). A sequential run writes each block to each
// station, a broadcast once to all.
qint64 WireModel(const Profile &profile, int count, bool broadcast)
{
    qint64 writes = 0, reads = 0;
    for (const ImageBlock &block : BuildStationImage(profile)) {
        writes += 10 + block.WrittenData().size();
        reads += 14 + 10 + 2 * block.ReadBackCount();
    }
    return (broadcast ? writes : writes * count) + reads * count;
}

TMeasured Measure(int count, bool broadcast, const QString &tracePath)
{
    QProcess sim;
    sim.start(QStringLiteral(ORVEL_STATION), {"--stations", QStringLiteral("1-%1").arg(count)});
    if (!sim.waitForReadyRead(10000))
        return {};
    const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();
    TSerialLine line;
    QString error;
    if (line.Open(device, &error) != TSerialLine::OpenResult::Opened) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return {};
    }
    QList<TStation> stations;
    for (int n = 1; n <= count; ++n)
        stations.append({QString::number(n), QStringLiteral("station %1").arg(n), true});
    const Profile profile = *NewProfile(2002);
    Quiet report;
    QElapsedTimer timer;
    timer.start();
    TTransmitRun run(line, report);
    run.SetBroadcast(broadcast);
    run.Send(profile, stations, tracePath);
    const double seconds = timer.nsecsElapsed() / 1e9;
    const qint64 characters = line.BytesSent() + line.BytesReceived();
    const qint64 model = WireModel(profile, count, broadcast);
    if (model != characters)
        std::fprintf(stderr, "the wire model expects %lld characters\n",
                     static_cast<long long>(model));
    const double wire = characters * 10.0 / 9600.0;
    std::printf("%2d station%s%s: %6lld characters, wire %7.3f s, run %7.3f s, ratio %.4f, %d of "
                "%d succeeded\n",
                count, count == 1 ? " " : "s", broadcast ? " broadcast" : "",
                static_cast<long long>(characters), wire, seconds, seconds / wire, report.succeeded,
                count);
    sim.kill();
    sim.waitForFinished();
    return {seconds, report.succeeded == count};
}

// The sequential run, then the broadcast one, and how long the broadcast takes for each second
// of the sequential run (target for 10 stations: at most 0.6), beside what the wire model says.
bool Compare(int count, const QString &tracePath)
{
    const TMeasured sequential = Measure(count, false, tracePath);
    const TMeasured broadcast = Measure(count, true, tracePath);
    const Profile profile = *NewProfile(2002);
    const double model =
        double(WireModel(profile, count, true)) / double(WireModel(profile, count, false));
    if (sequential.Seconds > 0)
        std::printf("%2d station%s: broadcast / sequential %.3f (wire model %.3f)\n", count,
                    count == 1 ? " " : "s", broadcast.Seconds / sequential.Seconds, model);
    return sequential.Ok && broadcast.Ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString trace = dir.filePath(QStringLiteral("DATA.LOG"));
    bool ok = Compare(1, trace);
    ok = Compare(10, trace) && ok;
    return ok ? 0 : 1;
}
