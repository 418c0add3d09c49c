// A history record's words read in English: the run's own sentences, stored in Chinese, come out
// in English with their values; anything else shows as stored.

#include "language/language.h"
#include "transmission/historytext.h"
#include "transmission/transmithistory.h"

#include <QTest>

// Each test hands stored Chinese or plain words to one of the history text functions and compares
// the English that comes back. The expected texts hold only while the English translators are
// installed, which happens once before the first test.
class TestHistoryText : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this first and skips the tests when it fails, so a missing translation shows
    // here and not as many wrong texts.
    void initTestCase() { QVERIFY(InstallTranslators(QStringLiteral("en"))); }

    void reason_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no answer") << "第 3 筆資料沒有回應"
                                   << "no answer to block 3";
        QTest::newRow("answer too long") << "第 3 筆資料的回應太長"
                                         << "the answer to block 3 was too long";
        // The value holds a comma and a space and runs to the end, so it must be taken whole, not
        // up to the first space.
        QTest::newRow("value at the end, with spaces") << "讀回不符: 區塊 1000, 1700"
                                                       << "read back different: block 1000, 1700";
        QTest::newRow("two values") << "第 2 筆資料的回應是其他站台的 (03R1100)"
                                    << "the answer to block 2 came from another station (03R1100)";
        // The cause in brackets is not part of the translated sentence and must follow it
        // unchanged.
        QTest::newRow("the system's cause after it")
            << "找不到通訊埠 /dev/ttyUSB0 (No such file or directory)"
            << "The serial port /dev/ttyUSB0 was not found (No such file or directory)";
        QTest::newRow("value inside, cause after")
            << "閘道器 10.1.1.5:5001 中斷連線 (connection closed)"
            << "The gateway 10.1.1.5:5001 dropped the connection (connection closed)";
        // Here %2 is the value itself; it must come out literally and not be filled in as a
        // placeholder.
        QTest::newRow("a value that looks like a place") << "第 %2 筆資料沒有回應"
                                                         << "no answer to block %2";
        QTest::newRow("not the run's own") << "線路被雷打壞了"
                                           << "線路被雷打壞了";
        // A text that is English already must pass through untouched.
        QTest::newRow("stored in English") << "no answer to block 3"
                                           << "no answer to block 3";
        QTest::newRow("empty") << ""
                               << "";
    }
    void reason()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QCOMPARE(HistoryReasonText(stored), shown);
    }

    void result()
    {
        QCOMPARE(HistoryResultText(QStringLiteral("傳輸失敗")),
                 QStringLiteral("transmission failed"));
        QCOMPARE(HistoryResultText(QStringLiteral("未傳輸")), QStringLiteral("not transmitted"));
        QCOMPARE(HistoryResultText(QStringLiteral("ok")), QStringLiteral("ok"));
    }

    void loading()
    {
        THistoryRecord record;
        record.Link = QStringLiteral("serial");
        record.Loading = QStringLiteral("broadcast");
        record.ChangedOnly = true;
        // The parts are joined in the order link, loading, changed only.
        QCOMPARE(HistoryLoadingText(record),
                 QStringLiteral("serial, broadcast, only what changed"));
        // Words of another program's record show as they were stored.
        record.Link = QStringLiteral("usb");
        // The record is reused, so both other parts are emptied: the link must then stand alone,
        // without a trailing comma.
        record.Loading.clear();
        record.ChangedOnly = false;
        QCOMPARE(HistoryLoadingText(record), QStringLiteral("usb"));
    }

    // A run that wrote only what changed says, for each station that succeeded, what it wrote.
    void written_data()
    {
        QTest::addColumn<bool>("changedOnly");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("blocks");
        QTest::addColumn<QString>("shown");
        // An empty list still gives a sentence, with the count 0 and no brackets.
        QTest::newRow("nothing written")
            << true << "傳輸成功" << QStringList{} << "0 of 9 blocks written";
        QTest::newRow("two blocks") << true << "傳輸成功" << QStringList{"1700", "1A00"}
                                    << "2 of 9 blocks written (1700, 1A00)";
        // A block is listed, yet the text is empty because the result is not a success.
        QTest::newRow("a failed station") << true << "傳輸失敗" << QStringList{"1000"} << "";
        // Success with a block listed, but ChangedOnly is false, so again nothing is shown.
        QTest::newRow("a whole run") << false << "傳輸成功" << QStringList{"1000"} << "";
    }

    void written()
    {
        QFETCH(bool, changedOnly);
        QFETCH(QString, result);
        QFETCH(QStringList, blocks);
        QFETCH(QString, shown);
        // The flag belongs to the whole run, the result and blocks to one station; the text
        // depends on both.
        THistoryRecord record;
        record.ChangedOnly = changedOnly;
        TStationOutcome station;
        station.Result = result;
        station.WrittenBlocks = blocks;
        QCOMPARE(HistoryWrittenText(record, station), shown);
    }
};

QTEST_GUILESS_MAIN(TestHistoryText)
#include "tst_historytext.moc"
