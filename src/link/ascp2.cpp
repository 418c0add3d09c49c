/*
 * Builds the write and read requests as byte strings and takes the data out of an answer.
 */
#include "ascp2.h"

QByteArray HexDigits(qint32 value, int digits)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    QByteArray text(qMax(digits, 0), '0');
    const quint32 bits = quint32(value);
    // Fills from the right and drops the high digits that do not fit: 0x12345 in four digits gives
    // "2345". Past eight digits the sign is extended, as a shift by 32 bits or more is undefined.
    for (int i = 0; i < digits; ++i)
        text[digits - 1 - i] = i < 8 ? hex[(bits >> (4 * i)) & 15] : (value < 0 ? 'F' : '0');
    return text;
}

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
    // Without an STX the answer comes back whole.
    return stx < 0 ? answer : answer.mid(stx + 1);
}
