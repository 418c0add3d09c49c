// 工具 > 搜尋站台: the search shown as it goes, stopped, and the stations found added to the
// station list of the settings with the descriptions typed; over a stand-in line.

#include "support/fakeline.h"
#include "support/testfiles.h"

#include "app/mainform.h"
#include "app/stationscandialog.h"
#include "frames/ascp2.h"
#include "settings/settings.h"
#include "settings/settingskeys.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {

// A stand-in line on which the stations answer; it hands out the line it made to the test too.
struct TStandIn
{
    // A number in neither this set nor Garbled gets no answer at all, which is how an absent
    // station looks to the search.
    QSet<int> Stations;
    QSet<int> Garbled;        // answer, but not as a station does
    // The sleep happens inside Answer, on whichever thread asks, so it stretches the search and
    // gives a test time to stop it midway.
    int PauseMs = 0;          // each question takes this long
    QList<QByteArray> Frames; // every frame the lines were handed, read once the search ended
    int FailAt = -1;          // the port fails at this question (from 0)

    // The opener keeps a pointer to this object, so the TStandIn has to outlive the dialog. The
    // tests declare it before the dialog, and it is therefore destroyed after it.
    TStationScanDialog::LineOpener Opener()
    {
        return [this](QString *) {
            auto line = std::make_unique<TFakeLine>();
            line->Answer = [this](const QByteArray &frame) -> std::optional<QByteArray> {
                Frames << frame;
                // Skips the start byte and reads the two hex digits of the station: "0A" gives 10.
                const int station = frame.mid(1, 2).toInt(nullptr, 16);
                if (PauseMs > 0)
                    QThread::msleep(PauseMs);
                if (Garbled.contains(station))
                    return QByteArray("\xFF noise");
                // Garbled was looked at first, so a number in both sets would answer with noise.
                if (!Stations.contains(station))
                    return std::nullopt;
                // Station 5 answers "05R1000", then STX and the data "FF": its own number, the
                // read command and the block address.
                return HexDigits(station, 2) + "R1000" + Frame::STX + "FF";
            };
            // FailAt is copied when the line is opened, so a later change to it does not reach a
            // line already made.
            line->FailAfterReads = FailAt;
            return std::unique_ptr<ILine>(std::move(line));
        };
    }
};

// Each cell of the column needs an item, since item() gives null for a cell without one. An empty
// description must be an item with empty text.
QStringList Column(const QTableWidget *table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << table->item(row, column)->text();
    return texts;
}

} // namespace

class TestScanDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void searchAndAdd();
    void stopAndClose();
    void lineNotOpened();
    void lineFails();
    void menuOpensIt();

private:
    QString IniPath() const { return m_dir.filePath(QStringLiteral("ORVEL.INI")); }
    QTemporaryDir m_dir;
    QStringList m_errors;
};

void TestScanDialog::initTestCase()
{
    // The variables are set before any dialog or form exists, so the tests read and write the
    // settings in the temporary folder.
    QVERIFY(m_dir.isValid());
    qputenv("ORVEL_SETTINGS", IniPath().toLocal8Bit());
    qputenv("ORVEL_DATA_DIR", m_dir.filePath(QStringLiteral("data")).toLocal8Bit());
}

void TestScanDialog::init()
{
    // Runs before each test function. Writing the file again takes out the station that
    // searchAndAdd stored, and the cleared list keeps messages of one test out of the next.
    m_errors.clear();
    QVERIFY(WriteAll(IniPath(), "[Nodes]\r\n2=Gate\r\n"));
}

void TestScanDialog::searchAndAdd()
{
    TStandIn standIn{{2, 5, 9}, {7}, 0, {}, -1};
    TStationScanDialog dialog([this](const QString &m) { m_errors << m; }, nullptr,
                              standIn.Opener());
    QSignalSpy finished(&dialog, &TStationScanDialog::Finished);
    // Only the upper end is set. The maximum of 10 and the ten frames checked below follow from a
    // range of 1 to 10.
    dialog.ToBox()->setValue(10);
    QVERIFY(!dialog.AddButton()->isEnabled());
    dialog.StartButton()->click();
    QVERIFY(finished.wait(5000));
    QVERIFY(!dialog.Searching());
    QCOMPARE(dialog.ProgressBar()->value(), dialog.ProgressBar()->maximum());
    QCOMPARE(dialog.ProgressBar()->maximum(), 10);
    QVERIFY2(dialog.StatusLabel()->text().contains(QStringLiteral("找到 3 個站台")),
             qPrintable(dialog.StatusLabel()->text()));

    QTableWidget *table = dialog.Table();
    // Noise gets a row but is not counted as a station: four rows here against the three in the
    // status text.
    QCOMPARE(Column(table, TStationScanDialog::NumberColumn), (QStringList{"2", "5", "7", "9"}));
    // 2 is listed already, under its own description; 7 answered with noise: neither is offered.
    QCOMPARE(Column(table, TStationScanDialog::DescriptionColumn),
             (QStringList{"Gate", QStringLiteral("站台 5"), "", QStringLiteral("站台 9")}));
    QVERIFY(!(table->item(0, 0)->flags() & Qt::ItemIsUserCheckable));
    QVERIFY(!(table->item(2, 0)->flags() & Qt::ItemIsUserCheckable));
    QVERIFY(table->item(2, TStationScanDialog::ResultColumn)
                ->text()
                .contains(QStringLiteral("不像站台")));
    // Row 1 is station 5, new and well answered, so it comes already ticked.
    QCOMPARE(table->item(1, 0)->checkState(), Qt::Checked);
    QVERIFY(table->item(1, TStationScanDialog::TimeColumn)->text().endsWith(QStringLiteral(" ms")));
    QVERIFY(dialog.AddButton()->isEnabled());

    // 5 under the description typed, 9 left out.
    table->item(1, TStationScanDialog::DescriptionColumn)->setText(QStringLiteral("  Hall  "));
    table->item(3, 0)->setCheckState(Qt::Unchecked);
    dialog.AddButton()->click();
    QCOMPARE(m_errors, QStringList());
    // Read back through the settings, not from the table. "Hall" has lost the blanks typed around
    // it, and 9 is absent because its tick was taken away.
    QCOMPARE(Settings::ReadNodeEntries(AppSettings().Read()),
             (QList<QPair<QString, QString>>{{"2", "Gate"}, {"5", "Hall"}}));
    // Once stored, station 5 can no longer be ticked. With 9 unticked nothing is left to add, so
    // the button goes grey too.
    QVERIFY(!(table->item(1, 0)->flags() & Qt::ItemIsUserCheckable));
    QVERIFY(!dialog.AddButton()->isEnabled());
    QVERIFY(dialog.StatusLabel()->text().contains(QStringLiteral("已把 1 個站台加入")));
    // Only questions went out, one for each number.
    QCOMPARE(int(standIn.Frames.size()), 10);
    // Byte 3 follows the start byte and the two station digits and holds the command: R reads, so
    // the search has written to no station.
    for (const QByteArray &frame : standIn.Frames)
        QCOMPARE(frame.mid(3, 1), QByteArray("R"));
}

void TestScanDialog::stopAndClose()
{
    // The pause of 20 ms for each question keeps the search running long enough for the stop to
    // come in the middle.
    TStandIn standIn{{1, 3}, {}, 20, {}, -1};
    TStationScanDialog dialog([this](const QString &m) { m_errors << m; }, nullptr,
                              standIn.Opener());
    QSignalSpy finished(&dialog, &TStationScanDialog::Finished);
    dialog.StartButton()->click();
    // Checked without returning to the event loop: the click itself has to put the dialog into its
    // searching state.
    QVERIFY(dialog.Searching());
    QVERIFY(!dialog.StartButton()->isEnabled());
    QVERIFY(!dialog.FromBox()->isEnabled());
    QVERIFY(dialog.StopButton()->isEnabled());
    // With four numbers done, station 3 has been asked, so both 1 and 3 must be in the table after
    // the stop.
    QTRY_VERIFY(dialog.ProgressBar()->value() >= 4);
    dialog.StopButton()->click();
    QVERIFY(finished.wait(2000));
    QVERIFY2(dialog.StatusLabel()->text().contains(QStringLiteral("已停止")),
             qPrintable(dialog.StatusLabel()->text()));
    QVERIFY(dialog.ProgressBar()->value() < 100);
    QCOMPARE(Column(dialog.Table(), 0), (QStringList{"1", "3"}));
    QVERIFY(dialog.StartButton()->isEnabled());

    // Closed while it searches: the search ends with the dialog, at once.
    dialog.StartButton()->click();
    QTRY_VERIFY(dialog.ProgressBar()->value() >= 2);
    QElapsedTimer timer;
    timer.start();
    // No event loop runs between this call and the check, so reject() itself has to end the search
    // before it returns.
    dialog.reject();
    QVERIFY(!dialog.Searching());
    QVERIFY(timer.elapsed() < 1000);
    QCOMPARE(m_errors, QStringList());
}

void TestScanDialog::lineNotOpened()
{
    TStationScanDialog dialog([this](const QString &m) { m_errors << m; }, nullptr,
                              [](QString *error) {
                                  *error = QStringLiteral("找不到通訊埠 /dev/ttyNONE");
                                  return std::unique_ptr<ILine>();
                              });
    // The opener fails within the click, so the message, the status and the buttons are checked at
    // once, with no signal to wait for.
    dialog.StartButton()->click();
    QCOMPARE(m_errors, QStringList{QStringLiteral("找不到通訊埠 /dev/ttyNONE")});
    QVERIFY(!dialog.Searching());
    QVERIFY(dialog.StartButton()->isEnabled());
    QCOMPARE(dialog.StatusLabel()->text(), QStringLiteral("找不到通訊埠 /dev/ttyNONE"));
}

void TestScanDialog::lineFails()
{
    // The port fails at the fourth question: the message names the number, and comes once the
    // window no longer searches.
    TStandIn standIn{{2}, {}, 0, {}, 3};
    // The message handler is written before the dialog exists and reaches it through this pointer,
    // which is set before the search starts.
    TStationScanDialog *shown = nullptr;
    // Starts as true so that the check at the end fails unless the handler ran and found the
    // dialog idle.
    bool searching = true;
    TStationScanDialog dialog(
        [&](const QString &m) {
            m_errors << m;
            searching = shown->Searching() || !shown->StartButton()->isEnabled();
        },
        nullptr, standIn.Opener());
    shown = &dialog;
    QSignalSpy finished(&dialog, &TStationScanDialog::Finished);
    dialog.StartButton()->click();
    QVERIFY(finished.wait(5000));
    QCOMPARE(m_errors.size(), 1);
    // FailAt is 3 and counts from 0: questions 0, 1 and 2 go to numbers 1, 2 and 3, and the
    // failing one to number 4.
    QVERIFY2(m_errors[0].contains(QStringLiteral("站號 4")), qPrintable(m_errors[0]));
    QVERIFY(!searching);
    QCOMPARE(dialog.StatusLabel()->text(), m_errors[0]);
    // What was found before the failure stays in the table.
    QCOMPARE(Column(dialog.Table(), 0), QStringList{"2"});
}

void TestScanDialog::menuOpensIt()
{
    TMainForm frame;
    QAction *menu = frame.findChild<QAction *>(QStringLiteral("ScanMenu"));
    QVERIFY(menu);
    QCOMPARE(menu->text(), QStringLiteral("搜尋站台 (&S)"));
    bool shown = false;
    // Held in a std::function so that it can schedule itself again: every 10 ms until the dialog
    // is the active modal widget, which it then closes.
    std::function<void()> answer = [&] {
        if (auto *dialog = qobject_cast<TStationScanDialog *>(QApplication::activeModalWidget())) {
            shown = true;
            dialog->reject();
            return;
        }
        QTimer::singleShot(10, this, answer);
    };
    // Queued before the trigger, because trigger() does not return while the modal dialog is open;
    // the timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, this, answer);
    menu->trigger();
    QVERIFY(shown);
}

QTEST_MAIN(TestScanDialog)
#include "tst_scandialog.moc"
