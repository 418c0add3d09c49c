// orvel-cli: the profile and station commands without windows, for scripts and unattended work.

#include "clicommands.h"

#include "language/language.h"
#include "settings/settingspath.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#ifdef ORVEL_CLI_PDF
#include <QGuiApplication>
#endif

#include <memory>

namespace {

// Every command with its argument and what it does: the help's list and its "command" line are
// both made from this table, so a new command shows up in both.
struct TCommandHelp
{
    // main compares the first positional argument with the same word, and the comparison is
    // case-sensitive.
    const char *Name;
    // Shown in the help only. How many arguments a command may have is checked in main, so a
    // change here needs the same change there.
    const char *Argument;
    const char *Summary;
};

// A row makes a command visible in the help but does not make it run: main compares names in its
// own chain of branches, so a new command needs a branch there too. Rows for code that only some
// builds contain stay inside the same #ifdef as that code.
constexpr TCommandHelp Commands[] = {
    {"export", "PROFILE.xml", "print the profile as one JSON object"},
    {"stats", "PROFILE.xml", "print the counts of work days, holidays and listed days"},
    {"image", "PROFILE.xml", "print the nine blocks of the station image"},
    {"day", "PROFILE.xml [DATE|today]",
     "print what the stations ring on a date [--days N] [--json]"},
#ifdef ORVEL_CLI_PDF
    {"pdf", "PROFILE.xml OUT.pdf", "write the printed programme as a PDF file"},
#endif
    {"import", "PROFILE.xml SOURCE",
     "import a calendar file into the plan [--as holiday|listed] [--dry-run]"},
    {"new", "OUT.xml", "write a new profile [--year Y] [--from PROFILE.xml] [--force]"},
    {"send", "PROFILE.xml",
     "load the profile into the stations [--port P | --tcp HOST:PORT] [--stations K1,K2] "
     "[--settings INI] [--broadcast]"},
    {"verify", "PROFILE.xml",
     "read every block back and tell whether each station holds the profile"},
    {"sync-clock", "",
     "set every station's clock from this computer's [--port P] [--settings INI]"
     " [--require-ntp]"},
    {"history", "", "print the transmission history, newest first [--last N] [--json]"},
};

QString CommandList()
{
    QString text = QStringLiteral("Commands:");
    for (const TCommandHelp &command : Commands) {
        // Name and argument are joined first so that the padding below covers both as one column.
        const QString call = QStringLiteral("%1 %2").arg(QLatin1String(command.Name),
                                                         QLatin1String(command.Argument));
        // The width -22 pads on the right: "new OUT.xml" has 11 characters and gets 11 spaces. A
        // longer call is not cut; "day PROFILE.xml [DATE|today]" has 28 and just pushes its
        // summary further right.
        text += QStringLiteral("\n  %1 %2")
                    .arg(call.trimmed(), -22)
                    .arg(QLatin1String(command.Summary));
    }
    return text;
}

QString CommandNames()
{
    QStringList names;
    for (const TCommandHelp &command : Commands)
        names << QLatin1String(command.Name);
    // The last name is taken out before the join, so commas stand only between the others and "or"
    // comes before the last. takeLast needs a list that is not empty, which the table guarantees.
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

// Prints the message with a pointer to the help and returns the exit code, so that main can refuse
// a command line in a single return statement.
int BadUsage(QTextStream &err, const QString &message)
{
    err << message << Qt::endl << "Run orvel-cli --help for the commands." << Qt::endl;
    return Cli::BadInput;
}

} // namespace

// The PDF is drawn with fonts and a painter: that takes a GUI application, here on no display.
// Any argument "pdf" gets one (harmless for the other commands).
std::unique_ptr<QCoreApplication> MakeApplication(int &argc, char *argv[])
{
#ifdef ORVEL_CLI_PDF
    // The kind of application has to be known before the parser exists, so the raw arguments are
    // searched, from 1 on because argv[0] is the program itself.
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "pdf") == 0) {
            // Must come before the constructor, because QGuiApplication picks its platform plugin
            // there. It replaces a value already set in the environment.
            qputenv("QT_QPA_PLATFORM", "offscreen");
            return std::make_unique<QGuiApplication>(argc, argv);
        }
    }
#endif
    // Qt keeps the reference to argc for the life of the application, which is why this function
    // takes argc by reference: a copy would be gone when it returns.
    return std::make_unique<QCoreApplication>(argc, argv);
}

int main(int argc, char *argv[])
{
    // Declared before the streams and the parser, so it is destroyed after them.
    const auto application = MakeApplication(argc, argv);
    QCoreApplication &app = *application;
    QCoreApplication::setApplicationName(QStringLiteral("orvel-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVEL_VERSION));
    // Both streams buffer. The commands get them by reference, and text not yet flushed is written
    // when they are destroyed at the end of main.
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("ORVEL profiles and stations from the command line.\n\n") + CommandList());
    parser.addHelpOption();
    parser.addVersionOption();
    // These two entries only feed the help text. The parser does not enforce the number of
    // positional arguments; main counts them itself.
    parser.addPositionalArgument(QStringLiteral("command"), CommandNames());
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("the profile file"));
    const QCommandLineOption yearOption(
        QStringLiteral("year"), QStringLiteral("Year of the new profile (default: this year)."),
        QStringLiteral("Y"));
    const QCommandLineOption fromOption(
        QStringLiteral("from"),
        QStringLiteral("Keep the alarm tables and chime hours of this profile."),
        QStringLiteral("PROFILE"));
    const QCommandLineOption forceOption(QStringLiteral("force"),
                                         QStringLiteral("Replace an existing file."));
    const QCommandLineOption portOption(
        QStringLiteral("port"),
        QStringLiteral(
            "Serial port: a device path, a number or COMn (default: the remembered one)."),
        QStringLiteral("P"));
    const QCommandLineOption stationsOption(
        QStringLiteral("stations"),
        QStringLiteral("Keys of the stations (default: every station of the settings)."),
        QStringLiteral("K1,K2"));
    const QCommandLineOption settingsOption(QStringLiteral("settings"),
                                            QStringLiteral("The settings file to use."),
                                            QStringLiteral("INI"));
    const QCommandLineOption tcpOption(
        QStringLiteral("tcp"),
        QStringLiteral("The stations are behind this network gateway (instead of a serial port)."),
        QStringLiteral("HOST:PORT"));
    const QCommandLineOption broadcastOption(
        QStringLiteral("broadcast"),
        QStringLiteral("send: write the blocks once to every station on the line, then read "
                       "each station back (every station of the settings must be sent to)."));
    const QCommandLineOption daysOption(
        QStringLiteral("days"), QStringLiteral("day: number of dates from DATE on (default 1)."),
        QStringLiteral("N"));
    const QCommandLineOption jsonOption(QStringLiteral("json"),
                                        QStringLiteral("day, history: print JSON for scripts."));
    const QCommandLineOption requireNtpOption(
        QStringLiteral("require-ntp"),
        QStringLiteral("sync-clock: send nothing unless this computer's clock is synchronised by "
                       "network time."));
    const QCommandLineOption lastOption(QStringLiteral("last"),
                                        QStringLiteral("history: only the N newest runs."),
                                        QStringLiteral("N"));
    // The parser accepts any of these with any command. A rule that ties an option to its command
    // has to be written as a check further down.
    parser.addOptions({yearOption, fromOption, forceOption, portOption, stationsOption,
                       settingsOption, daysOption, jsonOption, requireNtpOption, lastOption,
                       tcpOption, broadcastOption});
    const QCommandLineOption asOption(
        QStringLiteral("as"), QStringLiteral("What calendar events become: holiday or listed."),
        QStringLiteral("TYPE"));
    const QCommandLineOption dryRunOption(QStringLiteral("dry-run"),
                                          QStringLiteral("Print the changes, write nothing."));
    parser.addOptions({asOption, dryRunOption});

    // parse is used instead of process, which would print and end the program by itself. Here an
    // unknown option or a missing value comes back as false, and main keeps control of the exit
    // code.
    if (!parser.parse(app.arguments()))
        return BadUsage(err, parser.errorText());
    // Messages and log lines in the language of the settings file used (or of ORVEL_LANG).
    InstallTranslators(ChosenLanguage(parser.isSet(settingsOption) ? parser.value(settingsOption)
                                                                   : SettingsFilePath()));
    // Answered before the positional arguments are looked at, so --help works without a command,
    // and with one that command is not run.
    if (parser.isSet(QStringLiteral("help"))) {
        out << parser.helpText();
        out.flush();
        return Cli::Success;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        out << "orvel-cli " << ORVEL_VERSION << Qt::endl;
        return Cli::Success;
    }

    const QStringList args = parser.positionalArguments();
    if (args.isEmpty())
        return BadUsage(err, QStringLiteral("No command given."));
    const QString command = args.first();
    // The import branch returns in every case, so the test after it sees these options only
    // together with some other command.
    const bool importOptions = parser.isSet(asOption) || parser.isSet(dryRunOption);
    if (command == QLatin1String("import")) {
        // The command word is counted too: 3 means import, the profile and the calendar file. The
        // same holds for the counts below.
        if (args.size() != 3)
            return BadUsage(err, QStringLiteral("import takes a profile and a calendar file."));
        // Each isSet adds 0 or 1, while optionNames lists every option found. With "--as listed
        // --year 2002" there are 2 names against a sum of 1, so the call is refused; a repeated
        // --as fails the same way.
        if (parser.optionNames().size() != parser.isSet(asOption) + parser.isSet(dryRunOption))
            return BadUsage(err, QStringLiteral("import takes only --as and --dry-run."));
        // Without --as the value passed on is an empty string.
        return Cli::Import(args[1], args[2], parser.value(asOption), parser.isSet(dryRunOption),
                           out, err);
    }
    if (importOptions)
        return BadUsage(err, QStringLiteral("--as and --dry-run belong to import."));
    if (parser.isSet(requireNtpOption) && command != QLatin1String("sync-clock"))
        return BadUsage(err, QStringLiteral("--require-ntp belongs to sync-clock."));
    // history is settled before the general --json check below, which lets that option through for
    // day alone.
    const bool history = command == QLatin1String("history");
    if (parser.isSet(lastOption) && !history)
        return BadUsage(err, QStringLiteral("--last belongs to history."));
    if (history) {
        if (args.size() != 1)
            return BadUsage(err, QStringLiteral("history takes no file."));
        // 0 means no limit to Cli::History, so a typed 0 is refused below instead of silently
        // printing every run.
        int last = 0;
        if (parser.isSet(lastOption)) {
            bool ok = false;
            last = parser.value(lastOption).toInt(&ok);
            // ok is also false for a number too large for int.
            if (!ok || last < 1)
                return BadUsage(err, QStringLiteral("--last takes a number of runs from 1 up."));
        }
        return Cli::History(last, parser.isSet(jsonOption), out, err);
    }
    const bool clock = command == QLatin1String("sync-clock");
    const bool day = command == QLatin1String("day");
    if (!day && parser.isSet(daysOption))
        return BadUsage(err, QStringLiteral("--days belongs to day."));
    if (!day && parser.isSet(jsonOption))
        return BadUsage(err, QStringLiteral("--json belongs to day and history."));
        // Drawing the PDF needs the windows' libraries; a build without them has no such command.
#ifdef ORVEL_CLI_PDF
    const bool pdf = command == QLatin1String("pdf");
#else
    // A constant keeps the count checks below the same in both builds.
    const bool pdf = false;
#endif
    // Two arguments leave the date out, three include it.
    if (day && args.size() != 2 && args.size() != 3)
        return BadUsage(err, QStringLiteral("day takes a profile and at most one date."));
    if (pdf && args.size() != 3)
        return BadUsage(err, QStringLiteral("pdf takes a profile and the PDF file to write."));
    if (!day && !pdf && args.size() != (clock ? 1 : 2))
        return BadUsage(err, clock ? QStringLiteral("sync-clock takes no file.")
                                   : QStringLiteral("%1 takes exactly one file.").arg(command));
    // The counts checked above guarantee that args[1] exists for every command but sync-clock, so
    // this line must stay after them.
    const QString file = clock ? QString() : args[1];
    const bool newOptions =
        parser.isSet(yearOption) || parser.isSet(fromOption) || parser.isSet(forceOption);
    if (command != QLatin1String("new") && newOptions)
        return BadUsage(err, QStringLiteral("--year, --from and --force belong to new."));
    const bool stationCommand =
        clock || command == QLatin1String("send") || command == QLatin1String("verify");
    // --broadcast is left out because it belongs to send alone and has its own check below.
    const bool lineOptions = parser.isSet(portOption) || parser.isSet(stationsOption) ||
                             parser.isSet(settingsOption) || parser.isSet(tcpOption);
    if (!stationCommand && lineOptions)
        return BadUsage(
            err,
            QStringLiteral("--port, --tcp, --stations and --settings belong to send, verify and "
                           "sync-clock."));
    if (parser.isSet(portOption) && parser.isSet(tcpOption))
        return BadUsage(err, QStringLiteral("Give either --port or --tcp, not both."));
    if (parser.isSet(broadcastOption) && command != QLatin1String("send"))
        return BadUsage(err, QStringLiteral("--broadcast belongs to send."));
    if (clock && parser.isSet(stationsOption))
        return BadUsage(
            err,
            QStringLiteral("sync-clock speaks to every station at once; it takes no --stations."));
    Cli::TStationOptions station;
    // value gives an empty string for an option not given; for the port, that stands for the
    // remembered one.
    station.port = parser.value(portOption);
    // Empty parts are dropped, so "1,,2" names stations 1 and 2.
    station.stations = parser.value(stationsOption).split(QLatin1Char(','), Qt::SkipEmptyParts);
    // An empty list means every station to the station commands. Without this check "--stations ,"
    // would address all of them instead of none.
    if (parser.isSet(stationsOption) && station.stations.isEmpty())
        return BadUsage(err, QStringLiteral("--stations names no station: give keys such as 1,2."));
    station.settings = parser.value(settingsOption);
    station.tcp = parser.value(tcpOption);
    station.broadcast = parser.isSet(broadcastOption);
    if (day) {
        int days = 1;
        if (parser.isSet(daysOption)) {
            bool ok = false;
            days = parser.value(daysOption).toInt(&ok);
            // The upper limit of 366 covers a full leap year.
            if (!ok || days < 1 || days > 366)
                return BadUsage(err, QStringLiteral("--days takes a number from 1 to 366."));
        }
        // args.value(2) yields an empty string when no date was typed, where args[2] would read
        // past the end of the list.
        return Cli::Day(file, args.value(2), days, parser.isSet(jsonOption), out, err);
    }
#ifdef ORVEL_CLI_PDF
    // The count check above has made sure of the third argument.
    if (pdf)
        return Cli::Pdf(file, args[2], out, err);
#endif
    station.requireNtp = parser.isSet(requireNtpOption);
    if (command == QLatin1String("send"))
        return Cli::Send(file, station, out, err);
    if (command == QLatin1String("verify"))
        return Cli::Verify(file, station, out, err);
    if (clock)
        return Cli::SyncClock(station, out, err);

    if (command == QLatin1String("export"))
        return Cli::Export(file, out, err);
    if (command == QLatin1String("stats"))
        return Cli::Stats(file, out, err);
    if (command == QLatin1String("image"))
        return Cli::Image(file, out, err);
    if (command == QLatin1String("new")) {
        // 64 bits wide, so only text that is no whole number, or one beyond that range, fails
        // here. Whether the number makes sense as a year is not checked at this point.
        qint64 year = QDate::currentDate().year();
        if (parser.isSet(yearOption)) {
            bool ok = false;
            year = parser.value(yearOption).toLongLong(&ok);
            if (!ok)
                return BadUsage(err,
                                QStringLiteral("\"%1\" is no year.").arg(parser.value(yearOption)));
        }
        // An empty --from value stands for no profile to take over.
        return Cli::New(file, year, parser.value(fromOption), parser.isSet(forceOption), err);
    }
    // Reached when no branch above knew the name, which includes a known name in other letter
    // case, such as "Export".
    return BadUsage(err, QStringLiteral("Unknown command \"%1\".").arg(command));
}
