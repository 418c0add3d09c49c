#include "ascp2.h"

#include <cctype>

QByteArray TAscp2::WriteFrame(int address, const QByteArray &data) const
{
    return Frame::SOH + m_stationText + 'W' + HexDigits(address, 4) + Frame::STX + data +
           Frame::EOT;
}

QByteArray TAscp2::ReadFrame(int address, int count) const
{
    return Frame::SOH + m_stationText + 'R' + HexDigits(address, 4) + Frame::STX +
           HexDigits(count, 4) + Frame::EOT;
}

QByteArray AnswerData(const QByteArray &answer)
{
    const qsizetype stx = answer.indexOf(Frame::STX);
    return stx < 0 ? answer : answer.mid(stx + 1);
}

namespace {

bool ParseHexText(const QByteArray &text, int *value)
{
    for (char c : text)
        if (!std::isxdigit(uchar(c)))
            return false;
    bool ok = false;
    *value = text.toInt(&ok, 16);
    return ok;
}

} // namespace

bool AnswerFitsRequest(const QByteArray &answer, const QByteArray &readFrame)
{
    // A read frame: SOH, station, "R", address, STX, count, EOT.
    int asked = 0, askedAddress = 0;
    if (readFrame.size() < 8 || !ParseHexText(readFrame.mid(1, 2), &asked) ||
        !ParseHexText(readFrame.mid(4, 4), &askedAddress))
        return true;
    const qsizetype stx = answer.indexOf(Frame::STX);
    const QByteArray head = stx < 0 ? QByteArray() : answer.left(stx);
    // Every place of the head that reads as a read header, in either case, must name what was
    // asked: an answer that names another station anywhere before its data is that station's.
    for (qsizetype i = 0; i + 7 <= head.size(); ++i) {
        if (head[i + 2] != 'R' && head[i + 2] != 'r')
            continue;
        int station = 0, address = 0;
        if (!ParseHexText(head.mid(i, 2), &station) || !ParseHexText(head.mid(i + 3, 4), &address))
            continue;
        if (station != asked || address != askedAddress)
            return false;
    }
    return true;
}
