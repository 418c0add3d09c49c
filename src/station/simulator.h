#pragma once

// A stand-in for the stations on the line, for tests, demonstrations and training. Each station
// has its number and 64 KiB of memory (0xFF until written); it stores write frames addressed to
// it or to FF, answers read frames addressed to it with SOH, its header, STX, the bytes as
// upper-case hex and EOT, and keeps the clock the clock frame sets. What it sends is paced at the
// line's speed: the line is one half-duplex wire, so an answer starts only once the request has
// arrived character by character, and reaches the computer when its last character would have.

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QMap>
#include <QObject>
#include <QRandomGenerator>
#include <QSet>

#include <functional>

struct TSimOptions
{
    QList<int> Stations{1};
    int Baud = 9600;
    bool Pacing = true;
    QSet<int> Silent;                   // never answer
    QSet<int> LowerCase;                // answer in lower-case hex
    QSet<int> Overlong;                 // answer with more characters than any station sends
    QMap<int, QSet<int>> Corrupt;       // station -> block addresses answered wrongly
    QMap<int, int> DelayMs;             // station -> extra answer delay
    QMap<int, QSet<int>> MissBroadcast; // station -> block addresses whose writes to FF it misses
    double DropRate = 0;                // share of answers dropped at random
    QByteArray ExtraHeader;             // characters sent between SOH and the usual header
    bool Noise = false;                 // stray bytes between frames
    bool Echo = false;                  // every byte received comes straight back
    bool Garbage = false; // bytes of the frames' alphabet sent all the time, asked or not
    int AnswersAll = 0;   // this station answers every read, in lower case (0: none does)
    quint32 Seed = 1;
};

// The length of an overlong answer: more than the answer to the largest read a frame can ask
// (FFFF bytes, two hex digits each) with any header.
constexpr qsizetype OverlongAnswer = 2 * 0xFFFF + 4096;

class TStationSimulator : public QObject
{
    Q_OBJECT
public:
    using Writer = std::function<void(const QByteArray &)>;
    using Logger = std::function<void(const QString &)>;

    TStationSimulator(TSimOptions options, Writer writer, Logger logger = {});

    // Bytes as they arrive from the computer.
    void Receive(const QByteArray &bytes);

    QByteArray Memory(int station, int address, int count) const;
    int FramesReceived() const { return m_frames; }

private:
    struct Station
    {
        QByteArray memory;
        QDateTime clock;
    };

    void HandleFrame(const QByteArray &frame, qint64 arrivedUs);
    void Write(int station, int address, const QByteArray &hex);
    void Answer(int station, int address, int count, qint64 arrivedUs);
    void Send(const QByteArray &bytes, qint64 earliestUs, const QString &note = QString());
    void SendGarbage();
    qint64 NowUs() const { return m_elapsed.nsecsElapsed() / 1000; }
    qint64 CharUs() const { return 10'000'000 / m_options.Baud; }
    void Log(const QString &text) const
    {
        if (m_logger)
            m_logger(text);
    }

    TSimOptions m_options;
    Writer m_writer;
    Logger m_logger;
    QMap<int, Station> m_stations;
    QElapsedTimer m_elapsed;
    qint64 m_lineFreeUs = 0; // when the wire is free again, in the simulator's time
    bool m_inFrame = false;
    QByteArray m_frame;
    int m_frames = 0;
    QRandomGenerator m_random;
};
