/*
 * Pins down the text TAscp2 builds and the data cut out of an answer, byte by byte. Numbers become
 * upper-case hexadecimal digits of fixed width, and station, address and length are all written
 * that way into the read and write frames. The rows go from the digits through the station to
 * whole frames, so when several fail the first one is the best place to look. AnswerData is the
 * way back: it takes the payload out of an answer.
 */
#include "frames/ascp2.h"

#include <QTest>

class TestAscp2 : public QObject
{
    Q_OBJECT
private slots:
    void hexDigits_data();
    void hexDigits();
    void stationText_data();
    void stationText();
    void frames_data();
    void frames();
    void answerData_data();
    void answerData();
};

void TestAscp2::hexDigits_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("255") << 255 << 2 << QByteArray("FF");
    QTest::newRow("4096") << 4096 << 4 << QByteArray("1000");
    QTest::newRow("1") << 1 << 4 << QByteArray("0001");
    QTest::newRow("chime set") << 0x3FFF00 << 6 << QByteArray("3FFF00");
    // Only the lowest digits that fit are kept: 0x12345 in 4 digits loses its leading 1.
    QTest::newRow("higher bits dropped") << 0x12345 << 4 << QByteArray("2345");
    QTest::newRow("negative") << -1 << 8 << QByteArray("FFFFFFFF");
    // Negative values show their two's complement bits: -2 is FFFFFFFE, and its last two digits
    // are FE.
    QTest::newRow("negative, two digits") << -2 << 2 << QByteArray("FE");
    QTest::newRow("no digits") << 5 << 0 << QByteArray();
}

void TestAscp2::hexDigits()
{
    QFETCH(int, value);
    QFETCH(int, digits);
    QFETCH(QByteArray, text);
    QCOMPARE(HexDigits(value, digits), text);
}

void TestAscp2::stationText_data()
{
    QTest::addColumn<int>("station");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("255") << 255 << QByteArray("FF");
    // The station is one byte of two digits, so 256 wraps to 00 and -1 gives FF, the same text as
    // 255.
    QTest::newRow("256") << 256 << QByteArray("00");
    QTest::newRow("-1") << -1 << QByteArray("FF");
    QTest::newRow("10") << 10 << QByteArray("0A");
    QTest::newRow("7") << 7 << QByteArray("07");
}

void TestAscp2::stationText()
{
    QFETCH(int, station);
    QFETCH(QByteArray, text);
    QCOMPARE(TAscp2(station).StationText(), text);
    // Without an argument the builder stands at FF. Setting the station later must give the same
    // text as passing it to the constructor.
    TAscp2 builder;
    QCOMPARE(builder.StationText(), QByteArray("FF"));
    builder.SetStation(station);
    QCOMPARE(builder.StationText(), text);
}

void TestAscp2::frames_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("expected");
    TAscp2 one(1);
    TAscp2 all(255);
    // A frame is byte 1, the station, W or R, four digits of address, byte 2, the data and byte 4.
    // The expected strings are split after each \x escape because it takes in all hexadecimal
    // digits that follow: "\x0101" would be one escape, not byte 1 and "01".
    QTest::newRow("write 03FF00 at 4096") << one.WriteFrame(4096, "03FF00")
                                          << QByteArray("\x01"
                                                        "01W1000\x02"
                                                        "03FF00\x04");
    // A read carries the number of bytes as four digits where a write has its data: 3 becomes
    // 0003.
    QTest::newRow("read it back") << one.ReadFrame(4096, 3)
                                  << QByteArray("\x01"
                                                "01R1000\x02"
                                                "0003\x04");
    QTest::newRow("zero write") << all.WriteFrame(0, "00")
                                << QByteArray("\x01"
                                              "FFW0000\x02"
                                              "00\x04");
    QTest::newRow("empty data") << one.WriteFrame(0x1100, "")
                                << QByteArray("\x01"
                                              "01W1100\x02\x04");
    QTest::newRow("read 0 bytes") << one.ReadFrame(4352, 0)
                                  << QByteArray("\x01"
                                                "01R1100\x02"
                                                "0000\x04");
    // Address and length are both cut to four digits: 0x11000 becomes 1000 and 0x10003 becomes
    // 0003.
    QTest::newRow("address cut to 16 bits") << one.ReadFrame(0x11000, 0x10003)
                                            << QByteArray("\x01"
                                                          "01R1000\x02"
                                                          "0003\x04");
}

void TestAscp2::frames()
{
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, expected);
    QCOMPARE(frame, expected);
}

void TestAscp2::answerData_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("header and data") << QByteArray("01R1100\x02"
                                                   "0101")
                                     << QByteArray("0101");
    // Without the separator the whole answer counts as data, so a bare payload passes unchanged.
    QTest::newRow("no STX") << QByteArray("0101") << QByteArray("0101");
    // The cut is at the first byte 2; a later one belongs to the data and stays.
    QTest::newRow("first STX only") << QByteArray("x\x02"
                                                  "ab\x02"
                                                  "cd")
                                    << QByteArray("ab\x02"
                                                  "cd");
    QTest::newRow("empty data") << QByteArray("01R1100\x02") << QByteArray();
    QTest::newRow("nothing") << QByteArray() << QByteArray();
}

void TestAscp2::answerData()
{
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, data);
    QCOMPARE(AnswerData(answer), data);
}

QTEST_GUILESS_MAIN(TestAscp2)
#include "tst_ascp2.moc"
