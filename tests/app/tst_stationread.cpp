// 檔案 > 從站台讀回...: a station read whole into a new, unsaved profile window, over a
// pseudo-terminal pair against orvel-station.

#include "support/recordingreport.h"
#include "support/scripteddialogs.h"
#include "support/simulatorprocess.h"
#include "support/testfiles.h"

#include "app/mainform.h"
#include "app/stationreaddialog.h"
#include "document/profiledocument.h"
#include "editor/profileform.h"
#include "profile/profilefile.h"
#include "programme/stationimage.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestStationRead : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void readIntoNewWindow();

private:
    // Answers the station dialog once it shows: station row, year, then 讀取.
    void AnswerDialog(int row, int year);
    QTemporaryDir m_dir;
    int m_offeredYear = 0; // the year the dialog offered before it was answered
};

void TestStationRead::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("ORVEL_SETTINGS", m_dir.filePath(QStringLiteral("ORVEL.INI")).toLocal8Bit());
    qputenv("ORVEL_DATA_DIR", m_dir.filePath(QStringLiteral("data")).toLocal8Bit());
    QDir::setCurrent(m_dir.path());
}

// Has to be called before the menu click, which blocks until the dialog closes. The timer fires in
// the dialog's event loop and queues itself again while no such dialog is up.
void TestStationRead::AnswerDialog(int row, int year)
{
    QTimer::singleShot(0, this, [this, row, year] {
        auto *dialog = qobject_cast<TStationReadDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            AnswerDialog(row, year);
            return;
        }
        dialog->StationBox()->setCurrentIndex(row);
        // Taken before the next line overwrites it, so the test can check what the dialog
        // proposed.
        m_offeredYear = dialog->YearBox()->value();
        dialog->YearBox()->setValue(year);
        dialog->accept();
    });
}

void TestStationRead::readIntoNewWindow()
{
    // Station 2 is on the line but silent; it is row 1 of the dialog and serves the last case.
    TSimulatorProcess sim({"--stations", "1,2", "--silent", "2", "--no-pacing"});
    QVERIFY(!sim.Device().isEmpty());
    qputenv("ORVEL_SERIAL_PORTS", sim.Device().toLocal8Bit());
    QVERIFY(WriteAll(m_dir.filePath(QStringLiteral("ORVEL.INI")),
                     "[Nodes]\r\n1=Gate\r\n2=Hall\r\n[SerialComm]\r\nComNumber=1\r\n"));
    const Profile example = *ReadProfileFile(FixturePath(QStringLiteral("example.xml"))).profile;
    {
        // The block closes this line before the main form opens the same device.
        const auto line = sim.Open();
        TRecordingReport report;
        TTransmitRun run(*line, report);
        QVERIFY(run.Send(example, {{"1", "Gate", true}}).AllSucceeded());
    }

    TScriptedDialogs dialogs;
    TMainForm frame;
    AnswerDialog(0, 2002);
    frame.ReadStationMenuClick();
    QCOMPARE(m_offeredYear, QDate::currentDate().year()); // no profile open: this year
    QCOMPARE(frame.ProfileWindows().size(), 1);
    TProfileForm *form = frame.ProfileWindows().first();
    QVERIFY(form->FilePath().isEmpty());
    // No file path and yet modified: what was read exists only in this window until it is saved.
    QVERIFY(form->Document()->IsModified());
    QCOMPARE(form->profile().Year, 2002);
    // The comparison is between the blocks sent to a station, not the profiles, because remarks
    // are not stored there and cannot come back.
    const StationImage image = BuildStationImage(form->profile());
    for (int k = 0; k < StationBlockCount; ++k)
        QCOMPARE(image[k].WrittenData(), BuildStationImage(example)[k].WrittenData());
    QCOMPARE(dialogs.Calls.size(), 1);
    QVERIFY2(dialogs.Calls[0].startsWith(QStringLiteral("Information: ")) &&
                 dialogs.Calls[0].contains(QStringLiteral("站台不存備註")),
             qPrintable(dialogs.Calls[0]));

    // The date 29 February read as a date of a year that lacks it: said, and left out.
    AnswerDialog(0, 2003);
    {
        const auto line = sim.Open();
        // Writes block 1100 of station 01: the date 0229, then FFFF as the end of the list. Dates
        // carry no year, so the year given in the dialog decides whether 0229 exists. The literal
        // is split because a hex escape takes every hex digit after it: "\x01" joined to "01W"
        // would be read as one number.
        QCOMPARE(line->SendFrame(QByteArray("\x01"
                                            "01W1100\x02"
                                            "0229FFFF\x04")),
                 ILine::Sent::Queued);
        // The frame was only queued; it has to be out before the block ends and the line closes.
        line->Flush();
    }
    frame.ReadStationMenuClick();
    QCOMPARE(m_offeredYear, 2002); // the open profile's year
    // The date is reported as an error, but the rest of the profile still opens in a second
    // window.
    QCOMPARE(frame.ProfileWindows().size(), 2);
    QVERIFY2(dialogs.Calls.last().startsWith(QStringLiteral("Error: ")) &&
                 dialogs.Calls.last().contains(QStringLiteral("「0229」不是 2003 年的日期")),
             qPrintable(dialogs.Calls.last()));

    // A station that does not answer opens nothing and says why.
    AnswerDialog(1, 2002);
    frame.ReadStationMenuClick();
    QCOMPARE(frame.ProfileWindows().size(), 2);
    QVERIFY2(
        dialogs.Calls.last().contains(QStringLiteral("Hall (2) 沒有讀完: 第 1 筆資料沒有回應")),
        qPrintable(dialogs.Calls.last()));
}

QTEST_MAIN(TestStationRead)
#include "tst_stationread.moc"
