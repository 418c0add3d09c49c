/*
 * Cuts the bytes coming from the computer into frames, stores what write frames carry and answers
 * read frames from the stations' memory. Receive works out when each character would have arrived
 * and passes a finished frame with that time to HandleFrame, which calls Write or Answer. Answers
 * and noise go through Send, whose timers need a running event loop; echo and garbage go straight
 * to the writer. Receive and Send share m_lineFreeUs, which keeps both directions from using the
 * wire at once.
 */
#include "simulator.h"

#include "frames/ascp2.h"

#include <QTimer>

namespace {

// Bounds the memory used when an EOT does not come: the byte after the 8192nd ends collecting, and
// the rest is ignored until the next SOH.
constexpr qsizetype MaxFrame = 8192;

bool ParseHex(const QByteArray &text, int *value)
{
    bool ok = false;
    *value = text.toInt(&ok, 16);
    return ok && !text.isEmpty();
}

} // namespace

TStationSimulator::TStationSimulator(TSimOptions options, Writer writer, Logger logger)
    : m_options(std::move(options)), m_writer(std::move(writer)), m_logger(std::move(logger)),
      m_random(m_options.Seed)
{
    // The mask keeps numbers within what two hex digits can name, and 0x10000 bytes cover every
    // four-digit address.
    for (int number : m_options.Stations)
        m_stations[number & 0xFF] = Station{QByteArray(0x10000, char(0xFF)), QDateTime()};
    m_elapsed.start();
    if (m_options.Garbage) {
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &TStationSimulator::SendGarbage);
        timer->start(5);
    }
}

void TStationSimulator::SendGarbage()
{
    // A far end at another speed or a broken device: bytes drawn mostly from what frames are
    // made of, so that packets (SOH ... EOT) with headers, STX and hex digits come all the time.
    static const QByteArray alphabet =
        QByteArrayLiteral("\x01\x01\x02\x04\x04RRW0123456789ABCDEFabcdef\xFF\x00");
    // The draws come from the same generator as the random drops, so garbage changes which answers
    // a given seed drops.
    QByteArray bytes;
    for (int i = 0; i < 16; ++i)
        bytes += alphabet[m_random.bounded(int(alphabet.size()))];
    m_writer(bytes);
}

QByteArray TStationSimulator::Memory(int station, int address, int count) const
{
    const auto it = m_stations.find(station);
    if (it == m_stations.end())
        return {};
    // mid() cuts at the end of memory: 4 bytes asked at FFFE give 2.
    return it->memory.mid(address, count);
}

void TStationSimulator::Receive(const QByteArray &bytes)
{
    // An echoing adapter hands every byte back as it goes out, ahead of any answer.
    if (m_options.Echo)
        m_writer(bytes);
    const qint64 now = NowUs();
    // A chunk is handed over at once, but its characters are timed one by one from when the wire
    // is free. At 9600 baud a character of ten bits takes 1041 µs, so 100 characters take 104100
    // µs.
    qint64 arrived = qMax(m_lineFreeUs, now);
    for (char c : bytes) {
        arrived += m_options.Pacing ? CharUs() : 0;
        // An SOH inside a frame starts afresh; the unfinished frame is dropped and not counted.
        if (c == Frame::SOH) {
            m_inFrame = true;
            m_frame.clear();
        } else if (m_inFrame && c == Frame::EOT) {
            m_inFrame = false;
            m_lineFreeUs = arrived;
            HandleFrame(m_frame, arrived);
        } else if (m_inFrame) {
            m_frame += c;
            if (m_frame.size() > MaxFrame)
                m_inFrame = false;
        }
    }
    // An answer sent from HandleFrame may have booked the wire beyond this chunk, so the time must
    // not move back.
    m_lineFreeUs = qMax(m_lineFreeUs, arrived);
}

void TStationSimulator::HandleFrame(const QByteArray &frame, qint64 arrivedUs)
{
    ++m_frames;
    int station = 0, address = 0;
    // Two hex digits of station, the code, four of address, STX, then the payload from index 8:
    // "01R0010", STX, "0008" reads 8 bytes at 0x0010 from station 1.
    if (frame.size() < 8 || frame[7] != Frame::STX || !ParseHex(frame.left(2), &station) ||
        !ParseHex(frame.mid(3, 4), &address)) {
        Log(QStringLiteral("bad frame: %1").arg(QString::fromLatin1(frame.toHex())));
        return;
    }
    const char code = frame[2];
    const QByteArray payload = frame.mid(8);
    Log(QStringLiteral("%1 %2 %3 %4")
            .arg(QString::fromLatin1(frame.left(2)), QChar::fromLatin1(code),
                 QString::fromLatin1(frame.mid(3, 4)), QString::fromLatin1(payload)));
    if (m_options.Noise)
        Send(QByteArray("\x00\xFF noise ~", 10), arrivedUs);
    if (code == 'W') {
        // The keys are those of the stations played. A missed block is matched by the frame's
        // start address alone.
        if (station == 0xFF) {
            for (int number : m_stations.keys()) {
                if (m_options.MissBroadcast.value(number).contains(address))
                    Log(QStringLiteral("station %1: broadcast write missed").arg(number));
                else
                    Write(number, address, payload);
            }
        } else if (m_stations.contains(station)) {
            Write(station, address, payload);
        }
    } else if (code == 'R') {
        // A station that answers for every other one too, as a faulty one may.
        const int answering = m_options.AnswersAll > 0 ? m_options.AnswersAll : station;
        int count = 0;
        if (m_stations.contains(answering) && ParseHex(payload, &count))
            Answer(answering, address, count, arrivedUs);
    }
}

void TStationSimulator::Write(int station, int address, const QByteArray &hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    if (hex.size() % 2 != 0 || bytes.size() * 2 != hex.size()) {
        Log(QStringLiteral("station %1: write of no hex pairs ignored").arg(station));
        return;
    }
    // operator[] would add an unknown station with empty memory, so callers check the number
    // first.
    QByteArray &memory = m_stations[station].memory;
    for (qsizetype i = 0; i < bytes.size() && address + i < memory.size(); ++i)
        memory[address + i] = bytes[i];
    if (address == 0x0010 && hex.size() == 16) {
        // Digits 8 and 9 are the weekday and are cut out: "2024030503143000" becomes
        // "20240305143000", with weekday 03.
        const QDateTime clock = QDateTime::fromString(
            QString::fromLatin1(hex.left(8) + hex.mid(10)), QStringLiteral("yyyyMMddHHmmss"));
        m_stations[station].clock = clock;
        Log(QStringLiteral("station %1: clock set to %2, weekday %3")
                .arg(station)
                .arg(clock.toString(Qt::ISODate), QString::fromLatin1(hex.mid(8, 2))));
    }
}

void TStationSimulator::Answer(int station, int address, int count, qint64 arrivedUs)
{
    if (m_options.Silent.contains(station))
        return;
    if (m_options.DropRate > 0 && m_random.generateDouble() < m_options.DropRate) {
        Log(QStringLiteral("station %1: answer dropped").arg(station));
        return;
    }
    QByteArray data = Memory(station, address, count).toHex().toUpper();
    if (m_options.LowerCase.contains(station))
        data = data.toLower();
    // The first digit becomes another valid digit, "FF" giving "0F" and "0A" giving "1A", so the
    // value is wrong but the form is right.
    if (m_options.Corrupt.value(station).contains(address))
        data = data.isEmpty() ? QByteArray("00") : (data[0] == '0' ? '1' : '0') + data.mid(1);
    if (m_options.Overlong.contains(station))
        data += QByteArray(qMax<qsizetype>(0, OverlongAnswer - data.size()), '0');
    QByteArray header = HexDigits(station, 2) + 'R' + HexDigits(address, 4);
    if (station == m_options.AnswersAll)
        header = header.toLower();
    const QByteArray answer =
        Frame::SOH + m_options.ExtraHeader + header + Frame::STX + data + Frame::EOT;
    Send(answer, arrivedUs + qint64(m_options.DelayMs.value(station)) * 1000,
         QStringLiteral("station %1: answer to %2 sent")
             .arg(QString::number(station), QString::fromLatin1(HexDigits(address, 4))));
}

void TStationSimulator::Send(const QByteArray &bytes, qint64 earliestUs, const QString &note)
{
    // The note goes to the log once the bytes are on the line, so that a test can wait for a late
    // answer to have passed.
    const auto write = [this, bytes, note] {
        m_writer(bytes);
        if (!note.isEmpty())
            Log(note);
    };
    if (!m_options.Pacing) {
        const qint64 wait = qMax<qint64>(0, earliestUs - NowUs()) / 1000;
        // Without pacing only a configured delay is left to wait for.
        QTimer::singleShot(int(wait), Qt::PreciseTimer, this, write);
        return;
    }
    // The answer occupies the wire after the request; the computer has it when its last
    // character has arrived.
    const qint64 start = qMax(earliestUs, m_lineFreeUs);
    const qint64 done = start + bytes.size() * CharUs();
    // Booking the wire now, before the bytes go out, makes the next send queue behind this one.
    m_lineFreeUs = done;
    const qint64 waitMs = qMax<qint64>(0, done - NowUs()) / 1000;
    QTimer::singleShot(int(waitMs), Qt::PreciseTimer, this, write);
}
