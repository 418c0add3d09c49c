#pragma once

// The day plan: 12 month columns by 37 weekday rows. Each slot holds nothing or one day record,
// which the plan owns by value. Records read from a file are kept exactly as the file gives them
// (a day type outside 0 to 2, a date that is no real date): the plan never checks or recomputes.

#include "calendar.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

enum TDayType : int { dtWork = 0, dtHoliday = 1, dtCustom = 2 };
constexpr int DayTypeCount = 3;

// The user-interface word of a day type code: 工作日, 休假日, 列舉日; any other code is shown as
// a work day, as the plan's display and the day-type counts treat it.
QString DayTypeName(int code);
// The remark a new plan gives its weekend days, in the interface's language.
QString WeekendCaption();
// Whether a remark is the weekend's as the program writes it in any of its languages: a plan made
// in the other language holds the same default, not a remark someone set.
bool IsWeekendCaption(const QString &caption);

struct TDateBase
{
    qint32 Year = 0;
    qint32 Month = 0;
    qint32 Day = 0;
    qint32 DayOfWeek = 0; // 0 = Sunday to 6 = Saturday; stored, never recomputed
    bool operator==(const TDateBase &) const = default;
};

struct TDateStamp : TDateBase
{
    qint32 DayType = dtWork;
    QString Caption;

    TDateStamp() = default;
    // As the default plan makes it: the weekday decides the day type and the caption.
    TDateStamp(int year, int month, int day, int dayOfWeek);
    // As the file reader makes it: the given day type and an empty caption.
    TDateStamp(int year, int month, int day, int dayOfWeek, int dayType);
    bool operator==(const TDateStamp &) const = default;
};

class TDayPlan
{
public:
    static constexpr int PlanColumns = 12;
    static constexpr int PlanRows = 37;

    static bool IsSlot(int column, int row)
    {
        return column >= 1 && column <= PlanColumns && row >= 1 && row <= PlanRows;
    }

    // The record in a slot, or nullptr for an empty slot or one outside the plan. The pointer
    // stays valid until that slot is changed or the plan is cleared.
    const TDateStamp *RecordAt(int column, int row) const;
    // Puts a record into a slot, replacing what was there. Returns false (and changes nothing)
    // for a slot outside the plan.
    bool PlaceRecord(int column, int row, TDateStamp record);
    void RemoveRecord(int column, int row);
    void ClearPlan();
    // Lays out every date of the year from its weekday; expects an empty plan.
    void BuildDefaultPlan(int year);
    // Both do nothing on an empty slot.
    void SetDayType(int column, int row, int code);
    void SetCaption(int column, int row, const QString &text);

    struct Entry
    {
        int Column;
        int Row;
        const TDateStamp *Record;
    };
    // The occupied slots in plan order: column 1 to 12, within a column row 1 to 37.
    std::vector<Entry> Entries() const;
    // The records whose day type equals code, in plan order.
    std::vector<const TDateStamp *> DatesOfType(int code) const;
    int Count() const;

    bool operator==(const TDayPlan &) const = default;

private:
    static int Index(int column, int row) { return (column - 1) * PlanRows + (row - 1); }
    std::array<std::optional<TDateStamp>, PlanColumns * PlanRows> m_slots;
};

// What a plan holds beyond the default plan of its year, the day types and remarks someone set:
// what rebuilding the plan would lose. A date counts by its day type where that differs from the
// default's, and once more as a remark where it has one the default has not.
struct TPlanMarks
{
    int Holidays = 0; // holidays where the default has another day type
    int Listed = 0;   // listed days
    int WorkDays = 0; // work days where the default has a holiday (a weekend)
    int Remarks = 0;  // remarks other than the default's
    bool Any() const { return Holidays + Listed + WorkDays + Remarks > 0; }
};
TPlanMarks MarksBeyondDefault(const TDayPlan &plan, int year);

struct TDayTypeCounts
{
    int Work = 0;    // day type 0 and every unknown code
    int Holiday = 0; // day type 1
    int Custom = 0;  // day type 2
};
TDayTypeCounts CountDayTypes(const TDayPlan &plan);

// "工作日 %d 天", "休假日 %d 天", "列舉日 %d 天" of the plan's counts.
QStringList StatisticsLines(const TDayPlan &plan);
