// What is listed for a look before a profile goes to the stations.

#include "programme/sendcheck.h"

#include <QTest>

namespace {

// A fixed date keeps the year rows independent of the clock: with 2026 as this year, 2026 and 2027
// pass, while 2025, 2028 and 2024 are reported.
const QDate Today(2026, 12, 17);

// A profile with nothing to say: next year, weekends off, no chime at night, two day alarms.
Profile Clean()
{
    Profile profile = *NewProfile(2027);
    // The cleared hours run from 22 past midnight to 4. A chime left on at night would add a
    // night-chime finding to the rows that expect none.
    for (int hour : {22, 23, 0, 1, 2, 3, 4})
        profile.SetChimeHour(hour, false);
    profile.SetAlarm(dtWork, 1, {true, QStringLiteral("07:30"), 0, false, {}});
    profile.SetAlarm(dtWork, 2, {true, QStringLiteral("16:10"), 1, false, {}});
    return profile;
}

// The braces fill TAlarm by position: active, time, sound, relay, text. The time is stored as
// given, so a caller can pass "7:30" or even "25:99".
TAlarm Active(const QString &time)
{
    return {true, time, 0, false, {}};
}

// Each finding as "kind table number".
QStringList Summary(const std::vector<TSendFinding> &findings)
{
    // The order of the findings is kept, so comparing two summaries also checks the order. The
    // table is 0 for work days, 1 for holidays and 2 for custom days; findings about no table show
    // "-1 0".
    QStringList summary;
    for (const TSendFinding &finding : findings)
        summary << QStringLiteral("%1 %2 %3")
                       .arg(finding.KindName())
                       .arg(finding.Code)
                       .arg(finding.Number);
    return summary;
}

} // namespace

class TestSendCheck : public QObject
{
    Q_OBJECT
private slots:
    void findings_data();
    void findings();
    void textsNameWhatToLookAt();
};

void TestSendCheck::findings_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<QStringList>("expected");
    // Change 0 matches no case of the switch in findings(), so Clean() is checked as it stands.
    QTest::newRow("nothing to say") << 0 << QStringList{};
    QTest::newRow("active alarm whose time is none") << 1 << QStringList{"unsent-alarm 1 3"};
    QTest::newRow("inactive alarm whose time is none") << 2 << QStringList{};
    // Alarms 1 and 5 both ring at 07:30 and the finding carries the later number, 5. Alarm 6 at
    // 07:31 adds nothing.
    QTest::newRow("two alarms at one minute, third at another")
        << 3 << QStringList{"same-minute 0 5"};
    QTest::newRow("one minute in two tables") << 4 << QStringList{};
    // Of 22:00, 21:59, 04:59 and 05:00 only the first and third are night. 04:59 sorts before
    // 22:00, so alarm 6 is named before alarm 4.
    QTest::newRow("night starts at 22:00 and ends before 05:00")
        << 5 << QStringList{"night-alarm 2 6", "night-alarm 2 4"}; // in time order
    // Two night hours are switched on, 23 and 3, yet one finding covers them both.
    QTest::newRow("chime at night") << 6 << QStringList{"night-chime -1 0"};
    QTest::newRow("no holiday in the plan") << 7 << QStringList{"no-holidays -1 0"};
    QTest::newRow("this year") << 8 << QStringList{};
    QTest::newRow("last year") << 9 << QStringList{"year -1 0"};
    QTest::newRow("the year after next") << 10 << QStringList{"year -1 0"};
}

void TestSendCheck::findings()
{
    QFETCH(int, change);
    Profile profile = Clean();
    switch (change) {
    case 1:
        profile.SetAlarm(dtHoliday, 3, Active(QStringLiteral("25:99")));
        break;
    case 2:
        profile.SetAlarm(dtHoliday, 3, {false, QStringLiteral("25:99"), 0, false, {}});
        break;
    case 3: // written differently, the same minute
        profile.SetAlarm(dtWork, 5, Active(QStringLiteral("7:30")));
        profile.SetAlarm(dtWork, 6, Active(QStringLiteral("07:31")));
        break;
    case 4:
        profile.SetAlarm(dtHoliday, 1, Active(QStringLiteral("07:30")));
        break;
    case 5:
        profile.SetAlarm(dtCustom, 4, Active(QStringLiteral("22:00")));
        profile.SetAlarm(dtCustom, 5, Active(QStringLiteral("21:59")));
        profile.SetAlarm(dtCustom, 6, Active(QStringLiteral("04:59")));
        profile.SetAlarm(dtCustom, 7, Active(QStringLiteral("05:00")));
        break;
    case 6:
        profile.SetChimeHour(23, true);
        profile.SetChimeHour(3, true);
        break;
    case 7:
        for (const auto &entry : profile.Plan.Entries())
            profile.Plan.SetDayType(entry.Column, entry.Row, dtWork);
        break;
    case 8:
        QVERIFY(profile.ChangeYear(2026));
        break;
    case 9:
        QVERIFY(profile.ChangeYear(2025));
        break;
    case 10:
        QVERIFY(profile.ChangeYear(2028));
        break;
    }
    QTEST(Summary(CheckBeforeSending(profile, Today)), "expected");
}

void TestSendCheck::textsNameWhatToLookAt()
{
    Profile profile = Clean();
    profile.SetAlarm(dtWork, 9, Active(QStringLiteral("7:30")));
    profile.SetAlarm(dtHoliday, 2, Active(QStringLiteral("25:99")));
    profile.SetChimeHour(23, true);
    profile.SetChimeHour(0, true);
    QVERIFY(profile.ChangeYear(2024));
    const auto findings = CheckBeforeSending(profile, Today);
    QStringList texts;
    for (const TSendFinding &finding : findings)
        texts << finding.Text;
    // The clash is told as 07:30 though alarm 9 was typed "7:30", while a time that cannot be read
    // is quoted as typed. Night hours follow the night, 23 before 0.
    QCOMPARE(texts,
             (QStringList{
                 QStringLiteral("工作日 第 1 個鈴和第 9 個鈴都在 07:30 響。"),
                 QStringLiteral("休假日 第 2 個鈴的時間「25:99」不是時間: 這個鈴不會送到站台。"),
                 QStringLiteral("夜間也整點報時: 23, 0 時。"),
                 QStringLiteral("計劃檔的年份是 2024, 不是今年 (2026) 或明年。"),
             }));
}

QTEST_GUILESS_MAIN(TestSendCheck)
#include "tst_sendcheck.moc"
