#include "support/scripteddialogs.h"

#include "editor/plangrid.h"
#include "editor/profileform.h"
#include "editor/timetext.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

namespace {

bool Enabled(const TPlanGrid &grid, const char *name)
{
    return grid.PopupMenu()->findChild<QAction *>(QLatin1String(name))->isEnabled();
}

} // namespace

class TestPlanGrid : public QObject
{
    Q_OBJECT
private slots:
    void remarksFitted_data();
    void remarksFitted();
    void remarksWholeOnAMaximisedPlan();
    void wholeYearOnALaptopScreen();
    void initTestCase() { qputenv("ORVEL_SETTINGS", "/nonexistent/ORVEL.INI"); }
    void layout2002();
    void dayTypeOverEmptyAndFilledCells();
    void remarks_data();
    void remarks();
    void property();
    void hints_data();
    void hints();
    void selectionByMouseAndKeys();
    void menuFromTheKeyboard();
    void rightClickSelectsTheCell();
    void everyCommandMarksTheProfile();
    void paintsOddRecords();
};

void TestPlanGrid::layout2002()
{
    Profile profile = *NewProfile(2002);
    QStringList sounds;
    TPlanGrid grid(&profile, &sounds);
    grid.resize(13 * 72, 38 * 23);
    grid.show(); // a hidden grid hears of its size only when shown
    QCOMPARE(grid.ColumnWidth(0), 13 * 72 / 13 - 2);
    QCOMPARE(grid.RowHeight(), 38 * 23 / 38 - 1);
    QCOMPARE(profile.Plan.RecordAt(1, 2)->Day, 1); // 1 January, a Tuesday
    QCOMPARE(profile.Plan.RecordAt(1, 7)->Day, 6); // 6 January, a Sunday
    QCOMPARE(profile.Plan.RecordAt(2, 5)->Day, 1); // 1 February, a Friday
    const QRect jan1 = grid.CellRect(1, 2);
    QCOMPARE(grid.CellAt(jan1.center()), QPoint(1, 2));
    QCOMPARE(grid.CellAt(grid.CellRect(12, 37).center()), QPoint(12, 37));
    QCOMPARE(grid.CellAt(QPoint(-1, 5)), QPoint(-1, -1));
    grid.SelectToday(QDate(2002, 2, 1));
    QCOMPARE(grid.Selection(), (TPlanSelection{2, 5, 2, 5}));
    grid.SelectToday(QDate(2003, 2, 1)); // not in the plan: the selection stays
    QCOMPARE(grid.Selection(), (TPlanSelection{2, 5, 2, 5}));
}

void TestPlanGrid::dayTypeOverEmptyAndFilledCells()
{
    Profile profile = *NewProfile(2002);
    QStringList sounds;
    TPlanGrid grid(&profile, &sounds);
    QSignalSpy edited(&grid, &TPlanGrid::Edited);
    const TDayPlan before = profile.Plan;
    // Column 1 rows 1 to 8 holds 1 to 7 January below an empty cell; the rest of the rectangle too.
    grid.SetSelection({1, 1, 2, 8});
    grid.SetSelectionDayType(dtCustom);
    QCOMPARE(edited.count(), 1);
    QVERIFY(grid.Selection().IsEmpty());
    QVERIFY(!profile.Plan.RecordAt(1, 1));
    QVERIFY(!profile.Plan.RecordAt(2, 1) && !profile.Plan.RecordAt(2, 4));
    for (int column = 1; column <= 12; ++column)
        for (int row = 1; row <= 37; ++row) {
            const TDateStamp *now = profile.Plan.RecordAt(column, row);
            const TDateStamp *was = before.RecordAt(column, row);
            QCOMPARE(bool(now), bool(was));
            if (!now)
                continue;
            const bool inside = column <= 2 && row <= 8;
            QCOMPARE(now->DayType, inside ? int(dtCustom) : was->DayType);
            QCOMPARE(now->Caption, was->Caption); // captions stay
        }
    // After a command only "內容" is enabled.
    grid.PopupMenuPopup();
    for (const char *name : {"WorkMenu", "HolidayMenu", "CustomMenu", "RemarkMenu"})
        QVERIFY2(!Enabled(grid, name), name);
    QVERIFY(Enabled(grid, "PropertyMenu"));
    grid.SetSelection({3, 3, 3, 3});
    grid.PopupMenuPopup();
    QVERIFY(Enabled(grid, "WorkMenu"));
    // A weekend day made a work day keeps its caption.
    grid.SetSelection({1, 6, 1, 6});
    grid.SetSelectionDayType(dtWork);
    QCOMPARE(profile.Plan.RecordAt(1, 6)->DayType, int(dtWork));
    QCOMPARE(profile.Plan.RecordAt(1, 6)->Caption, QStringLiteral("週休二日"));
}

void TestPlanGrid::remarks_data()
{
    QTest::addColumn<QString>("input"); // null: cancelled
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("edits");
    QTest::newRow("text") << QStringLiteral("校慶") << QStringLiteral("校慶") << 1;
    QTest::newRow("empty text removes captions") << QString("") << QString() << 1;
    QTest::newRow("cancel") << QString() << QStringLiteral("週休二日") << 0;
}

void TestPlanGrid::remarks()
{
    QFETCH(QString, input);
    QFETCH(QString, caption);
    QFETCH(int, edits);
    TScriptedDialogs dialogs;
    dialogs.Inputs << input;
    Profile profile = *NewProfile(2002);
    QStringList sounds;
    TPlanGrid grid(&profile, &sounds);
    QSignalSpy edited(&grid, &TPlanGrid::Edited);
    grid.SetSelection({1, 6, 2, 7}); // 5 and 6 January (weekend), 2 and 3 February
    grid.RemarkMenuClick();
    QCOMPARE(dialogs.Calls,
             QStringList{QStringLiteral("Input: 說明文字: 輸入文字: 週休二日: 255")});
    QCOMPARE(profile.Plan.RecordAt(1, 6)->Caption, caption);
    QCOMPARE(profile.Plan.RecordAt(2, 7)->Caption, caption);
    QCOMPARE(profile.Plan.RecordAt(1, 5)->Caption, QString()); // outside the selection
    QCOMPARE(edited.count(), edits);
    QVERIFY(grid.Selection().IsEmpty());
}

void TestPlanGrid::remarksFitted_data()
{
    // The room beside the number is the remark's width at the cell's size (0), one point smaller
    // (-1) or two (-2), less a pixel where "cut" is true; the cell holds lines lines of its size.
    QTest::addColumn<QString>("remark");
    QTest::addColumn<int>("widthAt");
    QTest::addColumn<bool>("less");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("size");       // the points drawn in, from the cell's
    QTest::addColumn<int>("shownLines"); // negative: at least as many
    QTest::addColumn<bool>("whole");
    const QString weekend = QStringLiteral("週休二日");
    QTest::newRow("fits") << weekend << 0 << false << 1 << 0 << 1 << true;
    QTest::newRow("a point smaller") << weekend << -1 << false << 1 << -1 << 1 << true;
    QTest::newRow("smallest") << weekend << -2 << false << 1 << -2 << 1 << true;
    QTest::newRow("wrapped before smaller") << weekend << -1 << true << 2 << 0 << 2 << true;
    QTest::newRow("words wrap at spaces")
        << QStringLiteral("Sports day") << -1 << true << 2 << 0 << 2 << true;
    QTest::newRow("cut at the smallest size") << weekend << -2 << true << 1 << -2 << 1 << false;
    QTest::newRow("7000 characters")
        << QStringLiteral("開學典禮").repeated(1750) << 0 << false << 3 << -2 << -3 << false;
    QTest::newRow("narrow letters")
        << QStringLiteral("il.").repeated(500) << 0 << false << 1 << -2 << 1 << false;
}

void TestPlanGrid::remarksFitted()
{
    QFETCH(QString, remark);
    QFETCH(int, widthAt);
    QFETCH(bool, less);
    QFETCH(int, lines);
    QFETCH(int, size);
    QFETCH(int, shownLines);
    QFETCH(bool, whole);
    QFont font = QApplication::font();
    font.setPointSize(9);
    font.setBold(true);
    auto at = [&](int change) {
        QFont sized = font;
        sized.setPointSizeF(9 + change);
        return sized;
    };
    const QString measured = remark.size() > 20 ? QStringLiteral("週休二日") : remark;
    const int narrow = QFontMetrics(at(widthAt)).horizontalAdvance(measured) - (less ? 1 : 0);
    const QSize number = QFontMetrics(font).size(0, QStringLiteral("28 "));
    const QSize cell(number.width() + narrow, lines * QFontMetrics(font).height() + 1);
    const TRemarkFit fit = FitRemark(font, remark, cell, number);
    QCOMPARE(qRound(QFontInfo(fit.Font).pointSizeF()), 9 + size);
    QVERIFY(fit.Font.bold());
    if (shownLines > 0)
        QCOMPARE(fit.Lines.size(), shownLines);
    else // every line the cell holds
        QVERIFY(fit.Lines.size() >= -shownLines);
    const QFontMetricsF metrics(fit.Font);
    for (qsizetype i = 0; i < fit.Lines.size(); ++i)
        QVERIFY2(metrics.horizontalAdvance(fit.Lines[i]) <=
                     (i < fit.Beside ? narrow : cell.width()),
                 qPrintable(fit.Lines[i]));
    QVERIFY(fit.Lines.size() * metrics.height() <= cell.height() + 1);
    const QString shown = fit.Lines.join(QChar(u' ')).remove(QChar(u' '));
    if (whole)
        QCOMPARE(shown, QString(remark).remove(QChar(u' ')));
    else
        QVERIFY2(shown.endsWith(QChar(0x2026)) && remark.startsWith(shown.chopped(1)),
                 qPrintable(shown.left(40)));
    // No room beside the number: nothing is drawn.
    QVERIFY(FitRemark(font, remark, QSize(number.width(), cell.height()), number).Lines.isEmpty());
}

// The plan as a maximised window shows it on a 1280 x 800 screen beside the day panel: every
// weekend's 週休二日 is read whole, on one- and two-digit days alike.
void TestPlanGrid::remarksWholeOnAMaximisedPlan()
{
    Profile profile = *NewProfile(2027);
    QStringList sounds;
    TPlanGrid grid(&profile, &sounds);
    grid.resize(937, 38 * 19);
    grid.show(); // a hidden grid hears of its size only when shown
    QCOMPARE(grid.ColumnWidth(1), 937 / 13 - 2);
    int remarks = 0;
    for (const auto &entry : profile.Plan.Entries()) {
        const TDateStamp *record = profile.Plan.RecordAt(entry.Column, entry.Row);
        if (record->Caption.isEmpty())
            continue;
        ++remarks;
        const TRemarkFit &fit = grid.ShownRemark(entry.Column, entry.Row);
        QVERIFY2(fit.Lines.join(QString()) == record->Caption,
                 qPrintable(QStringLiteral("%1: %2").arg(record->Day).arg(fit.Lines.join('|'))));
    }
    QVERIFY(remarks >= 100);
}

// A maximised frame on a 1366 x 768 screen (the taskbar, the title, the menu and the tabs taken)
// leaves the plan about 650 pixels: all 38 rows are shown there without scrolling, each still
// holding the whole ink of the bold text it draws.
void TestPlanGrid::wholeYearOnALaptopScreen()
{
    Profile profile = *NewProfile(2027);
    QStringList sounds;
    TPlanGrid grid(&profile, &sounds);
    QFont font(QStringLiteral("Noto Sans CJK TC"), 9);
    grid.setFont(font);
    QVERIFY2(grid.minimumSizeHint().height() <= 650,
             qPrintable(QString::number(grid.minimumSizeHint().height())));
    grid.resize(937, grid.minimumSizeHint().height());
    grid.show();
    font.setBold(true);
    const int ink =
        QFontMetrics(font).tightBoundingRect(QStringLiteral("週休二日 30 Aug")).height();
    QVERIFY2(grid.RowHeight() >= ink + 2, qPrintable(QString::number(grid.RowHeight())));
}

void TestPlanGrid::property()
{
    TScriptedDialogs dialogs;
    Profile profile = *NewProfile(2002);
    const QStringList sounds{QStringLiteral("鐘聲"), QStringLiteral("音樂")};
    profile.Alarm(1, 9) = {true, QStringLiteral("13:30"), 1, false, QString()};
    profile.Alarm(1, 2) = {true, QStringLiteral("07:05"), 0, true, QString()};
    profile.Alarm(1, 4) = {false, QStringLiteral("08:00"), 1, false, QString()};
    // A sound without a name is said by its number, never as another sound's name.
    profile.Alarm(1, 20) = {true, QStringLiteral("9:00"), 7, false, QString()};
    TPlanGrid grid(&profile, &sounds);
    grid.SetSelection({1, 6, 3, 9}); // top-left: 5 January, a holiday
    grid.PropertyMenuClick();
    const QString date = ShortDateWithYear(QDate(2002, 1, 5));
    QVERIFY2(date.contains(QStringLiteral("2002")), qPrintable(date)); // never "02"
    QCOMPARE(dialogs.Calls,
             QStringList{QStringLiteral("Information: 內容: %1 休假日\n\n07:05 [鐘聲]\n13:30 "
                                        "[音樂]\n9:00 [7]")
                             .arg(date)});
    QCOMPARE(grid.Selection(), (TPlanSelection{1, 6, 3, 9}));

    // The times follow the window's display; a time that is none stays as it is.
    dialogs.Calls.clear();
    grid.SetTimeText(
        [](int hour, int minute) { return QStringLiteral("T%1.%2").arg(hour).arg(minute); });
    grid.PropertyMenuClick();
    profile.Alarm(1, 20).Time = QStringLiteral("9h");
    grid.PropertyMenuClick();
    QCOMPARE(dialogs.Calls[0].section(QLatin1Char('\n'), 2),
             QStringLiteral("T7.5 [鐘聲]\nT13.30 [音樂]\nT9.0 [7]"));
    QCOMPARE(dialogs.Calls[1].section(QLatin1Char('\n'), 2),
             QStringLiteral("T7.5 [鐘聲]\nT13.30 [音樂]\n9h [7]"));

    dialogs.Calls.clear();
    profile.Plan.SetDayType(1, 6, 7); // a code from a file: no table of its own
    grid.PropertyMenuClick();
    QCOMPARE(dialogs.Calls.size(), 1);
    QVERIFY(dialogs.Calls[0].endsWith(QStringLiteral("\n\n沒有啟用的定時。")));
    // It rings the work day's alarms, as the stations do.
    profile.Alarm(0, 1) = {true, QStringLiteral("06:30"), 1, false, QString()};
    grid.PropertyMenuClick();
    QVERIFY(dialogs.Calls[1].endsWith(QStringLiteral(" 工作日\n\nT6.30 [音樂]")));

    dialogs.Calls.clear();
    grid.SetSelection({1, 1, 1, 1}); // an empty cell
    grid.PropertyMenuClick();
    grid.ClearPlanSelection();
    grid.PropertyMenuClick();
    QVERIFY(dialogs.Calls.isEmpty());
}

void TestPlanGrid::hints_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("tail");
    QTest::newRow("1 January 2021, a Friday") << 2021 << 1 << 1 << "\n日數 : 1\n週數 : 53";
    QTest::newRow("31 December 2018, a Monday") << 2018 << 12 << 31 << "\n日數 : 365\n週數 : 1";
    QTest::newRow("31 December 2024") << 2024 << 12 << 31 << "\n日數 : 366\n週數 : 1";
}

void TestPlanGrid::hints()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QString, tail);
    Profile profile = *NewProfile(year);
    QStringList sounds;
    TPlanGrid grid(&profile, &sounds);
    const TSlot slot = SlotOfDate(year, month, day);
    const QDate date(year, month, day);
    // The long date of this locale names the weekday already: it is not named twice.
    QVERIFY(QLocale()
                .toString(date, QLocale::LongFormat)
                .contains(QLocale().dayName(date.dayOfWeek())));
    QCOMPARE(grid.HintText(slot.Column, slot.Row),
             QLocale().toString(date, QLocale::LongFormat) + tail);
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::Taiwan));
    const QString chinese = grid.HintText(slot.Column, slot.Row);
    QLocale::setDefault(before);
    QCOMPARE(chinese,
             QLocale(QLocale::Chinese, QLocale::Taiwan).toString(date, QLocale::LongFormat) + tail);
    QCOMPARE(chinese.count(QLocale(QLocale::Chinese, QLocale::Taiwan).dayName(date.dayOfWeek())),
             1);
    QCOMPARE(grid.HintText(1, 1),
             year == 2021 ? QString() : grid.HintText(1, 1)); // empty cell in 2021
    // A date no calendar has, from a file: no hint.
    profile.Plan.PlaceRecord(2, 1, TDateStamp(year, 2, 30, 1, 0));
    QCOMPARE(grid.HintText(2, 1), QString());
}

void TestPlanGrid::selectionByMouseAndKeys()
{
    Profile profile = *NewProfile(2002);
    QStringList sounds;
    TPlanGrid grid(&profile, &sounds);
    grid.resize(800, 700);
    grid.show();
    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.CellRect(2, 3).center());
    QCOMPARE(grid.Selection(), (TPlanSelection{2, 3, 2, 3}));
    QTest::keyClick(&grid, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(grid.Selection(), (TPlanSelection{2, 3, 3, 5}));
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::ShiftModifier, grid.CellRect(1, 1).center());
    QCOMPARE(grid.Selection(), (TPlanSelection{1, 1, 2, 3}));
    QTest::keyClick(&grid, Qt::Key_Left);
    QCOMPARE(grid.Selection(), (TPlanSelection{1, 1, 1, 1}));
    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.CellRect(0, 5).center()); // a fixed cell
    QCOMPARE(grid.Selection(), (TPlanSelection{1, 1, 1, 1}));
}

void TestPlanGrid::everyCommandMarksTheProfile()
{
    TScriptedDialogs dialogs;
    dialogs.Inputs << QStringLiteral("x");
    TProfileForm form(2002);
    TPlanGrid *grid = form.PlanGrid();
    for (int code : {1, 2, 0, -1}) { // each one a change: the same day type is no command
        form.Document()->UndoStack()->setClean();
        grid->SetSelection({1, 2, 1, 2});
        if (code >= 0)
            grid->SetSelectionDayType(code);
        else
            grid->RemarkMenuClick();
        QVERIFY(form.Document()->IsModified());
    }
    // "變更年份" discards the selection with the plan.
    grid->SetSelection({1, 2, 1, 2});
    dialogs.Inputs << QStringLiteral("2003");
    dialogs.GoOn << true; // the plan holds what was set above
    form.ChangeMenuClick();
    QVERIFY(grid->Selection().IsEmpty());
}

void TestPlanGrid::paintsOddRecords()
{
    Profile profile = *NewProfile(2002);
    profile.Plan.PlaceRecord(2, 1, TDateStamp(2002, 2, 31, -4, 9));
    profile.Plan.SetCaption(2, 1, QString(300, QChar(u'長')));
    QStringList sounds;
    TPlanGrid grid(&profile, &sounds);
    grid.resize(1920, 1080);
    QImage image(grid.size(), QImage::Format_ARGB32);
    grid.SetSelection({1, 1, 12, 37});
    grid.render(&image);
    QCOMPARE(grid.HintText(2, 1), QString());
    // Selected cells take the colour of their day type; the code 9 is painted as a work day.
    const auto background = [&](int column, int row) {
        return image.pixelColor(grid.CellRect(column, row).topLeft() + QPoint(1, 1));
    };
    QCOMPARE(background(2, 1), QColor(128, 128, 128));
    QCOMPARE(background(1, 6), QColor(255, 0, 0)); // 5 January, a holiday
    grid.ClearPlanSelection();
    grid.render(&image);
    QCOMPARE(background(1, 6), grid.palette().color(QPalette::Base));
}

QTEST_MAIN(TestPlanGrid)
void TestPlanGrid::menuFromTheKeyboard()
{
    // Shift+F10 opens the context menu as the Menu key does, at the current date.
    Profile profile = *NewProfile(2002);
    QStringList sounds;
    TPlanGrid grid(&profile, &sounds);
    grid.resize(900, 700);
    grid.show();
    QApplication::setActiveWindow(&grid);
    QVERIFY(QTest::qWaitForWindowActive(&grid));
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Right);
    QPoint shownAt;
    QTimer::singleShot(0, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            shownAt = menu->pos();
            menu->close();
        }
    });
    QTest::keyClick(&grid, Qt::Key_F10, Qt::ShiftModifier);
    QCOMPARE(shownAt, grid.mapToGlobal(grid.CellRect(2, 1).center()));
    // A command by its access letter, then the menu again: it still acts on the current date.
    const auto command = [&](Qt::Key letter) {
        QTimer::singleShot(0, [letter] {
            if (QWidget *menu = QApplication::activePopupWidget())
                QTest::keyClick(menu, letter);
        });
        QTest::keyClick(&grid, Qt::Key_F10, Qt::ShiftModifier);
    };
    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.CellRect(7, 2).center());
    command(Qt::Key_L);
    QCOMPARE(profile.Plan.RecordAt(7, 2)->DayType, int(dtCustom));
    command(Qt::Key_H);
    QCOMPARE(profile.Plan.RecordAt(7, 2)->DayType, int(dtHoliday));
    command(Qt::Key_W);
    QCOMPARE(profile.Plan.RecordAt(7, 2)->DayType, int(dtWork));
    // The command cleared the selection to show its result; the current date keeps a frame.
    // (The menu took the window's activation away offscreen: it is given back as closing it does.)
    QApplication::setActiveWindow(&grid);
    grid.setFocus();
    QTRY_VERIFY(grid.hasFocus());
    const QRect cell = grid.CellRect(7, 2);
    const QImage shown = grid.grab().toImage();
    const QColor frame = grid.palette().color(QPalette::Highlight);
    QCOMPARE(shown.pixelColor(cell.left() + 1, cell.center().y()), frame);
    QCOMPARE(shown.pixelColor(cell.center().x(), cell.bottom() - 1), frame);
    // A click elsewhere selects that date: the frame goes with the old current date.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.CellRect(3, 3).center());
    QVERIFY(grid.grab().toImage().pixelColor(cell.left() + 1, cell.center().y()) != frame);
}

void TestPlanGrid::rightClickSelectsTheCell()
{
    // A right click outside the selection selects the cell under the pointer, so the menu's
    // items act on it; inside the selection the selection stays for the menu.
    Profile profile = *NewProfile(2002);
    QStringList sounds;
    TPlanGrid grid(&profile, &sounds);
    grid.resize(900, 700);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.ClearPlanSelection();
    const auto rightClick = [&](int column, int row) {
        QTimer::singleShot(0, [] { // where the press opens the menu, it is closed again
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
                menu->close();
        });
        QTest::mouseClick(&grid, Qt::RightButton, {}, grid.CellRect(column, row).center());
        grid.PopupMenuPopup(); // as the menu does before it shows
        return Enabled(grid, "HolidayMenu");
    };
    QVERIFY(rightClick(3, 10));
    QCOMPARE(grid.Selection(), (TPlanSelection{3, 10, 3, 10}));
    grid.SetSelection({2, 4, 5, 8});
    QVERIFY(rightClick(4, 6));
    QCOMPARE(grid.Selection(), (TPlanSelection{2, 4, 5, 8}));
    QVERIFY(rightClick(7, 2));
    QCOMPARE(grid.Selection(), (TPlanSelection{7, 2, 7, 2}));
    // The menu's command then changes that date.
    grid.SetSelectionDayType(dtHoliday);
    QCOMPARE(profile.Plan.RecordAt(7, 2)->DayType, int(dtHoliday));
    // Keyboard moves go on from the clicked cell.
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Down);
    QCOMPARE(grid.Selection(), (TPlanSelection{7, 3, 7, 3}));
}

#include "tst_plangrid.moc"
