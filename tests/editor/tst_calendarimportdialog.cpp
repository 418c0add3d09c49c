/*
 * Checks the import of a calendar file into a year plan, from the preview of changes through the
 * question before overwriting to undo and redo. Some tests build the preview directly from a
 * fixture file and a profile and read its table and labels. Others trigger the import command of a
 * profile form, with file names and yes/no answers queued in the scripted dialogs. There the
 * preview blocks the test while it is open, so the answer to it has to be scheduled before the
 * command is triggered.
 */
#include "support/scripteddialogs.h"

#include "document/profileedits.h"
#include "editor/calendarimportdialog.h"
#include "editor/plangrid.h"
#include "editor/profileform.h"
#include "support/testfiles.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

namespace {

QString Calendar(const QString &name)
{
    return FixturePath(QStringLiteral("calendar/") + name);
}

QString Cell(const QTableView *table, int row, int column)
{
    return table->model()->index(row, column).data().toString();
}

// Takes the row as the user reads it, so an expected row can be written out as a list of texts in
// column order.
QStringList RowTexts(const QTableView *table, int row)
{
    QStringList texts;
    for (int column = 0; column < table->model()->columnCount(); ++column)
        texts << Cell(table, row, column);
    return texts;
}

// Answers the preview once it is open: OK or Cancel.
void AnswerPreview(bool ok)
{
    // The zero timer fires only once an event loop runs, which here is the modal preview's own.
    // Call this before triggering the import: the trigger does not return until the preview is
    // closed, so an answer scheduled after it would never come.
    QTimer::singleShot(0, [ok] {
        auto *dialog = qobject_cast<TCalendarImportDialog *>(QApplication::activeModalWidget());
        // QVERIFY returns from the lambda alone: the failure is recorded, but the test function
        // goes on.
        QVERIFY(dialog);
        if (ok)
            dialog->OkButton()->click();
        else
            dialog->reject();
    });
}

// Answers the preview once it is open: events as listed days, then OK, then Cancel when OK left
// the preview open (the question before overwriting was answered no).
void AnswerPreviewAsListed()
{
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<TCalendarImportDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->ListedButton()->click();
        dialog->OkButton()->click();
        // After a yes, OK has closed the preview and nothing is left to do. After a no it is still
        // open, and without this reject() its event loop would keep the test waiting.
        if (dialog->isVisible())
            dialog->reject();
    });
}

// A plan of 2026 where the site made 1 January a holiday with its remark.
Profile NewYearHoliday()
{
    Profile profile = NewProfile(2026).value();
    const TSlot slot = SlotOfDate(2026, 1, 1);
    profile.Plan.SetDayType(slot.Column, slot.Row, dtHoliday);
    profile.Plan.SetCaption(slot.Column, slot.Row, QStringLiteral("開國紀念日"));
    return profile;
}

// Whether row's type and remark cells carry the warning sign, and the row is tinted.
QString Marks(const QTableView *table, int row)
{
    // Builds the marks in the fixed order T, R, *, so "TR*" means both signs and the tint, "R*"
    // the remark's sign and the tint, and an empty string an unmarked row. Columns 2 and 3 hold
    // the type and the remark; the tint is read from column 0 alone.
    const QAbstractItemModel *model = table->model();
    QString marks;
    if (!model->index(row, 2).data(Qt::DecorationRole).isNull())
        marks += QLatin1Char('T');
    if (!model->index(row, 3).data(Qt::DecorationRole).isNull())
        marks += QLatin1Char('R');
    if (!model->index(row, 0).data(Qt::BackgroundRole).isNull())
        marks += QLatin1Char('*');
    return marks;
}

} // namespace

// Runs the cases against a fresh form and fresh scripted dialogs, made in init() and released in
// cleanup(), so no undo step or queued answer passes from one case to the next. The temporary
// folder is shared by all of them.
class TestCalendarImportDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void previewListsEveryChange();
    void eventTypeChoiceRedoesThePreview();
    void importThenUndoGivesTheProfileBack();
    void cancelOrRefusalChangesNothing_data();
    void cancelOrRefusalChangesNothing();
    void overwritesAreMarked();
    void enterOnTheOverwriteQuestionKeepsThePreview();
    void answerToTheOverwriteQuestion_data();
    void answerToTheOverwriteQuestion();
    void csvCodesSideBySide_data();
    void csvCodesSideBySide();

private:
    // Holds the settings file and the path given to the form's profile; removed with the test
    // object, after the members declared below it.
    QTemporaryDir m_dir;
    std::unique_ptr<TScriptedDialogs> m_dialogs;
    std::unique_ptr<TProfileForm> m_form;
    // The profile as it stood before the import, which a cancelled, refused or undone import must
    // equal.
    Profile m_before;
};

void TestCalendarImportDialog::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Set once before the first init(), so that it is in place when the first form is made.
    qputenv("ORVEL_SETTINGS", m_dir.filePath(QStringLiteral("ORVEL.INI")).toLocal8Bit());
}

void TestCalendarImportDialog::init()
{
    // Made before the form and released after it, so the scripted answers are there for the form's
    // whole life.
    m_dialogs = std::make_unique<TScriptedDialogs>();
    // A profile as opened from a file: unmodified, so undo must bring back exactly that.
    Profile profile = NewProfile(2026).value();
    profile.Modified = false;
    profile.Title = QStringLiteral("school");
    m_before = profile;
    m_form = std::make_unique<TProfileForm>(profile, m_dir.filePath(QStringLiteral("school.xml")));
    // m_form owns the window. If closing it deleted it as well, the reset in cleanup() would
    // delete it a second time.
    m_form->setAttribute(Qt::WA_DeleteOnClose, false);
    m_form->show();
}

void TestCalendarImportDialog::cleanup()
{
    // The form goes first, while the scripted dialogs still exist. Resetting m_dialogs is harmless
    // where a test has already done so.
    m_form.reset();
    m_dialogs.reset();
}

void TestCalendarImportDialog::previewListsEveryChange()
{
    const Profile profile = NewProfile(2026).value();
    const QString path = Calendar(QStringLiteral("gov2026-big5.csv"));
    TCalendarImportDialog dialog(ReadCalendarSource(path, 2026), profile, path);
    // A row stands for a changed date, not for a changed type: two of these five change only the
    // remark, as the counts label says below.
    QCOMPARE(dialog.ChangeTable()->model()->rowCount(), 5);
    QCOMPARE(RowTexts(dialog.ChangeTable(), 0),
             QStringList({"2026-01-01", "四", "工作日 → 休假日", "(無) → 開國紀念日"}));
    QCOMPARE(RowTexts(dialog.ChangeTable(), 2),
             QStringList({"2026-01-10", "六", "休假日 → 工作日", "週休二日 → 補行上班"}));
    QVERIFY(dialog.FormatLabel()->text().contains(QStringLiteral("Big5")));
    QVERIFY(dialog.CountsLabel()->text().contains(QStringLiteral("只改說明 2 天")));
    // The dialog is never shown here, so isVisible() would be false for every button.
    // isVisibleTo() tells whether the button would appear with the dialog.
    QVERIFY(!dialog.HolidayButton()->isVisibleTo(&dialog)); // the file decides the day types
    QVERIFY(dialog.OkButton()->isEnabled());
    // A default button is pressed by Enter, which would import without the user having chosen OK.
    QVERIFY(!dialog.OkButton()->isDefault());
}

void TestCalendarImportDialog::eventTypeChoiceRedoesThePreview()
{
    const Profile profile = NewProfile(2026).value();
    const QString path = Calendar(QStringLiteral("school2026.ics"));
    TCalendarImportDialog dialog(ReadCalendarSource(path, 2026), profile, path);
    QVERIFY(dialog.HolidayButton()->isVisibleTo(&dialog));
    // Holidays are the choice the preview starts with, so the first table is read before anything
    // is clicked.
    QVERIFY(dialog.HolidayButton()->isChecked());
    QCOMPARE(Cell(dialog.ChangeTable(), 0, 2), QStringLiteral("工作日 → 休假日"));
    QVERIFY(dialog.NotesBox()->toPlainText().contains(QStringLiteral("教師研習")));
    dialog.ListedButton()->click();
    QCOMPARE(dialog.ChangeTable()->model()->rowCount(), 6);
    QCOMPARE(Cell(dialog.ChangeTable(), 5, 2), QStringLiteral("工作日 → 列舉日"));
    // Equal to the row count above: with this choice all six changed dates become listed days.
    QCOMPARE(dialog.Import().Counts().ToCustom, 6);
}

void TestCalendarImportDialog::importThenUndoGivesTheProfileBack()
{
    // The plan's context menu holds the same command as the Edit menu.
    QVERIFY(m_form->PlanGrid()->PopupMenu()->actions().contains(m_form->ImportMenu()));
    QVERIFY(m_form->EditMenu()->actions().contains(m_form->ImportMenu()));
    // Starts from another page, so that finding page 0 in front afterwards proves the import
    // brought it there. The same is done before the undo below.
    m_form->PageControl()->setCurrentIndex(2);
    m_dialogs->FileNames << Calendar(QStringLiteral("gov2026-utf8bom.csv"));
    AnswerPreview(true);
    m_form->ImportMenu()->trigger();
    QCOMPARE(m_form->PageControl()->currentIndex(), 0);
    QUndoStack *stack = m_form->Edits()->UndoStack();
    // The five changed dates make one undo step together, so a single undo takes the whole import
    // back.
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->undoText(), QStringLiteral("匯入行事曆"));
    const TSlot makeUp = SlotOfDate(2026, 1, 10);
    // 10 January 2026 is a Saturday, a day off in a new plan, so a work day here can only come
    // from the file.
    QCOMPARE(m_form->profile().Plan.RecordAt(makeUp.Column, makeUp.Row)->DayType, int(dtWork));
    QVERIFY(m_form->Document()->IsModified());
    // Undo and redo select the five dates the import changed, not the whole year.
    QList<QPoint> changed;
    // Listed in date order, because the comparison with the selection's Slots below depends on
    // order.
    for (const QDate date : {QDate(2026, 1, 1), QDate(2026, 1, 2), QDate(2026, 1, 10),
                             QDate(2026, 2, 28), QDate(2026, 10, 10)}) {
        const TSlot slot = SlotOfDate(date.year(), date.month(), date.day());
        changed << QPoint(slot.Column, slot.Row);
    }
    m_form->PageControl()->setCurrentIndex(2);
    stack->undo();
    QCOMPARE(m_form->profile(), m_before);
    QCOMPARE(m_form->PageControl()->currentIndex(), 0);
    const TPlanSelection selection = m_form->PlanGrid()->Selection();
    QCOMPARE(selection.Slots, changed);
    // Goes through all 12 x 37 = 444 slots, so a selection that took in the rectangle around the
    // five dates would fail, even with the right list in Slots.
    for (int column = 1; column <= 12; ++column)
        for (int row = 1; row <= 37; ++row)
            QCOMPARE(selection.Contains(column, row), changed.contains(QPoint(column, row)));
    // Without this the selection left by the undo would satisfy the next check, whether or not
    // redo selects anything.
    m_form->PlanGrid()->ClearPlanSelection();
    stack->redo();
    QCOMPARE(m_form->PlanGrid()->Selection(), selection);
    QCOMPARE(m_form->profile().Plan.RecordAt(makeUp.Column, makeUp.Row)->Caption,
             QStringLiteral("補行上班"));
    // A day type given to that selection changes those dates alone, in one undo step.
    m_form->PlanGrid()->SetSelection(selection);
    m_form->PlanGrid()->SetSelectionDayType(dtCustom);
    // The redone import is the first step and the new day type for all five dates the second.
    QCOMPARE(stack->count(), 2);
    int custom = 0;
    // Adds 1 for each listed day in the whole plan, so a date changed outside the selection would
    // raise the sum above 5.
    for (const auto &entry : m_form->profile().Plan.Entries())
        custom += entry.Record->DayType == dtCustom;
    QCOMPARE(custom, 5);
    // Takes back the day type alone: 10 January returns to the work day the import gave it, not to
    // the day off it was before.
    stack->undo();
    QCOMPARE(m_form->profile().Plan.RecordAt(makeUp.Column, makeUp.Row)->DayType, int(dtWork));
}

void TestCalendarImportDialog::cancelOrRefusalChangesNothing_data()
{
    // An empty error means that no error box may appear; otherwise the text is a part of the
    // message expected. Files with an error are refused before a preview opens.
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("previewed");
    QTest::addColumn<QString>("error");
    QTest::newRow("preview cancelled") << "gov2026-utf8bom.csv" << true << QString();
    QTest::newRow("bad row") << "gov-bad-date.csv" << false << "第 3 行";
    QTest::newRow("web calendar file") << "gov2026-web.csv" << false << "Subject,Start Date";
}

void TestCalendarImportDialog::cancelOrRefusalChangesNothing()
{
    QFETCH(QString, file);
    QFETCH(bool, previewed);
    QFETCH(QString, error);
    m_dialogs->FileNames << Calendar(file);
    // Scheduled only where a preview will open. For a refused file the timer would find no preview
    // when it fired and fail the test.
    if (previewed)
        AnswerPreview(false);
    m_form->ImportMenu()->trigger();
    QCOMPARE(m_form->Edits()->UndoStack()->count(), 0);
    QCOMPARE(m_form->profile(), m_before);
    // The scripted dialogs record their calls as texts that begin with the kind of box, so
    // filtering by that word picks out the error boxes.
    const QStringList errors = m_dialogs->Calls.filter(QStringLiteral("Error: "));
    if (error.isEmpty())
        QVERIFY(errors.isEmpty());
    else
        QVERIFY2(errors.size() == 1 && errors.first().contains(error),
                 qPrintable(errors.join('\n')));
}

void TestCalendarImportDialog::overwritesAreMarked()
{
    const Profile profile = NewYearHoliday();
    const QString path = Calendar(QStringLiteral("newyear2026.ics"));
    TCalendarImportDialog dialog(ReadCalendarSource(path, 2026), profile, path);
    const QTableView *table = dialog.ChangeTable();
    // As listed days: New Year's holiday would ring, and its remark is replaced; 5 January was a
    // plain work day.
    dialog.ListedButton()->click();
    QCOMPARE(table->model()->rowCount(), 2);
    QCOMPARE(RowTexts(table, 0),
             QStringList({"2026-01-01", "四", "休假日 → 列舉日", "開國紀念日 → 元旦升旗"}));
    // Row 0 loses both a holiday and a remark the site had set. Row 1, 5 January, changes too but
    // overwrites nothing, so it stays unmarked.
    QCOMPARE(Marks(table, 0), QStringLiteral("TR*"));
    QCOMPARE(Marks(table, 1), QString());
    QVERIFY(table->model()
                ->index(0, 1)
                .data(Qt::ToolTipRole)
                .toString()
                .contains(QStringLiteral("休假日 → 列舉日 (這天改響列舉日的鈴)")));
    QVERIFY(dialog.OverwriteLabel()->isVisibleTo(&dialog));
    QVERIFY2(dialog.OverwriteLabel()->text().startsWith(QStringLiteral(
                 "其中 1 天會覆蓋本校自己的設定:休假日改為列舉日 1 天,取代本校的說明 1 則")),
             qPrintable(dialog.OverwriteLabel()->text()));
    // As holidays the day stays off; only the remark is the site's.
    dialog.HolidayButton()->click();
    // The same dialog after switching back: holiday to holiday is no change of type, so the T
    // goes, while the replaced remark keeps the R and the tint.
    QCOMPARE(Marks(table, 0), QStringLiteral("R*"));
    QVERIFY(dialog.OverwriteLabel()->text().contains(QStringLiteral("本校的說明 1 則")));
    QVERIFY(!dialog.OverwriteLabel()->text().contains(QStringLiteral("休假日改為列舉日")));
    // The government calendar over a day off the site set itself: the type's change is marked
    // too, though only the remark made it an overwrite.
    Profile dayOff = NewProfile(2026).value();
    const TSlot fifth = SlotOfDate(2026, 1, 5);
    dayOff.Plan.SetDayType(fifth.Column, fifth.Row, dtHoliday);
    dayOff.Plan.SetCaption(fifth.Column, fifth.Row, QStringLiteral("校慶補假"));
    const QString government = Calendar(QStringLiteral("gov2026-utf8bom.csv"));
    TCalendarImportDialog over(ReadCalendarSource(government, 2026), dayOff, government);
    const QTableView *rows = over.ChangeTable();
    // The row is found by its date, since the government's other dates share the table and the
    // position depends on the file.
    int fifthRow = -1;
    for (int row = 0; row < rows->model()->rowCount(); ++row)
        if (Cell(rows, row, 0) == QStringLiteral("2026-01-05"))
            fifthRow = row;
    QCOMPARE(Marks(rows, fifthRow), QStringLiteral("TR*"));
    QVERIFY2(over.OverwriteLabel()->text().contains(QStringLiteral("休假日改為工作日 1 天")),
             qPrintable(over.OverwriteLabel()->text()));
    // Over an untouched plan nothing is marked.
    const Profile fresh = NewProfile(2026).value();
    // The same file that was marked above, now over a plan without the site's own holiday and
    // remark: the marks come from what the plan held, not from the file.
    TCalendarImportDialog plain(ReadCalendarSource(path, 2026), fresh, path);
    plain.ListedButton()->click();
    QCOMPARE(Marks(plain.ChangeTable(), 0), QString());
    QVERIFY(!plain.OverwriteLabel()->isVisibleTo(&plain));
}

void TestCalendarImportDialog::enterOnTheOverwriteQuestionKeepsThePreview()
{
    // With the scripted dialogs gone, a real QMessageBox opens, which is needed to test its
    // default button and the Enter key.
    m_dialogs.reset(); // the program's own question box, answered with Enter
    const Profile profile = NewYearHoliday();
    const QString path = Calendar(QStringLiteral("newyear2026.ics"));
    TCalendarImportDialog dialog(ReadCalendarSource(path, 2026), profile, path);
    // Shown without being modal, so the active modal widget found below is the question box, and
    // isVisible() at the end has a meaning.
    dialog.show();
    dialog.ListedButton()->click();
    QString question;
    QString defaultButton;
    // Runs inside the question box's event loop, during the click on OK below. Capturing the
    // locals by reference works because that click returns only after the box is closed.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        question = box->text();
        defaultButton = box->defaultButton()->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    dialog.OkButton()->click();
    QVERIFY2(
        question.contains(QStringLiteral("2026-01-01 四: 休假日 → 列舉日 (這天改響列舉日的鈴)")),
        qPrintable(question));
    // The expected label is taken from a fresh box's Cancel button, so the check holds whatever
    // the language or platform calls it.
    QCOMPARE(defaultButton, QMessageBox(QMessageBox::NoIcon, {}, {}, QMessageBox::Cancel)
                                .button(QMessageBox::Cancel)
                                ->text());
    QVERIFY(dialog.isVisible());
    // Rejected is also the result of a dialog that has not finished, so it shows only that nothing
    // was accepted; the line above shows that the preview is still open.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestCalendarImportDialog::answerToTheOverwriteQuestion_data()
{
    QTest::addColumn<bool>("goOn");
    QTest::newRow("no: the plan stays") << false;
    QTest::newRow("import anyway") << true;
}

void TestCalendarImportDialog::answerToTheOverwriteQuestion()
{
    QFETCH(bool, goOn);
    // New Year's Day a holiday, as NewYearHoliday() has it, made through the edits and then no
    // longer undoable.
    const TSlot newYear = SlotOfDate(2026, 1, 1);
    // Width and height 1 make a rectangle of exactly one slot.
    const QRect cell(newYear.Column, newYear.Row, 1, 1);
    m_form->Edits()->SetDayType(cell, dtHoliday);
    QVERIFY(m_form->Edits()->SetCaption(cell, QStringLiteral("開國紀念日")));
    // Empties the history, so the count checked at the end is the import's alone: 1 after a yes, 0
    // after a no.
    m_form->Edits()->UndoStack()->clear();
    // Compares the plans only, since init() gave the form's profile a title of its own.
    QVERIFY(m_form->profile().Plan == NewYearHoliday().Plan);
    // Taken again, because the state to keep now includes the holiday and its remark, which the
    // copy from init() lacks.
    m_before = m_form->profile();
    m_dialogs->FileNames << Calendar(QStringLiteral("newyear2026.ics"));
    m_dialogs->GoOn << goOn;
    AnswerPreviewAsListed();
    m_form->ImportMenu()->trigger();
    const QStringList asked = m_dialogs->Calls.filter(QStringLiteral("GoOn: "));
    // One question covers the import; a second would find no queued answer, as only one was given.
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked.first().contains(QStringLiteral("休假日改為列舉日 1 天")),
             qPrintable(asked.first()));
    QCOMPARE(m_form->Edits()->UndoStack()->count(), goOn ? 1 : 0);
    const TSlot slot = SlotOfDate(2026, 1, 1);
    QCOMPARE(m_form->profile().Plan.RecordAt(slot.Column, slot.Row)->DayType,
             goOn ? int(dtCustom) : int(dtHoliday));
    if (!goOn)
        QCOMPARE(m_form->profile(), m_before);
}

void TestCalendarImportDialog::csvCodesSideBySide_data()
{
    QTest::addColumn<QString>("file");
    // Both code labels appear for the two CSV files and neither for iCalendar; the last column
    // tells which of the two is bold.
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("government"); // the government's codes are the file's own
    QTest::newRow("government CSV") << "gov2026-utf8bom.csv" << true << true;
    QTest::newRow("site's CSV") << "plain2026.csv" << true << false;
    QTest::newRow("iCalendar") << "school2026.ics" << false << false;
}

void TestCalendarImportDialog::csvCodesSideBySide()
{
    QFETCH(QString, file);
    QFETCH(bool, shown);
    QFETCH(bool, government);
    const Profile profile = NewProfile(2026).value();
    TCalendarImportDialog dialog(ReadCalendarSource(Calendar(file), 2026), profile, file);
    QLabel *ours = dialog.GovernmentCodesLabel();
    QLabel *plain = dialog.PlainCodesLabel();
    // The texts are the same in all three cases, even where the labels are hidden; only visibility
    // and weight depend on the file.
    QCOMPARE(ours->text(), QStringLiteral("政府行事曆: 2 = 放假"));
    QCOMPARE(plain->text(), QStringLiteral("自訂: 0 工作日, 1 休假日, 2 列舉日"));
    QCOMPARE(ours->isVisibleTo(&dialog), shown);
    QCOMPARE(plain->isVisibleTo(&dialog), shown);
    // The weight is checked only for labels the user can see; exactly one of the two must be bold.
    if (shown) {
        QCOMPARE(ours->font().bold(), government);
        QCOMPARE(plain->font().bold(), !government);
    }
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestCalendarImportDialog)
#include "tst_calendarimportdialog.moc"
