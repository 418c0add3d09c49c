// The station commands of orvel-cli: send, verify and sync-clock over the serial line.

#include "clicommands.h"

#include "link/portnames.h"
#include "link/transmitrun.h"
#include "settings/inifile.h"
#include "settings/settingspath.h"

#include <QDir>

namespace Cli {

namespace {

// Log lines to stdout, the progress note to stderr.
class TConsoleReport : public ITransmitReport
{
public:
    // Keeps references, so both streams must outlive the report.
    TConsoleReport(QTextStream &out, QTextStream &err) : m_out(out), m_err(err) {}
    // Kind 0 prints nothing and only remembers its text as the prefix for later notes: "Gate"
    // under kind 0, then "block 3" under another kind, gives "Gate: block 3".
    void SetNoteText(int kind, const QString &text) override
    {
        if (kind == 0)
            m_station = text;
        else
            m_err << m_station << ": " << text << Qt::endl;
    }
    // Printed lines cannot be taken back.
    void ClearLog() override {}
    void AddLogLine(const QString &line) override { m_out << line << Qt::endl; }

private:
    QTextStream &m_out;
    QTextStream &m_err;
    QString m_station;
};

QList<TStation> ChooseStations(const TIniFile &ini, const QStringList &keys)
{
    const QList<TStation> nodes = StationsFromNodes(ini.ReadSectionValues(QStringLiteral("Nodes")));
    // No keys means every station of the settings.
    if (keys.isEmpty())
        return nodes;
    QList<TStation> chosen;
    // The result follows the order of the keys and keeps repeats: "2,1,2" gives three entries.
    for (const QString &key : keys) {
        TStation station{key, key, true}; // a key not in "Nodes" is its own description
        for (const TStation &node : nodes)
            if (node.Key.compare(key, Qt::CaseInsensitive) == 0) {
                // The settings' entry replaces the made-up one as a whole, including its spelling
                // of the key.
                station = node;
                break;
            }
        chosen << station;
    }
    return chosen;
}

// Opens the named port, or the remembered one. Returns the exit code of a failure, or -1.
int OpenLine(TSerialLine &line, const StationOptions &options, const TIniFile &ini,
             QTextStream &err)
{
    QString port = options.port;
    if (port.isEmpty()) {
        // A missing entry reads as 0, which the test below treats as no port remembered.
        const int remembered =
            ini.ReadInteger(QStringLiteral("SerialComm"), QStringLiteral("ComNumber"), 0);
        if (remembered < 1) {
            err << "No serial port is remembered in " << QDir::toNativeSeparators(ini.FileName())
                << "; name one with --port." << Qt::endl;
            return BadInput;
        }
        // Made into text so that it takes the same way through ResolvePort as a port named with
        // --port.
        port = QString::number(remembered);
    }
    QString error;
    const QString device = ResolvePort(port, &error);
    if (device.isEmpty()) {
        err << error << Qt::endl;
        return BadInput;
    }
    // A port name that does not resolve is bad input; one that resolves but does not open is a
    // failure of the run.
    if (line.Open(device, &error) != TSerialLine::OpenResult::Opened) {
        err << error << Qt::endl;
        return Failed;
    }
    return -1;
}

} // namespace

int Send(const QString &path, const StationOptions &options, QTextStream &out, QTextStream &err)
{
    // Loaded before the line is opened, so an unreadable profile never touches the port.
    const auto profile = Load(path, err);
    if (!profile)
        return BadInput;
    const TIniFile ini(options.settings.isEmpty() ? SettingsFilePath() : options.settings);
    TSerialLine line;
    // -1 means the line is open; this relies on the exit codes not being negative.
    if (const int code = OpenLine(line, options, ini, err); code >= 0)
        return code;
    TConsoleReport report(out, err);
    const TTransmitResult result =
        TTransmitRun(line, report).Send(*profile, ChooseStations(ini, options.stations));
    // Reasons for a refusal are in the result, so they are printed here.
    for (const QString &reason : result.Refused)
        err << reason << Qt::endl;
    if (!result.TraceError.isEmpty())
        err << result.TraceError << Qt::endl;
    return result.AllSucceeded() ? Success : Failed;
}

int Verify(const QString &path, const StationOptions &options, QTextStream &out, QTextStream &err)
{
    const auto profile = Load(path, err);
    if (!profile)
        return BadInput;
    const TIniFile ini(options.settings.isEmpty() ? SettingsFilePath() : options.settings);
    TSerialLine line;
    if (const int code = OpenLine(line, options, ini, err); code >= 0)
        return code;
    TConsoleReport report(out, err);
    // Takes the same steps as Send up to here, but Verify answers with a plain bool.
    return TTransmitRun(line, report).Verify(*profile, ChooseStations(ini, options.stations))
               ? Success
               : Failed;
}

int SyncClock(const StationOptions &options, QTextStream &out, QTextStream &err)
{
    const TIniFile ini(options.settings.isEmpty() ? SettingsFilePath() : options.settings);
    TSerialLine line;
    if (const int code = OpenLine(line, options, ini, err); code >= 0)
        return code;
    // Taken once, so the frame and the line printed below carry the same time.
    const QDateTime now = QDateTime::currentDateTime();
    // No answer is requested: success means that the frame was handed to the port, not that a
    // station took it.
    if (line.SendFrame(ClockFrame(now)) != ILine::Sent::Queued) {
        err << "The clock frame could not be handed to the port." << Qt::endl;
        return Failed;
    }
    // Done before returning, because line is destroyed at the end of this function.
    line.Flush();
    out << "Clock frame sent: " << QString::fromLatin1(ClockText(now)) << Qt::endl;
    return Success;
}

} // namespace Cli
