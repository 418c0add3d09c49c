#pragma once

// Big5, the Traditional Chinese text of the files an older installation left (ORVEL.INI, a
// government calendar, a profile that declares it). Linux converts with Qt's Big5 codec; Windows,
// whose Qt has no Big5 of its own, with the system's code page 950, which is what Traditional
// Chinese Windows itself writes. The two agree on every character of the Big5 standard; they differ
// only in a few vendor additions (Eten extensions, HKSCS), which no file of the program uses.

#include <QByteArray>
#include <QString>

#include <optional>

// Decodes Big5 whole, or nothing when a byte sequence is not Big5 (a byte that cannot start a
// character, a cut double-byte character, a code no character has).
std::optional<QString> DecodeBig5Strict(const QByteArray &bytes);

// Decodes Big5, with a replacement character for each byte sequence that is not Big5, so that
// a line with a stray byte still reads.
QString DecodeBig5(const QByteArray &bytes);

// Encodes text as Big5. A text that Big5 cannot hold is refused: false, and *error names the
// first such character with its code point.
[[nodiscard]] bool EncodeBig5(const QString &text, QByteArray *bytes, QString *error);
