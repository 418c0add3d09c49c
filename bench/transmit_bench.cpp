// Loads the default 2002 profile into 1 and into 10 simulated stations at 9600 baud and prints the
// run time divided by the time its characters need on the wire (10 bits a character, both
// directions). A ratio near 1 means the program adds no waits of its own. Each is measured
// sequentially and with broadcast loading, and the broadcast's share of the sequential time is
// printed beside the share the wire model gives.
//
// Then loading only what changed, into 10 stations that already hold a programme: unchanged, one
// changed block (an alarm's time) sent station by station, and the same with broadcast; each as
// a share of today's sequential send, beside the share the wire model gives.

#include "line/serialline.h"
#include "programme/stationimage.h"
#include "transmission/transmitrun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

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
        succeeded += line.contains(QStringLiteral(" 傳輸成功"));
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

// Loading only what changed into stations that hold held: every block read back from each
// station, then each block that differs written (once to all with broadcast) and read back again.
qint64 ChangedWireModel(const Profile &held, const Profile &profile, int count, bool broadcast)
{
    const StationImage before = BuildStationImage(held);
    qint64 characters = 0;
    for (int k = 0; const ImageBlock &block : BuildStationImage(profile)) {
        const qint64 read = 14 + 10 + 2 * block.ReadBackCount();
        characters += read * count;
        if (block.WrittenData() != before[k++].WrittenData())
            characters +=
                (10 + block.WrittenData().size()) * (broadcast ? 1 : count) + read * count;
    }
    return characters;
}

// The programme the stations hold before a run that loads only what changed (none: a run of
// today's kind into stations fresh from the factory), and the one loaded.
struct TCase
{
    std::optional<Profile> Held;
    Profile Loaded;
    bool Broadcast = false;
};

Profile Base()
{
    Profile profile = *NewProfile(2002);
    profile.Alarm(0, 1) = {true, QStringLiteral("08:00"), 2, false, QString()};
    return profile;
}

// The base with that alarm five minutes later: its time list alone differs.
Profile OneBlockChanged()
{
    Profile profile = Base();
    profile.Alarm(0, 1).Time = QStringLiteral("08:05");
    return profile;
}

TMeasured Measure(int count, const TCase &run, const QString &tracePath);

TMeasured Measure(int count, bool broadcast, const QString &tracePath)
{
    return Measure(count, TCase{std::nullopt, *NewProfile(2002), broadcast}, tracePath);
}

TMeasured Measure(int count, const TCase &run, const QString &tracePath)
{
    const bool broadcast = run.Broadcast;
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
    const Profile &profile = run.Loaded;
    if (run.Held) {
        // What the stations hold, loaded before and not measured.
        Quiet before;
        TTransmitRun load(line, before);
        load.SetBroadcast(true);
        if (!load.Send(*run.Held, stations, tracePath).AllSucceeded())
            return {};
    }
    const qint64 charactersBefore = line.BytesSent() + line.BytesReceived();
    Quiet report;
    QElapsedTimer timer;
    timer.start();
    TTransmitRun transmit(line, report);
    transmit.SetBroadcast(broadcast);
    transmit.SetChangedOnly(run.Held.has_value());
    transmit.Send(profile, stations, tracePath);
    const double seconds = timer.nsecsElapsed() / 1e9;
    const qint64 characters = line.BytesSent() + line.BytesReceived() - charactersBefore;
    const qint64 model = run.Held ? ChangedWireModel(*run.Held, profile, count, broadcast)
                                  : WireModel(profile, count, broadcast);
    if (model != characters)
        std::fprintf(stderr, "the wire model expects %lld characters\n",
                     static_cast<long long>(model));
    const double wire = characters * 10.0 / 9600.0;
    std::printf("%2d station%s%s%s: %6lld characters, wire %7.3f s, run %7.3f s, ratio %.4f, %d "
                "of %d succeeded\n",
                count, count == 1 ? " " : "s", broadcast ? " broadcast" : "",
                run.Held ? " only what changed" : "", static_cast<long long>(characters), wire,
                seconds, seconds / wire, report.succeeded, count);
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

// Loading only what changed into 10 stations, each case as a share of today's sequential send of
// the same profile, beside the wire model's share and the target.
bool CompareChanged(const QString &tracePath)
{
    constexpr int count = 10;
    const TMeasured today =
        Measure(count, TCase{std::nullopt, OneBlockChanged(), false}, tracePath);
    const double todayModel = double(WireModel(OneBlockChanged(), count, false));
    bool ok = today.Ok;
    const struct
    {
        const char *Name;
        TCase Run;
        double Target;
    } cases[] = {
        {"unchanged", {Base(), Base(), false}, 0.57},
        {"one changed block", {Base(), OneBlockChanged(), false}, 0.62},
        {"broadcast, one changed block", {Base(), OneBlockChanged(), true}, 0.60},
    };
    for (const auto &c : cases) {
        const TMeasured measured = Measure(count, c.Run, tracePath);
        const double model =
            double(ChangedWireModel(*c.Run.Held, c.Run.Loaded, count, c.Run.Broadcast)) /
            todayModel;
        const double ratio = today.Seconds > 0 ? measured.Seconds / today.Seconds : 0;
        std::printf("%2d stations, only what changed, %s / sequential: %.3f (wire model %.3f, "
                    "target <= %.2f)%s\n",
                    count, c.Name, ratio, model, c.Target, ratio <= c.Target ? "" : "  OVER");
        ok = ok && measured.Ok;
    }
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString trace = dir.filePath(QStringLiteral("DATA.LOG"));
    bool ok = Compare(1, trace);
    ok = Compare(10, trace) && ok;
    ok = CompareChanged(trace) && ok;
    return ok ? 0 : 1;
}
