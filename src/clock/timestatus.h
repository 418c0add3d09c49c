#pragma once

// Whether this computer's clock is kept by network time, asked of the system through one
// replaceable time source: on Linux `timedatectl show` (with `timedatectl show-timesync` for
// systemd-timesyncd and `chronyc -c tracking` for chrony, where present), on Windows
// `w32tm /query /status`. What cannot be learned stays unknown and says why; nothing here fails.

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

struct TTimeStatus
{
    enum class Sync { Synchronised, NotSynchronised, Unknown };
    Sync State = Sync::Unknown;
    std::optional<bool> NtpEnabled; // the system's network time service is switched on
    QString Source;                 // the server, empty when unknown
    QDateTime LastSync;             // invalid when unknown
    QString LastSyncText;           // as the system said it, where it could not be read as a time
    QString Reason;                 // why the state is unknown, or what the system said otherwise

    bool Synchronised() const { return State == Sync::Synchronised; }
};

class ITimeSource
{
public:
    virtual ~ITimeSource() = default;
    virtual TTimeStatus Query() = 0;
};

// Output of `timedatectl show` and `timedatectl show-timesync` (KEY=VALUE lines, times in UTC as
// the commands are run with TZ=UTC); either or both in one text.
TTimeStatus ParseTimedatectl(const QString &text);
// Adds what `chronyc -c tracking` (one line of comma-separated fields) says to status.
void ParseChronyTracking(const QString &text, TTimeStatus *status);
// Output of `w32tm /query /status`, in English or Chinese (or by its lines' order).
TTimeStatus ParseW32tmStatus(const QString &text);

// The system's time source; with the environment variable ORVEL_TIME_STATUS set, a source that
// reads that file as `timedatectl show` output instead (tests, demonstrations).
std::unique_ptr<ITimeSource> SystemTimeSource();

// The status in words of the interface, for the dialog and orvel-cli.
QString TimeStatusText(const TTimeStatus &status);
