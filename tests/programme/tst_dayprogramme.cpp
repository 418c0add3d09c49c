/*
 * Checks that the programme worked out for a date agrees with what a station would ring from the
 * image built of the same profile. One fixture feeds both paths: DayProgramme gives the alarms of
 * a date directly, while StationRings finds them by reading the image blocks. Both results are put
 * into the same text form, such as "0800 81", so that plain list comparison covers time, sound,
 * relay and order. A data-driven test then pins exact results for chosen dates, and a last one
 * covers dates that must be refused.
 */
#include "frames/ascp2.h"
#include "programme/dayprogramme.h"
#include "programme/stationimage.h"

#include <QTest>

namespace {

// A leap year with holidays, listed days, a record of an unknown day type, dates without a
// record, and alarms out of order, at equal times, at the day's edges, inactive and unparsable.
Profile Fixture()
{
    Profile profile = *NewProfile(2024);
    const TSlot newYear = SlotOfDate(2024, 1, 1);
    profile.Plan.SetDayType(newYear.Column, newYear.Row, dtHoliday);
    profile.Plan.SetCaption(newYear.Column, newYear.Row, QStringLiteral("元旦"));
    const TSlot leap = SlotOfDate(2024, 2, 29);
    profile.Plan.SetDayType(leap.Column, leap.Row, dtCustom);
    profile.Plan.SetCaption(leap.Column, leap.Row, QStringLiteral("校慶"));
    const TSlot odd = SlotOfDate(2024, 3, 5);
    profile.Plan.SetDayType(odd.Column, odd.Row, 5);
    const TSlot gone = SlotOfDate(2024, 4, 2);
    profile.Plan.RemoveRecord(gone.Column, gone.Row);
    const TSlot lastDay = SlotOfDate(2024, 12, 31);
    profile.Plan.SetDayType(lastDay.Column, lastDay.Row, dtCustom);

    // Cleared first, so that the chime hours are exactly the four set below, whatever a new
    // profile starts with.
    profile.Chime.fill(false);
    for (int hour : {0, 7, 12, 23})
        profile.SetChimeHour(hour, true);
    auto set = [&](int code, int number, const char *time, int sound, bool relay, bool active) {
        profile.SetAlarm(
            code, number,
            {active, QString::fromLatin1(time), sound, relay, QStringLiteral("鈴 %1").arg(number)});
    };
    set(dtWork, 1, "12:00", 3, false, true);
    set(dtWork, 2, "08:00", 1, true, true);
    set(dtWork, 3, "08:00", 2, false, true); // the same time: table order stays
    set(dtWork, 4, "23:59", 127, true, true);
    set(dtWork, 5, "00:00", 0, false, true);
    set(dtWork, 6, "25:00", 4, false, true); // no time: never sent
    set(dtWork, 7, "09:00", 5, false, false);
    set(dtHoliday, 32, "10:30", 6, false, true);
    set(dtCustom, 1, "7:5", 7, true, true);
    set(dtCustom, 2, "abc", 8, false, true);
    return profile;
}

// What a station holding image rings on a date: the date's table from the two lists, then the
// time and attribute lists of that table, in time order.
QStringList StationRings(const StationImage &image, const QDate &date)
{
    // The key has the form MMDD, so 29 February becomes "0229".
    const QByteArray monthDay = QByteArray::number(date.month()).rightJustified(2, '0') +
                                QByteArray::number(date.day()).rightJustified(2, '0');
    auto holds = [&](const ImageBlock &block) {
        // Steps by whole entries of four characters, so a match can't straddle two neighbouring
        // dates.
        for (qsizetype at = 0; at < block.Content.size(); at += 4)
            if (block.Content.mid(at, 4) == monthDay)
                return true;
        return false;
    };
    // Block 1 is asked before block 2, and a date in neither list falls to table 0.
    const int table = holds(image[1]) ? 1 : holds(image[2]) ? 2 : 0;
    // Table n has its times in block 3 + n and its attributes in block 6 + n. Entry i takes four
    // characters of the first and two of the second, so entry 2 starts at 8 and at 4.
    const QByteArray &times = image[3 + table].Content;
    const QByteArray &attributes = image[6 + table].Content;
    QStringList rings;
    for (qsizetype i = 0; i * 4 < times.size(); ++i)
        rings << QString::fromLatin1(times.mid(i * 4, 4) + ' ' + attributes.mid(i * 2, 2));
    // Compares the time alone and keeps equal times in table order: "0800 81" stays ahead of "0800
    // 02", which a sort on the whole text would swap.
    std::stable_sort(rings.begin(), rings.end(),
                     [](const QString &a, const QString &b) { return a.left(4) < b.left(4); });
    return rings;
}

// Keeps the order of day.Alarms, so that the comparison tests the order too. Each alarm here must
// have a time, as it is dereferenced. The relay is bit 7 above the sound: sound 1 with relay gives
// 81, and 127 with relay gives FF.
QStringList ProgrammeRings(const TDayProgramme &day)
{
    QStringList rings;
    for (const TDayAlarm &alarm : day.Alarms)
        rings << QStringLiteral("%1%2 %3")
                     .arg(alarm.Time->Hour, 2, 10, QLatin1Char('0'))
                     .arg(alarm.Time->Minute, 2, 10, QLatin1Char('0'))
                     .arg(QString::fromLatin1(
                         HexDigits(alarm.Alarm.Sound | (alarm.Alarm.Relay ? 0x80 : 0), 2)));
    return rings;
}

} // namespace

class TestDayProgramme : public QObject
{
    Q_OBJECT
private slots:
    void everyDateRingsAsTheImage();
    void dates_data();
    void dates();
    void dateOutsideTheYear();
};

void TestDayProgramme::everyDateRingsAsTheImage()
{
    const Profile profile = Fixture();
    QVERIFY(CheckStationImage(profile).isEmpty());
    const StationImage image = BuildStationImage(profile);
    // The block is hex text with bit h standing for hour h; hours 0, 7, 12 and 23 make 0x801081.
    const qint64 chimeBits = image[0].Content.toLongLong(nullptr, 16);
    int days = 0;
    for (QDate date(2024, 1, 1); date.year() == 2024; date = date.addDays(1), ++days) {
        QVERIFY(CheckProgrammeDate(profile, date).isEmpty());
        const TDayProgramme day = DayProgramme(profile, date);
        QCOMPARE(ProgrammeRings(day), StationRings(image, date));
        qint64 bits = 0;
        for (int hour : day.ChimeHours)
            bits |= qint64(1) << hour;
        QCOMPARE(bits, chimeBits);
    }
    // Shows that the loop went through the whole leap year.
    QCOMPARE(days, 366);
}

void TestDayProgramme::dates_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("recordType"); // -1: no record
    QTest::addColumn<QString>("remark");
    QTest::addColumn<int>("table");
    QTest::addColumn<QStringList>("rings");
    QTest::addColumn<QList<int>>("unsent");

    // Alarms 5, 2, 3, 1 and 4 by time. Alarm 6 has no valid time and is expected in unsent;
    // inactive alarm 7 appears in neither list.
    const QStringList work{"0000 00", "0800 81", "0800 02", "1200 03", "2359 FF"};
    QTest::newRow("work day") << QDate(2024, 1, 2) << 0 << QString() << 0 << work << QList<int>{6};
    // The fixture leaves this Saturday alone, so its type and remark come from the new profile.
    QTest::newRow("weekend holiday") << QDate(2024, 1, 6) << 1 << QStringLiteral("週休二日") << 1
                                     << QStringList{"1030 06"} << QList<int>{};
    QTest::newRow("holiday with remark") << QDate(2024, 1, 1) << 1 << QStringLiteral("元旦") << 1
                                         << QStringList{"1030 06"} << QList<int>{};
    // "7:5" is read as 07:05, and sound 7 with relay gives 87. The unreadable "abc" leaves alarm 2
    // unsent.
    QTest::newRow("listed leap day") << QDate(2024, 2, 29) << 2 << QStringLiteral("校慶") << 2
                                     << QStringList{"0705 87"} << QList<int>{2};
    QTest::newRow("listed last day")
        << QDate(2024, 12, 31) << 2 << QString() << 2 << QStringList{"0705 87"} << QList<int>{2};
    // The record type is still reported as 5, although the table falls back to 0.
    QTest::newRow("unknown day type rings work")
        << QDate(2024, 3, 5) << 5 << QString() << 0 << work << QList<int>{6};
    QTest::newRow("no record rings work")
        << QDate(2024, 4, 2) << -1 << QString() << 0 << work << QList<int>{6};
}

void TestDayProgramme::dates()
{
    QFETCH(QDate, date);
    QFETCH(int, recordType);
    QFETCH(QString, remark);
    QFETCH(int, table);
    QFETCH(QStringList, rings);
    QFETCH(QList<int>, unsent);
    const TDayProgramme day = DayProgramme(Fixture(), date);
    QCOMPARE(day.Date, date);
    QCOMPARE(day.RecordType.value_or(-1), recordType);
    QCOMPARE(day.Remark, remark);
    QCOMPARE(day.Table, table);
    QCOMPARE(ProgrammeRings(day), rings);
    QList<int> numbers;
    for (const TDayAlarm &alarm : day.Unsent) {
        QVERIFY(!alarm.Time);
        numbers << alarm.Number;
    }
    QCOMPARE(numbers, unsent);
    // The same hours for every row: chimes don't depend on the day's table.
    QCOMPARE(day.ChimeHours, (std::vector<int>{0, 7, 12, 23}));
}

void TestDayProgramme::dateOutsideTheYear()
{
    const Profile profile = Fixture();
    // The days just after and just before the profile's year, then an invalid date; the first
    // message must also name the year.
    QVERIFY(CheckProgrammeDate(profile, QDate(2025, 1, 1)).contains(QStringLiteral("2024")));
    QVERIFY(!CheckProgrammeDate(profile, QDate(2023, 12, 31)).isEmpty());
    QVERIFY(!CheckProgrammeDate(profile, QDate()).isEmpty());
}

QTEST_GUILESS_MAIN(TestDayProgramme)
#include "tst_dayprogramme.moc"
