#include "big5.h"

#include <QCoreApplication>
#include <QList>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QTextCodec>
#endif

namespace {

// Qt's codec reports no invalid byte for some sequences but gives NUL, the replacement character,
// a private-use character (0xFF becomes U+F8F8) or passes 0x80 through as the control U+0080, for
// which Big5 has no place; code page 950 may do the same with 0x80. No text of the program's files
// holds them, while bytes that are not Big5 do.
bool PlainText(const QString &text)
{
    for (const QChar c : text)
        if (c.isNull() || c == QChar::ReplacementCharacter ||
            c.category() == QChar::Other_PrivateUse || (c.unicode() >= 0x80 && c.unicode() < 0xA0))
            return false;
    return true;
}

QString CodePoint(const QString &character)
{
    return QString::number(character.toUcs4().value(0), 16)
        .toUpper()
        .rightJustified(4, QLatin1Char('0'));
}

#ifdef Q_OS_WIN
constexpr UINT Big5CodePage = 950;

std::optional<QString> Decode(const QByteArray &bytes, DWORD flags)
{
    if (bytes.isEmpty())
        return QString();
    const int size =
        MultiByteToWideChar(Big5CodePage, flags, bytes.constData(), int(bytes.size()), nullptr, 0);
    if (size <= 0)
        return std::nullopt;
    QString text(size, Qt::Uninitialized);
    MultiByteToWideChar(Big5CodePage, flags, bytes.constData(), int(bytes.size()),
                        reinterpret_cast<wchar_t *>(text.data()), size);
    return text;
}

// The text in code page 950, or nothing when a character has no Big5 code (the system would
// write its best fit or a question mark instead).
std::optional<QByteArray> Encode(const QString &text)
{
    if (text.isEmpty())
        return QByteArray();
    const auto *wide = reinterpret_cast<const wchar_t *>(text.utf16());
    BOOL usedDefault = FALSE;
    const int size = WideCharToMultiByte(Big5CodePage, WC_NO_BEST_FIT_CHARS, wide, int(text.size()),
                                         nullptr, 0, nullptr, &usedDefault);
    if (size <= 0 || usedDefault)
        return std::nullopt;
    QByteArray bytes(size, Qt::Uninitialized);
    WideCharToMultiByte(Big5CodePage, WC_NO_BEST_FIT_CHARS, wide, int(text.size()), bytes.data(),
                        size, nullptr, &usedDefault);
    // Code page 950 maps a lone surrogate or a character outside it to "?" only by usedDefault.
    if (usedDefault)
        return std::nullopt;
    return bytes;
}
#else
QTextCodec *Codec()
{
    static QTextCodec *const codec = QTextCodec::codecForName("Big5");
    return codec;
}

std::optional<QByteArray> Encode(const QString &text)
{
    if (!Codec())
        return std::nullopt;
    QTextCodec::ConverterState state(QTextCodec::ConvertInvalidToNull);
    QByteArray encoded = Codec()->fromUnicode(text.constData(), int(text.size()), &state);
    if (state.invalidChars > 0)
        return std::nullopt;
    return encoded;
}
#endif

} // namespace

std::optional<QString> DecodeBig5Strict(const QByteArray &bytes)
{
    std::optional<QString> text;
#ifdef Q_OS_WIN
    text = Decode(bytes, MB_ERR_INVALID_CHARS);
#else
    if (!Codec())
        return std::nullopt;
    QTextCodec::ConverterState state(QTextCodec::ConvertInvalidToNull);
    text = Codec()->toUnicode(bytes.constData(), int(bytes.size()), &state);
    if (state.invalidChars > 0 || state.remainingChars > 0)
        return std::nullopt;
#endif
    if (!text || !PlainText(*text))
        return std::nullopt;
    return text;
}

QString DecodeBig5(const QByteArray &bytes)
{
#ifdef Q_OS_WIN
    return Decode(bytes, 0).value_or(QString::fromLatin1(bytes));
#else
    return Codec() ? Codec()->toUnicode(bytes) : QString::fromLatin1(bytes);
#endif
}

bool EncodeBig5(const QString &text, QByteArray *bytes, QString *error)
{
    if (auto encoded = Encode(text)) {
        *bytes = std::move(*encoded);
        return true;
    }
    // Name the first character that Big5 cannot hold, whole (a surrogate pair is one character).
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        if (!Encode(character)) {
            *error = QCoreApplication::translate("TBig5", "字元「%1」(U+%2) 無法以 Big5 儲存")
                         .arg(character, CodePoint(character));
            return false;
        }
        i += length;
    }
    *error = QCoreApplication::translate("TBig5", "這段文字無法以 Big5 儲存");
    return false;
}
