#include "commandtable.h"

#include "commands.h"

#include <QDate>

#include <climits>
#include <optional>

namespace Cli {
namespace {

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

int RunExport(const TCommandCall &call)
{
    return Export(call.Arg(1), call.Out, call.Err);
}

int RunStats(const TCommandCall &call)
{
    return Stats(call.Arg(1), call.Out, call.Err);
}

int RunImage(const TCommandCall &call)
{
    return Image(call.Arg(1), call.Out, call.Err);
}

int RunDay(const TCommandCall &call)
{
    const auto days = NumberOption(call.Parser, QStringLiteral("days"), 1);
    if (!days || *days < 1 || *days > 366)
        return BadUsage(call.Err, QStringLiteral("--days takes a number from 1 to 366."));
    return Day(call.Arg(1), call.Arg(2), int(*days), call.Parser.isSet(QStringLiteral("json")),
               call.Out, call.Err);
}

#ifdef ORVEL_CLI_PDF
int RunPdf(const TCommandCall &call)
{
    return Pdf(call.Arg(1), call.Arg(2), call.Out, call.Err);
}
#endif

int RunCheck(const TCommandCall &call)
{
    return Check(call.Arg(1), call.Parser.isSet(QStringLiteral("json")), call.Out, call.Err);
}

int RunImport(const TCommandCall &call)
{
    return Import(call.Arg(1), call.Arg(2), call.Parser.value(QStringLiteral("as")),
                  call.Parser.isSet(QStringLiteral("dry-run")), call.Out, call.Err);
}

int RunNew(const TCommandCall &call)
{
    const auto year =
        NumberOption(call.Parser, QStringLiteral("year"), QDate::currentDate().year());
    if (!year)
        return BadUsage(
            call.Err,
            QStringLiteral("\"%1\" is no year.").arg(call.Parser.value(QStringLiteral("year"))));
    return New(call.Arg(1), *year, call.Parser.value(QStringLiteral("from")),
               call.Parser.isSet(QStringLiteral("force")), call.Err);
}

int RunHistory(const TCommandCall &call)
{
    const auto last = NumberOption(call.Parser, QStringLiteral("last"), 0);
    if (!last || (call.Parser.isSet(QStringLiteral("last")) && *last < 1))
        return BadUsage(call.Err, QStringLiteral("--last takes a number of runs from 1 up."));
    return History(int(qMin<qint64>(*last, INT_MAX)), call.Parser.isSet(QStringLiteral("json")),
                   call.Out, call.Err);
}

// The options of the commands that talk to the stations; nothing, with the usage message, when
// --stations names none.
std::optional<TStationOptions> StationOptions(const TCommandCall &call)
{
    const QCommandLineParser &parser = call.Parser;
    TStationOptions station;
    station.port = parser.value(QStringLiteral("port"));
    station.stations =
        parser.value(QStringLiteral("stations")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (parser.isSet(QStringLiteral("stations")) && station.stations.isEmpty()) {
        BadUsage(call.Err, QStringLiteral("--stations names no station: give keys such as 1,2."));
        return std::nullopt;
    }
    station.settings = parser.value(QStringLiteral("settings"));
    station.tcp = parser.value(QStringLiteral("tcp"));
    station.broadcast = parser.isSet(QStringLiteral("broadcast"));
    station.changedOnly = parser.isSet(QStringLiteral("changed"));
    station.strict = parser.isSet(QStringLiteral("strict"));
    station.requireNtp = parser.isSet(QStringLiteral("require-ntp"));
    station.json = parser.isSet(QStringLiteral("json"));
    return station;
}

int RunSend(const TCommandCall &call)
{
    const auto options = StationOptions(call);
    return options ? Send(call.Arg(1), *options, call.Out, call.Err) : BadInput;
}

int RunVerify(const TCommandCall &call)
{
    const auto options = StationOptions(call);
    return options ? Verify(call.Arg(1), *options, call.Out, call.Err) : BadInput;
}

int RunRead(const TCommandCall &call)
{
    const int station = StationNumber(call.Parser.value(QStringLiteral("station")));
    if (station == 0)
        return BadUsage(call.Err,
                        QStringLiteral("read needs --station with a number from 1 to 254."));
    const auto year =
        NumberOption(call.Parser, QStringLiteral("year"), QDate::currentDate().year());
    if (!year)
        return BadUsage(
            call.Err,
            QStringLiteral("\"%1\" is no year.").arg(call.Parser.value(QStringLiteral("year"))));
    const auto options = StationOptions(call);
    return options ? ReadStation(call.Arg(1), station, *year,
                                 call.Parser.isSet(QStringLiteral("force")), *options, call.Out,
                                 call.Err)
                   : BadInput;
}

int RunSyncClock(const TCommandCall &call)
{
    const auto options = StationOptions(call);
    return options ? SyncClock(*options, call.Out, call.Err) : BadInput;
}

constexpr TCommand CommandTable[] = {
    {"export", "PROFILE.xml", "print the profile as one JSON object", 1, 0, "exactly one file", "",
     RunExport},
    {"stats", "PROFILE.xml", "print the counts of work days, holidays and listed days", 1, 0,
     "exactly one file", "", RunStats},
    {"image", "PROFILE.xml", "print the nine blocks of the station image", 1, 0, "exactly one file",
     "", RunImage},
    {"day", "PROFILE.xml [DATE|today]",
     "print what the stations ring on a date [--days N] [--json]", 1, 1,
     "a profile and at most one date", "days json", RunDay},
    {"check", "PROFILE.xml", "list what deserves a look before sending [--json]", 1, 0,
     "exactly one file", "json", RunCheck},
#ifdef ORVEL_CLI_PDF
    {"pdf", "PROFILE.xml OUT.pdf", "write the printed programme as a PDF file", 2, 0,
     "a profile and the PDF file to write", "", RunPdf},
#endif
    {"import", "PROFILE.xml SOURCE",
     "import a calendar file into the plan [--as holiday|listed] [--dry-run]", 2, 0,
     "a profile and a calendar file", "as dry-run", RunImport},
    {"new", "OUT.xml", "write a new profile [--year Y] [--from PROFILE.xml] [--force]", 1, 0,
     "exactly one file", "year from force", RunNew},
    {"send", "PROFILE.xml",
     "load the profile into the stations [--port P] [--stations K1,K2] [--settings INI]", 1, 0,
     "exactly one file", "port tcp stations settings broadcast changed strict", RunSend},
    {"verify", "PROFILE.xml",
     "read every block back and tell whether each station holds the profile", 1, 0,
     "exactly one file", "port tcp stations settings json", RunVerify},
    {"read", "OUT.xml", "read one station back into a new profile --station N [--year Y] [--force]",
     1, 0, "exactly one file", "station year force port tcp settings", RunRead},
    {"sync-clock", "",
     "set every station's clock from this computer's [--port P] [--settings INI]"
     " [--require-ntp]",
     0, 0, "no file", "port tcp settings require-ntp", RunSyncClock},
    {"history", "", "print the transmission history, newest first [--last N] [--json]", 0, 0,
     "no file", "last json", RunHistory},
};

struct TOptionHelp
{
    const char *Name;
    const char *Description;
    const char *ValueName; // empty for a switch
};

constexpr TOptionHelp OptionTable[] = {
    {"year", "Year of the new or read profile (default: this year).", "Y"},
    {"from", "Keep the alarm tables and chime hours of this profile.", "PROFILE"},
    {"force", "Replace an existing file.", ""},
    {"port", "Serial port: a device path, a number or COMn (default: the remembered one).", "P"},
    {"station", "read: the number of the station to read (1 to 254).", "N"},
    {"stations", "Keys of the stations (default: every station of the settings).", "K1,K2"},
    {"settings", "The settings file to use.", "INI"},
    {"tcp", "The stations are behind this network gateway (instead of a serial port).",
     "HOST:PORT"},
    {"broadcast",
     "send: write the blocks once to every station on the line, then read each station back "
     "(every station of the settings must be sent to).",
     ""},
    {"changed",
     "send: read every block back first and write only the blocks a station does not hold.", ""},
    {"days", "day: number of dates from DATE on (default 1).", "N"},
    {"json", "day, check, history, verify: print JSON for scripts.", ""},
    {"strict", "send: refuse to send when anything deserves a look (see check).", ""},
    {"require-ntp",
     "sync-clock: send nothing unless this computer's clock is synchronised by network time.", ""},
    {"last", "history: only the N newest runs.", "N"},
    {"as", "What calendar events become: holiday or listed.", "TYPE"},
    {"dry-run", "Print the changes, write nothing.", ""},
};

QString JoinedWithOr(QStringList names, const QString &last)
{
    const QString final = names.takeLast();
    return names.isEmpty() ? final
                           : names.join(QStringLiteral(", ")) + QLatin1Char(' ') + last +
                                 QLatin1Char(' ') + final;
}

QStringList OptionsOf(const TCommand &command)
{
    return QString::fromLatin1(command.Options).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

std::span<const TCommand> Commands()
{
    return CommandTable;
}

const TCommand *FindCommand(const QString &name)
{
    for (const TCommand &command : CommandTable)
        if (name == QLatin1String(command.Name))
            return &command;
    return nullptr;
}

QList<QCommandLineOption> CommandOptions()
{
    QList<QCommandLineOption> options;
    for (const TOptionHelp &option : OptionTable)
        options << QCommandLineOption(QLatin1String(option.Name), QLatin1String(option.Description),
                                      QLatin1String(option.ValueName));
    return options;
}

QString CommandList()
{
    const auto call = [](const TCommand &command) {
        return QStringLiteral("%1 %2")
            .arg(QLatin1String(command.Name), QLatin1String(command.Argument))
            .trimmed();
    };
    qsizetype width = 0;
    for (const TCommand &command : CommandTable)
        width = qMax(width, call(command).size());
    QString text = QStringLiteral("Commands:");
    for (const TCommand &command : CommandTable)
        text += QStringLiteral("\n  %1  %2")
                    .arg(call(command), -int(width))
                    .arg(QLatin1String(command.Summary));
    return text;
}

QString CommandNames()
{
    QStringList names;
    for (const TCommand &command : CommandTable)
        names << QLatin1String(command.Name);
    return JoinedWithOr(names, QStringLiteral("or"));
}

QString CheckCommandLine(const TCommand &command, const QStringList &args,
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
        for (const TCommand &other : CommandTable)
            if (OptionsOf(other).contains(option))
                owners << QLatin1String(other.Name);
        return QStringLiteral("--%1 belongs to %2.")
            .arg(option, JoinedWithOr(owners, QStringLiteral("and")));
    }
    if (parser.isSet(QStringLiteral("port")) && parser.isSet(QStringLiteral("tcp")))
        return QStringLiteral("Give either --port or --tcp, not both.");
    return QString();
}

int BadUsage(QTextStream &err, const QString &message)
{
    err << message << Qt::endl << "Run orvel-cli --help for the commands." << Qt::endl;
    return BadInput;
}

} // namespace Cli
