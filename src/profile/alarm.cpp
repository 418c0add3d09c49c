/*
 * Turns alarm times from text into hour and minute and back, with a separator given by the caller
 * or taken from the locale's short time format. Parsing accepts missing leading zeros but gives no
 * value for anything out of range, while formatting pads both parts to two digits.
 */
#include "alarm.h"

#include <QCoreApplication>

QStringList RelayNames()
{
    return {QCoreApplication::translate("TAlarm", "關"),
            QCoreApplication::translate("TAlarm", "開")};
}

QString TimeSeparator(const QLocale &locale)
{
    // The short format names the hour with h or H; what follows it up to the minutes is the
    // separator (":" in zh_TW's "ah:mm", "." in some European locales).
    const QString format = locale.timeFormat(QLocale::ShortFormat);
    int i = 0;
    while (i < format.size() && format[i] != u'h' && format[i] != u'H')
        ++i;
    while (i < format.size() && (format[i] == u'h' || format[i] == u'H'))
        ++i;
    const int start = i;
    while (i < format.size() && format[i] != u'm')
        ++i;
    const QString separator = format.mid(start, i - start);
    // Falls back to ":" when hour and minutes touch, when no minutes follow the hour, or when
    // quoted literal text stands between them.
    if (separator.isEmpty() || i == format.size() || separator.contains(u'\''))
        return QStringLiteral(":");
    return separator;
}

namespace {

// One or two ASCII digits; a value of at most max.
std::optional<int> ParsePart(QStringView part, int max)
{
    if (part.isEmpty() || part.size() > 2)
        return std::nullopt;
    // Two digits at most reach this point, so the value cannot overflow.
    int value = 0;
    for (QChar c : part) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    if (value > max)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<TAlarmTime> ParseAlarmTime(const QString &text, const QString &separator)
{
    if (separator.isEmpty())
        return std::nullopt;
    // "7:5" gives 7 and 5; "24:00" fails on the hour's limit of 23. In "7:05:30" the seconds must
    // be valid but are then dropped.
    const QStringList parts = text.trimmed().split(separator);
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    const auto hour = ParsePart(parts[0], 23);
    const auto minute = ParsePart(parts[1], 59);
    if (!hour || !minute)
        return std::nullopt;
    if (parts.size() == 3 && !ParsePart(parts[2], 59))
        return std::nullopt;
    return TAlarmTime{*hour, *minute};
}

std::optional<TAlarmTime> ParseAlarmTime(const QString &text)
{
    return ParseAlarmTime(text, TimeSeparator());
}

QString FormatAlarmTime(int hour, int minute, const QString &separator)
{
    return QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0')) + separator +
           QStringLiteral("%1").arg(minute, 2, 10, QLatin1Char('0'));
}

QString FormatAlarmTime(int hour, int minute)
{
    return FormatAlarmTime(hour, minute, TimeSeparator());
}
