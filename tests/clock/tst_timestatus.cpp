// What the system says of its clock, as timedatectl, chronyc and w32tm put it.

#include "clock/timestatus.h"

#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using Sync = TTimeStatus::Sync;
// Test tables keep their cells in QVariant, so Sync must be a registered metatype before addColumn
// and QFETCH can use it. The macro has to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(Sync)

class TestTimeStatus : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with its table by name: timedatectl runs once per row of
    // timedatectl_data. Renaming one of the two alone breaks the pair.
    void timedatectl_data();
    void timedatectl();
    void chrony_data();
    void chrony();
    void w32tm_data();
    void w32tm();
    void fakeSource();
};

void TestTimeStatus::timedatectl_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Sync>("state");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QDateTime>("last");
    // Each row fills %1. NTP=yes is fixed, which lets the test expect NtpEnabled to be true
    // wherever the state is known. TimeUSec is the present time and must not be taken for the last
    // synchronisation: the rows without NTPMessage expect an invalid QDateTime.
    const QString show =
        QStringLiteral("Timezone=Asia/Taipei\nLocalRTC=no\nCanNTP=yes\nNTP=yes\n"
                       "NTPSynchronized=%1\nTimeUSec=Thu 2026-12-17 07:47:03 UTC\n");
    QTest::newRow("synchronised, no timesyncd")
        << show.arg("yes") << Sync::Synchronised << "" << QDateTime();
    QTest::newRow("not synchronised")
        << show.arg("no") << Sync::NotSynchronised << "" << QDateTime();
    // The four stamps in NTPMessage run from 07:40:00 to 07:40:02, and the expected time is the
    // last, DestinationTimestamp. The source joins ServerName and ServerAddress as "name
    // (address)"; the fallback list is not used for it. The + binds tighter than <<, so the joined
    // text is one cell.
    QTest::newRow("with timesyncd")
        << show.arg("yes") +
               "SystemNTPServers=\nFallbackNTPServers=0.debian.pool.ntp.org\n"
               "ServerName=0.debian.pool.ntp.org\nServerAddress=192.0.2.7\n"
               "PollIntervalUSec=2min 8s\n"
               "NTPMessage={ Leap=0, Version=4, Mode=4, Stratum=2, Precision=-25, "
               "RootDelay=1.2ms, RootDispersion=20.3ms, Reference=C0000201, "
               "OriginateTimestamp=Thu 2026-12-17 07:40:00 UTC, "
               "ReceiveTimestamp=Thu 2026-12-17 07:40:01 UTC, "
               "TransmitTimestamp=Thu 2026-12-17 07:40:01 UTC, "
               "DestinationTimestamp=Thu 2026-12-17 07:40:02 UTC, Ignored=no, PacketCount=9, "
               "Jitter=1.1ms }\nFrequency=-1234\n"
        << Sync::Synchronised << "0.debian.pool.ntp.org (192.0.2.7)"
        << QDateTime(QDate(2026, 12, 17), QTime(7, 40, 2), Qt::UTC);
    // Text without a single key=value line leaves the state Unknown, with no source and no time.
    QTest::newRow("nothing said") << QStringLiteral("Failed to connect to bus\n") << Sync::Unknown
                                  << "" << QDateTime();
}

void TestTimeStatus::timedatectl()
{
    QFETCH(QString, text);
    QFETCH(Sync, state);
    QFETCH(QString, source);
    QFETCH(QDateTime, last);
    const TTimeStatus status = ParseTimedatectl(text);
    QCOMPARE(status.State, state);
    QCOMPARE(status.Source, source);
    QCOMPARE(status.LastSync, last);
    // A reason is given exactly when the state is Unknown, so a reader can rely on it to explain a
    // missing answer.
    QCOMPARE(status.Reason.isEmpty(), state != Sync::Unknown);
    if (state != Sync::Unknown)
        QCOMPARE(status.NtpEnabled, std::optional<bool>(true));
}

void TestTimeStatus::chrony_data()
{
    QTest::addColumn<Sync>("before"); // what timedatectl said
    QTest::addColumn<QString>("line");
    QTest::addColumn<Sync>("state");
    QTest::addColumn<QString>("source");
    // Fourteen comma-separated fields: the second is the source, the fourth the time in seconds
    // since 1970 (1797493623 is 2026-12-17 07:47:03 UTC), and the last, filled by each row,
    // decides the state.
    const QString line = QStringLiteral(
        "C0000207,time.example.org,3,1797493623.123,-0.000001,0.000002,0.00001,-12.3,0.001,"
        "0.02,0.01,0.002,64.5,%1\n");
    QTest::newRow("chrony alone, synchronised")
        << Sync::Unknown << line.arg("Normal") << Sync::Synchronised << "time.example.org";
    // The source stays empty here although the line names one, while the time is still expected to
    // be read.
    QTest::newRow("chrony alone, not synchronised")
        << Sync::Unknown << line.arg("Not synchronised") << Sync::NotSynchronised << "";
    // A known state from before is kept against chrony's "Normal", but the source is still filled
    // in.
    QTest::newRow("timedatectl has the last word") << Sync::NotSynchronised << line.arg("Normal")
                                                   << Sync::NotSynchronised << "time.example.org";
    // With two fields nothing is taken over, not even the second field as source.
    QTest::newRow("too few fields") << Sync::Unknown << "506,x" << Sync::Unknown << "";
}

void TestTimeStatus::chrony()
{
    QFETCH(Sync, before);
    QFETCH(QString, line);
    QFETCH(Sync, state);
    QFETCH(QString, source);
    TTimeStatus status;
    status.State = before;
    // The parser adds to the status it is given instead of returning a new one, which is why the
    // earlier state is set first.
    ParseChronyTracking(line, &status);
    QCOMPARE(status.State, state);
    QCOMPARE(status.Source, source);
    // The length tells full lines (over 100 characters) from "506,x" (5). A new row with a long
    // but malformed line would need another test here.
    QCOMPARE(status.LastSync.isValid(), line.size() > 20);
    if (status.LastSync.isValid())
        QCOMPARE(status.LastSync.toSecsSinceEpoch(), 1797493623);
}

// The last synchronisation is compared as text, because the date's form changes with the edition:
// 12/17/2026 7:40:02 AM in one row, 17.12.2026 07:40:02 in another.
void TestTimeStatus::w32tm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Sync>("state");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("last");
    // The flags after the comma in the source, ",0x9", are cut off, while the colons inside the
    // time must survive the split of label and value.
    QTest::newRow("synchronised")
        << QStringLiteral("Leap Indicator: 0(no warning)\r\nStratum: 4 (secondary reference - "
                          "syncd by (S)NTP)\r\nLast Successful Sync Time: 12/17/2026 7:40:02 "
                          "AM\r\nSource: time.windows.com,0x9\r\nPoll Interval: 10 (1024s)\r\n")
        << Sync::Synchronised << "time.windows.com"
        << "12/17/2026 7:40:02 AM";
    QTest::newRow("local clock")
        << QStringLiteral("Leap Indicator: 3(not synchronized)\r\nStratum: 0 (unspecified)\r\n"
                          "Last Successful Sync Time: unspecified\r\nSource: Local CMOS Clock\r\n")
        << Sync::NotSynchronised << ""
        << "";
    // The Traditional Chinese edition: labels translated, a full-width colon on some lines.
    QTest::newRow("Chinese, synchronised")
        << QStringLiteral(
               "躍進式指示器: 0(沒有警告)\r\n層次: 4 (次要參照 - 經由 (S)NTP 同步處理)\r\n"
               "精確度: -23 (每個時刻 119.209ns)\r\n根延遲: 0.0312500s\r\n"
               "根散佈: 7.8277254s\r\n參照識別碼: 0x14650039 (來源 IP:  20.101.57.9)\r\n"
               "上次成功同步處理時間：2026/12/17 上午 07:40:02\r\n"
               "來源: time.windows.com,0x9\r\n輪詢間隔: 10 (1024s)\r\n")
        << Sync::Synchronised << "time.windows.com"
        << "2026/12/17 上午 07:40:02";
    // Neither leap indicator nor stratum is given here, so the state has to follow from the two
    // remaining lines.
    QTest::newRow("Chinese, local clock")
        << QStringLiteral("上次成功同步處理時間: 未指定\r\n來源: Local CMOS Clock\r\n")
        << Sync::NotSynchronised << ""
        << "";
    // A language whose labels are not known: w32tm's nine lines in their order.
    QTest::newRow("other language, by the lines' order")
        << QStringLiteral("Sprungindikator: 0(keine Warnung)\r\nStratum: 3\r\nGenauigkeit: -23\r\n"
                          "Stammverzögerung: 0.03s\r\nStammabweichung: 7.8s\r\n"
                          "Referenz-ID: 0x14650039\r\nLetzte erfolgr. Synchronisierung: "
                          "17.12.2026 07:40:02\r\nQuelle: ptbtime1.ptb.de,0x9\r\n"
                          "Abrufintervall: 10 (1024s)\r\n")
        << Sync::Synchronised << "ptbtime1.ptb.de"
        << "17.12.2026 07:40:02";
    // The message has a colon too, but its first part must not pass for a label: source and time
    // stay empty.
    QTest::newRow("service stopped")
        << QStringLiteral("The following error occurred: The service has not been started. "
                          "(0x80070426)\r\n")
        << Sync::Unknown << ""
        << "";
}

void TestTimeStatus::w32tm()
{
    QFETCH(QString, text);
    QFETCH(Sync, state);
    QFETCH(QString, source);
    QFETCH(QString, last);
    const TTimeStatus status = ParseW32tmStatus(text);
    QCOMPARE(status.State, state);
    QCOMPARE(status.Source, source);
    QCOMPARE(status.LastSyncText, last);
    // The reason must carry w32tm's own message on to the user.
    if (state == Sync::Unknown)
        QVERIFY2(status.Reason.contains(QStringLiteral("not been started")),
                 qPrintable(status.Reason));
}

// ORVEL_TIME_STATUS names a file that is read in place of asking the system, which makes Query
// testable on a machine with any clock state. The file holds the same keys as timedatectl's
// output.
void TestTimeStatus::fakeSource()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("status"));
    qputenv("ORVEL_TIME_STATUS", path.toLocal8Bit());
    TTimeStatus status = SystemTimeSource()->Query();
    QCOMPARE(status.State, Sync::Unknown); // no such file: said, not failed
    QVERIFY2(status.Reason.contains(path), qPrintable(status.Reason));
    // The wording is matched in Chinese, so this test depends on the program's texts being in that
    // language when it runs.
    QVERIFY(TimeStatusText(status).contains(QStringLiteral("無法得知")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("NTP=no\nNTPSynchronized=no\n");
    // Closing flushes the buffered text to disk; before that, the query could find an empty file.
    file.close();
    status = SystemTimeSource()->Query();
    QCOMPARE(status.State, Sync::NotSynchronised);
    const QString text = TimeStatusText(status);
    QVERIFY2(text.contains(QStringLiteral("未同步")) && text.contains(QStringLiteral("已關閉")),
             qPrintable(text));

#ifdef Q_OS_UNIX
    // A pipe without a writer and an endless device are refused at once, not waited on or read.
    QVERIFY(mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo"))).constData(), 0600) == 0);
    // Opening a pipe for reading normally blocks until a writer comes, and /dev/zero never reaches
    // an end, so a regression here would show as a hanging test rather than a failed comparison.
    for (const QString &other :
         {dir.filePath(QStringLiteral("fifo")), QStringLiteral("/dev/zero")}) {
        qputenv("ORVEL_TIME_STATUS", other.toLocal8Bit());
        status = SystemTimeSource()->Query();
        QCOMPARE(status.State, Sync::Unknown);
        QVERIFY2(status.Reason.contains(other), qPrintable(status.Reason));
    }
#endif
    // The environment belongs to the whole process, so the variable is removed once the queries
    // are done.
    qunsetenv("ORVEL_TIME_STATUS");
}

QTEST_GUILESS_MAIN(TestTimeStatus)
#include "tst_timestatus.moc"
