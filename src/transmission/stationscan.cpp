#include "stationscan.h"

#include "frames/ascp2.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

bool UpperHex(const QByteArray &text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

// The station that the header ending the text before the STX names, when it reads the search's
// address: 0 when it names none.
int HeaderStation(const QByteArray &answer)
{
    const qsizetype stx = answer.indexOf(Frame::STX);
    if (stx < 7)
        return 0;
    const QByteArray header = answer.mid(stx - 7, 7).toUpper();
    if (header[2] != 'R' || header.mid(3) != HexDigits(ScanWire::Address, 4))
        return 0;
    bool ok = false;
    const int station = header.left(2).toInt(&ok, 16);
    return ok && UpperHex(header.left(2)) ? station : 0;
}

QByteArray Question(int station)
{
    return TAscp2(station).ReadFrame(ScanWire::Address, ScanWire::Count);
}

} // namespace

int ScanWaitMs(bool overNetwork)
{
    using namespace ScanWire;
    return WireMs(ProbeCharacters + AnswerCharacters) + StationMs + AdapterMs +
           (overNetwork ? NetworkMs : 0);
}

QList<int> TScanResult::Found() const
{
    QList<int> found;
    for (const TScanAnswer &answer : Answers)
        if (answer.LooksRight)
            found << answer.Station;
    return found;
}

QString ScanAnswerProblem(const QByteArray &answer, int station)
{
    const qsizetype stx = answer.indexOf(Frame::STX);
    const int named = HeaderStation(answer);
    if (stx < 0 || named == 0)
        return QCoreApplication::translate("TStationScan", "不是站台回應的格式");
    if (named != station)
        return QCoreApplication::translate("TStationScan", "回應的是站號 %1").arg(named);
    if (!AnswerFitsRequest(answer, Question(station)))
        return QCoreApplication::translate("TStationScan", "回應的站號不符");
    const QByteArray data = answer.mid(stx + 1);
    if (data.size() != 2 * ScanWire::Count || !UpperHex(data))
        return QCoreApplication::translate("TStationScan", "資料不是兩位大寫十六進位數字");
    return {};
}

TScanResult ScanStations(ILine &line, int from, int to,
                         const std::function<void(int, const TScanAnswer *)> &progress,
                         const std::atomic<int> *stop)
{
    TScanResult result;
    result.From = from;
    result.To = to;
    const int waitMs = ScanWaitMs(line.OverNetwork());
    const auto stopped = [stop] { return stop && stop->load() != 0; };
    const auto tell = [&progress](int station, const TScanAnswer *answer) {
        if (progress)
            progress(station, answer);
    };
    QElapsedTimer clock;
    clock.start();
    QHash<int, qint64> askedAt; // every number asked, with when it was asked first
    QSet<int> answered;         // the numbers whose answer looked right
    for (int station = from; station <= to && !stopped() && !result.PortFailed; ++station) {
        // A second time only when an earlier number's answer took this one's wait.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (stopped())
                break;
            const qint64 sent = clock.elapsed();
            askedAt.insert(station, askedAt.value(station, sent));
            QByteArray text;
            const ILine::Reply reply = line.RequestReplyWithin(Question(station), &text, waitMs);
            if (reply == ILine::Reply::PortFailed) {
                result.PortFailed = true;
                result.Failure =
                    QCoreApplication::translate("TStationScan", "線路在詢問站號 %1 時中斷")
                        .arg(station);
                if (!line.FailureText().isEmpty())
                    result.Failure += QStringLiteral(": ") + line.FailureText();
                break;
            }
            if (reply == ILine::Reply::TooLong && !stopped()) {
                // Something answered, with more than any station sends: found, but not right.
                const TScanAnswer answer{
                    station, int(clock.elapsed() - sent),
                    false,   false,
                    {},      QCoreApplication::translate("TStationScan", "回應太長")};
                result.Answers << answer;
                result.Asked = station - from + 1;
                tell(station, &answer);
                break;
            }
            if (reply != ILine::Reply::Answered) {
                if (stopped())
                    break; // the wait was cut short: this number counts as not asked
                result.Asked = station - from + 1;
                tell(station, nullptr);
                break;
            }
            const int named = HeaderStation(text);
            if (attempt == 0 && named != station && askedAt.contains(named) &&
                ScanAnswerProblem(text, named).isEmpty()) {
                // An earlier number's answer, slower than the wait: that station is found all
                // the same (a second answer of a station found already is only late). This
                // number's own answer may have been lost behind it, so it is asked again.
                if (!answered.contains(named)) {
                    answered.insert(named);
                    const TScanAnswer late{
                        named, int(clock.elapsed() - askedAt.value(named)), true, true, text, {}};
                    result.Answers << late;
                    tell(named, &late);
                }
                continue;
            }
            const QString problem = ScanAnswerProblem(text, station);
            const TScanAnswer answer{
                station, int(clock.elapsed() - sent), problem.isEmpty(), false, text, problem};
            if (answer.LooksRight)
                answered.insert(station);
            result.Answers << answer;
            result.Asked = station - from + 1;
            tell(station, &answer);
            break;
        }
    }
    if (!result.PortFailed && result.Asked < to - from + 1) {
        result.Interrupted = true;
        result.Failure = QCoreApplication::translate("TStationScan", "收到停止要求");
    }
    std::stable_sort(
        result.Answers.begin(), result.Answers.end(),
        [](const TScanAnswer &a, const TScanAnswer &b) { return a.Station < b.Station; });
    return result;
}
