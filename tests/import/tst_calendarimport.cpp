/*
 * Checks the import of a calendar into a year's plan, from the bytes of a source to the station
 * image. A source is parsed as government CSV, plain CSV or iCalendar, then compared with a
 * profile; the result is either a refusal with its reason or a list of changes, notes and
 * overwrites. Only ApplyCalendarImport writes those changes into a profile. The helpers at the top
 * build profiles and sources in memory and turn changes into text, so most tests compare lists of
 * lines for the year 2026.
 */
#include "import/calendarimport.h"
#include "programme/stationimage.h"
#include "support/testfiles.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// The base of most tests: a new plan for 2026, in which weekdays are work days without a remark
// and weekends are days off with the remark 「週休二日」. The expected lines below start from these
// values.
Profile Profile2026()
{
    return NewProfile(2026).value();
}

// Gives one line for each change, in the order of the import, so a failed comparison shows the
// date, both day types and both remarks instead of two unreadable objects.
QStringList ChangeLines(const TCalendarImport &import)
{
    QStringList lines;
    for (const TPlanChange &change : import.Changes)
        lines << PlanChangeLine(change);
    return lines;
}

// Goes past the reading of a file: the bytes are parsed directly, under a made-up source name. The
// profile's year serves both the parsing and the comparison, so the two cannot disagree here.
TCalendarImport PreviewBytes(const QByteArray &data, const Profile &profile,
                             const TImportOptions &options = {})
{
    return PreviewCalendarImport(ParseCalendarSource(data, QStringLiteral("source"), profile.Year),
                                 profile, options);
}

QString Calendar(const QString &name)
{
    return FixturePath(QStringLiteral("calendar/") + name);
}

// The dates on which the government calendar differs from a new plan, the same for both encodings
// of it. A line holds the date, weekday, old and new type, then old and new remark. 28 February
// and 10 October fall on Saturdays, so there only the remark changes.
const QStringList GovernmentChanges = {
    QStringLiteral("2026-01-01 四 工作日 -> 休假日 「」 -> 「開國紀念日」"),
    QStringLiteral("2026-01-02 五 工作日 -> 休假日 「」 -> 「調整放假」"),
    QStringLiteral("2026-01-10 六 休假日 -> 工作日 「週休二日」 -> 「補行上班」"),
    QStringLiteral("2026-02-28 六 休假日 -> 休假日 「週休二日」 -> 「和平紀念日」"),
    QStringLiteral("2026-10-10 六 休假日 -> 休假日 「週休二日」 -> 「國慶日」"),
};

QStringList EventChanges(const QString &type)
{
    // The type goes in by concatenation, while %1 and %2 wait for the date and the remark. The old
    // side is fixed as a work day without a remark, so this pattern fits weekdays only.
    const QString line = QStringLiteral("%1 工作日 -> ") + type + QStringLiteral(" 「」 -> 「%2」");
    return {line.arg(QStringLiteral("2026-02-16 一"), QStringLiteral("春節")),
            line.arg(QStringLiteral("2026-02-17 二"), QStringLiteral("春節")),
            line.arg(QStringLiteral("2026-02-18 三"), QStringLiteral("春節")),
            line.arg(QStringLiteral("2026-04-03 五"), QStringLiteral("兒童節")),
            line.arg(QStringLiteral("2026-05-01 五"), QStringLiteral("勞動節")),
            line.arg(QStringLiteral("2026-10-23 五"), QStringLiteral("全校運動會暨家長日 (上午)"))};
}

// A profile of 2026 edited by hand: each date with its day type and remark.
Profile ByHand(const QList<std::tuple<int, int, int, QString>> &dates)
{
    Profile profile = Profile2026();
    for (const auto &[month, day, type, remark] : dates) {
        // Type and remark both go to the slot SlotOfDate finds for the date. If a date is listed
        // twice, the later entry wins.
        const TSlot slot = SlotOfDate(2026, month, day);
        profile.Plan.SetDayType(slot.Column, slot.Row, type);
        profile.Plan.SetCaption(slot.Column, slot.Row, remark);
    }
    return profile;
}

// An iCalendar file of count copies of one all-day event (its lines after DTSTART given): a file
// kept small that expands to as much as the caller wants.
QByteArray RepeatedEvents(int count, const QByteArray &start, const QByteArray &lines)
{
    QByteArray ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
    // Each copy has a UID of its own, so none is taken for an override of another. The refused
    // sources rely on the line count: two lines of header, then four lines for each event plus
    // those the caller passes.
    for (int i = 0; i < count; ++i)
        ics += "BEGIN:VEVENT\r\nUID:" + QByteArray::number(i) + "\r\nDTSTART;VALUE=DATE:" + start +
               "\r\n" + lines + "END:VEVENT\r\n";
    return ics + "END:VCALENDAR\r\n";
}

} // namespace

class TestCalendarImport : public QObject
{
    Q_OBJECT
private slots:
    void changesOfEachSource_data();
    void changesOfEachSource();
    void formatIsTheContentsNotTheName_data();
    void formatIsTheContentsNotTheName();
    void refusedSources_data();
    void refusedSources();
    void governmentRowsWithoutRemark();
    void governmentImportKeepsTheSitesRemarks();
    void overwritesOfTheSitesDays_data();
    void overwritesOfTheSitesDays();
    void eventsOfOneDateShareIt();
    void ruleBegunCenturiesAgoReachesTheYear();
    void overridesExtraDatesAndDurations();
    void manyRulesThatNeverMatch();
    void manyOverridesOfOneUid();
    void manyEventsOnOneDate();
    void stationImageEqualsHandMadeProfile_data();
    void stationImageEqualsHandMadeProfile();
    void applyRefusesAnotherYear();
};

using TDayEdits = QList<std::tuple<int, int, int, QString>>;
// The alias is needed for the macro: the commas inside the tuple type would split it into several
// macro arguments. Registered this way, the list can be a column of test data.
Q_DECLARE_METATYPE(TDayEdits)

void TestCalendarImport::changesOfEachSource_data()
{
    QTest::addColumn<QString>("file");
    // This type applies to calendar events, which carry none of their own. The CSV rows pass it
    // too, yet their days follow the codes in the file, as the mixed types of the plain CSV show.
    QTest::addColumn<int>("eventType");
    QTest::addColumn<TCalendarFormat>("format");
    QTest::addColumn<TTextEncoding>("encoding");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QStringList>("notes");
    const QStringList none;
    QTest::newRow("government UTF-8 with BOM")
        << "gov2026-utf8bom.csv" << int(dtHoliday) << TCalendarFormat::GovernmentCsv
        << TTextEncoding::Utf8Bom << GovernmentChanges << none;
    QTest::newRow("government Big5")
        << "gov2026-big5.csv" << int(dtHoliday) << TCalendarFormat::GovernmentCsv
        << TTextEncoding::Big5 << GovernmentChanges << none;
    // What is not imported is told instead of dropped in silence: dates of other years as a count
    // with their years, and an event with a time of day by its date, time and title.
    const QStringList eventNotes = {QStringLiteral("2026 年以外的 1 個日期不匯入(2025 年)"),
                                    QStringLiteral("有時間的事件不匯入:2026-03-02 09:00 教師研習")};
    QTest::newRow("iCalendar as holidays")
        << "school2026.ics" << int(dtHoliday) << TCalendarFormat::ICalendar << TTextEncoding::Utf8
        << EventChanges(QStringLiteral("休假日")) << eventNotes;
    // The same file as the row above with another event type: only the new day type may differ,
    // not the dates, remarks or notes.
    QTest::newRow("iCalendar as listed days")
        << "school2026.ics" << int(dtCustom) << TCalendarFormat::ICalendar << TTextEncoding::Utf8
        << EventChanges(QStringLiteral("列舉日")) << eventNotes;
    // 6 June is a Saturday that becomes a work day without a remark of its own, so the weekend's
    // remark has to go. The remark of 28 September contains a comma, which must not split the
    // field.
    QTest::newRow("plain CSV, every type spelling")
        << "plain2026.csv" << int(dtHoliday) << TCalendarFormat::PlainCsv << TTextEncoding::Utf8
        << QStringList{QStringLiteral(
                           "2026-03-14 六 休假日 -> 工作日 「週休二日」 -> 「校慶補課」"),
                       QStringLiteral("2026-03-16 一 工作日 -> 休假日 「」 -> 「校慶補假」"),
                       QStringLiteral("2026-06-01 一 工作日 -> 列舉日 「」 -> 「期末考」"),
                       QStringLiteral("2026-06-06 六 休假日 -> 工作日 「週休二日」 -> 「」"),
                       QStringLiteral("2026-09-28 一 工作日 -> 休假日 「」 -> 「教師節,孔子誕辰」"),
                       QStringLiteral("2026-12-25 五 工作日 -> 列舉日 「」 -> 「行憲紀念日」")}
        << QStringList{QStringLiteral("2026 年以外的 1 個日期不匯入(2027 年)")};
}

void TestCalendarImport::changesOfEachSource()
{
    QFETCH(QString, file);
    QFETCH(int, eventType);
    QFETCH(TCalendarFormat, format);
    QFETCH(TTextEncoding, encoding);
    QFETCH(QStringList, changes);
    QFETCH(QStringList, notes);
    const TCalendarImport import =
        PrepareCalendarImport(Calendar(file), Profile2026(), TImportOptions{eventType});
    QVERIFY2(import.Ok(), qPrintable(import.Error));
    QCOMPARE(import.Format, format);
    QCOMPARE(import.Encoding, encoding);
    QCOMPARE(ChangeLines(import), changes);
    // The first two lines are the format and the counts; the notes follow.
    QCOMPARE(ImportSummaryLines(import).mid(2), notes);
}

void TestCalendarImport::formatIsTheContentsNotTheName_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<TCalendarFormat>("format");
    // Each new name has the ending of another format or of none in particular, so a choice made by
    // the ending would fail here.
    QTest::newRow("government CSV as .txt") << "gov2026-utf8bom.csv"
                                            << "calendar.txt" << TCalendarFormat::GovernmentCsv;
    QTest::newRow("iCalendar as .csv") << "school2026.ics"
                                       << "events.csv" << TCalendarFormat::ICalendar;
    QTest::newRow("plain CSV as .ics") << "plain2026.csv"
                                       << "plain.ics" << TCalendarFormat::PlainCsv;
}

void TestCalendarImport::formatIsTheContentsNotTheName()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    QFETCH(TCalendarFormat, format);
    QTemporaryDir dir;
    const QString copy = dir.filePath(name);
    // The bytes are copied unchanged; the name is the only difference between the two imports
    // compared below.
    QVERIFY(WriteAll(copy, ReadAll(Calendar(file))));
    const TCalendarImport original = PrepareCalendarImport(Calendar(file), Profile2026());
    const TCalendarImport renamed = PrepareCalendarImport(copy, Profile2026());
    QVERIFY2(renamed.Ok(), qPrintable(renamed.Error));
    QCOMPARE(renamed.Format, format);
    QCOMPARE(ChangeLines(renamed), ChangeLines(original));
}

void TestCalendarImport::refusedSources_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("year");
    QTest::addColumn<QStringList>("says");
    const QByteArray gov = "西元日期,星期,是否放假,備註\r\n20260101,四,2,開國紀念日\r\n";
    const QByteArray ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//ZH\r\n"
                           "BEGIN:VEVENT\r\nUID:a\r\nDTSTART;VALUE=DATE:20260101\r\nEND:VEVENT\r\n"
                           "BEGIN:VEVENT\r\nUID:b\r\n%1END:VEVENT\r\nEND:VCALENDAR\r\n";
    // Works on a copy, so the template keeps its %1 for the next row.
    const auto event = [&](const char *lines) { return QByteArray(ics).replace("%1", lines); };
    QTest::newRow("bad header") << ReadAll(Calendar("gov-bad-header.csv")) << 2026
                                << QStringList{"第 1 行", "日期,星期,放假,說明"};
    QTest::newRow("bad date") << ReadAll(Calendar("gov-bad-date.csv")) << 2026
                              << QStringList{"第 3 行", "20260230"};
    QTest::newRow("rows beyond the year") << ReadAll(Calendar("gov2026-extra-row.csv")) << 2026
                                          << QStringList{"第 367 行", "已在第 366 行"};
    QTest::newRow("web calendar file of the dataset")
        << ReadAll(Calendar("gov2026-web.csv")) << 2026
        << QStringList{"網頁行事曆", "西元日期,星期,是否放假,備註"};
    QTest::newRow("another year") << ReadAll(Calendar("gov2026-utf8bom.csv")) << 2025
                                  << QStringList{"沒有 2025 年的日期", "2026 年"};
    // 2 January 2026 is a Friday, so a row that calls it Saturday shows that date and weekday do
    // not belong together. It is refused rather than corrected.
    QTest::newRow("wrong weekday") << gov + "20260102,六,0,\r\n"
                                   << 2026 << QStringList{"第 3 行", "星期五"};
    // A day that does not exist, an English name, an empty field and a number of two digits: each
    // must be quoted in the error as it stands in the file.
    for (const char *weekday : {"星期八", "Fri", "", "12"})
        QTest::addRow("weekday \"%s\"", weekday)
            << gov + "20260102," + weekday + ",0,\r\n"
            << 2026
            << QStringList{"第 3 行",
                           QStringLiteral("「%1」不是星期幾").arg(QString::fromUtf8(weekday))};
    QTest::newRow("day off neither 0 nor 2") << gov + "20260102,五,1,\r\n"
                                             << 2026 << QStringList{"第 3 行", "「1」"};
    QTest::newRow("plain type") << QByteArray("date,type,remark\n2026-01-05,3,x\n") << 2026
                                << QStringList{"第 2 行", "「3」"};
    QTest::newRow("quote left open") << QByteArray("date,type,remark\n2026-01-05,1,\"x\n\n") << 2026
                                     << QStringList{"第 2 行", "引號"};
    QTest::newRow("event without DTSTART")
        << event("SUMMARY:x\r\n") << 2026 << QStringList{"第 8 行", "DTSTART"};
    QTest::newRow("event ending before it starts")
        << event("DTSTART;VALUE=DATE:20260105\r\nDTEND;VALUE=DATE:20260104\r\n") << 2026
        << QStringList{"第 8 行", "DTEND"};
    QTest::newRow("date libical cannot read")
        << event("DTSTART;VALUE=DATE:2026XX05\r\n") << 2026 << QStringList{"第 8 行", "2026XX05"};
    QTest::newRow("negative duration") << event("DTSTART;VALUE=DATE:20260105\r\nDURATION:-P5D\r\n")
                                       << 2026 << QStringList{"第 8 行", "DURATION", "-P5D"};
    // The budget is the whole file's: a few events, each within every limit of its own, reach it.
    QTest::newRow("ten-year events every day")
        << RepeatedEvents(4, "20260101", "DURATION:P3650D\r\nRRULE:FREQ=DAILY\r\n") << 2026
        << QStringList{"第 15 行", "200000"};
    QTest::newRow("counted rules begun in 1800")
        << RepeatedEvents(4, "18000101", "RRULE:FREQ=DAILY;COUNT=99999\r\n") << 2026
        << QStringList{"第 13 行", "200000"};
    // libical searches day by day for a Tuesday among the Mondays of a rule begun on one: the
    // search is counted too, not only the occurrences it finds.
    QTest::newRow("counted rules begun in 1700 that never match")
        << RepeatedEvents(20, "17000104", "RRULE:FREQ=DAILY;INTERVAL=7;BYDAY=TU;COUNT=5\r\n")
        << 2026 << QStringList{"第 58 行", "200000"};
    // A rule finer than a day adds no all-day date; libical would search for one without end
    // where no date matches.
    QTest::newRow("minutely rule that never matches")
        << event("DTSTART;VALUE=DATE:20260105\r\nRRULE:FREQ=MINUTELY;BYMONTH=4;BYMONTHDAY=31\r\n")
        << 2026 << QStringList{"第 8 行", "FREQ=MINUTELY", "比一天還密"};
    QTest::newRow("secondly rule that never matches")
        << event("DTSTART;VALUE=DATE:20260105\r\nRRULE:FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30\r\n")
        << 2026 << QStringList{"第 8 行", "FREQ=SECONDLY"};
    // No year has a 30 February, so the rule could never yield a date. It is refused with that
    // reason instead of being searched.
    QTest::newRow("daily rule on 30 February")
        << event("DTSTART;VALUE=DATE:20260105\r\nRRULE:FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30\r\n")
        << 2026 << QStringList{"第 8 行", "沒有任何日期符合"};
    // -31 is the 31st day counted from the end of the month. April and June have 30 days, so
    // neither has one.
    QTest::newRow("monthly rule on 31 April and June")
        << event("DTSTART;VALUE=DATE:20260105\r\nRRULE:FREQ=MONTHLY;BYMONTH=4,6;BYMONTHDAY=-31\r\n")
        << 2026 << QStringList{"第 8 行", "沒有任何日期符合"};
    // Unlike the minutely and secondly rules above, this one would find dates. It is refused all
    // the same, for its frequency alone.
    QTest::newRow("hourly rule") << event("DTSTART;VALUE=DATE:20260105\r\nRRULE:FREQ=HOURLY\r\n")
                                 << 2026 << QStringList{"第 8 行", "FREQ=HOURLY", "比一天還密"};
    // The frequency is a day, but BYHOUR would give two occurrences within each date, so the part
    // itself is refused.
    QTest::newRow("daily rule with hours")
        << event("DTSTART;VALUE=DATE:20260105\r\nRRULE:FREQ=DAILY;BYHOUR=1,2\r\n") << 2026
        << QStringList{"第 8 行", "BYHOUR"};
    // libical takes time with the square of one property's parameters.
    QTest::newRow("a property with 100,000 parameters")
        << event("DTSTART;VALUE=DATE:20260105\r\nSUMMARY" + QByteArray(";X-A=1").repeated(100000) +
                 ":x\r\n")
        << 2026 << QStringList{"第 11 行", "超過 100 個參數"};
    QTest::newRow("parameters on folded lines")
        << event("DTSTART;VALUE=DATE:20260105\r\nSUMMARY" +
                 QByteArray(";X-A=\"q;:\"\r\n ").repeated(101) + ":x\r\n")
        << 2026 << QStringList{"第 11 行", "超過 100 個參數"};
    // An event inside another component is not one of the calendar's: the lines still match.
    QTest::newRow("event after a nested one")
        << QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:X-GROUP\r\nBEGIN:VEVENT\r\n"
                      "UID:n\r\nEND:VEVENT\r\nEND:X-GROUP\r\nBEGIN:VEVENT\r\nUID:b\r\n"
                      "END:VEVENT\r\nEND:VCALENDAR\r\n")
        << 2026 << QStringList{"第 8 行", "DTSTART"};
    // The bytes a4 6a form a valid Big5 character; the single 80 after them does not. One such
    // byte is enough to refuse the whole source.
    QTest::newRow("Big5 byte 0x80") << QByteArray("date,type,remark\n2026-01-05,1,\xa4\x6a\x80\n")
                                    << 2026 << QStringList{"既不是 UTF-8 也不是 Big5"};
    // Timed events are only noted when there are others. Here nothing is left to import, so the
    // source is refused rather than accepted with no changes.
    QTest::newRow("only timed events")
        << QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:a\r\n"
                      "DTSTART:20260105T080000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
        << 2026 << QStringList{"全天"};
    // The length is given because the text contains zero bytes, at which a plain C string would
    // end: two bytes of byte order mark and eight for "date".
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFE"
                                          "d\0a\0t\0e\0",
                                          10)
                            << 2026 << QStringList{"UTF-16"};
    QTest::newRow("neither UTF-8 nor Big5")
        << QByteArray("date,type\n\xFF\xFF,1\n") << 2026 << QStringList{"既不是 UTF-8 也不是 Big5"};
}

void TestCalendarImport::refusedSources()
{
    QFETCH(QByteArray, data);
    QFETCH(int, year);
    QFETCH(QStringList, says);
    Profile profile = NewProfile(year).value();
    const Profile before = profile;
    const TCalendarImport import = PreviewBytes(data, profile);
    QCOMPARE(import.Status, TCalendarImport::Refused);
    QVERIFY(import.Changes.empty());
    // Only the telling parts are looked for, such as the line number and the offending value, so
    // the rest of a sentence may be reworded.
    for (const QString &part : says)
        QVERIFY2(import.Error.contains(part), qPrintable(import.Error));
    // Applying a refused import must fail as well and leave the profile as it was, even if a
    // caller has not looked at the status.
    QVERIFY(!ApplyCalendarImport(profile, import));
    QCOMPARE(profile, before);
}

void TestCalendarImport::governmentRowsWithoutRemark()
{
    Profile profile = Profile2026();
    // 1 January is still a work day in the new plan. The remark set here must outlive its change
    // to a day off, since the calendar's row has none to offer.
    const TSlot newYear = SlotOfDate(2026, 1, 1);
    profile.Plan.SetCaption(newYear.Column, newYear.Row, QStringLiteral("元旦"));
    const TSlot sunday = SlotOfDate(2026, 1, 4);
    profile.Plan.SetCaption(sunday.Column, sunday.Row, QString());
    // The site's own listed days: one the calendar calls a work day, one a day off.
    for (const int day : {7, 8}) {
        // Both days get the same type and remark, so the different results can come only from the
        // calendar: 0 for the 7th, 2 for the 8th.
        const TSlot slot = SlotOfDate(2026, 1, day);
        profile.Plan.SetDayType(slot.Column, slot.Row, dtCustom);
        profile.Plan.SetCaption(slot.Column, slot.Row, QStringLiteral("段考"));
    }
    // A weekend holiday with a remark of its own (here the weekend's, written in English), and a
    // Saturday that was a make-up work day.
    const TSlot english = SlotOfDate(2026, 1, 11);
    profile.Plan.SetCaption(english.Column, english.Row, QStringLiteral("Weekend"));
    const TSlot madeUp = SlotOfDate(2026, 1, 17);
    profile.Plan.SetDayType(madeUp.Column, madeUp.Row, dtWork);
    profile.Plan.SetCaption(madeUp.Column, madeUp.Row, QStringLiteral("補行上班"));
    // A weekday off keeps its remark, a weekend day off keeps a holiday's remark or gets the
    // weekend's, a work day has none, a listed day stays listed on a work day; the dates without
    // a row keep everything and are listed.
    const TCalendarImport import = PreviewBytes("西元日期,星期,是否放假,備註\n"
                                                "20260101,四,2,\n"
                                                "20260103,六,2,\n"
                                                "20260104,日,2,\n"
                                                "20260107,三,0,\n"
                                                "20260108,四,2,\n"
                                                "20260110,六,0,\n"
                                                "20260111,日,2,\n"
                                                "20260117,六,2,\n",
                                                profile);
    QVERIFY2(import.Ok(), qPrintable(import.Error));
    QCOMPARE(import.Encoding, TTextEncoding::Utf8);
    // Eight rows give five changes. 3 January already is a plain weekend day, 7 January stays
    // listed on a work day, and 11 January keeps its remark, so these three do not appear.
    QCOMPARE(ChangeLines(import),
             QStringList(
                 {QStringLiteral("2026-01-01 四 工作日 -> 休假日 「元旦」 -> 「元旦」"),
                  QStringLiteral("2026-01-04 日 休假日 -> 休假日 「」 -> 「週休二日」"),
                  QStringLiteral("2026-01-08 四 列舉日 -> 休假日 「段考」 -> 「段考」"),
                  QStringLiteral("2026-01-10 六 休假日 -> 工作日 「週休二日」 -> 「」"),
                  QStringLiteral("2026-01-17 六 工作日 -> 休假日 「補行上班」 -> 「週休二日」")}));
    // The eight dates with a row are taken off the 365. 1 January has one, so the missing dates
    // begin on the 2nd.
    QCOMPARE(import.MissingDates.size(), 365 - 8);
    QCOMPARE(import.MissingDates.first(), QDate(2026, 1, 2));
    QCOMPARE(import.MissingDates.last(), QDate(2026, 12, 31));
}

void TestCalendarImport::governmentImportKeepsTheSitesRemarks()
{
    // The site's remarks on a work day and on a holiday it keeps stay; the weekend's remark, in
    // either language, is the program's and takes the calendar's reason; a date whose type changes
    // takes the calendar's remark (and is told as an overwrite).
    const Profile profile = ByHand({{1, 1, dtHoliday, QStringLiteral("元旦")},
                                    {1, 5, dtWork, QStringLiteral("社團日")},
                                    {1, 6, dtWork, QStringLiteral("校外教學")},
                                    {1, 11, dtHoliday, QStringLiteral("Weekend")}});
    const TCalendarImport import = PreviewBytes("西元日期,星期,是否放假,備註\n"
                                                "20260101,四,2,開國紀念日\n"
                                                "20260103,六,2,補假\n"
                                                "20260105,一,0,\n"
                                                "20260106,二,2,調整放假\n"
                                                "20260111,日,2,補假\n",
                                                profile);
    QVERIFY2(import.Ok(), qPrintable(import.Error));
    // 1 and 5 January are absent because their types stay the same: the site's 「元旦」 holds against
    // the calendar's name, and the work day keeps its remark though the row has none.
    QCOMPARE(
        ChangeLines(import),
        QStringList({QStringLiteral("2026-01-03 六 休假日 -> 休假日 「週休二日」 -> 「補假」"),
                     QStringLiteral("2026-01-06 二 工作日 -> 休假日 「校外教學」 -> 「調整放假」"),
                     QStringLiteral("2026-01-11 日 休假日 -> 休假日 「Weekend」 -> 「補假」")}));
    // Only 6 January counts, where the site's own remark is lost. Replacing the weekend's remark
    // on the 3rd and the 11th is no overwrite.
    QCOMPARE(import.Counts().Overwrites, 1);
}

void TestCalendarImport::overwritesOfTheSitesDays_data()
{
    QTest::addColumn<TDayEdits>("site");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("eventType");
    QTest::addColumn<QStringList>("overwrites"); // "date: what", in date order
    QTest::addColumn<QString>("summary");
    QTest::addColumn<int>("changes");
    // Three events on five dates: 1 January, Saturday 3 January, and a weekly one on 7, 14 and 21
    // January. The 14th and 21st are untouched work days, so they count as changes but never as
    // overwrites.
    const QByteArray ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
                           "BEGIN:VEVENT\r\nUID:a\r\nDTSTART;VALUE=DATE:20260101\r\n"
                           "SUMMARY:元旦升旗\r\nEND:VEVENT\r\n"
                           "BEGIN:VEVENT\r\nUID:b\r\nDTSTART;VALUE=DATE:20260103\r\n"
                           "SUMMARY:校慶\r\nEND:VEVENT\r\n"
                           "BEGIN:VEVENT\r\nUID:c\r\nDTSTART;VALUE=DATE:20260107\r\n"
                           "RRULE:FREQ=WEEKLY;COUNT=3\r\nSUMMARY:社團\r\nEND:VEVENT\r\n"
                           "END:VCALENDAR\r\n";
    const TDayEdits site = {{1, 1, dtHoliday, QStringLiteral("開國紀念日")},
                            {1, 7, dtCustom, QStringLiteral("段考")}};
    const QString toListed = QStringLiteral("休假日 → 列舉日 (這天改響列舉日的鈴)");
    // The types of 1 and 3 January change from day off to listed day, and the remarks of the 1st
    // and 7th are replaced. The summary therefore counts 2 and 2, but only 3 days, because the 1st
    // is in both groups.
    QTest::newRow("events as listed days over a holiday and a weekend")
        << site << ics << int(dtCustom)
        << QStringList{QStringLiteral("2026-01-01: %1、取代本校的說明「開國紀念日」").arg(toListed),
                       QStringLiteral("2026-01-03: ") + toListed,
                       QStringLiteral("2026-01-07: 取代本校的說明「段考」")}
        << QStringLiteral("其中 3 天會覆蓋本校自己的設定:休假日改為列舉日 2 天,取代本校的說明 2 則")
        << 5;
    // 3 January is missing from the overwrites here: it stays a day off and loses only the
    // weekend's remark. 1 January stays a day off too, but its remark belongs to the site.
    QTest::newRow("a weekly event as holidays over an exam day")
        << site << ics << int(dtHoliday)
        << QStringList{QStringLiteral("2026-01-01: 取代本校的說明「開國紀念日」"),
                       QStringLiteral("2026-01-07: 列舉日 → 休假日 (這天改響休假日的鈴)、"
                                      "取代本校的說明「段考」")}
        << QStringLiteral("其中 2 天會覆蓋本校自己的設定:列舉日改為休假日 1 天,取代本校的說明 2 則")
        << 5;
    // The codes differ between the formats: 2 is a day off in the government's file but a listed
    // day in a plain CSV. A site that mixes them up sees it in the overwrites, as on 1 January
    // here.
    QTest::newRow("a site's CSV written with the government's codes")
        << site << QByteArray("date,type,remark\n2026-01-01,2,元旦\n2026-01-07,0,\n")
        << int(dtHoliday)
        << QStringList{QStringLiteral("2026-01-01: %1、取代本校的說明「開國紀念日」").arg(toListed),
                       QStringLiteral("2026-01-07: 列舉日 → 工作日 (這天改響工作日的鈴)、"
                                      "取代本校的說明「段考」")}
        << QStringLiteral("其中 2 天會覆蓋本校自己的設定:休假日改為列舉日 1 天,"
                          "列舉日改為工作日 1 天,取代本校的說明 2 則")
        << 2;
    // The site's own day off becomes a work day: its bells ring, which the remark alone hides.
    QTest::newRow("the government calendar over the site's own day off")
        << TDayEdits{{1, 5, dtHoliday, QStringLiteral("校慶補假")}}
        << ReadAll(Calendar("gov2026-utf8bom.csv")) << int(dtHoliday)
        << QStringList{QStringLiteral("2026-01-05: 休假日 → 工作日 (這天改響工作日的鈴)、"
                                      "取代本校的說明「校慶補假」")}
        << QStringLiteral("其中 1 天會覆蓋本校自己的設定:休假日改為工作日 1 天,取代本校的說明 1 則")
        << 6;
    // Without a remark it is the site's all the same: a weekday off that the calendar makes a
    // work day is asked about; the calendar's own weekend changes are not.
    QTest::newRow("the government calendar over a day off without a remark")
        << TDayEdits{{1, 5, dtHoliday, QString()}} << ReadAll(Calendar("gov2026-utf8bom.csv"))
        << int(dtHoliday)
        << QStringList{QStringLiteral("2026-01-05: 休假日 → 工作日 (這天改響工作日的鈴)")}
        << QStringLiteral("其中 1 天會覆蓋本校自己的設定:休假日改為工作日 1 天") << 6;
    // The same file without any edits by the site. Its 5 changes overwrite nothing, although two
    // of them replace the weekend's remark with a holiday's and one makes a Saturday a work day.
    QTest::newRow("the government calendar over an untouched plan")
        << TDayEdits{} << ReadAll(Calendar("gov2026-utf8bom.csv")) << int(dtHoliday)
        << QStringList{} << QString() << 5;
}

void TestCalendarImport::overwritesOfTheSitesDays()
{
    QFETCH(TDayEdits, site);
    QFETCH(QByteArray, source);
    QFETCH(int, eventType);
    QFETCH(QStringList, overwrites);
    QFETCH(QString, summary);
    QFETCH(int, changes);
    const TCalendarImport import = PreviewBytes(source, ByHand(site), TImportOptions{eventType});
    QVERIFY2(import.Ok(), qPrintable(import.Error));
    QCOMPARE(int(import.Changes.size()), changes);
    // Collects the changes that have something to say; an empty OverwriteText means that nothing
    // of the site's own is lost. The order of the changes is kept, so the list is in date order.
    QStringList found;
    for (const TPlanChange &change : import.Changes)
        if (const QString text = OverwriteText(change); !text.isEmpty())
            found << change.Date.toString(Qt::ISODate) + QStringLiteral(": ") + text;
    QCOMPARE(found, overwrites);
    // The count and the texts must agree, otherwise the summary would speak of days that the list
    // does not show.
    QCOMPARE(import.Counts().Overwrites, overwrites.size());
    // The summary counts each change of day type apart; none is said when nothing is overwritten.
    QCOMPARE(OverwriteSummary(import), summary);
}

void TestCalendarImport::eventsOfOneDateShareIt()
{
    // Two events on one Monday, a weekly rule with one date excluded and one running into the
    // next year: only 2026's dates count, the excluded one is left alone, and so is the date of
    // a cancelled event.
    const QByteArray ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
                           "BEGIN:VEVENT\r\nUID:a\r\nDTSTART;VALUE=DATE:20261214\r\n"
                           "SUMMARY:期末考\r\nEND:VEVENT\r\n"
                           "BEGIN:VEVENT\r\nUID:b\r\nDTSTART;VALUE=DATE:20261207\r\n"
                           "RRULE:FREQ=WEEKLY;COUNT=5\r\nEXDATE;VALUE=DATE:20261221\r\n"
                           "SUMMARY:社團\r\nEND:VEVENT\r\n"
                           "BEGIN:VEVENT\r\nUID:c\r\nDTSTART;VALUE=DATE:20261208\r\n"
                           "STATUS:CANCELLED\r\nSUMMARY:停課\r\nEND:VEVENT\r\n"
                           "BEGIN:VEVENT\r\nUID:d\r\nDTSTART;VALUE=DATE:20261209\r\n"
                           "SUMMARY:校外教學\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    // A hand-edited profile whose place of 9 December holds another date: that record stays.
    Profile profile = Profile2026();
    const TSlot slot = SlotOfDate(2026, 12, 9);
    // Puts the record of 10 December into the place that belongs to the 9th, so the event of 9
    // December finds no record of its own date there.
    profile.Plan.PlaceRecord(slot.Column, slot.Row, TDateStamp(2026, 12, 10, 4, dtWork));
    const TCalendarImport import = PreviewBytes(ics, profile);
    QVERIFY2(import.Ok(), qPrintable(import.Error));
    // The weekly rule gives 7, 14, 21 and 28 December and 4 January. The 21st is excluded but
    // still counts among the five, so the 28th remains. The 14th is shared with the exam, and the
    // remarks are joined in the order of the file.
    QCOMPARE(ChangeLines(import),
             QStringList({QStringLiteral("2026-12-07 一 工作日 -> 休假日 「」 -> 「社團」"),
                          QStringLiteral("2026-12-14 一 工作日 -> 休假日 「」 -> 「期末考、社團」"),
                          QStringLiteral("2026-12-28 一 工作日 -> 休假日 「」 -> 「社團」")}));
    // The rule's occurrence on 4 January 2027 is not reported as outside the year.
    QCOMPARE(import.OutsideDates, 0);
    // 9 December is reported as unplaced instead of being changed or silently lost.
    QCOMPARE(import.Unplaced, QList<QDate>{QDate(2026, 12, 9)});
}

void TestCalendarImport::ruleBegunCenturiesAgoReachesTheYear()
{
    // Stepping from 1700 one day at a time would take far more steps than a calendar needs.
    const TCalendarImport import = PreviewBytes("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
                                                "BEGIN:VEVENT\r\nUID:a\r\n"
                                                "DTSTART;VALUE=DATE:17000105\r\n"
                                                "RRULE:FREQ=DAILY\r\nSUMMARY:x\r\n"
                                                "END:VEVENT\r\nEND:VCALENDAR\r\n",
                                                Profile2026());
    QVERIFY2(import.Ok(), qPrintable(import.Error));
    // A daily rule without an end touches each date of 2026. Of the 365 changes, 261 weekdays also
    // change their type; the 104 weekend days already are days off and get only a new remark.
    QCOMPARE(int(import.Changes.size()), 365);
    QCOMPARE(import.Counts().RemarkOnly, 104); // the weekends
    QCOMPARE(import.OutsideDates, 0);
}

void TestCalendarImport::overridesExtraDatesAndDurations()
{
    // A weekly Monday club: the second meeting cancelled, the third moved to Wednesday, one more
    // added by RDATE on a Friday. Two events given in hours cover every date they touch; none
    // marks the dates their occurrences left.
    const QByteArray ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
                           "BEGIN:VEVENT\r\nUID:club\r\nDTSTART;VALUE=DATE:20260302\r\n"
                           "RRULE:FREQ=WEEKLY;COUNT=4\r\nRDATE;VALUE=DATE:20260320\r\n"
                           "SUMMARY:社團\r\nEND:VEVENT\r\n"
                           "BEGIN:VEVENT\r\nUID:club\r\nRECURRENCE-ID;VALUE=DATE:20260309\r\n"
                           "DTSTART;VALUE=DATE:20260309\r\nSTATUS:CANCELLED\r\n"
                           "SUMMARY:社團\r\nEND:VEVENT\r\n"
                           "BEGIN:VEVENT\r\nUID:club\r\nRECURRENCE-ID;VALUE=DATE:20260316\r\n"
                           "DTSTART;VALUE=DATE:20260318\r\nSUMMARY:社團(改期)\r\nEND:VEVENT\r\n"
                           "BEGIN:VEVENT\r\nUID:trip\r\nDTSTART;VALUE=DATE:20260406\r\n"
                           "DURATION:PT48H\r\nSUMMARY:畢業旅行\r\nEND:VEVENT\r\n"
                           "BEGIN:VEVENT\r\nUID:camp\r\nDTSTART;VALUE=DATE:20260413\r\n"
                           "DURATION:P1DT1H\r\nSUMMARY:營隊\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    const TCalendarImport import = PreviewBytes(ics, Profile2026());
    QVERIFY2(import.Ok(), qPrintable(import.Error));
    // The rule gives 2, 9, 16 and 23 March. The 9th is cancelled, the 16th appears as the 18th,
    // and the 20th comes from the extra date. 48 hours from 6 April fill two dates; 25 hours from
    // 13 April reach into the 14th, which then counts as a whole.
    QCOMPARE(ChangeLines(import),
             QStringList({QStringLiteral("2026-03-02 一 工作日 -> 休假日 「」 -> 「社團」"),
                          QStringLiteral("2026-03-18 三 工作日 -> 休假日 「」 -> 「社團(改期)」"),
                          QStringLiteral("2026-03-20 五 工作日 -> 休假日 「」 -> 「社團」"),
                          QStringLiteral("2026-03-23 一 工作日 -> 休假日 「」 -> 「社團」"),
                          QStringLiteral("2026-04-06 一 工作日 -> 休假日 「」 -> 「畢業旅行」"),
                          QStringLiteral("2026-04-07 二 工作日 -> 休假日 「」 -> 「畢業旅行」"),
                          QStringLiteral("2026-04-13 一 工作日 -> 休假日 「」 -> 「營隊」"),
                          QStringLiteral("2026-04-14 二 工作日 -> 休假日 「」 -> 「營隊」")}));
}

void TestCalendarImport::manyRulesThatNeverMatch()
{
    // Each rule is searched to the end of the year, not for centuries beyond it: thousands of
    // them leave the one event that marks a date.
    QByteArray ics = RepeatedEvents(3000, "20260105", "RRULE:FREQ=DAILY;INTERVAL=7;BYDAY=TU\r\n");
    // The closing line occurs once, so exactly one event is added, behind all the rules that find
    // nothing.
    ics.replace("END:VCALENDAR", "BEGIN:VEVENT\r\nUID:x\r\nDTSTART;VALUE=DATE:20260310\r\n"
                                 "END:VEVENT\r\nEND:VCALENDAR");
    // From 5 January on, each rule has 52 Mondays to look at within 2026. For 3000 rules that is
    // 156000, still below the 200000 at which refusedSources expects a refusal.
    const TCalendarImport import = PreviewBytes(ics, Profile2026());
    QVERIFY2(import.Ok(), qPrintable(import.Error));
    QCOMPARE(int(import.Changes.size()), 1);
}

void TestCalendarImport::manyOverridesOfOneUid()
{
    // Thousands of weekly events of one UID and thousands of overrides that move their
    // occurrences: every event leaves out what they replace (looked up, not copied per event).
    QByteArray ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
    // Each of these events falls on 5 and 12 January, the two occurrences COUNT=2 allows.
    for (int i = 0; i < 3000; ++i)
        ics += "BEGIN:VEVENT\r\nUID:same\r\nDTSTART;VALUE=DATE:20260105\r\n"
               "RRULE:FREQ=WEEKLY;COUNT=2\r\nEND:VEVENT\r\n";
    // The overrides replace 12 January and 19 January in turn. The 19th is no occurrence of any of
    // the events, so those must do no harm; all of them move to 2 March.
    for (int i = 0; i < 3000; ++i)
        ics += "BEGIN:VEVENT\r\nUID:same\r\nRECURRENCE-ID;VALUE=DATE:" +
               QDate(2026, 1, 12).addDays(7 * (i % 2)).toString("yyyyMMdd").toLatin1() +
               "\r\nDTSTART;VALUE=DATE:20260302\r\nEND:VEVENT\r\n";
    ics += "END:VCALENDAR\r\n";
    const TCalendarImport import = PreviewBytes(ics, Profile2026());
    QVERIFY2(import.Ok(), qPrintable(import.Error));
    // 5 January and the overrides' 2 March; 12 January replaced.
    QCOMPARE(int(import.Changes.size()), 2);
}

void TestCalendarImport::manyEventsOnOneDate()
{
    // Many events of one date share it, each remark once, in the file's order; a long event
    // reaching over the year's ends is counted outside without being listed date by date.
    QByteArray ics = RepeatedEvents(3000, "20260105", "SUMMARY:a\r\n");
    // The pattern includes the end of the calendar, so it fits the last event only. That one gets
    // the remark b, and the long event follows it with the remark a once more.
    ics.replace("SUMMARY:a\r\nEND:VEVENT\r\nEND:VCALENDAR",
                "SUMMARY:b\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nUID:long\r\n"
                "DTSTART;VALUE=DATE:20200101\r\nDURATION:P3650D\r\nSUMMARY:a\r\n"
                "END:VEVENT\r\nEND:VCALENDAR");
    const TCalendarImport import = PreviewBytes(ics, Profile2026());
    QVERIFY2(import.Ok(), qPrintable(import.Error));
    QCOMPARE(int(import.Changes.size()), 365);
    // All dates of the year change, so index 4 is 5 January. The a of the long event is already
    // there and is not added after b.
    QCOMPARE(import.Changes[4].NewRemark, QStringLiteral("a、b"));
    // 3650 days from 1 January 2020 end on 28 December 2029. Taking off the 365 of 2026 leaves
    // 3285, spread over the nine other years listed below.
    QCOMPARE(import.OutsideDates, 3650 - 365);
    QCOMPARE(import.OutsideYears,
             (QList<int>{2020, 2021, 2022, 2023, 2024, 2025, 2027, 2028, 2029}));
}

void TestCalendarImport::stationImageEqualsHandMadeProfile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("eventType");
    QTest::addColumn<Profile>("byHand");
    // The same five edits as in GovernmentChanges, but made through the plan directly. The
    // expected profile thus owes nothing to the import.
    QTest::newRow("government CSV") << "gov2026-big5.csv" << int(dtHoliday)
                                    << ByHand({{1, 1, dtHoliday, QStringLiteral("開國紀念日")},
                                               {1, 2, dtHoliday, QStringLiteral("調整放假")},
                                               {1, 10, dtWork, QStringLiteral("補行上班")},
                                               {2, 28, dtHoliday, QStringLiteral("和平紀念日")},
                                               {10, 10, dtHoliday, QStringLiteral("國慶日")}});
    const QString sports = QStringLiteral("全校運動會暨家長日 (上午)");
    QTest::newRow("iCalendar as listed days") << "school2026.ics" << int(dtCustom)
                                              << ByHand({{2, 16, dtCustom, QStringLiteral("春節")},
                                                         {2, 17, dtCustom, QStringLiteral("春節")},
                                                         {2, 18, dtCustom, QStringLiteral("春節")},
                                                         {4, 3, dtCustom, QStringLiteral("兒童節")},
                                                         {5, 1, dtCustom, QStringLiteral("勞動節")},
                                                         {10, 23, dtCustom, sports}});
}

void TestCalendarImport::stationImageEqualsHandMadeProfile()
{
    QFETCH(QString, file);
    QFETCH(int, eventType);
    QFETCH(Profile, byHand);
    // Starts from the same new plan as ByHand does, so any difference found below comes from the
    // import.
    Profile imported = Profile2026();
    const TCalendarImport import =
        PrepareCalendarImport(Calendar(file), imported, TImportOptions{eventType});
    QString error;
    // Preparing has left the profile alone; this call makes the changes. The plan is compared
    // first, because a difference there explains any difference in the blocks.
    QVERIFY2(ApplyCalendarImport(imported, import, &error), qPrintable(error));
    QCOMPARE(imported.Plan, byHand.Plan);
    const StationImage image = BuildStationImage(imported);
    const StationImage expected = BuildStationImage(byHand);
    // Compares what would be written for each block, so an imported calendar must end in the same
    // bytes as one entered by hand.
    for (int i = 0; i < StationBlockCount; ++i)
        QCOMPARE(image[i].WrittenData(), expected[i].WrittenData());
    // Importing again changes nothing more.
    QVERIFY(
        PrepareCalendarImport(Calendar(file), imported, TImportOptions{eventType}).Changes.empty());
}

void TestCalendarImport::applyRefusesAnotherYear()
{
    // The preview itself is good for 2026; only the profile it is applied to has another year. Its
    // dates would have no place in a plan for 2027.
    const TCalendarImport import =
        PrepareCalendarImport(Calendar(QStringLiteral("plain2026.csv")), Profile2026());
    Profile other = NewProfile(2027).value();
    const Profile before = other;
    QString error;
    QVERIFY(!ApplyCalendarImport(other, import, &error));
    // The error has to name the year of the profile, and the comparison below shows that nothing
    // was written before the refusal.
    QVERIFY2(error.contains(QStringLiteral("2027")), qPrintable(error));
    QCOMPARE(other, before);
}

QTEST_GUILESS_MAIN(TestCalendarImport)
#include "tst_calendarimport.moc"
