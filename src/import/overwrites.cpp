// The changes of an import that overwrite what the site set itself, and how they are told: a
// calendar file knows nothing of a site's examinations or of the remarks it wrote, so a change
// over them is shown apart and asked about before it is applied.

#include "calendarimport.h"

#include <QCoreApplication>

bool IsSiteRemark(const QString &remark)
{
    return !remark.isEmpty() && !IsWeekendCaption(remark);
}

int PlanChangeOverwrites(const TPlanChange &change)
{
    int overwrites = owNone;
    if (change.OldType == dtHoliday && change.NewType == dtCustom)
        overwrites |= owHoliday;
    if (change.OldType == dtCustom && change.NewType != dtCustom)
        overwrites |= owListed;
    if (IsSiteRemark(change.OldRemark) && change.NewRemark != change.OldRemark)
        overwrites |= owRemark;
    return overwrites;
}

QString OverwriteText(const TPlanChange &change)
{
    const int overwrites = PlanChangeOverwrites(change);
    QStringList parts;
    if (overwrites & owHoliday)
        parts << QCoreApplication::translate("TCalendarImport", "休假日改為列舉日");
    if (overwrites & owListed)
        parts << QCoreApplication::translate("TCalendarImport", "列舉日改為%1")
                     .arg(DayTypeName(change.NewType));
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
    QStringList kinds;
    if (counts.OverwrittenHolidays > 0)
        kinds << QCoreApplication::translate("TCalendarImport", "休假日改為列舉日 %n 天", nullptr,
                                             counts.OverwrittenHolidays);
    if (counts.OverwrittenListed > 0)
        kinds << QCoreApplication::translate("TCalendarImport", "列舉日改為其他類型 %n 天", nullptr,
                                             counts.OverwrittenListed);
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
