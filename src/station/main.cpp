// orvel-station: plays one or more stations on a serial device, on a pseudo-terminal pair it
// creates, or behind a simulated network gateway on a TCP port (it prints the device or host:port
// to connect to as its first line), for testing without hardware.

#include "simulator.h"

#include "line/serialport.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <memory>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace {

// Expands a comma-separated list of numbers and ranges in the order given: "1,2,5-8" gives 1, 2,
// 5, 6, 7, 8. Repeats are kept and numbers must lie in 0 to 255. An empty text gives an empty list
// with *ok true, so the caller has to test for emptiness itself.
QList<int> ParseStations(const QString &text, bool *ok)
{
    QList<int> stations;
    *ok = true;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList range = part.split(QLatin1Char('-'));
        // b starts true because only a part with two ends sets it; a single number such as "7"
        // takes first as last too.
        bool a = false, b = true;
        const int first = range[0].toInt(&a);
        const int last = range.size() == 2 ? range[1].toInt(&b) : first;
        // "5-" leaves an empty second text, which is no number, and "1-2-3" splits into three. One
        // such part fails the whole list instead of being skipped.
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
    // "7:1100,1A00" calls add(7, "1100,1A00") and plain "7" calls add(7, ""). Values ahead of a
    // bad one have been added by the time this returns false, so the caller must then discard the
    // result.
    for (const QString &value : values) {
        const int colon = int(value.indexOf(QLatin1Char(':')));
        bool ok = false;
        // Without a colon the position is -1, for which left() returns the whole text, so "7"
        // still parses.
        const int station = value.left(colon).toInt(&ok);
        if (!ok || !add(station, colon < 0 ? QString() : value.mid(colon + 1)))
            return false;
    }
    return true;
}

// "1700,1A00": hex block addresses added to the set; false when one is no hex or none is given.
bool AddAddresses(QSet<int> &addresses, const QString &list)
{
    for (const QString &a : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool hex = false;
        // The digits are hex without needing a prefix: "1700" is stored as 5888, the number the
        // simulator gets from the same four digits in a frame.
        addresses << a.toInt(&hex, 16);
        if (!hex)
            return false;
    }
    // A value such as "1" or "1:" names a station but no block, which would have no effect, so it
    // counts as an error.
    return !list.isEmpty();
}

#ifndef Q_OS_WIN
// Creates a pseudo-terminal pair in raw mode; returns the master descriptor and the slave's path.
// The slave stays open here too, so the pair outlives the computer's side closing and reopening.
int OpenPty(QString *slavePath, int *slaveFd)
{
    // O_NOCTTY keeps the new terminal from becoming this process's controlling terminal.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        return -1;
    *slavePath = QString::fromLocal8Bit(ptsname(master));
    *slaveFd = ::open(ptsname(master), O_RDWR | O_NOCTTY);
    // In the default line mode the terminal would echo input, hold it until a line ends and take
    // EOT as end of file. Raw mode passes the frames' control characters through unchanged in both
    // directions.
    termios raw{};
    tcgetattr(*slaveFd, &raw);
    cfmakeraw(&raw);
    tcsetattr(*slaveFd, TCSANOW, &raw);
    // RunOnPty writes in a loop until the buffer is full. With a blocking descriptor that last
    // write would stop the event loop, and with it reading and the answer timers.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    return master;
}
#endif

// What the command line asks for.
struct TStationArguments
{
    TSimOptions Options;
    QString Device;     // a serial device; empty: a pseudo-terminal pair
    QString Link;       // a symbolic link to make to the pseudo-terminal
    QString Log;        // where the frames received are written; "-" for stdout
    int TcpPort = -1;   // serve the stations as a network gateway on this port (0: any free one)
    int CloseAfter = 0; // over TCP: drop each connection after this many frames (0: never)
    bool CloseAtAccept = false; // over TCP: close each connection as soon as it is accepted
};

// Reads the command line; false with the reason in *error.
bool ParseArguments(const QCoreApplication &app, TStationArguments *arguments, QString *error)
{
    // The values are checked one after another and the first bad one returns, leaving *arguments
    // partly filled; it is usable only after true.
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Plays ORVEL bell and clock stations on a serial line, for tests and training.\n"
        "Without --device it creates a pseudo-terminal pair and prints the device to connect to."));
    parser.addHelpOption();
    // value() returns this default when the option is not given, so the checks below need no
    // separate case for a missing option.
    const QCommandLineOption stationsOpt(
        "stations", "Station numbers, e.g. 1,2,5-8 (default 1); none for a line without any.",
        "LIST", "1");
    const QCommandLineOption deviceOpt(
        "device", "Use this serial device instead of a pseudo-terminal.", "PATH");
    const QCommandLineOption linkOpt(
        "link", "Also make a symbolic link to the pseudo-terminal here.", "PATH");
    const QCommandLineOption baudOpt("baud", "Line speed for pacing (default 9600).", "BAUD",
                                     "9600");
    const QCommandLineOption noPacingOpt("no-pacing",
                                         "Answer at once instead of at the line's speed.");
    // The repeatable options are read with values(), which returns each occurrence; the others
    // with value(), which returns the last one.
    const QCommandLineOption silentOpt("silent", "This station never answers (repeatable).",
                                       "STATION");
    const QCommandLineOption lowerOpt(
        "lowercase", "This station answers in lower-case hex (repeatable).", "STATION");
    const QCommandLineOption overlongOpt(
        "overlong", "This station answers with more characters than a station can (repeatable).",
        "STATION");
    const QCommandLineOption corruptOpt(
        "corrupt", "Corrupt the answer for blocks, e.g. 1:1700,1A00.", "STATION:ADDR");
    const QCommandLineOption missOpt("miss-broadcast",
                                     "This station misses the writes to FF of blocks, e.g. 2:1700.",
                                     "STATION:ADDR");
    const QCommandLineOption delayOpt("delay", "Delay this station's answers, e.g. 1:6000.",
                                      "STATION:MS");
    const QCommandLineOption dropOpt("drop", "Drop this share of answers at random (0 to 1).",
                                     "RATE", "0");
    const QCommandLineOption seedOpt("seed", "Seed of the random drops.", "N", "1");
    const QCommandLineOption headerOpt("extra-header",
                                       "Characters sent between SOH and the header.", "TEXT");
    const QCommandLineOption noiseOpt("noise", "Send stray bytes between frames.");
    const QCommandLineOption echoOpt(
        "echo", "Send every byte received straight back, as an echoing RS-485 adapter does.");
    const QCommandLineOption garbageOpt(
        "garbage", "Send bytes of the frames' alphabet all the time, as a far end that is no "
                   "station does.");
    const QCommandLineOption answersAllOpt(
        "answers-all",
        "This station answers every read, whatever station it names, with its own header in "
        "lower case.",
        "STATION");
    const QCommandLineOption closeAtAcceptOpt(
        "close-at-accept", "Over TCP: accept each connection and close it at once.");
    const QCommandLineOption logOpt("log", "Write the frames received to this file (- for stdout).",
                                    "FILE");
    const QCommandLineOption tcpOpt(
        "tcp",
        "Serve the stations as a network gateway does, raw bytes over TCP on this port of the "
        "loopback address (0: any free port); prints host:port to connect to.",
        "PORT");
    const QCommandLineOption closeAfterOpt(
        "close-after", "Over TCP: drop the connection after this many frames.", "N", "0");
    parser.addOptions({stationsOpt,   deviceOpt,  linkOpt,    baudOpt,       noPacingOpt,
                       silentOpt,     lowerOpt,   corruptOpt, delayOpt,      dropOpt,
                       seedOpt,       headerOpt,  noiseOpt,   logOpt,        tcpOpt,
                       closeAfterOpt, missOpt,    echoOpt,    answersAllOpt, closeAtAcceptOpt,
                       garbageOpt,    overlongOpt});
    // process() ends the program itself for --help, an unknown option or a missing value, so the
    // code below runs only for a command line the parser accepts.
    parser.process(app);

    TSimOptions &options = arguments->Options;
    bool ok = false;
    // "none": a line without any station (with --echo, an echoing adapter alone).
    const bool none = parser.value(stationsOpt) == QLatin1String("none");
    // For "none" the parse is skipped and ok stays false, which is why the check after it tests
    // none first.
    options.Stations = none ? QList<int>{} : ParseStations(parser.value(stationsOpt), &ok);
    if (!none && (!ok || options.Stations.isEmpty())) {
        *error = QStringLiteral("bad --stations");
        return false;
    }
    options.Baud = parser.value(baudOpt).toInt(&ok);
    // The simulator divides by the baud rate to get the time of one character, so zero must not
    // get through.
    if (!ok || options.Baud < 50) {
        *error = QStringLiteral("bad --baud");
        return false;
    }
    options.Pacing = !parser.isSet(noPacingOpt);
    // The || chain stops at the first option that fails, and one message covers them all. Options
    // that only name stations ignore the text after a colon.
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
        !ParseStationMap(parser.values(overlongOpt),
                         [&](int s, const QString &) {
                             options.Overlong << s;
                             return true;
                         }) ||
        !ParseStationMap(
            parser.values(corruptOpt),
            [&](int s, const QString &list) { return AddAddresses(options.Corrupt[s], list); }) ||
        !ParseStationMap(parser.values(missOpt),
                         [&](int s, const QString &list) {
                             // operator[] creates the station's set on first use, so 2:1700 and
                             // 2:1A00 given separately end up in one set.
                             return AddAddresses(options.MissBroadcast[s], list);
                         }) ||
        !ParseStationMap(parser.values(delayOpt), [&](int s, const QString &ms) {
            bool number = false;
            // "1:6000" stores 6000 milliseconds for station 1; "1" alone passes an empty text
            // here, which is no number and is refused.
            options.DelayMs[s] = ms.toInt(&number);
            return number;
        })) {
        *error =
            QStringLiteral("bad --silent, --lowercase, --overlong, --corrupt, --miss-broadcast or "
                           "--delay");
        return false;
    }
    options.DropRate = parser.value(dropOpt).toDouble(&ok);
    // Both ends are allowed: 0 turns dropping off, and 1 drops every answer, because the random
    // number it is compared with stays below 1.
    if (!ok || options.DropRate < 0 || options.DropRate > 1) {
        *error = QStringLiteral("bad --drop");
        return false;
    }
    options.Seed = parser.value(seedOpt).toUInt();
    options.ExtraHeader = parser.value(headerOpt).toLatin1();
    options.Noise = parser.isSet(noiseOpt);
    options.Echo = parser.isSet(echoOpt);
    options.Garbage = parser.isSet(garbageOpt);
    // This check needs options.Stations, so it has to come after the station list is parsed.
    // Without the option AnswersAll keeps its 0, which means that no station does this.
    if (parser.isSet(answersAllOpt)) {
        options.AnswersAll = parser.value(answersAllOpt).toInt(&ok);
        if (!ok || !options.Stations.contains(options.AnswersAll)) {
            *error = QStringLiteral("bad --answers-all (one of the --stations)");
            return false;
        }
    }
    arguments->CloseAtAccept = parser.isSet(closeAtAcceptOpt);
    if (parser.isSet(tcpOpt)) {
        arguments->TcpPort = parser.value(tcpOpt).toInt(&ok);
        // main() picks TCP ahead of a device, so giving both is refused rather than letting the
        // device be ignored. Without --tcp the port keeps its -1, by which main() tells that TCP
        // was not asked for.
        if (!ok || arguments->TcpPort < 0 || arguments->TcpPort > 65535 ||
            parser.isSet(deviceOpt)) {
            *error = QStringLiteral("bad --tcp (a port from 0 to 65535, without --device)");
            return false;
        }
    }
    arguments->CloseAfter = parser.value(closeAfterOpt).toInt(&ok);
    if (!ok || arguments->CloseAfter < 0) {
        *error = QStringLiteral("bad --close-after");
        return false;
    }
    arguments->Device = parser.value(deviceOpt);
    arguments->Link = parser.value(linkOpt);
    arguments->Log = parser.value(logOpt);
    return true;
}

// Plays the stations on a serial device until the program is ended.
int RunOnDevice(QCoreApplication &app, const TStationArguments &arguments,
                const TStationSimulator::Logger &logger, QString *error)
{
    // The application object owns the port and deletes it at the end.
    auto *port = new TSerialPort(arguments.Device, &app);
    port->setBaudRate(arguments.Options.Baud);
    port->setFlowControl(TSerialPort::NoFlowControl);
    if (!port->open(QIODevice::ReadWrite)) {
        *error = QStringLiteral("cannot open %1: %2").arg(port->portName(), port->errorString());
        return 2;
    }
    // The writer passes bytes straight to the port; pacing and delays come from the simulator's
    // timers, which run only inside app.exec().
    auto *sim = new TStationSimulator(
        arguments.Options, [port](const QByteArray &b) { port->write(b); }, logger);
    QObject::connect(port, &TSerialPort::readyRead, sim,
                     [port, sim] { sim->Receive(port->readAll()); });
    // Printed once the port is open and wired to the simulator, so a program that waits for this
    // line can start talking at once.
    QTextStream(stdout) << port->portName() << Qt::endl;
    return app.exec();
}

// Plays the stations behind a gateway in TCP server mode: one connection at a time, raw bytes both
// ways; a further connection waits until the one before has ended. The stations keep their
// memory across connections, as they do when a gateway reconnects.
int RunOnTcp(QCoreApplication &app, const TStationArguments &arguments,
             const TStationSimulator::Logger &logger, QString *error)
{
    auto *server = new QTcpServer(&app);
    // Binding to the loopback address keeps the stations reachable from this computer only. Port 0
    // lets the system choose a free port.
    if (!server->listen(QHostAddress::LocalHost, quint16(arguments.TcpPort))) {
        *error = QStringLiteral("cannot listen on port %1: %2")
                     .arg(arguments.TcpPort)
                     .arg(server->errorString());
        return 2;
    }
    // The socket being served, or null between connections. The lambdas below hold it and the
    // other locals by reference, so the event loop has to run inside this function.
    QTcpSocket *client = nullptr;
    auto *sim = new TStationSimulator(
        arguments.Options,
        [&client](const QByteArray &bytes) {
            // Answers are sent from timers and can fall due after the connection has ended; they
            // are then discarded.
            if (client)
                client->write(bytes);
        },
        logger);
    int framesBefore = 0; // frames of earlier connections
    // A std::function rather than a plain lambda, because the handler for the end of a connection
    // has to call it again by name.
    std::function<void()> serveNext;
    serveNext = [&] {
        // Runs on a new connection and again when one ends. While a client is served it does
        // nothing, and the newcomer stays in the server's queue.
        if (client || !server->hasPendingConnections())
            return;
        client = server->nextPendingConnection();
        // The simulator counts frames over its whole life, so each connection needs its own
        // starting point: with 5 frames before and --close-after 3, the drop comes when the total
        // reaches 8.
        framesBefore = sim->FramesReceived();
        if (arguments.CloseAtAccept) {
            logger(QStringLiteral("connection closed at accept"));
            client->disconnectFromHost();
        }
        // The socket is captured by value, since client may be null or another socket by the time
        // the handler runs.
        QObject::connect(client, &QTcpSocket::readyRead, sim, [&, socket = client] {
            sim->Receive(socket->readAll());
            // Malformed frames count too, as the simulator counts before it checks. The answer to
            // the last frame is still waiting on a timer here, so it is not among the bytes sent
            // before the drop.
            if (arguments.CloseAfter > 0 &&
                sim->FramesReceived() - framesBefore >= arguments.CloseAfter) {
                logger(
                    QStringLiteral("connection dropped after %1 frames").arg(arguments.CloseAfter));
                socket->disconnectFromHost();
            }
        });
        QObject::connect(client, &QTcpSocket::disconnected, server, [&, socket = client] {
            // deleteLater() because the socket is still emitting this signal; deleting it here
            // would destroy it under its own call.
            socket->deleteLater();
            if (client == socket)
                client = nullptr;
            // client has to be null by now, or this call would return without taking the waiting
            // connection.
            serveNext();
        });
    };
    QObject::connect(server, &QTcpServer::newConnection, server, [&] { serveNext(); });
    // serverPort() gives the port really in use, which matters when 0 was asked for.
    QTextStream(stdout) << "127.0.0.1:" << server->serverPort() << Qt::endl;
    return app.exec();
}

// Plays the stations on a pseudo-terminal pair it makes, printing the device to connect to.
int RunOnPty(QCoreApplication &app, const TStationArguments &arguments,
             const TStationSimulator::Logger &logger, QString *error)
{
#ifdef Q_OS_WIN
    // There is no posix_openpt() on Windows, so this way of running only reports what to do
    // instead.
    Q_UNUSED(app);
    Q_UNUSED(arguments);
    Q_UNUSED(logger);
    *error = QStringLiteral("give the serial device with --device");
    return 2;
#else
    QString slave;
    int slaveFd = -1;
    const int master = OpenPty(&slave, &slaveFd);
    if (master < 0) {
        *error = QStringLiteral("cannot create a pseudo-terminal");
        return 2;
    }
    if (!arguments.Link.isEmpty()) {
        // QFile::link() does not replace an existing name, so a link left by an earlier run has to
        // go first.
        QFile::remove(arguments.Link);
        if (!QFile::link(slave, arguments.Link)) {
            *error = QStringLiteral("cannot link %1").arg(arguments.Link);
            return 2;
        }
    }
    // The pair's buffer holds a few kilobytes. The rest of a write that does not fit waits until
    // the computer's side has read, so that a long answer arrives whole; a write that comes while
    // one waits is dropped, as bytes nobody reads were always dropped (a line without a listener,
    // garbage sent all the time).
    const auto pending = std::make_shared<QByteArray>();
    auto *writable = new QSocketNotifier(master, QSocketNotifier::Write, &app);
    // A write notifier fires for as long as the descriptor can take bytes, so it is on only while
    // something waits; otherwise it would keep the event loop spinning.
    writable->setEnabled(false);
    const auto drain = [master, pending, writable] {
        // Writes as much as fits and keeps the rest: if 4096 of 10000 bytes go out and the next
        // write fails, 5904 stay pending. The shared pointer lets the copies of this lambda work
        // on the same buffer.
        while (!pending->isEmpty()) {
            const ssize_t n = ::write(master, pending->constData(), size_t(pending->size()));
            if (n <= 0)
                break;
            pending->remove(0, n);
        }
        writable->setEnabled(!pending->isEmpty());
    };
    QObject::connect(writable, &QSocketNotifier::activated, &app, drain);
    auto *sim = new TStationSimulator(
        arguments.Options,
        [pending, drain](const QByteArray &bytes) {
            // Dropping the whole new write keeps the waiting one unbroken and stops the buffer
            // from growing while nobody reads.
            if (!pending->isEmpty())
                return;
            *pending = bytes;
            drain();
        },
        logger);
    auto *notifier = new QSocketNotifier(master, QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, sim, [master, sim] {
        char buffer[4096];
        // A read may end in the middle of a frame or hold several; the simulator keeps its frame
        // state between calls. Anything beyond 4096 bytes makes the notifier fire again.
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n > 0)
            sim->Receive(QByteArray(buffer, n));
    });
    QTextStream(stdout) << slave << Qt::endl;
    // The slave descriptor must stay open while the loop runs, so both are closed only after it.
    const int code = app.exec();
    ::close(slaveFd);
    ::close(master);
    return code;
#endif
}

} // namespace

// Exit code 2 stands for a bad command line, a log that cannot be opened or a line that cannot be
// set up; otherwise the event loop's code is returned.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvel-station"));
    QTextStream err(stderr);
    TStationArguments arguments;
    QString error;
    if (!ParseArguments(app, &arguments, &error)) {
        err << "orvel-station: " << error << Qt::endl;
        return 2;
    }
    QFile logFile;
    if (!arguments.Log.isEmpty()) {
        // "-" wraps the stdout stream that is already open. A named file is opened for appending,
        // so the lines of earlier runs stay.
        const bool opened = arguments.Log == QLatin1String("-")
                                ? logFile.open(stdout, QIODevice::WriteOnly)
                                : (logFile.setFileName(arguments.Log),
                                   logFile.open(QIODevice::WriteOnly | QIODevice::Append));
        if (!opened) {
            err << "orvel-station: cannot open the log " << arguments.Log << Qt::endl;
            return 2;
        }
    }
    const auto logger = [&logFile](const QString &line) {
        // Without --log the file was not opened, and the simulator's messages end here.
        if (logFile.isOpen()) {
            logFile.write(line.toUtf8() + '\n');
            // Flushing after each line lets a test that follows the log see an event as soon as it
            // is logged.
            logFile.flush();
        }
    };
    // TCP is tested first, then the device; with neither, a pseudo-terminal pair is made. The
    // chosen function runs the event loop and returns only when that ends or the set-up fails.
    const int code = arguments.TcpPort >= 0       ? RunOnTcp(app, arguments, logger, &error)
                     : arguments.Device.isEmpty() ? RunOnPty(app, arguments, logger, &error)
                                                  : RunOnDevice(app, arguments, logger, &error);
    if (!error.isEmpty())
        err << "orvel-station: " << error << Qt::endl;
    return code;
}
