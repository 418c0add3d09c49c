// orvel-cli scan: which stations answer on the line, without writing to any.

#include "commands.h"
#include "stationline.h"

#include "transmission/stationscan.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Cli {

namespace {

// How often the progress line goes to err: a line for each number would bury the answers.
constexpr int ProgressEvery = 32;

// An answer that doesn't look right is reported as such even when it is also late, so that test
// comes first. Problem goes in with the last arg(): a "%1" inside it is then not taken for a
// placeholder.
QString AnswerLine(const TScanAnswer &answer)
{
    if (!answer.LooksRight)
        return QCoreApplication::translate("Cli", "站號 %1: %2 ms 有回應, 但不像站台的回應: %3")
            .arg(answer.Station)
            .arg(answer.Ms)
            .arg(answer.Problem);
    if (answer.Late)
        return QCoreApplication::translate(
                   "Cli", "站台 %1: %2 ms 回應 (比等候時間晚, 在詢問下一個站號時才到)")
            .arg(answer.Station)
            .arg(answer.Ms);
    return QCoreApplication::translate("Cli", "站台 %1: %2 ms 回應")
        .arg(answer.Station)
        .arg(answer.Ms);
}

// The stations found among the numbers asked (all of the range unless the search ended early).
QString FoundLine(const TScanResult &result)
{
    const QList<int> found = result.Found();
    // The last number really asked, not the end of the range: from 10 with 5 asked gives 14. With
    // none asked it would be From - 1, so Scan calls this only when Asked is above 0.
    const int last = result.From + result.Asked - 1;
    if (found.isEmpty())
        return QCoreApplication::translate(
                   "Cli", "站號 %1 到 %2 沒有找到站台: 請確認通訊埠、接線和站台的電源。")
            .arg(result.From)
            .arg(last);
    QStringList numbers;
    for (int station : found)
        numbers << QString::number(station);
    return QCoreApplication::translate("Cli", "站號 %1 到 %2 找到 %3 個站台: %4")
        .arg(result.From)
        .arg(last)
        .arg(found.size())
        .arg(numbers.join(QStringLiteral(", ")));
}

// Written for a search that ended early too: "asked", "complete" and "failure" tell a script how
// far it got. Latin-1 maps each byte of an answer to one character, so bytes outside ASCII are
// kept.
void WriteJson(const TScanResult &result, int waitMs, QTextStream &out)
{
    QJsonArray answers;
    for (const TScanAnswer &answer : result.Answers)
        answers.append(QJsonObject{{"station", answer.Station},
                                   {"ms", answer.Ms},
                                   {"looksRight", answer.LooksRight},
                                   {"late", answer.Late},
                                   {"problem", answer.Problem},
                                   {"answer", QString::fromLatin1(answer.Text)}});
    QJsonArray found;
    for (int station : result.Found())
        found.append(station);
    const QJsonObject object{{"from", result.From},
                             {"to", result.To},
                             {"asked", result.Asked},
                             {"waitMs", waitMs},
                             {"complete", result.Complete()},
                             {"failure", result.Failure},
                             {"answers", answers},
                             {"found", found}};
    out << QJsonDocument(object).toJson(QJsonDocument::Indented);
    out.flush();
}

} // namespace

int Scan(int from, int to, const TStationOptions &options, QTextStream &out, QTextStream &err)
{
    const auto ini = LoadSettings(options, err);
    if (!ini)
        return BadInput;
    std::unique_ptr<ILine> line;
    // -1 means the line is open; 0 or more is an exit code whose message is already on err.
    if (const int code = OpenStationLine(line, options, *ini, err); code >= 0)
        return code;
    CatchStopRequests();
    // The line and ScanStations below watch the same flag, so one stop request reaches both.
    line->SetStopFlag(&StopSignal);
    const int waitMs = ScanWaitMs(line->OverNetwork());
    err << QCoreApplication::translate(
               "Cli", "經由 %1 詢問站號 %2 到 %3, 每個站號最多等候 %4 ms; 不寫入任何站台。")
               .arg(line->Name())
               .arg(from)
               .arg(to)
               .arg(waitMs)
        << Qt::endl;
    const TScanResult result = ScanStations(
        *line, from, to,
        [&](int station, const TScanAnswer *answer) {
            // The answer pointer can be null, and then no line is printed. With JSON the answers
            // wait for WriteJson, so stdout holds a single document.
            if (answer && !options.json)
                out << AnswerLine(*answer) << Qt::endl;
            // Counted from the first station asked, not from 1: a scan from 10 to 100 reports at
            // 41 and 73. The last station gets no note, as the result follows at once.
            if ((station - from + 1) % ProgressEvery == 0 && station < to)
                err << QCoreApplication::translate("Cli", "已詢問到站號 %1...").arg(station)
                    << Qt::endl;
        },
        &StopSignal);
    // The results come before the checks for a stop or a failed port, so what was found until then
    // is still printed.
    if (options.json)
        WriteJson(result, waitMs, out);
    else if (result.Asked > 0)
        out << FoundLine(result) << Qt::endl;
    // The flag is read again because a stop request may arrive after the last station was asked.
    if (result.Interrupted || StopSignal.load() != 0) {
        line->Flush();
        return InterruptedCode(err);
    }
    if (result.PortFailed) {
        err << result.Failure << Qt::endl;
        return Failed;
    }
    // A search that finds no station fails as well, so a script can tell from the exit code alone.
    return result.Found().isEmpty() ? Failed : Success;
}

} // namespace Cli
