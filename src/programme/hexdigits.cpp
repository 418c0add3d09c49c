/*
 * Fills the text from its right end, taking four bits of the value for each digit.
 */
#include "hexdigits.h"

QByteArray HexDigits(qint32 value, int digits)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    QByteArray text(qMax(digits, 0), '0');
    const quint32 bits = quint32(value);
    // Shifting 32 bits or more is undefined, so digits beyond the eighth come from the sign.
    for (int i = 0; i < digits; ++i)
        text[digits - 1 - i] = i < 8 ? hex[(bits >> (4 * i)) & 15] : (value < 0 ? 'F' : '0');
    return text;
}
