/*
 * Checks how a Profile is encoded as the nine memory blocks of a station, written as hex digits:
 * one chime mask, two date lists, three lists of alarm times and three of alarm attributes. The
 * tests start from Empty(), or from NewProfile() where its default plan matters, change a few
 * entries and compare the whole image or the result of one encoder. CheckStationImage() gets
 * similar profiles and must return no problem for what fits a block and exactly one for each kind
 * of value that does not. Times and attributes belong together only by their position in the two
 * lists, so both have to leave out the same alarms.
 */
#include "programme/stationimage.h"

#include <QTest>

namespace {

// Clears the default plan and chime hours, so that only what a test sets shows up in the blocks.
// The year still matters, since CheckStationImage() judges dates against it.
Profile Empty(int year = 2002)
{
    Profile profile = *NewProfile(year);
    profile.Plan.ClearPlan();
    profile.Chime.fill(false);
    return profile;
}

// The worked example: chime 6 to 21, holidays 1 January and 25 December, two work-day alarms.
Profile Example()
{
    Profile profile = Empty();
    // Both ends count, which sets bits 6 to 21 of the mask: 0x400000 - 0x40 = 0x3FFFC0, the first
    // block expected in workedExample().
    for (int hour = 6; hour <= 21; ++hour)
        profile.SetChimeHour(hour, true);
    // The date sent is the one in the stamp, not the slot it is placed in: the record below in
    // column 12, row 4 is written as 1225.
    profile.Plan.PlaceRecord(1, 2, TDateStamp(2002, 1, 1, 2, dtHoliday));
    profile.Plan.PlaceRecord(12, 4, TDateStamp(2002, 12, 25, 3, dtHoliday));
    // Sound 2 with the relay off gives attribute 02, sound 0 with the relay on gives 80. The
    // inactive third alarm must appear in neither list.
    profile.Alarm(0, 1) = {true, QStringLiteral("08:00"), 2, false, QString()};
    profile.Alarm(0, 2) = {true, QStringLiteral("12:00"), 0, true, QString()};
    profile.Alarm(0, 3) = {false, QStringLiteral("13:00"), 0, false, QString()};
    return profile;
}

} // namespace

class TestStationImage : public QObject
{
    Q_OBJECT
private slots:
    void workedExample();
    void chimeHours_data();
    void chimeHours();
    void defaultPlan2002();
    void attributes_data();
    void attributes();
    void leapDay();
    void unparsableTimeLeftOutOfBothLists();
    void checkPasses();
    void checkRefuses_data();
    void checkRefuses();
};

void TestStationImage::workedExample()
{
    const StationImage image = BuildStationImage(Example());
    const QList<int> addresses{0x1000, 0x1100, 0x1400, 0x1700, 0x1800,
                               0x1900, 0x1A00, 0x1B00, 0x1C00};
    const QList<QByteArray> written{"3FFFC0", "01011225FFFF", "FFFF", "08001200FFFF", "FFFF",
                                    "FFFF",   "0280FFFF",     "FFFF", "FFFF"};
    // A terminated block is read back with its terminator: an empty list is read as FFFF.
    const QList<int> counts{3, 6, 2, 6, 2, 2, 4, 2, 2};
    // Two hex digits make one byte, so "01011225FFFF" is read back as 6 bytes. The chime block has
    // a fixed length of 3 bytes and is the only one without a terminator.
    for (int k = 0; k < StationBlockCount; ++k) {
        QCOMPARE(image[k].Address, addresses[k]);
        QCOMPARE(image[k].WrittenData(), written[k]);
        QCOMPARE(image[k].ReadBackCount(), counts[k]);
        QCOMPARE(image[k].Terminated, k != 0);
    }
}

void TestStationImage::chimeHours_data()
{
    QTest::addColumn<QList<int>>("hours");
    QTest::addColumn<QByteArray>("block");
    QList<int> all;
    for (int hour = 0; hour < 24; ++hour)
        all << hour;
    QTest::newRow("all") << all << QByteArray("FFFFFF");
    QTest::newRow("none") << QList<int>() << QByteArray("000000");
    QTest::newRow("hour 0") << QList<int>{0} << QByteArray("000001");
    QTest::newRow("hour 23") << QList<int>{23} << QByteArray("800000");
    // Hour h is bit h of a 24-bit number written highest digit first: 0x100 for hour 8 plus
    // 0x20000 for hour 17 gives 020100.
    QTest::newRow("8 and 17") << QList<int>{8, 17} << QByteArray("020100");
}

void TestStationImage::chimeHours()
{
    QFETCH(QList<int>, hours);
    QFETCH(QByteArray, block);
    Profile profile = Empty();
    for (int hour : hours)
        profile.SetChimeHour(hour, true);
    QCOMPARE(EncodeChimeHours(profile), block);
}

void TestStationImage::defaultPlan2002()
{
    const StationImage image = BuildStationImage(*NewProfile(2002));
    // 2002 has 52 Saturdays and 52 Sundays: 104 dates of 4 digits make 416 characters, or 208
    // bytes, and the 2-byte terminator brings the read count to 210.
    QCOMPARE(image[1].Content.size(), 416);
    QCOMPARE(image[1].ReadBackCount(), 210);
    QVERIFY(image[1].Content.startsWith("010501060112"));
    QVERIFY(image[1].Content.endsWith("12281229"));
    // Content leaves the terminator out and WrittenData() adds it, even to an empty list, so that
    // a station is told the list has no items.
    QCOMPARE(image[2].Content, QByteArray());
    QCOMPARE(image[2].WrittenData(), QByteArray("FFFF"));
    for (int k = 3; k < 9; ++k)
        QCOMPARE(image[k].Content, QByteArray()); // no alarm is active in a new profile
}

void TestStationImage::attributes_data()
{
    QTest::addColumn<int>("sound");
    QTest::addColumn<bool>("relay");
    QTest::addColumn<QByteArray>("byte");
    // The relay is the top bit of the byte and the sound the seven below it: 0x80 + 5 = 85, and
    // 0x80 + 127 = FF.
    QTest::newRow("sound 5, relay on") << 5 << true << QByteArray("85");
    QTest::newRow("sound 0, relay off") << 0 << false << QByteArray("00");
    QTest::newRow("sound 127, relay on") << 127 << true << QByteArray("FF");
    QTest::newRow("sound 10") << 10 << false << QByteArray("0A");
}

void TestStationImage::attributes()
{
    QFETCH(int, sound);
    QFETCH(bool, relay);
    QFETCH(QByteArray, byte);
    Profile profile = Empty();
    // Hour and minute are padded to two digits each, so "7:5" is sent as 0705.
    profile.Alarm(2, 4) = {true, QStringLiteral("7:5"), sound, relay, QString()};
    profile.Alarm(2, 9) = {false, QStringLiteral("09:00"), 3, true, QString()}; // inactive
    QCOMPARE(EncodeAlarmAttributes(profile, 2), byte);
    QCOMPARE(EncodeAlarmTimes(profile, 2), QByteArray("0705"));
    // An encoder returns an empty string for a table with no active alarm; the terminator is not
    // its task.
    QCOMPARE(EncodeAlarmTimes(profile, 0), QByteArray());
}

void TestStationImage::leapDay()
{
    Profile profile = *NewProfile(2024);
    const TSlot slot = SlotOfDate(2024, 2, 29);
    profile.Plan.SetDayType(slot.Column, slot.Row, dtCustom);
    // Checked before the next line dereferences the record.
    QVERIFY(profile.Plan.RecordAt(slot.Column, slot.Row));
    QCOMPARE(profile.Plan.RecordAt(slot.Column, slot.Row)->Day, 29);
    // The default holidays of 2024 are still in the plan, so this also shows that only days of the
    // type asked for are listed.
    QCOMPARE(EncodeDates(profile, dtCustom), QByteArray("0229"));
    QVERIFY(CheckStationImage(profile).isEmpty());
}

void TestStationImage::unparsableTimeLeftOutOfBothLists()
{
    Profile profile = Empty();
    profile.Alarm(1, 1) = {true, QStringLiteral("07:00"), 1, false, QString()};
    profile.Alarm(1, 2) = {true, QStringLiteral("7h30"), 2, false, QString()};
    profile.Alarm(1, 3) = {true, QStringLiteral("08:00"), 3, true, QString()};
    // If only the times dropped "7h30", the second attribute sent would be 02 and 08:00 would ring
    // with the sound of the dropped alarm instead of its own 83.
    QCOMPARE(EncodeAlarmTimes(profile, 1), QByteArray("07000800"));
    QCOMPARE(EncodeAlarmAttributes(profile, 1), QByteArray("0183"));
    QVERIFY(CheckStationImage(profile).isEmpty());
}

void TestStationImage::checkPasses()
{
    QVERIFY(CheckStationImage(*NewProfile(2002)).isEmpty());
    QVERIFY(CheckStationImage(Example()).isEmpty());
    Profile inactive = Empty();
    inactive.Alarm(0, 1).Sound = 500; // never sent, so never checked
    QVERIFY(CheckStationImage(inactive).isEmpty());
}

void TestStationImage::checkRefuses_data()
{
    QTest::addColumn<Profile>("profile");
    QTest::addColumn<QString>("names");

    Profile loud = Empty();
    // 128 is 0x80, the relay's bit, so the highest sound that fits is 127.
    loud.Alarm(1, 5) = {true, QStringLiteral("10:00"), 128, false, QString()};
    QTest::newRow("sound 128") << loud << QStringLiteral("休假日第 5 個定時的音效是 128");
    Profile negative = Empty();
    negative.Alarm(0, 32) = {true, QStringLiteral("10:00"), -1, false, QString()};
    QTest::newRow("sound -1") << negative << QStringLiteral("工作日第 32 個定時的音效是 -1");

    Profile badDate = Empty(2003);
    // The stamp keeps 29 February although 2003 is no leap year, so it is left to
    // CheckStationImage() to notice.
    badDate.Plan.PlaceRecord(2, 30, TDateStamp(2003, 2, 29, 6, dtHoliday));
    QTest::newRow("29 February 2003")
        << badDate << QStringLiteral("休假日的日期 2/29 不是 2003 年的日期");
    Profile badMonth = Empty();
    badMonth.Plan.PlaceRecord(5, 5, TDateStamp(2002, 13, 1, 6, dtCustom));
    QTest::newRow("month 13") << badMonth << QStringLiteral("列舉日的日期 13/1");

    // 12 columns of 37 rows give 444 records. A date block has room for 384 items and the
    // terminator takes one, which leaves 383. The dates repeat within a column, but the count is
    // still the only problem told.
    Profile crowded = Empty();
    for (int column = 1; column <= 12; ++column)
        for (int row = 1; row <= 37; ++row)
            crowded.Plan.PlaceRecord(column, row, TDateStamp(2002, column, 1, 0, dtHoliday));
    QTest::newRow("444 holidays") << crowded
                                  << QStringLiteral("休假日有 444 天, 站台只能存 383 天。");
}

void TestStationImage::checkRefuses()
{
    QFETCH(Profile, profile);
    QFETCH(QString, names);
    const QStringList problems = CheckStationImage(profile);
    // Each row breaks a single rule, so a second message would mean that one fault is reported
    // twice or that a valid value is refused.
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems.first().contains(names), qPrintable(problems.first()));
}

QTEST_GUILESS_MAIN(TestStationImage)
#include "tst_stationimage.moc"
