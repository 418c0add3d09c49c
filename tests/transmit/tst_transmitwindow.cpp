// The transmit window and the port chooser, over pseudo-terminal pairs against orvel-station.

#include "line/serialport.h"
#include "support/simulatorprocess.h"
#include "support/testfiles.h"
#include "transmission/transmitrun.h"
#include "transmit/comparepage.h"
#include "transmit/historypage.h"
#include "transmit/portchooser.h"
#include "transmit/transmitnote.h"
#include "transmit/transmitwindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <functional>

namespace {

// Answers each port chooser that comes up with the next answer: the entry to click, or -1 to
// close it (Escape); keeps what each one listed.
class TChooserAnswers
{
public:
    // The answers are used up from the front, one per chooser. The object has to exist before the
    // call that brings a chooser up, because that call does not return until the chooser is
    // closed; the 20 ms timer fires inside the chooser's own event loop and answers from there.
    explicit TChooserAnswers(QList<int> answers) : m_answers(std::move(answers))
    {
        // The connection has no context object, but its sender is a member, so it ends together
        // with the object whose pointer the lambda holds.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Answer(); });
        m_timer.start(20);
    }
    QList<QStringList> Lists; // each chooser's captions, in order
    QList<QString> Selected;  // the entry each showed selected at first

private:
    // One poll: finds the chooser that is modal now, records what it lists, then clicks an entry
    // or closes it. With nothing modal, or some other modal window up, the tick does nothing and
    // uses up no answer.
    void Answer()
    {
        auto *chooser = qobject_cast<TPortChooser *>(QApplication::activeModalWidget());
        // A chooser can still be the modal widget at a later tick. The mark on the widget itself
        // keeps it from being recorded twice and from taking the answer meant for the next one.
        if (!chooser || chooser->property("answered").toBool())
            return;
        chooser->setProperty("answered", true);
        QListWidget *list = chooser->PortListView();
        QStringList captions;
        for (int i = 0; i < list->count(); ++i)
            captions << list->item(i)->text();
        Lists << captions;
        // A chooser with no current entry is kept as an empty string, so that Lists and Selected
        // stay the same length and index n in both belongs to the same chooser.
        Selected << (list->currentItem() ? list->currentItem()->text() : QString());
        // When the answers run out, -1 closes the chooser, so an unexpected one shows up as an
        // extra entry in Lists instead of blocking the test. With {0, 1} the first chooser gets
        // entry 0, the second entry 1, and a third would be closed. An index past the end of the
        // list closes it too.
        const int answer = m_answers.isEmpty() ? -1 : m_answers.takeFirst();
        if (answer < 0 || answer >= list->count())
            chooser->reject();
        else
            emit list->itemClicked(list->item(answer));
    }

    QList<int> m_answers;
    QTimer m_timer;
};

// The texts in row order, so that index 0 is the top line of the log; the checks on whole runs
// rely on that order.
QStringList LogLines(const QListWidget *log)
{
    QStringList lines;
    for (int i = 0; i < log->count(); ++i)
        lines << log->item(i)->text();
    return lines;
}

} // namespace

// The tests share one temporary directory, one settings file and the process environment. A test
// starts its simulator, names the device or gateway port, writes the settings and only then makes
// the window. ORVEL_SERIAL_PORTS stays as the previous test left it, so a test on serial ports
// sets its own; a test that moves ORVEL_DATA_DIR puts it back at its end.
class TestTransmitWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void stationsAndSend();
    void tickCommandsAndViews();
    void zeroWriteKey();
    void keyboardRoad();
    void noProfile();
    void chooserWithOnePortInUse();
    void portChangedInTheWindow();
    void lostLineIsNeverSilent_data();
    void lostLineIsNeverSilent();
    void noUsablePort();
    void portFailsDuringRun();
    void nothingInterruptsARun();
    void clockSettingIsLogged();
    void broadcastOverGateway();
    void changedOnlyIsRemembered();
    void gatewayRefused();
    void invalidStationKeys();
    void gatewayDropsAndIsCalledAgain();
    void historyPage();
    void nothingToSend_data();
    void nothingToSend();
    void questionBeforeSending();
    void sendsTheProfileAsHandedIn();

private:
    void WriteSettings(const QByteArray &content);
    // The frames the simulator saw, as text such as "01 W 1800": station in hexadecimal, W or R,
    // block address. Tests with more than one simulator give the others a log of their own.
    QString Log() const { return m_dir.filePath(QStringLiteral("station.log")); }
    QTemporaryDir m_dir;
    QString m_ini;
    // What the windows reported through their error callback, in order; init() empties it, so the
    // counts hold for one test alone.
    QStringList m_errors;
    // Built once and handed to the windows by pointer. The tests leave it unchanged, since a
    // change here would reach the tests that run after.
    Profile m_profile;
};

// Settings, data and the current directory are turned to the temporary directory before the first
// window exists, so that a test run neither reads nor overwrites the settings of whoever runs it.
void TestTransmitWindow::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_ini = m_dir.filePath(QStringLiteral("ORVEL.INI"));
    qputenv("ORVEL_SETTINGS", m_ini.toLocal8Bit());
    qputenv("ORVEL_DATA_DIR", m_dir.filePath(QStringLiteral("data")).toLocal8Bit());
    QDir::setCurrent(m_dir.path()); // DATA.LOG lands here
    // The year is fixed rather than taken from today: questionBeforeSending() expects the finding
    // that names 2002.
    m_profile = *NewProfile(2002);
    m_profile.Alarm(1, 5).Active = true;
}

// Qt Test calls this before each test function and again before each data row. Removing the frame
// log matters because the tests count frames in it, and lines from an earlier test would be
// counted too.
void TestTransmitWindow::init()
{
    m_errors.clear();
    QFile::remove(Log());
}

// Opening with WriteOnly empties the file first, so whatever the previous window saved on closing
// is gone and a test sees just the sections it wrote. The bytes go out untouched, which lets a
// test write names in Big5. The file is closed on return, before a window reads it.
void TestTransmitWindow::WriteSettings(const QByteArray &content)
{
    QFile file(m_ini);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

void TestTransmitWindow::stationsAndSend()
{
    TSimulatorProcess sim({"--stations", "1,2", "--no-pacing"}, Log());
    qputenv("ORVEL_SERIAL_PORTS", sim.Device().toLocal8Bit());
    // 1=大門, 2=操場 in Big5; the remembered port 1 opens without a chooser.
    WriteSettings(
        "[Nodes]\r\n1=\xa4\x6a\xaa\xf9\r\n2=\xbe\xde\xb3\xf5\r\n[SerialComm]\r\nComNumber=1\r\n");
    TTransmitWindow form(&m_profile, [this](const QString &m) { m_errors << m; });
    bool chooserSeen = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&] {
        chooserSeen |= qobject_cast<TPortChooser *>(QApplication::activeModalWidget()) != nullptr;
    });
    // Started before show(), because that is where the port is opened and where a chooser would
    // appear. A chooser would hold show() in its event loop, the timer would fire there, and the
    // flag would stay set after the chooser had gone.
    watch.start(10);
    form.show();
    QVERIFY(!chooserSeen);
    QVERIFY(form.Line().IsOpen());
    QCOMPARE(form.windowTitle(), QStringLiteral("傳輸"));
    QCOMPARE(form.PageControl()->tabText(0), QStringLiteral("串列傳輸"));
    QCOMPARE(form.Stations()->rowCount(), 2);
    QCOMPARE(form.Stations()->item(0, 0)->text(), QStringLiteral("大門"));
    QCOMPARE(form.Stations()->item(1, 0)->text(), QStringLiteral("操場"));
    QCOMPARE(form.Stations()->item(1, 1)->text(), QStringLiteral("2"));
    QCOMPARE(form.Stations()->item(1, 0)->toolTip(), QStringLiteral("操場 (站號 2)"));
    QCOMPARE(form.Stations()->item(0, 0)->checkState(), Qt::Checked);
    QVERIFY(form.SendButton()->isEnabled());
    QVERIFY(form.SyncButton()->isEnabled());

    // During the run the note shows the station and the block, and holds all input.
    QStringList seen;
    // SendButtonClick() comes back only when the run is over, so the note can be looked at just
    // from a timer that fires while the run handles events. The samples are whatever the timer
    // happened to catch, not one per block.
    QTimer spy;
    connect(&spy, &QTimer::timeout, [&] {
        if (auto *note = qobject_cast<TTransmitNote *>(QApplication::activeModalWidget()))
            seen << note->windowTitle() + QLatin1Char('|') + note->Message();
    });
    spy.start(1);
    form.SendButtonClick();
    spy.stop();
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(form.LogListBox()->count(), 2);
    QVERIFY(form.LogListBox()->item(0)->text().endsWith(QStringLiteral("大門 傳輸成功")));
    QVERIFY(form.LogListBox()->item(1)->text().endsWith(QStringLiteral("操場 傳輸成功")));
    const QByteArray frames = ReadAll(Log());
    QVERIFY(frames.contains("01 W 1800"));
    QVERIFY(frames.contains("02 W 1800"));
    QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("DATA.LOG"))));
    // Before the first block the note may still show its design message for a moment.
    seen.erase(
        std::remove_if(seen.begin(), seen.end(),
                       [](const QString &t) { return t.endsWith(QStringLiteral("|MsgLabel")); }),
        seen.end());
    // Without this the loop below would pass on an empty list, having checked nothing.
    QVERIFY(!seen.isEmpty());
    for (const QString &text : seen)
        QVERIFY2(text.contains(QStringLiteral("筆資料...")) &&
                     !text.startsWith(QStringLiteral("XmitDlgForm")),
                 qPrintable(text));
    QVERIFY(m_errors.isEmpty());

    form.SyncButtonClick();
    // The simulator is another process and writes its log in its own time, so the check is
    // repeated until the frame appears. FF addresses all stations at once, and 0010 is the clock
    // frame.
    QTRY_VERIFY(ReadAll(Log()).contains("FF W 0010 "));
    form.reject();
    QVERIFY(ReadAll(m_ini).contains("ComNumber=1"));
}

void TestTransmitWindow::tickCommandsAndViews()
{
    // A path that does not exist gives a window without a line. Ticking and changing the view need
    // none, so the test runs without a simulator.
    qputenv("ORVEL_SERIAL_PORTS", "/nonexistent/tty");
    WriteSettings("[Nodes]\r\n1=A\r\n2=B\r\n3=C\r\n");
    TTransmitWindow form(&m_profile, [this](const QString &m) { m_errors << m; });
    form.show();
    QCOMPARE(m_errors, QStringList{QStringLiteral("No available port for open.")});
    QVERIFY(!form.SendButton()->isEnabled());
    QVERIFY(!form.SyncButton()->isEnabled());
    QStandardItemModel *stations = form.Stations();
    // The middle row is unticked so that the inverted pattern differs from the one before: xxx
    // becomes x-x, inverted -x-, inverted again x-x. That last, mixed state gives the command that
    // ticks everything something to change.
    stations->item(1, 0)->setCheckState(Qt::Unchecked);
    const auto ticks = [&] {
        QString t;
        for (int row = 0; row < stations->rowCount(); ++row)
            t += stations->item(row, 0)->checkState() == Qt::Checked ? 'x' : '-';
        return t;
    };
    QCOMPARE(ticks(), QStringLiteral("x-x"));
    form.SelInvMenuClick();
    QCOMPARE(ticks(), QStringLiteral("-x-"));
    form.SelInvMenuClick();
    QCOMPARE(ticks(), QStringLiteral("x-x"));
    form.SelAllMenuClick();
    QCOMPARE(ticks(), QStringLiteral("xxx"));
    QVERIFY(form.ByIconMenu()->isChecked());
    form.ByReportMenuClick();
    QVERIFY(form.DetailsView()->isVisible());
    // The two view commands exclude each other, so both marks are checked after each change: one
    // must go on and the other off.
    QVERIFY(form.ByReportMenu()->isChecked() && !form.ByIconMenu()->isChecked());
    form.ByIconMenuClick();
    QVERIFY(form.IconView()->isVisible());
    QVERIFY(form.ByIconMenu()->isChecked() && !form.ByReportMenu()->isChecked());
    form.reject();
    // The settings named no port and none was opened, so closing writes 0. A remembered number is
    // kept instead, as noUsablePort() shows with 3.
    QVERIFY(ReadAll(m_ini).contains("ComNumber=0"));
}

// The key command sends one zero frame to all stations. It needs an open line but no profile,
// hence the null pointer; without a line it reports an error and sends nothing.
void TestTransmitWindow::zeroWriteKey()
{
    TSimulatorProcess sim({"--stations", "1", "--no-pacing"}, Log());
    qputenv("ORVEL_SERIAL_PORTS", sim.Device().toLocal8Bit());
    WriteSettings("[SerialComm]\r\nComNumber=1\r\n");
    TTransmitWindow form(nullptr, [this](const QString &m) { m_errors << m; });
    form.show();
    // Key events reach the window's commands reliably only while it is the active window, so the
    // test waits for that before the first key.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Backspace without modifiers goes first, so that a frame it caused would be in the log by the
    // time the frames are counted.
    QTest::keyClick(form.IconView(), Qt::Key_Backspace);
    QTest::keyClick(form.IconView(), Qt::Key_Backspace, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(ReadAll(Log()).contains("FF W 0000 00"));
    // The count below has to prove that no second frame comes. Taken as soon as the first one
    // appeared, it could miss one still on its way.
    QTest::qWait(200);
    QCOMPARE(ReadAll(Log()).count(" W "), 1); // once, and nothing for Backspace alone
    // The line is closed behind the window's back and the command called directly, which tests its
    // own check of the line and not a disabled menu entry.
    form.Line().Close();
    form.ZeroWrite();
    QCOMPARE(m_errors, QStringList{QStringLiteral("通訊埠沒有開啟。")});
    form.reject();
}

void TestTransmitWindow::keyboardRoad()
{
    // The keyboard starts on 傳輸; Tab goes down the window; Enter in the station list starts no
    // load, Enter on a reached button presses it, and so does its letter.
    TSimulatorProcess sim({"--stations", "1", "--no-pacing"}, Log());
    qputenv("ORVEL_SERIAL_PORTS", sim.Device().toLocal8Bit());
    WriteSettings("[Nodes]\r\n1=A\r\n[SerialComm]\r\nComNumber=1\r\n");
    TTransmitWindow form(&m_profile, [this](const QString &m) { m_errors << m; });
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), form.SendButton());
    QStringList order;
    // Six steps lead from the send button through the other three buttons and the tab bar to the
    // station list and the box below it. Each key goes to whatever has the focus at that moment,
    // so one wrong step shifts the rest of the list.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    // The names are object names. "qt_tabwidget_tabbar" is the one Qt gives the tab bar inside a
    // QTabWidget; the others belong to the window.
    QCOMPARE(order, (QStringList{"SyncButton", "ExitButton", "PortButton", "qt_tabwidget_tabbar",
                                 "StationListView", "BroadcastBox"}));
    form.IconView()->setFocus();
    QTest::keyClick(form.IconView(), Qt::Key_Return);
    // That nothing was sent can only be seen after giving a wrong send time to start and reach the
    // log.
    QTest::qWait(300);
    QVERIFY(!ReadAll(Log()).contains(" W "));
    QVERIFY(form.isVisible());
    form.SendButton()->setFocus();
    QTest::keyClick(form.SendButton(), Qt::Key_Return);
    QTRY_COMPARE(form.LogListBox()->count(), 1);
    QVERIFY(ReadAll(Log()).contains("01 W 1800"));
    // Each button has its letter: Alt+C sets the clocks from wherever the keyboard is.
    form.activateWindow(); // the offscreen platform activates nothing as the progress note goes
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.IconView()->setFocus();
    QTest::keyClick(form.IconView(), Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(ReadAll(Log()).contains("FF W 0010 "));
    form.ExitButton()->setFocus();
    // Enter on the number pad is a key of its own in Qt, apart from Return, so it is tried here
    // while the send button above got Return.
    QTest::keyClick(form.ExitButton(), Qt::Key_Enter, Qt::KeypadModifier);
    QTRY_VERIFY(!form.isVisible());
    QVERIFY(m_errors.isEmpty());
}

// Sending needs a profile, setting the clocks needs just the line: with an open port and a null
// profile the first button is off and the second on.
void TestTransmitWindow::noProfile()
{
    TSimulatorProcess sim({"--stations", "1", "--no-pacing"}, Log());
    qputenv("ORVEL_SERIAL_PORTS", sim.Device().toLocal8Bit());
    WriteSettings("[SerialComm]\r\nComNumber=1\r\n");
    TTransmitWindow form(nullptr, [this](const QString &m) { m_errors << m; });
    form.show();
    QVERIFY(!form.SendButton()->isEnabled());
    QVERIFY(form.SyncButton()->isEnabled());
    form.reject();
}

void TestTransmitWindow::chooserWithOnePortInUse()
{
    // Port 1 is remembered and held by another program: said when it is opened, and the chooser
    // lists both ports at once (none opened to list it); port 1 chosen again says so again, and
    // the chooser comes back until a port that opens is chosen.
    TSimulatorProcess first({"--stations", "1", "--no-pacing"}, Log());
    TSimulatorProcess second({"--stations", "1", "--no-pacing"},
                             m_dir.filePath(QStringLiteral("second.log")));
    qputenv("ORVEL_SERIAL_PORTS",
            (first.Device() + QDir::listSeparator() + second.Device()).toLocal8Bit());
    // This second handle stands in for the other program. It has to be opened before the window is
    // shown and to live until the test ends, or port 1 would be free when the window tries it.
    TSerialPort busy(first.Device());
    QVERIFY(busy.open(QIODevice::ReadWrite)); // port 1 is in use elsewhere
    WriteSettings("[SerialComm]\r\nComNumber=1\r\n");
    TTransmitWindow form(&m_profile, [this](const QString &m) { m_errors << m; });
    // Made before show(), since both choosers come up inside that call. Answer 0 picks the busy
    // port again, which brings the second chooser; answer 1 picks the free port and ends the
    // round.
    TChooserAnswers answers({0, 1});
    form.show();
    // The chooser lists devices without the leading "/dev/", which is five characters:
    // "/dev/pts/3" is shown as "pts/3".
    const QStringList both{first.Device().mid(5), second.Device().mid(5)};
    QCOMPARE(answers.Lists, (QList<QStringList>{both, both}));
    QCOMPARE(answers.Selected, (QStringList{both[0], both[0]}));
    // One error comes from opening the remembered port and one from choosing it again. The port
    // chosen last opens and adds none.
    QCOMPARE(m_errors.size(), 2);
    for (const QString &error : m_errors)
        QVERIFY2(error.startsWith(QStringLiteral("通訊埠 %1 正被其他程式使用").arg(first.Device())),
                 qPrintable(error));
    QVERIFY(form.Line().IsOpen());
    QCOMPARE(form.Line().Name(), second.Device());
    // Port numbers count from 1 and chooser entries from 0, so entry 1 is port 2, and 2 is what
    // the settings remember.
    QCOMPARE(form.PortNumber(), 2);
    form.reject();
    const QByteArray ini = ReadAll(m_ini);
    // The method stays as the settings had it: nothing written for it.
    QVERIFY2(ini.contains("ComNumber=2") &&
                 ini.contains("PortName=" + second.Device().toLatin1()) &&
                 !ini.contains("SerialTransmit"),
             ini.constData());
}

void TestTransmitWindow::portChangedInTheWindow()
{
    // Two ports and a gateway in the settings: the window opens the remembered port, and the
    // button beside it changes to the other port or the gateway at any time, Escape changing
    // nothing; what is chosen is remembered with the method.
    TSimulatorProcess first({"--stations", "1", "--no-pacing"}, Log());
    const QString secondLog = m_dir.filePath(QStringLiteral("second.log"));
    const QString gatewayLog = m_dir.filePath(QStringLiteral("gateway.log"));
    // init() removes the first log only. These two could hold frames from an earlier test and have
    // to go before their simulators start.
    QFile::remove(secondLog);
    QFile::remove(gatewayLog);
    TSimulatorProcess second({"--stations", "1", "--no-pacing"}, secondLog);
    TSimulatorProcess gateway({"--stations", "1", "--no-pacing"}, gatewayLog, TSimLink::Tcp);
    qputenv("ORVEL_SERIAL_PORTS",
            (first.Device() + QDir::listSeparator() + second.Device()).toLocal8Bit());
    // For a gateway Device() is host and port joined by a colon, and the section after the colon
    // is the port number the settings want.
    WriteSettings("[Nodes]\r\n1=A\r\n[TCPIP]\r\nTcpHost=127.0.0.1\r\nTcpPort=" +
                  gateway.Device().section(QLatin1Char(':'), 1).toLatin1() +
                  "\r\n[SerialComm]\r\nComNumber=1\r\n");
    TTransmitWindow form(&m_profile, [this](const QString &m) { m_errors << m; });
    form.show();
    QCOMPARE(form.Line().Name(), first.Device());
    QVERIFY(form.PortButton()->isEnabled());
    {
        // The braces end the polling before the next answers are made. Were this object still
        // alive, it would meet the next chooser as well, with its answers used up, and could close
        // it before the intended click.
        TChooserAnswers answers({-1});
        form.ChangePortClick();
        QCOMPARE(answers.Lists.size(), 1);
        // The gateway comes after the serial ports, so with two ports the entries are 0 and 1 for
        // the ports and 2 for the gateway, the index used further down.
        QCOMPARE(answers.Lists[0].last(), QStringLiteral("TCP/IP 閘道器 %1").arg(gateway.Device()));
    }
    QCOMPARE(form.Line().Name(), first.Device()); // given up: as it was
    QVERIFY(form.Line().IsOpen());
    {
        TChooserAnswers answers({1});
        form.ChangePortClick();
    }
    QCOMPARE(form.Line().Name(), second.Device());
    QVERIFY(form.InfoLabel()->text().endsWith(
        QStringLiteral("通訊埠: %1").arg(second.Device().mid(5))));
    form.SendButtonClick();
    QVERIFY(form.LogListBox()->item(0)->text().endsWith(QStringLiteral("A 傳輸成功")));
    QVERIFY(ReadAll(secondLog).contains("01 W 1800"));
    // The first port is still connected to a running simulator, so an empty result here shows that
    // the load went to the newly chosen port alone.
    QVERIFY(!ReadAll(Log()).contains(" W "));
    {
        TChooserAnswers answers({2});
        form.ChangePortClick();
    }
    QVERIFY(form.Line().OverNetwork());
    QCOMPARE(form.PageControl()->tabText(0), QStringLiteral("TCP/IP 傳輸"));
    {
        TChooserAnswers answers({-1}); // the chooser shows what is in use
        form.ChangePortClick();
        QCOMPARE(answers.Selected, QStringList{answers.Lists[0].last()});
    }
    form.SyncButtonClick();
    QTRY_VERIFY(ReadAll(gatewayLog).contains("FF W 0010"));
    QVERIFY(m_errors.isEmpty());
    form.reject();
    const QByteArray ini = ReadAll(m_ini);
    // Choosing the gateway changes the method to 0 but leaves the serial choice standing: number
    // and name are still those of the second port, chosen before it.
    QVERIFY2(ini.contains("SerialTransmit=0") && ini.contains("ComNumber=2") &&
                 ini.contains("PortName=" + second.Device().toLatin1()),
             ini.constData());
}

// Each row runs the test below once, with init() in between. The row name is the caption of the
// button; the column value decides which click handler is called.
void TestTransmitWindow::lostLineIsNeverSilent_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("傳輸") << QStringLiteral("send");
    QTest::newRow("對時") << QStringLiteral("sync");
    QTest::newRow("比對") << QStringLiteral("compare");
}

void TestTransmitWindow::lostLineIsNeverSilent()
{
    // The adapter is pulled (the simulator ends) with the window open after a good run: the port
    // line says so at once; each button then tries the port again, says which port and why, and
    // every ticked station gets its verdict.
    QFETCH(QString, button);
    auto sim = std::make_unique<TSimulatorProcess>(
        QStringList{"--stations", "1,2,3", "--no-pacing"}, Log());
    const QString device = sim->Device();
    qputenv("ORVEL_SERIAL_PORTS", device.toLocal8Bit());
    // A data directory for each row, such as "lost-send", so that the history read below holds the
    // runs of this row alone.
    qputenv("ORVEL_DATA_DIR", m_dir.filePath(QStringLiteral("lost-") + button).toLocal8Bit());
    WriteSettings("[Nodes]\r\n1=A\r\n2=B\r\n3=C\r\n[SerialComm]\r\nComNumber=1\r\n");
    TTransmitWindow form(&m_profile, [this](const QString &m) { m_errors << m; });
    form.show();
    // The third station is left out so that the verdicts can be told apart from the list: two are
    // expected after each button, not three.
    form.Stations()->item(2, 0)->setCheckState(Qt::Unchecked); // C is not ticked
    form.SendButtonClick();
    QCOMPARE(LogLines(form.LogListBox()).filter(QStringLiteral("傳輸成功")).size(), 2);
    sim->Kill();
    // The window learns of the loss while events are handled, so the label is polled. No button
    // has been pressed yet; the line must be reported as gone without one.
    QTRY_VERIFY2(form.InfoLabel()->text().contains(QStringLiteral("沒有連線")),
                 qPrintable(form.InfoLabel()->text()));
    // Both stay enabled without a line because a press is what tries the port again.
    QVERIFY(form.SendButton()->isEnabled() && form.SyncButton()->isEnabled());

    if (button == QLatin1String("send"))
        form.SendButtonClick();
    else if (button == QLatin1String("sync"))
        form.SyncButtonClick();
    else
        form.CompareButtonClick();
    // The failed attempt to open the port is reported once for the press, not once for each ticked
    // station.
    QCOMPARE(m_errors.size(), 1);
    QVERIFY2(m_errors[0].contains(device), qPrintable(m_errors[0]));
    const QStringList log = LogLines(form.LogListBox());
    if (button == QLatin1String("send")) {
        // The earlier run's lines stay, marked; the new ones say the cause and each verdict.
        QVERIFY2(log.size() == 5 && log[0].startsWith(QStringLiteral("(先前) [")) &&
                     log[1].startsWith(QStringLiteral("(先前) [")) &&
                     log[2].contains(QStringLiteral("傳輸中止: ")) && log[2].contains(device) &&
                     log[3].endsWith(QStringLiteral("] A 未傳輸")) &&
                     log[4].endsWith(QStringLiteral("] B 未傳輸")),
                 qPrintable(log.join('\n')));
        // The newest run is at the top. A run that sent nothing is recorded too, with the cause
        // beside each of its two stations.
        const QTreeWidgetItem *run = form.HistoryPage()->Runs()->topLevelItem(0);
        QCOMPARE(run->childCount(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(run->child(i)->text(1), QStringLiteral("未傳輸"));
            QVERIFY2(run->child(i)->text(2).contains(device), qPrintable(run->child(i)->text(2)));
        }
    } else if (button == QLatin1String("sync")) {
        // Three lines: the two of the good run, now marked as earlier, and one for the failed
        // clock setting, which has no verdict per station.
        QVERIFY2(log.size() == 3 && log[0].startsWith(QStringLiteral("(先前) ")) &&
                     log[2].contains(QStringLiteral("對時失敗: ")) && log[2].contains(device),
                 qPrintable(log.join('\n')));
    } else {
        const QTreeWidget *results = form.ComparePage()->Results();
        QCOMPARE(results->topLevelItemCount(), 2);
        for (int i = 0; i < 2; ++i)
            QVERIFY2(results->topLevelItem(i)->text(0).contains(QStringLiteral("未讀取: ")),
                     qPrintable(results->topLevelItem(i)->text(0)));
    }
    form.reject();
    qputenv("ORVEL_DATA_DIR", m_dir.filePath(QStringLiteral("data")).toLocal8Bit());
}

void TestTransmitWindow::noUsablePort()
{
    // Two paths joined by a colon, neither of which exists, and a remembered number 3 beyond both.
    // The failure is said once, without a line for each path.
    qputenv("ORVEL_SERIAL_PORTS", "/nonexistent/ttyA:/nonexistent/ttyB");
    WriteSettings("[SerialComm]\r\nComNumber=3\r\n");
    TTransmitWindow form(&m_profile, [this](const QString &m) { m_errors << m; });
    form.show();
    QCOMPARE(m_errors, QStringList{QStringLiteral("No available port for open.")});
    QVERIFY(!form.Line().IsOpen());
    QVERIFY(!form.SendButton()->isEnabled());
    form.reject();
    QVERIFY(ReadAll(m_ini).contains("ComNumber=3")); // written back unchanged
}

void TestTransmitWindow::portFailsDuringRun()
{
    // Pacing is left on here, unlike in the other tests, so that the run is still going when the
    // simulator is ended after 300 ms.
    auto sim = std::make_unique<TSimulatorProcess>(QStringList{"--stations", "1,2"}, Log());
    qputenv("ORVEL_SERIAL_PORTS", sim->Device().toLocal8Bit());
    WriteSettings("[Nodes]\r\n1=A\r\n2=B\r\n[SerialComm]\r\nComNumber=1\r\n");
    TTransmitWindow form(&m_profile, [this](const QString &m) { m_errors << m; });
    form.show();
    // Armed before the send, because SendButtonClick() blocks; the shot fires from the events
    // handled during the run.
    QTimer::singleShot(300, [&] { sim->Kill(); });
    form.SendButtonClick();
    QVERIFY(!QApplication::activeModalWidget()); // the note is gone, every window usable
    QVERIFY(form.isEnabled());
    QVERIFY(form.LogListBox()->count() >= 2);
    // The station being sent fails, the port is named once, and B gets its verdict too.
    QStringList log;
    for (int i = 0; i < form.LogListBox()->count(); ++i)
        log << form.LogListBox()->item(i)->text();
    QVERIFY2(log.filter(QStringLiteral("傳輸中止: 通訊埠 %1 故障").arg(sim->Device())).size() == 1,
             qPrintable(log.join('\n')));
    // How far the run got by then depends on timing, so any of the three verdicts will do for B.
    // What has to hold is that there is exactly one.
    QVERIFY2(
        log.filter(QRegularExpression(QStringLiteral("\\] B (傳輸成功|傳輸失敗|未傳輸)"))).size() ==
            1,
        qPrintable(log.join('\n')));
    form.reject();
}

void TestTransmitWindow::nothingInterruptsARun()
{
    // Station 2 stays silent. While the run lasts, Escape and the close box leave the note, and
    // Send, clock setting, the key command and Exit do nothing; the silent station fails.
    TSimulatorProcess sim({"--stations", "1,2", "--silent", "2", "--no-pacing"}, Log());
    qputenv("ORVEL_SERIAL_PORTS", sim.Device().toLocal8Bit());
    // The list keeps the order of the file, so the silent station 2 comes first. Waiting for its
    // answer gives the timer time to interfere, and station 1 after it shows that the run goes on
    // past a failure.
    WriteSettings("[Nodes]\r\n2=Quiet\r\n1=Gate\r\n[SerialComm]\r\nComNumber=1\r\n");
    TTransmitWindow form(&m_profile, [this](const QString &m) { m_errors << m; });
    form.show();
    QCOMPARE(form.InfoLabel()->text(),
             QStringLiteral("計劃檔: 新計劃檔\n通訊埠: %1").arg(sim.Device().mid(5)));
    QStringList tried, waits;
    bool stayed = true;
    QTimer poke;
    connect(&poke, &QTimer::timeout, [&] {
        auto *note = qobject_cast<TTransmitNote *>(QApplication::activeModalWidget());
        if (!note)
            return;
        // The text is empty while nothing is being waited for, so only the samples with a
        // remaining time are kept.
        if (!note->WaitText().isEmpty())
            waits << note->WaitText();
        QTest::keyClick(note, Qt::Key_Escape);
        note->close();
        // Gathered with &=, so a single tick at which the note had closed leaves the flag false,
        // whatever later ticks find.
        stayed &= note->isVisible();
        form.SendButtonClick();
        form.SyncButtonClick();
        form.ZeroWrite();
        form.reject();
        stayed &= form.isVisible() && !form.SendButton()->isEnabled();
        tried << note->Message();
    });
    poke.start(50);
    form.SendButtonClick();
    poke.stop();
    // Shows that at least one round of interference ran to its end; without it the flag, which
    // starts as true, would prove nothing.
    QVERIFY(!tried.isEmpty());
    QVERIFY(stayed);
    QVERIFY(!waits.isEmpty());
    QVERIFY2(waits.last().startsWith(QStringLiteral("等待站台回應... 剩 ")),
             qPrintable(waits.last()));
    QCOMPARE(form.PageControl()->currentWidget(), form.LogListBox()); // the result shows
    QCOMPARE(form.LogListBox()->count(), 2);
    QVERIFY(form.LogListBox()->item(0)->text().endsWith(
        QStringLiteral("Quiet 傳輸失敗: 第 1 筆資料沒有回應")));
    QVERIFY(form.LogListBox()->item(1)->text().endsWith(QStringLiteral("Gate 傳輸成功")));
    const QByteArray frames = ReadAll(Log());
    QCOMPARE(frames.count("W 0010"), 0); // no clock frame went out during the run
    QCOMPARE(frames.count("FF W 0000"), 0);
    // A send that got through during the run would have written the first block to station 1 a
    // second time.
    QCOMPARE(frames.count("01 W 1800"), 1); // one run only
    QVERIFY(m_errors.isEmpty());
    QVERIFY(form.SendButton()->isEnabled());
    // The same call that was ignored during the run closes the window now, so the hold ends with
    // the run.
    form.reject();
    QVERIFY(!form.isVisible());
}

void TestTransmitWindow::clockSettingIsLogged()
{
    TSimulatorProcess sim({"--stations", "1", "--no-pacing"}, Log());
    qputenv("ORVEL_SERIAL_PORTS", sim.Device().toLocal8Bit());
    WriteSettings("[SerialComm]\r\nComNumber=1\r\n");
    TTransmitWindow form(nullptr, [this](const QString &m) { m_errors << m; });
    form.show();
    QVERIFY(form.InfoLabel()->text().startsWith(QStringLiteral("計劃檔: (沒有開啟的計劃檔")));
    form.SyncButtonClick();
    QCOMPARE(form.LogListBox()->count(), 1);
    const QString line = form.LogListBox()->item(0)->text();
    // The pattern is anchored at both ends: a time in brackets, the caption, then the full date
    // and time that were sent. Their values change with each run, so only the form is checked.
    QVERIFY2(
        QRegularExpression(
            QStringLiteral(R"(^\[\d\d:\d\d:\d\d\] 對時: 已送出 \d{4}/\d\d/\d\d \d\d:\d\d:\d\d$)"))
            .match(line)
            .hasMatch(),
        qPrintable(line));
    QCOMPARE(form.PageControl()->currentWidget(), form.LogListBox());
    form.reject();
}

void TestTransmitWindow::broadcastOverGateway()
{
    // Station 9 answers on the line but is not in the station list. It shows the reach of a
    // broadcast: it is written with the others and not read back.
    TSimulatorProcess sim({"--stations", "1,2,9", "--no-pacing"}, Log(), TSimLink::Tcp);
    const QString port = sim.Device().section(QLatin1Char(':'), 1);
    WriteSettings("[Nodes]\r\n1=A\r\n2=B\r\n[System]\r\nSerialTransmit=0\r\n[TCPIP]\r\n"
                  "TcpHost=127.0.0.1\r\nTcpPort=" +
                  port.toLatin1() + "\r\n[SerialComm]\r\nComNumber=3\r\n");
    TTransmitWindow form(&m_profile, [this](const QString &m) { m_errors << m; });
    form.show();
    QVERIFY(m_errors.isEmpty());
    QCOMPARE(form.InfoLabel()->text(),
             QStringLiteral("計劃檔: 新計劃檔\n通訊埠: TCP/IP 閘道器 %1").arg(sim.Device()));
    QCOMPARE(form.PageControl()->tabText(0), QStringLiteral("TCP/IP 傳輸"));
    QCheckBox *box = form.BroadcastBox();
    QVERIFY(box->isEnabled() && !box->isChecked()); // off by default
    QVERIFY(form.findChild<QLabel *>(QStringLiteral("BroadcastNote"))
                ->text()
                .contains(QStringLiteral("不在清單中的站台也會被寫入")));
    box->setChecked(true);
    // One station unticked: the box can no longer be chosen; ticked again, the choice is back.
    form.Stations()->item(1, 0)->setCheckState(Qt::Unchecked);
    // Broadcasting reaches stations that are not ticked, so it is offered only while the whole
    // list is ticked. The box loses its mark here, yet the choice is kept and comes back with the
    // last tick.
    QVERIFY(!box->isEnabled() && !box->isChecked());
    form.SendButtonClick();
    // The prefix "FF W 1" matches the blocks of a profile, which start at 1800, and not the clock
    // frame "FF W 0010".
    QCOMPARE(ReadAll(Log()).count("FF W 1"), 0); // sent station by station
    QCOMPARE(form.LogListBox()->count(), 1);
    form.SelAllMenuClick();
    QVERIFY(box->isEnabled() && box->isChecked());

    form.SendButtonClick();
    // One line for the broadcast and one for each of the two listed stations. The line of the
    // earlier run is gone, as a new run over a working line starts the log afresh.
    QCOMPARE(form.LogListBox()->count(), 3);
    QVERIFY(form.LogListBox()->item(0)->text().endsWith(
        QStringLiteral("已廣播寫入全部站台, 逐站讀回核對")));
    QVERIFY(form.LogListBox()->item(2)->text().endsWith(QStringLiteral("B 傳輸成功")));
    const QByteArray frames = ReadAll(Log());
    // A profile is nine blocks, and a broadcast writes each of them once for all stations, where
    // two stations sent one by one would take 18 writes.
    QCOMPARE(frames.count("FF W 1"), 9);
    QCOMPARE(frames.count("09 R 1"), 0); // station 9 got the blocks but is not read back
    QCOMPARE(frames.count("02 R 1"), 9); // the first run left station 2 out
    QVERIFY(m_errors.isEmpty());
    form.reject();
    const QByteArray ini = ReadAll(m_ini);
    QVERIFY2(ini.contains("[Transmit]\r\nBroadcast=1\r\n") && ini.contains("ComNumber=3"),
             ini.constData());
}

void TestTransmitWindow::changedOnlyIsRemembered()
{
    TSimulatorProcess sim({"--stations", "1,2", "--no-pacing"}, Log(), TSimLink::Tcp);
    const QByteArray port = sim.Device().section(QLatin1Char(':'), 1).toLatin1();
    WriteSettings("[Nodes]\r\n1=A\r\n2=B\r\n[System]\r\nSerialTransmit=0\r\n[TCPIP]\r\n"
                  "TcpHost=127.0.0.1\r\nTcpPort=" +
                  port + "\r\n");
    {
        TTransmitWindow form(&m_profile, [this](const QString &m) { m_errors << m; });
        form.show();
        QCheckBox *box = form.ChangedOnlyBox();
        QVERIFY(box->isEnabled() && !box->isChecked()); // off by default
        form.SendButtonClick();
        QVERIFY(form.LogListBox()->item(1)->text().endsWith(QStringLiteral("B 傳輸成功")));
        // The length of the log before the second run; what lies beyond it belongs to that run, so
        // the writes of the first do not count.
        const qsizetype start = ReadAll(Log()).size();
        box->setChecked(true);
        form.SendButtonClick();
        QCOMPARE(form.LogListBox()->count(), 2);
        // The first run left the whole profile in both stations, so none of the nine blocks
        // differs and the second run succeeds without writing one.
        QVERIFY(form.LogListBox()->item(1)->text().endsWith(
            QStringLiteral("B 傳輸成功 (寫入 0 / 9 區塊)")));
        QVERIFY(!ReadAll(Log()).mid(start).contains(" W "));
        form.reject();
    }
    QVERIFY(m_errors.isEmpty());
    QVERIFY2(ReadAll(m_ini).contains("ChangedOnly=1\r\n"), ReadAll(m_ini).constData());
    // A second window on the same settings file, made after the first was closed and destroyed, so
    // the mark can only have come from the file.
    TTransmitWindow again(&m_profile, [this](const QString &m) { m_errors << m; });
    again.show();
    QVERIFY(again.ChangedOnlyBox()->isChecked());
    again.reject();
}

void TestTransmitWindow::gatewayRefused()
{
    // Listening lets the system pick a free port, and closing leaves that number with nobody
    // behind it, so a connection to it is refused at once instead of timing out.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const QByteArray port = QByteArray::number(closed.serverPort());
    closed.close();
    WriteSettings(
        "[System]\r\nSerialTransmit=0\r\n[TCPIP]\r\nTcpHost=127.0.0.1\r\nTcpPort=" + port + "\r\n");
    TTransmitWindow form(&m_profile, [this](const QString &m) { m_errors << m; });
    form.show();
    QCOMPARE(m_errors.size(), 1); // said once; no serial port chooser for a gateway
    QVERIFY2(m_errors[0].startsWith(QStringLiteral("閘道器 127.0.0.1:%1 拒絕連線 (").arg(port)),
             qPrintable(m_errors[0]));
    // The gateway is called again on 傳輸 and 對時: refused again, said again, nothing run.
    QVERIFY(form.SendButton()->isEnabled());
    QVERIFY(form.SyncButton()->isEnabled());
    form.SyncButtonClick();
    QCOMPARE(m_errors.size(), 2);
    QVERIFY(m_errors[1].startsWith(QStringLiteral("閘道器 127.0.0.1:%1 拒絕連線 (").arg(port)));
    QCOMPARE(form.LogListBox()->count(), 1);
    QVERIFY(form.LogListBox()->item(0)->text().contains(QStringLiteral("對時失敗: 閘道器")));
    QVERIFY(!form.BroadcastBox()->isEnabled()); // no station listed
    form.reject();
    QVERIFY(!ReadAll(m_ini).contains("Broadcast"));
}

void TestTransmitWindow::invalidStationKeys()
{
    // Keys edited by hand: 300 (once sent as 2C), abc999 (once FF). Station 44 (2C) is on the line.
    TSimulatorProcess sim({"--stations", "1,44", "--no-pacing"}, Log(), TSimLink::Tcp);
    const QString port = sim.Device().section(QLatin1Char(':'), 1);
    // 300 is 12C in hexadecimal, and its low byte 2C is 44, the second station on the line. A
    // number cut to two digits would therefore be answered, and the frame counts below would show
    // it.
    WriteSettings("[Nodes]\r\n1=A\r\n300=Bad\r\nabc999=Worse\r\n[System]\r\nSerialTransmit=0\r\n"
                  "[TCPIP]\r\nTcpHost=127.0.0.1\r\nTcpPort=" +
                  port.toLatin1() + "\r\n");
    TTransmitWindow form(&m_profile, [this](const QString &m) { m_errors << m; });
    form.show();
    // Two keys are invalid but there is one message, naming the first of them; the second is
    // marked in the list alone.
    QCOMPARE(m_errors, QStringList{InvalidStationKeyMessage(QStringLiteral("300"))});
    for (int row : {1, 2}) {
        const QStandardItem *item = form.Stations()->item(row, 0);
        QVERIFY(item->text().endsWith(QStringLiteral(" (站號無效)")));
        QCOMPARE(item->checkState(), Qt::Unchecked);
        QVERIFY(!(item->flags() & Qt::ItemIsUserCheckable));
    }
    form.SelAllMenuClick(); // ticking every station leaves them out still
    QCOMPARE(form.Stations()->item(1, 0)->checkState(), Qt::Unchecked);
    QVERIFY(!form.BroadcastBox()->isEnabled());
    form.SendButtonClick();
    QCOMPARE(form.LogListBox()->count(), 1);
    QVERIFY(form.LogListBox()->item(0)->text().endsWith(QStringLiteral("A 傳輸成功")));
    const QByteArray frames = ReadAll(Log());
    QCOMPARE(frames.count("01 W 1"), 9);
    // Station 44 has received nothing, neither writes nor reads, and the next count says the same
    // of the address for all stations.
    QCOMPARE(frames.count("2C "), 0);
    QCOMPARE(frames.count("FF "), 0);
    form.reject();
}

void TestTransmitWindow::gatewayDropsAndIsCalledAgain()
{
    // The gateway drops each connection after five frames; the server stays.
    TSimulatorProcess sim({"--stations", "1,2,3", "--close-after", "5", "--no-pacing"}, Log(),
                          TSimLink::Tcp);
    const QString port = sim.Device().section(QLatin1Char(':'), 1);
    WriteSettings("[Nodes]\r\n1=A\r\n2=B\r\n3=C\r\n[System]\r\nSerialTransmit=0\r\n[TCPIP]\r\n"
                  "TcpHost=127.0.0.1\r\nTcpPort=" +
                  port.toLatin1() + "\r\n");
    TTransmitWindow form(&m_profile, [this](const QString &m) { m_errors << m; });
    form.show();
    form.SendButtonClick();
    QStringList log;
    for (int i = 0; i < form.LogListBox()->count(); ++i)
        log << form.LogListBox()->item(i)->text();
    // Five frames are fewer than the nine blocks of one station, so the connection goes while A is
    // being sent. That gives four lines: A failed, the cause, and B and C not sent.
    QVERIFY2(
        log.size() == 4 && log[0].contains(QStringLiteral("A 傳輸失敗: 線路在第 ")) &&
            log[1].contains(QStringLiteral("傳輸中止: 閘道器 %1 中斷連線").arg(sim.Device())) &&
            log[2].endsWith(QStringLiteral("B 未傳輸")) &&
            log[3].endsWith(QStringLiteral("C 未傳輸")),
        qPrintable(log.join('\n')));
    QVERIFY(!form.Line().IsOpen());
    // 傳輸 and 對時 stay available and call the gateway again.
    QVERIFY(form.SendButton()->isEnabled() && form.SyncButton()->isEnabled());
    // The press reopens the connection by itself. The clock frame is one frame, so it fits within
    // the five that the new connection allows.
    form.SyncButtonClick();
    QVERIFY(form.Line().IsOpen());
    QVERIFY(form.LogListBox()
                ->item(form.LogListBox()->count() - 1)
                ->text()
                .contains(QStringLiteral("對時: 已送出")));
    QTRY_VERIFY(ReadAll(Log()).contains("FF W 0010"));
    // The history lists every ticked station of the run.
    const QTreeWidget *runs = form.HistoryPage()->Runs();
    QCOMPARE(runs->topLevelItem(0)->childCount(), 3);
    QCOMPARE(runs->topLevelItem(0)->child(2)->text(1), QStringLiteral("未傳輸"));
    QVERIFY(m_errors.isEmpty());
    form.reject();
}

// The two rows differ in what the window can say: without a list there is no station to send to,
// with a list there is merely none ticked.
void TestTransmitWindow::nothingToSend_data()
{
    QTest::addColumn<QByteArray>("nodes");
    QTest::addColumn<QString>("error");
    QTest::newRow("no station at all") << QByteArray() << QStringLiteral("沒有站台可以傳輸");
    QTest::newRow("none ticked") << QByteArray("[Nodes]\r\n1=A\r\n2=B\r\n")
                                 << QStringLiteral("沒有勾選的站台");
}

void TestTransmitWindow::nothingToSend()
{
    // A send without a station says why and is no run: nothing on the line, nothing in the history.
    QFETCH(QByteArray, nodes);
    QFETCH(QString, error);
    QFile::remove(Log());
    TSimulatorProcess sim({"--stations", "1,2", "--no-pacing"}, Log());
    qputenv("ORVEL_SERIAL_PORTS", sim.Device().toLocal8Bit());
    const QString data = m_dir.filePath(QStringLiteral("nothing"));
    qputenv("ORVEL_DATA_DIR", data.toLocal8Bit());
    WriteSettings(nodes + "[SerialComm]\r\nComNumber=1\r\n");
    TTransmitWindow form(&m_profile, [this](const QString &m) { m_errors << m; });
    form.show();
    // For the row without stations this has nothing to untick; for the other it clears the ticks
    // that stations have at first.
    for (int row = 0; row < form.Stations()->rowCount(); ++row)
        form.Stations()->item(row, 0)->setCheckState(Qt::Unchecked);
    form.SendButtonClick();
    QCOMPARE(m_errors.size(), 1);
    QVERIFY2(m_errors[0].startsWith(error), qPrintable(m_errors[0]));
    QCOMPARE(form.LogListBox()->count(), 0);
    QCOMPARE(form.HistoryPage()->Runs()->topLevelItemCount(), 0);
    // The data directory is used by this test alone, so a history file in it could only come from
    // the refused send.
    QVERIFY(!QFileInfo::exists(data + QStringLiteral("/history.jsonl")));
    QVERIFY(!ReadAll(Log()).contains(" W "));
    qputenv("ORVEL_DATA_DIR", m_dir.filePath(QStringLiteral("data")).toLocal8Bit());
    form.reject();
}

void TestTransmitWindow::historyPage()
{
    // Station 2 gives back block 1A00 changed, so its read-back differs in that one block, and the
    // history has to name it.
    TSimulatorProcess sim({"--stations", "1,2", "--corrupt", "2:1A00", "--no-pacing"}, Log());
    qputenv("ORVEL_SERIAL_PORTS", sim.Device().toLocal8Bit());
    qputenv("ORVEL_DATA_DIR", m_dir.filePath(QStringLiteral("history")).toLocal8Bit());
    WriteSettings("[Nodes]\r\n1=A\r\n2=B\r\n[SerialComm]\r\nComNumber=1\r\n");
    TTransmitWindow form(&m_profile, [this](const QString &m) { m_errors << m; });
    form.SetProfilePath(m_dir.filePath(QStringLiteral("plan.xml")));
    form.show();
    QTreeWidget *runs = form.HistoryPage()->Runs();
    QCOMPARE(form.PageControl()->tabText(form.PageControl()->indexOf(form.HistoryPage())),
             QStringLiteral("歷史"));
    QCOMPARE(runs->topLevelItemCount(), 0);
    QVERIFY(form.HistoryPage()->Problems()->text().contains(QStringLiteral("還沒有傳輸的紀錄")));

    form.SendButtonClick();
    // With B out, the second run is a full success of one station, which makes the two entries
    // easy to tell apart.
    form.Stations()->item(1, 0)->setCheckState(Qt::Unchecked);
    form.SendButtonClick();
    QCOMPARE(runs->topLevelItemCount(), 2);
    QVERIFY(form.HistoryPage()->Problems()->isHidden());
    // Newest first: the run to station 1 alone, then the one where station 2 failed a block.
    QCOMPARE(runs->topLevelItem(0)->text(1), QStringLiteral("1 站成功"));
    QCOMPARE(runs->topLevelItem(0)->childCount(), 1);
    const QTreeWidgetItem *first = runs->topLevelItem(1);
    QCOMPARE(first->text(1), QStringLiteral("1 / 2 站成功"));
    QCOMPARE(first->text(3), sim.Device());
    QCOMPARE(first->toolTip(2),
             QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("plan.xml"))));
    QCOMPARE(first->child(1)->text(0), QStringLiteral("B (2)"));
    QCOMPARE(first->child(1)->text(1), QStringLiteral("傳輸失敗"));
    QCOMPARE(first->child(1)->text(2), QStringLiteral("不同的區塊 1A00"));
    QVERIFY(m_errors.isEmpty());

    // A history that cannot be written is said; the run stays the success it was.
    qputenv("ORVEL_DATA_DIR", Log().toLocal8Bit());
    // The data directory now names the frame log, which is a file, so no history can be created
    // beneath it.
    form.SendButtonClick();
    QCOMPARE(m_errors.size(), 1);
    QVERIFY2(m_errors[0].contains(QStringLiteral("沒有記入傳輸歷史")), qPrintable(m_errors[0]));
    QVERIFY(form.LogListBox()->item(0)->text().endsWith(QStringLiteral("A 傳輸成功")));
    qputenv("ORVEL_DATA_DIR", m_dir.filePath(QStringLiteral("data")).toLocal8Bit());
    form.reject();
}

void TestTransmitWindow::sendsTheProfileAsHandedIn()
{
    // The window keeps a copy: the profile it was handed, changed after and during the run (as a
    // window could, were input not held), changes nothing that is sent or recorded.
    TSimulatorProcess sim({"--stations", "1", "--no-pacing"}, Log());
    qputenv("ORVEL_SERIAL_PORTS", sim.Device().toLocal8Bit());
    qputenv("ORVEL_DATA_DIR", m_dir.filePath(QStringLiteral("handed")).toLocal8Bit());
    WriteSettings("[Nodes]\r\n1=A\r\n[SerialComm]\r\nComNumber=1\r\n");
    // One complete run in a window of its own, returning the frames it added to the log and the
    // caption recorded for it. The meddling function is called after the window has its profile
    // and before the send; the timer it may start is stopped once the send returns.
    const auto send = [this](const Profile *profile, const std::function<void(QTimer &)> &meddle) {
        TTransmitWindow form(profile, [this](const QString &m) { m_errors << m; });
        form.SetProfilePath(m_dir.filePath(QStringLiteral("plan.xml")));
        form.show();
        const qsizetype start = ReadAll(Log()).size();
        QTimer during;
        meddle(during);
        form.SendButtonClick();
        during.stop();
        const QString caption = form.HistoryPage()->Runs()->topLevelItem(0)->text(2);
        form.reject();
        return std::make_pair(ReadAll(Log()).mid(start), caption);
    };
    // The run without interference is the measure for the second one. Both start from equal
    // profiles, so their frames must be the same byte for byte.
    const auto [expected, expectedCaption] = send(&m_profile, [](QTimer &) {});
    QVERIFY(expected.contains("01 W 1800"));

    Profile original = m_profile;
    int changes = 0;
    const auto [sent, caption] = send(&original, [&](QTimer &during) {
        // These changes come after the window was given the profile and before the send; the timer
        // below adds more during the run.
        original.Title = QStringLiteral("changed");
        original.Alarm(0, 1).Active = !original.Alarm(0, 1).Active;
        connect(&during, &QTimer::timeout, [&] {
            // The times go round from 10:00 to 19:00, so they are valid, and successive ticks
            // differ. The hour below goes round from 0 to 23, switched on at even counts and off
            // at odd ones.
            original.Alarm(2, 3).Time = QStringLiteral("%1:00").arg(10 + changes % 10);
            original.SetChimeHour(changes % 24, changes % 2 == 0);
            ++changes;
        });
        during.start(1);
    });
    // Shows that the timer did fire during the run; otherwise the comparison would cover just the
    // changes made before it.
    QVERIFY(changes > 0);
    QCOMPARE(sent, expected);
    QCOMPARE(caption, expectedCaption);
    QVERIFY(m_errors.isEmpty());
    qputenv("ORVEL_DATA_DIR", m_dir.filePath(QStringLiteral("data")).toLocal8Bit());
}

void TestTransmitWindow::questionBeforeSending()
{
    TSimulatorProcess sim({"--stations", "1", "--no-pacing"}, Log());
    qputenv("ORVEL_SERIAL_PORTS", sim.Device().toLocal8Bit());
    WriteSettings("[Nodes]\r\n1=A\r\n[SerialComm]\r\nComNumber=1\r\n");
    TTransmitWindow form(&m_profile, [this](const QString &m) { m_errors << m; });
    QStringList asked;
    bool sendAnyway = false;
    // The question gets the findings and decides: false gives the send up, true lets it go on. It
    // is asked at each send, so changing the variable is enough to change the answer. The other
    // tests set no question, and their sends start at once.
    form.SetSendQuestion([&](const QStringList &findings) {
        asked = findings;
        return sendAnyway;
    });
    form.show();
    form.SendButtonClick(); // back to look: nothing on the line, nothing logged
    // The profile was made for 2002, so its year is a finding whatever the current one is. The
    // expected text is built with today's year, as the window's is.
    QVERIFY2(asked.contains(QStringLiteral("計劃檔的年份是 2002, 不是今年 (%1) 或明年。")
                                .arg(QDate::currentDate().year())),
             qPrintable(asked.join('\n')));
    QCOMPARE(form.LogListBox()->count(), 0);
    QVERIFY(!ReadAll(Log()).contains(" W "));
    sendAnyway = true;
    form.SendButtonClick();
    QCOMPARE(form.LogListBox()->count(), 1);
    QVERIFY(form.LogListBox()->item(0)->text().endsWith(QStringLiteral("A 傳輸成功")));
    QVERIFY(m_errors.isEmpty());
    form.reject();
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the test class is declared in a source file and not in a header.
QTEST_MAIN(TestTransmitWindow)
#include "tst_transmitwindow.moc"
