/*
 * Holds the command line's grammar as two constant tables, one of commands and one of options, and
 * derives the help text, the usage checks and the dispatch from them. FindCommand turns a typed
 * name into its row, CheckCommandLine tests the arguments and options against that row, and the
 * row's function then converts the option texts and calls the command proper. Those functions do
 * not count arguments or look for foreign options themselves, so the check has to come first.
 * Wrong usage ends in BadUsage, which prints the message and yields the exit code.
 */
#include "commandtable.h"

#include "commands.h"

#include <QCoreApplication>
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
    // Text that is no whole number, or one too large for 64 bits, gives nothing. The range is left
    // to the caller: 0 and -5 come back as values, and RunDay, for one, refuses them itself.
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
    // The upper limit lets a whole leap year be asked for and also keeps the cast to int below
    // from losing anything.
    if (!days || *days < 1 || *days > 366)
        return BadUsage(call.Err,
                        QCoreApplication::translate("Cli", "--days 要給 1 到 366 的數字。"));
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
    // The fallback is this year by the computer's clock. Only the number's form is tested here;
    // New passes the value to NewProfile, which can still refuse it.
    const auto year =
        NumberOption(call.Parser, QStringLiteral("year"), QDate::currentDate().year());
    if (!year)
        return BadUsage(call.Err, QCoreApplication::translate("Cli", "「%1」不是年份。")
                                      .arg(call.Parser.value(QStringLiteral("year"))));
    return New(call.Arg(1), *year, call.Parser.value(QStringLiteral("from")),
               call.Parser.isSet(QStringLiteral("force")), call.Err);
}

int RunPorts(const TCommandCall &call)
{
    return Ports(call.Parser.isSet(QStringLiteral("json")), call.Out, call.Err);
}

int RunHistory(const TCommandCall &call)
{
    const auto last = NumberOption(call.Parser, QStringLiteral("last"), 0);
    // 0 is the fallback and means no limit, so a typed --last 0 has to be told apart with isSet
    // and refused; otherwise it would print the whole history.
    if (!last || (call.Parser.isSet(QStringLiteral("last")) && *last < 1))
        return BadUsage(call.Err, QCoreApplication::translate("Cli", "--last 要給 1 以上的次數。"));
    // The value is capped before it is narrowed: --last 3000000000 becomes 2147483647 instead of
    // wrapping to a negative number, which would no longer count as a limit.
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
    // Empty parts are dropped, so 1,,2 gives the two keys 1 and 2, and a lone comma gives an empty
    // list.
    station.stations =
        parser.value(QStringLiteral("stations")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    // An empty list means every station of the settings. Without this test, --stations with
    // nothing usable after it would send to all of them instead of none.
    if (parser.isSet(QStringLiteral("stations")) && station.stations.isEmpty()) {
        BadUsage(call.Err, QCoreApplication::translate(
                               "Cli", "--stations 沒有列出站台: 請給站號, 例如 1,2。"));
        return std::nullopt;
    }
    station.settings = parser.value(QStringLiteral("settings"));
    station.tcp = parser.value(QStringLiteral("tcp"));
    // A switch that was not given leaves its field false, so one function can serve every station
    // command, although each accepts only some of these options.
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
    // StationOptions has already printed the usage message when it returns nothing, so this
    // returns the bare code; BadUsage here would print a second message.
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
    // StationNumber's 0 stands for a text that is no station number, which is free for that use
    // because stations start at 1.
    if (station == 0)
        return BadUsage(call.Err, QCoreApplication::translate(
                                      "Cli", "read 需要 --station 和 1 到 254 的站號。"));
    const auto year =
        NumberOption(call.Parser, QStringLiteral("year"), QDate::currentDate().year());
    if (!year)
        return BadUsage(call.Err, QCoreApplication::translate("Cli", "「%1」不是年份。")
                                      .arg(call.Parser.value(QStringLiteral("year"))));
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

// --from and --to of scan: a station number from 1 to 254; nothing, with the usage message, when
// it is not one.
std::optional<int> ScanBound(const TCommandCall &call, const char *name, int fallback)
{
    const QString option = QLatin1String(name);
    // An option that was not given takes the end of the full range, so scan without options asks 1
    // to 254 and --from 200 alone asks 200 to 254.
    if (!call.Parser.isSet(option))
        return fallback;
    const int station = StationNumber(call.Parser.value(option));
    if (station == 0) {
        BadUsage(call.Err,
                 QCoreApplication::translate("Cli", "--%1 要給 1 到 254 的站號。").arg(option));
        return std::nullopt;
    }
    return station;
}

int RunScan(const TCommandCall &call)
{
    const auto from = ScanBound(call, "from", 1);
    // --to is looked at only when --from was good, so two bad bounds give one message, not two.
    const auto to = from ? ScanBound(call, "to", 254) : std::nullopt;
    if (!from || !to)
        return BadInput;
    // Equal bounds pass: --from 7 --to 7 asks station 7 alone.
    if (*from > *to)
        return BadUsage(call.Err, QCoreApplication::translate("Cli", "--from 不能大於 --to。"));
    const auto options = StationOptions(call);
    return options ? Scan(*from, *to, *options, call.Out, call.Err) : BadInput;
}

// Each row gives the name, the arguments as help shows them, the summary, the number of required
// files, how many more may follow, the wording for a wrong count, the accepted options separated
// by spaces, and the function to run. QT_TRANSLATE_NOOP only marks a text for translation, since a
// constant table is built before a translator can be loaded; the functions below translate it when
// they use it. The order of the rows is the order in the help.
constexpr TCommand CommandTable[] = {
    {"export", "PROFILE.xml", QT_TRANSLATE_NOOP("Cli", "以一個 JSON 物件印出計劃檔"), 1, 0,
     QT_TRANSLATE_NOOP("Cli", "正好一個檔案"), "", RunExport},
    {"stats", "PROFILE.xml", QT_TRANSLATE_NOOP("Cli", "印出工作日、休假日和列舉日的天數"), 1, 0,
     QT_TRANSLATE_NOOP("Cli", "正好一個檔案"), "", RunStats},
    {"image", "PROFILE.xml", QT_TRANSLATE_NOOP("Cli", "印出站台映像的九個區塊"), 1, 0,
     QT_TRANSLATE_NOOP("Cli", "正好一個檔案"), "", RunImage},
    {"day", "PROFILE.xml [DATE|today]",
     QT_TRANSLATE_NOOP("Cli", "印出某日各站的鈴程 [--days N] [--json]"), 1, 1,
     QT_TRANSLATE_NOOP("Cli", "一個計劃檔和至多一個日期"), "days json", RunDay},
    {"check", "PROFILE.xml", QT_TRANSLATE_NOOP("Cli", "列出傳輸前值得一看的地方 [--json]"), 1, 0,
     QT_TRANSLATE_NOOP("Cli", "正好一個檔案"), "json", RunCheck},
#ifdef ORVEL_CLI_PDF
    {"pdf", "PROFILE.xml OUT.pdf", QT_TRANSLATE_NOOP("Cli", "把列印的鈴程寫成 PDF 檔"), 2, 0,
     QT_TRANSLATE_NOOP("Cli", "一個計劃檔和要寫入的 PDF 檔"), "", RunPdf},
#endif
    {"import", "PROFILE.xml SOURCE",
     QT_TRANSLATE_NOOP("Cli", "把行事曆檔匯入年度計劃 [--as holiday|listed] [--dry-run]"), 2, 0,
     QT_TRANSLATE_NOOP("Cli", "一個計劃檔和一個行事曆檔"), "as dry-run", RunImport},
    {"new", "OUT.xml",
     QT_TRANSLATE_NOOP("Cli", "寫出新的計劃檔 [--year Y] [--from PROFILE.xml] [--force]"), 1, 0,
     QT_TRANSLATE_NOOP("Cli", "正好一個檔案"), "year from force", RunNew},
    {"send", "PROFILE.xml",
     QT_TRANSLATE_NOOP("Cli", "把計劃檔傳輸到各站 [--port P] [--stations K1,K2] [--settings INI]"),
     1, 0, QT_TRANSLATE_NOOP("Cli", "正好一個檔案"),
     "port tcp stations settings broadcast changed strict", RunSend},
    {"verify", "PROFILE.xml", QT_TRANSLATE_NOOP("Cli", "讀回每個區塊, 說明各站是否存有計劃檔"), 1,
     0, QT_TRANSLATE_NOOP("Cli", "正好一個檔案"), "port tcp stations settings json", RunVerify},
    {"read", "OUT.xml",
     QT_TRANSLATE_NOOP("Cli", "把一個站台讀回成新的計劃檔 --station N [--year Y] [--force]"), 1, 0,
     QT_TRANSLATE_NOOP("Cli", "正好一個檔案"), "station year force port tcp settings", RunRead},
    {"sync-clock", "",
     QT_TRANSLATE_NOOP("Cli", "以這台電腦的時鐘設定各站的時鐘 [--port P] [--settings INI]"
                              " [--require-ntp]"),
     0, 0, QT_TRANSLATE_NOOP("Cli", "沒有檔案"), "port tcp settings require-ntp", RunSyncClock},
    {"scan", "",
     QT_TRANSLATE_NOOP("Cli", "找出線路上的站台, 不寫入任何站台 [--from A] [--to B] [--port P] "
                              "[--json]"),
     0, 0, QT_TRANSLATE_NOOP("Cli", "沒有檔案"), "from to port tcp settings json", RunScan},
    {"ports", "", QT_TRANSLATE_NOOP("Cli", "列出這台電腦的串列埠 (不開啟) [--json]"), 0, 0,
     QT_TRANSLATE_NOOP("Cli", "沒有檔案"), "json", RunPorts},
    {"history", "", QT_TRANSLATE_NOOP("Cli", "印出傳輸歷史, 最新的在前 [--last N] [--json]"), 0, 0,
     QT_TRANSLATE_NOOP("Cli", "沒有檔案"), "last json", RunHistory},
};

// One option as the parser and the help need it. An option shared by several commands has a single
// entry, so its description has to serve them all, as that of from does for new and scan.
struct TOptionHelp
{
    const char *Name;
    const char *Description;
    const char *ValueName; // empty for a switch
};

// Names here and in the Options of CommandTable must match exactly. An option missing here is
// unknown to the parser, and one that no command lists would leave CheckCommandLine without an
// owner to name.
constexpr TOptionHelp OptionTable[] = {
    {"year", QT_TRANSLATE_NOOP("Cli", "新的或讀回的計劃檔的年份 (預設: 今年)。"), "Y"},
    {"from",
     QT_TRANSLATE_NOOP("Cli", "new: 沿用這個計劃檔的定時表和整點報時; scan: 從這個站號問起 "
                              "(預設 1)。"),
     "PROFILE|A"},
    {"to", QT_TRANSLATE_NOOP("Cli", "scan: 問到這個站號為止 (預設 254)。"), "B"},
    {"force", QT_TRANSLATE_NOOP("Cli", "取代已有的檔案。"), ""},
    {"port", QT_TRANSLATE_NOOP("Cli", "通訊埠: 裝置路徑、號碼或 COMn (預設: 記住的通訊埠)。"), "P"},
    {"station", QT_TRANSLATE_NOOP("Cli", "read: 要讀回的站號 (1 到 254)。"), "N"},
    {"stations", QT_TRANSLATE_NOOP("Cli", "站台的站號 (預設: 設定檔中的全部站台)。"), "K1,K2"},
    {"settings", QT_TRANSLATE_NOOP("Cli", "要使用的設定檔。"), "INI"},
    {"tcp", QT_TRANSLATE_NOOP("Cli", "各站接在這個網路閘道器後面 (而不是通訊埠)。"), "HOST:PORT"},
    {"broadcast",
     QT_TRANSLATE_NOOP("Cli", "send: 把區塊一次寫入線路上的每一站, 再逐站讀回 "
                              "(設定檔中的每一站都必須傳輸)。"),
     ""},
    {"changed", QT_TRANSLATE_NOOP("Cli", "send: 先讀回每個區塊, 只寫入站台沒有的區塊。"), ""},
    {"days", QT_TRANSLATE_NOOP("Cli", "day: 從 DATE 起的天數 (預設 1)。"), "N"},
    {"json",
     QT_TRANSLATE_NOOP("Cli", "day, check, history, verify, scan, ports: 印出給程式讀的 JSON。"),
     ""},
    {"strict", QT_TRANSLATE_NOOP("Cli", "send: 有值得一看的地方就不傳輸 (見 check)。"), ""},
    {"require-ntp",
     QT_TRANSLATE_NOOP("Cli", "sync-clock: 這台電腦的時鐘未經網路對時就不送出任何訊號。"), ""},
    {"last", QT_TRANSLATE_NOOP("Cli", "history: 只印出最新的 N 次傳輸。"), "N"},
    {"as", QT_TRANSLATE_NOOP("Cli", "行事曆的事件成為: holiday (休假日) 或 listed (列舉日)。"),
     "TYPE"},
    {"dry-run", QT_TRANSLATE_NOOP("Cli", "印出變更, 不寫入任何檔案。"), ""},
};

// Joins names for a sentence, with last as the word before the final one: new and read with 和 give
// "new 和 read", and three names give "new, read 和 scan". The list must hold at least one name,
// because takeLast needs an element. It is passed by value, so the caller's list keeps its last
// name.
QString JoinedWithOr(QStringList names, const QString &last)
{
    const QString final = names.takeLast();
    return names.isEmpty() ? final
                           : names.join(QStringLiteral(", ")) + QLatin1Char(' ') + last +
                                 QLatin1Char(' ') + final;
}

// Splitting into whole names keeps station and stations apart, which a search in the raw string
// would not. SkipEmptyParts makes "" an empty list rather than a list with one empty name.
QStringList OptionsOf(const TCommand &command)
{
    return QString::fromLatin1(command.Options).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

std::span<const TCommand> Commands()
{
    // The span looks into a constant with static storage, so it and the pointers FindCommand
    // returns stay valid for the whole run.
    return CommandTable;
}

const TCommand *FindCommand(const QString &name)
{
    // The comparison is exact and case-sensitive: Send finds nothing. pdf is found only when
    // ORVEL_CLI_PDF is defined, as its row is absent otherwise.
    for (const TCommand &command : CommandTable)
        if (name == QLatin1String(command.Name))
            return &command;
    return nullptr;
}

QList<QCommandLineOption> CommandOptions()
{
    QList<QCommandLineOption> options;
    // An empty value name makes Qt treat the option as a switch that takes no value. The
    // descriptions are translated now, so a translator must be installed before this call to have
    // an effect.
    for (const TOptionHelp &option : OptionTable)
        options << QCommandLineOption(QLatin1String(option.Name),
                                      QCoreApplication::translate("Cli", option.Description),
                                      QLatin1String(option.ValueName));
    return options;
}

QString CommandList()
{
    // Used both for measuring and for printing, so the two cannot disagree. trimmed removes the
    // space left behind by commands without arguments, such as scan.
    const auto call = [](const TCommand &command) {
        return QStringLiteral("%1 %2")
            .arg(QLatin1String(command.Name), QLatin1String(command.Argument))
            .trimmed();
    };
    qsizetype width = 0;
    for (const TCommand &command : CommandTable)
        width = qMax(width, call(command).size());
    QString text = QCoreApplication::translate("Cli", "指令:");
    // The negative field width pads on the right, which lines up the summaries. The longest call
    // is "day PROFILE.xml [DATE|today]" with 28 characters, so scan is followed by 24 spaces of
    // padding before the two fixed ones.
    for (const TCommand &command : CommandTable)
        text += QStringLiteral("\n  %1  %2")
                    .arg(call(command), -int(width))
                    .arg(QCoreApplication::translate("Cli", command.Summary));
    return text;
}

QString CommandNames()
{
    QStringList names;
    for (const TCommand &command : CommandTable)
        names << QLatin1String(command.Name);
    return JoinedWithOr(names, QCoreApplication::translate("Cli", "或"));
}

// Returns the message for the first rule broken, or an empty string when the line is acceptable.
// args starts with the command's own name and so must not be empty.
QString CheckCommandLine(const TCommand &command, const QStringList &args,
                         const QCommandLineParser &parser)
{
    const int files = int(args.size()) - 1;
    // day has 1 required and 1 further file, so it takes one or two arguments; the other commands
    // have 0 further files and need the exact number.
    if (files < command.Files || files > command.Files + command.MoreFiles)
        return QCoreApplication::translate("Cli", "%1 的引數應為: %2。")
            .arg(args.first(), QCoreApplication::translate("Cli", command.Takes));
    const QStringList allowed = OptionsOf(command);
    const QStringList given = parser.optionNames(); // an option given twice is in it twice
    // Repeats are refused whatever the option is, because parser.value would quietly use only the
    // last one. This comes before the test of ownership, so a foreign option given twice is
    // reported as repeated.
    for (const QString &option : given)
        if (given.count(option) > 1)
            return QCoreApplication::translate("Cli", "--%1 只能給一次。").arg(option);
    for (const QString &option : given) {
        if (allowed.contains(option))
            continue;
        // Collects the commands that do take the option, so the message tells the user where it
        // belongs: --force given to send is answered with new and read.
        QStringList owners;
        for (const TCommand &other : CommandTable)
            if (OptionsOf(other).contains(option))
                owners << QLatin1String(other.Name);
        return QCoreApplication::translate("Cli", "--%1 是 %2 的選項。")
            .arg(option, JoinedWithOr(owners, QCoreApplication::translate("Cli", "和")));
    }
    // Each of the two names the line to use, so together they would contradict each other. Only
    // commands that accept both get this far with both set.
    if (parser.isSet(QStringLiteral("port")) && parser.isSet(QStringLiteral("tcp")))
        return QCoreApplication::translate("Cli", "--port 和 --tcp 只能給其中一個。");
    return QString();
}

// Returns the exit code so that a caller can report and leave in one return statement; callers
// that return an optional ignore it and give nothing instead.
int BadUsage(QTextStream &err, const QString &message)
{
    err << message << Qt::endl
        << QCoreApplication::translate("Cli", "執行 orvel-cli --help 可看到全部指令。") << Qt::endl;
    return BadInput;
}

} // namespace Cli
