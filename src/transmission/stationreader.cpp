/*
 * Reads a station's blocks over the line, one request and one answer at a time, and judges them
 * against a profile. ReadStationRooms gathers the raw hex data and ends at the first failure;
 * CompareStation goes on only with a complete reading. It first compares that data with the image
 * built from the profile, and only when they differ decodes both sides to tell the differences in
 * words.
 */
#include "stationreader.h"

#include "frames/ascp2.h"
#include "programme/stationreading.h"

#include <QCoreApplication>

// Blocks are added strictly in order, so after an early end the list holds those before the failed
// one, and Failure is what marks the reading as incomplete.
TStationRooms ReadStationRooms(ILine &line, int station, const std::function<void(int)> &progress,
                               const std::atomic<int> *stop, const QList<QByteArray> &known)
{
    TStationRooms rooms;
    const TAscp2 ascp(station);
    for (int k = 0; k < StationBlockCount; ++k) {
        // value() gives an empty array beyond the end of the list, so a short or empty known
        // simply means reading. A known block is taken before the stop flag is looked at and
        // without a call of progress.
        if (!known.value(k).isEmpty()) {
            rooms.Blocks << known[k];
            continue;
        }
        if (stop && stop->load() != 0) {
            rooms.Interrupted = true;
            rooms.Failure = QCoreApplication::translate("TTransmitRun", "收到停止要求");
            return rooms;
        }
        if (progress)
            progress(k + 1);
        const QByteArray frame = ascp.ReadFrame(BlockAddresses[k], BlockRoom[k]);
        QByteArray answer;
        const ILine::Reply reply = line.RequestReply(frame, &answer);
        // Flagged apart from the other failures so that the caller can tell a lost line from a
        // station that gave no usable answer.
        if (reply == ILine::Reply::PortFailed) {
            rooms.PortFailed = true;
            rooms.Failure =
                QCoreApplication::translate("TTransmitRun", "線路在第 %1 筆資料中斷").arg(k + 1);
            if (!line.FailureText().isEmpty())
                rooms.Failure += QStringLiteral(": ") + line.FailureText();
            return rooms;
        }
        if (reply == ILine::Reply::TooLong) {
            rooms.Failure =
                QCoreApplication::translate("TTransmitRun", "第 %1 筆資料的回應太長").arg(k + 1);
            return rooms;
        }
        // An answer naming another station or address is that one's: no answer to this read.
        if (reply != ILine::Reply::Answered || !AnswerFitsRequest(answer, frame)) {
            rooms.Failure =
                QCoreApplication::translate("TTransmitRun", "第 %1 筆資料沒有回應").arg(k + 1);
            return rooms;
        }
        rooms.Blocks << AnswerData(answer);
    }
    return rooms;
}

bool RoomsHoldImage(const QList<QByteArray> &rooms, const StationImage &image)
{
    // Must come before the loop: an incomplete reading has fewer blocks than the loop indexes.
    if (rooms.size() != StationBlockCount)
        return false;
    // A prefix is enough, since a room is read beyond the end of its list. Only the station's side
    // is raised to upper case: "1a2b" read matches "1A2B" in the image.
    for (int k = 0; k < StationBlockCount; ++k)
        if (!rooms[k].toUpper().startsWith(image[k].WrittenData()))
            return false;
    return true;
}

QString LowerCaseNote()
{
    return QCoreApplication::translate(
        "TStationReader", "站台以小寫字母寫十六進位數字: 內容與計劃檔相同, 只是寫法不同; "
                          "重新傳送計劃檔即可");
}

TStationComparison CompareStation(ILine &line, const Profile &profile, const TStation &station,
                                  const QStringList &soundNames,
                                  const std::function<void(int)> &progress,
                                  const std::atomic<int> *stop)
{
    TStationComparison compared;
    compared.Station = station;
    compared.Rooms = ReadStationRooms(line, StationNumber(station.Key), progress, stop);
    // Holds is still false here and Differences empty, which says nothing about the station;
    // callers have to look at Rooms.Complete() first.
    if (!compared.Rooms.Complete())
        return compared;
    const StationImage image = BuildStationImage(profile);
    compared.Holds = RoomsHoldImage(compared.Rooms.Blocks, image);
    // Decoded even when the image is held, because Problems are reported in both cases.
    const TStationProgramme held = DecodeStationBlocks(compared.Rooms.Blocks, profile.Year);
    compared.Problems = held.Problems;
    // The transmission said "讀回不符" of such a station: the page says why, as verify does.
    const auto asWritten = [&] {
        for (int k = 0; k < StationBlockCount; ++k)
            if (!compared.Rooms.Blocks[k].startsWith(image[k].WrittenData()))
                return false;
        return true;
    };
    // Holds was found with letter case ignored, so when the exact comparison fails after it, case
    // is the only difference left.
    if (compared.Holds && !asWritten())
        compared.Problems << LowerCaseNote();
    if (!compared.Holds)
        compared.Differences = CompareProgrammes(DecodeStationImage(image, profile.Year), held,
                                                 profile.Year, soundNames);
    return compared;
}
