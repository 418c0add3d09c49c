#pragma once

// The transmit run: loads the station image of one profile into every ticked station, writing
// each of the nine blocks and reading it back at once, and logs one line per station. Also the
// clock frame and the key command's zero write. Plain code on the caller's thread: it knows no
// widget, reports through ITransmitReport and talks to the stations through ILine.

#include "line/line.h"

#include "profile/profile.h"
#include "programme/stationimage.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <functional>

struct TFrames;
struct TBlocksOutcome;

struct TStation
{
    QString Key;         // the key in the settings section "Nodes": the station number as text
    QString Description; // its value, shown in the list and the log
    bool Ticked = true;
};

// The station number of a key: the key as a decimal number from 1 to 254 (digits alone, spaces
// around it allowed); 0 when it is anything else. A key that gives 0 names no station: nothing
// is ever sent to it (255, FF, is every station on the line, never one station's number).
int StationNumber(const QString &key);
inline bool ValidStationKey(const QString &key)
{
    return StationNumber(key) != 0;
}
// Whether two keys name the same station: the same number ("7" and "07"), else the same text
// (letter case not counting).
bool SameStationKey(const QString &a, const QString &b);
// "站號「key」無效: ...": what the user is told of a key that names no station.
QString InvalidStationKeyMessage(const QString &key);

// Stations from the "key=value" lines of the settings section "Nodes", in file order.
QList<TStation> StationsFromNodes(const QStringList &nodeLines);

// The progress note's message for block (1 to 9) written (write) or read back, of the station at
// place (1 on) among stations: "站台 2 / 3: 傳送第 3 / 9 筆資料...", the place only when there are
// several.
QString BlockProgressText(bool write, int block, int place, qsizetype stations);

class ITransmitReport
{
public:
    virtual ~ITransmitReport() = default;
    // The station the run is at (the progress note's caption); returns when the note shows it.
    virtual void ShowStation(const QString &station) = 0;
    // What the run is doing there (the note's message); returns when the note shows it.
    virtual void ShowProgress(const QString &text) = 0;
    virtual void ClearLog() = 0;
    virtual void AddLogLine(const QString &line) = 0;
};

inline const QString TraceFileName = QStringLiteral("DATA.LOG");

// How one station came out of a run: its key and description, the result word of its log line
// ("傳輸成功", "傳輸失敗", "傳輸中斷", or "未傳輸" for one the run ended before), the blocks (as
// four hex digits) read back unequal, why it failed or was not sent (empty on success), and the
// blocks written to it in the run (broadcast ones included), in block order.
struct TStationOutcome
{
    QString Key;
    QString Description;
    QString Result;
    QStringList DifferingBlocks;
    QString Reason;
    QStringList WrittenBlocks;
};

// What Verify read from one station: the data of each block in order, as far as the station
// answered (Complete when every block was).
struct TStationReadBack
{
    TStation Station;
    QList<QByteArray> Blocks;
    bool Complete = false;
};

struct TTransmitResult
{
    // How the run went out: broadcast or sequential, over a network gateway or a serial port, and
    // the line's name (the serial device, or the gateway's host:port).
    bool Broadcast = false;
    bool ChangedOnly = false; // only the blocks a station did not hold were written
    bool OverNetwork = false;
    QString LineName;

    // The profile failed the check before sending: nothing was sent; the reasons.
    QStringList Refused;
    int Succeeded = 0;
    int Failed = 0;
    int NotSent = 0; // ticked stations the run ended before
    // The port failed during the run; the run stopped there.
    QString PortError;
    // Writing the trace failed (the run itself is judged without it): the file and the cause.
    QString TraceError;
    // The stop flag ended the run after the frame on the wire; the station then being sent got
    // the line "... 傳輸中斷".
    bool Interrupted = false;
    // Every ticked station, in order, each with its outcome.
    QList<TStationOutcome> Stations;

    bool AllSucceeded() const
    {
        return Refused.isEmpty() && PortError.isEmpty() && Failed == 0 && !Interrupted;
    }
};

class TTransmitRun
{
public:
    // The clock of the log lines; the computer's by default.
    using Clock = std::function<QDateTime()>;

    TTransmitRun(ILine &line, ITransmitReport &report, Clock clock = {});

    // The run. Checks the image and the ticked stations' keys first (a refused profile, or a key
    // that names no station, sends nothing), then for each ticked station in order: nine blocks
    // written and read back, one log line: "[hh:nn:ss] name 傳輸成功" when all nine were answered
    // and equal, "... 傳輸失敗: reason" otherwise (an unanswered block ends that station). A block
    // is read back with its terminator, so the read-back shows where the station's list ends. An
    // answer whose header names another station or address counts as no answer. A line that fails
    // ends the run at once: the station then being sent fails, a line "... 傳輸中止: cause" names
    // the line and its cause, and every ticked station after it gets "... name 未傳輸". A stop
    // request ends it after the frame on the wire, with "... 傳輸中斷" for the station, the cause
    // once and "未傳輸" for the rest. Every ticked station gets exactly one verdict line. The trace
    // of the run is written to tracePath when anything was traced.
    //
    // With broadcast on, the nine blocks are first written once to every station on the line
    // (station FF, ticked or not), then each ticked station's blocks are read back one by one; a
    // block read back different gets the ordinary write-and-read to that station, and a line
    // "... 重寫區塊 ..." names the blocks before the station's own line. "傳輸成功" still means
    // every block was read back equal; an unanswered read fails the station as above.
    //
    // With "only what changed" on, every block is read back first and only those the station does
    // not hold equal are written, each with the ordinary write-and-read; a block that gets no
    // answer to that first read is written too, so a silent station fails as above and is never
    // passed on a read it did not answer. "傳輸成功" means, as always, that every block was read
    // back equal in this run; its line says how many blocks were written:
    // "... 傳輸成功 (寫入 1 / 9 區塊)". With broadcast as well, every ticked station is read first,
    // only the blocks that differ in at least one of them are broadcast, and each station then
    // reads back those blocks (and any it did not answer before) with the per-block repair.
    TTransmitResult Send(const Profile &profile, const QList<TStation> &stations,
                         const QString &tracePath = TraceFileName);
    // The run on a line that could not be opened (lineName: the device or the gateway it was to
    // use): nothing is sent and the log is not cleared; "... 傳輸中止: cause" once, then every
    // ticked station "... 未傳輸" with the cause in its outcome.
    TTransmitResult NotOpened(const QList<TStation> &stations, const QString &lineName,
                              bool overNetwork, const QString &cause);
    void SetBroadcast(bool on) { m_broadcast = on; }
    void SetChangedOnly(bool on) { m_changedOnly = on; }

    // Reads every block of the profile's image back from each ticked station without writing
    // anything; one line per station saying whether it holds the profile, naming blocks that
    // differ. Returns true when every station holds it. readBack, when given, receives what each
    // station answered.
    bool Verify(const Profile &profile, const QList<TStation> &stations,
                QList<TStationReadBack> *readBack = nullptr);

    // A flag that, once set (non-zero) from anywhere, a signal handler included, stops Send and
    // Verify before their next frame. Null: none.
    void SetStopFlag(const std::atomic<int> *flag) { m_stop = flag; }

private:
    bool StopRequested() const { return m_stop && m_stop->load() != 0; }
    // The progress note's message for a block written (write) or read back:
    // "站台 2 / 3: 傳送第 3 / 9 筆資料...", the station's place only when there are several.
    QString ProgressText(bool write, int block) const;
    // Takes the ticked stations' keys, whose places the progress text names.
    void Ticked(const QList<TStation> &stations);
    QString Stamp() const;
    // written: the blocks written to a station that succeeded, said in its line; -1 says nothing.
    void LogStation(const TStation &station, bool success, const QString &reason, int written = -1);
    void LogInterrupted(const TStation &station);
    // The run ended before the station: its "未傳輸" line and outcome.
    void NotSent(const TStation &station, const QString &cause, TTransmitResult &result);
    // "... 傳輸中止: cause", once, where the run ends.
    void LogRunEnded(const QString &cause);
    // Runs the blocks of every ticked station in turn and logs, counts and records each one's
    // outcome; stops at a stop request or a failed port. Blocks is called with the station, its
    // frames and its outcome, and says how its blocks went (TBlocksOutcome, in the source).
    template <typename Blocks>
    void ForEachStation(const Profile &profile, const QList<TStation> &stations,
                        TTransmitResult &result, Blocks blocks);
    // Writes block k of a station and reads it back, into got and outcome (a write counted in
    // got.Written unless that is -1). False when the station's blocks end here: no answer, a stop
    // request or a failed port.
    bool WriteAndRead(const TFrames &frames, int k, TBlocksOutcome &got, TStationOutcome &outcome);
    void SendSequential(const Profile &profile, const QList<TStation> &stations,
                        TTransmitResult &result);
    void SendChanged(const Profile &profile, const QList<TStation> &stations,
                     TTransmitResult &result);
    // The blocks marked in send to every station at once, then each ticked station's blocks
    // marked in check (for the station's place among the ticked ones) read back with the
    // per-block repair. headLine gives the log line after the broadcast (none: the ordinary one).
    void SendBroadcast(const Profile &profile, const QList<TStation> &stations,
                       TTransmitResult &result, const std::array<bool, StationBlockCount> &send,
                       const QList<std::array<bool, StationBlockCount>> &check,
                       const std::function<QString()> &headLine);
    void SendBroadcastChanged(const Profile &profile, const QList<TStation> &stations,
                              TTransmitResult &result);
    // Ends the run on a failed line: the cause, naming the line, in the result and the log.
    void PortFailed(TTransmitResult &result);
    QString StopCause() const;

    ILine &m_line;
    ITransmitReport &m_report;
    Clock m_clock;
    const std::atomic<int> *m_stop = nullptr;
    bool m_broadcast = false;
    bool m_changedOnly = false;
    QStringList m_ticked; // the keys of the ticked stations, in order
    int m_place = 0;      // the place among them of the station being sent to; 0: none
};

// The key command's frame: a write of 00 to address 0 for every station.
QByteArray ZeroWriteFrame();
