#pragma once

// Times as the user sees and types them in a window: 24-hour "08:05" or 12-hour in the language's
// convention, "上午 08:05" or "8:05 AM" (the regional designators and time separator). What is
// typed is read exactly as meant, or refused with the reason: never turned into another time.

#include "profile/alarm.h"

#include <QDate>
#include <QLocale>
#include <QPair>
#include <QString>

#include <optional>

// mode 0 = 24-hour, 1 = 12-hour.
QString FormatTimeText(int hour, int minute, int mode, const QLocale &locale = QLocale());

// Reads a typed time: hours and minutes with a separator (":", ".", or the regional one), or the
// digits alone ("805", "0805", "8" for 08:00); a designator (the regional AM/PM texts, "AM", "PM")
// before or after makes hours 1 to 12 morning or afternoon; hours 0 and 13 to 23 are read as
// 24-hour times whatever the designator. Refused, with the reason in *error: anything else, hours
// over 23, minutes over 59.
std::optional<TAlarmTime> ParseTypedTime(const QString &text, const QLocale &locale,
                                         QString *error);
// Whether a typed time names its half of the day (a designator, before or after).
bool TypedTimeHasHalf(const QString &text, const QLocale &locale);
// Where the hours and minutes stand in a formatted time, and where its designator stands (empty
// ranges when there is none): {start, length} each.
QPair<int, int> TimeDigitsSpan(const QString &formatted);
QPair<int, int> TimeDesignatorSpan(const QString &formatted, const QLocale &locale);

// A date in the locale's short form with the whole year: "3/26/2027" where the short form has a
// two-digit year ("3/26/27"), "2026/12/5" where it has the whole year already.
QString ShortDateWithYear(const QDate &date, const QLocale &locale = QLocale());
