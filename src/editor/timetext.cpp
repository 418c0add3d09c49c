/*
 * Converts between an hour and minute and the text a user sees or types, taking the separator and
 * the AM/PM words from the locale. Reading works by elimination: the designator is cut out of a
 * copy, what remains must match one of two digit patterns whole, and only a time in range has its
 * hour moved into its half of the day. The span functions search text that is already formatted.
 */
#include "timetext.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// Whether the language writes the morning or afternoon before the time ("上午 07:30") rather
// than after it ("7:30 AM"): as the locale's own time format places it, else by language.
bool DesignatorFirst(const QLocale &locale)
{
    const QString format = locale.timeFormat(QLocale::ShortFormat);
    // Qt writes the designator in a format as a or AP and the hour as h or H, hence the search
    // without case. A 24-hour format has no designator, so the language decides then.
    const qsizetype designator = format.indexOf(QLatin1Char('a'), 0, Qt::CaseInsensitive);
    const qsizetype hour = format.indexOf(QLatin1Char('h'), 0, Qt::CaseInsensitive);
    if (designator >= 0 && hour >= 0)
        return designator < hour;
    return locale.language() == QLocale::Chinese || locale.language() == QLocale::Japanese ||
           locale.language() == QLocale::Korean;
}

} // namespace

QString FormatTimeText(int hour, int minute, int mode, const QLocale &locale)
{
    const QString separator = TimeSeparator(locale);
    const QString mm = QStringLiteral("%1").arg(minute, 2, 10, QLatin1Char('0'));
    if (mode == 1) {
        const QString designator = hour >= 12 ? locale.pmText() : locale.amText();
        // Hour 0 shows as 12, 12 stays 12 and 13 shows as 1.
        const int shown = hour > 12 ? hour - 12 : (hour == 0 ? 12 : hour);
        if (!DesignatorFirst(locale))
            return QString::number(shown) + separator + mm + QLatin1Char(' ') + designator;
        return designator + QLatin1Char(' ') +
               QStringLiteral("%1").arg(shown, 2, 10, QLatin1Char('0')) + separator + mm;
    }
    return QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0')) + separator + mm;
}

namespace {

// Takes a designator out of text: 0 none, 1 morning, 2 afternoon, -1 both.
int TakeDesignator(QString *text, const QLocale &locale)
{
    int found = 0;
    const auto take = [&](const QString &word, int kind) {
        if (word.isEmpty())
            return;
        const qsizetype at = text->indexOf(word, 0, Qt::CaseInsensitive);
        if (at < 0)
            return;
        text->remove(at, word.size());
        // A second word of the same kind changes nothing; one of the other kind gives -1, and no
        // later word can undo that.
        found = found == 0 || found == kind ? kind : -1;
    };
    take(locale.amText(), 1);
    take(locale.pmText(), 2);
    take(QStringLiteral("AM"), 1);
    take(QStringLiteral("PM"), 2);
    return found;
}

QString Refused(const QString &typed)
{
    return QCoreApplication::translate("TTimeText",
                                       "時間格式不正確: \"%1\"。請輸入時:分, 例如 08:05 或 17:30。")
        .arg(typed.trimmed());
}

} // namespace

bool TypedTimeHasHalf(const QString &text, const QLocale &locale)
{
    QString rest = text;
    // Contradictory designators (-1) count as naming a half too.
    return TakeDesignator(&rest, locale) != 0;
}

QPair<int, int> TimeDigitsSpan(const QString &formatted)
{
    // The greedy first branch runs from the first digit to the last, so "上午 08:05" gives {3, 5};
    // the second serves a lone digit.
    static const QRegularExpression digits(QStringLiteral("[0-9].*[0-9]|[0-9]"));
    const QRegularExpressionMatch match = digits.match(formatted);
    if (!match.hasMatch())
        return {0, 0};
    return {int(match.capturedStart()), int(match.capturedLength())};
}

QPair<int, int> TimeDesignatorSpan(const QString &formatted, const QLocale &locale)
{
    for (const QString &word : {locale.amText(), locale.pmText()}) {
        // An empty word would be found at position 0, so it is skipped.
        const qsizetype at = word.isEmpty() ? -1 : formatted.indexOf(word);
        if (at >= 0)
            return {int(at), int(word.size())};
    }
    return {0, 0};
}

std::optional<TAlarmTime> ParseTypedTime(const QString &text, const QLocale &locale, QString *error)
{
    QString rest = text;
    const int designator = TakeDesignator(&rest, locale);
    rest = rest.trimmed();
    if (designator < 0 || rest.isEmpty()) {
        *error = Refused(text);
        return std::nullopt;
    }
    // Escaped because a regional separator such as "." would otherwise match any character.
    QString separator = QRegularExpression::escape(TimeSeparator(locale));
    // Backtracking splits "805" into 8 and 05; "80" is hour 80 and fails the range check below.
    static const QRegularExpression plainDigits(QStringLiteral("^([0-9]{1,2})([0-9]{2})?$"));
    // Three digits are let through so that "8:100" is refused as out of range rather than as badly
    // written.
    const QRegularExpression separated(
        QStringLiteral("^([0-9]{1,3})\\s*(?::|\\.|%1)\\s*([0-9]{1,3})$").arg(separator));
    QRegularExpressionMatch match = separated.match(rest);
    if (!match.hasMatch())
        match = plainDigits.match(rest);
    if (!match.hasMatch()) {
        *error = Refused(text);
        return std::nullopt;
    }
    int hour = match.captured(1).toInt();
    const int minute = match.captured(2).isEmpty() ? 0 : match.captured(2).toInt();
    if (hour > 23 || minute > 59) {
        *error = QCoreApplication::translate("TTimeText",
                                             "時間超出範圍: \"%1\"。時為 0 到 23, 分為 0 到 59。")
                     .arg(text.trimmed());
        return std::nullopt;
    }
    // The remainder turns 12 into 0 before the half is added: 12 AM is 0, 12 PM is 12, 5 PM is 17.
    if (designator != 0 && hour >= 1 && hour <= 12)
        hour = hour % 12 + (designator == 2 ? 12 : 0);
    return TAlarmTime{hour, minute};
}

QString ShortDateWithYear(const QDate &date, const QLocale &locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // A two-digit year reads as two different years a century apart: "yy" alone becomes "yyyy".
    static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
    // "M/d/yy" becomes "M/d/yyyy", while a format that already has "yyyy" stays as it is.
    format.replace(twoDigitYear, QStringLiteral("yyyy"));
    return locale.toString(date, format);
}
