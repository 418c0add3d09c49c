#pragma once

// The stations' framed ASCII protocol. Frames are bytes: SOH, two hex digits of the station, the
// request code, four hex digits of the address, STX, the data or count, EOT. There is no checksum,
// no escaping and no line end. Building a frame cannot fail: numbers are cut to their low bits.

#include "hexdigits.h"

#include <QByteArray>

namespace Frame {
constexpr char SOH = 0x01;
constexpr char STX = 0x02;
constexpr char EOT = 0x04;
} // namespace Frame

class TAscp2
{
public:
    // 255 (FF) addresses every station on the line.
    explicit TAscp2(int station = 255) { SetStation(station); }

    void SetStation(int station) { m_stationText = HexDigits(station, 2); }
    const QByteArray &StationText() const { return m_stationText; }

    // SOH, station, "W", address, STX, data, EOT: 10 + data characters.
    QByteArray WriteFrame(int address, const QByteArray &data) const;
    // SOH, station, "R", address, STX, count, EOT: 14 characters.
    QByteArray ReadFrame(int address, int count) const;

private:
    QByteArray m_stationText;
};

// The data of a station's answer (the packet between SOH and EOT): everything up to and including
// the first STX is dropped; an answer without STX is the data whole.
QByteArray AnswerData(const QByteArray &answer);

// Whether a station's answer (the packet between SOH and EOT) may be taken as the answer to the
// read frame. The text before the first STX is not examined, since stations may put anything
// there (an answer without any header is taken as it is), except where it holds a read header
// (two hex digits, "R", four hex digits; hex digits and the R in either case), anywhere in that
// text: each such header must name the station and the address that the read frame asked for.
// An answer naming another station is that station's, not the one asked.
bool AnswerFitsRequest(const QByteArray &answer, const QByteArray &readFrame);
