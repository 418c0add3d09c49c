/*
 * Drives a TProfileForm through its public calls and menu slots and checks the profile, texts,
 * focus and questions that result. Qt Test runs the private slots in the order of their
 * declaration, and a slot with a _data partner once for each row. Settings reach the form through
 * an INI file in a temporary folder, whose path goes into an environment variable before the first
 * test. init deletes that file before each run, so a test that needs settings writes them before
 * it builds its form. Where the form would ask the user, a TScriptedDialogs created first holds
 * the answers and logs the calls.
 */
#include "support/scripteddialogs.h"

#include "editor/alarmgrid.h"
#include "editor/chimelist.h"
#include "editor/plangrid.h"
#include "editor/profileform.h"
#include "editor/timetext.h"
#include "settings/settings.h"
#include "settings/settingskeys.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

class TestProfileForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void formatTimeText_data();
    void formatTimeText();
    void typedTimeEitherOrder_data();
    void typedTimeEitherOrder();
    void timeModeFromSettings_data();
    void timeModeFromSettings();
    void timeFormatFollowsSettings();
    void pagesAndEditMenu();
    void pagesByKeyboard();
    void selectAllAndReverse();
    void changeYear_data();
    void changeYear();
    void statistics();
    void closeGuard();

private:
    void WriteSettings(const QByteArray &content);
    QTemporaryDir m_dir;
    // A path only: init removes the file itself and WriteSettings creates it.
    QString m_ini;
};

void TestProfileForm::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_ini = m_dir.filePath(QStringLiteral("ORVEL.INI"));
    // Set here, before the first form exists, so that the forms use the temporary file and not the
    // settings of whoever runs the tests.
    qputenv("ORVEL_SETTINGS", m_ini.toLocal8Bit());
}

void TestProfileForm::init()
{
    // Runs before each data row too. When there is no file, remove just returns false.
    QFile::remove(m_ini);
}

void TestProfileForm::WriteSettings(const QByteArray &content)
{
    // WriteOnly truncates, so a call replaces the whole file. The destructor closes it at the end
    // of this function, and the text is on disk before the caller builds its form.
    QFile file(m_ini);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

void TestProfileForm::formatTimeText_data()
{
    // 12-hour times in each language's convention.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<QString>("text");
    // Hours 0 and 12 are both written as 12 and differ only in the half of the day.
    QTest::newRow("00:05, English") << "en_US" << 1 << 0 << 5 << "12:05 AM";
    QTest::newRow("12:00, English") << "en_US" << 1 << 12 << 0 << "12:00 PM";
    QTest::newRow("13:30, English") << "en_US" << 1 << 13 << 30 << "1:30 PM";
    QTest::newRow("07:30, English") << "en_US" << 1 << 7 << 30 << "7:30 AM";
    QTest::newRow("00:05, Chinese") << "zh_TW" << 1 << 0 << 5 << "上午 12:05";
    QTest::newRow("12:00, Chinese") << "zh_TW" << 1 << 12 << 0 << "下午 12:00";
    // Chinese puts the half first and pads the hour, so 13:30 gives 01:30 where English gives
    // 1:30.
    QTest::newRow("13:30, Chinese") << "zh_TW" << 1 << 13 << 30 << "下午 01:30";
    QTest::newRow("11:59, Chinese") << "zh_TW" << 1 << 11 << 59 << "上午 11:59";
    // Mode 0 pads the hour to two digits and writes no half of the day, whichever language is set.
    QTest::newRow("07:05, 24-hour") << "en_US" << 0 << 7 << 5 << "07:05";
    QTest::newRow("23:00, 24-hour") << "zh_TW" << 0 << 23 << 0 << "23:00";
}

void TestProfileForm::formatTimeText()
{
    QFETCH(QString, locale);
    QFETCH(int, mode);
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(QString, text);
    // A default-constructed QLocale is a copy of the current default, kept to be put back.
    const QLocale old;
    QLocale::setDefault(QLocale(locale));
    TProfileForm form(2002);
    form.SetTimeMode(mode);
    const QString formatted = form.FormatTimeText(hour, minute);
    // Restored before the comparison: a failing QCOMPARE returns at once and would leave this
    // row's locale to the tests after it.
    QLocale::setDefault(old);
    QCOMPARE(formatted, text);
}

void TestProfileForm::typedTimeEitherOrder_data()
{
    // A designator is read before or after the time in both languages, as either writes it.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("hour");
    // Whether the text names a half of the day, not which one. 7:30 alone gives false and keeps
    // hour 7.
    QTest::addColumn<bool>("half");
    QTest::newRow("7:30 PM") << "en_US"
                             << "7:30 PM" << 19 << true;
    QTest::newRow("PM 7:30") << "en_US"
                             << "PM 7:30" << 19 << true;
    // 12 am is the hour after midnight, so 12:10 am is hour 0 and not 12.
    QTest::newRow("12:10 am") << "en_US"
                              << "12:10 am" << 0 << true;
    QTest::newRow("下午 07:30") << "zh_TW"
                                << "下午 07:30" << 19 << true;
    QTest::newRow("07:30 下午") << "zh_TW"
                                << "07:30 下午" << 19 << true;
    // The English designators are read under a Chinese locale as well.
    QTest::newRow("7:30 PM in Chinese") << "zh_TW"
                                        << "7:30 PM" << 19 << true;
    QTest::newRow("上午 12:30") << "zh_TW"
                                << "上午 12:30" << 0 << true;
    QTest::newRow("7:30") << "zh_TW"
                          << "7:30" << 7 << false;
}

void TestProfileForm::typedTimeEitherOrder()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(int, hour);
    QFETCH(bool, half);
    QString error;
    const auto time = ParseTypedTime(typed, QLocale(locale), &error);
    // Has to come before time is dereferenced: without a result it leaves the test and shows the
    // parser's message.
    QVERIFY2(time, qPrintable(error));
    QCOMPARE(time->Hour, hour);
    QCOMPARE(TypedTimeHasHalf(typed, QLocale(locale)), half);
}

void TestProfileForm::timeModeFromSettings_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("mode");
    // An empty array means that no file is written. The form then uses 24-hour times, unlike a
    // file whose value is empty.
    QTest::newRow("no file") << QByteArray() << 0;
    QTest::newRow("24") << QByteArray("[System]\r\nTimeFormat=24\r\n") << 0;
    QTest::newRow("24 with blanks") << QByteArray("[System]\r\nTimeFormat= 24 \r\n") << 0;
    QTest::newRow("12") << QByteArray("[System]\r\nTimeFormat=12\r\n") << 1;
    // With the key present, 24 with or without blanks around it gives mode 0. An empty value and
    // 24h both give mode 1.
    QTest::newRow("empty") << QByteArray("[System]\r\nTimeFormat=\r\n") << 1;
    QTest::newRow("24h") << QByteArray("[System]\r\nTimeFormat=24h\r\n") << 1;
}

void TestProfileForm::timeModeFromSettings()
{
    QFETCH(QByteArray, settings);
    QFETCH(int, mode);
    if (!settings.isEmpty())
        WriteSettings(settings + "[Tone]\r\nbell=1\r\nchime=\r\n");
    TProfileForm form(2002);
    QCOMPARE(form.TimeMode(), mode);
    // The sound names are the keys of the Tone section in file order. chime is listed although its
    // value is empty, and without a file the list is empty.
    QCOMPARE(form.SoundNames(),
             settings.isEmpty() ? QStringList() : (QStringList{"bell", "chime"}));
    // The two relay names are the same with and without a settings file.
    QCOMPARE(form.RelayNames(), (QStringList{QStringLiteral("關"), QStringLiteral("開")}));
}

void TestProfileForm::timeFormatFollowsSettings()
{
    // Starts from the opposite of the first change, so that mode 1 below can only come from that
    // change.
    WriteSettings("[System]\r\nTimeFormat=24\r\n");
    TProfileForm form(2002);
    QString error;
    // Only the shared settings are changed here. The form gets no call from the test and has to
    // follow on its own.
    QVERIFY(AppSettings().Change([](TIniFile &ini) { return Settings::WriteTimeMode(ini, 1); },
                                 &error));
    QCOMPARE(form.TimeMode(), 1);
    // The free function supplies the expected text, so the check holds under whatever default
    // locale the machine has. The 24-hour text further down is the same in both languages and can
    // be a literal.
    QCOMPARE(form.FormatTimeText(13, 30), ::FormatTimeText(13, 30, 1));
    // Another setting changing leaves the time display alone.
    QVERIFY(AppSettings().Change([](TIniFile &ini) { return Settings::WriteComNumber(ini, 3); },
                                 &error));
    QCOMPARE(form.TimeMode(), 1);
    QVERIFY(AppSettings().Change([](TIniFile &ini) { return Settings::WriteTimeMode(ini, 0); },
                                 &error));
    QCOMPARE(form.FormatTimeText(13, 30), QStringLiteral("13:30"));
}

void TestProfileForm::pagesAndEditMenu()
{
    TProfileForm form(2002);
    QTabWidget *pages = form.PageControl();
    QCOMPARE(pages->count(), 3);
    QCOMPARE(pages->tabText(0), QStringLiteral("年曆"));
    QCOMPARE(pages->tabText(1), QStringLiteral("每日定時"));
    QCOMPARE(pages->tabText(2), QStringLiteral("正點報時"));
    QCOMPARE(form.DailyPageControl()->tabText(1), QStringLiteral("休假日"));
    QVERIFY(!pages->tabIcon(0).isNull());
    QCOMPARE(form.EditMenu()->title(), QStringLiteral("編輯 (&E)"));
    QCOMPARE(form.Caption(), QStringLiteral("新計劃檔"));
    // Emitted by hand, as QMenu does just before it opens, so the commands are checked in the
    // state a user would find. It is emitted again after the page changes.
    emit form.EditMenu()->aboutToShow();
    // The year plan has nothing to select or reverse, while changing the year stays possible.
    QVERIFY(!form.SelAllMenu()->isEnabled());
    QVERIFY(!form.RevSelMenu()->isEnabled());
    QVERIFY(form.ChangeMenu()->isEnabled());
    pages->setCurrentIndex(2);
    emit form.EditMenu()->aboutToShow();
    QVERIFY(form.SelAllMenu()->isEnabled());
    QVERIFY(form.RevSelMenu()->isEnabled());
    // Every command of the Edit menu and of the plan's context menu has an access letter of its
    // own in its menu (undo and redo, named after their command, have Ctrl+Z and Ctrl+Y).
    for (QMenu *menu : {form.EditMenu(), form.PlanGrid()->PopupMenu()}) {
        QStringList letters;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator() || action == form.UndoMenu() || action == form.RedoMenu())
                continue;
            // The access letter is the one after the ampersand. Upper case makes &a and &A count
            // as the same letter.
            const qsizetype amp = action->text().indexOf(u'&');
            QVERIFY2(amp >= 0, qPrintable(action->text()));
            letters << action->text().mid(amp + 1, 1).toUpper();
        }
        // The set drops repeats, so the sizes agree only when no letter is used twice: E, S, S
        // would give 2 against 3.
        QCOMPARE(QSet<QString>(letters.begin(), letters.end()).size(), letters.size());
    }
}

void TestProfileForm::pagesByKeyboard()
{
    // Ctrl+Tab belongs to the frame (the next profile window): Ctrl+PageDown walks the plan, the
    // three alarm tables and the chime hours, and the keyboard follows onto each.
    TProfileForm form(2002);
    form.show();
    QApplication::setActiveWindow(&form);
    // Focus belongs to the active window, so the focus checks can start only once the window is
    // active.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), form.PlanGrid());
    // The order of the walk, starting after the plan grid. The fifth step wraps round to the plan
    // grid again.
    const QList<QWidget *> places{form.AlarmGrid(0), form.AlarmGrid(1), form.AlarmGrid(2),
                                  form.ChimeCheckListBox(), form.PlanGrid()};
    for (QWidget *place : places) {
        // Sent to whichever widget has the focus, so each step starts from where the last one
        // ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), place);
        QVERIFY(place->isVisible());
    }
    // Backwards the walk wraps as well, from the plan grid to the chime hours and then to the last
    // alarm table.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), form.ChimeCheckListBox());
    QCOMPARE(form.PageControl()->currentIndex(), 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), form.AlarmGrid(2));
    QCOMPARE(form.DailyPageControl()->currentIndex(), 2);
}

void TestProfileForm::selectAllAndReverse()
{
    TProfileForm form(2002);
    // Refers to the form's own profile, so the checks see each command's effect. The states to
    // compare with later are copied for that reason.
    const Profile &profile = form.profile();
    // The profile changes only through its edits.
    for (int number : {7, 8}) {
        TAlarm alarm = profile.Alarm(1, number);
        alarm.Active = true;
        QVERIFY(form.Edits()->SetAlarm(1, number, alarm, AlarmStatusColumn, QString()));
    }
    // Setting the two alarms modified the document. From a clean stack, IsModified shows that the
    // reversal itself counts as an edit.
    form.Document()->UndoStack()->setClean();
    form.PageControl()->setCurrentIndex(1);
    form.DailyPageControl()->setCurrentIndex(1);
    const TAlarmTable before = profile.Alarms[1];
    form.RevSelMenuClick();
    QVERIFY(form.Document()->IsModified());
    QVERIFY(!profile.Alarm(1, 7).Active);
    QVERIFY(profile.Alarm(1, 1).Active);
    QVERIFY(!profile.Alarm(0, 1).Active); // only the table of the current inner page
    form.RevSelMenuClick();
    QCOMPARE(profile.Alarms[1], before);
    form.SelAllMenuClick();
    for (const TAlarm &alarm : profile.Alarms[1])
        QVERIFY(alarm.Active);

    form.PageControl()->setCurrentIndex(2);
    // One hour is turned off first so that the reversal works both ways: 7 comes on, and 8, which
    // was on, goes off.
    form.Edits()->SetChimeHour(7, false);
    const TChimeHours chime = profile.Chime;
    form.RevSelMenuClick();
    QVERIFY(profile.ChimeHour(7));
    QVERIFY(!profile.ChimeHour(8));
    form.RevSelMenuClick();
    QCOMPARE(profile.Chime, chime);
    form.SelAllMenuClick();
    QVERIFY(profile.ChimeHour(7));

    form.Document()->UndoStack()->setClean();
    form.PageControl()->setCurrentIndex(0);
    form.SelAllMenuClick(); // nothing to select on the year plan
    QVERIFY(!form.Document()->IsModified());
}

void TestProfileForm::changeYear_data()
{
    QTest::addColumn<QStringList>("inputs"); // a null text cancels
    QTest::addColumn<bool>("userMarks");     // a listed day set by the user
    // Not consulted in the rows whose calls contain no GoOn.
    QTest::addColumn<bool>("goOn");          // the answer to the question before rebuilding
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("rebuilt");
    // The kinds of dialog expected, in order, with blanks between them.
    QTest::addColumn<QString>("calls");
    // A default-constructed QString is null, which differs from an empty text that was entered.
    const QString cancel;
    QTest::newRow("a word is refused, the box asks again")
        << QStringList{"abc", cancel} << true << true << 2002 << false << "Input Error Input";
    QTest::newRow("a word, then a year") << QStringList{"C:/plan.xml", "2006"} << true << true
                                         << 2006 << true << "Input Error Input GoOn";
    QTest::newRow("the same year asks; Enter keeps the plan")
        << QStringList{"2002"} << true << false << 2002 << false << "Input GoOn";
    QTest::newRow("the same year, going on")
        << QStringList{"2002"} << true << true << 2002 << true << "Input GoOn";
    // Blanks around the year are ignored.
    QTest::newRow("another year") << QStringList{" 2006 "} << true << true << 2006 << true
                                  << "Input GoOn";
    // goOn is false here, so if the form did ask, the plan would not be rebuilt.
    QTest::newRow("an untouched plan is rebuilt without asking")
        << QStringList{"2006"} << false << false << 2006 << true << "Input";
    QTest::newRow("cancel") << QStringList{cancel} << true << true << 2002 << false << "Input";
    QTest::newRow("10000 is refused before any question")
        << QStringList{"10000", cancel} << true << true << 2002 << false << "Input Error Input";
}

void TestProfileForm::changeYear()
{
    QFETCH(QStringList, inputs);
    QFETCH(bool, userMarks);
    QFETCH(bool, goOn);
    QFETCH(int, year);
    QFETCH(bool, rebuilt);
    QFETCH(QString, calls);
    TScriptedDialogs dialogs;
    dialogs.Inputs = inputs;
    dialogs.GoOn = {goOn};
    TProfileForm form(2002);
    // One cell, column 1 and row 2, which is January 1, 2002.
    if (userMarks)
        QVERIFY(form.Edits()->SetDayType(QRect(1, 2, 1, 1), dtCustom));
    // Clears what the marked day and the new profile count as changes, so IsModified below tells
    // only what the menu command did.
    form.Document()->UndoStack()->setClean();
    form.ChangeMenuClick();
    QCOMPARE(dialogs.Calls.first(),
             QStringLiteral("Input: 西元年份: 輸入西元年份, 例如 2027: 2002: 255"));
    QStringList kinds;
    // Keeps the part before the first colon, the kind of dialog, and drops title and text.
    for (const QString &call : dialogs.Calls)
        kinds << call.section(QLatin1Char(':'), 0, 0);
    QCOMPARE(kinds.join(QLatin1Char(' ')), calls);
    for (const QString &call : dialogs.Calls) {
        // The question has to say what would be lost, here the one listed day set above.
        if (call.startsWith(QStringLiteral("GoOn: ")))
            QVERIFY2(call.contains(QStringLiteral("不見:\n列舉日 1 天\n")), qPrintable(call));
        if (call.startsWith(QStringLiteral("Error: ")) && !call.contains(QStringLiteral("10000")))
            QVERIFY2(call.contains(QStringLiteral("不是年份")), qPrintable(call));
    }
    QCOMPARE(form.profile().Year, year);
    QCOMPARE(form.Document()->IsModified(), rebuilt);
    // A row that keeps the plan needs userMarks: an untouched plan of 2002 equals a new one and
    // would pass for rebuilt.
    QCOMPARE(form.profile().Plan == NewProfile(year)->Plan, rebuilt);
}

void TestProfileForm::statistics()
{
    TProfileForm form(2002);
    // 2002 has 365 days and starts on a Tuesday: 52 weeks give 260 weekdays and 104 weekend days,
    // and the last day, a Tuesday again, makes 261.
    QCOMPARE(form.StatisticsText(),
             QStringLiteral("工作日 261 天\n\r休假日 104 天\n\r列舉日 0 天"));
    // Column 1, rows 2 and 3, are January 1 and 2, both working days. They move to the listed
    // days, 261 to 259 and 0 to 2, and the total stays 365.
    QVERIFY(form.Edits()->SetDayType(QRect(1, 2, 1, 2), dtCustom));
    QCOMPARE(form.StatisticsText(),
             QStringLiteral("工作日 259 天\n\r休假日 104 天\n\r列舉日 2 天"));
}

void TestProfileForm::closeGuard()
{
    TScriptedDialogs dialogs;
    // One answer for each attempt to close: the first keeps the window open, the second lets it
    // go.
    dialogs.Unsaved << TUnsavedAnswer::Cancel << TUnsavedAnswer::Discard;
    auto *fresh = new TProfileForm(2002);
    QVERIFY(!fresh->close()); // a new, untouched profile still asks
    QCOMPARE(dialogs.Calls,
             QStringList{QStringLiteral("Unsaved: 新計劃檔: 檔案尚未儲存, 仍要關閉嗎?")});
    QVERIFY(fresh->close());

    // Unmodified and with a path, this profile stands for one opened from a file, which closes
    // without a question.
    Profile opened = *NewProfile(2002);
    opened.Modified = false;
    opened.Title = QStringLiteral("school");
    auto *clean = new TProfileForm(opened, QStringLiteral("/tmp/school.xml"));
    // The log still holds the question about the first form, and the check for an empty log would
    // fail on it.
    dialogs.Calls.clear();
    QVERIFY(clean->close());
    QVERIFY(dialogs.Calls.isEmpty());
}

// Defines main, so each test source is a program of its own. The class is declared in a .cpp, so
// its moc output has to be included below.
QTEST_MAIN(TestProfileForm)
#include "tst_profileform.moc"
