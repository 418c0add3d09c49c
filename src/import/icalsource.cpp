// iCalendar through libical: all-day events mark their dates (DTEND exclusive, recurrences
// expanded up to the end of the year being imported), events with a time of day are listed and
// left out. libical does the parsing; here only its components are walked.

#include "calendarsources.h"

#include <QCoreApplication>
#include <QSet>

#include <libical/ical.h>

#include <memory>

namespace {

// The line of each "BEGIN:VEVENT", in order, so a message can say where an event begins; libical
// keeps no line numbers.
QList<int> EventLines(const QString &text)
{
    QList<int> lines;
    int line = 0;
    for (const QStringView row : QStringView(text).split(QLatin1Char('\n'))) {
        ++line;
        if (row.trimmed().compare(QLatin1String("BEGIN:VEVENT"), Qt::CaseInsensitive) == 0)
            lines << line;
    }
    return lines;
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

// A recurrence rule runs without end; it is followed until this date. No real calendar needs
// more steps than a daily rule across two centuries.
constexpr int MaxRecurrenceSteps = 100000;
// An all-day event of more than ten years is a broken DTEND, not a calendar's day.
constexpr int MaxEventDays = 3660;

class TEventReader
{
public:
    TEventReader(TCalendarSource *source, int line) : m_source(source), m_line(line) {}

    bool Read(icalcomponent *event)
    {
        for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_XLICERROR_PROPERTY); p;
             p = icalcomponent_get_next_property(event, ICAL_XLICERROR_PROPERTY))
            return Fail(QString::fromUtf8(icalproperty_get_xlicerror(p)));
        if (!icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY))
            return Fail(QCoreApplication::translate("TCalendarImport", "事件沒有 DTSTART。"));
        const icaltimetype start = icalcomponent_get_dtstart(event);
        if (icaltime_is_null_time(start) || !DateOf(start).isValid())
            return Fail(QCoreApplication::translate("TCalendarImport", "DTSTART 不是日期。"));
        // A cancelled event marks no day.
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
        int days = 1;
        if (icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY)) {
            days = int(DateOf(start).daysTo(DateOf(icalcomponent_get_dtend(event))));
            if (days <= 0)
                return Fail(
                    QCoreApplication::translate("TCalendarImport", "DTEND 不在 DTSTART 之後。"));
        } else if (icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY)) {
            const icaldurationtype duration = icalcomponent_get_duration(event);
            days = std::max(1, int(duration.weeks * 7 + duration.days));
        }
        if (days > MaxEventDays)
            return Fail(QCoreApplication::translate("TCalendarImport", "事件長達 %1 天,超過十年。")
                            .arg(days));
        m_summary = summary;
        m_days = days;
        icalproperty *rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
        if (!rule) {
            Mark(DateOf(start), true);
            return true;
        }
        return Recur(event, icalproperty_get_rrule(rule), start);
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

    bool Recur(icalcomponent *event, icalrecurrencetype rule, icaltimetype start)
    {
        if (rule.freq == ICAL_NO_RECURRENCE)
            return Fail(QCoreApplication::translate("TCalendarImport", "RRULE 無法解讀。"));
        QSet<QDate> excluded;
        for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY))
            excluded.insert(DateOf(icalproperty_get_exdate(p)));
        const std::unique_ptr<icalrecur_iterator, TIteratorFree> iterator(
            icalrecur_iterator_new(rule, start));
        if (!iterator)
            return Fail(QCoreApplication::translate("TCalendarImport", "RRULE 無法解讀。"));
        const int year = m_source->Year;
        // A rule without a count starts at the year, however long ago the event began, rather
        // than step through every earlier occurrence; one beginning before 1 January may still
        // run into the year.
        const QDate from = QDate(year, 1, 1).addDays(1 - m_days);
        if (rule.count == 0 && DateOf(start) < from) {
            icaltimetype jump = start;
            jump.year = from.year();
            jump.month = from.month();
            jump.day = from.day();
            if (icalrecur_iterator_set_start(iterator.get(), jump) &&
                !m_source->RecurrenceYears.contains(start.year))
                m_source->RecurrenceYears << start.year;
        }
        for (int step = 0;; ++step) {
            if (step == MaxRecurrenceSteps)
                return Fail(QCoreApplication::translate("TCalendarImport",
                                                        "RRULE 到 %1 年底前重複超過 %2 次。")
                                .arg(year)
                                .arg(MaxRecurrenceSteps));
            const icaltimetype next = icalrecur_iterator_next(iterator.get());
            if (icaltime_is_null_time(next) || next.year > year)
                break;
            const QDate first = DateOf(next);
            if (excluded.contains(first))
                continue;
            // Only occurrences that reach into the year are dates; the others are no dates the
            // file lists for another year (a yearly holiday would count every year since it
            // began), they only tell which years the file covers.
            if (first.addDays(m_days - 1).year() >= year) {
                Mark(first, false);
            } else if (!m_source->RecurrenceYears.contains(first.year())) {
                m_source->RecurrenceYears << first.year();
            }
        }
        return true;
    }

    // The days of one occurrence from its first date. counted (a single event): its days outside
    // the year are kept, to be counted as left out; a recurrence's are passed over.
    void Mark(const QDate &first, bool counted)
    {
        for (int i = 0; i < m_days; ++i) {
            TSourceDay day;
            day.Date = first.addDays(i);
            if (!counted && day.Date.year() != m_source->Year)
                continue; // a recurrence spilling over the year's end
            day.Event = true;
            day.Remark = m_summary;
            day.KeepRemark = m_summary.isEmpty();
            day.Line = m_line;
            m_source->Days.push_back(std::move(day));
        }
    }

    TCalendarSource *m_source;
    int m_line;
    QString m_summary;
    int m_days = 1;
};

} // namespace

void ReadICalendarSource(const QString &text, TCalendarSource *source)
{
    source->Format = TCalendarFormat::ICalendar;
    icalerror_set_errors_are_fatal(0);
    const QByteArray utf8 = text.toUtf8();
    const std::unique_ptr<icalcomponent, TComponentFree> root(
        icalparser_parse_string(utf8.constData()));
    if (!root) {
        source->Status = TCalendarSource::Refused;
        source->Error = QCoreApplication::translate(
            "TCalendarImport", "iCalendar 內容無法解讀(缺少 BEGIN:VCALENDAR 或 END:VCALENDAR)。");
        return;
    }
    QList<icalcomponent *> calendars;
    if (icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT)
        calendars << root.get();
    for (icalcomponent *c = icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT);
         c; c = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT))
        calendars << c;
    const QList<int> lines = EventLines(text);
    int index = 0;
    for (icalcomponent *calendar : calendars) {
        for (icalcomponent *event =
                 icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
             event; event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
            TEventReader reader(source, lines.value(index++));
            if (!reader.Read(event))
                return;
        }
    }
    source->Status = TCalendarSource::Read;
}
