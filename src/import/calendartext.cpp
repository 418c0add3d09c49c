// The text of a calendar file: its encoding and, for the CSV formats, its records.

#include "calendarsources.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QTextCodec>

namespace {

// Qt's Big5 decoder counts no invalid byte: it gives NUL, the replacement character, a
// private-use character (0xFF becomes U+F8F8) or passes 0x80 through as the control U+0080, which
// Big5 has no place for. No calendar's text holds any of them, while a file in another encoding is
// full of them.
bool PlainBig5Text(const QString &text)
{
    for (const QChar c : text)
        if (c.isNull() || c == QChar::ReplacementCharacter ||
            c.category() == QChar::Other_PrivateUse || (c.unicode() >= 0x80 && c.unicode() < 0xA0))
            return false;
    return true;
}

} // namespace

bool DecodeCalendarText(const QByteArray &data, QString *text, TTextEncoding *encoding,
                        QString *error)
{
    const auto refuse = [error](const QString &message) {
        *error = message;
        return false;
    };
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF") || data.contains('\0'))
        return refuse(QCoreApplication::translate(
            "TCalendarImport", "這個檔案不是 UTF-8 或 Big5 的文字檔(可能是 UTF-16 或二進位檔)。"));
    const bool bom = data.startsWith("\xEF\xBB\xBF");
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8(bom ? data.mid(3) : data);
    if (!utf8.hasError()) {
        *text = decoded;
        *encoding = bom ? TTextEncoding::Utf8Bom : TTextEncoding::Utf8;
        return true;
    }
    if (bom)
        return refuse(QCoreApplication::translate(
            "TCalendarImport", "這個檔案以 UTF-8 的位元組順序記號開頭,內容卻不是有效的 UTF-8。"));
    QTextCodec *big5 = QTextCodec::codecForName("Big5");
    QTextCodec::ConverterState state(QTextCodec::ConvertInvalidToNull);
    decoded = big5 ? big5->toUnicode(data.constData(), int(data.size()), &state) : QString();
    if (!big5 || state.invalidChars > 0 || state.remainingChars > 0 || !PlainBig5Text(decoded))
        return refuse(QCoreApplication::translate(
            "TCalendarImport", "這個檔案的文字既不是 UTF-8 也不是 Big5,無法讀取。"));
    *text = decoded;
    *encoding = TTextEncoding::Big5;
    return true;
}

namespace {

bool IsBlank(const QStringList &fields)
{
    return fields.size() == 1 && fields.first().trimmed().isEmpty();
}

} // namespace

bool SplitCsv(const QString &text, std::vector<TCsvRecord> *records, QString *error)
{
    records->clear();
    TCsvRecord record;
    record.Line = 1;
    QString field;
    int line = 1;
    int quoteLine = 0;
    bool quoted = false;     // inside a quoted field
    bool afterQuote = false; // a quoted field closed, a comma or line end must follow
    const auto endRecord = [&](int nextLine) {
        record.Fields << field;
        field.clear();
        if (!IsBlank(record.Fields))
            records->push_back(record);
        record.Fields.clear();
        record.Line = nextLine;
        afterQuote = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                    afterQuote = true;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++line;
                field += c;
            }
            continue;
        }
        if (c == QLatin1Char(',')) {
            record.Fields << field;
            field.clear();
            afterQuote = false;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            ++line;
            endRecord(line);
        } else if (afterQuote) {
            *error = QCoreApplication::translate("TCalendarImport",
                                                 "第 %1 行:引號結束後、逗號之前還有文字。")
                         .arg(line);
            return false;
        } else if (c == QLatin1Char('"') && field.trimmed().isEmpty()) {
            field.clear();
            quoted = true;
            quoteLine = line;
        } else {
            field += c;
        }
    }
    if (quoted) {
        *error = QCoreApplication::translate("TCalendarImport", "第 %1 行:引號開始後沒有結束。")
                     .arg(quoteLine);
        return false;
    }
    endRecord(line);
    return true;
}
