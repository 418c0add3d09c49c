// The changes of an import that overwrite what the site set itself, and how they are told: a
// calendar file knows nothing of a site's examinations or of the remarks it wrote, so a change
// over them is shown apart and asked about before it is applied.

#include "calendarimport.h"

#include <QCoreApplication>

#include <map>

bool IsSiteRemark(const QString &remark)
{
    return !remark.isEmpty() && !IsWeekendCaption(remark);
}

int PlanChangeOverwrites(const TPlanChange &change)
{
    int overwrites = owNone;
    if (change.OldType == dtHoliday && change.NewType == dtCustom)
        overwrites |= owHoliday;
    // A day off on a weekday is the site's own (or an earlier import's), never the plan's
    // weekend: made a work day, its bells ring, remark or not.
    if (change.OldType == dtHoliday && change.NewType == dtWork && change.Date.isValid() &&
        change.Date.dayOfWeek() <= 5)
        overwrites |= owHoliday;
    if (change.OldType == dtCustom && change.NewType != dtCustom)
        overwrites |= owListed;
    if (IsSiteRemark(change.OldRemark) && change.NewRemark != change.OldRemark)
        overwrites |= owRemark;
    return overwrites;
}

namespace {

// Whether an overwrite also changes the date's day type: then the day rings another table's bells.
bool OverwritesDayType(const TPlanChange &change)
{
    return PlanChangeOverwrites(change) != owNone && change.OldType >= 0 &&
           change.OldType != change.NewType;
}

} // namespace

QString OverwriteText(const TPlanChange &change)
{
    const int overwrites = PlanChangeOverwrites(change);
    QStringList parts;
    // The day type first, as the preview's row shows it, with what it means for the bells: a
    // site's day off that becomes a work day rings, an examination day that becomes a work day
    // rings the work day's bells.
    if (OverwritesDayType(change))
        parts << QCoreApplication::translate("TCalendarImport", "%1 → %2 (這天改響%2的鈴)")
                     .arg(DayTypeName(change.OldType), DayTypeName(change.NewType));
    if (overwrites & owRemark)
        parts << QCoreApplication::translate("TCalendarImport", "取代本校的說明「%1」")
                     .arg(change.OldRemark);
    return parts.join(QCoreApplication::translate("TCalendarImport", "、"));
}

QString OverwriteSummary(const TCalendarImport &import)
{
    const TImportCounts counts = import.Counts();
    if (counts.Overwrites == 0)
        return {};
    // Each change of day type counted apart (a holiday made a work day is not a listed day made
    // a holiday), in the order of the type codes.
    std::map<std::pair<int, int>, int> typeChanges;
    for (const TPlanChange &change : import.Changes)
        if (OverwritesDayType(change))
            ++typeChanges[{change.OldType, change.NewType}];
    QStringList kinds;
    for (const auto &[types, days] : typeChanges)
        kinds << QCoreApplication::translate("TCalendarImport", "%1改為%2 %n 天", nullptr, days)
                     .arg(DayTypeName(types.first), DayTypeName(types.second));
    if (counts.OverwrittenRemarks > 0)
        kinds << QCoreApplication::translate("TCalendarImport", "取代本校的說明 %n 則", nullptr,
                                             counts.OverwrittenRemarks);
    return QCoreApplication::translate(
               "TCalendarImport", "其中 %n 天會覆蓋本校自己的設定:", nullptr, counts.Overwrites) +
           kinds.join(QCoreApplication::translate("TCalendarImport", ","));
}

QString OverwriteQuestion(const TCalendarImport &import)
{
    // Enough lines to see what kind of overwrite it is; the preview lists them all.
    constexpr int MaxLines = 10;
    QStringList lines;
    int more = 0;
    for (const TPlanChange &change : import.Changes) {
        const QString text = OverwriteText(change);
        if (text.isEmpty())
            continue;
        if (lines.size() < MaxLines)
            lines << QStringLiteral("%1 %2: %3")
                         .arg(change.Date.toString(Qt::ISODate), WeekdayName(change.Date), text);
        else
            ++more;
    }
    if (more > 0)
        lines << QCoreApplication::translate("TCalendarImport", "……還有 %n 天", nullptr, more);
    return OverwriteSummary(import) + QStringLiteral("\n\n") + lines.join(QLatin1Char('\n')) +
           QStringLiteral("\n\n") +
           QCoreApplication::translate("TCalendarImport",
                                       "仍要匯入嗎?選「取消」回到預覽,什麼都不會改變。");
}
