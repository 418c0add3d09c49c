// The print preview: printing stays one visible click and Ctrl+P, in a narrow or scaled window
// and in either language.

#include "editor/profileprint.h"
#include "language/language.h"

#include <QAction>
#include <QCoreApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTest>
#include <QToolBar>
#include <QTranslator>

class TestProfilePrint : public QObject
{
    Q_OBJECT
private slots:
    void printFirst_data();
    void printFirst();
};

void TestProfilePrint::printFirst_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("width");
    QTest::newRow("chinese, narrow") << "zh_TW" << 320;
    QTest::newRow("english, narrow") << "en" << 320;
    QTest::newRow("english, wide") << "en" << 900;
}

void TestProfilePrint::printFirst()
{
    QFETCH(QString, language);
    QFETCH(int, width);
    InstallTranslators(language);
    {
        QPrinter printer;
        QPrintPreviewDialog preview(&printer);
        QAction *print = PutPrintFirst(&preview);
        QVERIFY(print);
        QCOMPARE(print->shortcut(), QKeySequence(QKeySequence::Print));
        QVERIFY(preview.actions().contains(print));
        preview.resize(width, 400);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        auto *bar = preview.findChild<QToolBar *>();
        QCOMPARE(bar->actions().value(0), print);
        QWidget *button = bar->widgetForAction(print);
        QVERIFY(button && button->isVisible());
        QVERIFY(bar->rect().contains(button->geometry()));
    }
    qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator *>());
}

QTEST_MAIN(TestProfilePrint)
#include "tst_profileprint.moc"
