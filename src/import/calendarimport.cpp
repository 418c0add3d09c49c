/*
 * Turns the bytes of a calendar into dates, compares them with a profile's plan and writes the
 * differences into it. The decoded text picks the iCalendar or the CSV reader, and the preview
 * works from what that reader filled in. The preview leaves the profile alone and settles the
 * final day type and remark of each date that differs, so applying only has to write them. A
 * failure passes along these steps as a status with an error text, and nothing is written for it.
 * The remaining functions word the result for the interface.
 */
#include "calendarimport.h"

#include "calendarsources.h"
#include "files/safefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace {

// The format and encoding stay Unknown and no dates are listed, because nothing was decoded.
TCalendarSource Unreadable(const QString &error)
{
    TCalendarSource source;
    source.Status = TCalendarSource::Unreadable;
    source.Error = error;
    return source;
}

// Blank lines or spaces before the first property are tolerated. Any text that does not start this
// way goes to the CSV reader.
bool LooksLikeICalendar(const QString &text)
{
    return text.trimmed().startsWith(QLatin1String("BEGIN:VCALENDAR"), Qt::CaseInsensitive);
}

// Takes its own copy to sort. The years 2030, 2026, 2028, 2027, 2031 and 2027 again give
// "2026–2028、2030、2031".
QString YearsText(QList<int> years)
{
    std::sort(years.begin(), years.end());
    // A repeated year would end a run early, since the loop below expects each next year to be
    // exactly one higher.
    years.erase(std::unique(years.begin(), years.end()), years.end());
    // Runs of years as ranges: a recurring event may cover centuries.
    QStringList texts;
    for (qsizetype i = 0; i < years.size();) {
        qsizetype last = i;
        while (last + 1 < years.size() && years[last + 1] == years[last] + 1)
            ++last;
        // Only three or more years in a row become a range; a run of two is written as two
        // separate years.
        texts << (last - i >= 2 ? QStringLiteral("%1–%2").arg(years[i]).arg(years[last])
                                : QString::number(years[i]));
        if (last - i == 1)
            texts << QString::number(years[last]);
        i = last + 1;
    }
    return texts.join(QStringLiteral("、"));
}

// The dates of the year with what each becomes: events of one date share it, their remarks
// joined in the file's order, each once. Joining is linear in the number of events, however many
// fall on one date.
QMap<QDate, TSourceDay> DaysOfYear(const TCalendarSource &source, int year, int *outside,
                                   QList<int> *outsideYears)
{
    // The map is sorted by date, which is what puts the preview's changes in date order.
    QMap<QDate, TSourceDay> days;
    QHash<QDate, QStringList> remarks;
    QHash<QDate, QSet<QString>> seen;
    *outside += source.OutsideDates;
    for (const int other : source.OutsideYears)
        if (!outsideYears->contains(other))
            *outsideYears << other;
    for (const TSourceDay &day : source.Days) {
        if (day.Date.year() != year) {
            ++*outside;
            if (!outsideYears->contains(day.Date.year()))
                *outsideYears << day.Date.year();
            continue;
        }
        // The first entry of a date supplies its day type and flags; later entries for that date
        // only contribute remarks.
        auto found = days.find(day.Date);
        if (found == days.end())
            found = days.insert(day.Date, day);
        // An entry without a remark adds nothing to the joined text. One entry with a remark is
        // enough to clear KeepRemark for the whole date, whichever comes first.
        if (day.KeepRemark)
            continue;
        found->KeepRemark = false;
        // The set answers whether a remark was already taken, while the list keeps the order;
        // searching the list instead would make many events on one date slow.
        if (!seen[day.Date].contains(day.Remark)) {
            seen[day.Date].insert(day.Remark);
            remarks[day.Date] << day.Remark;
        }
    }
    // Dates whose entries all keep their remark have no entry here and stay as inserted.
    for (auto it = remarks.cbegin(); it != remarks.cend(); ++it)
        days[it.key()].Remark = it.value().join(QStringLiteral("、"));
    return days;
}

} // namespace

// The status starts as Unreadable, so a reader must set Read itself for its dates to be used. The
// year is filled in before the reader runs because recurring events are expanded within it.
TCalendarSource ParseCalendarSource(const QByteArray &data, const QString &path, int year)
{
    TCalendarSource source;
    source.Year = year;
    QString text;
    QString error;
    if (!DecodeCalendarText(data, &text, &source.Encoding, &error)) {
        source.Status = TCalendarSource::Refused;
        source.Error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), error);
        return source;
    }
    if (LooksLikeICalendar(text))
        ReadICalendarSource(text, &source);
    else
        ReadCsvSource(text, &source);
    // The readers' errors do not carry the file's name, so it is put in front here, as for a
    // decoding error above.
    if (source.Status != TCalendarSource::Read)
        source.Error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), source.Error);
    return source;
}

TCalendarSource ReadCalendarSource(const QString &path, int year)
{
    QByteArray data;
    QString error;
    if (!ReadRegularFile(path, MaxCalendarFileSize,
                         QCoreApplication::translate("TCalendarImport", "行事曆檔"), &data, &error))
        return Unreadable(error);
    return ParseCalendarSource(data, path, year);
}

TCalendarSource ReadCalendarSource(QIODevice &device, const QString &path, int year)
{
    // One byte more than the limit is enough to tell a source that is too large from one of
    // exactly 4 MB, without reading the rest of it.
    const QByteArray data = device.read(MaxCalendarFileSize + 1);
    if (data.size() > MaxCalendarFileSize)
        return Unreadable(
            QCoreApplication::translate("TCalendarImport", "%1 大於 %2 MB,不是行事曆檔。")
                .arg(QDir::toNativeSeparators(path))
                .arg(MaxCalendarFileSize / (1024 * 1024)));
    return ParseCalendarSource(data, path, year);
}

// Each change falls into exactly one of the four day type counts, so these add up to the size of
// Changes. The overwrite counts are separate and may overlap.
TImportCounts TCalendarImport::Counts() const
{
    TImportCounts counts;
    for (const TPlanChange &change : Changes) {
        if (change.OldType == change.NewType)
            ++counts.RemarkOnly;
        else if (change.NewType == dtHoliday)
            ++counts.ToHoliday;
        else if (change.NewType == dtCustom)
            ++counts.ToCustom;
        else
            ++counts.ToWork;
        const int overwrites = PlanChangeOverwrites(change);
        // The comparisons add 0 or 1. A listed day with a site remark that loses both has the
        // flags 2 and 4, together 6: it counts once in Overwrites and once in each of the two
        // kinds.
        counts.Overwrites += overwrites != owNone;
        counts.OverwrittenHolidays += (overwrites & owHoliday) != 0;
        counts.OverwrittenListed += (overwrites & owListed) != 0;
        counts.OverwrittenRemarks += (overwrites & owRemark) != 0;
    }
    return counts;
}

// Works out the changes without touching the profile. A source whose dates all match the plan
// already is still Ready, with no changes.
TCalendarImport PreviewCalendarImport(const TCalendarSource &source, const Profile &profile,
                                      const TImportOptions &options)
{
    TCalendarImport import;
    import.Format = source.Format;
    import.Encoding = source.Encoding;
    import.Year = profile.Year;
    import.Error = source.Error;
    if (source.Status != TCalendarSource::Read) {
        import.Status = source.Status == TCalendarSource::Refused ? TCalendarImport::Refused
                                                                  : TCalendarImport::Unreadable;
        return import;
    }
    import.TimedEvents = source.TimedEvents;
    const QMap<QDate, TSourceDay> days =
        DaysOfYear(source, profile.Year, &import.OutsideDates, &import.OutsideYears);
    std::sort(import.OutsideYears.begin(), import.OutsideYears.end());
    // No date falls in the profile's year. The error names the years the source does cover,
    // including those known only from recurring events; YearsText sorts them and drops repeats.
    if (days.isEmpty()) {
        import.Status = TCalendarImport::Refused;
        const QList<int> covered = import.OutsideYears + source.RecurrenceYears;
        import.Error = covered.isEmpty()
                           ? QCoreApplication::translate(
                                 "TCalendarImport", "檔案中沒有任何全天的日期,沒有可匯入的內容。")
                           : QCoreApplication::translate(
                                 "TCalendarImport", "檔案中沒有 %1 年的日期:它涵蓋的是 %2 年。")
                                 .arg(profile.Year)
                                 .arg(YearsText(covered));
        return import;
    }
    // Looks for gaps only when the source promises a row per date; an event file normally leaves
    // most dates out.
    if (source.EveryDate)
        for (QDate date(profile.Year, 1, 1); date.year() == profile.Year; date = date.addDays(1))
            if (!days.contains(date))
                import.MissingDates << date;
    for (const TSourceDay &day : days) {
        const TSlot slot = SlotOfDate(day.Date.year(), day.Date.month(), day.Date.day());
        const TDateStamp *record = profile.Plan.RecordAt(slot.Column, slot.Row);
        // The slot is computed from the date alone, so the record found there has to be checked
        // against the date before its type and remark count as the old ones.
        const bool known = record && record->Year == day.Date.year() &&
                           record->Month == day.Date.month() && record->Day == day.Date.day();
        if (record && !known) {
            import.Unplaced << day.Date;
            continue;
        }
        // The date is skipped whole, so a listed day keeps its remark as well as its type.
        if (known && day.KeepListed && record->DayType == dtCustom)
            continue;
        TPlanChange change;
        change.Date = day.Date;
        change.Column = slot.Column;
        change.Row = slot.Row;
        // The -1 also tells ApplyCalendarImport to place a record before setting its type and
        // remark.
        change.OldType = known ? record->DayType : -1;
        change.OldRemark = known ? record->Caption : QString();
        change.NewType = day.Event ? options.EventType : day.DayType;
        // The remark is settled in three steps, each able to replace the result of the one before,
        // so their order matters.
        change.NewRemark = day.KeepRemark ? change.OldRemark : day.Remark;
        if (day.WeekendRemark)
            change.NewRemark = change.OldType == dtHoliday && !change.OldRemark.isEmpty()
                                   ? change.OldRemark
                                   : WeekendCaption();
        // Has the last word, but only where the type stays. A work day with a site remark that
        // becomes a holiday takes the calendar's remark instead.
        if (day.KeepSiteRemark && change.OldType == change.NewType &&
            IsSiteRemark(change.OldRemark))
            change.NewRemark = change.OldRemark;
        if (change.OldType != change.NewType || change.OldRemark != change.NewRemark)
            import.Changes.push_back(std::move(change));
    }
    import.Status = TCalendarImport::Ready;
    return import;
}

TCalendarImport PrepareCalendarImport(const QString &path, const Profile &profile,
                                      const TImportOptions &options)
{
    return PreviewCalendarImport(ReadCalendarSource(path, profile.Year), profile, options);
}

// Both checks come before the first write, so a refusal leaves the plan whole. The old values in
// the changes are not compared with the plan again: the preview has to be of this plan as it now
// stands.
bool ApplyCalendarImport(Profile &profile, const TCalendarImport &import, QString *error)
{
    const auto refuse = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    if (!import.Ok())
        return refuse(import.Error);
    if (import.Year != profile.Year)
        return refuse(QCoreApplication::translate(
                          "TCalendarImport", "預覽是為 %1 年做的,計劃現在是 %2 年:請重新匯入。")
                          .arg(import.Year)
                          .arg(profile.Year));
    for (const TPlanChange &change : import.Changes) {
        // The record must exist before its type and caption are set below. Qt numbers Monday 1 to
        // Sunday 7, and the remainder by 7 turns Sunday into 0.
        if (change.OldType < 0) {
            const QDate &date = change.Date;
            profile.Plan.PlaceRecord(change.Column, change.Row,
                                     TDateStamp(date.year(), date.month(), date.day(),
                                                date.dayOfWeek() % 7, change.NewType));
        }
        profile.Plan.SetDayType(change.Column, change.Row, change.NewType);
        profile.Plan.SetCaption(change.Column, change.Row, change.NewRemark);
    }
    return true;
}

QString CalendarFormatName(TCalendarFormat format)
{
    // There is no default label, so a compiler that checks enum switches can point out a format
    // added without a name. Unknown leaves the switch for the text below.
    switch (format) {
    case TCalendarFormat::GovernmentCsv:
        return QCoreApplication::translate("TCalendarImport", "政府行政機關辦公日曆表 CSV");
    case TCalendarFormat::GovernmentWebCsv:
        return QCoreApplication::translate("TCalendarImport",
                                           "政府行政機關辦公日曆表(網頁行事曆用)CSV");
    case TCalendarFormat::ICalendar:
        return QCoreApplication::translate("TCalendarImport", "iCalendar");
    case TCalendarFormat::PlainCsv:
        return QCoreApplication::translate("TCalendarImport", "CSV(date,type,remark)");
    case TCalendarFormat::Unknown:
        break;
    }
    return QCoreApplication::translate("TCalendarImport", "無法辨識");
}

QString TextEncodingName(TTextEncoding encoding)
{
    switch (encoding) {
    case TTextEncoding::Utf8Bom:
        return QCoreApplication::translate("TCalendarImport", "UTF-8(含 BOM)");
    case TTextEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case TTextEncoding::Big5:
        return QStringLiteral("Big5");
    case TTextEncoding::Unknown:
        break;
    }
    return QCoreApplication::translate("TCalendarImport", "無法辨識");
}

// The names start with Sunday at index 0: 2026-01-01 is a Thursday, dayOfWeek 4, and gives 四. They
// are translated on each call, so the result follows the current language.
QString WeekdayName(const QDate &date)
{
    static const char *const names[] = {
        QT_TRANSLATE_NOOP("TCalendarImport", "日"), QT_TRANSLATE_NOOP("TCalendarImport", "一"),
        QT_TRANSLATE_NOOP("TCalendarImport", "二"), QT_TRANSLATE_NOOP("TCalendarImport", "三"),
        QT_TRANSLATE_NOOP("TCalendarImport", "四"), QT_TRANSLATE_NOOP("TCalendarImport", "五"),
        QT_TRANSLATE_NOOP("TCalendarImport", "六")};
    return QCoreApplication::translate("TCalendarImport", names[date.dayOfWeek() % 7]);
}

QString PlanChangeLine(const TPlanChange &change)
{
    const QString oldType = change.OldType < 0
                                ? QCoreApplication::translate("TCalendarImport", "(無)")
                                : DayTypeName(change.OldType);
    // All six texts go into one arg call, which fills the places in a single pass. With chained
    // calls, a remark containing "%1" would itself be taken for a place to fill.
    return QStringLiteral("%1 %2 %3 -> %4 「%5」 -> 「%6」")
        .arg(change.Date.toString(Qt::ISODate), WeekdayName(change.Date), oldType,
             DayTypeName(change.NewType), change.OldRemark, change.NewRemark);
}

// The first two lines are present even when nothing changes; each later note appears only when it
// has something to tell.
QStringList ImportSummaryLines(const TCalendarImport &import)
{
    QStringList lines;
    lines << QCoreApplication::translate("TCalendarImport", "格式:%1;編碼:%2")
                 .arg(CalendarFormatName(import.Format), TextEncodingName(import.Encoding));
    const TImportCounts counts = import.Counts();
    lines << QCoreApplication::translate(
                 "TCalendarImport",
                 "變更 %1 天:改為休假日 %2 天,改為工作日 %3 天,改為列舉日 %4 天,只改說明 %5 天")
                 .arg(import.Changes.size())
                 .arg(counts.ToHoliday)
                 .arg(counts.ToWork)
                 .arg(counts.ToCustom)
                 .arg(counts.RemarkOnly);
    if (import.OutsideDates > 0)
        lines << QCoreApplication::translate("TCalendarImport",
                                             "%1 年以外的 %2 個日期不匯入(%3 年)")
                     .arg(import.Year)
                     .arg(import.OutsideDates)
                     .arg(YearsText(import.OutsideYears));
    // Stays empty for sources that do not promise a row per date, so this note does not appear for
    // them.
    if (!import.MissingDates.isEmpty()) {
        QStringList dates;
        for (const QDate &date : import.MissingDates)
            dates << date.toString(Qt::ISODate);
        lines << QCoreApplication::translate("TCalendarImport",
                                             "檔案缺少 %1 天的資料,這些日期不變:%2")
                     .arg(import.MissingDates.size())
                     .arg(dates.join(QStringLiteral("、")));
    }
    if (!import.Unplaced.isEmpty()) {
        QStringList dates;
        for (const QDate &date : import.Unplaced)
            dates << date.toString(Qt::ISODate);
        lines << QCoreApplication::translate("TCalendarImport",
                                             "計劃中這些日期的位置是別的日期,不匯入:%1")
                     .arg(dates.join(QStringLiteral("、")));
    }
    // Each timed event gets a line of its own, in the order the source listed them.
    for (const QString &event : import.TimedEvents)
        lines << QCoreApplication::translate("TCalendarImport", "有時間的事件不匯入:%1").arg(event);
    return lines;
}

QString ImportCommandName()
{
    return QCoreApplication::translate("TCalendarImport", "匯入行事曆");
}
