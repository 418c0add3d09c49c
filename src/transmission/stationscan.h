#pragma once

// Finds the stations on the line: asks each station number of a range for one byte of its memory,
// with a wait far shorter than a run's, and tells which numbers answered, how soon, and whether
// the answer looked as a station's does. Nothing is ever written. Plain code on the caller's
// thread, like the transmit run: the windows run it on a thread of their own.

#include "line/line.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>

// What one number costs on the line, and so how long the search waits for each.
namespace ScanWire {
constexpr int Baud = 9600;           // the serial line's speed
constexpr int BitsPerCharacter = 10; // start bit, 8 data bits, stop bit
// The question: a read frame of one byte at the first block's address (14 characters). One byte
// because its answer carries two digits where the frame carries four of count: an echoing line
// never hands the question back as an answer.
constexpr int Address = 0x1000;
constexpr int Count = 1;
constexpr int ProbeCharacters = 14;
// The answer: SOH, the header (station, R, address), STX, two digits, EOT.
constexpr int AnswerCharacters = 12;
// A station answers a read in a few milliseconds; 50 ms also covers a slow one.
constexpr int StationMs = 50;
// Bytes reach the program late: a USB adapter hands received bytes over in ticks of 16 ms (the
// FTDI latency timer; CH340 and CP210x alike), Windows' timers tick in 15.6 ms, and a loaded
// computer takes its time to wake the waiting thread.
constexpr int AdapterMs = 50;
// A gateway adds its network's round trip and its own buffering of the serial side.
constexpr int NetworkMs = 70;

// The time characters take on the wire at Baud, rounded up.
constexpr int WireMs(int characters)
{
    return (characters * BitsPerCharacter * 1000 + Baud - 1) / Baud;
}
} // namespace ScanWire

// The wait for each number: the question and its answer on the wire (28 ms at 9600 baud) and the
// allowances above: 128 ms on a serial port, 198 ms through a gateway, so that 1 to 254 take at
// most about 33 s (51 s through a gateway), where a run's wait of 5 s would take 21 minutes. A
// station slower than that is still found when its answer comes during the next number's wait.
int ScanWaitMs(bool overNetwork);

struct TScanAnswer
{
    int Station = 0;
    int Ms = 0;              // from the question handed to the line to its answer
    bool LooksRight = false; // the station's header, STX and two upper-case hex digits
    bool Late = false;       // came only while the next number was asked
    QByteArray Text;         // the answer as it came, between SOH and EOT
    QString Problem;         // why it does not look right; empty when it does
};

struct TScanResult
{
    int From = 1;
    int To = 254;
    int Asked = 0;              // how many numbers were asked
    QList<TScanAnswer> Answers; // by station number
    bool Interrupted = false;   // stopped on request before the last number
    bool PortFailed = false;
    QString Failure; // why the search ended early; empty when it went through

    // The numbers whose answer looked right: the stations on the line.
    QList<int> Found() const;
    bool Complete() const { return Failure.isEmpty(); }
};

// Why the answer (between SOH and EOT) does not look like station's answer to the search's
// question; empty when it does. Strict: the text before the STX ends with the station's read
// header (its number, R, the address; letter case not counting) and names no other station, and
// the data is exactly two upper-case hex digits.
QString ScanAnswerProblem(const QByteArray &answer, int station);

// Asks from to to (1 to 254) in turn. progress, when given, is called after each number asked,
// with the answer it gave (null for none), and for a late answer with that one's. A stop flag set
// ends the search before the next number (the line's own stop flag ends a wait at once).
TScanResult
ScanStations(ILine &line, int from, int to,
             const std::function<void(int station, const TScanAnswer *answer)> &progress = {},
             const std::atomic<int> *stop = nullptr);
