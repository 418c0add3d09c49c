// iCalendar through libical: all-day events mark their dates (DTEND exclusive, recurrences
// expanded up to the end of the year being imported, RDATE added, EXDATE and the occurrences that
// a RECURRENCE-ID override replaces taken out), events with a time of day are listed and left
// out. libical does the parsing; here only its components are walked. The whole file shares one
// budget of dates and recurrence steps, so no file can keep the program busy or fill its memory.

#include "calendarsources.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <libical/ical.h>

#include <cstdlib>
#include <memory>

namespace {

// The line of each "BEGIN:VEVENT" of a calendar (not one nested in another component, which
// libical does not count among the calendar's events), in order, so a message can say where an
// event begins; libical keeps no line numbers.
QList<int> EventLines(const QString &text)
{
    QList<int> lines;
    QStringList open;
    int line = 0;
    for (const QStringView row : QStringView(text).split(QLatin1Char('\n'))) {
        ++line;
        const QString upper = row.trimmed().toString().toUpper();
        if (upper.startsWith(QLatin1String("BEGIN:"))) {
            const QString name = upper.mid(6);
            if (name == QLatin1String("VEVENT") && !open.isEmpty() &&
                open.last() == QLatin1String("VCALENDAR"))
                lines << line;
            open << name;
        } else if (upper.startsWith(QLatin1String("END:")) && !open.isEmpty()) {
            open.removeLast();
        }
    }
    return lines;
}

// libical takes time with the square of a property's parameters (a hundred thousand of them
// take a minute); a calendar's properties carry a few.
constexpr int MaxParameters = 100;

// The line where a property with more than MaxParameters parameters begins, or 0. A property's
// parameters are the ";" before its first ":" outside quotes; lines beginning with a space or a
// tab continue the one before.
int CrowdedPropertyLine(QStringView text)
{
    int line = 1, start = 1, parameters = 0;
    bool inValue = false, quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\n')) {
            ++line;
            const bool continued = i + 1 < text.size() && (text[i + 1] == QLatin1Char(' ') ||
                                                           text[i + 1] == QLatin1Char('\t'));
            if (!continued) {
                start = line;
                parameters = 0;
                inValue = quoted = false;
            }
        } else if (inValue) {
            continue;
        } else if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == QLatin1Char(':')) {
            inValue = true;
        } else if (c == QLatin1Char(';') && ++parameters > MaxParameters) {
            return start;
        }
    }
    return 0;
}

QDate DateOf(const icaltimetype &time)
{
    return QDate(time.year, time.month, time.day);
}

struct TComponentFree
{
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};
struct TIteratorFree
{
    void operator()(icalrecur_iterator *iterator) const { icalrecur_iterator_free(iterator); }
};

// An all-day event of more than ten years is a broken DTEND, not a calendar's day.
constexpr int MaxEventDays = 3660;

// libical's message for what it could not parse, in the interface's language; its own text (which
// holds the part it could not read) follows in brackets.
QString ParseErrorText(icalproperty *error)
{
    const QString said = QString::fromUtf8(icalproperty_get_xlicerror(error));
    icalparameter *type = icalproperty_get_first_parameter(error, ICAL_XLICERRORTYPE_PARAMETER);
    QString sentence;
    switch (type ? icalparameter_get_xlicerrortype(type) : ICAL_XLICERRORTYPE_NONE) {
    case ICAL_XLICERRORTYPE_COMPONENTPARSEERROR:
        sentence = QCoreApplication::translate("TCalendarImport", "元件無法解讀");
        break;
    case ICAL_XLICERRORTYPE_PROPERTYPARSEERROR:
    case ICAL_XLICERRORTYPE_VCALPROPPARSEERROR:
    case ICAL_XLICERRORTYPE_UNKNOWNVCALPROPERROR:
        sentence = QCoreApplication::translate("TCalendarImport", "屬性無法解讀");
        break;
    case ICAL_XLICERRORTYPE_PARAMETERNAMEPARSEERROR:
    case ICAL_XLICERRORTYPE_PARAMETERVALUEPARSEERROR:
        sentence = QCoreApplication::translate("TCalendarImport", "屬性的參數無法解讀");
        break;
    case ICAL_XLICERRORTYPE_VALUEPARSEERROR:
        sentence = QCoreApplication::translate("TCalendarImport", "屬性的值無法解讀");
        break;
    default:
        sentence = QCoreApplication::translate("TCalendarImport", "內容無法解讀");
    }
    return QCoreApplication::translate("TCalendarImport", "%1 (libical: %2)").arg(sentence, said);
}

// What the readers of one file share: the source filled, the budget left and the occurrences
// that overrides replace.
struct TFileState
{
    TCalendarSource *Source = nullptr;
    qint64 Left = 0;
    // For each UID, the dates of the occurrences a RECURRENCE-ID override replaces or cancels.
    QHash<QString, QSet<QDate>> Overridden;
};

class TEventReader
{
public:
    TEventReader(TFileState *file, int line) : m_file(file), m_source(file->Source), m_line(line) {}

    bool Read(icalcomponent *event)
    {
        if (icalproperty *p = icalcomponent_get_first_property(event, ICAL_XLICERROR_PROPERTY))
            return Fail(ParseErrorText(p));
        if (!icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY))
            return Fail(QCoreApplication::translate("TCalendarImport", "事件沒有 DTSTART。"));
        const icaltimetype start = icalcomponent_get_dtstart(event);
        if (icaltime_is_null_time(start) || !DateOf(start).isValid())
            return Fail(QCoreApplication::translate("TCalendarImport", "DTSTART 不是日期。"));
        // A cancelled event (or a cancelled occurrence's override) marks no day.
        if (icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED)
            return true;
        const QString summary = QString::fromUtf8(icalcomponent_get_summary(event)).trimmed();
        if (!start.is_date) {
            m_source->TimedEvents << QStringLiteral("%1 %2:%3 %4")
                                         .arg(DateOf(start).toString(Qt::ISODate))
                                         .arg(start.hour, 2, 10, QLatin1Char('0'))
                                         .arg(start.minute, 2, 10, QLatin1Char('0'))
                                         .arg(summary);
            return true;
        }
        if (!ReadDays(event, start))
            return false;
        m_summary = summary;
        return Occurrences(event, start);
    }

private:
    bool Fail(const QString &why)
    {
        m_source->Status = TCalendarSource::Refused;
        m_source->Error = QCoreApplication::translate("TCalendarImport", "第 %1 行起的事件:%2")
                              .arg(m_line)
                              .arg(why);
        m_source->Days.clear();
        return false;
    }

    // More dates or recurrence steps of the file's budget; false (refused) when none is left.
    bool Spend(qint64 steps = 1)
    {
        m_file->Left -= steps;
        if (m_file->Left >= 0)
            return true;
        return Fail(QCoreApplication::translate(
                        "TCalendarImport", "整個檔案展開的日期與重複次數超過 %1,這不是一份行事曆。")
                        .arg(MaxICalendarExpansion));
    }

    // How many dates one occurrence covers: up to the exclusive DTEND, or every date its
    // DURATION touches (PT48H from midnight covers two), one without either.
    bool ReadDays(icalcomponent *event, const icaltimetype &start)
    {
        qint64 days = 1;
        if (icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY)) {
            days = DateOf(start).daysTo(DateOf(icalcomponent_get_dtend(event)));
            if (days <= 0)
                return Fail(
                    QCoreApplication::translate("TCalendarImport", "DTEND 不在 DTSTART 之後。"));
        } else if (icalproperty *p =
                       icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY)) {
            const icaldurationtype duration = icalproperty_get_duration(p);
            if (duration.is_neg)
                return Fail(QCoreApplication::translate("TCalendarImport", "DURATION 是負的(%1)。")
                                .arg(QString::fromUtf8(icalproperty_get_value_as_string(p))));
            const qint64 seconds =
                qint64(duration.hours) * 3600 + qint64(duration.minutes) * 60 + duration.seconds;
            days = qint64(duration.weeks) * 7 + duration.days + (seconds + 86399) / 86400;
            days = std::max<qint64>(days, 1);
        }
        if (days > MaxEventDays)
            return Fail(QCoreApplication::translate("TCalendarImport", "事件長達 %1 天,超過十年。")
                            .arg(days));
        m_days = int(days);
        return true;
    }

    // The first dates of every occurrence: DTSTART or the RRULE's, and each RDATE; without those
    // an EXDATE names or an override replaces.
    bool Occurrences(icalcomponent *event, const icaltimetype &start)
    {
        for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY))
            m_excluded.insert(DateOf(icalproperty_get_exdate(p)));
        // Looked up, not copied: thousands of events of one UID share thousands of overrides.
        if (!icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY)) {
            const auto overridden =
                m_file->Overridden.constFind(QString::fromUtf8(icalcomponent_get_uid(event)));
            if (overridden != m_file->Overridden.constEnd())
                m_overridden = &*overridden;
        }
        icalproperty *rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
        const bool single = !rule && !icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY);
        if (single) {
            if (!Excluded(DateOf(start)))
                return MarkSingle(DateOf(start));
            return true;
        }
        if (rule && !Recur(rule, start))
            return false;
        if (!rule && !Excluded(DateOf(start)) && !Occurrence(DateOf(start)))
            return false;
        for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
            const icaldatetimeperiodtype rdate = icalproperty_get_rdate(p);
            const icaltimetype time =
                icaltime_is_null_time(rdate.time) ? rdate.period.start : rdate.time;
            const QDate date = DateOf(time);
            if (!date.isValid())
                return Fail(QCoreApplication::translate("TCalendarImport", "RDATE 不是日期。"));
            if (!Excluded(date) && (!Spend() || !Occurrence(date)))
                return false;
        }
        return true;
    }

    bool Excluded(const QDate &date) const
    {
        return m_excluded.contains(date) || (m_overridden && m_overridden->contains(date));
    }

    // libical looks for a rule's next occurrence without bound: a rule finer than a day that no
    // date matches (FREQ=MINUTELY;BYMONTH=4;BYMONTHDAY=31) would keep it searching for hours. Such
    // a rule, and the parts of one that only times of day have, can add no all-day date (and
    // RFC 5545 forbids BYHOUR, BYMINUTE and BYSECOND with a DATE start): refused, named.
    bool DailyAtMost(const icalrecurrencetype &rule, icalproperty *property)
    {
        const bool finer = rule.freq == ICAL_SECONDLY_RECURRENCE ||
                           rule.freq == ICAL_MINUTELY_RECURRENCE ||
                           rule.freq == ICAL_HOURLY_RECURRENCE;
        const bool timeParts = rule.by_hour[0] != ICAL_RECURRENCE_ARRAY_MAX ||
                               rule.by_minute[0] != ICAL_RECURRENCE_ARRAY_MAX ||
                               rule.by_second[0] != ICAL_RECURRENCE_ARRAY_MAX;
        if (!finer && !timeParts)
            return CanMatch(rule, property);
        const QString text = QString::fromUtf8(icalproperty_get_value_as_string(property));
        return Fail(
            finer
                ? QCoreApplication::translate(
                      "TCalendarImport", "全天事件的 RRULE:%1 比一天還密,不會多出任何全天的日期。")
                      .arg(text)
                : QCoreApplication::translate(
                      "TCalendarImport",
                      "全天事件的 RRULE:%1 有 BYHOUR、BYMINUTE 或 BYSECOND,全天的日期沒有時刻。")
                      .arg(text));
    }

    // A rule whose BYMONTHDAY no month of its BYMONTH has (30 February, 31 April) matches no
    // date; libical would search to the year 2582 for one, seconds for each such event.
    bool CanMatch(const icalrecurrencetype &rule, icalproperty *property)
    {
        static constexpr int longest[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        if (rule.by_month_day[0] == ICAL_RECURRENCE_ARRAY_MAX)
            return true;
        for (int m = 0; m < ICAL_BY_MONTH_SIZE && rule.by_month[m] != ICAL_RECURRENCE_ARRAY_MAX;
             ++m)
            if (rule.by_month[m] < 1 || rule.by_month[m] > 12)
                return true; // libical's own check
        for (int month = 1; month <= 12; ++month) {
            bool listed = rule.by_month[0] == ICAL_RECURRENCE_ARRAY_MAX;
            for (int m = 0;
                 m < ICAL_BY_MONTH_SIZE && rule.by_month[m] != ICAL_RECURRENCE_ARRAY_MAX && !listed;
                 ++m)
                listed = rule.by_month[m] == month;
            for (int d = 0; listed && d < ICAL_BY_MONTHDAY_SIZE &&
                            rule.by_month_day[d] != ICAL_RECURRENCE_ARRAY_MAX;
                 ++d)
                if (std::abs(rule.by_month_day[d]) <= longest[month - 1])
                    return true;
        }
        return Fail(QCoreApplication::translate(
                        "TCalendarImport",
                        "RRULE:%1 沒有任何日期符合:BYMONTH 的月份沒有 BYMONTHDAY 的那一天。")
                        .arg(QString::fromUtf8(icalproperty_get_value_as_string(property))));
    }

    bool Recur(icalproperty *property, icaltimetype start)
    {
        icalrecurrencetype rule = icalproperty_get_rrule(property);
        if (rule.freq == ICAL_NO_RECURRENCE)
            return Fail(QCoreApplication::translate("TCalendarImport", "RRULE 無法解讀。"));
        if (!DailyAtMost(rule, property))
            return false;
        const int year = m_source->Year;
        // libical looks for the next occurrence until one matches, the rule's UNTIL has passed or
        // the year 2582 is reached: a rule that the dates after its last occurrence never match
        // (FREQ=DAILY;INTERVAL=7;BYDAY=TU begun on a Monday) would search five centuries for each
        // event. No occurrence after the year is wanted: the search ends with it.
        const icaltimetype yearEnd = DateTime(start, QDate(year, 12, 31));
        const bool ownEnd =
            !icaltime_is_null_time(rule.until) && icaltime_compare(rule.until, yearEnd) <= 0;
        if (!ownEnd)
            rule.until = yearEnd;
        const std::unique_ptr<icalrecur_iterator, TIteratorFree> iterator(
            icalrecur_iterator_new(rule, start));
        if (!iterator)
            return Fail(QCoreApplication::translate("TCalendarImport", "RRULE 無法解讀。"));
        // A rule without a count starts at the year, however long ago the event began, rather
        // than step through every earlier occurrence; one beginning before 1 January may still
        // run into the year.
        const QDate from = QDate(year, 1, 1).addDays(1 - m_days);
        QDate searched = DateOf(start); // where libical's search for the next occurrence begins
        if (rule.count == 0 && DateOf(start) < from) {
            if (icalrecur_iterator_set_start(iterator.get(), DateTime(start, from))) {
                NoteRecurrenceYear(start.year);
                searched = from;
            }
        }
        for (int found = 0;; ++found) {
            if (!Spend())
                return false;
            const icaltimetype next = icalrecur_iterator_next(iterator.get());
            const bool none = icaltime_is_null_time(next);
            // The search itself is counted too, one step for each period of the rule it passed:
            // a rule with a count, begun centuries ago, that the dates rarely or never match
            // would otherwise cost seconds for each event and one step. A rule that has used
            // its count searched nothing.
            const bool counted = rule.count > 0 && found >= rule.count;
            const QDate reached = none ? DateOf(rule.until) : DateOf(next);
            if (!(none && counted) && !Spend(Periods(rule, searched, reached) - 1))
                return false;
            if (none || next.year > year)
                break;
            searched = DateOf(next);
            if (!Excluded(searched) && !Occurrence(searched))
                return false;
        }
        return true;
    }

    // A date in the form of a rule's start (a DATE, or a time of the same kind).
    static icaltimetype DateTime(icaltimetype like, const QDate &date)
    {
        like.year = date.year();
        like.month = date.month();
        like.day = date.day();
        return like;
    }

    // How many periods of the rule (its FREQ times its INTERVAL) lie between two dates: how many
    // turns libical's search took to get from one to the other; at least one.
    static qint64 Periods(const icalrecurrencetype &rule, const QDate &from, const QDate &to)
    {
        if (!from.isValid() || !to.isValid() || to <= from)
            return 1;
        const qint64 days = from.daysTo(to);
        const qint64 months = (qint64(to.year()) - from.year()) * 12 + to.month() - from.month();
        qint64 periods = days;
        switch (rule.freq) {
        case ICAL_WEEKLY_RECURRENCE:
            periods = days / 7;
            break;
        case ICAL_MONTHLY_RECURRENCE:
            periods = months;
            break;
        case ICAL_YEARLY_RECURRENCE:
            periods = months / 12;
            break;
        default:
            break;
        }
        return std::max<qint64>(1, periods / std::max<qint64>(1, rule.interval));
    }

    void NoteRecurrenceYear(int year)
    {
        if (!m_source->RecurrenceYears.contains(year))
            m_source->RecurrenceYears << year;
    }

    // One occurrence of a recurring event: only its dates inside the year are made; one wholly
    // outside only tells which years the file covers (a yearly holiday would otherwise count
    // every year since it began).
    bool Occurrence(const QDate &first)
    {
        const QDate last = first.addDays(m_days - 1);
        if (last.year() < m_source->Year || first.year() > m_source->Year) {
            NoteRecurrenceYear(first.year());
            return true;
        }
        return MarkInYear(first, last);
    }

    // A single event: its dates in the year are made, the others counted as left out.
    bool MarkSingle(const QDate &first)
    {
        const QDate last = first.addDays(m_days - 1);
        const int year = m_source->Year;
        const QDate from = std::max(first, QDate(year, 1, 1));
        const QDate to = std::min(last, QDate(year, 12, 31));
        const qint64 inside = from <= to ? from.daysTo(to) + 1 : 0;
        m_source->OutsideDates += int(first.daysTo(last) + 1 - inside);
        for (int y = first.year(); y <= last.year(); ++y)
            if (y != year && !m_source->OutsideYears.contains(y))
                m_source->OutsideYears << y;
        return inside == 0 || MarkInYear(from, to);
    }

    bool MarkInYear(QDate from, QDate to)
    {
        from = std::max(from, QDate(m_source->Year, 1, 1));
        to = std::min(to, QDate(m_source->Year, 12, 31));
        for (QDate date = from; date <= to; date = date.addDays(1)) {
            if (!Spend())
                return false;
            TSourceDay day;
            day.Date = date;
            day.Event = true;
            day.Remark = m_summary;
            day.KeepRemark = m_summary.isEmpty();
            day.Line = m_line;
            m_source->Days.push_back(std::move(day));
        }
        return true;
    }

    TFileState *m_file;
    TCalendarSource *m_source;
    int m_line;
    QString m_summary;
    int m_days = 1;
    QSet<QDate> m_excluded;                    // by the event's EXDATEs
    const QSet<QDate> *m_overridden = nullptr; // by overrides of its UID
};

QList<icalcomponent *> CalendarsOf(icalcomponent *root)
{
    QList<icalcomponent *> calendars;
    if (icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT)
        calendars << root;
    for (icalcomponent *c = icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_VCALENDAR_COMPONENT))
        calendars << c;
    return calendars;
}

// The occurrences each RECURRENCE-ID override takes the place of, by the UID of its event.
void FindOverrides(const QList<icalcomponent *> &calendars, TFileState *file)
{
    for (icalcomponent *calendar : calendars)
        for (icalcomponent *event =
                 icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
             event; event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
            if (!icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY))
                continue;
            const QDate date = DateOf(icalcomponent_get_recurrenceid(event));
            if (date.isValid())
                file->Overridden[QString::fromUtf8(icalcomponent_get_uid(event))].insert(date);
        }
}

} // namespace

void ReadICalendarSource(const QString &text, TCalendarSource *source, qint64 budget)
{
    source->Format = TCalendarFormat::ICalendar;
    icalerror_set_errors_are_fatal(0);
    if (const int line = CrowdedPropertyLine(text)) {
        source->Status = TCalendarSource::Refused;
        source->Error = QCoreApplication::translate(
                            "TCalendarImport", "第 %1 行的屬性有超過 %2 個參數,這不是一份行事曆。")
                            .arg(line)
                            .arg(MaxParameters);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    const std::unique_ptr<icalcomponent, TComponentFree> root(
        icalparser_parse_string(utf8.constData()));
    if (!root) {
        source->Status = TCalendarSource::Refused;
        source->Error = QCoreApplication::translate(
            "TCalendarImport", "iCalendar 內容無法解讀(缺少 BEGIN:VCALENDAR 或 END:VCALENDAR)。");
        return;
    }
    const QList<icalcomponent *> calendars = CalendarsOf(root.get());
    TFileState file;
    file.Source = source;
    file.Left = budget;
    FindOverrides(calendars, &file);
    const QList<int> lines = EventLines(text);
    int index = 0;
    for (icalcomponent *calendar : calendars) {
        for (icalcomponent *event =
                 icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
             event; event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
            TEventReader reader(&file, lines.value(index++));
            if (!reader.Read(event))
                return;
        }
    }
    source->Status = TCalendarSource::Read;
}
