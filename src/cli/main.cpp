// orvel-cli: the profile and station commands without windows, for scripts and unattended work.

#include "commands.h"
#include "consoletext.h"

#include "language/language.h"
#include "settings/settingspath.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#ifdef ORVEL_CLI_PDF
#include "offscreenfonts.h"

#include <QGuiApplication>
#endif

#include <climits>
#include <memory>
#include <optional>

namespace {

// Every command: its arguments, what it does, how many arguments follow it (Files, and up to
// MoreFiles optional ones) and the options it takes. The help's list, the check of a command line
// and the message for an option given to the wrong command all come from here.
struct TCommandHelp
{
    const char *Name;
    const char *Argument;
    const char *Summary;
    int Files;
    int MoreFiles;
    const char *Takes;   // what the arguments are, for the message when their number is wrong
    const char *Options; // the options it takes, separated by spaces
};

constexpr TCommandHelp Commands[] = {
    {"export", "PROFILE.xml", "print the profile as one JSON object", 1, 0, "exactly one file", ""},
    {"stats", "PROFILE.xml", "print the counts of work days, holidays and listed days", 1, 0,
     "exactly one file", ""},
    {"image", "PROFILE.xml", "print the nine blocks of the station image", 1, 0, "exactly one file",
     ""},
    {"day", "PROFILE.xml [DATE|today]",
     "print what the stations ring on a date [--days N] [--json]", 1, 1,
     "a profile and at most one date", "days json"},
#ifdef ORVEL_CLI_PDF
    {"pdf", "PROFILE.xml OUT.pdf", "write the printed programme as a PDF file", 2, 0,
     "a profile and the PDF file to write", ""},
#endif
    {"import", "PROFILE.xml SOURCE",
     "import a calendar file into the plan [--as holiday|listed] [--dry-run]", 2, 0,
     "a profile and a calendar file", "as dry-run"},
    {"new", "OUT.xml", "write a new profile [--year Y] [--from PROFILE.xml] [--force]", 1, 0,
     "exactly one file", "year from force"},
    {"send", "PROFILE.xml",
     "load the profile into the stations [--port P] [--stations K1,K2] [--settings INI]", 1, 0,
     "exactly one file", "port tcp stations settings broadcast"},
    {"verify", "PROFILE.xml",
     "read every block back and tell whether each station holds the profile", 1, 0,
     "exactly one file", "port tcp stations settings"},
    {"sync-clock", "",
     "set every station's clock from this computer's [--port P] [--settings INI]"
     " [--require-ntp]",
     0, 0, "no file", "port tcp settings require-ntp"},
    {"history", "", "print the transmission history, newest first [--last N] [--json]", 0, 0,
     "no file", "last json"},
};

struct TOptionHelp
{
    const char *Name;
    const char *Description;
    const char *ValueName; // empty for a switch
};

constexpr TOptionHelp Options[] = {
    {"year", "Year of the new profile (default: this year).", "Y"},
    {"from", "Keep the alarm tables and chime hours of this profile.", "PROFILE"},
    {"force", "Replace an existing file.", ""},
    {"port", "Serial port: a device path, a number or COMn (default: the remembered one).", "P"},
    {"stations", "Keys of the stations (default: every station of the settings).", "K1,K2"},
    {"settings", "The settings file to use.", "INI"},
    {"tcp", "The stations are behind this network gateway (instead of a serial port).",
     "HOST:PORT"},
    {"broadcast",
     "send: write the blocks once to every station on the line, then read each station back "
     "(every station of the settings must be sent to).",
     ""},
    {"days", "day: number of dates from DATE on (default 1).", "N"},
    {"json", "day, history: print JSON for scripts.", ""},
    {"require-ntp",
     "sync-clock: send nothing unless this computer's clock is synchronised by network time.", ""},
    {"last", "history: only the N newest runs.", "N"},
    {"as", "What calendar events become: holiday or listed.", "TYPE"},
    {"dry-run", "Print the changes, write nothing.", ""},
};

QString CommandList()
{
    const auto call = [](const TCommandHelp &command) {
        return QStringLiteral("%1 %2")
            .arg(QLatin1String(command.Name), QLatin1String(command.Argument))
            .trimmed();
    };
    qsizetype width = 0;
    for (const TCommandHelp &command : Commands)
        width = qMax(width, call(command).size());
    QString text = QStringLiteral("Commands:");
    for (const TCommandHelp &command : Commands)
        text += QStringLiteral("\n  %1  %2")
                    .arg(call(command), -int(width))
                    .arg(QLatin1String(command.Summary));
    return text;
}

QString JoinedWithOr(QStringList names, const QString &last)
{
    const QString final = names.takeLast();
    return names.isEmpty() ? final
                           : names.join(QStringLiteral(", ")) + QLatin1Char(' ') + last +
                                 QLatin1Char(' ') + final;
}

QString CommandNames()
{
    QStringList names;
    for (const TCommandHelp &command : Commands)
        names << QLatin1String(command.Name);
    return JoinedWithOr(names, QStringLiteral("or"));
}

QStringList OptionsOf(const TCommandHelp &command)
{
    return QString::fromLatin1(command.Options).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

const TCommandHelp *FindCommand(const QString &name)
{
    for (const TCommandHelp &command : Commands)
        if (name == QLatin1String(command.Name))
            return &command;
    return nullptr;
}

int BadUsage(QTextStream &err, const QString &message)
{
    err << message << Qt::endl << "Run orvel-cli --help for the commands." << Qt::endl;
    return Cli::BadInput;
}

// What is wrong with the command line for this command; empty when nothing is.
QString CheckCommandLine(const TCommandHelp &command, const QStringList &args,
                         const QCommandLineParser &parser)
{
    const int files = int(args.size()) - 1;
    if (files < command.Files || files > command.Files + command.MoreFiles)
        return QStringLiteral("%1 takes %2.").arg(args.first(), QLatin1String(command.Takes));
    const QStringList allowed = OptionsOf(command);
    for (const QString &option : parser.optionNames()) {
        if (allowed.contains(option))
            continue;
        QStringList owners;
        for (const TCommandHelp &other : Commands)
            if (OptionsOf(other).contains(option))
                owners << QLatin1String(other.Name);
        return QStringLiteral("--%1 belongs to %2.")
            .arg(option, JoinedWithOr(owners, QStringLiteral("and")));
    }
    if (parser.isSet(QStringLiteral("port")) && parser.isSet(QStringLiteral("tcp")))
        return QStringLiteral("Give either --port or --tcp, not both.");
    return QString();
}

// A positive whole number option, or the default when it is not given; nothing when it is bad.
std::optional<qint64> NumberOption(const QCommandLineParser &parser, const QString &name,
                                   qint64 fallback)
{
    if (!parser.isSet(name))
        return fallback;
    bool ok = false;
    const qint64 value = parser.value(name).toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

int RunStationCommand(const QString &command, const QStringList &args,
                      const QCommandLineParser &parser, QTextStream &out, QTextStream &err)
{
    Cli::TStationOptions station;
    station.port = parser.value(QStringLiteral("port"));
    station.stations =
        parser.value(QStringLiteral("stations")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (parser.isSet(QStringLiteral("stations")) && station.stations.isEmpty())
        return BadUsage(err, QStringLiteral("--stations names no station: give keys such as 1,2."));
    station.settings = parser.value(QStringLiteral("settings"));
    station.tcp = parser.value(QStringLiteral("tcp"));
    station.broadcast = parser.isSet(QStringLiteral("broadcast"));
    station.requireNtp = parser.isSet(QStringLiteral("require-ntp"));
    if (command == QLatin1String("send"))
        return Cli::Send(args[1], station, out, err);
    if (command == QLatin1String("verify"))
        return Cli::Verify(args[1], station, out, err);
    return Cli::SyncClock(station, out, err);
}

int RunCommand(const QString &command, const QStringList &args, const QCommandLineParser &parser,
               QTextStream &out, QTextStream &err)
{
    const QString file = args.value(1);
    if (command == QLatin1String("export"))
        return Cli::Export(file, out, err);
    if (command == QLatin1String("stats"))
        return Cli::Stats(file, out, err);
    if (command == QLatin1String("image"))
        return Cli::Image(file, out, err);
    if (command == QLatin1String("day")) {
        const auto days = NumberOption(parser, QStringLiteral("days"), 1);
        if (!days || *days < 1 || *days > 366)
            return BadUsage(err, QStringLiteral("--days takes a number from 1 to 366."));
        return Cli::Day(file, args.value(2), int(*days), parser.isSet(QStringLiteral("json")), out,
                        err);
    }
#ifdef ORVEL_CLI_PDF
    if (command == QLatin1String("pdf"))
        return Cli::Pdf(file, args[2], out, err);
#endif
    if (command == QLatin1String("import"))
        return Cli::Import(file, args[2], parser.value(QStringLiteral("as")),
                           parser.isSet(QStringLiteral("dry-run")), out, err);
    if (command == QLatin1String("new")) {
        const auto year = NumberOption(parser, QStringLiteral("year"), QDate::currentDate().year());
        if (!year)
            return BadUsage(
                err,
                QStringLiteral("\"%1\" is no year.").arg(parser.value(QStringLiteral("year"))));
        return Cli::New(file, *year, parser.value(QStringLiteral("from")),
                        parser.isSet(QStringLiteral("force")), err);
    }
    if (command == QLatin1String("history")) {
        const auto last = NumberOption(parser, QStringLiteral("last"), 0);
        if (!last || (parser.isSet(QStringLiteral("last")) && *last < 1))
            return BadUsage(err, QStringLiteral("--last takes a number of runs from 1 up."));
        return Cli::History(int(qMin<qint64>(*last, INT_MAX)), parser.isSet(QStringLiteral("json")),
                            out, err);
    }
    return RunStationCommand(command, args, parser, out, err);
}

} // namespace

// The PDF is drawn with fonts and a painter: that takes a GUI application, here on no display.
// Any argument "pdf" gets one (harmless for the other commands).
std::unique_ptr<QCoreApplication> MakeApplication(int &argc, char *argv[])
{
#ifdef ORVEL_CLI_PDF
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "pdf") == 0) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            UseSystemFontsOffscreen();
            return std::make_unique<QGuiApplication>(argc, argv);
        }
    }
#endif
    return std::make_unique<QCoreApplication>(argc, argv);
}

int main(int argc, char *argv[])
{
    const TConsoleText console;
    const auto application = MakeApplication(argc, argv);
    QCoreApplication &app = *application;
    QCoreApplication::setApplicationName(QStringLiteral("orvel-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVEL_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("ORVEL profiles and stations from the command line.\n\n") + CommandList());
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("command"), CommandNames());
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("the profile file"));
    for (const TOptionHelp &option : Options)
        parser.addOption(QCommandLineOption(QLatin1String(option.Name),
                                            QLatin1String(option.Description),
                                            QLatin1String(option.ValueName)));

    if (!parser.parse(app.arguments())) {
        // "-2027-03-01" would be read as the options -2, -0, ...: it is a date written wrongly.
        for (const QString &argument : app.arguments().mid(1))
            if (argument.size() > 1 && argument[0] == QLatin1Char('-') && argument[1].isDigit())
                return BadUsage(err,
                                QCoreApplication::translate(
                                    "Cli", "「%1」不是日期: 日期寫成 2027-03-01, 前面不加負號.")
                                    .arg(argument));
        return BadUsage(err, parser.errorText());
    }
    // Messages and log lines in the language of the settings file used (or of ORVEL_LANG).
    const QString settings = parser.value(QStringLiteral("settings"));
    InstallTranslators(ChosenLanguage(settings.isEmpty() ? SettingsFilePath() : settings));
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
    const TCommandHelp *command = FindCommand(args.first());
    if (!command)
        return BadUsage(err, QStringLiteral("Unknown command \"%1\".").arg(args.first()));
    const QString wrong = CheckCommandLine(*command, args, parser);
    if (!wrong.isEmpty())
        return BadUsage(err, wrong);
    return RunCommand(args.first(), args, parser, out, err);
}
