#include "profile/profilefile.h"
#include "programme/stationcompare.h"
#include "programme/stationreading.h"
#include "support/testfiles.h"

#include <QTest>

namespace {

QList<QByteArray> Blocks(const StationImage &image)
{
    QList<QByteArray> blocks;
    for (const ImageBlock &block : image)
        blocks << block.WrittenData();
    return blocks;
}

// A profile that uses what a station can hold: every table, a relay, the highest sound (whose
// attribute byte is FF), a leap day, a listed day and an alarm list not in time order.
Profile Rich()
{
    Profile profile = *NewProfile(2028);
    profile.Plan.SetDayType(2, SlotOfDate(2028, 2, 29).Row, dtHoliday);
    const TSlot listed = SlotOfDate(2028, 5, 20);
    profile.Plan.SetDayType(listed.Column, listed.Row, dtCustom);
    profile.Alarm(0, 1) = {true, QStringLiteral("12:00"), 127, true, QStringLiteral("午休")};
    profile.Alarm(0, 2) = {false, QStringLiteral("09:00"), 1, false, QString()};
    profile.Alarm(0, 3) = {true, QStringLiteral("08:00"), 3, false, QString()};
    profile.Alarm(1, 32) = {true, QStringLiteral("23:59"), 0, true, QString()};
    profile.Alarm(2, 5) = {true, QStringLiteral("7:05"), 64, false, QString()};
    profile.SetChimeHour(0, false);
    profile.SetChimeHour(13, false);
    return profile;
}

QStringList Texts(const QList<TProgrammeDifference> &differences)
{
    QStringList texts;
    for (const TProgrammeDifference &difference : differences)
        texts << difference.Text;
    return texts;
}

} // namespace

class TestStationReading : public QObject
{
    Q_OBJECT
private slots:
    void readBackGivesTheSameImage_data();
    void readBackGivesTheSameImage();
    void wholeRoomReadsToTheTerminator();
    void damagedBlocksAreNamed_data();
    void damagedBlocksAreNamed();
    void memoryWithoutAListIsOneProblem();
    void differencesInWords();
    void sameProgrammeHasNoDifference();
    void orderAloneIsStillSaid();
};

void TestStationReading::readBackGivesTheSameImage_data()
{
    QTest::addColumn<Profile>("profile");
    QTest::newRow("example file") << *ReadProfileFile(FixturePath("example.xml")).profile;
    QTest::newRow("every table") << Rich();
}

void TestStationReading::readBackGivesTheSameImage()
{
    QFETCH(Profile, profile);
    const StationImage image = BuildStationImage(profile);
    const TStationProgramme held = DecodeStationBlocks(Blocks(image), profile.Year);
    QVERIFY2(held.Problems.isEmpty(), qPrintable(held.Problems.join('\n')));
    const auto read = ProfileFromStation(held, profile.Year);
    QVERIFY(read);
    QVERIFY(read->Modified);
    for (int k = 0; k < StationBlockCount; ++k)
        QCOMPARE(BuildStationImage(*read)[k].WrittenData(), image[k].WrittenData());
    // What a station does not keep is left empty, never made up.
    for (const TDayPlan::Entry &entry : read->Plan.Entries())
        QVERIFY(entry.Record->Caption.isEmpty());
    for (const TAlarmTable &table : read->Alarms)
        for (const TAlarm &alarm : table)
            QVERIFY(alarm.Text.isEmpty());
}

void TestStationReading::wholeRoomReadsToTheTerminator()
{
    // Read with its whole room, a list is followed by what the station's memory holds after it:
    // an older, longer list included. Only what comes before the first terminator counts.
    QList<QByteArray> blocks = Blocks(BuildStationImage(Rich()));
    blocks[1] = (blocks[1] + "0101FFFF").leftJustified(2 * BlockRoom[1], 'F');
    blocks[3] = blocks[3] + "0700";
    blocks[6] = blocks[6].toLower() + "05";
    const TStationProgramme held = DecodeStationBlocks(blocks, 2028);
    QVERIFY2(held.Problems.isEmpty(), qPrintable(held.Problems.join('\n')));
    QCOMPARE(held.Holidays.size(),
             DecodeStationImage(BuildStationImage(Rich()), 2028).Holidays.size());
    QCOMPARE(held.Alarms[0], (QList<TStationAlarm>{{12, 0, 127, true}, {8, 0, 3, false}}));
}

void TestStationReading::damagedBlocksAreNamed_data()
{
    QTest::addColumn<int>("block");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<int>("kept"); // holidays, or work-day alarms, still read
    QTest::newRow("holidays without terminator")
        << 1 << QByteArray("01010229") << "沒有結束記號" << 2;
    QTest::newRow("a date the year lacks")
        << 1 << QByteArray("01010230FFFF") << "不是 2028 年的日期" << 1;
    QTest::newRow("no date at all") << 1 << QByteArray("0101ABCDFFFF") << "不是 2028 年的日期" << 1;
    QTest::newRow("more times than attributes")
        << 6 << QByteArray("FF") << "有 2 筆時間, 卻有 1 筆屬性" << 1;
    QTest::newRow("more attributes than times")
        << 6 << QByteArray("FF0307FFFF") << "卻有 3 筆屬性" << 2;
    QTest::newRow("attributes without terminator")
        << 6 << QByteArray("FF03") << "沒有結束記號" << 2;
    QTest::newRow("a time that is none") << 3 << QByteArray("12000860FFFF") << "不是時間" << 1;
    QTest::newRow("block not read") << -1 << QByteArray() << "區塊 1C00 沒有讀到" << 2;
    // A station writes its numbers as exactly the block's digits: anything else is no number.
    QTest::newRow("attribute with a sign")
        << 6 << QByteArray("-003FFFF") << "屬性「-0」讀不懂" << 1;
    QTest::newRow("attribute with a plus")
        << 6 << QByteArray("+503FFFF") << "屬性「+5」讀不懂" << 1;
    QTest::newRow("attribute with a space")
        << 6 << QByteArray("FF 7FFFF") << "屬性「 7」讀不懂" << 1;
    QTest::newRow("chime answered empty") << 0 << QByteArray() << "整點報時的區塊是空的" << 2;
    QTest::newRow("chime with a sign") << 0 << QByteArray("-00001") << "「-00001」讀不懂" << 2;
    QTest::newRow("chime with a prefix") << 0 << QByteArray("0X0003") << "「0X0003」讀不懂" << 2;
    QTest::newRow("chime with a space") << 0 << QByteArray(" +3FFF") << "「 +3FFF」讀不懂" << 2;
    QTest::newRow("chime too short") << 0 << QByteArray("03FF8") << "「03FF8」讀不懂" << 2;
    QTest::newRow("chime too long") << 0 << QByteArray("3FFFC00") << "「3FFFC00」讀不懂" << 2;
}

void TestStationReading::damagedBlocksAreNamed()
{
    QFETCH(int, block);
    QFETCH(QByteArray, data);
    QFETCH(QString, problem);
    QFETCH(int, kept);
    QList<QByteArray> blocks = Blocks(BuildStationImage(Rich()));
    if (block < 0)
        blocks.removeLast();
    else
        blocks[block] = data;
    const TStationProgramme held = DecodeStationBlocks(blocks, 2028);
    QVERIFY2(held.Problems.join('\n').contains(problem), qPrintable(held.Problems.join('\n')));
    QCOMPARE(block == 1 ? held.Holidays.size() : held.Alarms[0].size(), kept);
    // What could be read still makes a profile.
    QVERIFY(ProfileFromStation(held, 2028));
    // Chime hours the station did not tell are not compared as if it had none.
    QCOMPARE(held.ChimeRead, block != 0);
    for (const TProgrammeDifference &difference :
         CompareProgrammes(DecodeStationImage(BuildStationImage(Rich()), 2028), held, 2028))
        QVERIFY2(!difference.Kind.startsWith(QStringLiteral("chime")), qPrintable(difference.Text));
}

void TestStationReading::memoryWithoutAListIsOneProblem()
{
    // Rooms read whole with no list in them: 384 items without a terminator each.
    QList<QByteArray> blocks = Blocks(BuildStationImage(Rich()));
    blocks[1] = QByteArray(2 * BlockRoom[1], '0');
    blocks[2] = QByteArray("0101").repeated(BlockRoom[2] / 2);
    blocks[3] = QByteArray(2 * BlockRoom[3], '9');
    blocks[6] = QByteArray(2 * BlockRoom[6], '-');
    const TStationProgramme held = DecodeStationBlocks(blocks, 2028);
    const QString said = held.Problems.join('\n');
    // One line for each kind of fault, never one per item: each date list's missing terminator
    // and its items, the times' and the attributes' missing terminators, their counts and the
    // attributes that are no attribute.
    QVERIFY2(held.Problems.size() <= 8, qPrintable(said));
    QVERIFY2(
        said.contains(QStringLiteral("「0000」不是 2028 年的日期, 沒有讀入 (同樣的還有 383 筆)")),
        qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("有兩次 1/1 (同樣的還有 382 筆)")), qPrintable(said));
}

void TestStationReading::differencesInWords()
{
    const Profile profile = Rich();
    Profile station = profile;
    // A holiday moved by a day, the 08:00 alarm moved to 08:05, the sound of 12:00 changed, a chime
    // hour added.
    station.Plan.SetDayType(2, SlotOfDate(2028, 2, 29).Row, dtWork);
    station.Plan.SetDayType(3, SlotOfDate(2028, 3, 1).Row, dtHoliday);
    station.Alarm(0, 3).Time = QStringLiteral("08:05");
    station.Alarm(0, 1).Sound = 4;
    station.SetChimeHour(13, true);
    const auto differences = CompareProgrammes(
        DecodeStationImage(BuildStationImage(profile), 2028),
        DecodeStationImage(BuildStationImage(station), 2028), 2028,
        {QStringLiteral("鐘"), QString(), QString(), QString(), QStringLiteral("下課")});
    QCOMPARE(Texts(differences),
             (QStringList{
                 "2028-02-29 是計劃檔的休假日, 站台不是",
                 "2028-03-01 是站台的休假日, 計劃檔不是",
                 // In the order of the day.
                 "工作日定時 08:00 (音效 3, 控制點關) 在站台是 08:05 (音效 3, 控制點關)",
                 "工作日定時 12:00: 計劃檔是音效 127, 站台是音效 4「下課」",
                 "站台在 13 時報時, 計劃檔不報時",
             }));
    QCOMPARE(differences[0].Kind, QStringLiteral("holiday-missing"));
    QCOMPARE(differences[0].Data.value("date").toString(), QStringLiteral("2028-02-29"));
    QCOMPARE(differences[3].Data.value("station-sound").toInt(), 4);
    QCOMPARE(differences[2].Kind, QStringLiteral("alarm-moved"));
    QCOMPARE(differences[2].Data.value("station-time").toString(), QStringLiteral("08:05"));

    // An alarm only on one side, and a relay changed.
    station = profile;
    station.Alarm(2, 5).Active = false;
    station.Alarm(1, 32).Relay = false;
    QCOMPARE(Texts(CompareProgrammes(DecodeStationImage(BuildStationImage(profile), 2028),
                                     DecodeStationImage(BuildStationImage(station), 2028), 2028)),
             (QStringList{"休假日定時 23:59: 計劃檔是控制點開, 站台是控制點關",
                          "列舉日定時 07:05 (音效 64, 控制點關) 在計劃檔, 站台沒有"}));
}

void TestStationReading::sameProgrammeHasNoDifference()
{
    const TStationProgramme held = DecodeStationImage(BuildStationImage(Rich()), 2028);
    QVERIFY(CompareProgrammes(held, held, 2028).isEmpty());
}

void TestStationReading::orderAloneIsStillSaid()
{
    const Profile profile = Rich();
    Profile station = profile;
    std::swap(station.Alarm(0, 1), station.Alarm(0, 3));
    const auto differences =
        CompareProgrammes(DecodeStationImage(BuildStationImage(profile), 2028),
                          DecodeStationImage(BuildStationImage(station), 2028), 2028);
    QCOMPARE(differences.size(), 1);
    QCOMPARE(differences[0].Kind, QStringLiteral("order"));
}

QTEST_GUILESS_MAIN(TestStationReading)
#include "tst_stationreading.moc"
