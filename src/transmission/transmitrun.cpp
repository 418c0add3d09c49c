/*
 * Loads a profile's image into stations block by block and proves each load by reading the blocks
 * back. Send checks the image and the keys, then picks one of four ways: station by station or by
 * broadcast, with the whole image or just the blocks that differ. They share ForEachStation, which
 * keeps verdicts, counts and log lines while a callback does the block traffic. Frames are built
 * per station from the image, and answers are compared with the data they should carry. A stop
 * request or a dead port ends the run, and the stations still waiting are recorded as not sent.
 * Verify compares in the same way but writes nothing.
 */
#include "transmitrun.h"

#include "frames/ascp2.h"
#include "programme/stationimage.h"

#include <QCoreApplication>

#include <array>

// One station's frames, block by block: the write, the read-back and the data it must answer.
struct TFrames
{
    // Index k means the same block in all four arrays: content[k] is what read[k] must bring back
    // once write[k] has reached the station, and address[k] names that block in logs and outcomes.
    std::array<QByteArray, StationBlockCount> write, read, content;
    std::array<int, StationBlockCount> address{};
};

namespace {

// The frames carry the station number ascp holds at the time of the call, so a set built for one
// station cannot serve another. Built with 255 they are the broadcast frames.
TFrames BuildFrames(const TAscp2 &ascp, const Profile &profile)
{
    TFrames frames;
    const StationImage image = BuildStationImage(profile);
    for (int k = 0; k < StationBlockCount; ++k) {
        frames.write[k] = ascp.WriteFrame(image[k].Address, image[k].WrittenData());
        // The count to read and the data to expect come from the same image block because answers
        // are later compared for exact equality: one byte more or less already makes a block
        // differ.
        frames.read[k] = ascp.ReadFrame(image[k].Address, image[k].ReadBackCount());
        frames.content[k] = image[k].WrittenData();
        frames.address[k] = image[k].Address;
    }
    return frames;
}

// Addresses the station, builds its frames and puts it into the progress note's caption.
TFrames BeginStation(ITransmitReport &report, TAscp2 &ascp, const TStation &station,
                     const Profile &profile)
{
    // Must come before BuildFrames. In the other order the frames would still address the previous
    // station, or 255 for the first one.
    ascp.SetStation(StationNumber(station.Key));
    report.ShowStation(station.Description);
    return BuildFrames(ascp, profile);
}

// One spelling for log lines, WrittenBlocks and DifferingBlocks; SendBroadcast looks blocks up in
// those lists by this text, so it has to stay the same everywhere.
QString BlockName(int address)
{
    return QString::fromLatin1(HexDigits(address, 4));
}

// A read request and the data of its answer. An answer that names another station or address in
// its header is that station's answer, not this one's: the request counts as unanswered.
ILine::Reply ReadBack(ILine &line, const QByteArray &readFrame, QByteArray *data,
                      QByteArray *foreignHeader = nullptr)
{
    QByteArray answer;
    ILine::Reply reply = line.RequestReply(readFrame, &answer);
    // Cleared on each call, so a foreign header met at an earlier block is not blamed for the
    // failure of a later one.
    if (foreignHeader)
        foreignHeader->clear();
    // The request itself is the yardstick. If station 7 answers a request meant for station 5, the
    // caller gets TimedOut and empty data, and the copied header is the one sign that tells this
    // from real silence. When nothing stands before the STX the header stays empty and the case is
    // reported as no answer.
    if (reply == ILine::Reply::Answered && !AnswerFitsRequest(answer, readFrame)) {
        if (foreignHeader) {
            // Shown in the log: printable characters only, and not too many of them.
            for (const char c : answer.left(answer.indexOf(Frame::STX)).left(32))
                *foreignHeader += c >= ' ' && c <= '~' ? c : '?';
        }
        reply = ILine::Reply::TimedOut;
    }
    *data = reply == ILine::Reply::Answered ? AnswerData(answer) : QByteArray();
    // The data is meaningful for Answered alone. Callers test the reply before they compare, since
    // the empty array of a failed read would otherwise pass for a block with different content.
    return reply;
}

} // namespace

QString BlockProgressText(bool write, int block, int place, qsizetype stations)
{
    // How far the run is: the block among the nine, and with several stations which one this is.
    const QString text =
        write ? QCoreApplication::translate("TTransmitRun", "傳送第 %1 / %2 筆資料...")
                    .arg(block)
                    .arg(StationBlockCount)
              : QCoreApplication::translate("TTransmitRun", "讀回第 %1 / %2 筆資料...")
                    .arg(block)
                    .arg(StationBlockCount);
    // Place 2 of 5 puts "2 / 5" in front of the block text. Place 0, used while a broadcast goes
    // to all stations at once, and a run with a single station leave the block text bare.
    if (place <= 0 || stations < 2)
        return text;
    return QCoreApplication::translate("TTransmitRun", "站台 %1 / %2: %3")
        .arg(place)
        .arg(stations)
        .arg(text);
}

QString TTransmitRun::ProgressText(bool write, int block) const
{
    return BlockProgressText(write, block, m_place, m_ticked.size());
}

// Notes the keys of the ticked stations in list order; their position gives m_place and their
// number the total in the progress text. Send and Verify call it before any traffic, otherwise the
// text would count the stations of the previous run.
void TTransmitRun::Ticked(const QList<TStation> &stations)
{
    m_ticked.clear();
    m_place = 0;
    for (const TStation &station : stations)
        if (station.Ticked)
            m_ticked << station.Key;
}

// Gives 0 for a key that names no station, so 0 can serve as the "invalid" value. " 007 " gives 7,
// while "0", "255", "+5" and "0x1F" all give 0.
int StationNumber(const QString &key)
{
    const QString text = key.trimmed();
    // Digits alone: no sign, no hex, no spaces inside.
    if (text.isEmpty())
        return 0;
    // Compared with the plain ASCII digits, so digits of other scripts are turned away too, which
    // QChar's own digit test would let through.
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    bool ok = false;
    const int number = text.toInt(&ok, 10);
    // toInt clears ok when the digits overflow an int, so a very long number ends as 0 instead of
    // wrapping round to some station. 255 stays out because it is the broadcast address.
    return ok && number >= 1 && number <= 254 ? number : 0;
}

// Valid keys are compared as numbers, so "01" and "1" are the same station. A valid key never
// equals an invalid one, whose number is 0; two invalid keys are compared as trimmed text without
// regard to case.
bool SameStationKey(const QString &a, const QString &b)
{
    const int number = StationNumber(a);
    return number != 0 ? number == StationNumber(b)
                       : a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

QString InvalidStationKeyMessage(const QString &key)
{
    return QCoreApplication::translate("TTransmitRun", "站號「%1」無效: 站號必須是 1 到 254 的整數")
        .arg(key);
}

QList<TStation> StationsFromNodes(const QStringList &nodeLines)
{
    QList<TStation> stations;
    for (const QString &line : nodeLines) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Cut at the first equals sign: "3=Hall=East" gives key "3" and description "Hall=East". A
        // line without one becomes the key as a whole, since left(-1) returns the entire string,
        // with an empty description. Keys are not checked here, and every station comes out
        // ticked.
        stations.append({line.left(equals), equals < 0 ? QString() : line.mid(equals + 1), true});
    }
    return stations;
}

TTransmitRun::TTransmitRun(ILine &line, ITransmitReport &report, Clock clock)
    : m_line(line), m_report(report), m_clock(std::move(clock))
{
    // A caller may hand in its own clock to control the stamps in the log; an empty function falls
    // back to the local system time, so Stamp can call m_clock without a test.
    if (!m_clock)
        m_clock = [] { return QDateTime::currentDateTime(); };
}

QString TTransmitRun::Stamp() const
{
    return m_clock().toString(QStringLiteral("HH:mm:ss"));
}

// written is -1 where the way of loading does not count blocks, and the line then leaves the count
// out. 0 is a real count: a station that already held the whole image succeeds with 0 blocks
// written.
void TTransmitRun::LogStation(const TStation &station, bool success, const QString &reason,
                              int written)
{
    if (success && written >= 0)
        m_report.AddLogLine(
            QCoreApplication::translate("TTransmitRun", "[%1] %2 傳輸成功 (寫入 %3 / %4 區塊)")
                .arg(Stamp(), station.Description)
                .arg(written)
                .arg(StationBlockCount));
    else if (success)
        m_report.AddLogLine(QCoreApplication::translate("TTransmitRun", "[%1] %2 傳輸成功")
                                .arg(Stamp(), station.Description));
    else
        m_report.AddLogLine(QCoreApplication::translate("TTransmitRun", "[%1] %2 傳輸失敗: %3")
                                .arg(Stamp(), station.Description, reason));
}

void TTransmitRun::LogInterrupted(const TStation &station)
{
    m_report.AddLogLine(QCoreApplication::translate("TTransmitRun", "[%1] %2 傳輸中斷")
                            .arg(Stamp(), station.Description));
}

// Logs, records and counts in one go, so callers must not add to NotSent themselves. The log line
// leaves the cause out because callers have already logged it through LogRunEnded; the outcome
// carries it for each station, with no written blocks.
void TTransmitRun::NotSent(const TStation &station, const QString &cause, TTransmitResult &result)
{
    m_report.AddLogLine(QCoreApplication::translate("TTransmitRun", "[%1] %2 未傳輸")
                            .arg(Stamp(), station.Description));
    result.Stations << TStationOutcome{
        station.Key, station.Description, QStringLiteral("未傳輸"), {}, cause, {}};
    ++result.NotSent;
}

void TTransmitRun::LogRunEnded(const QString &cause)
{
    m_report.AddLogLine(
        QCoreApplication::translate("TTransmitRun", "[%1] 傳輸中止: %2").arg(Stamp(), cause));
}

// This text is also a signal: ForEachStation takes a non-empty ended as "the run is over", so it
// must not become empty.
QString TTransmitRun::StopCause() const
{
    return QCoreApplication::translate("TTransmitRun", "收到停止要求");
}

// Returns early with Refused filled when the profile or a key is unfit; otherwise each ticked
// station gets one outcome. Line failures and stop requests come back in the result, not as a
// separate error.
TTransmitResult TTransmitRun::Send(const Profile &profile, const QList<TStation> &stations,
                                   const QString &tracePath)
{
    TTransmitResult result;
    // Filled in before the checks, so that a refused run also says how and over which line it
    // would have gone.
    result.Broadcast = m_broadcast;
    result.ChangedOnly = m_changedOnly;
    result.OverNetwork = m_line.OverNetwork();
    result.LineName = m_line.Name();
    result.Refused = CheckStationImage(profile);
    Ticked(stations);
    // A key that names no station is never sent to: not as FF, not cut to its low bits.
    for (const TStation &station : stations)
        if (station.Ticked && !ValidStationKey(station.Key))
            result.Refused << InvalidStationKeyMessage(station.Key);
    // One unfit key among ten ticked ones holds back all ten. This return comes before the log and
    // the trace are cleared, so a refusal leaves those of the run before untouched.
    if (!result.Refused.isEmpty())
        return result;

    m_report.ClearLog();
    TLineTrace &trace = m_line.Trace();
    // Emptied before it is switched on, so the saved trace holds this run's traffic alone.
    trace.Clear();
    trace.SetEnabled(true);
    if (m_broadcast && m_changedOnly) {
        SendBroadcastChanged(profile, stations, result);
    } else if (m_broadcast) {
        // The full broadcast is the special case where every block is sent and every block is
        // checked. The check list needs one entry per ticked station, as SendBroadcast picks the
        // entries by position.
        std::array<bool, StationBlockCount> every;
        every.fill(true);
        const qsizetype ticked = std::count_if(stations.begin(), stations.end(),
                                               [](const TStation &s) { return s.Ticked; });
        SendBroadcast(profile, stations, result, every,
                      QList<std::array<bool, StationBlockCount>>(ticked, every), {});
    } else if (m_changedOnly) {
        SendChanged(profile, stations, result);
    } else {
        SendSequential(profile, stations, result);
    }
    trace.SetEnabled(false);
    // A trace that cannot be written does not fail the run: the result carries the message.
    QString traceError;
    if (!trace.Save(tracePath, &traceError))
        result.TraceError = traceError;
    return result;
}

// The counterpart of Send for a line that could not be opened: its name and kind come as arguments
// instead of from m_line, no frame goes out, and each ticked station is recorded as not sent with
// the cause.
TTransmitResult TTransmitRun::NotOpened(const QList<TStation> &stations, const QString &lineName,
                                        bool overNetwork, const QString &cause)
{
    TTransmitResult result;
    result.Broadcast = m_broadcast;
    result.ChangedOnly = m_changedOnly;
    result.OverNetwork = overNetwork;
    result.LineName = lineName;
    result.PortError = cause;
    LogRunEnded(cause);
    for (const TStation &station : stations)
        if (station.Ticked)
            NotSent(station, cause, result);
    return result;
}

// Leaves PortError non-empty in every case. ForEachStation copies it into ended to stop the run,
// and with an empty text it would go on to the next station over a dead line.
void TTransmitRun::PortFailed(TTransmitResult &result)
{
    result.PortError = m_line.FailureText();
    if (result.PortError.isEmpty()) {
        // A line that says nothing of its end is still named.
        const QString name = result.LineName.isEmpty() ? m_line.Name() : result.LineName;
        result.PortError =
            result.OverNetwork
                ? QCoreApplication::translate("TTransmitRun", "閘道器 %1 中斷連線").arg(name)
                : QCoreApplication::translate("TTransmitRun", "通訊埠 %1 無法使用").arg(name);
    }
    LogRunEnded(result.PortError);
}

// How the blocks of one station went.
struct TBlocksOutcome
{
    // Starts true so that a station with no block left to check counts as a success. A port
    // failure can leave it true, which is why success tests PortFailed as well.
    bool Answered = true;
    bool Equal = true;
    bool PortFailed = false;
    bool Interrupted = false; // a stop request came while they ran
    int Block = 0;            // the block (1 to 9) where they ended, when they did
    int Written = -1;         // blocks written, said in the log line (-1: not said)
    QByteArray Foreign;       // the header of another station's answer to it, if it was that
    bool TooLong = false;     // it was answered with more than any station sends
    // Not the same as the outcome's DifferingBlocks: after a broadcast that list also names blocks
    // which a second write has put right, while this one keeps those still different.
    QStringList Unequal;      // the blocks read back different at the end
};

namespace {

// Why a station failed, as its log line and the history say it.
QString FailureReason(const TBlocksOutcome &got)
{
    // Tested first because a failed port may leave Answered true, which would otherwise fall
    // through to the mismatch text with an empty block list. The foreign header comes before plain
    // silence because ReadBack reports both as TimedOut.
    if (got.PortFailed)
        return QCoreApplication::translate("TTransmitRun", "線路在第 %1 筆資料中斷").arg(got.Block);
    if (!got.Answered && !got.Foreign.isEmpty())
        return QCoreApplication::translate("TTransmitRun", "第 %1 筆資料的回應是其他站台的 (%2)")
            .arg(got.Block)
            .arg(QString::fromLatin1(got.Foreign));
    if (!got.Answered && got.TooLong)
        return QCoreApplication::translate("TTransmitRun", "第 %1 筆資料的回應太長").arg(got.Block);
    if (!got.Answered)
        return QCoreApplication::translate("TTransmitRun", "第 %1 筆資料沒有回應").arg(got.Block);
    return QCoreApplication::translate("TTransmitRun", "讀回不符: 區塊 %1")
        .arg(got.Unequal.join(QStringLiteral(", ")));
}

} // namespace

// Visits the ticked stations in order and turns what blocks returns into verdict, counts and log
// lines. The callback does the traffic, fills the outcome's block lists and returns how it went;
// it must not log the verdict or touch the counts. A station that fails does not end the run, a
// lost port or a stop request does.
template <typename Blocks>
void TTransmitRun::ForEachStation(const Profile &profile, const QList<TStation> &stations,
                                  TTransmitResult &result, Blocks blocks)
{
    TAscp2 ascp(255);
    QString ended; // why the run ended before the stations still to come
    for (const TStation &station : stations) {
        if (!station.Ticked)
            continue;
        if (ended.isEmpty() && StopRequested()) {
            result.Interrupted = true;
            ended = StopCause();
            LogRunEnded(ended);
        }
        // The loop keeps going after the end so that the remaining ticked stations still get their
        // outcome, and the history accounts for all of them.
        if (!ended.isEmpty()) {
            NotSent(station, ended, result);
            continue;
        }
        // The first match is taken, so a key listed twice shows the first one's place both times.
        // This affects the progress text alone.
        m_place = int(m_ticked.indexOf(station.Key)) + 1;
        const TFrames frames = BeginStation(m_report, ascp, station, profile);
        TStationOutcome outcome{station.Key, station.Description, {}, {}, {}, {}};
        const TBlocksOutcome got = blocks(station, frames, outcome);
        // Handled before the verdict: an interrupted station may have been partly written, so it
        // counts neither as succeeded nor as failed nor as not sent, but its outcome keeps the
        // blocks written so far.
        if (got.Interrupted) {
            result.Interrupted = true;
            LogInterrupted(station);
            outcome.Result = QStringLiteral("傳輸中斷");
            outcome.Reason = StopCause();
            result.Stations << outcome;
            ended = StopCause();
            LogRunEnded(ended);
            continue;
        }
        const bool success = got.Answered && got.Equal && !got.PortFailed;
        if (!success)
            outcome.Reason = FailureReason(got);
        LogStation(station, success, outcome.Reason, got.Written);
        ++(success ? result.Succeeded : result.Failed);
        outcome.Result = success ? QStringLiteral("傳輸成功") : QStringLiteral("傳輸失敗");
        result.Stations << outcome;
        // After the station's own line, so the log first says which station lost the line and then
        // that the run ended.
        if (got.PortFailed) {
            PortFailed(result);
            ended = result.PortError;
        }
    }
}

// Writes block k to one station and reads it back. True means the station answered, even with
// different data: the block is then noted and the caller goes on, so all mismatches of a station
// get listed. False means there is no point in going on, because of a stop, a lost port, or no
// usable answer.
bool TTransmitRun::WriteAndRead(const TFrames &frames, int k, TBlocksOutcome &got,
                                TStationOutcome &outcome)
{
    m_report.ShowProgress(ProgressText(true, k + 1));
    QByteArray data;
    // Starting from PortFailed makes a write the line refused as not open end as a port failure,
    // without a branch of its own.
    ILine::Reply reply = ILine::Reply::PortFailed;
    const bool sent = !StopRequested() && m_line.SendFrame(frames.write[k]) != ILine::Sent::NotOpen;
    // Noted right after the write and before the read-back, so a block already sent is on record
    // even when a stop comes or the answer fails. Written grows only when the caller started it at
    // 0; -1 stays -1.
    if (sent) {
        outcome.WrittenBlocks << BlockName(frames.address[k]);
        if (got.Written >= 0)
            ++got.Written;
    }
    if (sent && !StopRequested())
        reply = ReadBack(m_line, frames.read[k], &data, &got.Foreign);
    // Must come before the port test: a stop leaves reply at its PortFailed start value, and the
    // run would otherwise be reported as a broken line.
    if (StopRequested()) {
        got.Interrupted = true;
        return false;
    }
    if (reply == ILine::Reply::PortFailed) {
        got.PortFailed = true;
        return false;
    }
    got.Answered = reply == ILine::Reply::Answered;
    got.TooLong = reply == ILine::Reply::TooLong;
    if (got.Answered && data != frames.content[k])
        outcome.DifferingBlocks << BlockName(frames.address[k]);
    return got.Answered;
}

void TTransmitRun::SendSequential(const Profile &profile, const QList<TStation> &stations,
                                  TTransmitResult &result)
{
    // Every block is written without asking what the station holds. Written stays at -1, so the
    // success line shows no count.
    ForEachStation(profile, stations, result,
                   [this](const TStation &, const TFrames &frames, TStationOutcome &outcome) {
                       TBlocksOutcome got;
                       for (int k = 0; k < StationBlockCount; ++k) {
                           got.Block = k + 1;
                           if (!WriteAndRead(frames, k, got, outcome))
                               break;
                       }
                       got.Unequal = outcome.DifferingBlocks;
                       got.Equal = got.Unequal.isEmpty();
                       return got;
                   });
}

// send says which blocks are broadcast; check holds, for each ticked station in list order, which
// blocks to read back from it. headLine supplies the log line between the two phases, and the
// default text is used when it is empty.
void TTransmitRun::SendBroadcast(const Profile &profile, const QList<TStation> &stations,
                                 TTransmitResult &result,
                                 const std::array<bool, StationBlockCount> &send,
                                 const QList<std::array<bool, StationBlockCount>> &check,
                                 const std::function<QString()> &headLine)
{
    // Every block once to every station, back to back. A block that finds no room in the output
    // buffer waits until what is ahead of it has left; and the reads wait until every block has
    // left, so that no read's wait for its answer is spent behind writes.
    const TFrames everyone = BuildFrames(TAscp2(255), profile);
    const QString all = QCoreApplication::translate("TTransmitRun", "全部站台");
    m_report.ShowStation(all);
    m_place = 0; // every station at once: no place among them
    // A broadcast cut short has reached every station, each with part of the profile: each
    // ticked station gets that as its verdict.
    QStringList broadcast; // the blocks that have left for every station
    // Used when the broadcast itself breaks off, so ForEachStation never runs and the outcomes are
    // made here. broadcast is captured by reference and holds the blocks queued up to that moment:
    // a break at the fourth block sent lists the three before it. Interrupted stations do not add
    // to Failed.
    const auto endEveryStation = [&](const QString &word, const QString &reason) {
        for (const TStation &station : stations) {
            if (!station.Ticked)
                continue;
            if (word == QStringLiteral("傳輸中斷")) {
                LogInterrupted(station);
            } else {
                LogStation(station, false, reason);
                ++result.Failed;
            }
            result.Stations << TStationOutcome{station.Key, station.Description, word, {}, reason,
                                               broadcast};
        }
    };
    for (int k = 0; k < StationBlockCount; ++k) {
        if (!send[k])
            continue;
        m_report.ShowProgress(ProgressText(true, k + 1));
        if (StopRequested()) {
            result.Interrupted = true;
            m_report.AddLogLine(
                QCoreApplication::translate("TTransmitRun", "[%1] %2 傳輸中斷").arg(Stamp(), all));
            LogRunEnded(StopCause());
            endEveryStation(QStringLiteral("傳輸中斷"), StopCause());
            return;
        }
        ILine::Sent sent = m_line.SendFrame(everyone.write[k]);
        // A full output buffer gets one more try after it has drained. If that try does not queue
        // the frame either, it is treated like a line that is not open.
        if (sent == ILine::Sent::Dropped) {
            m_line.Flush();
            sent = m_line.SendFrame(everyone.write[k]);
        }
        if (sent != ILine::Sent::Queued) {
            PortFailed(result);
            endEveryStation(
                QStringLiteral("傳輸失敗"),
                QCoreApplication::translate("TTransmitRun", "廣播寫入第 %1 筆資料時線路中斷")
                    .arg(k + 1));
            return;
        }
        broadcast << BlockName(everyone.address[k]);
    }
    m_line.Flush();
    // Called only now, after the flush, so its time stamp tells when the last block had left and
    // not when the broadcast began.
    m_report.AddLogLine(headLine ? headLine()
                                 : QCoreApplication::translate(
                                       "TTransmitRun", "[%1] 已廣播寫入全部站台, 逐站讀回核對")
                                       .arg(Stamp()));

    // Then the blocks to check of each station are read back; a block that differs gets the
    // ordinary write-and-read, to this station alone.
    qsizetype place = 0; // among the ticked stations, which the run visits in order
    ForEachStation(
        profile, stations, result,
        [&, this](const TStation &station, const TFrames &frames, TStationOutcome &outcome) {
            // place grows once per call, and ForEachStation makes one call per ticked station
            // until the run ends, so the entries stay in step with the stations even when a key
            // occurs twice.
            const std::array<bool, StationBlockCount> checked = check.value(place++);
            TBlocksOutcome got;
            // Goes on past a block that stays different but stops at the first one without a
            // usable answer, so a silent station costs one wait and not nine.
            for (int k = 0; k < StationBlockCount && got.Answered && !got.PortFailed; ++k) {
                if (!checked[k])
                    continue; // read back equal earlier in this run, and not written since
                got.Block = k + 1;
                m_report.ShowProgress(ProgressText(false, k + 1));
                QByteArray data;
                ILine::Reply reply = ILine::Reply::PortFailed;
                if (!StopRequested())
                    reply = ReadBack(m_line, frames.read[k], &data, &got.Foreign);
                // The data differs, so this block goes to this station again and is read once
                // more. From here reply and data belong to the second read, and that read decides
                // the verdict; there is no third try.
                if (reply == ILine::Reply::Answered && data != frames.content[k] &&
                    !StopRequested()) {
                    outcome.DifferingBlocks << BlockName(frames.address[k]);
                    m_report.ShowProgress(ProgressText(true, k + 1));
                    // Reset because reply still says Answered from the first read. Without it, a
                    // write refused by a closed line would look like an answered block.
                    reply = ILine::Reply::PortFailed;
                    if (m_line.SendFrame(frames.write[k]) != ILine::Sent::NotOpen &&
                        !StopRequested())
                        reply = ReadBack(m_line, frames.read[k], &data, &got.Foreign);
                }
                // Comes before reply is judged, as a stop leaves PortFailed in it although the
                // line is fine.
                if (StopRequested()) {
                    got.Interrupted = true;
                    break;
                }
                got.PortFailed = reply == ILine::Reply::PortFailed;
                got.Answered = reply == ILine::Reply::Answered;
                got.TooLong = reply == ILine::Reply::TooLong;
                got.Equal = got.Equal && got.Answered && data == frames.content[k];
                if (got.Answered && data != frames.content[k])
                    got.Unequal << BlockName(frames.address[k]);
            }
            if (!got.Interrupted && !outcome.DifferingBlocks.isEmpty())
                m_report.AddLogLine(
                    QCoreApplication::translate("TTransmitRun", "[%1] %2 讀回不符, 重寫區塊 %3")
                        .arg(Stamp(), station.Description,
                             outcome.DifferingBlocks.join(QStringLiteral(", "))));
            // Joins the broadcast blocks with those written again. Walking by block number keeps
            // the list in block order and names a block once even if it was both broadcast and
            // rewritten.
            for (int k = 0; k < StationBlockCount; ++k) {
                const QString block = BlockName(frames.address[k]);
                if (send[k] || outcome.DifferingBlocks.contains(block))
                    outcome.WrittenBlocks << block;
            }
            // Only a changed-only run shows the count; in a full broadcast Written stays -1 and
            // the line leaves it out.
            if (m_changedOnly)
                got.Written = int(outcome.WrittenBlocks.size());
            return got;
        });
}

void TTransmitRun::SendChanged(const Profile &profile, const QList<TStation> &stations,
                               TTransmitResult &result)
{
    ForEachStation(profile, stations, result,
                   [this](const TStation &, const TFrames &frames, TStationOutcome &outcome) {
                       TBlocksOutcome got;
                       // Switches the counting in WriteAndRead on, so a station that needed
                       // nothing is logged with 0 written blocks.
                       got.Written = 0;
                       for (int k = 0; k < StationBlockCount; ++k) {
                           got.Block = k + 1;
                           // What the station holds: a block it answers with the image's data is
                           // proven and left alone. Anything else (different data, no answer,
                           // another station's answer) gets the ordinary write-and-read.
                           m_report.ShowProgress(ProgressText(false, k + 1));
                           QByteArray data;
                           ILine::Reply reply = ILine::Reply::PortFailed;
                           if (!StopRequested())
                               reply = ReadBack(m_line, frames.read[k], &data, &got.Foreign);
                           if (StopRequested()) {
                               got.Interrupted = true;
                               break;
                           }
                           if (reply == ILine::Reply::PortFailed) {
                               got.PortFailed = true;
                               break;
                           }
                           // The read must be Answered and equal. A timeout falls through to the
                           // write, so a station that missed one request still gets its chance; if
                           // the read after the write fails too, the station is given up.
                           if (reply == ILine::Reply::Answered && data == frames.content[k])
                               continue;
                           if (!WriteAndRead(frames, k, got, outcome))
                               break;
                       }
                       got.Unequal = outcome.DifferingBlocks;
                       got.Equal = got.Unequal.isEmpty();
                       return got;
                   });
}

void TTransmitRun::SendBroadcastChanged(const Profile &profile, const QList<TStation> &stations,
                                        TTransmitResult &result)
{
    // First what every ticked station holds. A station that leaves a read unanswered is read no
    // further: its blocks from there on are checked (and repaired) after the broadcast, and are
    // not broadcast for its sake, so one silent station does not send everything to everyone.
    std::array<bool, StationBlockCount> send{};
    // One entry per ticked station in list order, as SendBroadcast expects. An entry first marks
    // the blocks that station left unproven, and later gets the broadcast blocks added.
    QList<std::array<bool, StationBlockCount>> check;
    TAscp2 ascp(255);
    for (const TStation &station : stations) {
        if (!station.Ticked)
            continue;
        m_place = int(m_ticked.indexOf(station.Key)) + 1;
        const TFrames frames = BeginStation(m_report, ascp, station, profile);
        std::array<bool, StationBlockCount> unsure{};
        bool answering = true;
        for (int k = 0; k < StationBlockCount; ++k) {
            unsure[k] = !answering;
            if (!answering)
                continue;
            m_report.ShowProgress(ProgressText(false, k + 1));
            QByteArray data;
            ILine::Reply reply = ILine::Reply::PortFailed;
            if (!StopRequested())
                reply = ReadBack(m_line, frames.read[k], &data);
            // An unanswered read is no reason to end here, but a lost port or a stop is.
            // PortFailed and LogRunEnded come before the stations' lines, so the log gives the
            // cause first.
            if (StopRequested() || reply == ILine::Reply::PortFailed) {
                // Nothing has been written yet: every ticked station is left as it was.
                QString cause;
                if (StopRequested()) {
                    result.Interrupted = true;
                    cause = StopCause();
                    LogRunEnded(cause);
                } else {
                    PortFailed(result);
                    cause = result.PortError;
                }
                for (const TStation &left : stations)
                    if (left.Ticked)
                        NotSent(left, cause, result);
                return;
            }
            // From the first read without a usable answer on, the remaining blocks of this station
            // are marked unsure without being asked for. Silent from block 5 on, it has blocks 5
            // to 9 unsure, while what it said about blocks 1 to 4 still counts.
            answering = reply == ILine::Reply::Answered;
            unsure[k] = !answering;
            // One answering station with different data is enough to send the block to all.
            send[k] = send[k] || (answering && data != frames.content[k]);
        }
        check << unsure;
    }
    QStringList blocks;
    // Each broadcast block is checked on every station, also where it was equal before, since the
    // broadcast has written it there again. If A differs in block 3, B in none and C is silent
    // from block 5 on, block 3 alone is sent; A and B are checked for 3, C for 3 and 5 to 9.
    for (int k = 0; k < StationBlockCount; ++k) {
        if (send[k])
            blocks << BlockName(BlockAddresses[k]);
        for (std::array<bool, StationBlockCount> &station : check)
            station[k] = station[k] || send[k];
    }
    // Runs even when no block needs sending: the broadcast loop then sends nothing and the blocks
    // marked unsure are still checked station by station.
    SendBroadcast(profile, stations, result, send, check, [this, blocks] {
        return blocks.isEmpty()
                   ? QCoreApplication::translate("TTransmitRun",
                                                 "[%1] 已讀回全部站台, 沒有區塊需要廣播")
                         .arg(Stamp())
                   : QCoreApplication::translate(
                         "TTransmitRun", "[%1] 已讀回全部站台, 廣播寫入區塊 %2, 逐站讀回核對")
                         .arg(Stamp(), blocks.join(QStringLiteral(", ")));
    });
}

// Compares what the ticked stations hold with the profile without writing. True means all of them
// answered every block with equal data, and also when none is ticked. readBack may be null;
// otherwise it gets one entry per station read, including those that failed.
bool TTransmitRun::Verify(const Profile &profile, const QList<TStation> &stations,
                          QList<TStationReadBack> *readBack)
{
    bool all = true;
    TAscp2 ascp(255);
    Ticked(stations);
    for (const TStation &station : stations) {
        if (!station.Ticked)
            continue;
        if (StopRequested())
            return false;
        m_place = int(m_ticked.indexOf(station.Key)) + 1;
        const TFrames frames = BeginStation(m_report, ascp, station, profile);
        const QString name = QStringLiteral("%1 (%2)").arg(station.Description,
                                                           QString::fromLatin1(ascp.StationText()));
        QStringList differing;
        QString failure;
        bool portFailed = false;
        bool interrupted = false;
        // Blocks fills in block order while reads succeed, so after a failure it holds the blocks
        // before it and Complete stays false. Different data is kept as well: it is what the
        // station really holds.
        TStationReadBack held{station, {}, false};
        for (int k = 0; k < StationBlockCount && failure.isEmpty(); ++k) {
            m_report.ShowProgress(ProgressText(false, k + 1));
            QByteArray data, foreign;
            // With a stop pending nothing is sent. TimedOut merely fills the reply, because the
            // interrupted test below comes first and sets the message.
            const ILine::Reply reply = StopRequested()
                                           ? ILine::Reply::TimedOut
                                           : ReadBack(m_line, frames.read[k], &data, &foreign);
            const QString block = QString::fromLatin1(HexDigits(frames.address[k], 4));
            portFailed = reply == ILine::Reply::PortFailed;
            interrupted = StopRequested();
            if (interrupted)
                failure =
                    QCoreApplication::translate("TTransmitRun", "讀取在區塊 %1 中斷").arg(block);
            else if (portFailed)
                failure = QCoreApplication::translate("TTransmitRun", "通訊埠故障: %1")
                              .arg(m_line.FailureText());
            else if (!foreign.isEmpty())
                failure =
                    QCoreApplication::translate("TTransmitRun", "區塊 %1 的回應是其他站台的 (%2)")
                        .arg(block, QString::fromLatin1(foreign));
            else if (reply == ILine::Reply::TooLong)
                failure =
                    QCoreApplication::translate("TTransmitRun", "區塊 %1 的回應太長").arg(block);
            else if (reply == ILine::Reply::TimedOut)
                failure =
                    QCoreApplication::translate("TTransmitRun", "區塊 %1 沒有回應").arg(block);
            else if (data != frames.content[k])
                differing << block;
            if (failure.isEmpty())
                held.Blocks << data;
        }
        held.Complete = failure.isEmpty();
        if (readBack)
            readBack->append(held);
        if (!failure.isEmpty())
            m_report.AddLogLine(QStringLiteral("%1: %2").arg(name, failure));
        else if (!differing.isEmpty())
            m_report.AddLogLine(
                QCoreApplication::translate("TTransmitRun", "%1: 與計劃檔不同, 區塊 %2")
                    .arg(name, differing.join(QStringLiteral(", "))));
        else
            m_report.AddLogLine(
                QCoreApplication::translate("TTransmitRun", "%1: 與計劃檔相同").arg(name));
        // Gathered over all stations instead of returning at the first difference, so each one
        // gets its own log line.
        all = all && failure.isEmpty() && differing.isEmpty();
        // A silent station does not keep the others from being read, but after a lost port or a
        // stop no further read can succeed or is wanted.
        if (portFailed || interrupted)
            break;
    }
    return all;
}

// A broadcast write of the two characters "00" to address 0. It is only built here; sending it is
// up to the caller.
QByteArray ZeroWriteFrame()
{
    return TAscp2(255).WriteFrame(0, QByteArrayLiteral("00"));
}
