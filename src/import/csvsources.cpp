// The CSV formats: the government office calendar (a row per date, 是否放假 2 or 0), the web
// calendar file of the same dataset (recognised and refused) and a site's own date,type,remark.

#include "calendarsources.h"

#include <QCoreApplication>
#include <QHash>

namespace {

// Dropping trailing empties removes an empty remark column too: "20250101,三,2," comes back as
// three fields. That is why the row readers accept one field fewer than the header names and fetch
// the remark with value(). At least one field is kept, so fields[0] is there to read even for a
// row of commas.
QStringList Trimmed(const QStringList &fields)
{
    QStringList result;
    for (const QString &field : fields)
        result << field.trimmed();
    // Trailing empty fields (a spreadsheet's extra commas) carry nothing.
    while (result.size() > 1 && result.last().isEmpty())
        result.removeLast();
    return result;
}

// Order and count must both match; only letter case is ignored, so "Date,TYPE" equals date,type
// but "type,date" does not.
bool SameFields(const QStringList &fields, const QStringList &expected)
{
    if (fields.size() != expected.size())
        return false;
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (fields[i].compare(expected[i], Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

// Clears the days already collected, so a refusal on a late row leaves no partial calendar. Format
// keeps what the header set. Callers must stop reading after this.
void Refuse(TCalendarSource *source, const QString &message)
{
    source->Status = TCalendarSource::Refused;
    source->Error = message;
    source->Days.clear();
}

// Records the date once; a second row for it is refused with both lines.
bool AddDay(TCalendarSource *source, QHash<QDate, int> *lines, TSourceDay day)
{
    const auto seen = lines->constFind(day.Date);
    if (seen != lines->constEnd()) {
        Refuse(source,
               QCoreApplication::translate("TCalendarImport", "第 %1 行:%2 已在第 %3 行出現過。")
                   .arg(day.Line)
                   .arg(day.Date.toString(Qt::ISODate))
                   .arg(*seen));
        return false;
    }
    lines->insert(day.Date, day.Line);
    // The move comes last because the date and line are still read from day above.
    source->Days.push_back(std::move(day));
    return true;
}

// Each character's position is its weekday number, the same as dayOfWeek() % 7. Both the parsing
// of a row and the message naming the right weekday index it, so the order must stay.
const QString WeekdayChars = QStringLiteral("日一二三四五六");

// The weekday a row names ("一", "星期一", "週一"), 0 = Sunday; -1 when it names none.
int NamedWeekday(QString text)
{
    for (const QString &prefix : {QStringLiteral("星期"), QStringLiteral("週")})
        if (text.startsWith(prefix))
            text = text.mid(prefix.size());
    // The other word for Sunday has no place in WeekdayChars, so it is matched by itself.
    if (text == QStringLiteral("天"))
        return 0;
    // The length test matters: indexOf finds an empty string at 0, which would turn an empty field
    // into Sunday, and "一二" would match as a substring.
    return text.size() == 1 ? int(WeekdayChars.indexOf(text)) : -1;
}

// Checks run from left to right across the row, and the first failure refuses the whole source,
// not just the row.
bool ReadGovernmentRow(const TCsvRecord &record, TCalendarSource *source, QHash<QDate, int> *lines)
{
    const QStringList fields = Trimmed(record.Fields);
    if (fields.size() < 3 || fields.size() > 4) {
        Refuse(source, QCoreApplication::translate(
                           "TCalendarImport",
                           "第 %1 行:應有 4 個欄位(西元日期,星期,是否放假,備註),這一行有 %2 個。")
                           .arg(record.Line)
                           .arg(fields.size()));
        return false;
    }
    // The length is checked first so that only the eight-digit form is tried; an impossible day
    // such as 20250230 gives an invalid date and is refused below.
    const QDate date =
        fields[0].size() == 8 ? QDate::fromString(fields[0], QStringLiteral("yyyyMMdd")) : QDate();
    if (!date.isValid()) {
        Refuse(source, QCoreApplication::translate("TCalendarImport",
                                                   "第 %1 行:「%2」不是 YYYYMMDD 格式的日期。")
                           .arg(record.Line)
                           .arg(fields[0]));
        return false;
    }
    // Qt counts Monday as 1 and Sunday as 7; the remainder makes Sunday 0. 2025-01-01, a
    // Wednesday, gives 3, the position of 三.
    const int weekday = date.dayOfWeek() % 7;
    const int named = NamedWeekday(fields[1]);
    if (named < 0) {
        Refuse(source, QCoreApplication::translate("TCalendarImport",
                                                   "第 %1 行:「%2」不是星期幾(應為 日 到 六)。")
                           .arg(record.Line)
                           .arg(fields[1]));
        return false;
    }
    // The weekday column serves as a check on the date: 20250101 with 四 gives 4 against 3 and is
    // refused.
    if (named != weekday) {
        Refuse(
            source,
            QCoreApplication::translate("TCalendarImport", "第 %1 行:%2 是星期%3,檔案卻寫「%4」。")
                .arg(record.Line)
                .arg(date.toString(Qt::ISODate), WeekdayChars.mid(weekday, 1), fields[1]));
        return false;
    }
    const QString off = fields[2];
    if (off != QLatin1String("0") && off != QLatin1String("2")) {
        Refuse(source,
               QCoreApplication::translate(
                   "TCalendarImport", "第 %1 行:是否放假應為 2(放假)或 0(上班),這一行是「%2」。")
                   .arg(record.Line)
                   .arg(off));
        return false;
    }
    TSourceDay day;
    day.Date = date;
    day.Line = record.Line;
    day.DayType = off == QLatin1String("2") ? dtHoliday : dtWork;
    // value() gives an empty string when the remark column was dropped, where an index would be
    // out of range.
    day.Remark = fields.value(3);
    day.KeepListed = day.DayType == dtWork;
    day.KeepSiteRemark = true;
    // Without a reason a weekend day off is the default plan's weekend, a weekday off keeps its
    // remark, and a work day has none.
    if (day.Remark.isEmpty() && day.DayType == dtHoliday) {
        // With no remark, 20250104 (Saturday) sets WeekendRemark and 20250101 (Wednesday) sets
        // KeepRemark.
        if (weekday == 0 || weekday == 6)
            day.WeekendRemark = true;
        else
            day.KeepRemark = true;
    }
    return AddDay(source, lines, std::move(day));
}

// Accepts a digit or a name and gives -1 for anything else, "10" and an empty field included. The
// names stand in the order of the digits, so 1 and 休假日 both give 1; a reordered list would break
// that.
int PlainType(const QString &text)
{
    static const QStringList names = {QStringLiteral("工作日"), QStringLiteral("休假日"),
                                      QStringLiteral("列舉日")};
    if (text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('2'))
        return text[0].unicode() - '0';
    return int(names.indexOf(text));
}

bool ReadPlainRow(const TCsvRecord &record, TCalendarSource *source, QHash<QDate, int> *lines)
{
    const QStringList fields = Trimmed(record.Fields);
    if (fields.size() < 2 || fields.size() > 3) {
        Refuse(source,
               QCoreApplication::translate(
                   "TCalendarImport", "第 %1 行:應有 3 個欄位(date,type,remark),這一行有 %2 個。")
                   .arg(record.Line)
                   .arg(fields.size()));
        return false;
    }
    // The dashed form is tried first; eight characters without dashes fall through to the second
    // pattern.
    QDate date = QDate::fromString(fields[0], Qt::ISODate);
    if (!date.isValid() && fields[0].size() == 8)
        date = QDate::fromString(fields[0], QStringLiteral("yyyyMMdd"));
    // Qt's ISO reader accepts text after the date, so the limit of ten characters keeps out values
    // such as 2025-01-01T08:00.
    if (!date.isValid() || fields[0].size() > 10) {
        Refuse(source, QCoreApplication::translate("TCalendarImport",
                                                   "第 %1 行:「%2」不是 YYYY-MM-DD 格式的日期。")
                           .arg(record.Line)
                           .arg(fields[0]));
        return false;
    }
    const int type = PlainType(fields[1]);
    if (type < 0) {
        Refuse(source,
               QCoreApplication::translate(
                   "TCalendarImport", "第 %1 行:類型「%2」應為 0、1、2 或 工作日、休假日、列舉日。")
                   .arg(record.Line)
                   .arg(fields[1]));
        return false;
    }
    TSourceDay day;
    day.Date = date;
    day.Line = record.Line;
    day.DayType = type;
    day.Remark = fields.value(2);
    return AddDay(source, lines, std::move(day));
}

} // namespace

// The first record picks the format and the row reader, then the remaining records go through that
// reader until one fails.
void ReadCsvSource(const QString &text, TCalendarSource *source)
{
    std::vector<TCsvRecord> records;
    QString error;
    if (!SplitCsv(text, &records, &error)) {
        Refuse(source, error);
        return;
    }
    // SplitCsv passes over blank lines, so a file of nothing but line breaks ends here too.
    if (records.empty()) {
        Refuse(source, QCoreApplication::translate("TCalendarImport", "檔案是空的,沒有任何日期。"));
        return;
    }
    const TCsvRecord &header = records.front();
    const QStringList names = Trimmed(header.Fields);
    // Every branch below either sets this or returns, so it is not null when the loop calls it. A
    // new format needs a row reader with this same signature.
    bool (*readRow)(const TCsvRecord &, TCalendarSource *, QHash<QDate, int> *) = nullptr;
    if (SameFields(names, {QStringLiteral("西元日期"), QStringLiteral("星期"),
                           QStringLiteral("是否放假"), QStringLiteral("備註")})) {
        source->Format = TCalendarFormat::GovernmentCsv;
        source->EveryDate = true;
        readRow = ReadGovernmentRow;
    } else if (names.size() >= 2 && SameFields(names.mid(0, 2), {QStringLiteral("Subject"),
                                                                 QStringLiteral("Start Date")})) {
        // Only the first two columns are compared, whatever follows them. The format is recorded
        // before the refusal, so the source still tells which file it was.
        source->Format = TCalendarFormat::GovernmentWebCsv;
        Refuse(source,
               QCoreApplication::translate(
                   "TCalendarImport",
                   "這是「中華民國政府行政機關辦公日曆表」中給網頁行事曆使用的另一個檔案(表頭 "
                   "Subject,Start Date,...)。請改用同一份資料中表頭為「西元日期,星期,是否放假,"
                   "備註」的 CSV 檔。"));
        return;
    } else if (SameFields(names, {QStringLiteral("date"), QStringLiteral("type"),
                                  QStringLiteral("remark")}) ||
               SameFields(names, {QStringLiteral("date"), QStringLiteral("type")})) {
        source->Format = TCalendarFormat::PlainCsv;
        readRow = ReadPlainRow;
    } else {
        Refuse(source,
               QCoreApplication::translate(
                   "TCalendarImport",
                   "第 %1 行:無法辨識的表頭「%2」。可匯入的是政府行政機關辦公日曆表(西元日期,"
                   "星期,是否放假,備註)、iCalendar 檔,以及表頭為 date,type,remark 的 "
                   "CSV 檔。")
                   .arg(header.Line)
                   .arg(header.Fields.join(QLatin1Char(','))));
        return;
    }
    // Shared by all rows, since a repeated date may be far from its first row. The loop starts at
    // 1 to pass the header; a file with only a header is read with no days.
    QHash<QDate, int> lines;
    for (size_t i = 1; i < records.size(); ++i)
        if (!readRow(records[i], source, &lines))
            return;
    // Reached only when every row was accepted; each earlier return has already refused the
    // source.
    source->Status = TCalendarSource::Read;
}
