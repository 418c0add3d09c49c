// The daily alarm tables and the hourly chime list of a profile window, driven as a user would.

#include "support/scripteddialogs.h"

#include "editor/alarmeditors.h"
#include "editor/alarmgrid.h"
#include "editor/chimelist.h"
#include "editor/dayview.h"
#include "editor/profileform.h"
#include "profile/profilefile.h"
#include "settings/settings.h"
#include "settings/settingskeys.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QUndoStack>

namespace {

// The process's locale for one test: the 12-hour display follows the language's convention.
class TDefaultLocale
{
public:
    // The body runs after m_old has been initialised, so the old locale is already kept when the
    // new one is set.
    explicit TDefaultLocale(const QString &name) { QLocale::setDefault(QLocale(name)); }
    // A failed QVERIFY returns from the test at once; restoring in the destructor keeps the locale
    // from leaking into the next test even then.
    ~TDefaultLocale() { QLocale::setDefault(m_old); }

private:
    // A default-constructed QLocale is a copy of the current default, which makes this the locale
    // to go back to.
    QLocale m_old;
};

// Alarm number of table code as a test starts from it: set through the edits, as every change of a
// profile is, then forgotten by the undo stack, so the window is as if opened with it.
void SetUpAlarm(TProfileForm *form, int code, int number, const TAlarm &alarm)
{
    // Alarm numbers count from 1 and table rows from 0, so alarm 3 stands in row 2.
    form->Edits()->SetAlarm(code, number, alarm, TAlarmGrid::TimeColumn, QString());
    form->Edits()->UndoStack()->clear();
}

void SetUpAlarmTime(TProfileForm *form, int code, int number, const QString &time)
{
    // Starts from a copy of the alarm, so its status, sound, relay and remark stay as they were.
    TAlarm alarm = form->profile().Alarm(code, number);
    alarm.Time = time;
    SetUpAlarm(form, code, number, alarm);
}

} // namespace

// Each test opens a fresh window with ShowForm, sends it mouse and key events, and then compares
// three things: the profile, the text in the table or list, and the messages recorded by the
// scripted dialogs. Before every test init() drops the previous window and script and writes the
// settings anew, so no test depends on another. Editors open over a cell as it becomes current,
// and some of their work is finished by the event loop, which is why many checks wait with QTRY
// macros.
class TestAlarmPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void firstRowOfANewTable();
    void toggleStatus();
    void spaceTogglesStatus();
    void timeEditorEnterIn12Hour_data();
    void timeEditorEnterIn12Hour();
    void typedTimes_data();
    void typedTimes();
    void halfOfATypedTime_data();
    void halfOfATypedTime();
    void halfProposedIsReplacedByTyping();
    void timeEditorEscape();
    void doubleClickOnATime();
    void refusedTimeLeftOtherwise_data();
    void refusedTimeLeftOtherwise();
    void unparsableTimeOpensNoEditor();
    void arrowIntoSoundColumn();
    void relayPicker();
    void firstClickOpensPicker_data();
    void firstClickOpensPicker();
    void noSoundNames();
    void removedSoundNameShownByNumber();
    void remarkMakesCloseAsk();
    void pageChangeHidesPicker();
    void chimeHourZeroSavedAndReopened();
    void chimeReverseSelection();
    void chimeTexts12Hour();
    void pictures();

private:
    void WriteSettings(const QByteArray &content);
    TProfileForm *ShowForm(int code);
    QTemporaryDir m_dir;
    QString m_ini;
    std::unique_ptr<TProfileForm> m_form;
    std::unique_ptr<TScriptedDialogs> m_dialogs;
};

void TestAlarmPages::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_ini = m_dir.filePath(QStringLiteral("ORVEL.INI"));
    // Set before the first window is made, so the tests work with the settings file in the
    // temporary folder.
    qputenv("ORVEL_SETTINGS", m_ini.toLocal8Bit());
}

void TestAlarmPages::init()
{
    // The window goes first, while the script that answers its dialogs still exists.
    m_form.reset();
    m_dialogs.reset(); // the old script must go before the new one takes its place
    m_dialogs = std::make_unique<TScriptedDialogs>();
    // A sound's number is its place in the Tone section: bell is 0, music 1 and siren 2.
    WriteSettings("[System]\r\nTimeFormat=24\r\n[Tone]\r\nbell=\r\nmusic=\r\nsiren=\r\n");
}

// Replaces the whole file, since WriteOnly truncates it. The QFile closes on return, so the
// content is on disk before a window is opened. A failed check leaves this helper only, not the
// test that called it.
void TestAlarmPages::WriteSettings(const QByteArray &content)
{
    QFile file(m_ini);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Opens a window on a new profile of 2002, showing alarm table code. The window belongs to m_form,
// so the pointer holds until m_form is reset, by the next init() at the latest.
TProfileForm *TestAlarmPages::ShowForm(int code)
{
    m_form = std::make_unique<TProfileForm>(2002);
    m_form->resize(900, 700);
    m_form->show();
    m_form->activateWindow();
    // A window that never becomes active is merely reported; checks that depend on the keyboard
    // focus may then fail later on.
    if (!QTest::qWaitForWindowActive(m_form.get()))
        qWarning("window not active");
    // Page 1 holds the daily alarm tables, page 2 the chime list.
    m_form->PageControl()->setCurrentIndex(1);
    m_form->DailyPageControl()->setCurrentIndex(code);
    // A new profile counts as modified until it is saved. Marking the stack clean here lets the
    // tests use IsModified() to tell whether their own steps changed anything.
    m_form->Document()->UndoStack()->setClean();
    return m_form.get();
}

void TestAlarmPages::firstRowOfANewTable()
{
    TProfileForm *form = ShowForm(0);
    TAlarmGrid *grid = form->AlarmGrid(0);
    QCOMPARE(grid->columnCount(), 6);
    QCOMPARE(grid->rowCount(), 32);
    QStringList titles;
    for (int column = 0; column < 6; ++column)
        titles << grid->horizontalHeaderItem(column)->text();
    // The extra parentheses keep the macro from taking the commas inside the braces as separators
    // of its arguments.
    QCOMPARE(titles, (QStringList{"編號", "狀態", "時間", "音效", "控制點", "說明"}));
    QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("1"));
    QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("00:00"));
    QCOMPARE(grid->item(0, 3)->text(), QStringLiteral("bell"));
    QCOMPARE(grid->item(0, 4)->text(), QStringLiteral("關"));
    QCOMPARE(grid->item(0, 5)->text(), QString());
    // Rows are as high as the editors and the sound column is as wide as its picker, so an editor
    // laid over a cell fits it.
    QCOMPARE(grid->rowHeight(0), form->Editors()->RowHeight());
    QCOMPARE(grid->columnWidth(3), form->Editors()->SoundComboBox()->width());
    // Showing the window must not open an editor by itself.
    QVERIFY(form->Editors()->AlarmTimePicker()->isHidden());
}

void TestAlarmPages::toggleStatus()
{
    TProfileForm *form = ShowForm(1);
    TAlarmGrid *grid = form->AlarmGrid(1);
    // Row 4 is alarm 5. The point is in viewport coordinates, so the mouse events below go to the
    // viewport and not to the grid.
    const QPoint status = grid->visualItemRect(grid->item(4, 1)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, status);
    // A real double click is preceded by a plain click. The two together must leave the status
    // flipped: active after the first pair, inactive after the second.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, status);
    QVERIFY(form->profile().Alarm(1, 5).Active);
    QVERIFY(form->Document()->IsModified());
    // Without a new clean mark the check after the second pair would pass on the first change
    // alone.
    form->Document()->UndoStack()->setClean();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, status);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, status);
    QVERIFY(!form->profile().Alarm(1, 5).Active);
    QVERIFY(form->Document()->IsModified());
    // The same alarm number in another table is a different alarm and stays untouched.
    QVERIFY(!form->profile().Alarm(0, 5).Active);
}

void TestAlarmPages::spaceTogglesStatus()
{
    TProfileForm *form = ShowForm(1);
    TAlarmGrid *grid = form->AlarmGrid(1);
    grid->setFocus();
    grid->setCurrentCell(4, TAlarmGrid::StatusColumn);
    QTest::keyClick(grid, Qt::Key_Space);
    QVERIFY(form->profile().Alarm(1, 5).Active);
    QTest::keyClick(grid, Qt::Key_Space);
    QVERIFY(!form->profile().Alarm(1, 5).Active);
    // Each press is an undo step of its own; the two are not merged although they cancel out. The
    // menu then takes them back one by one, through active to inactive.
    QCOMPARE(form->Document()->UndoStack()->count(), 2);
    form->UndoMenu()->trigger();
    QVERIFY(form->profile().Alarm(1, 5).Active);
    form->UndoMenu()->trigger();
    QVERIFY(!form->profile().Alarm(1, 5).Active);
    // Both steps are undone, so the stack stands at the clean mark set by ShowForm.
    QVERIFY(!form->Document()->IsModified());
    // Space elsewhere toggles nothing.
    grid->setFocus();
    grid->setCurrentCell(4, TAlarmGrid::RelayColumn);
    // Entering the relay column opened its picker. It is closed first, so the Space meets a grid
    // with no editor open.
    QTest::keyClick(form->Editors()->RelayComboBox(), Qt::Key_Escape);
    QTest::keyClick(grid, Qt::Key_Space);
    QVERIFY(!form->profile().Alarm(1, 5).Active);
}

void TestAlarmPages::timeEditorEnterIn12Hour_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("selected");
    // For the same 13:30 English writes the designator last and the hour without a leading zero,
    // Chinese writes it first with two digits. The selection leaves out the designator in both.
    QTest::newRow("English") << "en_US"
                             << "1:30 PM"
                             << "1:30";
    QTest::newRow("Chinese") << "zh_TW"
                             << "下午 01:30"
                             << "01:30";
}

void TestAlarmPages::timeEditorEnterIn12Hour()
{
    QFETCH(QString, locale);
    QFETCH(QString, shown);
    QFETCH(QString, selected);
    // Must come before the window, whose 12-hour texts follow the default locale.
    const TDefaultLocale language(locale);
    TProfileForm *form = ShowForm(0);
    // Mode 1 is the 12-hour display, mode 0 the 24-hour one.
    form->SetTimeMode(1);
    SetUpAlarmTime(form, 0, 3, QStringLiteral("13:30"));
    TAlarmGrid *grid = form->AlarmGrid(0);
    grid->Refresh();
    grid->setCurrentCell(2, 2);
    QLineEdit *picker = form->Editors()->AlarmTimePicker();
    QVERIFY(picker->isVisible());
    QCOMPARE(picker->text(), shown);
    QCOMPARE(picker->selectedText(), selected); // typing starts on the hours
    // The editor covers its cell exactly.
    QCOMPARE(picker->geometry().size(), grid->visualItemRect(grid->item(2, 2)).size());
    QTest::keyClick(picker, Qt::Key_Return);
    QVERIFY(!picker->isVisible());
    // The shown text is read back into the stored form: 1:30 PM becomes 13:30 again.
    QCOMPARE(form->profile().Alarm(0, 3).Time, QStringLiteral("13:30"));
    QVERIFY(!form->Document()->IsModified()); // the same time again is no edit
    // The window's own formatting gives the same text as the editor.
    QCOMPARE(form->FormatTimeText(13, 30), shown);
}

void TestAlarmPages::typedTimes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // empty: refused, the old 10:20 kept
    QTest::addColumn<QString>("locale");
    // In 24-hour display a single digit is padded, so 8:5 is stored as 08:05, and four digits
    // without a colon are split in the middle, so 0805 gives the same.
    QTest::newRow("8:5") << 0 << "8:5"
                         << "08:05"
                         << "en_US";
    QTest::newRow("7:5") << 0 << "7:5"
                         << "07:05"
                         << "en_US";
    QTest::newRow("0805") << 0 << "0805"
                          << "08:05"
                          << "en_US";
    QTest::newRow("23:59") << 0 << "23:59"
                           << "23:59"
                           << "en_US";
    // Hours end at 23 and minutes at 59, so 25:99, 24:00 and 12:60 are all refused rather than
    // wrapped round.
    QTest::newRow("25:99") << 0 << "25:99"
                           << ""
                           << "en_US";
    QTest::newRow("24:00") << 0 << "24:00"
                           << ""
                           << "en_US";
    QTest::newRow("12:60") << 0 << "12:60"
                           << ""
                           << "en_US";
    QTest::newRow("letters") << 0 << "ab"
                             << ""
                             << "en_US";
    QTest::newRow("empty") << 0 << ""
                           << ""
                           << "en_US";
    // The designator stays where the language writes it, before or after the time.
    for (const QString &locale : {QStringLiteral("en_US"), QStringLiteral("zh_TW")}) {
        // Appended to the row names, so that the rows of the two locales can be told apart.
        const QByteArray in = " " + locale.toLatin1();
        QTest::newRow("12h 08:00" + in) << 1 << "08:00"
                                        << "08:00" << locale;
        QTest::newRow("12h 8:5" + in) << 1 << "8:5"
                                      << "08:05" << locale;
        QTest::newRow("12h 12:00" + in) << 1 << "12:00"
                                        << "00:00" << locale; // 12:00 AM, 上午 12:00
        // The AM of the old 10:20 is still in the editor here. An hour above 12 is taken as a
        // 24-hour time all the same, so 14:30 is stored as typed.
        QTest::newRow("12h 14:30" + in) << 1 << "14:30"
                                        << "14:30" << locale;
        QTest::newRow("12h 13:60" + in) << 1 << "13:60"
                                        << "" << locale;
    }
}

void TestAlarmPages::typedTimes()
{
    QFETCH(int, mode);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, locale);
    const TDefaultLocale language(locale);
    TProfileForm *form = ShowForm(0);
    form->SetTimeMode(mode);
    SetUpAlarmTime(form, 0, 1, QStringLiteral("10:20"));
    TAlarmGrid *grid = form->AlarmGrid(0);
    grid->Refresh();
    grid->setFocus();
    // Starts in the status column, so the arrow key is what moves to the time and opens its
    // editor.
    grid->setCurrentCell(0, 1);
    QTest::keyClick(grid, Qt::Key_Right);
    QLineEdit *picker = form->Editors()->AlarmTimePicker();
    QVERIFY(picker->isVisible());
    // In 12-hour display the designator is not selected and survives: 10:20 AM loses its 10:20,
    // and typing 8:5 then makes 8:5 AM. In 24-hour display the editor is left empty.
    QTest::keyClick(picker, Qt::Key_Delete); // the selected hours and minutes
    QTest::keyClicks(picker, typed);
    const QString refused = picker->text(); // with the designator kept in 12-hour display
    QTest::keyClick(picker, Qt::Key_Return);
    QVERIFY(!picker->isVisible());
    if (stored.isEmpty()) {
        // The editor hides at once, but the message comes later from the event loop, so it has to
        // be waited for.
        QTRY_COMPARE(m_dialogs->Calls.size(), 1);
        QVERIFY(m_dialogs->Calls.first().startsWith(QStringLiteral("Error: 時間: ")));
        QCOMPARE(form->profile().Alarm(0, 1).Time, QStringLiteral("10:20"));
        QVERIFY(!form->Document()->IsModified());
        // Once the message is answered the cell is edited again, the refused text selected, so
        // the correction is simply typed.
        // (Nothing typed offers the alarm's own time.)
        const QString again = typed.isEmpty() ? QStringLiteral("10:20") : refused;
        QVERIFY(picker->isVisible());
        QCOMPARE(picker->text(), again);
        QCOMPARE(picker->selectedText(), again);
        QCOMPARE(QApplication::focusWidget(), picker);
        // This replaces the whole refused text, designator included. The alarm's own 10:20 is a
        // morning time, so 7:30 is stored as 07:30 in 12-hour display too, without asking for the
        // half.
        QTest::keyClicks(picker, QStringLiteral("7:30"));
        QTest::keyClick(picker, Qt::Key_Return);
        QVERIFY(!picker->isVisible());
        QCOMPARE(form->profile().Alarm(0, 1).Time, QStringLiteral("07:30"));
        // The correction was accepted, so the first message is still the only one.
        QCOMPARE(m_dialogs->Calls.size(), 1);
    } else {
        QCOMPARE(form->profile().Alarm(0, 1).Time, stored);
        QVERIFY(m_dialogs->Calls.isEmpty());
    }
    // A click on the same cell, or Enter, opens the editor again.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualItemRect(grid->item(0, 2)).center());
    QVERIFY(picker->isVisible());
    QTest::keyClick(picker, Qt::Key_Escape);
    QTest::keyClick(grid, Qt::Key_Return);
    QVERIFY(picker->isVisible());
    QTest::keyClick(picker, Qt::Key_Escape);
}

void TestAlarmPages::halfOfATypedTime_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("above");  // the time of the active alarm above; empty: none
    QTest::addColumn<QString>("before"); // the alarm's own time
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("proposed"); // the editor's text with the half selected; empty: none
    QTest::addColumn<QString>("stored");
    // The half proposed is the one that puts the time after the alarm above: with 15:00 there,
    // 4:10 cannot be 04:10 and becomes 16:10.
    QTest::newRow("afternoon after 15:00") << "en_US"
                                           << "15:00"
                                           << "00:00"
                                           << "4:10"
                                           << "4:10 PM"
                                           << "16:10";
    // Here the hour goes past noon: 1:00 after 11:50 is 13:00.
    QTest::newRow("past noon") << "zh_TW"
                               << "11:50"
                               << "00:00"
                               << "1:00"
                               << "下午 01:00"
                               << "13:00";
    // The alarm's own 12:00 does not pull the time into the afternoon: 8:00 follows 07:50 as
    // 08:00, so the morning is proposed.
    QTest::newRow("morning after 07:50") << "zh_TW"
                                         << "07:50"
                                         << "12:00"
                                         << "8:00"
                                         << "上午 08:00"
                                         << "08:00";
    // With no active alarm above, the hour alone decides: 7:30 is proposed in the morning, 12:30
    // and 4:10 in the afternoon.
    QTest::newRow("nothing above, 7:30") << "en_US"
                                         << ""
                                         << "00:00"
                                         << "7:30"
                                         << "7:30 AM"
                                         << "07:30";
    QTest::newRow("nothing above, 12:30") << "en_US"
                                          << ""
                                          << "00:00"
                                          << "12:30"
                                          << "12:30 PM"
                                          << "12:30";
    QTest::newRow("nothing above, 4:10") << "zh_TW"
                                         << ""
                                         << "00:00"
                                         << "4:10"
                                         << "下午 04:10"
                                         << "16:10";
    // A half typed, a 24-hour time, or an alarm whose half is set already: stored at once.
    QTest::newRow("AM typed") << "en_US"
                              << "15:00"
                              << "00:00"
                              << "4:10 am"
                              << ""
                              << "04:10";
    QTest::newRow("上午 typed") << "zh_TW"
                                << "15:00"
                                << "00:00"
                                << "上午 4:10"
                                << ""
                                << "04:10";
    QTest::newRow("16:10") << "en_US"
                           << "15:00"
                           << "00:00"
                           << "16:10"
                           << ""
                           << "16:10";
    // The alarm's own 10:20 already says morning, and that outweighs the 15:00 above: 4:10 is
    // stored as 04:10 with no proposal.
    QTest::newRow("set alarm keeps its half") << "en_US"
                                              << "15:00"
                                              << "10:20"
                                              << "4:10"
                                              << ""
                                              << "04:10";
}

void TestAlarmPages::halfOfATypedTime()
{
    QFETCH(QString, locale);
    QFETCH(QString, above);
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, proposed);
    QFETCH(QString, stored);
    const TDefaultLocale language(locale);
    TProfileForm *form = ShowForm(0);
    form->SetTimeMode(1);
    if (!above.isEmpty())
        SetUpAlarm(form, 0, 1, {true, above, 0, false, {}});
    // Were its 14:00 taken as the time above, the row that types 7:30 with nothing above would end
    // at 19:30 instead of 07:30.
    SetUpAlarmTime(form, 0, 2, QStringLiteral("14:00")); // not active: not looked at
    SetUpAlarmTime(form, 0, 3, before);
    TAlarmGrid *grid = form->AlarmGrid(0);
    grid->Refresh();
    grid->setFocus();
    grid->setCurrentCell(2, 1);
    QTest::keyClick(grid, Qt::Key_Right);
    QLineEdit *picker = form->Editors()->AlarmTimePicker();
    QVERIFY(picker->isVisible());
    // At 00:00 the whole text is selected, designator included, so the inserted text replaces all
    // of it. For any other time the selected part is deleted first.
    if (before == QStringLiteral("00:00")) // nothing of an unused alarm's time is kept
        QCOMPARE(picker->selectedText(), picker->text());
    else
        QTest::keyClick(picker, Qt::Key_Delete);
    // Inserting replaces the selection and puts the text in as one piece, without key events for
    // characters a keyboard has no key for.
    picker->insert(typed); // as typed, with an input method for 上午
    QTest::keyClick(picker, Qt::Key_Return);
    if (!proposed.isEmpty()) {
        QVERIFY(picker->isVisible());
        QCOMPARE(picker->text(), proposed);
        // Worked out from the expected time: 16:10 has hour 16, not below 12, so the afternoon
        // text of the current locale must be selected.
        const QString half = stored.left(2).toInt() >= 12 ? QLocale().pmText() : QLocale().amText();
        QCOMPARE(picker->selectedText(), half);
        // The first Enter merely proposes the half; the profile still holds the old time until the
        // second Enter confirms it.
        QCOMPARE(form->profile().Alarm(0, 3).Time, before);
        QTest::keyClick(picker, Qt::Key_Return);
    }
    QVERIFY(!picker->isVisible());
    QCOMPARE(form->profile().Alarm(0, 3).Time, stored);
    QVERIFY(m_dialogs->Calls.isEmpty());
}

void TestAlarmPages::halfProposedIsReplacedByTyping()
{
    // The proposed half is selected: typing the other one takes that instead.
    const TDefaultLocale language(QStringLiteral("en_US"));
    TProfileForm *form = ShowForm(0);
    form->SetTimeMode(1);
    TAlarmGrid *grid = form->AlarmGrid(0);
    grid->setFocus();
    grid->setCurrentCell(0, 2);
    QLineEdit *picker = form->Editors()->AlarmTimePicker();
    // The new alarm stands at 00:00 with its whole text selected, so the typed time has no
    // designator and Enter proposes one.
    QTest::keyClicks(picker, QStringLiteral("9:15"));
    QTest::keyClick(picker, Qt::Key_Return);
    QCOMPARE(picker->selectedText(), QStringLiteral("AM"));
    // Typed over the selected AM, this turns 9:15 AM into 9:15 PM, stored as 21:15.
    QTest::keyClicks(picker, QStringLiteral("PM"));
    QTest::keyClick(picker, Qt::Key_Return);
    QCOMPARE(form->profile().Alarm(0, 1).Time, QStringLiteral("21:15"));
    // Leaving the editor takes the proposed half, as the table then shows it.
    grid->setCurrentCell(1, 2);
    QTest::keyClicks(picker, QStringLiteral("4:10"));
    // Losing the focus accepts the proposal in one step: 4:10 becomes 16:10 with no second Enter.
    grid->setFocus();
    QTRY_VERIFY(!picker->isVisible());
    QCOMPARE(form->profile().Alarm(0, 2).Time, QStringLiteral("16:10"));
}

void TestAlarmPages::timeEditorEscape()
{
    TProfileForm *form = ShowForm(2);
    SetUpAlarmTime(form, 2, 1, QStringLiteral("08:00"));
    TAlarmGrid *grid = form->AlarmGrid(2);
    grid->Refresh();
    grid->setCurrentCell(0, 2);
    QLineEdit *picker = form->Editors()->AlarmTimePicker();
    QVERIFY(picker->isVisible());
    picker->setText(QStringLiteral("08:15"));
    // Escape does not discard a valid time: the editor closes and 08:15 is written, to the profile
    // as well as to the table.
    QTest::keyClick(picker, Qt::Key_Escape);
    QVERIFY(!picker->isVisible());
    QCOMPARE(form->profile().Alarm(2, 1).Time, QStringLiteral("08:15"));
    QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("08:15"));
    // Leaving the editor by the focus writes as well.
    grid->setCurrentCell(1, 2);
    picker->setText(QStringLiteral("9:45"));
    grid->setFocus();
    QTRY_VERIFY(!picker->isVisible());
    // Written in the stored form with two digits, as after Enter: 9:45 gives 09:45.
    QCOMPARE(form->profile().Alarm(2, 2).Time, QStringLiteral("09:45"));
}

void TestAlarmPages::doubleClickOnATime()
{
    // A double click edits a time as a single click does: its second click lands on the editor
    // the first one opened, and typing still replaces the whole time. Once on a cell not yet
    // current, once on the current one whose editor Enter closed.
    TProfileForm *form = ShowForm(0);
    TAlarmGrid *grid = form->AlarmGrid(0);
    QLineEdit *picker = form->Editors()->AlarmTimePicker();
    // In the first round the click makes the cell current; in the second the cell is current
    // already and its editor was closed by Enter.
    for (const QString &typed : {QStringLiteral("0730"), QStringLiteral("1245")}) {
        const QRect cell = grid->visualItemRect(grid->item(1, TAlarmGrid::TimeColumn));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(picker->isVisible());
        // The second click, on the minutes of the editor now over the cell.
        const QPoint minutes(picker->width() * 3 / 4, picker->height() / 2);
        QTest::mousePress(picker, Qt::LeftButton, {}, minutes);
        // Built by hand so that the editor gets this one event between the press and the release.
        QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(minutes),
                          QPointF(picker->mapToGlobal(minutes)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(picker, &twice);
        QTest::mouseRelease(picker, Qt::LeftButton, {}, minutes);
        // A line edit would by itself select just the word under a double click, and typing would
        // then leave the rest of the old time standing.
        QCOMPARE(picker->selectedText(), picker->text());
        QTest::keyClicks(picker, typed);
        QTest::keyClick(picker, Qt::Key_Return);
        QVERIFY(!picker->isVisible());
        // The typed digits are split after the second one for the comparison, so 0730 is expected
        // as 07:30.
        QCOMPARE(form->profile().Alarm(0, 2).Time, typed.left(2) + u':' + typed.mid(2));
        QVERIFY(m_dialogs->Calls.isEmpty());
    }
}

void TestAlarmPages::refusedTimeLeftOtherwise_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("rowAfter");      // where the editor stands after the message
    QTest::addColumn<QString>("textAfter"); // with what in it
    // Each row starts with 25:99 typed over the 10:20 of alarm 1, while alarm 2 in the next row
    // holds 11:00.
    QTest::newRow("Escape") << "escape" << 0 << "10:20";
    QTest::newRow("a click on the next time") << "click" << 1 << "11:00";
    QTest::newRow("Enter, then Escape on the same text") << "enter" << 0 << "25:99";
}

void TestAlarmPages::refusedTimeLeftOtherwise()
{
    // Escape on a refused time offers the alarm's own time again, so a second Escape leaves; a
    // click elsewhere stays there; the refused text offered again and given up with Escape is not
    // told twice. None writes anything.
    QFETCH(QString, how);
    QFETCH(int, rowAfter);
    QFETCH(QString, textAfter);
    TProfileForm *form = ShowForm(0);
    SetUpAlarmTime(form, 0, 1, QStringLiteral("10:20"));
    SetUpAlarmTime(form, 0, 2, QStringLiteral("11:00"));
    TAlarmGrid *grid = form->AlarmGrid(0);
    grid->Refresh();
    grid->setFocus();
    grid->setCurrentCell(0, TAlarmGrid::TimeColumn);
    QLineEdit *picker = form->Editors()->AlarmTimePicker();
    QVERIFY(picker->isVisible());
    picker->setText(QStringLiteral("25:99"));
    // The click lands on the time cell of row 1, so it both leaves the refused text and picks a
    // new cell.
    if (how == QStringLiteral("click"))
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualItemRect(grid->item(1, TAlarmGrid::TimeColumn)).center());
    else
        QTest::keyClick(picker, how == QStringLiteral("enter") ? Qt::Key_Return : Qt::Key_Escape);
    QTRY_COMPARE(m_dialogs->Calls.size(), 1);
    // The editor comes back after the message has been answered, so this is waited for as well.
    QTRY_VERIFY(picker->isVisible());
    QCOMPARE(grid->currentRow(), rowAfter);
    QCOMPARE(picker->text(), textAfter);
    // After a click the editor belongs to the next alarm and is left open; in the other cases one
    // more Escape must close it.
    if (how != QStringLiteral("click")) {
        QCOMPARE(picker->selectedText(), textAfter);
        QTest::keyClick(picker, Qt::Key_Escape);
        QVERIFY(!picker->isVisible());
    }
    // Gives the event loop time to bring up a second message, if there were one, before the count
    // is compared again.
    QTest::qWait(20);
    QCOMPARE(m_dialogs->Calls.size(), 1);
    QCOMPARE(form->profile().Alarm(0, 1).Time, QStringLiteral("10:20"));
    QCOMPARE(grid->item(0, TAlarmGrid::TimeColumn)->text(), QStringLiteral("10:20"));
    QVERIFY(!form->Document()->IsModified());
    if (how == QStringLiteral("click"))
        return;
    // Typing on the closed cell opens its editor with the digits, none of them lost.
    QCOMPARE(QApplication::focusWidget(), grid);
    // The first digit goes to the grid, which opens the editor and hands the focus over; the other
    // digits go to whatever has the focus then. The result 1230 shows that the opening digit is
    // neither dropped nor overwritten by the next.
    QTest::keyClick(grid, Qt::Key_1);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("230"));
    QVERIFY(picker->isVisible());
    QCOMPARE(picker->text(), QStringLiteral("1230"));
    QTest::keyClick(picker, Qt::Key_Return);
    QCOMPARE(form->profile().Alarm(0, 1).Time, QStringLiteral("12:30"));
}

void TestAlarmPages::unparsableTimeOpensNoEditor()
{
    TProfileForm *form = ShowForm(0);
    // A stored text that is no time is shown as it stands. Opening an editor on it could overwrite
    // it on leaving, so the cell becomes current without one.
    SetUpAlarmTime(form, 0, 4, QStringLiteral("7h30"));
    TAlarmGrid *grid = form->AlarmGrid(0);
    grid->Refresh();
    QCOMPARE(grid->item(3, 2)->text(), QStringLiteral("7h30"));
    grid->setCurrentCell(3, 2);
    QVERIFY(!form->Editors()->AlarmTimePicker()->isVisible());
    QCOMPARE(form->profile().Alarm(0, 4).Time, QStringLiteral("7h30"));
}

void TestAlarmPages::arrowIntoSoundColumn()
{
    TProfileForm *form = ShowForm(0);
    TAlarmGrid *grid = form->AlarmGrid(0);
    grid->setFocus();
    grid->setCurrentCell(4, 1);
    QTest::keyClick(grid, Qt::Key_Right); // the time editor opens over column 2
    QLineEdit *picker = form->Editors()->AlarmTimePicker();
    QVERIFY(picker->isVisible());
    // Closes the time editor, so that the next arrow key acts on the grid and moves on one column.
    QTest::keyClick(picker, Qt::Key_Return);
    QTest::keyClick(grid, Qt::Key_Right); // column 3: the sound picker
    QComboBox *sound = form->Editors()->SoundComboBox();
    QVERIFY(sound->isVisible());
    QCOMPARE(sound->currentText(), QStringLiteral("bell"));
    // Marks the state before the pick, so that IsModified() at the end speaks for the pick alone.
    form->Document()->UndoStack()->setClean();
    // One arrow key in the closed list picks the next sound, from bell (0) to music (1), and the
    // picker goes away at once.
    QTest::keyClick(sound, Qt::Key_Down);
    QVERIFY(!sound->isVisible());
    QCOMPARE(form->profile().Alarm(0, 5).Sound, 1);
    QCOMPARE(grid->item(4, 3)->text(), QStringLiteral("music"));
    // The focus returns to the table, so the arrow keys go on from the same cell.
    QVERIFY(grid->hasFocus());
    QVERIFY(form->Document()->IsModified());
}

void TestAlarmPages::relayPicker()
{
    TProfileForm *form = ShowForm(1);
    TAlarmGrid *grid = form->AlarmGrid(1);
    grid->setCurrentCell(6, 4);
    QComboBox *relay = form->Editors()->RelayComboBox();
    QVERIFY(relay->isVisible());
    relay->setCurrentIndex(1);
    // QComboBox emits activated for a user's pick, not for setCurrentIndex, so the signal is sent
    // by hand to stand for the pick. Index 1 is on, for alarm 7 in row 6.
    emit relay->activated(1);
    QVERIFY(form->profile().Alarm(1, 7).Relay);
    QCOMPARE(grid->item(6, 4)->text(), QStringLiteral("開"));
    QVERIFY(!relay->isVisible());
}

void TestAlarmPages::firstClickOpensPicker_data()
{
    QTest::addColumn<int>("column");
    QTest::newRow("sound") << 3;
    QTest::newRow("relay") << 4;
}

void TestAlarmPages::firstClickOpensPicker()
{
    QFETCH(int, column);
    TProfileForm *form = ShowForm(0);
    TAlarmGrid *grid = form->AlarmGrid(0);
    QComboBox *picker =
        column == 3 ? form->Editors()->SoundComboBox() : form->Editors()->RelayComboBox();
    // The whole alarm is kept for comparison, so a change to any field by merely opening the
    // picker would be noticed.
    const TAlarm before = form->profile().Alarm(0, 3);
    for (int click = 0; click < 2; ++click) { // a new cell, then the same cell again
        const QRect cell = grid->visualItemRect(grid->item(2, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(picker->isVisible());
        // The cell's picker appears with the click, its list a little later, so the list is waited
        // for.
        QTRY_VERIFY(picker->view()->isVisible()); // the list is open
        QCOMPARE(form->profile().Alarm(0, 3), before);
        QVERIFY(!form->Document()->IsModified());
        // The list is closed before the focus moves, which leaves the picker without a choice
        // made.
        picker->hidePopup();
        grid->setFocus(); // leaving the picker without a pick changes nothing
        QTRY_VERIFY(!picker->isVisible());
        QCOMPARE(form->profile().Alarm(0, 3), before);
        QVERIFY(!form->Document()->IsModified());
    }
}

void TestAlarmPages::noSoundNames()
{
    // Without names the picker offers the numbers the stations know, and the cell shows one.
    WriteSettings("[System]\r\nTimeFormat=24\r\n");
    TProfileForm *form = ShowForm(0);
    TAlarmGrid *grid = form->AlarmGrid(0);
    QCOMPARE(grid->item(0, 3)->text(), QStringLiteral("0"));
    grid->setFocus();
    grid->setCurrentCell(0, 3);
    QComboBox *sound = form->Editors()->SoundComboBox();
    QVERIFY(sound->isVisible());
    // The numbers run from 0 to 127, so an entry's index is the sound number itself: picking index
    // 42 stores 42.
    QCOMPARE(sound->count(), 128);
    QCOMPARE(sound->itemText(127), QStringLiteral("127"));
    sound->setCurrentIndex(42);
    emit sound->activated(42);
    QCOMPARE(form->profile().Alarm(0, 1).Sound, 42);
    QCOMPARE(grid->item(0, 3)->text(), QStringLiteral("42"));
}

void TestAlarmPages::removedSoundNameShownByNumber()
{
    // The options remove the name of sound 2 while the window is open: the alarm still plays 2,
    // and the table, the day panel and the picker say 2, not another sound's name.
    TProfileForm *form = ShowForm(0);
    TAlarmGrid *grid = form->AlarmGrid(0);
    // Sound 2 is the last of the three names, so removing that name leaves bell and music with
    // their numbers.
    QVERIFY(grid->SetAlarmAt(0, {true, QStringLiteral("08:00"), 2, false, QString()},
                             TAlarmGrid::SoundColumn));
    // On this date the day panel lists the alarm of table 0 as its first entry, which is read
    // below.
    form->DayView()->SetDate(QDate(2002, 1, 2));
    QCOMPARE(grid->item(0, 3)->text(), QStringLiteral("siren"));
    QString error;
    QVERIFY2(AppSettings().Change(
                 [](TIniFile &ini) {
                     return Settings::WriteSoundNames(
                         ini, {QStringLiteral("bell"), QStringLiteral("music")});
                 },
                 &error),
             qPrintable(error));
    // Nothing refreshes the window by hand: the change of the settings must reach the open table
    // by itself.
    QCOMPARE(grid->item(0, 3)->text(), QStringLiteral("2"));
    QCOMPARE(form->DayView()->AlarmList()->topLevelItem(0)->text(1), QStringLiteral("2"));
    grid->setFocus();
    grid->setCurrentCell(0, 3);
    QComboBox *sound = form->Editors()->SoundComboBox();
    QVERIFY(sound->isVisible());
    // The two names left and one extra entry for the number this alarm still uses. Without that
    // entry the picker could not show the sound, and picking would change it.
    QCOMPARE(sound->count(), 3);
    QCOMPARE(sound->currentText(), QStringLiteral("2"));
    emit sound->activated(sound->currentIndex()); // picked as it stands: the number stays
    QCOMPARE(form->profile().Alarm(0, 1).Sound, 2);
    // A name given again shows at once.
    QVERIFY(AppSettings().Change(
        [](TIniFile &ini) {
            return Settings::WriteSoundNames(ini, {"bell", "music", QStringLiteral("升旗")});
        },
        &error));
    QCOMPARE(grid->item(0, 3)->text(), QStringLiteral("升旗"));
}

void TestAlarmPages::remarkMakesCloseAsk()
{
    TProfileForm *form = ShowForm(0);
    TAlarmGrid *grid = form->AlarmGrid(0);
    grid->setFocus();
    grid->setCurrentCell(1, 5);
    // The key both opens the editor and becomes its first letter, so the rest is typed without the
    // b.
    QTest::keyClick(grid, Qt::Key_B); // typing starts the cell's own editor
    QWidget *editor = QApplication::focusWidget();
    // The remark's editor must have taken the focus, or the keys below would go to the table.
    QVERIFY(editor && editor != grid);
    QTest::keyClicks(editor, QStringLiteral("ell test"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(form->profile().Alarm(0, 2).Text, QStringLiteral("bell test"));
    QVERIFY(form->Document()->IsModified());
    // The script answers the question about unsaved changes with Cancel, so close() is refused and
    // the window stays for the steps below.
    m_dialogs->Unsaved << TUnsavedAnswer::Cancel;
    QVERIFY(!form->close());
    // A window destroyed while a remark is being typed keeps its hands off the gone profile.
    grid->setCurrentCell(2, 5);
    QTest::keyClick(grid, Qt::Key_X);
    QVERIFY(QApplication::focusWidget() != grid);
    // Destroys the window with the editor of row 2 still open and its text not yet written. No
    // question is put on this way: the last one recorded is that of close().
    m_form.reset();
    QCOMPARE(m_dialogs->Calls.last(),
             QStringLiteral("Unsaved: 新計劃檔: 檔案尚未儲存, 仍要關閉嗎?"));
}

void TestAlarmPages::pageChangeHidesPicker()
{
    TProfileForm *form = ShowForm(0);
    form->AlarmGrid(0)->setCurrentCell(2, 3);
    QVERIFY(form->Editors()->SoundComboBox()->isVisible());
    // Leaving the page of the alarm tables must take the open picker with it.
    form->PageControl()->setCurrentIndex(2);
    QVERIFY(!form->Editors()->SoundComboBox()->isVisible());
    form->PageControl()->setCurrentIndex(1);
    form->AlarmGrid(0)->setCurrentCell(3, 4);
    QVERIFY(form->Editors()->RelayComboBox()->isVisible());
    // Changing between the tables within that page is a separate path and must hide the picker
    // too.
    form->DailyPageControl()->setCurrentIndex(2);
    QVERIFY(!form->Editors()->RelayComboBox()->isVisible());
}

void TestAlarmPages::chimeHourZeroSavedAndReopened()
{
    TProfileForm *form = ShowForm(0);
    form->PageControl()->setCurrentIndex(2);
    TChimeList *list = form->ChimeCheckListBox();
    QCOMPARE(list->count(), 24);
    // The height set by the list must be the one really laid out.
    QCOMPARE(list->visualItemRect(list->item(0)).height(), TChimeList::ItemHeight);
    // A new profile chimes in the day only.
    for (int hour = 0; hour < 24; ++hour)
        QCOMPARE(list->item(hour)->checkState(),
                 hour >= 5 && hour <= 21 ? Qt::Checked : Qt::Unchecked);
    list->setFocus();
    // Hour 0 is unticked in a new profile, so Space ticks it. As the first hour it would show an
    // index taken one too high or too low.
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Space);
    QVERIFY(form->profile().ChimeHour(0));
    QVERIFY(form->Document()->IsModified());
    const QString path = m_dir.filePath(QStringLiteral("chime.xml"));
    Profile written = form->profile();
    QVERIFY(WriteProfileFile(written, path));
    TProfileReadResult read = ReadProfileFile(path);
    // A second window is built from the file alone, so the ticks below come from what was written
    // and not from the first window.
    TProfileForm reopened(std::move(*read.profile), path);
    QCOMPARE(reopened.ChimeCheckListBox()->item(0)->checkState(), Qt::Checked);
    // Hour 1 stays unticked and hour 5 ticked, so the reopened hours have neither shifted nor all
    // been set.
    QCOMPARE(reopened.ChimeCheckListBox()->item(1)->checkState(), Qt::Unchecked);
    QCOMPARE(reopened.ChimeCheckListBox()->item(5)->checkState(), Qt::Checked);
}

void TestAlarmPages::chimeReverseSelection()
{
    TProfileForm *form = ShowForm(0);
    form->PageControl()->setCurrentIndex(2);
    // Sets all 24 hours, not just two, because a new profile already chimes from 5 to 21.
    for (int hour = 0; hour < 24; ++hour)
        form->Edits()->SetChimeHour(hour, hour == 7 || hour == 8);
    form->Edits()->UndoStack()->clear();
    form->ChimeCheckListBox()->Refresh();
    // Each hour is flipped, so 7 and 8 are now the only ones unticked.
    form->RevSelMenuClick();
    for (int hour = 0; hour < 24; ++hour)
        QCOMPARE(form->ChimeCheckListBox()->item(hour)->checkState() == Qt::Checked,
                 hour != 7 && hour != 8);
}

void TestAlarmPages::chimeTexts12Hour()
{
    const TDefaultLocale language(QStringLiteral("en_US"));
    TProfileForm *form = ShowForm(0);
    TChimeList *list = form->ChimeCheckListBox();
    QCOMPARE(list->ItemText(8), QStringLiteral("08:00"));
    // The list already on screen must follow the new mode: hour 0 becomes 12:00 AM, hour 12
    // becomes 12:00 PM and hour 13 becomes 1:00 PM.
    form->SetTimeMode(1);
    QCOMPARE(list->ItemText(0), QStringLiteral("12:00 AM"));
    QCOMPARE(list->ItemText(12), QStringLiteral("12:00 PM"));
    QCOMPARE(list->ItemText(13), QStringLiteral("1:00 PM"));
    QCOMPARE(list->item(13)->checkState(), Qt::Checked); // ticks stay
}

void TestAlarmPages::pictures()
{
    // The cross and three clocks differ from each other; the dials of 3 and 15 o'clock differ.
    const QImage cross = StatusPicture(1000).toImage();
    QCOMPARE(cross.size(), QSize(16, 16));
    // Compared as images, pixel by pixel, since QPixmap offers no comparison of its own.
    QVERIFY(StatusPicture(1001).toImage() != StatusPicture(1002).toImage());
    QVERIFY(StatusPicture(1002).toImage() != StatusPicture(1003).toImage());
    QVERIFY(cross != StatusPicture(1001).toImage());
    QCOMPARE(ChimeDial(3).size(), QSize(32, 32));
    // The hands stand alike at 3 and 15 o'clock, so the half of the day must show in some other
    // way.
    QVERIFY(ChimeDial(3).toImage() != ChimeDial(15).toImage());
    QVERIFY(ChimeDial(0).toImage() != ChimeDial(1).toImage());
}

// Makes a full QApplication, which the windows and widgets of these tests need.
QTEST_MAIN(TestAlarmPages)
#include "tst_alarmpages.moc"
