/*
 * Checks the calendar arithmetic against fixed tables of years and dates: leap years and month
 * lengths, weekdays, the slot a date takes in the year plan, and the range of years a plan
 * accepts. The _data methods feed rows to the test of the same name. The weekday numbering, Sunday
 * 0 to Saturday 6, ties the tests together, as a slot's row modulo 7 must give that same number.
 */
#include "profile/calendar.h"

#include <QDate>
#include <QTest>

class TestCalendar : public QObject
{
    Q_OBJECT
private slots:
    void leapYears_data();
    void leapYears();
    void weekdays_data();
    void weekdays();
    void defaultSlots_data();
    void defaultSlots();
    void planYears();
};

void TestCalendar::leapYears_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("leap");
    QTest::newRow("2000") << 2000 << true;
    QTest::newRow("2004") << 2004 << true;
    // A century is a leap year only when 400 divides it: 1900 and 2100 are not, 2000 is.
    QTest::newRow("1900") << 1900 << false;
    QTest::newRow("2100") << 2100 << false;
    QTest::newRow("2002") << 2002 << false;
}

void TestCalendar::leapYears()
{
    QFETCH(int, year);
    QFETCH(bool, leap);
    QCOMPARE(IsLeapYear(year), leap);
    QCOMPARE(DaysInMonth(year, 2), leap ? 29 : 28);
    // The twelve lengths must add up to the year, which would show a wrong length in a month other
    // than February.
    int days = 0;
    for (int month = 1; month <= 12; ++month)
        days += DaysInMonth(year, month);
    QCOMPARE(days, leap ? 366 : 365);
}

void TestCalendar::weekdays_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("weekday");
    QTest::newRow("1 Jan 2002 Tuesday") << 2002 << 1 << 1 << 2;
    QTest::newRow("1 Jan 2006 Sunday") << 2006 << 1 << 1 << 0;
    QTest::newRow("1 Mar 2100 Monday") << 2100 << 3 << 1 << 1;
    QTest::newRow("29 Feb 2000 Tuesday") << 2000 << 2 << 29 << 2;
    QTest::newRow("31 Dec 9999 Friday") << 9999 << 12 << 31 << 5;
    QTest::newRow("1 Jan 0001 Monday") << 1 << 1 << 1 << 1;
}

void TestCalendar::weekdays()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(int, weekday);
    QCOMPARE(WeekdayOf(year, month, day), weekday);
    // The same as Qt's own calendar, whose Monday is 1 and Sunday 7.
    QCOMPARE(WeekdayOf(year, month, day), QDate(year, month, day).dayOfWeek() % 7);
}

void TestCalendar::defaultSlots_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("row");
    // A month that begins on a Sunday starts in row 7, not 0: 1 January 2006 is in row 7, so the
    // 31st is in row 7 + 30 = 37.
    QTest::newRow("1 Jan 2006") << 2006 << 1 << 1 << 7;
    QTest::newRow("31 Jan 2006") << 2006 << 1 << 31 << 37;
    QTest::newRow("1 Jan 2002") << 2002 << 1 << 1 << 2;
    QTest::newRow("31 Dec 2002") << 2002 << 12 << 31 << 37;
    QTest::newRow("1 Feb 2010") << 2010 << 2 << 1 << 1;
    QTest::newRow("28 Feb 2015") << 2015 << 2 << 28 << 34;
}

void TestCalendar::defaultSlots()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(int, row);
    QCOMPARE(SlotOfDate(year, month, day), (TSlot{month, row}));
    QCOMPARE(row % 7, WeekdayOf(year, month, day));
}

void TestCalendar::planYears()
{
    QVERIFY(CheckPlanYear(1).isEmpty());
    QVERIFY(CheckPlanYear(9999).isEmpty());
    QVERIFY(CheckPlanYear(0).contains(QLatin1String("0")));
    QVERIFY(!CheckPlanYear(10000).isEmpty());
    QVERIFY(!CheckPlanYear(-5).isEmpty());
    // The cast comes before the shift, as 1 << 40 does not fit an int.
    QVERIFY(!CheckPlanYear(qint64(1) << 40).isEmpty());
}

QTEST_GUILESS_MAIN(TestCalendar)
#include "tst_calendar.moc"
