/*
 * Keeps a year's day records in a fixed grid of optional slots and derives lists, counts and
 * differences from it. Access by column and row is bounds-checked before the flat index is formed.
 * Entries walks the grid in plan order, and the type filter, the counts and the comparison with a
 * default plan build on it. The pointers it hands out refer to the plan's own slots, so they must
 * not outlive the plan or a change to their slot.
 */
#include "dayplan.h"

#include <QCoreApplication>

QString DayTypeName(int code)
{
    switch (code) {
    case dtHoliday:
        return QCoreApplication::translate("TDayPlan", "休假日");
    case dtCustom:
        return QCoreApplication::translate("TDayPlan", "列舉日");
    default:
        return QCoreApplication::translate("TDayPlan", "工作日");
    }
}

// A new plan is written in the interface's language: its remarks are the user's from then on.
QString WeekendCaption()
{
    return QCoreApplication::translate("TDayPlan", "週休二日");
}

TDateStamp::TDateStamp(int year, int month, int day, int dayOfWeek)
    : TDateBase{year, month, day, dayOfWeek}
{
    // Other weekdays keep the member defaults, a work day with an empty caption.
    if (dayOfWeek == 0 || dayOfWeek == 6) {
        DayType = dtHoliday;
        Caption = WeekendCaption();
    }
}

TDateStamp::TDateStamp(int year, int month, int day, int dayOfWeek, int dayType)
    : TDateBase{year, month, day, dayOfWeek}, DayType(dayType)
{
}

const TDateStamp *TDayPlan::RecordAt(int column, int row) const
{
    if (!IsSlot(column, row))
        return nullptr;
    const auto &slot = m_slots[Index(column, row)];
    return slot ? &*slot : nullptr;
}

bool TDayPlan::PlaceRecord(int column, int row, TDateStamp record)
{
    if (!IsSlot(column, row))
        return false;
    m_slots[Index(column, row)] = std::move(record);
    return true;
}

void TDayPlan::RemoveRecord(int column, int row)
{
    if (IsSlot(column, row))
        m_slots[Index(column, row)].reset();
}

void TDayPlan::ClearPlan()
{
    for (auto &slot : m_slots)
        slot.reset();
}

// The weekday is computed once and then carried from day to day across the month ends, which gives
// the same rows as SlotOfDate. Slots that the year does not use are not touched, so records left
// from another year would stay among the new ones; ChangeYear therefore clears the plan first.
void TDayPlan::BuildDefaultPlan(int year)
{
    int weekday = WeekdayOfNewYear(year);
    for (int month = 1; month <= PlanColumns; ++month) {
        const int firstRow = weekday == 0 ? 7 : weekday;
        const int days = DaysInMonth(year, month);
        for (int day = 1; day <= days; ++day) {
            PlaceRecord(month, firstRow + day - 1, TDateStamp(year, month, day, weekday));
            weekday = (weekday + 1) % 7;
        }
    }
}

// The code is stored unchecked and the caption stays: a Saturday turned into a work day keeps its
// weekend remark.
void TDayPlan::SetDayType(int column, int row, int code)
{
    if (IsSlot(column, row) && m_slots[Index(column, row)])
        m_slots[Index(column, row)]->DayType = code;
}

void TDayPlan::SetCaption(int column, int row, const QString &text)
{
    if (IsSlot(column, row) && m_slots[Index(column, row)])
        m_slots[Index(column, row)]->Caption = text;
}

std::vector<TDayPlan::Entry> TDayPlan::Entries() const
{
    std::vector<Entry> entries;
    for (int column = 1; column <= PlanColumns; ++column)
        for (int row = 1; row <= PlanRows; ++row)
            if (const TDateStamp *record = RecordAt(column, row))
                entries.push_back({column, row, record});
    return entries;
}

std::vector<const TDateStamp *> TDayPlan::DatesOfType(int code) const
{
    std::vector<const TDateStamp *> dates;
    for (const Entry &entry : Entries())
        if (entry.Record->DayType == code)
            dates.push_back(entry.Record);
    return dates;
}

int TDayPlan::Count() const
{
    int count = 0;
    for (const auto &slot : m_slots)
        count += slot.has_value();
    return count;
}

TDayTypeCounts CountDayTypes(const TDayPlan &plan)
{
    TDayTypeCounts counts;
    for (const auto &entry : plan.Entries()) {
        switch (entry.Record->DayType) {
        case dtHoliday:
            ++counts.Holiday;
            break;
        case dtCustom:
            ++counts.Custom;
            break;
        // Unknown codes land here, so the three counts add up to the plan's Count().
        default:
            ++counts.Work;
        }
    }
    return counts;
}

QStringList StatisticsLines(const TDayPlan &plan)
{
    const TDayTypeCounts counts = CountDayTypes(plan);
    return {QCoreApplication::translate("TDayPlan", "工作日 %1 天").arg(counts.Work),
            QCoreApplication::translate("TDayPlan", "休假日 %1 天").arg(counts.Holiday),
            QCoreApplication::translate("TDayPlan", "列舉日 %1 天").arg(counts.Custom)};
}

bool IsWeekendCaption(const QString &caption)
{
    return caption == WeekendCaption() || caption == QStringLiteral("週休二日") ||
           caption == QStringLiteral("Weekend");
}

// Builds the default plan of the year and compares slot by slot, by position and not by the date
// in the record. Slots empty in the given plan are not visited, so a removed record adds nothing.
TPlanMarks MarksBeyondDefault(const TDayPlan &plan, int year)
{
    TDayPlan fresh;
    fresh.BuildDefaultPlan(year);
    TPlanMarks marks;
    for (const TDayPlan::Entry &entry : plan.Entries()) {
        const TDateStamp *usual = fresh.RecordAt(entry.Column, entry.Row);
        // With no default record in the slot, -1 makes each of the codes 0 to 2 count as a
        // difference.
        const int usualType = usual ? usual->DayType : -1;
        const QString usualCaption = usual ? usual->Caption : QString();
        if (entry.Record->DayType != usualType) {
            if (entry.Record->DayType == dtHoliday)
                ++marks.Holidays;
            else if (entry.Record->DayType == dtCustom)
                ++marks.Listed;
            else
                ++marks.WorkDays;
        }
        // An emptied caption is not counted. A weekend remark in another language is excused only
        // where the default has a holiday; the same text on a Wednesday counts. A Saturday made a
        // listed day with a remark of its own adds one to Listed and one to Remarks.
        if (!entry.Record->Caption.isEmpty() && entry.Record->Caption != usualCaption &&
            !(usual && usual->DayType == dtHoliday && IsWeekendCaption(entry.Record->Caption)))
            ++marks.Remarks;
    }
    return marks;
}
