/*
 * Checks the writing of a profile to XML and its reading back, with the damage and the excess the
 * reader must refuse and the failures the writer must survive. Most reader tests build a document
 * with Doc, Jan1 and Alarms, pass it through ReadText, and look at either the profile or the
 * error. Most writer tests put an older file in place first, then check that a failed write leaves
 * the file, the title and the modified mark as they were. Expected line numbers in the messages
 * follow from where the built documents have line breaks.
 */
#include "profile/profilefile.h"

#include "support/failingdevice.h"
#include "support/filesizelimit.h"
#include "support/testfiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// One record as "month/day week type caption @column,row".
QString Describe(const TDayPlan::Entry &entry)
{
    // The slot comes from the entry and the date from the record, so a record whose date does not
    // belong in its slot shows as such, for instance 1/2 in slot 1,2.
    const TDateStamp &r = *entry.Record;
    return QStringLiteral("%1/%2 w%3 t%4 %5 @%6,%7")
        .arg(r.Month)
        .arg(r.Day)
        .arg(r.DayOfWeek)
        .arg(r.DayType)
        .arg(r.Caption)
        .arg(entry.Column)
        .arg(entry.Row);
}

// Gives for instance "on 07:30 3 relay 升旗"; the time is shown as the text that is stored, so 5:00
// and 05:00 differ here.
QString Describe(const TAlarm &a)
{
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(a.Active ? "on" : "off", a.Time)
        .arg(a.Sound)
        .arg(a.Relay ? "relay" : "-", a.Text);
}

// The hours that chime, as "8,17"; an empty string when none does.
QString ChimeList(const Profile &profile)
{
    QStringList hours;
    for (int hour = 0; hour < 24; ++hour)
        if (profile.ChimeHour(hour))
            hours << QString::number(hour);
    return hours.join(QLatin1Char(','));
}

// A profile with the values most likely to be lost on the way through a file: markup characters,
// line breaks, and numbers outside their usual range.
Profile EditedProfile()
{
    Profile profile = *NewProfile(2024);
    // 1 February 2024 is a Thursday, row 4, so the 29th is in row 4 + 28 = 32.
    const TSlot leapDay = SlotOfDate(2024, 2, 29);
    profile.Plan.SetDayType(leapDay.Column, leapDay.Row, dtCustom);
    profile.Plan.SetCaption(leapDay.Column, leapDay.Row, QStringLiteral("閏日 & <補課> \"全天\""));
    // XML readers turn a bare carriage return into a line feed, so this caption comes back
    // unchanged only if the writer escapes it.
    profile.Plan.SetCaption(1, 1, QStringLiteral("元旦\n 放假\r"));
    profile.Plan.SetDayType(1, 1, dtHoliday);
    // Row 6 is Saturday, 2 March. The reader must not put the default caption back where the file
    // has none.
    profile.Plan.SetCaption(3, 6, QString()); // a weekend day without its caption
    // 1 December 2024 is in row 7, so row 1 is free. Day 40, weekday 9 and type 7 are kept as they
    // are.
    profile.Plan.PlaceRecord(12, 1, TDateStamp(2024, 12, 40, 9, 7)); // as only a file can have it
    profile.Alarm(0, 1) = {true, QStringLiteral("08:00"), 2, false, QStringLiteral("上課")};
    // The text is stored in an attribute, where XML turns bare tabs and line breaks into blanks;
    // they survive only as character references.
    profile.Alarm(1, 32) = {true, QStringLiteral("23:59"), 127, true,
                            QStringLiteral("a\tb\nc\r\nd 'q' <>&")};
    // Neither the impossible time nor the negative sound is corrected: the file keeps what the
    // profile holds.
    profile.Alarm(2, 7) = {false, QStringLiteral("25:99"), -3, true, QString()};
    profile.Chime.fill(false);
    profile.SetChimeHour(8, true);
    profile.SetChimeHour(17, true);
    return profile;
}

} // namespace

class TestProfileFile : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before each test function and each data row, so without a temporary folder
    // no test goes on.
    void init() { QVERIFY(m_dir.isValid()); }
    void roundTrip_data();
    void roundTrip();
    void writerLayout();
    void wellFormedForXmllint();
    void readerTolerance_data();
    void readerTolerance();
    void missingDescription();
    void damagedFilesRefused_data();
    void damagedFilesRefused();
    void readErrors_data();
    void readErrors();
    void unreadablePaths();
    void externalEntityNotResolved();
    void entityExpansionBounded();
    void entityReferencesCounted_data();
    void entityReferencesCounted();
    void markupHiddenInAnEncoding();
    void writeSetsTitle();
    void failedWriteKeepsEverything();
    void refusalNamesTheField_data();
    void refusalNamesTheField();
    void fullDiskKeepsFile();
    void onlyRegularFilesWritten();
    void documentTooLargeToReadBack();
    void crowdedElement_data();
    void crowdedElement();
    void failingDevice();
    void largeFile();
    void deepNesting();

private:
    QString Path(const QString &name) const { return m_dir.filePath(name); }
    // Each document goes to the same case.xml, replacing the one before; the expected title "case"
    // and the file name in the messages rest on that. QVERIFY cannot be used in a function that
    // returns a value, so a failed write ends the program.
    TProfileReadResult ReadText(const QByteArray &xml)
    {
        const QString path = Path(QStringLiteral("case.xml"));
        if (!WriteAll(path, xml))
            qFatal("cannot write the case file");
        return ReadProfileFile(path);
    }
    // One folder for the whole run, removed with the test object. Files of earlier tests are still
    // there, so a test that counts on a missing file needs a name of its own.
    QTemporaryDir m_dir;
};

void TestProfileFile::roundTrip_data()
{
    QTest::addColumn<Profile>("profile");
    QTest::newRow("default 2002") << *NewProfile(2002);
    QTest::newRow("edited") << EditedProfile();
    // No chime hour must differ from no information about chimes: a document without HOURLY is
    // read with all 24 hours on, so the writer has to put out an empty element.
    Profile noChime = *NewProfile(2010);
    noChime.Chime.fill(false);
    QTest::newRow("no chime hour") << noChime;
}

void TestProfileFile::roundTrip()
{
    QFETCH(Profile, profile);
    const QString path = Path(QStringLiteral("plan.2002.xml"));
    // A copy, because a successful write sets the title from the path and clears the modified
    // mark.
    Profile written = profile;
    QVERIFY(WriteProfileFile(written, path));
    QCOMPARE(written.Title, QStringLiteral("plan.2002"));
    QVERIFY(!written.Modified);

    const TProfileReadResult result = ReadProfileFile(path);
    QCOMPARE(result.error, QString());
    QVERIFY(result.profile);
    QCOMPARE(result.problems, QStringList());
    QVERIFY(!result.FormatWarning());
    // The alarms and chimes are compared as text first, so that a failure names the value that
    // differs; the comparison of whole profiles at the end covers the rest.
    for (int code = 0; code < 3; ++code)
        for (int number = 1; number <= 32; ++number)
            QCOMPARE(Describe(result.profile->Alarm(code, number)),
                     Describe(written.Alarm(code, number)));
    QCOMPARE(ChimeList(*result.profile), ChimeList(written));
    QCOMPARE(*result.profile, written);
}

void TestProfileFile::writerLayout()
{
    Profile profile = *NewProfile(2002);
    profile.Chime.fill(false);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // Written to a buffer, so that the bytes can be checked without the file handling around them.
    QVERIFY(WriteProfile(profile, buffer));
    const QByteArray xml = buffer.data();

    QVERIFY2(xml.startsWith(
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                 "<KAVRO xmlns=\"http://www.orvel.example/KAVRO\">"
                 "<DESCRIPTION><YEAR Value=\"2002\"/></DESCRIPTION>"
                 "<HOURLY/>"
                 "<DAILY><TYPE Value=\"0\">"
                 "<ALARM Active=\"False\" Sound=\"0\" Relay=\"False\" Text=\"\">00:00</ALARM>"),
             xml.left(400).constData());
    QVERIFY(xml.contains("</TYPE><TYPE Value=\"1\"><ALARM"));
    // 1 January 2002 is a Tuesday: weekday 2, row 2. An empty caption is left out altogether
    // rather than written as an empty element.
    QVERIFY(xml.contains("</DAILY><CALENDAR><MONTH>1</MONTH><DATE Week=\"2\">1</DATE><TYPE>0</TYPE>"
                         "<COORD X=\"1\" Y=\"2\"/></CALENDAR>"));
    // 5 January is the first Saturday, and carries the weekend caption and type 1, holiday.
    QVERIFY(xml.contains(QStringLiteral("<CALENDAR><MONTH>1</MONTH><DATE Week=\"6\">5</DATE>"
                                        "<CAPTION>週休二日</CAPTION><TYPE>1</TYPE>"
                                        "<COORD X=\"1\" Y=\"6\"/></CALENDAR>")
                             .toUtf8()));
    // December 2002 begins in row 7, so the 31st is in row 37; the records are written in plan
    // order and this one is the last.
    QVERIFY(xml.endsWith("<COORD X=\"12\" Y=\"37\"/></CALENDAR></KAVRO>\n"));
    QCOMPARE(xml.count("<CALENDAR>"), 365);
    // Three tables of 32 alarms, written even where an alarm is at its default.
    QCOMPARE(xml.count("<ALARM "), 96);
    QCOMPARE(xml.count('\n'), 1); // only the one ending the document
}

void TestProfileFile::wellFormedForXmllint()
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        QSKIP("xmllint is not installed");
    // The list's elements are const, and writing changes the title and the mark, hence the copy.
    for (const Profile &source : {*NewProfile(2002), EditedProfile()}) {
        Profile profile = source;
        const QString path = Path(QStringLiteral("lint.xml"));
        QVERIFY(WriteProfileFile(profile, path));
        QProcess lint;
        lint.start(xmllint, {QStringLiteral("--noout"), path});
        QVERIFY(lint.waitForFinished());
        // The error output is compared before the exit code, so that a failure shows what xmllint
        // complained about.
        QCOMPARE(lint.readAllStandardError(), QByteArray());
        QCOMPARE(lint.exitCode(), 0);
    }
}

namespace {

// The smallest date record the reader takes. Tests about other parts add it because a document
// without a date is refused.
const QByteArray Jan1 = "<CALENDAR><MONTH>1</MONTH><DATE Week=\"2\">1</DATE><TYPE>0</TYPE>"
                        "<COORD X=\"1\" Y=\"2\"/></CALENDAR>";

QByteArray Doc(const QByteArray &body)
{
    return "<KAVRO><DESCRIPTION><YEAR Value=\"2002\"/></DESCRIPTION>" + body + "</KAVRO>";
}

// Alarm i is set to the hour i modulo 24, without a leading zero: the fifth has 5:00 and the 32nd
// has 8:00. The reader keeps that text as it stands.
QByteArray Alarms(int code, int count, const QByteArray &attributes)
{
    QByteArray table = "<DAILY><TYPE Value=\"" + QByteArray::number(code) + "\">";
    for (int i = 1; i <= count; ++i)
        table += "<ALARM " + attributes + ">" + QByteArray::number(i % 24) + ":00</ALARM>";
    return table + "</TYPE></DAILY>";
}

// What a document without an HOURLY element gives, unlike NewProfile, where only hours 5 to 21
// chime.
const QString AllHours = QStringLiteral("0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,"
                                        "22,23");
// Ends in a blank, as the text after it is empty.
const QString DefaultAlarm = QStringLiteral("off 00:00 0 - ");

} // namespace

void TestProfileFile::readerTolerance_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("firstRecord");
    QTest::addColumn<QString>("chime");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("alarm");
    QTest::addColumn<bool>("warning");

    // The two blanks before the slot enclose the empty caption.
    const QString jan1 = QStringLiteral("1/1 w2 t0  @1,2");
    QTest::newRow("other document element without namespace")
        << QByteArray("<PLAN><DESCRIPTION><YEAR Value=\"2002\"/></DESCRIPTION>" + Jan1 + "</PLAN>")
        << 1 << jan1 << AllHours << 0 << 1 << DefaultAlarm << false;
    // Elements are recognised by their local names, whatever the prefix or the namespace.
    QTest::newRow("prefixed names")
        << QByteArray(
               "<k:KAVRO xmlns:k=\"urn:x\"><k:DESCRIPTION><k:YEAR Value=\"2002\"/>"
               "</k:DESCRIPTION><k:CALENDAR><k:MONTH>1</k:MONTH><k:DATE Week=\"2\">1"
               "</k:DATE><k:TYPE>0</k:TYPE><k:COORD X=\"1\" Y=\"2\"/></k:CALENDAR></k:KAVRO>")
        << 1 << jan1 << AllHours << 0 << 1 << DefaultAlarm << false;
    QTest::newRow("five alarms: the fifth is set")
        << Doc(Alarms(1, 5, "Active=\"True\" Sound=\"4\" Relay=\"True\" Text=\"x\"") + Jan1) << 1
        << jan1 << AllHours << 1 << 5 << "on 5:00 4 relay x" << false;
    // A table with fewer than 32 alarms is no fault: the ones it lacks stay at their defaults.
    QTest::newRow("five alarms: the sixth keeps its default")
        << Doc(Alarms(1, 5, "Active=\"True\" Sound=\"4\" Relay=\"True\" Text=\"x\"") + Jan1) << 1
        << jan1 << AllHours << 1 << 6 << DefaultAlarm << false;
    QTest::newRow("alarm without Text")
        << Doc(Alarms(2, 1, "Active=\"1\" Sound=\"0\" Relay=\"0\"") + Jan1) << 1 << jan1 << AllHours
        << 2 << 1 << "on 1:00 0 - " << false;
    QTest::newRow("booleans in any case")
        << Doc(Alarms(0, 1, "Active=\"TRUE\" Sound=\"1\" Relay=\"tRuE\" Text=\"\"") + Jan1) << 1
        << jan1 << AllHours << 0 << 1 << "on 1:00 1 relay " << false;
    // A number counts as a boolean, and any value but zero is true, so -2 means on.
    QTest::newRow("booleans as numbers")
        << Doc(Alarms(0, 1, "Active=\"-2\" Sound=\"1\" Relay=\"0\" Text=\"\"") + Jan1) << 1 << jan1
        << AllHours << 0 << 1 << "on 1:00 1 - " << false;
    // 40 alarms are given: the 32nd, with 32 - 24 = 8 for its hour, must not be overwritten by the
    // eight after it.
    QTest::newRow("alarms after the 32nd are ignored")
        << Doc(Alarms(0, 40, "Active=\"True\" Sound=\"1\" Relay=\"False\" Text=\"\"") + Jan1) << 1
        << jan1 << AllHours << 0 << 32 << "on 8:00 1 - " << false;
    QTest::newRow("negative sound kept")
        << Doc(Alarms(0, 1, "Active=\"True\" Sound=\"-7\" Relay=\"False\" Text=\"\"") + Jan1) << 1
        << jan1 << AllHours << 0 << 1 << "on 1:00 -7 - " << false;
    // HOURLY and DAILY are found at a depth, but the date record stays directly inside the
    // document element: a nested one is not read, as the refused files show.
    QTest::newRow("nested elements found")
        << Doc("<A><B><HOURLY><CHIME>8</CHIME><CHIME>17</CHIME></HOURLY></B>"
               "<DAILY><TYPE Value=\"1\"><ALARM Active=\"True\" Sound=\"2\" Relay=\"False\">"
               "07:30</ALARM></TYPE></DAILY></A>" +
               Jan1)
        << 1 << jan1 << "8,17" << 1 << 1 << "on 07:30 2 - " << false;
    // Present but empty means that no hour chimes.
    QTest::newRow("empty HOURLY") << Doc("<HOURLY/>" + Jan1) << 1 << jan1 << "" << 0 << 1
                                  << DefaultAlarm << false;
    // Both records name slot 1,2; the second replaces the first and its unknown type 7 is kept.
    QTest::newRow("the later of two records for one slot")
        << Doc(Jan1 +
               "<CALENDAR><MONTH>1</MONTH><DATE Week=\"3\">2</DATE><CAPTION>週休二日</CAPTION>"
               "<TYPE>7</TYPE><COORD X=\"1\" Y=\"2\"/></CALENDAR>")
        << 1 << QStringLiteral("1/2 w3 t7 週休二日 @1,2") << AllHours << 0 << 1 << DefaultAlarm
        << false;
    // Blanks around a number are ignored and a caption of blanks becomes empty, but an alarm's
    // time keeps its blanks, hence the double spaces in the expected text.
    QTest::newRow("indentation, blank caption and comments")
        << Doc("\n  <CALENDAR>\n    <MONTH> 1 </MONTH><!-- c --><DATE Week=\"2\">1</DATE>\n"
               "    <CAPTION>   </CAPTION><TYPE>0</TYPE><COORD X=\"1\" Y=\"2\"/>\n  </CALENDAR>\n"
               "<DAILY><TYPE Value=\"0\"><!-- not an alarm --><ALARM Active=\"True\" Sound=\"1\" "
               "Relay=\"False\"> 08:00 </ALARM></TYPE></DAILY>")
        << 1 << jan1 << AllHours << 0 << 1 << "on  08:00  1 - " << false;
    // The byte E9 is é in Latin-1 but no valid UTF-8 at this place, so the row fails if the
    // declaration is ignored.
    QTest::newRow("Latin-1 declared")
        << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") +
               Doc("<CALENDAR><MONTH>1</MONTH><DATE Week=\"2\">1</DATE>"
                   "<CAPTION>caf\xe9</CAPTION><TYPE>0</TYPE>"
                   "<COORD X=\"1\" Y=\"2\"/></CALENDAR>")
        << 1 << QStringLiteral("1/1 w2 t0 café @1,2") << AllHours << 0 << 1 << DefaultAlarm
        << false;
    // The caption's four bytes are two characters in Big5, and the reader must go by the declared
    // encoding to get them.
    const QByteArray bigFive = "<?xml version=\"1.0\" encoding=\"Big5\"?>" +
                               Doc("<CALENDAR><MONTH>1</MONTH><DATE Week=\"2\">1</DATE>"
                                   "<CAPTION>\xa4\x6a\xaa\xf9</CAPTION><TYPE>0</TYPE>"
                                   "<COORD X=\"1\" Y=\"2\"/></CALENDAR>");
    QTest::newRow("Big5 declared") << bigFive << 1 << QStringLiteral("1/1 w2 t0 大門 @1,2")
                                   << AllHours << 0 << 1 << DefaultAlarm << false;
    // This document has no XML declaration, so the byte-order mark alone tells the encoding.
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    const QByteArray wide = utf16(QString::fromUtf8(Doc(
        QStringLiteral("<CALENDAR><MONTH>1</MONTH><DATE Week=\"2\">1</DATE><CAPTION>大門</CAPTION>"
                       "<TYPE>0</TYPE><COORD X=\"1\" Y=\"2\"/></CALENDAR>")
            .toUtf8())));
    QTest::newRow("UTF-16 with byte-order mark")
        << wide << 1 << QStringLiteral("1/1 w2 t0 大門 @1,2") << AllHours << 0 << 1 << DefaultAlarm
        << false;
}

void TestProfileFile::readerTolerance()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, records);
    QFETCH(QString, firstRecord);
    QFETCH(QString, chime);
    QFETCH(int, code);
    QFETCH(int, number);
    QFETCH(QString, alarm);
    QFETCH(bool, warning);

    const TProfileReadResult result = ReadText(xml);
    QCOMPARE(result.error, QString());
    QVERIFY(result.profile);
    const Profile &profile = *result.profile;
    QCOMPARE(profile.Year, 2002);
    QCOMPARE(profile.Title, QStringLiteral("case"));
    QVERIFY(!profile.Modified);
    QCOMPARE(profile.Plan.Count(), records);
    if (records > 0) {
        QCOMPARE(Describe(profile.Plan.Entries().front()), firstRecord);
        // A date record holds no year of its own; it takes the one from DESCRIPTION.
        QCOMPARE(profile.Plan.Entries().front().Record->Year, 2002);
    }
    QCOMPARE(ChimeList(profile), chime);
    QCOMPARE(Describe(profile.Alarm(code, number)), alarm);
    QCOMPARE(result.FormatWarning(), warning);
    // A file that is accepted may still come with remarks on it, and each must say which file and
    // line it is about.
    for (const QString &problem : result.problems)
        QVERIFY2(problem.contains(QStringLiteral("case.xml: line ")), qPrintable(problem));
}

void TestProfileFile::missingDescription()
{
    // A missing DESCRIPTION is the one fault here that gives both a profile and a warning: the
    // rest of the file is read and the year is left at 0.
    const TProfileReadResult result =
        ReadProfileFile(FixturePath(QStringLiteral("no_description.xml")));
    QVERIFY(result.profile);
    QVERIFY(result.FormatWarning());
    QCOMPARE(result.problems.size(), 1);
    QVERIFY2(
        result.warning.contains(QStringLiteral("no_description.xml 第 2 行: 沒有 DESCRIPTION")),
        qPrintable(result.warning));
    QCOMPARE(ProfileFormatWarning, QStringLiteral("檔案格式不正確"));
    const Profile &profile = *result.profile;
    // 0 lies outside the years NewProfile accepts, so it cannot be mistaken for a real one.
    QCOMPARE(profile.Year, 0);
    QCOMPARE(profile.Title, QStringLiteral("no_description"));
    QCOMPARE(ChimeList(profile), QStringLiteral("8"));
    QCOMPARE(Describe(profile.Alarm(1, 1)), QStringLiteral("on 07:30 3 relay 升旗"));
    QCOMPARE(Describe(profile.Plan.Entries().front()), QStringLiteral("1/1 w2 t1 元旦 @1,2"));
    QCOMPARE(profile.Plan.Entries().front().Record->Year, 0);
}

void TestProfileFile::damagedFilesRefused_data()
{
    // Content the reader cannot take is never dropped silently: the file is refused, naming the
    // line of the first such place.
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("expected");
    const QByteArray alarm = "Active=\"True\" Sound=\"1\" Relay=\"False\" Text=\"\"";
    QTest::newRow("no CALENDAR at all")
        << Doc("<HOURLY><CHIME>3</CHIME></HOURLY>" + Alarms(0, 1, alarm))
        << QStringLiteral("第 1 行: 檔案裡沒有任何日期");
    QTest::newRow("only a nested CALENDAR")
        << QByteArray("\n<KAVRO><DESCRIPTION><YEAR Value=\"2002\"/></DESCRIPTION><WRAP>" + Jan1 +
                      "</WRAP></KAVRO>")
        << QStringLiteral("第 2 行: 檔案裡沒有任何日期");
    QTest::newRow("table code out of range")
        << Doc(Jan1 + "\n" + Alarms(5, 1, alarm)) << QStringLiteral("第 2 行: 定時表 (TYPE)");
    QTest::newRow("record outside the plan")
        << Doc(Jan1 + "\n\n<CALENDAR><MONTH>1</MONTH><DATE Week=\"2\">1</DATE><TYPE>0</TYPE>"
                      "<COORD X=\"13\" Y=\"2\"/></CALENDAR>")
        << QStringLiteral("第 3 行: 日期 1/1 的位置 (X 13, Y 2) 不在年曆裡");
    // Two faults, the date without a month and the chime x: the message must name the first.
    QTest::newRow("record without MONTH, and a second fault")
        << Doc(Jan1 + "\n<CALENDAR><DATE Week=\"2\">2</DATE><TYPE>0</TYPE>"
                      "<COORD X=\"1\" Y=\"3\"/></CALENDAR><HOURLY><CHIME>x</CHIME></HOURLY>")
        << QStringLiteral("第 2 行: 這個日期 (CALENDAR) 缺少可讀的 MONTH");
    QTest::newRow("chime that is no hour")
        << Doc("<HOURLY><CHIME>5</CHIME>\n<CHIME>24</CHIME></HOURLY>" + Jan1)
        << QStringLiteral("第 2 行: 「24」不是 0 到 23 的整點報時");
    QTest::newRow("alarm attribute that is no boolean")
        << Doc(Alarms(0, 1, "Active=\"yes\" Sound=\"1\" Relay=\"False\"") + Jan1)
        << QStringLiteral("第 1 行: 第 1 個定時的「Active」缺少或不是 True/False");
    // Both alarms lack the attribute: the first is named and the other only counted, as one more
    // place.
    QTest::newRow("alarm without Sound")
        << Doc(Alarms(0, 2, "Active=\"True\" Relay=\"False\"") + Jan1)
        << QStringLiteral("第 1 個定時的「Sound」缺少或不是數字 (還有 1 處).");
}

void TestProfileFile::damagedFilesRefused()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, expected);
    const TProfileReadResult result = ReadText(xml);
    QVERIFY(!result.profile);
    // The message starts with the path in the platform's own notation, so the expected text is
    // converted in the same way.
    QVERIFY2(result.error.startsWith(
                 QStringLiteral("無法開啟 %1: ").arg(QDir::toNativeSeparators(Path("case.xml")))),
             qPrintable(result.error));
    QVERIFY2(result.error.contains(expected), qPrintable(result.error));
}

void TestProfileFile::readErrors_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty file") << QByteArray() << "是空的";
    QTest::newRow("blanks only") << QByteArray(" \r\n\t ") << "是空的";
    // A declaration without a document element is reported as an empty file, not as an XML error.
    QTest::newRow("declaration only") << QByteArray("<?xml version=\"1.0\"?>\n") << "是空的";
    QTest::newRow("comment left open") << QByteArray("<!-- KAVRO\n") << "不完整: 檔案在第";
    // Markup that is never closed is reported as an incomplete file, with the line where the file
    // ends: here the third.
    QTest::newRow("DOCTYPE left open")
        << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE KAVRO [\n<!ENTITY e \"x\">")
        << "不完整: 檔案在第 3 行";
    QTest::newRow("not well-formed")
        << QByteArray("<KAVRO>\n<DESCRIPTION>\n</KAVRO>") << "(第 3 行, 第";
    // The first 120 bytes end inside the name of the COORD tag.
    QTest::newRow("cut short") << Doc(Jan1).left(120) << "(第 1 行, 第";
    // The length is given because the literal holds zero bytes, at the first of which the array
    // would otherwise end.
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10) << "(第 1 行, 第";
    QTest::newRow("two document elements") << QByteArray("<A/><B/>") << "(第 1 行, 第";
    // The file is parsed as it is read: content that cannot be decoded far into the file is
    // named as such, not as the end of the file.
    QTest::newRow("bad UTF-8 far into the file")
        << Doc(QByteArray(20000, ' ') + "<A>\xe9\x80&amp;</A>" + Jan1)
        << "Encountered incorrectly encoded content";
}

void TestProfileFile::readErrors()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    const TProfileReadResult result = ReadText(content);
    QVERIFY(!result.profile);
    QVERIFY2(result.error.contains(expected), qPrintable(result.error));
    QVERIFY2(result.error.contains(QStringLiteral("case.xml")), qPrintable(result.error));
}

void TestProfileFile::unreadablePaths()
{
    const QString missing = Path(QStringLiteral("missing.xml"));
    TProfileReadResult result = ReadProfileFile(missing);
    QVERIFY(!result.profile);
    QVERIFY2(result.error.contains(QStringLiteral("missing.xml")), qPrintable(result.error));

    result = ReadProfileFile(m_dir.path());
    QVERIFY(!result.profile);
    QVERIFY2(result.error.contains(QStringLiteral("是資料夾")), qPrintable(result.error));

    // A link whose target does not exist: the message names the link, the path the user chose.
    const QString link = Path(QStringLiteral("broken.xml"));
    QVERIFY(QFile::link(Path(QStringLiteral("nowhere.xml")), link));
    result = ReadProfileFile(link);
    QVERIFY(!result.profile);
    QVERIFY2(result.error.contains(QStringLiteral("broken.xml")), qPrintable(result.error));

#ifdef Q_OS_UNIX
    // Neither waited on nor read without end: refused at once.
    const QString fifo = Path(QStringLiteral("fifo.xml"));
    // Opening a pipe for reading waits until someone writes to it, so the reader has to look at
    // the kind of file before it opens it.
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    result = ReadProfileFile(fifo);
    QVERIFY(!result.profile);
    QVERIFY2(result.error.contains(QStringLiteral("fifo.xml 是管道")), qPrintable(result.error));
    // This device never comes to an end and shows no useful size, so no limit on the size alone
    // could refuse it beforehand.
    result = ReadProfileFile(QStringLiteral("/dev/zero"));
    QVERIFY(!result.profile);
    QVERIFY2(result.error.contains(QStringLiteral("是裝置")), qPrintable(result.error));
#endif
}

void TestProfileFile::externalEntityNotResolved()
{
    const TProfileReadResult result =
        ReadProfileFile(FixturePath(QStringLiteral("external_entity.xml")));
    // Either outcome passes: the file is read with the word absent from caption and alarm text, or
    // refused with a message.
    if (result.profile) {
        const Profile &profile = *result.profile;
        QVERIFY(!profile.Plan.RecordAt(1, 2)->Caption.contains(QStringLiteral("SECRET")));
        QVERIFY(!profile.Alarm(0, 1).Text.contains(QStringLiteral("SECRET")));
    } else {
        QVERIFY(!result.error.isEmpty());
    }
}

void TestProfileFile::entityExpansionBounded()
{
    // Entities that refer to one another many times over grow from a small file to an enormous
    // text; the reader must refuse it, and name the file, instead of expanding it.
    const TProfileReadResult result =
        ReadProfileFile(FixturePath(QStringLiteral("billion_laughs.xml")));
    QVERIFY(!result.profile);
    QVERIFY2(result.error.contains(QStringLiteral("billion_laughs.xml")), qPrintable(result.error));
}

void TestProfileFile::entityReferencesCounted_data()
{
    // Each reference to the file's entity makes 1,000 characters: 8,192 of them (8 M characters,
    // the most a profile holds) are read, one more is refused, wherever the references stand.
    QTest::addColumn<QByteArray>("dtd");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("refused");
    const QByteArray entity = "<!ENTITY e \"" + QByteArray(1000, 'x') + "\">";
    // A reference takes three bytes, so 8193 of them make a file of about 33 KB with the entity:
    // the limit on the file's size cannot stop this.
    const auto refs = [](int count) { return QByteArray("&e;").repeated(count); };
    const auto caption = [](const QByteArray &text) {
        return "<CALENDAR><MONTH>1</MONTH><DATE Week=\"2\">1</DATE><CAPTION>" + text +
               "</CAPTION><TYPE>0</TYPE><COORD X=\"1\" Y=\"2\"/></CALENDAR>";
    };
    QTest::newRow("8192 in a caption") << entity << caption(refs(8192)) << false;
    QTest::newRow("8193 in a caption") << entity << caption(refs(8193)) << true;
    // Each caption is under the limit, but the count runs through the document: 5000 + 5000 is
    // more than 8192.
    QTest::newRow("across captions") << entity << caption(refs(5000)) + caption(refs(5000)) << true;
    QTest::newRow("in an attribute")
        << entity
        << Alarms(0, 1, "Active=\"True\" Sound=\"1\" Relay=\"0\" Text=\"" + refs(9000) + "\"") +
               Jan1
        << true;
    QTest::newRow("in an attribute's default")
        << entity + "<!ATTLIST CAPTION d CDATA \"" + refs(9000) + "\">" << caption("x") << true;
    // 140,000 references, yet none of them counts: each stands for a single character and cannot
    // make the text grow.
    QTest::newRow("XML's own and character references")
        << entity << caption(QByteArray("&amp;&lt;&gt;&quot;&apos;&#65;&#x42;").repeated(20000))
        << false;
}

void TestProfileFile::entityReferencesCounted()
{
    QFETCH(QByteArray, dtd);
    QFETCH(QByteArray, body);
    QFETCH(bool, refused);
    const QByteArray xml = "<!DOCTYPE KAVRO [" + dtd + "]>\n" + Doc(body);
    const auto check = [&](const QByteArray &bytes) {
        const TProfileReadResult result = ReadText(bytes);
        QCOMPARE(!result.profile, refused);
        if (refused)
            QVERIFY2(result.error.contains(QStringLiteral("實體參照超過 8192 個")) &&
                         result.error.contains(body.contains("&e;") ? QStringLiteral("第 2 行")
                                                                    : QStringLiteral("第 1 行")),
                     qPrintable(result.error));
    };
    check(xml);
    // The same document in two bytes a character: a count that looked for the reference's bytes in
    // the raw file would miss them here.
    QStringEncoder utf16(QStringEncoder::Utf16BE, QStringEncoder::Flag::WriteBom);
    check(utf16(QString::fromUtf8(xml)));
}

void TestProfileFile::markupHiddenInAnEncoding()
{
    // UTF-7 writes any text as base64 after "+": the 300 attributes show only once decoded.
    QByteArray attributes;
    for (int i = 0; i < 300; ++i)
        attributes += " a" + QByteArray::number(i) + "=''";
    QStringEncoder utf16(QStringEncoder::Utf16BE);
    // The padding is left off, so that the raw bytes of the hidden part hold no equals sign, and a
    // count of attributes before decoding would find none.
    const QByteArray hidden = "+" +
                              QByteArray(utf16(QString::fromLatin1(attributes)))
                                  .toBase64(QByteArray::OmitTrailingEquals) +
                              "-";
    const QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-7\"?>\n" + Doc("<A" + hidden + "/>" + Jan1);
    TProfileReadResult result = ReadText(xml);
    QVERIFY(!result.profile);
    // Either message is accepted: the attributes are counted after decoding, or the encoding is
    // refused by name.
    QVERIFY2(result.error.contains(QStringLiteral("第 2 行的元素有超過 256 個屬性")) ||
                 result.error.contains(QStringLiteral("UTF-7")),
             qPrintable(result.error));
    // The parser looks through every declared attribute list for each element: a DTD of
    // thousands of declarations and thousands of elements would take minutes.
    QByteArray declarations;
    for (int i = 0; i < 257; ++i)
        declarations += "<!ATTLIST B" + QByteArray::number(i) + " d CDATA 'x'>\n";
    result = ReadText("<!DOCTYPE KAVRO [\n" + declarations + "]>" + Doc(Jan1));
    QVERIFY(!result.profile);
    QVERIFY2(result.error.contains(QStringLiteral("第 258 行已有超過 256 個宣告")),
             qPrintable(result.error));
    // Without the first declaration 256 are left, and that many are still accepted.
    result = ReadText("<!DOCTYPE KAVRO [\n" + declarations.mid(declarations.indexOf('\n') + 1) +
                      "]>" + Doc(Jan1));
    QVERIFY2(result.profile, qPrintable(result.error));
    // A declaration that does not end where the encoding must be known is no profile's.
    result = ReadText("<?xml version=\"1.0\"" + QByteArray(5000, ' ') + "encoding=\"UTF-7\"?>" +
                      Doc(Jan1));
    QVERIFY(!result.profile);
    QVERIFY2(result.error.contains(QStringLiteral("XML 宣告")), qPrintable(result.error));
}

void TestProfileFile::writeSetsTitle()
{
    Profile profile = *NewProfile(2003);
    const QString path = Path(QStringLiteral("school.2003.xml"));
    // The path holds another file already: a write replaces it as a whole.
    QVERIFY(WriteAll(path, "an older file"));
    QVERIFY(WriteProfileFile(profile, path));
    QCOMPARE(profile.Title, QStringLiteral("school.2003"));
    QVERIFY(!profile.Modified);
    QVERIFY(ReadAll(path).startsWith("<?xml"));
}

void TestProfileFile::refusalNamesTheField_data()
{
    QTest::addColumn<int>("field"); // 0 remark, 1 alarm text, 2 alarm time
    QTest::addColumn<QString>("named");
    // 1 March 2027 is a Monday, so row 10 is 10 March. The message gives the date, not the slot.
    QTest::newRow("remark") << 0 << QStringLiteral("3月10日的備註含有字元 U+0001");
    QTest::newRow("alarm text") << 1 << QStringLiteral("工作日 第 4 個鈴的文字含有字元 U+0001");
    QTest::newRow("alarm time") << 2 << QStringLiteral("休假日 第 32 個鈴的時間含有字元 U+0001");
}

void TestProfileFile::refusalNamesTheField()
{
    // The user must find the one character among a year of remarks and 96 alarms.
    QFETCH(int, field);
    QFETCH(QString, named);
    Profile profile = *NewProfile(2027);
    // U+0001 is not allowed in XML 1.0, not even as a character reference, so the writer can only
    // refuse it. The z is no hexadecimal digit and so ends the escape.
    const QString bad = QStringLiteral("a\x01z");
    if (field == 0)
        profile.Plan.SetCaption(3, 10, bad);
    else if (field == 1)
        profile.Alarm(dtWork, 4).Text = bad;
    else
        profile.Alarm(dtHoliday, 32).Time = bad;
    QString error;
    QVERIFY(!WriteProfileFile(profile, Path(QStringLiteral("named.xml")), &error));
    QVERIFY2(error.contains(named), qPrintable(error));
    // The refusal comes without leaving an empty or partial file at the path.
    QVERIFY(!QFile::exists(Path(QStringLiteral("named.xml"))));
}

void TestProfileFile::failedWriteKeepsEverything()
{
    const QString path = Path(QStringLiteral("kept.xml"));
    const QByteArray old = "<KAVRO>the user's previous file</KAVRO>";
    QVERIFY(WriteAll(path, old));

    Profile profile = *NewProfile(2002);
    // A character XML cannot hold, used to make the write fail while the path itself is good.
    profile.Plan.SetCaption(1, 2, QStringLiteral("bell\x01"));
    QString error;
    QVERIFY(!WriteProfileFile(profile, path, &error));
    QVERIFY2(error.contains(QStringLiteral("U+0001")), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("kept.xml")), qPrintable(error));
    QCOMPARE(ReadAll(path), old);
    // The title and the mark change only once the write has succeeded; otherwise the user could
    // close the program believing the work was saved.
    QCOMPARE(profile.Title, QStringLiteral("新計劃檔"));
    QVERIFY(profile.Modified);

    // Half of a surrogate pair has no form in UTF-8, so it is refused just as the control
    // character is.
    profile.Plan.SetCaption(1, 2, QString(QChar(0xD800))); // a lone surrogate
    QVERIFY(!WriteProfileFile(profile, path));
    QCOMPARE(ReadAll(path), old);

    // The caption is made valid again, so that the failures from here on come from the path.
    profile.Plan.SetCaption(1, 2, QString());
    QVERIFY(!WriteProfileFile(profile, Path(QStringLiteral("no/such/folder/plan.xml")), &error));
    QVERIFY2(error.contains(QStringLiteral("plan.xml")), qPrintable(error));
    QCOMPARE(profile.Title, QStringLiteral("新計劃檔"));
    QVERIFY(profile.Modified);

    QVERIFY(!WriteProfileFile(profile, m_dir.path()));
    QVERIFY(QFileInfo(m_dir.path()).isDir());
}

void TestProfileFile::fullDiskKeepsFile()
{
    const QString path = Path(QStringLiteral("full.xml"));
    const QByteArray old = "<KAVRO>the user's previous file</KAVRO>";
    QVERIFY(WriteAll(path, old));
    Profile profile = *NewProfile(2002);
    QString error;
    {
        // The limit holds for this block alone. It lies below the size of the document, so the
        // write starts and then fails part of the way.
        TFileSizeLimit limit(32 * 1024); // a profile takes about 60 KB
        if (!limit.Active())
            QSKIP("this system sets no file size limit");
        QVERIFY(!WriteProfileFile(profile, path, &error));
    }
    QVERIFY2(error.contains(QStringLiteral("full.xml")) &&
                 error.contains(QStringLiteral("檔案太大")),
             qPrintable(error));
    QCOMPARE(ReadAll(path), old);
    QVERIFY(profile.Modified);
    // Whatever the writer may have put beside the file must be gone too: the old file is the only
    // one whose name begins with full.
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("full*")}, QDir::Files),
             QStringList{"full.xml"});
}

void TestProfileFile::onlyRegularFilesWritten()
{
#ifdef Q_OS_UNIX
    const QString fifo = Path(QStringLiteral("out.xml"));
    // Writing a profile may not put a regular file in the pipe's place, so the path is checked
    // again after the refusal.
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    Profile profile = *NewProfile(2002);
    QString error;
    QVERIFY(!WriteProfileFile(profile, fifo, &error));
    QVERIFY2(error.contains(QStringLiteral("它是管道")), qPrintable(error));
    QVERIFY(!QFileInfo(fifo).isFile());
    QVERIFY(profile.Modified);
#else
    QSKIP("no pipes in the file system here");
#endif
}

void TestProfileFile::documentTooLargeToReadBack()
{
    // Remarks that make the document larger than the reader takes: refused before writing.
    const QString path = Path(QStringLiteral("large.xml"));
    QVERIFY(WriteAll(path, "old"));
    Profile profile = *NewProfile(2002);
    // Each & is written as the five bytes of its escape, so the 32 texts come to within 160 bytes
    // of the limit, and the rest of the document takes it over.
    for (int number = 1; number <= 32; ++number)
        profile.Alarm(0, number).Text = QString(MaxProfileFileSize / 32 / 5, QLatin1Char('&'));
    QString error;
    QVERIFY(!WriteProfileFile(profile, path, &error));
    QVERIFY2(error.contains(QStringLiteral("無法再讀回")), qPrintable(error));
    QCOMPARE(ReadAll(path), QByteArray("old"));
}

void TestProfileFile::crowdedElement_data()
{
    QTest::addColumn<QByteArray>("inside"); // placed inside the document element
    QTest::addColumn<bool>("refused");
    QByteArray many = "<A";
    for (int i = 0; i < 200000; ++i)
        many += " a" + QByteArray::number(i) + "=\"\"";
    many += "/>";
    QTest::newRow("200000 attributes") << many << true;
    QByteArray some = "<A";
    for (int i = 0; i < 256; ++i)
        some += " a" + QByteArray::number(i) + "='1'";
    some += "/>";
    // 256 is the most an element may have; the next row adds one more just after the element's
    // name.
    QTest::newRow("256 attributes") << some << false;
    QTest::newRow("257 attributes") << QByteArray(some).insert(2, " b='1'") << true;
    // Far more than 256 equals signs, but none of them begins an attribute: the rows with it fail
    // if signs are counted without regard to quotes, comments, CDATA and processing instructions.
    const QByteArray equals(5000, '=');
    // The > inside the quotes does not end the tag, so what follows it still belongs to the value.
    QTest::newRow("= in a value") << "<A v=\"" + equals + "\" w='>" + equals + "'/>" << false;
    QTest::newRow("= in text, comment and CDATA")
        << equals + "<!--<A " + equals + "-->" + "<![CDATA[<A " + equals + "]]>" << false;
    QTest::newRow("= in a processing instruction") << "<?pi <A " + equals + "?>" << false;
}

void TestProfileFile::crowdedElement()
{
    QFETCH(QByteArray, inside);
    QFETCH(bool, refused);
    const QByteArray xml = "<!DOCTYPE KAVRO [<!ENTITY e \"<A " + QByteArray(400, '=') +
                           "\">]>\n<KAVRO><DESCRIPTION><YEAR Value=\"2002\"/></DESCRIPTION>" +
                           inside + Jan1 + "</KAVRO>";
    const auto check = [&](const QByteArray &bytes) {
        const TProfileReadResult result = ReadText(bytes);
        QCOMPARE(!result.profile, refused);
        if (refused)
            QVERIFY2(result.error.contains(QStringLiteral("第 2 行的元素有超過 256 個屬性")),
                     qPrintable(result.error));
    };
    check(xml);
    // Again in UTF-16, where the quotes and the signs are two bytes wide, with the same result
    // expected.
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    check(utf16(QString::fromUtf8(xml)));
    // The file is read in pieces of 4 KB: every part of the markup also across the end of one.
    if (inside.size() < 65536) {
        const qsizetype at = xml.indexOf("<KAVRO>") + 7, boundary = 16384;
        QSet<qsizetype> cuts;
        for (qsizetype i = 0; i < inside.size(); ++i)
            if (i < 40 || i >= inside.size() - 40 || QByteArray("<>!-[]?").contains(inside[i]))
                for (qsizetype j = i - 9; j <= i + 9; ++j)
                    cuts << j;
        for (const qsizetype cut : std::as_const(cuts))
            check(xml.left(at) + QByteArray(boundary - cut - at, 'x') + xml.mid(at));
    }
}

void TestProfileFile::failingDevice()
{
    TFailingDevice device;
    QString error;
    QVERIFY(!WriteProfile(*NewProfile(2002), device, &error));
    // The device's failure must come back as a message as well as a false result.
    QVERIFY2(!error.isEmpty(), "a refused write must be reported");
}

void TestProfileFile::largeFile()
{
    // 50 MB of dates, as a runaway script might produce: refused by its size, before parsing.
    QByteArray xml = "<KAVRO><DESCRIPTION><YEAR Value=\"2002\"/></DESCRIPTION>";
    xml.reserve(51 * 1024 * 1024);
    int n = 0;
    while (xml.size() < 50 * 1024 * 1024) {
        // The records run through the 12 columns and then go on to the next row: n = 12 gives
        // column 1, row 2. After 12 * 37 = 444 records the slots repeat.
        const int column = n % 12 + 1, row = n / 12 % 37 + 1;
        xml += "<CALENDAR><MONTH>" + QByteArray::number(column) + "</MONTH><DATE Week=\"1\">" +
               QByteArray::number(n % 28 + 1) + "</DATE><CAPTION>remark number " +
               QByteArray::number(n) + "</CAPTION><TYPE>1</TYPE><COORD X=\"" +
               QByteArray::number(column) + "\" Y=\"" + QByteArray::number(row) + "\"/></CALENDAR>";
        ++n;
    }
    xml += "</KAVRO>";
    TProfileReadResult result = ReadText(xml);
    QVERIFY(!result.profile);
    QVERIFY2(result.error.contains(QStringLiteral("case.xml 的大小是 50 MB")),
             qPrintable(result.error));
    // From a device the size shows only while reading: still said rather than what follows.
    xml.insert(xml.indexOf("<CALENDAR>"), "<A" + QByteArray(300, '=') + ">");
    QBuffer device(&xml);
    // The broken tag just inserted before the first date would be an error of its own, but the
    // size is what must be reported.
    QVERIFY(device.open(QIODevice::ReadOnly));
    result = ReadProfile(device, QStringLiteral("device.xml"));
    QVERIFY(!result.profile);
    QVERIFY2(result.error.contains(QStringLiteral("device.xml 大於 8 MB")),
             qPrintable(result.error));
    // Takes the inserted tag out again: 2 + 300 + 1 = 303 characters.
    xml.remove(xml.indexOf("<A="), 303);

    // Just under the limit it is read: at most 444 slots, the later record in each.
    xml.truncate(MaxProfileFileSize - 200);
    // Cuts back to the end of the last whole record, 11 being the length of its closing tag; the
    // 200 bytes kept free leave room for the document's own closing tag.
    xml.truncate(xml.lastIndexOf("</CALENDAR>") + 11);
    xml += "</KAVRO>";
    result = ReadText(xml);
    QVERIFY2(result.profile, qPrintable(result.error));
    // Each slot has been given many times over, and a repeated slot is no problem to report.
    QCOMPARE(result.profile->Plan.Count(), 12 * 37);
    QCOMPARE(result.problems, QStringList());
}

void TestProfileFile::deepNesting()
{
    QByteArray xml = "<KAVRO><DESCRIPTION><YEAR Value=\"2002\"/></DESCRIPTION>";
    // 100,000 levels take only about 700 KB with their closing tags, far below the size limit, so
    // the refusal must come from the depth itself.
    for (int i = 0; i < 100000; ++i)
        xml += "<A>";
    xml += Jan1;
    for (int i = 0; i < 100000; ++i)
        xml += "</A>";
    xml += "</KAVRO>";
    const TProfileReadResult result = ReadText(xml);
    QVERIFY(!result.profile);
    QVERIFY2(result.error.contains(QStringLiteral("nested")), qPrintable(result.error));
    QVERIFY2(result.error.contains(QStringLiteral("(第 1 行, 第")), qPrintable(result.error));
}

QTEST_GUILESS_MAIN(TestProfileFile)
#include "tst_profilefile.moc"
