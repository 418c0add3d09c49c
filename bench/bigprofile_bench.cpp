// What a big profile costs: the example profile laid out for this year (so the window opens on
// today, its remark shown) with a long remark on every date, made 1, 4 and 8 MB large (8 MB is
// the most the reader takes), against the same profile with its usual remarks. Each figure is the
// median of several runs and is given above the same run on the example, so the start of the
// program does not count, with its growth per MB of file:
//   - orvel-cli stats (reading only), CPU, beside xmllint --noout on the same file (where xmllint
//     is installed): target at most 1.3 times xmllint's;
//   - the profile window opened and painted (read, built, shown, grabbed), CPU: target at most
//     2 times xmllint's parse;
//   - orvel-cli export and day --days 365 --json, peak memory: target at most 2 times the file;
//   - orvel-cli pdf, CPU: target at most 1.3 times the example's run; also without the reading
//     (less the stats run of the same file), which shows whether drawing depends on the remarks.
// CPU time (user and system) rather than the clock, since the machine may be busy with other work.

#include "editor/profileform.h"
#include "profile/profilefile.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int Rounds = 9;

struct TRun
{
    double cpuMs = 0;
    double peakMiB = 0;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs a program with its output thrown away: CPU time and peak memory of the child.
TRun RunChild(const QStringList &command)
{
    std::vector<QByteArray> args;
    for (const QString &arg : command)
        args.push_back(arg.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage = {};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "failed: %s\n", qPrintable(command.join(u' ')));
    const auto ms = [](const timeval &t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return {ms(usage.ru_utime) + ms(usage.ru_stime), usage.ru_maxrss / 1024.0};
}

// Median CPU (ms) and median peak memory (MiB) of Rounds runs.
TRun Measure(const QStringList &command)
{
    std::vector<double> cpu, peak;
    for (int i = 0; i < Rounds; ++i) {
        const TRun run = RunChild(command);
        cpu.push_back(run.cpuMs);
        peak.push_back(run.peakMiB);
    }
    return {Median(cpu), Median(peak)};
}

double ProcessCpuMs()
{
    timespec t = {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Median CPU of opening the file in a profile window until it is painted.
double OpenWindow(const QString &path)
{
    std::vector<double> cpu;
    for (int i = 0; i < Rounds; ++i) {
        const double start = ProcessCpuMs();
        TProfileReadResult read = ReadProfileFile(path);
        if (!read.profile)
            qFatal("%s", qPrintable(read.error));
        TProfileForm form(std::move(*read.profile), path);
        form.resize(1280, 800);
        form.show();
        form.grab();
        cpu.push_back(ProcessCpuMs() - start);
    }
    return Median(cpu);
}

// The example with a remark of about the length that makes the file size bytes large.
bool WriteBigProfile(const Profile &example, qint64 size, const QString &path)
{
    Profile profile = example;
    const auto entries = profile.Plan.Entries();
    const QString words = QStringLiteral("全校校外教學與補行上課說明");
    qsizetype length = 0;
    QByteArray document;
    for (int attempt = 0; attempt < 2; ++attempt) { // once to learn the bytes per character
        for (const auto &entry : entries)
            profile.Plan.SetCaption(entry.Column, entry.Row,
                                    words.repeated(length / words.size() + 1).left(length));
        document.clear();
        QBuffer buffer(&document);
        buffer.open(QIODevice::WriteOnly);
        if (!WriteProfile(profile, buffer))
            return false;
        if (attempt == 0)
            length = (size - document.size()) / (3 * qsizetype(entries.size()));
    }
    QFile file(path);
    return document.size() <= MaxProfileFileSize && file.open(QIODevice::WriteOnly) &&
           file.write(document) == document.size();
}

struct TFigures
{
    double mib = 0;
    TRun stats, exportRun, day, pdf, xmllint;
    double window = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The offscreen platform warns about every window it shows.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type != QtWarningMsg || !text.contains(QLatin1String("propagateSizeHints")))
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    QTemporaryDir dir;
    qputenv("ORVEL_SETTINGS", dir.filePath(QStringLiteral("ORVEL.INI")).toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen"); // for orvel-cli pdf
    const QString cli = QStringLiteral(ORVEL_CLI), example = QStringLiteral(ORVEL_EXAMPLE);
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    TProfileReadResult read = ReadProfileFile(example);
    if (!read.profile || !read.profile->ChangeYear(QDate::currentDate().year()))
        qFatal("%s", qPrintable(read.error));
    const QString year = QString::number(read.profile->Year);

    QStringList files{dir.filePath(QStringLiteral("example.xml"))};
    if (!WriteProfileFile(*read.profile, files.first()))
        qFatal("cannot write %s", qPrintable(files.first()));
    for (const int mib : {1, 4, 8}) {
        files << dir.filePath(QStringLiteral("big%1.xml").arg(mib));
        // 8 MB: as large as the reader takes, with room for the document's end.
        if (!WriteBigProfile(*read.profile, mib * 1024 * 1024 - 16 * 1024, files.last()))
            qFatal("cannot write %s", qPrintable(files.last()));
    }
    OpenWindow(files.first()); // warms the fonts

    std::vector<TFigures> rows;
    for (const QString &file : files) {
        TFigures f;
        f.mib = QFileInfo(file).size() / (1024.0 * 1024.0);
        f.stats = Measure({cli, QStringLiteral("stats"), file});
        f.exportRun = Measure({cli, QStringLiteral("export"), file});
        f.day =
            Measure({cli, QStringLiteral("day"), file, year + QStringLiteral("-01-01"),
                     QStringLiteral("--days"), QStringLiteral("365"), QStringLiteral("--json")});
        f.pdf =
            Measure({cli, QStringLiteral("pdf"), file, dir.filePath(QStringLiteral("out.pdf"))});
        if (!xmllint.isEmpty())
            f.xmllint = Measure({xmllint, QStringLiteral("--noout"), file});
        f.window = OpenWindow(file);
        rows.push_back(f);
    }

    const TFigures &base = rows.front(), &big = rows.back();
    std::printf("the example %.0f KB; big profiles of %.2f, %.2f and %.2f MiB (%d runs each, "
                "medians, above the same run on the example)\n",
                base.mib * 1024, rows[1].mib, rows[2].mib, big.mib, Rounds);
    const double parse = big.xmllint.cpuMs - base.xmllint.cpuMs;
    const auto versus = [&](double value, double target) {
        if (xmllint.isEmpty())
            return QStringLiteral("xmllint is not installed");
        return QStringLiteral("xmllint's parse of the 8 MB file %1 ms: %2 x (target <= %3)")
            .arg(parse, 0, 'f', 1)
            .arg(value / parse, 0, 'f', 2)
            .arg(target);
    };
    auto stats = [](const TFigures &f) { return f.stats.cpuMs; };
    auto window = [](const TFigures &f) { return f.window; };
    auto exportPeak = [](const TFigures &f) { return f.exportRun.peakMiB; };
    auto dayPeak = [](const TFigures &f) { return f.day.peakMiB; };
    auto pdf = [](const TFigures &f) { return f.pdf.cpuMs; };
    auto line = [&](const char *what, auto figure, const char *unit, const QString &reference) {
        std::printf("%s:", what);
        for (size_t i = 1; i < rows.size(); ++i)
            std::printf(" %.0f MB %.1f %s%s", rows[i].mib, figure(rows[i]) - figure(base), unit,
                        i + 1 < rows.size() ? "," : ";");
        std::printf(" %+.2f %s per MB; %s\n",
                    (figure(big) - figure(rows[1])) / (big.mib - rows[1].mib), unit,
                    qPrintable(reference));
    };
    line("read only (stats), CPU", stats, "ms", versus(stats(big) - stats(base), 1.3));
    line("open in the window to painted, CPU", window, "ms",
         versus(window(big) - window(base), 2.0));
    line("export, peak memory", exportPeak, "MiB",
         QStringLiteral("%1 x the input (target <= 2)")
             .arg((exportPeak(big) - exportPeak(base)) / big.mib, 0, 'f', 2));
    line("day --days 365 --json, peak memory", dayPeak, "MiB",
         QStringLiteral("%1 x the input (target <= 2)")
             .arg((dayPeak(big) - dayPeak(base)) / big.mib, 0, 'f', 2));
    line("pdf, CPU", pdf, "ms",
         QStringLiteral("the example's run %1 ms; 8 MB %2 x the example (target <= 1.3); "
                        "without reading the file (pdf less stats of the same file) %3 x")
             .arg(pdf(base), 0, 'f', 1)
             .arg(pdf(big) / pdf(base), 0, 'f', 2)
             .arg((pdf(big) - stats(big)) / (pdf(base) - stats(base)), 0, 'f', 2));
    return 0;
}
