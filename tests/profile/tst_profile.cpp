/*
 * Checks the profile held in memory: a new year's default plan, the alarms and chime hours, edits
 * of single days, the change to another year, and the helpers that make titles and read or write
 * alarm times. Most tests start from NewProfile, whose result is empty for a refused year, and
 * then compare the plan slot by slot or as a whole. A slot is a month's column, 1 to 12, and a row
 * from 1 to 37, where the row modulo 7 is the weekday.
 */
#include "profile/profile.h"

#include <QTest>

class TestProfile : public QObject
{
    Q_OBJECT
private slots:
    void newProfile();
    void marksBeyondDefault_data();
    void marksBeyondDefault();
    void newProfileRefusesYears_data();
    void newProfileRefusesYears();
    void defaultPlanLayout_data();
    void defaultPlanLayout();
    void defaultPlanCounts_data();
    void defaultPlanCounts();
    void changeYear();
    void dayTypeAndCaption();
    void placeRecord();
    void datesOfTypeInPlanOrder();
    void chimeHours();
    void titleFromPath_data();
    void titleFromPath();
    void parseAlarmTime_data();
    void parseAlarmTime();
    void formatAlarmTime();
    void timeSeparator_data();
    void timeSeparator();
};

void TestProfile::newProfile()
{
    const auto profile = NewProfile(2002);
    QVERIFY(profile);
    QCOMPARE(profile->Year, 2002);
    QCOMPARE(profile->Title, QStringLiteral("新計劃檔"));
    QVERIFY(profile->Modified);
    QCOMPARE(profile->Plan.Count(), 365);
    // The day's hours chime, the night's not: a new profile passes the pre-send check.
    for (int hour = 0; hour < 24; ++hour)
        QCOMPARE(profile->ChimeHour(hour), hour >= 5 && hour <= 21);
    // Three tables of 32 alarms each; tables are numbered from 0 but alarms from 1, and a new
    // profile has each at its default.
    for (int code = 0; code < 3; ++code)
        for (int number = 1; number <= 32; ++number)
            QCOMPARE(profile->Alarm(code, number), TAlarm{});
    QCOMPARE(TAlarm{}.Time, QStringLiteral("00:00"));
    QVERIFY(profile->AlarmTableOf(1));
    // Codes outside 0 to 2 give null here, so a caller with a code from outside must test the
    // result.
    QVERIFY(!profile->AlarmTableOf(3));
    QVERIFY(!profile->AlarmTableOf(-1));
}

void TestProfile::newProfileRefusesYears_data()
{
    QTest::addColumn<qint64>("year");
    QTest::newRow("0") << qint64(0);
    QTest::newRow("-1") << qint64(-1);
    QTest::newRow("10000") << qint64(10000);
    // 1 << 33 has its low 32 bits all zero, so a year cut to an int on the way would no longer
    // appear in the message as 8589934592.
    QTest::newRow("beyond 32 bits") << (qint64(1) << 33);
}

void TestProfile::newProfileRefusesYears()
{
    QFETCH(qint64, year);
    QString error;
    QVERIFY(!NewProfile(year, &error));
    QVERIFY(error.contains(QString::number(year)));

    // The same years given to an existing profile: ChangeYear must refuse before it touches the
    // plan, so the copy taken here still equals the profile afterwards.
    auto profile = *NewProfile(2002);
    profile.Modified = false;
    const Profile before = profile;
    QVERIFY(!profile.ChangeYear(year));
    QCOMPARE(profile, before);
}

void TestProfile::defaultPlanLayout_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<int>("lastRow");
    // The first row is the weekday of the 1st, with 7 for a Sunday; the last row is that plus the
    // month's length less one: 7 + 31 - 1 = 37.
    QTest::newRow("January 2006 from a Sunday") << 2006 << 1 << 7 << 37;
    QTest::newRow("January 2002 from a Tuesday") << 2002 << 1 << 2 << 32;
    QTest::newRow("December 2002") << 2002 << 12 << 7 << 37;
    QTest::newRow("February 2010 from a Monday") << 2010 << 2 << 1 << 28;
    QTest::newRow("February 2015 from a Sunday") << 2015 << 2 << 7 << 34;
    QTest::newRow("February 2000, leap") << 2000 << 2 << 2 << 30;
}

void TestProfile::defaultPlanLayout()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, firstRow);
    QFETCH(int, lastRow);
    const auto profile = NewProfile(year);
    for (int row = 1; row <= TDayPlan::PlanRows; ++row) {
        const TDateStamp *record = profile->Plan.RecordAt(month, row);
        // The rows before the 1st and after the last day hold no record at all, rather than an
        // empty one.
        if (row < firstRow || row > lastRow) {
            QVERIFY2(!record, qPrintable(QString::number(row)));
            continue;
        }
        QVERIFY(record);
        QCOMPARE(record->Year, year);
        QCOMPARE(record->Month, month);
        // In January 2006, row 7 holds day 1 and row 37 holds day 31.
        QCOMPARE(record->Day, row - firstRow + 1);
        // Row 7 gives 0, a Sunday, and row 6 gives 6, a Saturday, so weekends keep to the same
        // rows in each month.
        QCOMPARE(record->DayOfWeek, row % 7);
        const bool weekend = record->DayOfWeek == 0 || record->DayOfWeek == 6;
        QCOMPARE(record->DayType, weekend ? int(dtHoliday) : int(dtWork));
        QCOMPARE(record->Caption, weekend ? QStringLiteral("週休二日") : QString());
    }
}

void TestProfile::defaultPlanCounts_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("work");
    QTest::addColumn<int>("holiday");
    // 365 days are 52 weeks and one day. 2002 begins on a Tuesday, so the extra day is a work day:
    // 52 * 5 + 1 = 261 and 52 * 2 = 104.
    QTest::newRow("2002") << 2002 << 261 << 104;
    // 2028 is a leap year that begins on a Saturday: the two days over 52 weeks are a Saturday and
    // a Sunday, hence 104 + 2 = 106 holidays.
    QTest::newRow("2028") << 2028 << 260 << 106;
}

void TestProfile::defaultPlanCounts()
{
    QFETCH(int, year);
    QFETCH(int, work);
    QFETCH(int, holiday);
    const TDayTypeCounts counts = CountDayTypes(NewProfile(year)->Plan);
    QCOMPARE(counts.Work, work);
    QCOMPARE(counts.Holiday, holiday);
    QCOMPARE(counts.Custom, 0);
}

void TestProfile::changeYear()
{
    auto profile = *NewProfile(2002);
    profile.Plan.SetDayType(1, 2, dtCustom);
    profile.Plan.SetCaption(1, 2, QStringLiteral("元旦"));
    // December 2002 begins in row 7, so row 1 is empty by default; the record put there must go
    // when the plan is built anew.
    profile.Plan.PlaceRecord(12, 1, TDateStamp(2002, 12, 99, 1, 7));
    profile.Alarm(1, 5).Active = true;
    profile.SetChimeHour(3, false);
    profile.Modified = false;

    // Even the year the profile already has rebuilds the plan and marks the profile modified: the
    // edits of days are lost, while alarms and chime hours stay.
    QVERIFY(profile.ChangeYear(2002));
    QVERIFY(profile.Modified);
    QCOMPARE(profile.Plan, NewProfile(2002)->Plan);
    QVERIFY(profile.Alarm(1, 5).Active);
    QVERIFY(!profile.ChimeHour(3));

    QVERIFY(profile.ChangeYear(2006));
    QCOMPARE(profile.Year, 2006);
    // 1 January moves from row 2 in 2002 to row 7 in 2006; the old slot must be left empty, not
    // hold the earlier year's record.
    QCOMPARE(profile.Plan.RecordAt(1, 7)->Day, 1);
    QVERIFY(!profile.Plan.RecordAt(1, 2));
}

void TestProfile::dayTypeAndCaption()
{
    auto profile = *NewProfile(2002);
    // A copy to compare with: the next four calls aim at an empty slot or outside the plan, and
    // must neither create a record nor change one.
    const TDayPlan before = profile.Plan;
    profile.Plan.SetDayType(1, 1, dtCustom); // 1 January 2002 is in row 2: row 1 is empty
    profile.Plan.SetCaption(1, 1, QStringLiteral("x"));
    profile.Plan.SetDayType(13, 1, dtCustom);
    profile.Plan.SetCaption(0, 0, QStringLiteral("x"));
    QCOMPARE(profile.Plan, before);

    profile.Modified = false;
    profile.Plan.SetDayType(1, 2, dtCustom);
    profile.Plan.SetCaption(1, 2, QStringLiteral("開學"));
    QCOMPARE(profile.Plan.RecordAt(1, 2)->DayType, int(dtCustom));
    QCOMPARE(profile.Plan.RecordAt(1, 2)->Caption, QStringLiteral("開學"));
    QVERIFY(!profile.Modified); // the editor, not the model, marks its commands
}

void TestProfile::placeRecord()
{
    TDayPlan plan;
    QVERIFY(plan.PlaceRecord(3, 4, TDateStamp(2002, 3, 1, 5, 1)));
    // A second record for a taken slot replaces the first, so the count stays at one.
    QVERIFY(plan.PlaceRecord(3, 4, TDateStamp(2002, 3, 2, 6, 2)));
    QCOMPARE(plan.Count(), 1);
    QCOMPARE(plan.RecordAt(3, 4)->Day, 2);
    QCOMPARE(plan.RecordAt(3, 4)->Caption, QString());
    QVERIFY(!plan.PlaceRecord(0, 4, TDateStamp()));
    QVERIFY(!plan.PlaceRecord(13, 4, TDateStamp()));
    // Row 37 is the last: a month of 31 days that begins on a Sunday ends there, so 38 is refused.
    QVERIFY(!plan.PlaceRecord(1, 38, TDateStamp()));
    QVERIFY(!plan.RecordAt(1, 38));
    plan.ClearPlan();
    QCOMPARE(plan.Count(), 0);
}

void TestProfile::datesOfTypeInPlanOrder()
{
    TDayPlan plan;
    // Placed out of order on purpose: the list must come back by column and then by row, so days 1
    // and 29 of January precede 11 February.
    plan.PlaceRecord(2, 1, TDateStamp(2002, 2, 11, 1, 1));
    plan.PlaceRecord(1, 30, TDateStamp(2002, 1, 29, 2, 1));
    plan.PlaceRecord(1, 3, TDateStamp(2002, 1, 2, 3, 2));
    plan.PlaceRecord(1, 2, TDateStamp(2002, 1, 1, 2, 1));
    const auto holidays = plan.DatesOfType(dtHoliday);
    QCOMPARE(holidays.size(), size_t(3));
    QCOMPARE(holidays[0]->Day, 1);
    QCOMPARE(holidays[1]->Day, 29);
    QCOMPARE(holidays[2]->Day, 11);
    QCOMPARE(plan.DatesOfType(dtCustom).size(), size_t(1));
    QCOMPARE(plan.DatesOfType(dtWork).size(), size_t(0));

    plan.PlaceRecord(5, 5, TDateStamp(2002, 5, 5, 0, 9)); // an unknown code counts as a work day
    QCOMPARE(CountDayTypes(plan).Work, 1);
    // The name falls back in the same way as the count does.
    QCOMPARE(DayTypeName(9), QStringLiteral("工作日"));
}

void TestProfile::chimeHours()
{
    auto profile = *NewProfile(2002);
    profile.SetAllChimeHours();
    // Hour 7 alone is off when the toggle comes, so it alone is on afterwards; this shows that
    // each hour is inverted by itself rather than all set to one value.
    profile.SetChimeHour(7, false);
    profile.ToggleAllChimeHours();
    for (int hour = 0; hour < 24; ++hour)
        QCOMPARE(profile.ChimeHour(hour), hour == 7);
    profile.SetAllChimeHours();
    for (int hour = 0; hour < 24; ++hour)
        QVERIFY(profile.ChimeHour(hour));
}

void TestProfile::titleFromPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    // Only the last extension goes, and dots in the folder's name do not count, so school.2003.xml
    // keeps its .2003.
    QTest::newRow("two dots") << "plans/school.2003.xml"
                              << "school.2003";
    QTest::newRow("xml inside") << "plans/x.xmlfoo.xml"
                                << "x.xmlfoo";
    QTest::newRow("no extension") << "plans/noext"
                                  << "noext";
    QTest::newRow("dotted folder") << "/tmp/a.b/plan"
                                   << "plan";
    // The extension is recognised in capitals too.
    QTest::newRow("chinese") << QStringLiteral("/home/u/大門.XML") << QStringLiteral("大門");
}

void TestProfile::titleFromPath()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(TitleFromPath(path), title);
}

void TestProfile::parseAlarmTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::newRow("07:05") << "07:05" << true << 7 << 5;
    QTest::newRow("7:5") << "7:5" << true << 7 << 5;
    // Seconds may be given but are dropped from the result; they must still be in range, as the
    // row with 60 shows.
    QTest::newRow("seconds") << "07:05:30" << true << 7 << 5;
    QTest::newRow("blanks") << " 23:59 " << true << 23 << 59;
    QTest::newRow("24:00") << "24:00" << false << 0 << 0;
    QTest::newRow("12:60") << "12:60" << false << 0 << 0;
    QTest::newRow("seconds 60") << "12:00:60" << false << 0 << 0;
    QTest::newRow("abc") << "abc" << false << 0 << 0;
    QTest::newRow("empty") << "" << false << 0 << 0;
    // A part has one or two digits: 7 and 07 are read, 007 is not.
    QTest::newRow("three digits") << "007:05" << false << 0 << 0;
    QTest::newRow("sign") << "+7:05" << false << 0 << 0;
    QTest::newRow("too many parts") << "1:2:3:4" << false << 0 << 0;
    QTest::newRow("other separator") << "07.05" << false << 0 << 0;
    // The first digit is U+FF17's neighbour U+FF10, a digit to Unicode but not one of the ASCII
    // digits a time is made of.
    QTest::newRow("fullwidth digits") << QStringLiteral("０7:05") << false << 0 << 0;
}

void TestProfile::parseAlarmTime()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, hour);
    QFETCH(int, minute);
    const auto time = ParseAlarmTime(text, QStringLiteral(":"));
    QCOMPARE(time.has_value(), valid);
    // The hour and minute of a refused row are mere fillers and are not compared.
    if (valid)
        QCOMPARE(*time, (TAlarmTime{hour, minute}));
}

void TestProfile::formatAlarmTime()
{
    // Hour and minute are padded to two digits, whatever the separator.
    QCOMPARE(FormatAlarmTime(7, 5, QStringLiteral(":")), QStringLiteral("07:05"));
    QCOMPARE(FormatAlarmTime(23, 0, QStringLiteral(".")), QStringLiteral("23.00"));
    // A time written under one separator parses only under the same one.
    QVERIFY(ParseAlarmTime(QStringLiteral("23.00"), QStringLiteral(".")));
    QVERIFY(!ParseAlarmTime(QStringLiteral("23.00"), QStringLiteral(":")));
}

void TestProfile::timeSeparator_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("separator");
    QTest::newRow("zh_TW") << "zh_TW"
                           << ":";
    QTest::newRow("en_US") << "en_US"
                           << ":";
    QTest::newRow("C") << "C"
                       << ":";
}

void TestProfile::timeSeparator()
{
    QFETCH(QString, locale);
    QFETCH(QString, separator);
    QCOMPARE(TimeSeparator(QLocale(locale)), separator);
}

void TestProfile::marksBeyondDefault_data()
{
    // 2002-01-01 is a Tuesday (column 1, row 2); 2002-01-05 a Saturday (row 6).
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QList<int>>("marks"); // holidays, listed, work days, remarks
    // Row 0 is no slot of the plan: it tells the test to leave the new profile unedited.
    QTest::newRow("the default plan") << 0 << 0 << QString() << QList<int>{0, 0, 0, 0};
    QTest::newRow("a holiday on a weekday")
        << 2 << int(dtHoliday) << QString() << QList<int>{1, 0, 0, 0};
    // One day can count twice: here as a listed day and for its remark.
    QTest::newRow("a listed day with a remark")
        << 2 << int(dtCustom) << QStringLiteral("考試") << QList<int>{0, 1, 0, 1};
    // A Saturday is a holiday by default, so making it a work day is the mark; its caption is
    // still the default one and counts as no remark.
    QTest::newRow("a Saturday made a work day")
        << 6 << int(dtWork) << QStringLiteral("週休二日") << QList<int>{0, 0, 1, 0};
    // The English word counts as the weekend's own caption as well, so a plan that holds it shows
    // no remark.
    QTest::newRow("the weekend remark written in English")
        << 6 << int(dtHoliday) << QStringLiteral("Weekend") << QList<int>{0, 0, 0, 0};
    QTest::newRow("another remark on a Saturday")
        << 6 << int(dtHoliday) << QStringLiteral("校慶") << QList<int>{0, 0, 0, 1};
}

void TestProfile::marksBeyondDefault()
{
    QFETCH(int, row);
    QFETCH(int, type);
    QFETCH(QString, caption);
    QFETCH(QList<int>, marks);
    Profile profile = *NewProfile(2002);
    if (row > 0) {
        profile.Plan.SetDayType(1, row, type);
        profile.Plan.SetCaption(1, row, caption);
    }
    const TPlanMarks found = MarksBeyondDefault(profile.Plan, profile.Year);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE((QList<int>{found.Holidays, found.Listed, found.WorkDays, found.Remarks}), marks);
}

QTEST_GUILESS_MAIN(TestProfile)
#include "tst_profile.moc"
