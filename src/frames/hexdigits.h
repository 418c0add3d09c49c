#pragma once

// Numbers as the stations write them: upper-case hex digits, most significant first.

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// The value as exactly that many upper-case hex digits, most significant first; higher bits are
// dropped and a negative value gives its two's-complement digits.
QByteArray HexDigits(qint32 value, int digits);

// The value of text when it is exactly digits hex digits (0-9, A-F) and nothing else: no sign,
// space or prefix, as a station writes a number; nothing otherwise.
std::optional<quint32> ParseHexDigits(QByteArrayView text, int digits);
