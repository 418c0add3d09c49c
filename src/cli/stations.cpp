// The station commands of orvel-cli: send, verify and sync-clock over the serial line or through a
// network gateway.

#include "commands.h"
#include "comparison.h"
#include "stationline.h"
#include "stoprequest.h"

#include "files/safefile.h"

#include "line/lineopener.h"
#include "line/portnames.h"
#include "profile/profilefile.h"
#include "programme/stationreading.h"
#include "settings/inifile.h"
#include "settings/settings.h"
#include "settings/settingskeys.h"
#include "settings/settingspath.h"
#include "transmission/clocksync.h"
#include "transmission/settingsline.h"
#include "transmission/stationreader.h"
#include "transmission/transmithistory.h"
#include "transmission/transmitrun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_LINUX
#include <sys/stat.h>
#include <sys/sysmacros.h>
#endif

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace Cli {

namespace {

// Log lines to stdout, the progress note to stderr.
class TConsoleReport : public ITransmitReport
{
public:
    TConsoleReport(QTextStream &out, QTextStream &err) : m_out(out), m_err(err) {}
    void ShowStation(const QString &station) override { m_station = station; }
    void ShowProgress(const QString &text) override
    {
        m_err << m_station << ": " << text << Qt::endl;
    }
    void ClearLog() override {}
    void AddLogLine(const QString &line) override { m_out << line << Qt::endl; }

private:
    QTextStream &m_out;
    QTextStream &m_err;
    QString m_station;
};

// The stations named by keys, or every station of "Nodes"; each station once. Empty when there is
// no station at all (the message then on err).
QList<TStation> ChooseStations(const TIniFile &ini, const QStringList &keys, QTextStream &err)
{
    const QList<TStation> nodes = StationsFromNodes(Settings::ReadNodeLines(ini));
    QList<TStation> chosen;
    const auto add = [&chosen](const TStation &station) {
        for (const TStation &known : chosen)
            if (SameStationKey(known.Key, station.Key))
                return;
        chosen << station;
    };
    if (keys.isEmpty()) {
        for (const TStation &node : nodes)
            add(node);
    }
    for (const QString &key : keys) {
        TStation station{key, key, true}; // a key not in "Nodes" is its own description
        for (const TStation &node : nodes)
            if (SameStationKey(node.Key, key)) {
                station = node;
                break;
            }
        add(station);
    }
    if (chosen.isEmpty())
        err << QCoreApplication::translate("Cli", "沒有站台可傳送: %1 的「%2」段沒有站台; "
                                                  "請用 --stations 指定。")
                   .arg(QDir::toNativeSeparators(ini.FileName()), Settings::NodesSection)
            << Qt::endl;
    return chosen;
}

} // namespace

std::optional<TIniFile> LoadSettings(const TStationOptions &options, QTextStream &err)
{
    TIniFile ini = options.settings.isEmpty() ? AppSettings().Read() : TIniFile(options.settings);
    if (!ini.ReadError().isEmpty()) {
        err << ini.ReadError() << Qt::endl;
        return std::nullopt;
    }
    return ini;
}

namespace {

// The device --port names, refused unless it can be a serial port. A name without a folder is one
// of /dev (a file of that name in the working folder is no port); a path must lead to a terminal
// device of the system's tty class, or to a pseudo-terminal, but not to /dev/tty, /dev/console or
// /dev/ptmx. Devices are looked up in /sys, never opened: opening some (a watchdog) has effects.
// Elsewhere than on Linux the name is passed on as it is. Empty with *error when refused.
QString PortDevice(const QString &port, QString *error)
{
    QString device = ResolvePort(port, error);
#ifdef Q_OS_LINUX
    if (device.isEmpty() || port.trimmed() != device)
        return device; // a number or COMn: the port of that number
    if (!device.contains(QLatin1Char('/')))
        device = QStringLiteral("/dev/") + device;
    struct stat st = {};
    if (stat(QFile::encodeName(device).constData(), &st) != 0)
        return device; // opening it says it is missing
    const unsigned major = ::major(st.st_rdev), minor = ::minor(st.st_rdev);
    const bool console = major == 5 && minor <= 2;
    const bool pseudo = major >= 136 && major <= 143;
    const QString subsystem =
        QFileInfo(QStringLiteral("/sys/dev/char/%1:%2/subsystem").arg(major).arg(minor))
            .canonicalFilePath();
    const bool tty = S_ISCHR(st.st_mode) && !console &&
                     (pseudo || subsystem.endsWith(QLatin1String("/class/tty")));
    if (!tty) {
        const QString kind = NonRegularKind(device);
        *error = QCoreApplication::translate("Cli", "%1 不是串列埠 (它是%2)。")
                     .arg(device, kind.isEmpty() ? QCoreApplication::translate("Cli", "一般檔案")
                                                 : KindName(kind));
        return {};
    }
#endif
    return device;
}

// Where the stations are: the gateway of --tcp, the port of --port, else what the settings say
// (the gateway when their method is TCP/IP, the remembered port otherwise). Nothing, with the
// message on err, when that names no usable port or gateway.
std::optional<TLineAddress> ChooseLine(const TStationOptions &options, const TIniFile &ini,
                                       QTextStream &err)
{
    QString error;
    std::optional<TLineAddress> address;
    if (!options.tcp.isEmpty()) {
        address = ParseGateway(options.tcp, &error);
    } else if (!options.port.isEmpty()) {
        const QString device = PortDevice(options.port, &error);
        if (!device.isEmpty())
            address = TLineAddress{device, {}, 0};
    } else {
        const TSettingsLine chosen = LineFromSettings(ini);
        if (!chosen.OverGateway && chosen.PortNumber < 1 && chosen.PortDevice.isEmpty()) {
            err << QCoreApplication::translate("Cli", "%1 沒有記住通訊埠: 請用 --port 指定。")
                       .arg(QDir::toNativeSeparators(ini.FileName()))
                << Qt::endl;
            return std::nullopt;
        }
        address = chosen.Address;
        error = chosen.Error;
    }
    if (!address)
        err << error << Qt::endl;
    return address;
}

} // namespace

int OpenStationLine(std::unique_ptr<ILine> &line, const TStationOptions &options,
                    const TIniFile &ini, QTextStream &err)
{
    const auto address = ChooseLine(options, ini, err);
    if (!address)
        return BadInput;
    QString error;
    line = OpenLine(*address, &error, Settings::ReadRtsDirection(ini));
    if (!line->IsOpen()) {
        // Also a line that opened and failed since: it says why.
        err << (error.isEmpty() ? line->FailureText() : error) << Qt::endl;
        return Failed;
    }
    return -1;
}

namespace {

// A broadcast reaches every station on the line: with stations named, they must be all of
// "Nodes". Empty when they are, else the message.
QString CheckBroadcastStations(const TIniFile &ini, const QStringList &keys)
{
    if (keys.isEmpty())
        return {};
    QStringList missing;
    for (const TStation &node : StationsFromNodes(Settings::ReadNodeLines(ini)))
        if (std::none_of(keys.begin(), keys.end(),
                         [&node](const QString &key) { return SameStationKey(node.Key, key); }))
            missing << node.Key;
    if (missing.isEmpty())
        return {};
    return QCoreApplication::translate(
               "Cli", "廣播寫入會寫入線路上的每一個站台, 但 --stations 沒有列出 %1: "
                      "請列出「Nodes」的全部站台, 或不用 --stations")
        .arg(missing.join(QStringLiteral(", ")));
}

} // namespace

namespace {

using TStationWork = std::function<int(TTransmitRun &run, const Profile &profile,
                                       const QList<TStation> &stations, ILine &line)>;

// What send and verify share: the profile, the settings and the stations loaded, the line open
// and a run that stops when asked to; then the work. The exit code of the first that fails, else
// the work's.
int WithStations(const QString &path, const TStationOptions &options, QTextStream &out,
                 QTextStream &err, const TStationWork &work)
{
    const auto profile = Load(path, err);
    if (!profile)
        return BadInput;
    const auto ini = LoadSettings(options, err);
    if (!ini)
        return BadInput;
    const QList<TStation> stations = ChooseStations(*ini, options.stations, err);
    if (stations.isEmpty())
        return BadInput;
    // A key that names no station (not 1 to 254) stops the command before anything is written.
    bool invalid = false;
    for (const TStation &station : stations)
        if (!ValidStationKey(station.Key)) {
            err << InvalidStationKeyMessage(station.Key) << Qt::endl;
            invalid = true;
        }
    if (invalid)
        return BadInput;
    if (options.broadcast) {
        if (const QString refusal = CheckBroadcastStations(*ini, options.stations);
            !refusal.isEmpty()) {
            err << refusal << Qt::endl;
            return BadInput;
        }
    }
    std::unique_ptr<ILine> line;
    if (const int code = OpenStationLine(line, options, *ini, err); code >= 0)
        return code;
    // With JSON on stdout, the log lines go to stderr.
    TConsoleReport report(options.json ? err : out, err);
    CatchStopRequests();
    line->SetStopFlag(&StopSignal);
    TTransmitRun run(*line, report);
    run.SetStopFlag(&StopSignal);
    run.SetBroadcast(options.broadcast);
    run.SetChangedOnly(options.changedOnly);
    return work(run, *profile, stations, *line);
}

} // namespace

int Send(const QString &path, const TStationOptions &options, QTextStream &out, QTextStream &err)
{
    return WithStations(
        path, options, out, err,
        [&err, &path, &options](TTransmitRun &run, const Profile &profile,
                                const QList<TStation> &stations, ILine &line) -> int {
            if (ListBeforeSending(profile, err) > 0 && options.strict) {
                err << QCoreApplication::translate("Cli",
                                                   "沒有送出: --strict 時上面每一項都會擋下傳輸。")
                    << Qt::endl;
                return Failed;
            }
            const TTransmitResult result = run.Send(profile, stations);
            RecordTransmission(profile, path, result, err);
            for (const QString &reason : result.Refused)
                err << reason << Qt::endl;
            if (!result.PortError.isEmpty())
                err << result.PortError << Qt::endl;
            if (!result.TraceError.isEmpty())
                err << result.TraceError << Qt::endl;
            if (result.Interrupted) {
                // The frame on the wire goes out whole; then the port is released.
                line.Flush();
                return InterruptedCode(err);
            }
            return result.AllSucceeded() ? Success : Failed;
        });
}

int Verify(const QString &path, const TStationOptions &options, QTextStream &out, QTextStream &err)
{
    return WithStations(
        path, options, out, err,
        [&out, &err, &options](TTransmitRun &run, const Profile &profile,
                               const QList<TStation> &stations, ILine &line) -> int {
            QList<TStationReadBack> readBack;
            const bool holds = run.Verify(profile, stations, &readBack);
            // A station that differs is read again whole, for the differences in words.
            QStringList soundNames;
            if (const auto ini = LoadSettings(options, err))
                soundNames = Settings::ReadSoundNames(*ini);
            QList<TStationWords> words =
                CompareStations(line, profile, readBack, soundNames, &StopSignal);
            if (StopSignal.load() != 0) {
                line.Flush();
                return InterruptedCode(err);
            }
            const QStringList records = HeldRecordSummaries(readBack, err);
            for (qsizetype k = 0; k < words.size() && k < records.size(); ++k)
                words[k].HeldRecord = records[k];
            if (options.json) {
                WriteWordsJson(words, out);
            } else {
                WriteWords(words, out);
                for (const TStationWords &station : words)
                    if (!station.HeldRecord.isEmpty())
                        out << QCoreApplication::translate("Cli", "%1: 存有傳輸歷史中的 %2")
                                   .arg(station.Station.Description, station.HeldRecord)
                            << Qt::endl;
            }
            return holds ? Success : Failed;
        });
}

int ReadStation(const QString &output, int station, qint64 year, bool overwrite,
                const TStationOptions &options, QTextStream &out, QTextStream &err)
{
    const QString settingsPath = options.settings.isEmpty() ? SettingsFilePath() : options.settings;
    if (OutputIsInput(output, {settingsPath}, err))
        return BadInput;
    if (const QString refusal = CheckPlanYear(year); !refusal.isEmpty()) {
        err << refusal << Qt::endl;
        return BadInput;
    }
    if (OutputExists(output, overwrite, err))
        return BadInput;
    // What can never take a profile is said before the reads, not after them.
    if (const QString kind = NonRegularKind(output); !kind.isEmpty()) {
        err << QCoreApplication::translate("Cli", "無法寫入 %1: 它是%2, 計劃檔只能寫入一般檔案。")
                   .arg(QDir::toNativeSeparators(output), KindName(kind))
            << Qt::endl;
        return BadInput;
    }
    const auto ini = LoadSettings(options, err);
    if (!ini)
        return BadInput;
    std::unique_ptr<ILine> line;
    if (const int code = OpenStationLine(line, options, *ini, err); code >= 0)
        return code;
    CatchStopRequests();
    line->SetStopFlag(&StopSignal);
    const TStationRooms rooms = ReadStationRooms(
        *line, station,
        [&err](int block) { err << BlockProgressText(false, block, 1, 1) << Qt::endl; },
        &StopSignal);
    if (rooms.Interrupted || StopSignal.load() != 0) {
        line->Flush();
        return InterruptedCode(err);
    }
    if (!rooms.Complete()) {
        err << QCoreApplication::translate("Cli", "站台 %1 沒有讀完, 沒有寫出檔案: %2")
                   .arg(station)
                   .arg(rooms.Failure)
            << Qt::endl;
        return Failed;
    }
    const TStationProgramme held = DecodeStationBlocks(rooms.Blocks, int(year));
    QString error;
    auto profile = ProfileFromStation(held, int(year), &error);
    // Without --force the file is created only if no other program made one meanwhile.
    bool appeared = false;
    if (!profile || !(overwrite ? WriteProfileFile(*profile, output, &error)
                                : CreateProfileFile(*profile, output, &error, &appeared))) {
        if (appeared)
            error = QCoreApplication::translate(
                        "Cli", "%1 在讀取站台時出現了, 沒有取代它: 要取代它, 請加上 --force。")
                        .arg(QDir::toNativeSeparators(output));
        err << error << Qt::endl;
        return Failed;
    }
    for (const QString &problem : held.Problems)
        err << problem << Qt::endl;
    out << QCoreApplication::translate("Cli", "已將站台 %1 的內容寫入 %2。")
               .arg(station)
               .arg(QDir::toNativeSeparators(output))
        << Qt::endl
        << StationKeepsNoTextsNote() << Qt::endl;
    return held.Problems.isEmpty() ? Success : Failed;
}

int SyncClock(const TStationOptions &options, QTextStream &out, QTextStream &err)
{
    if (options.requireNtp)
        if (const int code = RequireNetworkTime(out, err); code >= 0)
            return code;
    const auto ini = LoadSettings(options, err);
    if (!ini)
        return BadInput;
    std::unique_ptr<ILine> line;
    if (const int code = OpenStationLine(line, options, *ini, err); code >= 0)
        return code;
    const TClockSent sent = SendClockFrame(*line);
    if (!sent.Sent) {
        err << QCoreApplication::translate("Cli", "校時資料無法交給通訊埠。") << Qt::endl;
        return Failed;
    }
    out << QCoreApplication::translate("Cli", "已送出校時資料: %1")
               .arg(QString::fromLatin1(ClockText(sent.Time)))
        << Qt::endl;
    return Success;
}

} // namespace Cli
