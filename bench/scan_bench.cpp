// Searches station numbers 1 to 254 for the stations on the line, with three stations present on
// the simulator paced as a 9600-baud line, and prints the time beside the wire model: what each
// question and answer carry, the line's speed and the wait for each silent number. Target: at
// most 60 s, with exactly the three stations found.

#include "line/serialline.h"
#include "transmission/stationscan.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QList<int> present{3, 77, 254};
    constexpr int From = 1, To = 254;
    constexpr double TargetSeconds = 60;
    QProcess sim;
    sim.start(QStringLiteral(ORVEL_STATION), {"--stations", "3,77,254"});
    if (!sim.waitForReadyRead(10000))
        return 1;
    const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();
    TSerialLine line;
    QString error;
    if (line.Open(device, &error) != TSerialLine::OpenResult::Opened) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    const TScanResult result = ScanStations(line, From, To);
    const double seconds = timer.nsecsElapsed() / 1e9;
    sim.kill();
    sim.waitForFinished();

    using namespace ScanWire;
    const int wait = ScanWaitMs(false);
    const int numbers = To - From + 1;
    const int silent = numbers - int(present.size());
    // A silent number costs its wait; a station its question and answer on the wire.
    const double model =
        (silent * double(wait) + present.size() * WireMs(ProbeCharacters + AnswerCharacters)) /
        1000.0;
    std::printf("scan: wire model: %d characters a question, %d an answer, %d baud (%d bits a "
                "character), wait %d ms for each silent number\n",
                ProbeCharacters, AnswerCharacters, Baud, BitsPerCharacter, wait);
    std::printf("scan %d-%d, %d stations present: %.2f s (wire model %.2f s, target <= %.0f s), "
                "%lld stations found%s\n",
                From, To, int(present.size()), seconds, model, TargetSeconds,
                static_cast<long long>(result.Found().size()),
                seconds <= TargetSeconds ? "" : "  OVER");
    const bool ok = result.Complete() && result.Found() == present && seconds <= TargetSeconds;
    if (!ok)
        std::fprintf(stderr, "scan: expected exactly the stations present, within the target\n");
    return ok ? 0 : 1;
}
