#pragma once

// Numbers as the stations write them: upper-case hex digits, most significant first.

#include <QByteArray>

// The value as exactly that many upper-case hex digits, most significant first; higher bits are
// dropped and a negative value gives its two's-complement digits.
QByteArray HexDigits(qint32 value, int digits);
