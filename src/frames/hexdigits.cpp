/*
 * Converts between numbers and fixed-width hex text, four bits to a digit.
 */
#include "hexdigits.h"

QByteArray HexDigits(qint32 value, int digits)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    QByteArray text(qMax(digits, 0), '0');
    const quint32 bits = quint32(value);
    // Fills from the right. Places past the eighth repeat the sign, because shifting 32 bits by 32
    // or more is undefined.
    for (int i = 0; i < digits; ++i)
        text[digits - 1 - i] = i < 8 ? hex[(bits >> (4 * i)) & 15] : (value < 0 ? 'F' : '0');
    return text;
}

std::optional<quint32> ParseHexDigits(QByteArrayView text, int digits)
{
    // Nine digits would push the first one out of value.
    if (text.size() != digits || digits > 8)
        return std::nullopt;
    quint32 value = 0;
    for (const char c : text) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0)
            return std::nullopt;
        value = value << 4 | quint32(digit);
    }
    return value;
}
