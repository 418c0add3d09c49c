// The print preview: printing stays one visible click and Ctrl+P, in a narrow or scaled window
// and in either language.

#include "editor/profileprint.h"
#include "language/language.h"
#include "print/programmepages.h"
#include "profile/calendar.h"
#include "profile/profilefile.h"

#include <QAction>
#include <QCoreApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTranslator>

class TestProfilePrint : public QObject
{
    Q_OBJECT
private slots:
    void printFirst_data();
    void printFirst();
    void remarksWhole();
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
    // Installed before the dialog is built, so that its texts are made in the row's language.
    InstallTranslators(language);
    {
        QPrinter printer;
        QPrintPreviewDialog preview(&printer);
        QAction *print = PutPrintFirst(&preview);
        QVERIFY(print);
        QCOMPARE(print->shortcut(), QKeySequence(QKeySequence::Print));
        // A shortcut works through the widgets that hold its action, so the dialog itself must
        // have it and not the toolbar alone.
        QVERIFY(preview.actions().contains(print));
        preview.resize(width, 400);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        auto *bar = preview.findChild<QToolBar *>();
        // value(0) gives null for an empty toolbar, which fails the comparison instead of
        // asserting.
        QCOMPARE(bar->actions().value(0), print);
        QWidget *button = bar->widgetForAction(print);
        QVERIFY(button && button->isVisible());
        // The button's geometry is in the toolbar's coordinates, as rect() is. A toolbar too
        // narrow for its actions moves the last ones out of sight, which the first place prevents.
        QVERIFY(bar->rect().contains(button->geometry()));
    }
    // Runs after the block has destroyed the dialog. A deleted translator removes itself from the
    // application, so the next row starts with its own language only.
    qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator *>());
}

void TestProfilePrint::remarksWhole()
{
    // Paper has no tooltip: a printed date keeps every word of its remark, as the PDF's text
    // layer shows.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    Profile profile = *NewProfile(2027);
    const QStringList remarks{QStringLiteral("和平紀念日補假"), QStringLiteral("社團活動成果發表"),
                              QStringLiteral("校外教學(改期)"),
                              QStringLiteral("Weekend make-up day")};
    // Paired with the remarks by index, so both lists need the same length. March 24 and 25 put
    // two long remarks on neighbouring days.
    const QList<QDate> dates{{2027, 3, 1}, {2027, 3, 24}, {2027, 3, 25}, {2027, 6, 12}};
    for (qsizetype i = 0; i < dates.size(); ++i) {
        const TSlot slot = SlotOfDate(2027, dates[i].month(), dates[i].day());
        profile.Plan.SetCaption(slot.Column, slot.Row, remarks[i]);
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("plan.pdf"));
    QString error;
    QVERIFY2(WriteProgrammePdf(profile, TPrintOptions{}, pdf, &error), qPrintable(error));
    QProcess text;
    // Reads page 1 only and writes to standard output. The raw option keeps the order of drawing,
    // which keeps the lines of a wrapped remark together.
    text.start(pdftotext, {QStringLiteral("-raw"), QStringLiteral("-f"), QStringLiteral("1"),
                           QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    // False after 30 seconds, and also when the program could not be started.
    QVERIFY(text.waitForFinished(30000));
    // pdftotext may give CJK ideographs as their look-alike radicals; in the order of drawing, a
    // wrapped remark is its lines one after the other.
    QString page =
        QString::fromUtf8(text.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    // Line breaks fall anywhere in a wrapped remark, so whitespace is dropped on both sides: the
    // last remark is searched for as Weekendmake-upday.
    page.remove(QRegularExpression(QStringLiteral("\\s")));
    for (const QString &remark : remarks)
        QVERIFY2(page.contains(QString(remark).remove(QLatin1Char(' '))), qPrintable(remark));
    QVERIFY(!page.contains(QChar(0x2026)));
}

QTEST_MAIN(TestProfilePrint)
#include "tst_profileprint.moc"
