// The day view beside the year plan, and the PDF export of a profile window.

#include "support/scripteddialogs.h"
#include "support/testfiles.h"

#include "document/profileedits.h"
#include "editor/dayview.h"
#include "editor/dayviewroom.h"
#include "editor/dialogs.h"
#include "editor/plangrid.h"
#include "editor/profileform.h"
#include "editor/profileprint.h"
#include "language/language.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QToolButton>
#include <QTranslator>
#include <QTreeWidget>
#include <QUndoStack>

namespace {

// The rows of the view's list, each as "time|sound|relay|remark".
QStringList Rows(const TDayView *view)
{
    QStringList rows;
    const QTreeWidget *list = view->AlarmList();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int column = 0; column < list->columnCount(); ++column)
            cells << list->topLevelItem(i)->text(column);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

void SelectDate(TProfileForm &form, const QDate &date)
{
    const QPoint slot = SlotOfPlanDate(form.profile(), date);
    form.PlanGrid()->SetSelection({slot.x(), slot.y(), slot.x(), slot.y()});
}

} // namespace

class TestDayView : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void followsSelectionEditsAndUndo();
    void arrowsMoveThePlanSelection();
    void findingsOfTheDay();
    void everyAlarmReadable_data();
    void everyAlarmReadable();
    void shownStateIsKept();
    void planComesFirst();
    void exportPdf();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TScriptedDialogs> m_dialogs;
};

void TestDayView::init()
{
    QVERIFY(m_dir.isValid());
    QFile::remove(m_dir.filePath(QStringLiteral("ORVEL.INI")));
    qputenv("ORVEL_SETTINGS", QFile::encodeName(m_dir.filePath(QStringLiteral("ORVEL.INI"))));
    m_dialogs = std::make_unique<TScriptedDialogs>();
}

void TestDayView::cleanup()
{
    m_dialogs.reset();
}

void TestDayView::followsSelectionEditsAndUndo()
{
    TProfileForm form(2002);
    TProfileEdits *edits = form.Edits();
    TDayView *view = form.DayView();
    SelectDate(form, QDate(2002, 1, 2));
    QCOMPARE(view->Date(), QDate(2002, 1, 2));
    QCOMPARE(Rows(view), QStringList{"|||沒有定時。"});

    QVERIFY(edits->SetAlarm(0, 5, {true, "09:30", 0, true, "升旗"}, 0, "時間"));
    QVERIFY(edits->SetAlarm(0, 9, {true, "07:00", 0, false, "早"}, 0, "時間"));
    QVERIFY(edits->SetAlarm(0, 2, {true, "7:60", 0, false, "壞"}, 0, "時間"));
    const QStringList work{"07:00|0|關|早", "09:30|0|開|升旗"};
    QCOMPARE(Rows(view).mid(0, 2), work);
    QCOMPARE(Rows(view).size(), 3);
    QVERIFY(Rows(view)[2].startsWith(QStringLiteral("7:60|0|關|⚠")));
    QCOMPARE(view->AlarmList()->topLevelItem(2)->foreground(0).color(), QColor(200, 0, 0));

    // The date becomes a holiday: the holiday table rings, and undo brings the work day back.
    const QPoint slot = SlotOfPlanDate(form.profile(), QDate(2002, 1, 2));
    QVERIFY(edits->SetDayType(QRect(slot, slot), dtHoliday));
    QVERIFY(edits->SetCaption(QRect(slot, slot), QStringLiteral("補假")));
    QVERIFY(view->TypeLabel()->text().contains(QStringLiteral("休假日")));
    QVERIFY(view->TypeLabel()->text().contains(QStringLiteral("補假")));
    QCOMPARE(Rows(view), QStringList{"|||沒有定時。"});
    edits->UndoStack()->undo();
    edits->UndoStack()->undo();
    QVERIFY(view->TypeLabel()->text().startsWith(QStringLiteral("工作日")));
    QCOMPARE(Rows(view).mid(0, 2), work);
    edits->UndoStack()->undo(); // the unparsable alarm
    edits->UndoStack()->undo(); // 07:00
    QCOMPARE(Rows(view), QStringList{"09:30|0|開|升旗"});

    // The chime hours and the time display follow too.
    QVERIFY(edits->SetChimeHour(13, false));
    QVERIFY(!view->ChimeLabel()->text().contains(QStringLiteral("13:00")));
    QVERIFY(view->ChimeLabel()->text().contains(QStringLiteral("14:00")));
    form.SetTimeMode(1);
    QCOMPARE(view->AlarmList()->topLevelItem(0)->text(0), form.FormatTimeText(9, 30));
    QVERIFY(form.FormatTimeText(9, 30) != QStringLiteral("09:30"));
    // The chime hours wrap between times, never inside one ("3:00 / PM").
    const QLocale original;
    for (const char *language : {"en_US", "zh_TW"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(language)));
        form.SetTimeMode(0);
        form.SetTimeMode(1);
        // Read as the label lays it out, after its caption.
        const QString text = view->ChimeLabel()->text();
        const qsizetype start = text.indexOf(QStringLiteral(": ")) + 2;
        const QString chimes = text.mid(start);
        QVERIFY2(chimes.contains(QLatin1Char(':')), qPrintable(chimes));
        // One break after each time but the last, each after the space between two times.
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
        breaks.setPosition(start);
        qsizetype count = 0;
        for (qsizetype at = breaks.toNextBoundary(); at > 0 && at < text.size();
             at = breaks.toNextBoundary(), ++count)
            QVERIFY2(text.at(at - 1) == u' ', qPrintable(language + (": " + text.left(at))));
        QCOMPARE(count, chimes.count(QLatin1Char(':')) - 1);
    }
    QLocale::setDefault(original);

    // A remark of thousands of characters shows its beginning: the list keeps its room.
    const QString remark = QStringLiteral("校外教學").repeated(2000);
    QVERIFY(edits->SetCaption(QRect(slot, slot), remark));
    const QString shown = view->TypeLabel()->text();
    QVERIFY2(shown.contains(remark.left(150)) && shown.endsWith(QChar(0x2026)), qPrintable(shown));
    QVERIFY(shown.size() < 300);

    // Another year keeps the day and month.
    QVERIFY(edits->ChangeYear(2003));
    QCOMPARE(view->Date(), QDate(2003, 1, 2));
}

void TestDayView::arrowsMoveThePlanSelection()
{
    TProfileForm form(2002);
    TDayView *view = form.DayView();
    SelectDate(form, QDate(2002, 12, 31));
    QVERIFY(!view->NextButton()->isEnabled());
    QVERIFY(view->PreviousButton()->isEnabled());
    view->PreviousButton()->click();
    QCOMPARE(view->Date(), QDate(2002, 12, 30));
    const QPoint slot = SlotOfPlanDate(form.profile(), QDate(2002, 12, 30));
    QCOMPARE(form.PlanGrid()->Selection(),
             (TPlanSelection{slot.x(), slot.y(), slot.x(), slot.y()}));
    SelectDate(form, QDate(2002, 1, 1));
    QVERIFY(!view->PreviousButton()->isEnabled());
    view->NextButton()->click();
    QCOMPARE(view->Date(), QDate(2002, 1, 2));
    // 今天 only where today is a date of the profile's year.
    QVERIFY(!view->TodayButton()->isEnabled());

    const QDate today = QDate::currentDate();
    TProfileForm current(today.year());
    SelectDate(current, QDate(today.year(), 1, 1) == today ? QDate(today.year(), 1, 2)
                                                           : QDate(today.year(), 1, 1));
    current.DayView()->TodayButton()->click();
    QCOMPARE(current.DayView()->Date(), today);
    QCOMPARE(DateOfSlot(current.profile(), current.PlanGrid()->Selection().Left,
                        current.PlanGrid()->Selection().Top),
             today);
}

void TestDayView::findingsOfTheDay()
{
    // What the check before sending finds, as far as it concerns the day shown: the table that
    // day rings, the night chime, and the year; it follows edits and undo.
    const int year = QDate::currentDate().year();
    TProfileForm form(year);
    TProfileEdits *edits = form.Edits();
    TDayView *view = form.DayView();
    for (int hour : {22, 23, 0, 1, 2, 3, 4})
        QVERIFY(!form.profile().ChimeHour(hour)); // a new profile's night is silent
    QDate weekday(year, 3, 2), saturday(year, 3, 2);
    while (weekday.dayOfWeek() > Qt::Friday)
        weekday = weekday.addDays(1);
    while (saturday.dayOfWeek() != Qt::Saturday)
        saturday = saturday.addDays(1);
    SelectDate(form, weekday);
    QLabel *findings = view->FindingsLabel();
    QVERIFY(findings->isHidden());

    QVERIFY(edits->SetAlarm(dtWork, 3, {true, "23:10", 0, false, "夜"}, 0, "時間"));
    QVERIFY(edits->SetAlarm(dtHoliday, 1, {true, "06:00", 0, false, ""}, 0, "時間"));
    QVERIFY(edits->SetAlarm(dtHoliday, 2, {true, "06:00", 0, false, ""}, 0, "時間"));
    QVERIFY(edits->SetChimeHour(23, true));
    QVERIFY(!findings->isHidden());
    QCOMPARE(findings->text(), QStringLiteral("傳輸前請留意:\n⚠ 工作日 第 3 個鈴在夜間 23:10 響。\n"
                                              "⚠ 夜間也整點報時: 23 時。"));
    SelectDate(form, saturday);
    QCOMPARE(findings->text(), QStringLiteral("傳輸前請留意:\n⚠ 休假日 第 1 個鈴和第 2 個鈴都在 "
                                              "06:00 響。\n⚠ 夜間也整點報時: 23 時。"));
    edits->UndoStack()->undo(); // the chime hour
    edits->UndoStack()->undo(); // the second 06:00
    QVERIFY(findings->isHidden());

    // A plan without holidays: its weekend rings the work-day table, and only the weekend says so.
    QVERIFY(edits->SetDayType(QRect(QPoint(1, 1), QPoint(12, 37)), dtWork));
    QVERIFY(findings->text().contains(QStringLiteral("計劃裡沒有休假日")));
    QVERIFY(findings->text().contains(QStringLiteral("工作日 第 3 個鈴在夜間")));
    SelectDate(form, weekday);
    QVERIFY(!findings->text().contains(QStringLiteral("計劃裡沒有休假日")));

    // A year that is neither this one nor the next concerns every date.
    QVERIFY(edits->ChangeYear(year - 2));
    QVERIFY(findings->text().contains(QStringLiteral("計劃檔的年份是 %1").arg(year - 2)));
}

void TestDayView::everyAlarmReadable_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("date"); // the day shown, as the panel heads it
    QTest::newRow("english") << "en"
                             << "en_US"
                             << "3/%2/%1";
    QTest::newRow("chinese") << "zh_TW"
                             << "zh_TW"
                             << "%1/3/%2";
}

void TestDayView::everyAlarmReadable()
{
    // A work day with several alarms and findings, in a short window too narrow for the panel
    // beside the plan, the panel shown at its least width: every alarm shows in the list whole,
    // each column under its whole header; the panel scrolls as a whole instead.
    QFETCH(QString, language);
    QFETCH(QString, locale);
    QFETCH(QString, date);
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    QVERIFY(InstallTranslators(language));
    const auto restore = qScopeGuard([&before] {
        qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator *>());
        QLocale::setDefault(before);
    });
    const int year = QDate::currentDate().year() + 1;
    TProfileForm form(year);
    TProfileEdits *edits = form.Edits();
    const QStringList times{"07:30", "07:30", "08:10", "09:00", "10:10", "12:00", "15:40", "23:30"};
    for (int i = 0; i < times.size(); ++i)
        QVERIFY(edits->SetAlarm(dtWork, i + 1, {true, times[i], i % 4, i % 2 == 1, "Assembly hall"},
                                0, "時間"));
    QDate day(year, 3, 26);
    while (day.dayOfWeek() > Qt::Friday) // a work day in the default plan
        day = day.addDays(-1);
    SelectDate(form, day);
    form.resize(790, 320);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    if (!form.DayViewButton()->isChecked())
        form.DayViewButton()->click();
    TDayView *view = form.DayView();
    QTRY_VERIFY(view->isVisible() && view->width() > 0);
    QCoreApplication::processEvents();
    QVERIFY(view->width() <= view->minimumSizeHint().width() + 10); // the panel at its least
    QVERIFY(view->FindingsLabel()->isVisible());

    QTreeWidget *list = view->AlarmList();
    QCOMPARE(list->topLevelItemCount(), times.size());
    QCOMPARE(list->verticalScrollBar()->maximum(), 0);
    const QRect shown = list->viewport()->rect();
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        QVERIFY2(shown.contains(list->visualItemRect(list->topLevelItem(row))),
                 qPrintable(list->topLevelItem(row)->text(0)));
    const QHeaderView *header = list->header();
    for (int column = 0; column < list->columnCount(); ++column) {
        QVERIFY2(header->sectionSize(column) >= header->sectionSizeHint(column),
                 qPrintable(header->model()->headerData(column, Qt::Horizontal).toString()));
        QVERIFY(header->sectionViewportPosition(column) + header->sectionSize(column) <=
                shown.width());
    }
    for (int column : {0, 2}) // times and relay names, never shortened
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            const QString text = list->topLevelItem(row)->text(column);
            QVERIFY2(list->fontMetrics().horizontalAdvance(text) < header->sectionSize(column),
                     qPrintable(text));
        }
    // What does not fit below the list is reached by scrolling the panel.
    auto *scroll = view->findChild<QScrollArea *>(QStringLiteral("DayScrollArea"));
    QVERIFY(scroll);
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
    // The whole year, never "3/26/27".
    QVERIFY2(view->DateLabel()->text().startsWith(date.arg(year).arg(day.day())),
             qPrintable(view->DateLabel()->text()));
}

void TestDayView::shownStateIsKept()
{
    {
        TProfileForm form(2002);
        QVERIFY(form.DayViewButton()->isChecked());
        QVERIFY(form.DayView()->isVisibleTo(&form));
        form.DayViewButton()->click();
        QVERIFY(!form.DayView()->isVisibleTo(&form));
    }
    QVERIFY(ReadAll(m_dir.filePath(QStringLiteral("ORVEL.INI"))).contains("DayView=0"));
    {
        TProfileForm form(2002);
        QVERIFY(!form.DayViewButton()->isChecked());
        QVERIFY(!form.DayView()->isVisibleTo(&form));
        form.DayViewButton()->click();
        QVERIFY(form.DayView()->isVisibleTo(&form));
    }
    QVERIFY(ReadAll(m_dir.filePath(QStringLiteral("ORVEL.INI"))).contains("DayView=1"));

    // A settings file that cannot be written: the panel still hides, and the user is told.
    const QString folder = m_dir.filePath(QStringLiteral("folder.ini"));
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("folder.ini")));
    qputenv("ORVEL_SETTINGS", QFile::encodeName(folder));
    SetDialogs(m_dialogs.get());
    TProfileForm form(2002);
    form.DayViewButton()->click();
    SetDialogs(nullptr);
    QVERIFY(!form.DayView()->isVisibleTo(&form));
    QCOMPARE(m_dialogs->Calls.size(), 1);
    QVERIFY2(m_dialogs->Calls[0].startsWith(QStringLiteral("Error: ")),
             qPrintable(m_dialogs->Calls[0]));
}

void TestDayView::planComesFirst()
{
    const QString ini = m_dir.filePath(QStringLiteral("ORVEL.INI"));
    int small = 0, large = 0, least = 0;
    {
        TProfileForm form(2002);
        auto *splitter = form.findChild<QSplitter *>(QStringLiteral("PlanSplitter"));
        QWidget *view = form.DayView();
        const int comfortable = TDayViewRoom::ComfortablePlanWidth(form.PlanGrid());
        least = view->minimumSizeHint().width();
        small = comfortable / 2;
        large = comfortable + least + 400;
        // Too narrow for the plan beside the view: the view starts hidden, the plan has it all.
        form.resize(small, 480);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_VERIFY(view->isHidden());
        QVERIFY(!form.DayViewButton()->isChecked());
        // Shown there, it takes its least width, and this size remembers it shown (with the
        // width it would like).
        form.DayViewButton()->click();
        QTRY_COMPARE(splitter->sizes().value(1), least);
        QVERIFY(ReadAll(ini).contains("DayViewSmall=300"));
        QVERIFY(!ReadAll(ini).contains("DayView=0"));
        // Wide enough: shown as chosen for wide windows, the plan keeping its comfortable width.
        form.resize(large, 480);
        QTRY_COMPARE(splitter->sizes().value(1), 300);
        form.resize(comfortable + least + 100, 480);
        QTRY_VERIFY(splitter->sizes().value(1) < 300);
        QVERIFY(splitter->sizes().value(1) >= least);
        QCOMPARE(splitter->sizes().value(0), comfortable);
        form.DayViewButton()->click();
        QTRY_VERIFY(ReadAll(ini).contains("DayViewLarge=0"));
        QVERIFY(ReadAll(ini).contains("DayView=0"));
        // Back to the small size: as left there.
        form.resize(small, 480);
        QTRY_VERIFY(!view->isHidden());
    }
    // Another window starts as its size was left.
    for (const bool wide : {false, true}) {
        TProfileForm form(2002);
        form.resize(wide ? large : small, 480);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_COMPARE(form.DayView()->isHidden(), wide);
        QCOMPARE(form.DayViewButton()->isChecked(), !wide);
    }
}

void TestDayView::exportPdf()
{
    SetDialogs(m_dialogs.get());
    TProfileForm form(2002);
    const QString pdf = m_dir.filePath(QStringLiteral("plan.pdf"));
    m_dialogs->FileNames = {pdf, m_dir.filePath(QStringLiteral("missing/plan.pdf")), QString()};
    QCOMPARE(ExportProfilePdf(&form, m_dir.path()), pdf);
    QVERIFY(ReadAll(pdf).startsWith("%PDF-"));
    QCOMPARE(ExportProfilePdf(&form, m_dir.path()), QString());
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("missing"))));
    QCOMPARE(ExportProfilePdf(&form, m_dir.path()), QString()); // cancelled
    SetDialogs(nullptr);
    QCOMPARE(m_dialogs->Calls.size(), 4);
    QVERIFY(m_dialogs->Calls[0].startsWith(QStringLiteral("Save: 匯出 PDF: 新計劃檔.pdf: pdf")));
    QVERIFY2(m_dialogs->Calls[2].startsWith(QStringLiteral("Error: ")),
             qPrintable(m_dialogs->Calls[2]));
}

QTEST_MAIN(TestDayView)
#include "tst_dayview.moc"
