// orvel-station: plays one or more stations on a serial device, or on a pseudo-terminal pair it
// creates (it prints the device to connect to as its first line), for testing without hardware.

#include "simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QTextStream>

#include <cstdio>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace {

QList<int> ParseStations(const QString &text, bool *ok)
{
    QList<int> stations;
    *ok = true;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList range = part.split(QLatin1Char('-'));
        bool a = false, b = true;
        const int first = range[0].toInt(&a);
        const int last = range.size() == 2 ? range[1].toInt(&b) : first;
        if (!a || !b || range.size() > 2 || first < 0 || last > 255 || first > last) {
            *ok = false;
            return {};
        }
        for (int n = first; n <= last; ++n)
            stations << n;
    }
    return stations;
}

// "7" or "7:1100,1A00" style values: station -> list.
bool ParseStationMap(const QStringList &values,
                     const std::function<bool(int, const QString &)> &add)
{
    for (const QString &value : values) {
        const int colon = int(value.indexOf(QLatin1Char(':')));
        bool ok = false;
        const int station = value.left(colon).toInt(&ok);
        if (!ok || !add(station, colon < 0 ? QString() : value.mid(colon + 1)))
            return false;
    }
    return true;
}

#ifndef Q_OS_WIN
// Creates a pseudo-terminal pair in raw mode; returns the master descriptor and the slave's path.
// The slave stays open here too, so the pair outlives the computer's side closing and reopening.
int OpenPty(QString *slavePath, int *slaveFd)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        return -1;
    *slavePath = QString::fromLocal8Bit(ptsname(master));
    *slaveFd = ::open(ptsname(master), O_RDWR | O_NOCTTY);
    termios raw{};
    tcgetattr(*slaveFd, &raw);
    cfmakeraw(&raw);
    tcsetattr(*slaveFd, TCSANOW, &raw);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    return master;
}
#endif

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvel-station"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Plays ORVEL bell and clock stations on a serial line, for tests and training.\n"
        "Without --device it creates a pseudo-terminal pair and prints the device to connect to."));
    parser.addHelpOption();
    const QCommandLineOption stationsOpt("stations", "Station numbers, e.g. 1,2,5-8 (default 1).",
                                         "LIST", "1");
    const QCommandLineOption deviceOpt(
        "device", "Use this serial device instead of a pseudo-terminal.", "PATH");
    const QCommandLineOption linkOpt(
        "link", "Also make a symbolic link to the pseudo-terminal here.", "PATH");
    const QCommandLineOption baudOpt("baud", "Line speed for pacing (default 9600).", "BAUD",
                                     "9600");
    const QCommandLineOption noPacingOpt("no-pacing",
                                         "Answer at once instead of at the line's speed.");
    const QCommandLineOption silentOpt("silent", "This station never answers (repeatable).",
                                       "STATION");
    const QCommandLineOption lowerOpt(
        "lowercase", "This station answers in lower-case hex (repeatable).", "STATION");
    const QCommandLineOption corruptOpt(
        "corrupt", "Corrupt the answer for blocks, e.g. 1:1700,1A00.", "STATION:ADDR");
    const QCommandLineOption delayOpt("delay", "Delay this station's answers, e.g. 1:6000.",
                                      "STATION:MS");
    const QCommandLineOption dropOpt("drop", "Drop this share of answers at random (0 to 1).",
                                     "RATE", "0");
    const QCommandLineOption seedOpt("seed", "Seed of the random drops.", "N", "1");
    const QCommandLineOption headerOpt("extra-header",
                                       "Characters sent between SOH and the header.", "TEXT");
    const QCommandLineOption noiseOpt("noise", "Send stray bytes between frames.");
    const QCommandLineOption logOpt("log", "Write the frames received to this file (- for stdout).",
                                    "FILE");
    parser.addOptions({stationsOpt, deviceOpt, linkOpt, baudOpt, noPacingOpt, silentOpt, lowerOpt,
                       corruptOpt, delayOpt, dropOpt, seedOpt, headerOpt, noiseOpt, logOpt});
    parser.process(app);

    QTextStream err(stderr);
    auto usage = [&](const QString &message) {
        err << "orvel-station: " << message << Qt::endl;
        return 2;
    };
    TSimOptions options;
    bool ok = false;
    options.Stations = ParseStations(parser.value(stationsOpt), &ok);
    if (!ok || options.Stations.isEmpty())
        return usage(QStringLiteral("bad --stations"));
    options.Baud = parser.value(baudOpt).toInt(&ok);
    if (!ok || options.Baud < 50)
        return usage(QStringLiteral("bad --baud"));
    options.Pacing = !parser.isSet(noPacingOpt);
    if (!ParseStationMap(parser.values(silentOpt),
                         [&](int s, const QString &) {
                             options.Silent << s;
                             return true;
                         }) ||
        !ParseStationMap(parser.values(lowerOpt),
                         [&](int s, const QString &) {
                             options.LowerCase << s;
                             return true;
                         }) ||
        !ParseStationMap(parser.values(corruptOpt),
                         [&](int s, const QString &list) {
                             for (const QString &a :
                                  list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                                 bool hex = false;
                                 options.Corrupt[s] << a.toInt(&hex, 16);
                                 if (!hex)
                                     return false;
                             }
                             return !list.isEmpty();
                         }) ||
        !ParseStationMap(parser.values(delayOpt), [&](int s, const QString &ms) {
            bool number = false;
            options.DelayMs[s] = ms.toInt(&number);
            return number;
        }))
        return usage(QStringLiteral("bad --silent, --lowercase, --corrupt or --delay"));
    options.DropRate = parser.value(dropOpt).toDouble(&ok);
    if (!ok || options.DropRate < 0 || options.DropRate > 1)
        return usage(QStringLiteral("bad --drop"));
    options.Seed = parser.value(seedOpt).toUInt();
    options.ExtraHeader = parser.value(headerOpt).toLatin1();
    options.Noise = parser.isSet(noiseOpt);

    QFile logFile;
    if (parser.isSet(logOpt)) {
        const QString name = parser.value(logOpt);
        const bool opened = name == QLatin1String("-")
                                ? logFile.open(stdout, QIODevice::WriteOnly)
                                : (logFile.setFileName(name),
                                   logFile.open(QIODevice::WriteOnly | QIODevice::Append));
        if (!opened)
            return usage(QStringLiteral("cannot open the log %1").arg(name));
    }
    auto logger = [&](const QString &line) {
        if (logFile.isOpen()) {
            logFile.write(line.toUtf8() + '\n');
            logFile.flush();
        }
    };

    QTextStream out(stdout);
    if (parser.isSet(deviceOpt)) {
        auto *port = new QSerialPort(parser.value(deviceOpt), &app);
        port->setBaudRate(options.Baud);
        port->setFlowControl(QSerialPort::NoFlowControl);
        if (!port->open(QIODevice::ReadWrite))
            return usage(
                QStringLiteral("cannot open %1: %2").arg(port->portName(), port->errorString()));
        auto *sim = new TStationSimulator(
            options, [port](const QByteArray &b) { port->write(b); }, logger);
        QObject::connect(port, &QSerialPort::readyRead, sim,
                         [port, sim] { sim->Receive(port->readAll()); });
        out << port->portName() << Qt::endl;
        return app.exec();
    }
#ifdef Q_OS_WIN
    return usage(QStringLiteral("give the serial device with --device"));
#else
    QString slave;
    int slaveFd = -1;
    const int master = OpenPty(&slave, &slaveFd);
    if (master < 0)
        return usage(QStringLiteral("cannot create a pseudo-terminal"));
    if (parser.isSet(linkOpt)) {
        QFile::remove(parser.value(linkOpt));
        if (!QFile::link(slave, parser.value(linkOpt)))
            return usage(QStringLiteral("cannot link %1").arg(parser.value(linkOpt)));
    }
    auto *sim = new TStationSimulator(
        options,
        [master](const QByteArray &bytes) {
            qsizetype done = 0;
            while (done < bytes.size()) {
                const ssize_t n =
                    ::write(master, bytes.constData() + done, size_t(bytes.size() - done));
                if (n <= 0)
                    break;
                done += n;
            }
        },
        logger);
    auto *notifier = new QSocketNotifier(master, QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, sim, [master, sim] {
        char buffer[4096];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n > 0)
            sim->Receive(QByteArray(buffer, n));
    });
    out << slave << Qt::endl;
    const int code = app.exec();
    ::close(slaveFd);
    ::close(master);
    return code;
#endif
}
