// Walks the texts of the main windows in both languages. In English no interface text may be
// left in Chinese; in Chinese the texts are those listed in interface-zh_TW.txt, the sources' own.
// Data (station descriptions, sound names, remarks: cells and lists) is not interface and is not
// walked. After a deliberate change of the Chinese texts, refresh the list with
//     ORVEL_UPDATE_INTERFACE_TEXTS=1 ctest --test-dir build -R tst_languagewalk

#include "support/fakeline.h"
#include "support/scripteddialogs.h"
#include "support/testfiles.h"

#include "app/configform.h"
#include "app/mainform.h"
#include "app/soundnamespage.h"
#include "app/stationscandialog.h"
#include "editor/calendarimportdialog.h"
#include "editor/plangrid.h"
#include "editor/profileform.h"
#include "editor/screenfit.h"
#include "import/calendarimport.h"
#include "language/language.h"
#include "transmit/portchooser.h"
#include "transmit/transmitnote.h"
#include "transmit/transmitwindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTranslator>

namespace {

// The texts a user reads on a window and everything in it, as "window | text".
class TTextWalk
{
public:
    void Walk(const QString &window, QWidget *root)
    {
        // Sized as a user sees it: after the layouts took the last change of a text.
        QCoreApplication::processEvents();
        QList<QWidget *> widgets = root->findChildren<QWidget *>();
        widgets.prepend(root);
        for (QWidget *widget : widgets)
            WalkWidget(window, widget);
    }
    void Add(const QString &window, const QString &text)
    {
        if (!text.trimmed().isEmpty())
            m_texts << window + QStringLiteral(" | ") + text;
    }
    QStringList Texts() const
    {
        QStringList texts = m_texts;
        texts.removeDuplicates();
        texts.sort();
        return texts;
    }

private:
    void WalkWidget(const QString &window, QWidget *widget)
    {
        if (widget->isVisible())
            CheckFit(window, widget);
        if (widget->isWindow())
            Add(window, widget->windowTitle());
        Add(window, widget->toolTip());
        if (auto *label = qobject_cast<QLabel *>(widget))
            Add(window, label->text());
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            Add(window, button->text());
        if (auto *box = qobject_cast<QGroupBox *>(widget))
            Add(window, box->title());
        if (auto *edit = qobject_cast<QLineEdit *>(widget))
            Add(window, edit->placeholderText());
        if (auto *menu = qobject_cast<QMenu *>(widget))
            Add(window, menu->title());
        if (auto *tabs = qobject_cast<QTabBar *>(widget))
            for (int i = 0; i < tabs->count(); ++i) {
                Add(window, tabs->tabText(i));
                Add(window, tabs->tabToolTip(i));
            }
        if (auto *view = qobject_cast<QAbstractItemView *>(widget); view && view->model())
            for (int column = 0; column < view->model()->columnCount(); ++column)
                Add(window, view->model()->headerData(column, Qt::Horizontal).toString());
        for (QAction *action : widget->actions()) {
            Add(window, action->text());
            Add(window, action->toolTip());
            if (action->menu())
                Walk(window, action->menu());
        }
    }

    // A shown widget whose text does not fit it, or a window larger than its screen.
    void CheckFit(const QString &window, QWidget *widget)
    {
        const auto unfit = [&](const QString &what, const QSize &has, const QSize &needs) {
            m_unfit << QStringLiteral("%1 | %2 %3: %4x%5, needs %6x%7")
                           .arg(window, QString::fromLatin1(widget->metaObject()->className()),
                                what)
                           .arg(has.width())
                           .arg(has.height())
                           .arg(needs.width())
                           .arg(needs.height());
        };
        // A window reaches past its screen's free area, frame and title bar included: its
        // buttons or title bar cannot be reached.
        if (widget->isWindow() && widget->screen()) {
            const QRect screen = widget->screen()->availableGeometry();
            const QRect outer = widget->geometry().marginsAdded(ExpectedFrame(widget));
            if (!screen.contains(outer))
                m_unfit << QStringLiteral("%1 | %2 at %3,%4 %5x%6, the screen %7x%8")
                               .arg(window, widget->windowTitle())
                               .arg(outer.left())
                               .arg(outer.top())
                               .arg(outer.width())
                               .arg(outer.height())
                               .arg(screen.width())
                               .arg(screen.height());
        }
        if (auto *label = qobject_cast<QLabel *>(widget); label && !label->text().isEmpty()) {
            const QSize needs = label->wordWrap() ? QSize(0, label->heightForWidth(label->width()))
                                                  : label->minimumSizeHint();
            if (label->width() < needs.width() || label->height() < needs.height())
                unfit(label->text(), label->size(), needs);
        }
        // A push button, check box or radio button narrower than its text; tool buttons are
        // icons first and show their text in a tooltip.
        if (auto *button = qobject_cast<QAbstractButton *>(widget);
            button && !button->text().isEmpty() && !qobject_cast<QToolButton *>(widget) &&
            button->width() < button->minimumSizeHint().width())
            unfit(button->text(), button->size(), button->minimumSizeHint());
    }

    QStringList m_texts;

public:
    QStringList Unfit() const { return m_unfit; }

private:
    QStringList m_unfit;
};

bool HasChinese(const QString &text)
{
    for (const QChar c : text)
        if ((c.unicode() >= 0x3000 && c.unicode() <= 0x9fff) ||
            (c.unicode() >= 0xff00 && c.unicode() <= 0xffef))
            return true;
    return false;
}

} // namespace

class TestLanguageWalk : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void englishHasNoChinese();
    void chineseAsInTheSources();
    void everythingFits_data();
    void everythingFits();

private:
    QStringList WalkWindows(const QString &language);
    QTemporaryDir m_dir;
    QLocale m_locale;    // the one the walk starts in, put back after each language
    QStringList m_unfit; // of the last walk
};

void TestLanguageWalk::initTestCase()
{
    QVERIFY(m_dir.isValid());
    KeepDialogsOnScreen(qApp); // as the program does
    // Dates as in the locale C, the tests' on Linux; Windows has no such system locale.
    QLocale::setDefault(QLocale::c());
    m_locale = QLocale::c();
    const QString ini = m_dir.filePath(QStringLiteral("ORVEL.INI"));
    qputenv("ORVEL_SETTINGS", ini.toLocal8Bit());
    // A port that cannot be opened: the transmit window says so and brings up the chooser.
    qputenv("ORVEL_SERIAL_PORTS", m_dir.filePath(QStringLiteral("ttyNONE")).toLocal8Bit());
    // The history page names its file: one under the walk's own folder, wherever it runs.
    qputenv("ORVEL_DATA_DIR", m_dir.filePath(QStringLiteral("data")).toLocal8Bit());
    QVERIFY(
        WriteAll(ini, "[Nodes]\r\n1=Gate\r\n[SerialComm]\r\nComNumber=1\r\n[Tone]\r\nbell=\r\n"));
}

void TestLanguageWalk::cleanup()
{
    qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator *>());
    QLocale::setDefault(m_locale);
}

QStringList TestLanguageWalk::WalkWindows(const QString &language)
{
    if (!InstallTranslators(language))
        qWarning("the translators of %s did not load", qPrintable(language));
    TTextWalk walk;
    TScriptedDialogs dialogs;
    QStringList errors;
    const auto showError = [&errors](const QString &message) { errors << message; };

    // The frame with a new profile window, its pages and menus, and the dialogs it asks.
    TMainForm frame;
    frame.show();
    dialogs.Years << 2003;
    frame.NewMenuClick();
    TProfileForm *form = frame.ActiveProfileWindow();
    // A fixed year, so the day types and dates shown do not change with the calendar.
    dialogs.Inputs << QStringLiteral("2002");
    form->ChangeMenuClick();
    const QDate day(2002, 3, 4); // a work day: no remark of its own
    form->PlanGrid()->SelectToday(day);
    form->PlanGrid()->PropertyMenuClick();
    form->PlanGrid()->SelectToday(day);
    form->PlanGrid()->RemarkMenuClick();
    walk.Add(QStringLiteral("plan hint"), form->PlanGrid()->HintText(3, 2));
    frame.InfoMenuClick();
    frame.AboutMenuClick();
    frame.OpenMenuClick();
    frame.SaveAsMenuClick();
    walk.Walk(QStringLiteral("frame"), &frame);
    frame.CloseAllMenuClick(); // the unsaved-changes question

    // The import's preview of a government calendar.
    // (A copy in the walk's folder: the list names its path.)
    const QString calendar = m_dir.filePath(QStringLiteral("calendar.csv"));
    QFile::remove(calendar);
    if (!QFile::copy(FixturePath(QStringLiteral("calendar/gov2026-utf8bom.csv")), calendar))
        qWarning("the calendar fixture was not copied");
    const Profile year2026 = *NewProfile(2026);
    TCalendarImportDialog preview(ReadCalendarSource(calendar, 2026), year2026, calendar, &frame);
    preview.show();
    walk.Walk(QStringLiteral("import preview"), &preview);
    preview.reject();

    TConfigForm options(showError, &frame);
    options.show();
    options.SoundNamesPage()->AddClick();
    walk.Walk(QStringLiteral("options"), &options);
    options.reject();

    // The port cannot be opened: the window says so, and its chooser finds no port either.
    TTransmitWindow transmit(nullptr, showError, &frame);
    transmit.show();
    walk.Walk(QStringLiteral("transmit"), &transmit);
    transmit.reject();

    TPortChooser chooser(showError, &frame);
    chooser.show();
    walk.Walk(QStringLiteral("port chooser"), &chooser);
    chooser.reject();

    // The search for the stations, after a search of 1 to 3 on a stand-in line where 1 (listed
    // already) and 3 answer.
    TStationScanDialog scan(showError, &frame, [](QString *) {
        auto line = std::make_unique<TFakeLine>();
        line->Answer = [](const QByteArray &question) -> std::optional<QByteArray> {
            if (question.mid(1, 2) == "02")
                return std::nullopt;
            return question.mid(1, 7) + '\x02' + "FF";
        };
        return std::unique_ptr<ILine>(std::move(line));
    });
    scan.show();
    walk.Walk(QStringLiteral("station search"), &scan);
    scan.ToBox()->setValue(3);
    scan.StartButton()->click();
    if (!QTest::qWaitFor([&scan] { return !scan.Searching(); }))
        qWarning("the search never ended");
    walk.Walk(QStringLiteral("station search"), &scan);
    scan.reject();
    // The note as a slow station shows it: a block read back and the wait for its answer, with
    // the longest count of seconds.
    TTransmitNote note(&frame);
    note.show();
    note.ShowProgress(
        QCoreApplication::translate("TTransmitRun", "讀回第 %1 / %2 筆資料...").arg(9).arg(9));
    note.StartWait(10500); // "10" seconds left for the first 1.5 s
    if (!QTest::qWaitFor([&note] { return !note.WaitText().isEmpty(); }))
        qWarning("the note never showed its wait");
    walk.Walk(QStringLiteral("progress note"), &note);
    note.Finish();

    for (const QString &call : dialogs.Calls)
        walk.Add(QStringLiteral("dialog"), call);
    for (const QString &error : errors)
        walk.Add(QStringLiteral("error"), error);
    m_unfit = walk.Unfit();
    return walk.Texts();
}

void TestLanguageWalk::englishHasNoChinese()
{
    const QStringList texts = WalkWindows(QStringLiteral("en"));
    QVERIFY(texts.size() > 100);
    QStringList chinese;
    for (const QString &text : texts)
        if (HasChinese(text))
            chinese << text;
    QVERIFY2(chinese.isEmpty(), qPrintable(chinese.join(QLatin1Char('\n'))));
    // The walk did reach the windows it is meant to.
    for (const char *expected :
         {"frame | &File", "frame | Year Plan", "frame | Daily Alarms", "frame | Hourly Chime",
          "options | Options", "options | Language", "transmit | Transmit",
          "port chooser | Choose the Serial Port", "station search | Find Stations",
          "dialog | Information: About ORVEL: ORVEL "})
        QVERIFY2(std::any_of(texts.cbegin(), texts.cend(),
                             [expected](const QString &text) {
                                 return text.startsWith(QLatin1String(expected));
                             }),
                 expected);
}

void TestLanguageWalk::chineseAsInTheSources()
{
    QStringList texts = WalkWindows(QStringLiteral("zh_TW"));
    // Dates and times come from the locale of the test (C); today's year is not fixed.
    const QString year = QString::number(QDate::currentDate().year());
    // The year a new profile offers changes in September.
    texts.replaceInStrings(
        QStringLiteral("輸入西元年份: %1 (").arg(ProposedNewYear(QDate::currentDate())),
        QStringLiteral("輸入西元年份: OFFERED ("));
    texts.replaceInStrings(year, QStringLiteral("YEAR"));
    texts.replaceInStrings(m_dir.path(), QStringLiteral("TMP"));
    // Paths shown with the system's separators, as the list has them from Linux.
    texts.replaceInStrings(QDir::toNativeSeparators(m_dir.path()), QStringLiteral("TMP"));
    for (QString &text : texts) {
        static const QRegularExpression native(QStringLiteral(R"(TMP\\[^\s()]*)"));
        for (auto match = native.match(text); match.hasMatch(); match = native.match(text))
            text.replace(match.capturedStart(), match.capturedLength(),
                         QDir::fromNativeSeparators(match.captured()));
    }
#ifdef Q_OS_WIN
    // Windows words a missing port's reason itself, in the system's language; the list has Qt's
    // Chinese wording of the same reason.
    texts.replaceInStrings(qt_error_string(2 /* ERROR_FILE_NOT_FOUND */),
                           QStringLiteral("找不到該檔案或目錄"));
#endif
    texts.replaceInStrings(QRegularExpression(QStringLiteral("ORVEL [0-9.]+\\n")),
                           QStringLiteral("ORVEL VERSION\n"));
    texts.replaceInStrings(QStringLiteral("Qt ") + QString::fromLatin1(qVersion()),
                           QStringLiteral("Qt VERSION"));
    texts.replaceInStrings(QStringLiteral("\n"), QStringLiteral("\\n")); // one text a line
    const QString listPath = QStringLiteral(ORVEL_INTERFACE_TEXTS);
    if (qEnvironmentVariableIsSet("ORVEL_UPDATE_INTERFACE_TEXTS")) {
        QVERIFY(WriteAll(listPath, texts.join(QLatin1Char('\n')).toUtf8() + '\n'));
        qInfo("wrote %s", qPrintable(listPath));
    }
    const QStringList expected =
        QString::fromUtf8(ReadAll(listPath)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList missing, extra;
    for (const QString &text : expected)
        if (!texts.contains(text))
            missing << text;
    for (const QString &text : texts)
        if (!expected.contains(text))
            extra << text;
    QVERIFY2(missing.isEmpty() && extra.isEmpty(),
             qPrintable(QStringLiteral("not shown any more:\n%1\nnew:\n%2")
                            .arg(missing.join(QLatin1Char('\n')), extra.join(QLatin1Char('\n')))));
}

void TestLanguageWalk::everythingFits_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("chinese") << "zh_TW";
    QTest::newRow("english") << "en";
}

void TestLanguageWalk::everythingFits()
{
    // CTest runs this walk also on a 640 x 480 screen and at twice the scale.
    QFETCH(QString, language);
    WalkWindows(language);
    QVERIFY2(m_unfit.isEmpty(), qPrintable(m_unfit.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestLanguageWalk)
#include "tst_languagewalk.moc"
