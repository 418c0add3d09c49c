// 說明 > 使用說明: the user's guide in the interface's language, with its pictures, and a clear
// message where it is missing.

#include "support/scripteddialogs.h"

#include "app/guidewindow.h"
#include "app/mainform.h"
#include "language/language.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTranslator>

// Opens the user's guide through the main form's F1 command, once per language, then calls
// ShowGuide directly on an empty folder to see the failure. TScriptedDialogs records each message
// in Calls, so the tests can tell a guide that opened quietly from one reported missing.
class TestGuide : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // QTest runs this after each data row too, and deleting a QTranslator removes it from the
    // application. Otherwise the English row's translators could reach missingGuideIsSaid, which
    // installs no language and expects Chinese text.
    void cleanup() { qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator *>()); }
    void opensInTheInterfacesLanguage_data();
    void opensInTheInterfacesLanguage();
    void missingGuideIsSaid();

private:
    QTemporaryDir m_dir;
};

void TestGuide::initTestCase()
{
    // Must be set before a test builds a TMainForm, so that settings stay in the temporary folder.
    qputenv("ORVEL_SETTINGS", m_dir.filePath(QStringLiteral("ORVEL.INI")).toLocal8Bit());
}

void TestGuide::opensInTheInterfacesLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("picture");
    QTest::newRow("Chinese") << "zh_TW"
                             << "ORVEL 使用指南"
                             << "images/zh/frame.png";
    QTest::newRow("English") << "en"
                             << "ORVEL guide"
                             << "images/en/frame.png";
}

void TestGuide::opensInTheInterfacesLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, heading);
    QFETCH(QString, picture);
    InstallTranslators(language);
    TScriptedDialogs dialogs;
    TMainForm frame;
    auto *item = frame.findChild<QAction *>(QStringLiteral("GuideMenu"));
    QVERIFY(item);
    QCOMPARE(item->shortcut(), QKeySequence(Qt::Key_F1));
    item->trigger();
    QCOMPARE(dialogs.Calls, QStringList());
    auto *window = frame.findChild<QWidget *>(QStringLiteral("GuideWindow"));
    // The guide is a child of the frame, which is how findChild reaches it, yet a top-level window
    // of its own.
    QVERIFY(window && window->isVisible() && window->isWindow());
    auto *browser = window->findChild<QTextBrowser *>();
    QCOMPARE(browser->document()->firstBlock().text(), heading);
    // The pictures beside it come along.
    const QUrl image = browser->source().resolved(QUrl(picture));
    QVERIFY2(!browser->loadResource(QTextDocument::ImageResource, image).isNull(),
             qPrintable(image.toString()));
    // Asked again, the same window comes up.
    item->trigger();
    // findChildren searches the whole tree, so a second guide window under the frame would make
    // this 2.
    QCOMPARE(frame.findChildren<QTextBrowser *>().size(), 1);
}

void TestGuide::missingGuideIsSaid()
{
    TScriptedDialogs dialogs;
    TMainForm frame;
    QTemporaryDir empty;
    ShowGuide(&frame, empty.path());
    QCOMPARE(dialogs.Calls.size(), 1);
    QVERIFY2(dialogs.Calls[0].startsWith(QStringLiteral("Error: ORVEL 使用說明: 找不到使用說明")) &&
                 dialogs.Calls[0].contains(
                     QDir::toNativeSeparators(QDir(empty.path()).filePath(GuideFileName()))),
             qPrintable(dialogs.Calls[0]));
    // A failed opening must not leave an empty guide window behind.
    QVERIFY(!frame.findChild<QWidget *>(QStringLiteral("GuideWindow")));
}

QTEST_MAIN(TestGuide)
#include "tst_guide.moc"
