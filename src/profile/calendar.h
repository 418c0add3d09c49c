#pragma once

// Calendar arithmetic of the day plan: the proleptic Gregorian calendar with weekdays counted
// 0 = Sunday to 6 = Saturday. Every function is total: a year of any sign gives an answer, and a
// month or day outside its range gives 0 (lengths) or counts on as the arithmetic does.

#include <QString>

constexpr int MinPlanYear = 1;
constexpr int MaxPlanYear = 9999;

bool IsLeapYear(int year);
// 28 to 31; 0 for a month outside 1 to 12.
int DaysInMonth(int year, int month);
// Weekday of 1 January (0 = Sunday).
int WeekdayOfNewYear(int year);
// Weekday of a date (0 = Sunday), counted on from 1 January.
int WeekdayOf(int year, int month, int day);

struct TSlot
{
    int Column = 0; // 1 to 12, the month
    int Row = 0;    // 1 to 37, weekday position in a strip that begins on Monday
    bool operator==(const TSlot &) const = default;
};

// The slot the default plan gives a date: column = month, row = weekday of the month's first day
// (Sunday counted as 7) + day - 1.
TSlot SlotOfDate(int year, int month, int day);

// Empty when a new plan can be laid out for the year; otherwise a message for the user.
QString CheckPlanYear(qint64 year);
