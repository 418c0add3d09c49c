#pragma once

// The commands of orvel-cli, apart from its entry so that each can be read on its own. Every
// command writes its result to out and its messages to err and returns the process exit code:
// 0 success, 1 the work ran and failed, 2 bad usage or unreadable input.

#include "profile/profile.h"
#include "transmission/transmitrun.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

namespace Cli {

enum ExitCode { Success = 0, Failed = 1, BadInput = 2 };

// Reads a profile for a command: the format warning and its details go to err and the profile is
// still used; a file that cannot be read at all gives nothing (its error on err).
std::optional<Profile> Load(const QString &path, QTextStream &err);

// Bad input (true, both named on err) when output is one of the files the command reads: a
// command never writes over its own input, through a link or not.
[[nodiscard]] bool OutputIsInput(const QString &output, const QStringList &inputs,
                                 QTextStream &err);
// Bad input (true, said on err) when a file is at output and overwrite (--force) is not set. A
// symbolic link counts as a file even when it leads nowhere: writing would create its target.
[[nodiscard]] bool OutputExists(const QString &output, bool overwrite, QTextStream &err);

int Export(const QString &path, QTextStream &out, QTextStream &err);
int Stats(const QString &path, QTextStream &out, QTextStream &err);
int Image(const QString &path, QTextStream &out, QTextStream &err);
// year: the new profile's year; from: a profile whose alarm tables and chime hours are kept, or
// empty. An existing file at path is replaced only when overwrite is set.
// What the stations ring on date (ISO 8601, "today" or empty for today) and the days - 1 dates
// after it, as text or as a JSON array. A date outside the profile's year is bad input.
int Day(const QString &path, const QString &date, int days, bool json, QTextStream &out,
        QTextStream &err);
// The printed programme as a PDF file at output (only where the windows are built).
int Pdf(const QString &path, const QString &output, QTextStream &out, QTextStream &err);
int New(const QString &path, qint64 year, const QString &from, bool overwrite, QTextStream &err);

// What deserves a look before the profile is sent, one sentence a line (a JSON array of objects
// with kind, table, alarm and text when json is set): 0 when there is nothing, 1 when there is.
int Check(const QString &path, bool json, QTextStream &out, QTextStream &err);
// The same list, one sentence a line, on stream (err before a send); returns how many there are.
int ListBeforeSending(const Profile &profile, QTextStream &stream);

// Imports the calendar file source into the profile's plan and prints every change; as is
// "holiday" (the default when empty) or "listed", the day type of iCalendar events. Writes the
// profile unless dryRun. A refused source is 1, an unreadable file or bad --as 2.
int Import(const QString &path, const QString &source, const QString &as, bool dryRun,
           QTextStream &out, QTextStream &err);

struct TStationOptions
{
    QString port;         // a device path, a number or COMn; empty: "ComNumber" of the settings
    QStringList stations; // keys; empty: every station of "Nodes"
    QString settings;     // the settings file; empty: the usual one
    QString tcp; // a gateway as host:port instead of a serial port; empty: as the settings say
    bool broadcast = false;   // send: the blocks once to every station, then read back one by one
    bool changedOnly = false; // send: only the blocks a station does not hold are written
    bool strict = false;      // send: what deserves a look before sending refuses the send
    bool requireNtp =
        false;         // sync-clock: send nothing unless this computer's clock is synchronised
    bool json = false; // verify, scan: the result as JSON on stdout
};

// The transmit run to the stations; writes DATA.LOG in the working directory like the window.
// What deserves a look before sending is listed on err first; with strict, any of it refuses the
// send (1) before a frame goes out.
// A settings file that exists but cannot be read, or no station to send to, is bad input (2).
// SIGINT, SIGTERM or SIGHUP (on Windows Ctrl+C, Ctrl+Break or closing the console, as SIGINT) stop
// the run after the frame on the wire: the station then being sent is logged as interrupted,
// DATA.LOG is written, the port released, and the exit code is 128 plus the signal's number (130
// for SIGINT, 143 for SIGTERM). A broadcast reaches every station on the
// line, so with --stations it must name every station of "Nodes" (else bad input, nothing sent).
int Send(const QString &path, const TStationOptions &options, QTextStream &out, QTextStream &err);
// Reads every block back without writing and says whether each station holds the profile. Bad
// input and signals as for Send.
int Verify(const QString &path, const TStationOptions &options, QTextStream &out, QTextStream &err);
// Reads the nine blocks of one station (1 to 254) and writes them as a new profile of year to
// output (an existing file only with overwrite); what could not be read as a programme is named on
// err. 0 when the station was read whole and without problems, 1 when it answered only in part
// (nothing written) or had problems (the profile still written), 2 for bad input.
int ReadStation(const QString &output, int station, qint64 year, bool overwrite,
                const TStationOptions &options, QTextStream &out, QTextStream &err);
// The clock frame, once. With requireNtp, first asks the time source: a clock not synchronised
// by network time (or one whose state cannot be learned) sends nothing and fails, saying why.
int SyncClock(const TStationOptions &options, QTextStream &out, QTextStream &err);

// Asks each station number from from to to (1 to 254) for one byte, writing nothing, and lists the
// numbers that answered (as JSON with json): 0 when a station was found, 1 when none was or the
// line failed, 2 for bad input; a signal as for Send, after the numbers asked so far.
int Scan(int from, int to, const TStationOptions &options, QTextStream &out, QTextStream &err);
// The serial ports of this computer, none opened: a line each with the device (what --port
// takes), the port as the system names it and its hardware id; as one JSON array when json is
// set. No port is no failure (said on err).
int Ports(bool json, QTextStream &out, QTextStream &err);

// The transmission history, newest first: the last records only when last > 0; as one JSON array
// when json is set. Skipped lines are warned about on err; an unreadable history is bad input.
int History(int last, bool json, QTextStream &out, QTextStream &err);
// Appends the record of a send run to the history; a history that cannot be written is said on
// err and does not change the run's exit code.
void RecordTransmission(const Profile &profile, const QString &profilePath,
                        const TTransmitResult &result, QTextStream &err);
// After verify: for each station whose image is in the history, the line naming that record.
void NameHeldRecords(const QList<TStationReadBack> &readBack, QTextStream &out, QTextStream &err);
// For each station read back, the summary of the history record whose image it holds, or empty.
QStringList HeldRecordSummaries(const QList<TStationReadBack> &readBack, QTextStream &err);
// Exit code of the network time check (Failed, with the reason on err), or -1 when the clock is
// synchronised.
int RequireNetworkTime(QTextStream &out, QTextStream &err);

} // namespace Cli
