/*
 * Works out weekdays and plan slots by plain arithmetic. A date is reached from 1 January: the new
 * year's weekday comes from a closed formula, the lengths of the earlier months are added, and the
 * sum is reduced modulo 7. SlotOfDate turns the weekday of a month's first day into a row.
 */
#include "calendar.h"

#include <QCoreApplication>

namespace {

// Floor division, so that the new-year formula also gives weekdays 0 to 6 for years below 1.
long long FloorDiv(long long a, long long b)
{
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

int Mod7(long long v)
{
    const long long m = v % 7;
    return int(m < 0 ? m + 7 : m);
}

} // namespace

bool IsLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month)
{
    static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && IsLeapYear(year))
        return 29;
    return lengths[month - 1];
}

int WeekdayOfNewYear(int year)
{
    const long long y = year;
    // For 2024 this is 2024 + 505 - 20 + 5 = 2514, which leaves 1, a Monday.
    return Mod7(y + FloorDiv(y - 1, 4) - FloorDiv(y - 1, 100) + FloorDiv(y - 1, 400));
}

int WeekdayOf(int year, int month, int day)
{
    long long days = 0;
    for (int m = 1; m < month && m <= 12; ++m)
        days += DaysInMonth(year, m);
    days += static_cast<long long>(day) - 1;
    return Mod7(WeekdayOfNewYear(year) + days);
}

TSlot SlotOfDate(int year, int month, int day)
{
    int first = WeekdayOf(year, month, 1);
    // Sunday goes to the end of the week, so a 31-day month that starts on one ends in row 37.
    if (first == 0)
        first = 7;
    return {month, first + day - 1};
}

QString CheckPlanYear(qint64 year)
{
    if (year >= MinPlanYear && year <= MaxPlanYear)
        return {};
    return QCoreApplication::translate("TCalendar", "年份 %1 不在可用的範圍 %2 到 %3 之內。")
        .arg(year)
        .arg(MinPlanYear)
        .arg(MaxPlanYear);
}
