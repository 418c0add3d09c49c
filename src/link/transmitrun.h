#pragma once

// The transmit run: loads the station image of one profile into every ticked station, writing
// each of the nine blocks and reading it back at once, and logs one line per station. Also the
// clock frame and the key command's zero write. Plain code on the caller's thread: it knows no
// widget, reports through ITransmitReport and talks to the stations through ILine.

#include "serialline.h"

#include "profile/profile.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

struct TStation
{
    QString Key;         // the key in the settings section "Nodes": the station number as text
    QString Description; // its value, shown in the list and the log
    bool Ticked = true;
};

// The station number of a key: the key as a decimal number, 255 (every station) when it is none.
int StationNumber(const QString &key);

// Stations from the "key=value" lines of the settings section "Nodes", in file order.
QList<TStation> StationsFromNodes(const QStringList &nodeLines);

class ITransmitReport
{
public:
    virtual ~ITransmitReport() = default;
    // Kind 0 sets the progress note's caption (the station), kind 1 its message; returns when the
    // note shows the text.
    virtual void SetNoteText(int kind, const QString &text) = 0;
    virtual void ClearLog() = 0;
    virtual void AddLogLine(const QString &line) = 0;
};

inline const QString TraceFileName = QStringLiteral("DATA.LOG");

// How one station came out of a run: its key and description, the result word of its log line
// ("傳輸成功", "傳輸失敗", "傳輸中斷") and the blocks (as four hex digits) read back unequal.
struct TStationOutcome
{
    QString Key;
    QString Description;
    QString Result;
    QStringList DifferingBlocks;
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
    bool OverNetwork = false;
    QString LineName;

    // The profile failed the check before sending: nothing was sent; the reasons.
    QStringList Refused;
    int Succeeded = 0;
    int Failed = 0;
    // The port failed during the run; the run stopped there.
    QString PortError;
    // Writing the trace failed (the run itself is judged without it): the file and the cause.
    QString TraceError;
    // The stop flag ended the run after the frame on the wire; the station then being sent got
    // the line "... 傳輸中斷".
    bool Interrupted = false;
    // Every station the run reached, in order.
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

    // The run. Checks the image first (a refused profile sends nothing), then for each ticked
    // station in order: nine blocks written and read back, one log line: "[hh:nn:ss] name
    // 傳輸成功" when all nine were answered and equal, "... 傳輸失敗" otherwise (an unanswered
    // block ends that station). A block is read back with its terminator, so the read-back shows
    // where the station's list ends. An answer whose header names another station or address
    // counts as no answer. A port that fails ends the run at once with a line naming the cause; a
    // stop request ends it after the frame on the wire, with "... 傳輸中斷" for the station. The
    // trace of the run is written to tracePath when anything was traced.
    //
    // With broadcast on, the nine blocks are first written once to every station on the line
    // (station FF, ticked or not), then each ticked station's blocks are read back one by one; a
    // block read back different gets the ordinary write-and-read to that station, and a line
    // "... 重寫區塊 ..." names the blocks before the station's own line. "傳輸成功" still means
    // every block was read back equal; an unanswered read fails the station as above.
    TTransmitResult Send(const Profile &profile, const QList<TStation> &stations,
                         const QString &tracePath = TraceFileName);
    void SetBroadcast(bool on) { m_broadcast = on; }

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
    QString Stamp() const;
    void LogStation(const TStation &station, bool success);
    void LogInterrupted(const TStation &station);
    // Runs the blocks of every ticked station in turn and logs, counts and records each one's
    // outcome; stops at a stop request or a failed port. Blocks is called with the station, its
    // frames and its outcome, and says how its blocks went (TBlocksOutcome, in the source).
    template <typename Blocks>
    void ForEachStation(const Profile &profile, const QList<TStation> &stations,
                        TTransmitResult &result, Blocks blocks);
    void SendSequential(const Profile &profile, const QList<TStation> &stations,
                        TTransmitResult &result);
    void SendBroadcast(const Profile &profile, const QList<TStation> &stations,
                       TTransmitResult &result);
    // Ends the run on a failed port: the cause in the result and the log.
    void PortFailed(TTransmitResult &result);

    ILine &m_line;
    ITransmitReport &m_report;
    Clock m_clock;
    const std::atomic<int> *m_stop = nullptr;
    bool m_broadcast = false;
};

// "%04d%02d%02d%02d%02d%02d%02d" of year, month, day, weekday (1 = Sunday to 7 = Saturday), hour,
// minute, second; milliseconds dropped.
QByteArray ClockText(const QDateTime &time);
// The clock frame: a write of the clock text to address 0x0010 for every station (FF).
QByteArray ClockFrame(const QDateTime &time);
constexpr int ClockAddress = 0x0010;
// The key command's frame: a write of 00 to address 0 for every station.
QByteArray ZeroWriteFrame();
