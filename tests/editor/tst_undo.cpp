/*
 * Checks that edits made through the grids, editors and menus can be undone and redone exactly,
 * and that the modified state follows the undo stack. One sample profile is written to disk before
 * the first test, and most tests open it through OpenForm, which keeps the form in m_form. Perform
 * then carries out one edit on that form, taking dialog answers from m_dialogs. The tests save
 * only under other names, so each of them opens the same bytes. init and cleanup give every data
 * row fresh dialogs and no leftover form.
 */
#include "support/scripteddialogs.h"

#include "document/profileedits.h"
#include "editor/alarmeditors.h"
#include "editor/alarmgrid.h"
#include "editor/chimelist.h"
#include "editor/plangrid.h"
#include "editor/profileform.h"
#include "profile/profilefile.h"
#include "support/testfiles.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

namespace {

// The order matters: Perform picks the page by the ranges AlarmTime to AlarmReverse and ChimeHour
// to ChimeReverse. A new edit has to go inside the range of its page.
enum TEdit {
    PlanDayType,
    PlanRemark,
    PlanEmptyRemark,
    AlarmTime,
    AlarmSound,
    AlarmRelay,
    AlarmRemark,
    AlarmToggle,
    AlarmSelectAll,
    AlarmReverse,
    ChimeHour,
    ChimeSelectAll,
    ChimeReverse,
    ChangeYear,
};

// Slots of a plan of 2002 that hold dates: January 2 to 22 (January 1, a Tuesday, is in row 2).
const QRect Block(QPoint(1, 3), QPoint(3, 9));

} // namespace

class TestUndo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void undoAndRedoEveryEdit_data();
    void undoAndRedoEveryEdit();
    void tenEditsUndoneWriteTheOpenedFile();
    void changeYearUndoneGivesBackThePlan();
    void undoAfterSaveMarksModified();
    void newCommandDropsTheRedoBranch();
    void newProfileStaysModified();
    void editMenu();

private:
    // A profile as a file may hold it: a day type outside 0 to 2, empty and present remarks,
    // active alarms of mixed states and chime hours of mixed flags; written and opened again.
    TProfileForm *OpenForm();
    void Perform(TEdit edit);
    QTemporaryDir m_dir;
    QString m_path;
    // Created by init for each run, so answers left over from one test cannot reach the next.
    std::unique_ptr<TScriptedDialogs> m_dialogs;
    // Owns the form. Perform needs it set, so OpenForm has to be called first.
    std::unique_ptr<TProfileForm> m_form;
};

void TestUndo::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("ORVEL_SETTINGS", m_dir.filePath(QStringLiteral("ORVEL.INI")).toLocal8Bit());
    QVERIFY(WriteAll(m_dir.filePath(QStringLiteral("ORVEL.INI")),
                     "[System]\r\nTimeFormat=24\r\n[Tone]\r\nbell=\r\nmusic=\r\nsiren=\r\n"));
    m_path = m_dir.filePath(QStringLiteral("school.xml"));
    Profile profile = *NewProfile(2002);
    // This slot and the next three lie inside Block, so the block edits run over mixed values and
    // undo has to give each slot its own value back.
    profile.Plan.SetDayType(1, 4, 7);
    profile.Plan.SetCaption(1, 5, QStringLiteral("開學"));
    profile.Plan.SetCaption(2, 6, QString());
    profile.Plan.SetDayType(3, 8, dtCustom);
    // Some alarms of table 0 are active and the others not, so reversing that table changes rows
    // in both directions.
    for (int number : {2, 5, 9})
        profile.Alarm(0, number).Active = true;
    profile.Alarm(0, 3).Text = QStringLiteral("早自習");
    // The alarm the single-cell edits work on, number 7 in grid row 6. Its values differ from what
    // Perform enters, such as 12:10 against 8:05, because an edit that changes nothing makes no
    // command.
    profile.Alarm(1, 7) = {true, QStringLiteral("12:10"), 2, true, QStringLiteral("午休")};
    // Hour 2 is off for the single edit to turn on, and with these five off, selecting all hours
    // has something to change.
    for (int hour : {0, 1, 2, 3, 23})
        profile.SetChimeHour(hour, false);
    QString error;
    QVERIFY2(WriteProfileFile(profile, m_path, &error), qPrintable(error));
}

void TestUndo::init()
{
    m_dialogs = std::make_unique<TScriptedDialogs>();
}

void TestUndo::cleanup()
{
    // The form goes first, so the scripted dialogs outlive it.
    m_form.reset();
    m_dialogs.reset();
}

TProfileForm *TestUndo::OpenForm()
{
    // Returns null when the file cannot be read, which callers check. The pointer returned stays
    // owned by m_form and is valid until cleanup or the next OpenForm.
    TProfileReadResult read = ReadProfileFile(m_path);
    if (!read.profile)
        return nullptr;
    m_form = std::make_unique<TProfileForm>(*read.profile, m_path);
    m_form->resize(900, 700);
    m_form->show();
    m_form->activateWindow();
    // Only a warning, since QVERIFY returns without a value and cannot be used in a function that
    // returns a pointer.
    if (!QTest::qWaitForWindowActive(m_form.get()))
        qWarning("window not active");
    return m_form.get();
}

// Each edit as the user makes it: through the grids, the editors and the menus.
void TestUndo::Perform(TEdit edit)
{
    TProfileForm *form = m_form.get();
    TPlanGrid *plan = form->PlanGrid();
    // Reversal goes to table 0 with its mixed states, the other alarm edits to table 1.
    // undoAndRedoEveryEdit picks its table by the same rule, so the two must agree.
    const int table = edit == AlarmReverse ? 0 : 1;
    TAlarmGrid *grid = form->AlarmGrid(table);
    // The select and reverse commands work on the current page and table, so these are set before
    // the edit. The plan edits call their grid directly and leave the page alone.
    if (edit >= AlarmTime && edit <= AlarmReverse) {
        form->PageControl()->setCurrentIndex(1);
        form->DailyPageControl()->setCurrentIndex(table);
    } else if (edit >= ChimeHour && edit <= ChimeReverse) {
        form->PageControl()->setCurrentIndex(2);
    }
    switch (edit) {
    case PlanDayType:
        // Columns are months, and a month starts in the row of its weekday, Monday being row 1.
        // Rows 3 to 9 are January 2 to 8 in column 1. February and March 2002 both start on a
        // Friday, so in columns 2 and 3 only rows 5 to 9 hold dates, the 1st to the 5th.
        plan->SetSelection({Block.left(), Block.top(), Block.right(), Block.bottom()});
        plan->SetSelectionDayType(dtHoliday);
        break;
    case PlanRemark:
    case PlanEmptyRemark:
        // The answer must be waiting before the menu click asks for it. The emptied remark is an
        // empty text and not a null one, because a null text means cancel.
        m_dialogs->Inputs << (edit == PlanRemark ? QStringLiteral("運動會") : QString(""));
        plan->SetSelection({Block.left(), Block.top(), Block.right(), Block.bottom()});
        plan->RemarkMenuClick();
        break;
    case AlarmTime: {
        grid->setCurrentCell(6, TAlarmGrid::TimeColumn);
        QLineEdit *picker = form->Editors()->AlarmTimePicker();
        picker->setText(QStringLiteral("8:05"));
        // The text set above is only in the editor; Return enters it as a user would.
        QTest::keyClick(picker, Qt::Key_Return);
        break;
    }
    case AlarmSound:
    case AlarmRelay: {
        const bool sound = edit == AlarmSound;
        grid->setCurrentCell(6, sound ? TAlarmGrid::SoundColumn : TAlarmGrid::RelayColumn);
        QComboBox *combo =
            sound ? form->Editors()->SoundComboBox() : form->Editors()->RelayComboBox();
        combo->setCurrentIndex(0);
        // QComboBox emits activated only for a choice by the user, not for setCurrentIndex, so the
        // choice is signalled by hand.
        emit combo->activated(0);
        break;
    }
    case AlarmRemark:
        // Row 6 had a remark, so emptying it is a real change.
        grid->item(6, TAlarmGrid::TextColumn)->setText(QString());
        break;
    case AlarmToggle:
        // Stands for a double click on the status cell, without having to find its place on the
        // screen.
        emit grid->cellDoubleClicked(6, TAlarmGrid::StatusColumn);
        break;
    case AlarmSelectAll:
    case ChimeSelectAll:
        form->SelAllMenuClick();
        break;
    case AlarmReverse:
    case ChimeReverse:
        form->RevSelMenuClick();
        break;
    case ChimeHour:
        form->ChimeCheckListBox()->item(2)->setCheckState(Qt::Checked);
        break;
    case ChangeYear:
        m_dialogs->Inputs << QStringLiteral("2003");
        m_dialogs->GoOn << true; // the plan holds what the user set
        form->ChangeMenuClick();
        break;
    }
}

void TestUndo::undoAndRedoEveryEdit_data()
{
    QTest::addColumn<int>("edit");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("page"); // the page undo shows
    // Columns run from left to right and rows from top to bottom, in the numbering of the page's
    // own widget: the plan counts from 1, the alarm and chime rows from 0.
    QTest::addColumn<QRect>("cells");
    const QRect row7Status(QPoint(TAlarmGrid::StatusColumn, 6),
                           QPoint(TAlarmGrid::StatusColumn, 6));
    const auto alarmCell = [](int column) { return QRect(QPoint(column, 6), QPoint(column, 6)); };
    QTest::newRow("plan day type") << int(PlanDayType) << "休假日" << 0 << Block;
    QTest::newRow("plan remark") << int(PlanRemark) << "說明文字" << 0 << Block;
    QTest::newRow("plan remark emptied") << int(PlanEmptyRemark) << "說明文字" << 0 << Block;
    QTest::newRow("alarm time") << int(AlarmTime) << "時間" << 1
                                << alarmCell(TAlarmGrid::TimeColumn);
    QTest::newRow("alarm sound") << int(AlarmSound) << "音效" << 1
                                 << alarmCell(TAlarmGrid::SoundColumn);
    QTest::newRow("alarm relay") << int(AlarmRelay) << "控制點" << 1
                                 << alarmCell(TAlarmGrid::RelayColumn);
    QTest::newRow("alarm remark emptied")
        << int(AlarmRemark) << "說明" << 1 << alarmCell(TAlarmGrid::TextColumn);
    QTest::newRow("alarm active toggled") << int(AlarmToggle) << "狀態" << 1 << row7Status;
    QTest::newRow("alarms all active")
        << int(AlarmSelectAll) << "全選" << 1
        << QRect(QPoint(TAlarmGrid::StatusColumn, 0), QPoint(TAlarmGrid::StatusColumn, 31));
    QTest::newRow("alarms reversed")
        << int(AlarmReverse) << "反向全選" << 1
        << QRect(QPoint(TAlarmGrid::StatusColumn, 0), QPoint(TAlarmGrid::StatusColumn, 31));
    QTest::newRow("chime hour") << int(ChimeHour) << "正點報時" << 2
                                << QRect(QPoint(0, 2), QPoint(0, 2));
    QTest::newRow("chime all set")
        << int(ChimeSelectAll) << "全選" << 2 << QRect(QPoint(0, 0), QPoint(0, 23));
    QTest::newRow("chime reversed")
        << int(ChimeReverse) << "反向全選" << 2 << QRect(QPoint(0, 0), QPoint(0, 23));
    // Changing the year touches the whole plan, 12 months by 37 rows: a month that starts on a
    // Sunday begins in row 7 and its 31st day is in row 37.
    QTest::newRow("change year") << int(ChangeYear) << "變更年份" << 0
                                 << QRect(QPoint(1, 1), QPoint(12, 37));
}

void TestUndo::undoAndRedoEveryEdit()
{
    QFETCH(int, edit);
    QFETCH(QString, name);
    QFETCH(int, page);
    QFETCH(QRect, cells);
    TProfileForm *form = OpenForm();
    QVERIFY(form);
    // Both states are copies, because the form's profile goes on changing.
    const Profile before = form->profile();
    Perform(TEdit(edit));
    const Profile after = form->profile();
    // Makes sure the edit did something; otherwise undo would pass without having anything to
    // restore.
    QVERIFY(after != before);
    QVERIFY(form->Document()->IsModified());
    QCOMPARE(form->UndoMenu()->text(), QStringLiteral("復原 ") + name);

    // Undo from another page: the edit's page and cells come back into view.
    form->PageControl()->setCurrentIndex(page == 2 ? 0 : 2);
    form->UndoMenu()->trigger();
    QVERIFY(form->profile() == before);
    // The form was opened from a file, so undoing its only edit brings it back to the unmodified
    // state.
    QVERIFY(!form->isWindowModified());
    QCOMPARE(form->PageControl()->currentIndex(), page);
    if (page == 0) {
        const TPlanSelection selection = form->PlanGrid()->Selection();
        QCOMPARE(
            QRect(QPoint(selection.Left, selection.Top), QPoint(selection.Right, selection.Bottom)),
            cells);
    } else if (page == 1) {
        const int table = edit == AlarmReverse ? 0 : 1;
        QCOMPARE(form->DailyPageControl()->currentIndex(), table);
        TAlarmGrid *grid = form->AlarmGrid(table);
        QCOMPARE(grid->currentRow(), cells.top());
        QCOMPARE(grid->currentColumn(), cells.left());
        // The cells are one column wide, so the number of selected items is the height. QRect
        // built from two points counts both ends: rows 0 to 31 give 32.
        QCOMPARE(grid->selectedItems().size(), cells.height());
        // Showing the cell opens no editor, so nothing is written when the focus moves.
        QVERIFY(form->Editors()->AlarmTimePicker()->isHidden());
        QVERIFY(form->Editors()->SoundComboBox()->isHidden());
    } else {
        QCOMPARE(form->ChimeCheckListBox()->currentRow(), cells.top());
        QCOMPARE(form->ChimeCheckListBox()->selectedItems().size(), cells.height());
    }

    // Redo has to give exactly the state after the edit, not merely a changed one.
    form->RedoMenu()->trigger();
    QVERIFY(form->profile() == after);
    QVERIFY(form->isWindowModified());
}

void TestUndo::tenEditsUndoneWriteTheOpenedFile()
{
    TProfileForm *form = OpenForm();
    QVERIFY(form);
    const QByteArray opened = ReadAll(m_path);
    // Mixes the pages and puts the change of year in the middle, so later edits act on the plan of
    // 2003 and undo has to pass back through the rebuild.
    for (TEdit edit : {PlanDayType, AlarmTime, ChimeHour, PlanRemark, AlarmToggle, ChangeYear,
                       AlarmSound, ChimeReverse, PlanEmptyRemark, AlarmReverse})
        Perform(edit);
    // Ten edits make ten commands: none was merged with another or dropped as changing nothing.
    QCOMPARE(form->Edits()->UndoStack()->count(), 10);
    for (int i = 0; i < 10; ++i)
        form->UndoMenu()->trigger();
    QVERIFY(!form->UndoMenu()->isEnabled());
    QVERIFY(!form->Document()->IsModified());
    QVERIFY(!form->isWindowModified());
    const QString copy = m_dir.filePath(QStringLiteral("copy.xml"));
    QString error;
    Profile written = form->profile();
    QVERIFY2(WriteProfileFile(written, copy, &error), qPrintable(error));
    // Compared byte for byte, which also catches differences the profile's own comparison might
    // not see.
    QCOMPARE(ReadAll(copy), opened);
}

void TestUndo::changeYearUndoneGivesBackThePlan()
{
    TProfileForm *form = OpenForm();
    QVERIFY(form);
    const TDayPlan plan = form->profile().Plan;
    Perform(ChangeYear);
    QCOMPARE(form->profile().Year, 2003);
    // Row 5 of column 1 holds January 3 in 2003, so the record exists after the rebuild, without
    // the remark of 2002.
    QVERIFY(form->profile().Plan.RecordAt(1, 5)->Caption != QStringLiteral("開學"));
    form->UndoMenu()->trigger();
    QCOMPARE(form->profile().Year, 2002);
    QVERIFY(form->profile().Plan == plan);
    // The day type outside the usual range comes back as it was.
    QCOMPARE(form->profile().Plan.RecordAt(1, 4)->DayType, 7);
    QCOMPARE(form->profile().Plan.RecordAt(1, 5)->Caption, QStringLiteral("開學"));
    QCOMPARE(form->RedoMenu()->text(), QStringLiteral("重做 變更年份"));

    // A year the profile refuses is no command.
    m_dialogs->Inputs << QStringLiteral("10000");
    form->ChangeMenuClick();
    // The change of year was undone but is still on the stack, so the count is 1. A pushed command
    // would have dropped it and left nothing to redo.
    QCOMPARE(form->Edits()->UndoStack()->count(), 1);
    QVERIFY(form->RedoMenu()->isEnabled());
}

void TestUndo::undoAfterSaveMarksModified()
{
    TProfileForm *form = OpenForm();
    QVERIFY(form);
    QSignalSpy changed(form, &TProfileForm::ProfileChanged);
    Perform(PlanDayType);
    Perform(AlarmToggle);
    const QString saved = m_dir.filePath(QStringLiteral("saved.xml"));
    QString error;
    QVERIFY2(form->Document()->Save(saved, &error), qPrintable(error));
    QVERIFY(!form->Document()->IsModified());
    QVERIFY(!form->isWindowModified());
    // Empties the record of the signals sent so far, so the check below counts only what undo
    // sends.
    changed.clear();
    // The stack is clean at the saved position, after two commands. Undo moves to one, which the
    // saved file does not match.
    form->UndoMenu()->trigger();
    QVERIFY(form->Document()->IsModified());
    QVERIFY(form->isWindowModified());
    QVERIFY(!changed.isEmpty()); // the frame enables Save again
    form->RedoMenu()->trigger();
    QVERIFY(!form->Document()->IsModified()); // back at the state written
    form->UndoMenu()->trigger();
    form->UndoMenu()->trigger();
    QVERIFY(form->Document()->IsModified()); // the opened state is no longer the file's
}

void TestUndo::newCommandDropsTheRedoBranch()
{
    TProfileForm *form = OpenForm();
    QVERIFY(form);
    Perform(PlanDayType);
    Perform(ChimeHour);
    form->UndoMenu()->trigger();
    QVERIFY(form->RedoMenu()->isEnabled());
    Perform(AlarmToggle);
    QVERIFY(!form->RedoMenu()->isEnabled());
    // The undone chime edit is gone, which leaves the plan edit and the toggle.
    QCOMPARE(form->Edits()->UndoStack()->count(), 2);
    QCOMPARE(form->UndoMenu()->text(), QStringLiteral("復原 狀態"));
    // An action that changes nothing is no command either.
    Perform(AlarmToggle);
    Perform(AlarmToggle);
    // Two toggles give back the same state, yet each one changed the alarm and is a command of its
    // own: 2 and 2 make 4.
    QCOMPARE(form->Edits()->UndoStack()->count(), 4);
    form->PlanGrid()->SetSelection({2, 1, 2, 4}); // February 2002 begins in row 5
    form->PlanGrid()->SetSelectionDayType(dtCustom);
    // Rows 1 to 4 of February hold no date, so the day type has nothing to change and the count
    // stays at 4.
    QCOMPARE(form->Edits()->UndoStack()->count(), 4);
}

void TestUndo::newProfileStaysModified()
{
    TProfileForm form(2002);
    QVERIFY(form.isWindowModified());
    QVERIFY(form.Edits()->SelectAllChimeHours(true));
    form.UndoMenu()->trigger();
    // With all its commands undone, the profile is still not in any file, so an empty undo history
    // does not make it unmodified.
    QVERIFY(form.Document()->IsModified());
    QVERIFY(form.isWindowModified());
    // windowTitle returns the text with its [*] placeholder, which Qt shows as an asterisk only
    // while the window is modified.
    QCOMPARE(form.windowTitle(), QStringLiteral("新計劃檔[*]"));
}

void TestUndo::editMenu()
{
    TProfileForm *form = OpenForm();
    QVERIFY(form);
    const QList<QAction *> actions = form->EditMenu()->actions();
    QCOMPARE(actions.size(), 8);
    QCOMPARE(actions[0], form->UndoMenu());
    QCOMPARE(actions[1], form->RedoMenu());
    QVERIFY(actions[2]->isSeparator());
    QCOMPARE(actions[3], form->SelAllMenu());
    QCOMPARE(actions[4], form->RevSelMenu());
    QVERIFY(actions[5]->isSeparator());
    QCOMPARE(actions[6], form->ChangeMenu());
    QCOMPARE(actions[7], form->ImportMenu());
    // With nothing to undo the text is the bare word; the command's name is added once there is
    // one.
    QCOMPARE(form->UndoMenu()->text(), QStringLiteral("復原"));
    QVERIFY(!form->UndoMenu()->isEnabled());
    QVERIFY(!form->RedoMenu()->isEnabled());
    QVERIFY(form->UndoMenu()->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Z)));
    QVERIFY(form->RedoMenu()->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));
    QVERIFY(form->RedoMenu()->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));

    Perform(ChangeYear);
    QVERIFY(form->UndoMenu()->isEnabled());
    QCOMPARE(form->UndoMenu()->text(), QStringLiteral("復原 變更年份"));
    // The shortcut reaches the window with the focus.
    form->PlanGrid()->setFocus();
    QTest::keyClick(form->PlanGrid(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form->profile().Year, 2002);
    QTest::keyClick(form->PlanGrid(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(form->profile().Year, 2003);
}

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
