#include "profilefile.h"

#include "files/big5.h"
#include "files/safefile.h"
#include "files/systemcause.h"
#include "profileinput.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <memory>
#include <new>
#include <optional>
#include <vector>

// The reader walks the document once as a stream, in document order, as the file is read piece by
// piece, and keeps only what it reads (never a tree nor the whole file), so a large file costs
// little memory. The searches for CALENDAR, DAILY and
// HOURLY find them at any depth but do not look inside one for another of the same name; the
// collected calendar, alarms and chime hours are taken over at the end only when the document
// element has a CALENDAR child, and nothing at all is taken from a file that is not well-formed.

namespace {

constexpr int MaxListedProblems = 20;
// A profile nests four deep; far deeper nesting is no profile and would only cost memory.
constexpr qsizetype MaxDepth = 256;
// An element of a profile carries at most four attributes (ALARM). The XML parser compares each
// attribute of an element with every earlier one, so an element with hundreds of thousands of
// them would take minutes: such a file is refused before the parser is given that element.
constexpr int MaxAttributes = 256;
// The parser bounds the text one reference to an entity of the file's DTD makes, not the text all
// of them make together: a few megabytes of references to one long entity would make gigabytes.
// Each reference may add at most EntityExpansion characters, and the file at most MaxReferences
// references, so its entities add at most 8 M characters: as much text as the largest profile
// file holds. No profile the program writes declares an entity at all.
constexpr int EntityExpansion = 1024;
constexpr qint64 MaxReferences = MaxProfileFileSize / EntityExpansion;

enum class CalendarRole { None, Calendar, Month, Date, Type, Caption, Coord };
enum class DailyRole { None, Daily, Table, Alarm };
enum class HourlyRole { None, Hourly, Chime };

struct TFrame
{
    QString name;
    CalendarRole calendar = CalendarRole::None;
    DailyRole daily = DailyRole::None;
    HourlyRole hourly = HourlyRole::None;
    bool description = false;
    bool collectText = false;
    QString text;
    int tableCode = -1; // Table: the code of a valid table, else -1
    int children = 0;   // Table: alarm children seen so far
    int alarmNumber = 0;
    TAlarm alarm;
};

struct TPendingRecord
{
    qint64 line = 0;
    std::optional<int> month, day, week, type, x, y;
    bool seenMonth = false, seenDate = false, seenType = false, seenCaption = false,
         seenCoord = false;
    QString caption;
};

struct TPlacedRecord
{
    int x, y;
    TDateStamp record;
};

std::optional<int> ParseInt(QStringView text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<bool> ParseBool(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    if (auto number = ParseInt(t))
        return *number != 0;
    return std::nullopt;
}

class TReader
{
    Q_DECLARE_TR_FUNCTIONS(TProfileFile)

public:
    TReader(QIODevice &source, const QString &path, const QString &tooLarge)
        : m_input(source, MaxProfileFileSize, MaxAttributes, MaxReferences), m_xml(&m_input),
          m_path(path), m_tooLarge(tooLarge)
    {
        // No DTD of the file may pull in unbounded text.
        m_xml.setEntityExpansionLimit(EntityExpansion);
    }

    TProfileReadResult Run();

private:
    TProfileReadResult Finish();
    // The cause the input found before the parser, or nothing.
    std::optional<QString> InputRefusal() const;
    void Start();
    void End();
    void Problem(const QString &text, qint64 line = -1);
    // Content the reader could not take (a date, an alarm, a chime hour): the file is not read
    // whole, so it is refused; cause is in the interface's language.
    void Damage(const QString &cause, qint64 line = -1);
    TFrame *Parent() { return m_stack.size() >= 2 ? &m_stack[m_stack.size() - 2] : nullptr; }
    void StartCalendarChild(TFrame &frame, TPendingRecord &record);
    void StartDailyChild(TFrame &frame, TFrame &parent);
    void EndCalendar();
    QString Shown() const { return QDir::toNativeSeparators(m_path); }

    TProfileInput m_input;
    QXmlStreamReader m_xml;
    QString m_path;
    QString m_tooLarge; // the message for a source larger than a profile file may be
    std::vector<TFrame> m_stack;
    bool m_rootSeen = false;
    bool m_rootHasCalendar = false;
    bool m_descriptionSeen = false;
    bool m_yearSeen = false;
    std::optional<int> m_year;
    int m_calendarDepth = -1, m_dailyDepth = -1, m_hourlyDepth = -1;
    TPendingRecord m_record;
    std::vector<TPlacedRecord> m_records;
    Profile m_profile;
    QStringList m_problems;
    int m_problemCount = 0;
    QString m_damage; // the first damage, with its line
    int m_damageCount = 0;
    qint64 m_rootLine = 1;
};

void TReader::Problem(const QString &text, qint64 line)
{
    ++m_problemCount;
    if (m_problems.size() < MaxListedProblems)
        m_problems << QStringLiteral("%1: line %2: %3")
                          .arg(Shown())
                          .arg(line < 0 ? m_xml.lineNumber() : line)
                          .arg(text);
}

void TReader::Damage(const QString &cause, qint64 line)
{
    if (m_damageCount++ == 0)
        m_damage = tr("第 %1 行: %2").arg(line < 0 ? m_xml.lineNumber() : line).arg(cause);
}

void TReader::StartCalendarChild(TFrame &frame, TPendingRecord &record)
{
    const auto attributes = m_xml.attributes();
    const QStringView name = frame.name;
    if (name == u"MONTH" && !record.seenMonth) {
        record.seenMonth = true;
        frame.calendar = CalendarRole::Month;
    } else if (name == u"DATE" && !record.seenDate) {
        record.seenDate = true;
        frame.calendar = CalendarRole::Date;
        record.week = ParseInt(attributes.value(QStringLiteral("Week")));
    } else if (name == u"TYPE" && !record.seenType) {
        record.seenType = true;
        frame.calendar = CalendarRole::Type;
    } else if (name == u"CAPTION" && !record.seenCaption) {
        record.seenCaption = true;
        frame.calendar = CalendarRole::Caption;
    } else if (name == u"COORD" && !record.seenCoord) {
        record.seenCoord = true;
        frame.calendar = CalendarRole::Coord;
        record.x = ParseInt(attributes.value(QStringLiteral("X")));
        record.y = ParseInt(attributes.value(QStringLiteral("Y")));
    }
    frame.collectText =
        frame.calendar != CalendarRole::None && frame.calendar != CalendarRole::Coord;
}

void TReader::StartDailyChild(TFrame &frame, TFrame &parent)
{
    if (parent.daily == DailyRole::Daily && frame.name == u"TYPE") {
        frame.daily = DailyRole::Table;
        const auto code = ParseInt(m_xml.attributes().value(QStringLiteral("Value")));
        if (code && *code >= 0 && *code < DayTypeCount)
            frame.tableCode = *code;
        else
            Damage(tr("定時表 (TYPE) 沒有日期類型 0、1 或 2"));
        return;
    }
    if (parent.daily != DailyRole::Table)
        return;
    const int number = ++parent.children;
    if (parent.tableCode < 0 || number > AlarmsPerTable)
        return;
    frame.daily = DailyRole::Alarm;
    frame.collectText = true;
    frame.alarmNumber = number;
    frame.alarm = m_profile.Alarm(parent.tableCode, number);
    frame.tableCode = parent.tableCode;
    const auto attributes = m_xml.attributes();
    const auto readBool = [&](const QString &name, bool &field) {
        if (auto value = ParseBool(attributes.value(name)))
            field = *value;
        else
            Damage(tr("第 %1 個定時的「%2」缺少或不是 True/False").arg(number).arg(name));
    };
    readBool(QStringLiteral("Active"), frame.alarm.Active);
    readBool(QStringLiteral("Relay"), frame.alarm.Relay);
    if (auto sound = ParseInt(attributes.value(QStringLiteral("Sound"))))
        frame.alarm.Sound = *sound;
    else
        Damage(tr("第 %1 個定時的「Sound」缺少或不是數字").arg(number));
    frame.alarm.Text = attributes.value(QStringLiteral("Text")).toString();
}

void TReader::Start()
{
    if (qsizetype(m_stack.size()) >= MaxDepth) {
        m_xml.raiseError(QStringLiteral("elements are nested more than %1 deep").arg(MaxDepth));
        return;
    }
    m_stack.emplace_back();
    m_stack.back().name = m_xml.name().toString();
    TFrame &frame = m_stack.back();
    const int depth = int(m_stack.size()) - 1;
    if (depth == 0) {
        m_rootSeen = true;
        m_rootLine = m_xml.lineNumber();
        return;
    }
    TFrame &parent = *Parent();
    if (depth == 1 && frame.name == u"DESCRIPTION" && !m_descriptionSeen) {
        m_descriptionSeen = true;
        frame.description = true;
    } else if (parent.description && frame.name == u"YEAR" && !m_yearSeen) {
        m_yearSeen = true;
        m_year = ParseInt(m_xml.attributes().value(QStringLiteral("Value")));
    }
    if (depth == 1 && frame.name == u"CALENDAR")
        m_rootHasCalendar = true;

    if (m_calendarDepth < 0 && frame.name == u"CALENDAR") {
        m_calendarDepth = depth;
        frame.calendar = CalendarRole::Calendar;
        m_record = TPendingRecord();
        m_record.line = m_xml.lineNumber();
    } else if (parent.calendar == CalendarRole::Calendar) {
        StartCalendarChild(frame, m_record);
    }

    if (m_dailyDepth < 0 && frame.name == u"DAILY") {
        m_dailyDepth = depth;
        frame.daily = DailyRole::Daily;
    } else {
        StartDailyChild(frame, parent);
    }

    if (m_hourlyDepth < 0 && frame.name == u"HOURLY") {
        m_hourlyDepth = depth;
        frame.hourly = HourlyRole::Hourly;
        m_profile.Chime.fill(false);
    } else if (parent.hourly == HourlyRole::Hourly) {
        frame.hourly = HourlyRole::Chime;
        frame.collectText = true;
    }
}

void TReader::EndCalendar()
{
    TPendingRecord &r = m_record;
    if (!r.month || !r.day || !r.week || !r.type || !r.x || !r.y) {
        Damage(tr("這個日期 (CALENDAR) 缺少可讀的 MONTH、DATE、Week、TYPE 或 COORD"), r.line);
        return;
    }
    if (!TDayPlan::IsSlot(*r.x, *r.y)) {
        Damage(tr("日期 %1/%2 的位置 (X %3, Y %4) 不在年曆裡")
                   .arg(*r.month)
                   .arg(*r.day)
                   .arg(*r.x)
                   .arg(*r.y),
               r.line);
        return;
    }
    TDateStamp record(0, *r.month, *r.day, *r.week, *r.type);
    record.Caption = r.caption;
    m_records.push_back({*r.x, *r.y, std::move(record)});
}

void TReader::End()
{
    TFrame frame = std::move(m_stack.back());
    m_stack.pop_back();
    const int depth = int(m_stack.size());
    switch (frame.calendar) {
    case CalendarRole::Calendar:
        EndCalendar();
        m_calendarDepth = -1;
        break;
    case CalendarRole::Month:
        m_record.month = ParseInt(frame.text);
        break;
    case CalendarRole::Date:
        m_record.day = ParseInt(frame.text);
        break;
    case CalendarRole::Type:
        m_record.type = ParseInt(frame.text);
        break;
    case CalendarRole::Caption:
        m_record.caption = frame.text;
        break;
    default:
        break;
    }
    if (frame.daily == DailyRole::Daily && depth == m_dailyDepth)
        m_dailyDepth = -1;
    if (frame.daily == DailyRole::Alarm) {
        frame.alarm.Time = frame.text;
        m_profile.Alarm(frame.tableCode, frame.alarmNumber) = frame.alarm;
    }
    if (frame.hourly == HourlyRole::Hourly && depth == m_hourlyDepth)
        m_hourlyDepth = -1;
    if (frame.hourly == HourlyRole::Chime) {
        const auto hour = ParseInt(frame.text);
        if (hour && *hour >= 0 && *hour < ChimeHourCount)
            m_profile.SetChimeHour(*hour, true);
        else
            Damage(tr("「%1」不是 0 到 23 的整點報時").arg(frame.text.left(40)));
    }
}

TProfileReadResult TReader::Run()
{
    m_profile.ResetAlarmsAndChime();
    while (!m_xml.atEnd()) {
        switch (m_xml.readNext()) {
        case QXmlStreamReader::StartElement:
            Start();
            break;
        case QXmlStreamReader::EndElement:
            End();
            break;
        case QXmlStreamReader::Characters:
            // White-space-only text is indentation, not content.
            if (!m_stack.empty() && m_stack.back().collectText && !m_xml.isWhitespace())
                m_stack.back().text += m_xml.text();
            break;
        default:
            break; // comments, processing instructions, unresolved entity references
        }
    }
    // A file too large, with a crowded element or too many references, ended the input early:
    // that is the cause.
    m_input.Drain();
    if (auto refusal = InputRefusal()) {
        TProfileReadResult result;
        result.error = *refusal;
        return result;
    }
    if (m_xml.hasError()) {
        TProfileReadResult result;
        const bool ended = m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError;
        // The parser stops taking a file at a piece it cannot decode and then tells only of the
        // end: the file went on, so the cause is its content.
        const QString cause = ended && m_input.LeftOver()
                                  ? QCoreApplication::translate(
                                        "QXmlStream", "Encountered incorrectly encoded content.")
                                  : m_xml.errorString();
        // A file that ends inside a comment or declaration is cut short, not empty.
        if (!m_rootSeen && ended && !m_input.LeftOver() && m_input.EndedInMarkup())
            result.error = tr("%1 不完整: 檔案在第 %2 行結束時, 註解、宣告或標記還沒有結束。")
                               .arg(Shown())
                               .arg(m_xml.lineNumber());
        else if (!m_rootSeen && ended && !m_input.LeftOver())
            result.error = tr("%1 是空的: 沒有任何 XML 元素。").arg(Shown());
        else
            result.error =
                tr("%1 不是可讀的計劃檔: %2 (第 %3 行, 第 %4 欄)。")
                    .arg(Shown(),
                         QString(cause).remove(QRegularExpression(QStringLiteral("[.。]$"))))
                    .arg(m_xml.lineNumber())
                    .arg(m_xml.columnNumber());
        return result;
    }
    return Finish();
}

std::optional<QString> TReader::InputRefusal() const
{
    if (m_input.TooLarge())
        return m_tooLarge;
    if (const qint64 line = m_input.CrowdedLine())
        return tr("%1 不是計劃檔: 第 %2 行的元素有超過 %3 個屬性。")
            .arg(Shown())
            .arg(line)
            .arg(MaxAttributes);
    if (const qint64 line = m_input.ExpandingLine())
        return tr("%1 不是計劃檔: 第 %2 行的實體參照超過 %3 個, 展開後的文字會多於計劃檔能容納的 "
                  "%4 MB.")
            .arg(Shown())
            .arg(line)
            .arg(MaxReferences)
            .arg(MaxProfileFileSize / (1024 * 1024));
    if (const qint64 line = m_input.DeclaringLine())
        return tr("%1 不是計劃檔: 它的 DTD 到第 %2 行已有超過 %3 個宣告。")
            .arg(Shown())
            .arg(line)
            .arg(MaxAttributes);
    if (m_input.LongDeclaration())
        return tr("%1 不是計劃檔: 開頭的 XML 宣告 (<?xml ... ?>) 沒有在前 4 KB 內結束。")
            .arg(Shown());
    return std::nullopt;
}

TProfileReadResult TReader::Finish()
{
    // A plan without a single date would go to the stations empty: no profile the program wrote.
    if (!m_rootHasCalendar || m_records.empty())
        Damage(tr("檔案裡沒有任何日期 (CALENDAR)"), m_rootLine);
    if (m_damageCount > 0) {
        TProfileReadResult result;
        result.error = tr("無法開啟 %1: 檔案內容不完整, %2").arg(Shown(), m_damage);
        if (m_damageCount > 1)
            result.error += tr(" (還有 %n 處)", nullptr, m_damageCount - 1);
        result.error += QLatin1Char('.');
        return result;
    }
    QString warning;
    if (!m_descriptionSeen) {
        Problem(QStringLiteral("the file has no DESCRIPTION element; the year is taken as 0"), 1);
        warning = tr("%1 第 %2 行: 沒有 DESCRIPTION, 年份當作 0。").arg(Shown()).arg(m_rootLine);
    } else if (!m_year) {
        Problem(QStringLiteral("DESCRIPTION holds no YEAR with a numeric \"Value\"; the year is "
                               "taken as 0"),
                1);
        warning = tr("%1 第 %2 行: DESCRIPTION 裡沒有數字的 YEAR, 年份當作 0。")
                      .arg(Shown())
                      .arg(m_rootLine);
    }
    m_profile.Year = m_year.value_or(0);
    for (TPlacedRecord &placed : m_records) {
        placed.record.Year = m_profile.Year;
        m_profile.Plan.PlaceRecord(placed.x, placed.y, std::move(placed.record));
    }
    m_profile.Title = TitleFromPath(m_path);
    m_profile.Modified = false;
    if (m_problemCount > m_problems.size())
        m_problems << QStringLiteral("%1: %2 further problems")
                          .arg(Shown())
                          .arg(m_problemCount - m_problems.size());

    TProfileReadResult result;
    result.profile = std::move(m_profile);
    result.problems = m_problems;
    result.warning = warning;
    return result;
}

} // namespace

namespace {

// Qt's XML reader knows Big5 only where Qt carries ICU (Linux). Elsewhere a profile whose XML
// declaration names Big5 is decoded here whole, with the same rules as every Big5 file of the
// program, and handed to the reader as UTF-8 with its declaration saying so; lines and columns
// stay the same, and the size bound holds (UTF-8 is never shorter than the Big5 it came from).
// Null where the reader takes the source as it is.
std::unique_ptr<QIODevice> Big5AsUtf8(QIODevice &source)
{
#ifdef Q_OS_WIN
    static const QRegularExpression declaration(
        QStringLiteral(R"(^<\?xml[^>]*?encoding\s*=\s*(["'])(big5|big-5|cp950|x-big5)\1)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = declaration.match(QString::fromLatin1(source.peek(256)));
    if (!match.hasMatch())
        return nullptr;
    QString text = DecodeBig5(source.read(MaxProfileFileSize + 1));
    text.replace(match.capturedStart(2), match.capturedLength(2), QStringLiteral("UTF-8"));
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(text.toUtf8());
    buffer->open(QIODevice::ReadOnly);
    return buffer;
#else
    Q_UNUSED(source);
    return nullptr;
#endif
}

} // namespace

namespace {

// The reader's bounds keep its memory to some hundred megabytes; should the system still refuse
// memory, the file is not read and the program goes on.
TProfileReadResult Read(QIODevice &source, const QString &path, const QString &tooLarge)
{
    try {
        return TReader(source, path, tooLarge).Run();
    } catch (const std::bad_alloc &) {
        TProfileReadResult result;
        result.error =
            QCoreApplication::translate("TProfileFile", "無法讀取 %1: 記憶體不足, 檔案沒有開啟。")
                .arg(QDir::toNativeSeparators(path));
        return result;
    }
}

} // namespace

TProfileReadResult ReadProfile(QIODevice &device, const QString &path)
{
    const QString tooLarge =
        QCoreApplication::translate("TProfileFile",
                                    "%1 大於 %2 MB; 計劃檔不會這麼大, 所以這不是計劃檔。")
            .arg(QDir::toNativeSeparators(path))
            .arg(MaxProfileFileSize / (1024 * 1024));
    const std::unique_ptr<QIODevice> big5 = Big5AsUtf8(device);
    return Read(big5 ? *big5 : device, path, tooLarge);
}

TProfileReadResult ReadProfileFile(const QString &path)
{
    TProfileReadResult result;
    if (!QFileInfo::exists(path)) {
        result.error = QCoreApplication::translate("TProfileFile", "檔案 %1 不存在。")
                           .arg(QDir::toNativeSeparators(path));
        return result;
    }
    const QString what = QCoreApplication::translate("TProfileFile", "計劃檔");
    QFile file;
    if (!OpenRegularFile(path, MaxProfileFileSize, what, &file, &result.error))
        return result;
    // The file may grow while it is read: it is never read more than one byte past the bound.
    const std::unique_ptr<QIODevice> big5 = Big5AsUtf8(file);
    result = Read(big5 ? *big5 : file, path,
                  FileTooLargeText(path, MaxProfileFileSize + 1, MaxProfileFileSize, what));
    if (file.error() != QFileDevice::NoError) {
        result = TProfileReadResult();
        result.error =
            QCoreApplication::translate("TProfileFile", "無法讀取 %1: %2")
                .arg(QDir::toNativeSeparators(path), SystemCauseText(file.errorString()));
    }
    return result;
}

QString ProfileFormatWarningText()
{
    return QCoreApplication::translate("TProfileFile", "檔案格式不正確");
}
