// A remembered window place comes back whole on the screens there are now.

#include "app/windowplace.h"

#include <QTest>

class TestWindowPlace : public QObject
{
    Q_OBJECT
private slots:
    void fitIntoArea_data();
    void fitIntoArea();
    void areaHolding();
};

void TestWindowPlace::fitIntoArea_data()
{
    QTest::addColumn<QRect>("place");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<QRect>("fitted");
    QTest::addColumn<bool>("fittedMaximized");
    // The area: 960 x 512 (1920 x 1080 at twice the scale, less a panel), from (0, 28).
    QTest::newRow("inside stays") << QRect(40, 50, 640, 420) << false << QRect(40, 50, 640, 420)
                                  << false;
    QTest::newRow("maximised stays")
        << QRect(40, 50, 640, 420) << true << QRect(40, 50, 640, 420) << true;
    QTest::newRow("past the right and bottom moves in")
        << QRect(700, 400, 640, 420) << false << QRect(320, 120, 640, 420) << false;
    QTest::newRow("above the top moves down")
        << QRect(-20, -10, 640, 420) << false << QRect(0, 28, 640, 420) << false;
    QTest::newRow("larger than the screen starts maximised")
        << QRect(0, 0, 1800, 1300) << true << QRect(0, 28, 960, 512) << true;
    QTest::newRow("taller only also")
        << QRect(100, 40, 600, 900) << false << QRect(100, 28, 600, 512) << true;
    QTest::newRow("exactly the area fits")
        << QRect(0, 28, 960, 512) << false << QRect(0, 28, 960, 512) << false;
}

void TestWindowPlace::fitIntoArea()
{
    QFETCH(QRect, place);
    QFETCH(bool, maximized);
    const TWindowFit fit = FitIntoArea(place, maximized, QRect(0, 28, 960, 512));
    QTEST(fit.Normal, "fitted");
    QTEST(fit.Maximized, "fittedMaximized");
}

void TestWindowPlace::areaHolding()
{
    const QRect left(0, 0, 1920, 1040), right(1920, 0, 1280, 1024);
    // The screen with the larger part of the window, not the one its corner is on.
    QCOMPARE(AreaHolding(QRect(1800, 100, 800, 600), {left, right}), right);
    QCOMPARE(AreaHolding(QRect(100, 100, 800, 600), {left, right}), left);
    // On none of them: the first (the primary screen).
    QCOMPARE(AreaHolding(QRect(-5000, 100, 800, 600), {right, left}), right);
    QCOMPARE(AreaHolding(QRect(0, 0, 10, 10), {}), QRect());
    // Fitting into no area changes nothing.
    const TWindowFit fit = FitIntoArea(QRect(5, 5, 3000, 3000), false, QRect());
    QCOMPARE(fit.Normal, QRect(5, 5, 3000, 3000));
    QVERIFY(!fit.Maximized);
}

QTEST_APPLESS_MAIN(TestWindowPlace)
#include "tst_windowplace.moc"
