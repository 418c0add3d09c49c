// The transmit run against stations that answer with arbitrary bytes: every answer is cut by the
// packet collector from the input. The run must end, give each station it reached exactly one
// line, and call a station good only when every block it read back equals what was written.

#include "frames/ascp2.h"
#include "line/packetcollector.h"
#include "programme/stationimage.h"
#include "transmission/transmitrun.h"

#include <QMap>

#include <cstdlib>
#include <unistd.h>

namespace {

class FuzzLine : public ILine
{
public:
    FuzzLine(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    bool IsOpen() const override { return true; }
    Sent SendFrame(const QByteArray &frame) override
    {
        m_trace.Add(TLineTrace::Sent, frame);
        return Sent::Queued;
    }
    Reply RequestReply(const QByteArray &frame, QByteArray *data) override
    {
        SendFrame(frame);
        if (m_pos >= m_size)
            return Reply::TimedOut;
        const uint8_t op = m_data[m_pos++];
        if (op == 0xFF) {
            m_failure = QStringLiteral("pulled out");
            return Reply::PortFailed;
        }
        const size_t length = qMin<size_t>(op, m_size - m_pos);
        const QByteArray bytes(reinterpret_cast<const char *>(m_data + m_pos), qsizetype(length));
        m_pos += length;
        m_trace.Add(TLineTrace::Received, bytes);
        TPacketCollector collector;
        collector.Arm();
        const auto packet = collector.Feed(bytes);
        if (!packet)
            return Reply::TimedOut;
        *data = *packet;
        m_answers.append({frame, *packet});
        return Reply::Answered;
    }
    QString FailureText() const override { return m_failure; }
    TLineTrace &Trace() override { return m_trace; }
    void Flush(int) override {}
    void Close() override {}
    void SetStopFlag(const std::atomic<int> *) override {}
    QString Name() const override { return {}; }
    bool OverNetwork() const override { return false; }

    QList<std::pair<QByteArray, QByteArray>> m_answers;

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
    QString m_failure;
    TLineTrace m_trace;
};

class CountingReport : public ITransmitReport
{
public:
    QStringList log;
    void ShowStation(const QString &) override {}
    void ShowProgress(const QString &) override {}
    void ClearLog() override { log.clear(); }
    void AddLogLine(const QString &line) override { log << line; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const Profile profile = [] {
        Profile p = *NewProfile(2002);
        p.Alarm(1, 1) = {true, QStringLiteral("07:30"), 5, true, QString()};
        return p;
    }();
    FuzzLine line(data, size);
    CountingReport report;
    const QList<TStation> stations{
        {"1", "A", true}, {"x", "B", true}, {"3", "C", false}, {"4", "D", true}};
    static const QString trace = QStringLiteral("/dev/shm/orvel-fuzz-trace-%1.log").arg(getpid());
    const TTransmitResult result = TTransmitRun(line, report).Send(profile, stations, trace);
    const int reached = result.Succeeded + result.Failed;
    if (reached > 3 || report.log.size() != reached + (result.PortError.isEmpty() ? 0 : 1))
        std::abort();
    if (result.PortError.isEmpty() && reached != 3)
        std::abort();
    // A good station is one whose nine read-backs were all answered, by no other station's
    // header, and equal to the blocks with their terminators.
    const StationImage image = BuildStationImage(profile);
    QMap<QByteArray, int> equal;
    for (const auto &[frame, answer] : line.m_answers) {
        const int address = frame.mid(4, 4).toInt(nullptr, 16);
        for (const ImageBlock &block : image)
            if (block.Address == address && block.WrittenData() == AnswerData(answer) &&
                AnswerFitsRequest(answer, frame))
                ++equal[frame.mid(1, 2)];
    }
    int good = 0;
    for (int count : equal)
        good += count == StationBlockCount;
    if (result.Succeeded != good)
        std::abort();
    return 0;
}
