// The file dialogs as a user meets them: the types they list, whatever the letter case, and the
// name a file is saved under. The Qt dialogs themselves are driven (offscreen, so Qt's own dialog
// on every platform); Windows' own dialog is walked under Wine by check-wine.sh.

#include "editor/dialogs.h"
#include "editor/filefilter.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Runs act on the file dialog once it is shown modally (by the call that follows).
void OnDialog(const std::function<void(QFileDialog *)> &act)
{
    QTimer::singleShot(0, [act] {
        QFileDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())));
        act(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
}

// The names the dialog's list shows, in order.
QStringList Listed(QFileDialog *dialog)
{
    auto *view = dialog->findChild<QListView *>(QStringLiteral("listView"));
    const QModelIndex root = view->rootIndex();
    QStringList names;
    for (int row = 0; row < view->model()->rowCount(root); ++row)
        names << view->model()->index(row, 0, root).data().toString();
    names.sort(Qt::CaseInsensitive);
    return names;
}

// Types a file name and Enter, as a user does.
void Type(QFileDialog *dialog, const QString &name)
{
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    edit->setText(name);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

class TestFileDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void filter();
    void withSuffix_data();
    void withSuffix();
    void openListsEveryLetterCase();
    void savedName_data();
    void savedName();

private:
    QTemporaryDir m_dir;
};

void TestFileDialogs::initTestCase()
{
    for (const char *name : {"a.xml", "B.XML", "c.txt"}) {
        QFile file(m_dir.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

void TestFileDialogs::filter()
{
    // Plain patterns only: Windows' dialog adds a pattern such as *.[xX][mM][lL] to a name as is.
    // Every file is *.* in Windows' words; elsewhere *.* would hide the names without a dot.
#ifdef Q_OS_WIN
    const QString all = QStringLiteral("所有檔案 (*.*)");
#else
    const QString all = QStringLiteral("所有檔案 (*)");
#endif
    QCOMPARE(FileFilter(QStringLiteral("專案檔"), {QStringLiteral("xml")}),
             QStringLiteral("專案檔 (*.xml);;") + all);
    QCOMPARE(FileFilter(QStringLiteral("行事曆"), {QStringLiteral("csv"), QStringLiteral("ics")}),
             QStringLiteral("行事曆 (*.csv *.ics);;") + all);
}

void TestFileDialogs::withSuffix_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("saved");
    QTest::newRow("no suffix") << "/d/abc"
                               << "/d/abc.xml";
    QTest::newRow("lower case") << "/d/abc.xml"
                                << "/d/abc.xml";
    QTest::newRow("upper case") << "/d/abc.XML"
                                << "/d/abc.XML";
    QTest::newRow("another suffix") << "/d/abc.txt"
                                    << "/d/abc.txt";
    QTest::newRow("trailing dot") << "/d/abc."
                                  << "/d/abc.xml";
    QTest::newRow("dot in the folder") << "/d.v2/和平國小2027"
                                       << "/d.v2/和平國小2027.xml";
    QTest::newRow("cancelled") << ""
                               << "";
}

void TestFileDialogs::withSuffix()
{
    QFETCH(QString, path);
    QFETCH(QString, saved);
    QCOMPARE(WithSuffix(path, QStringLiteral("xml")), saved);
}

void TestFileDialogs::openListsEveryLetterCase()
{
    const QString filter = FileFilter(QStringLiteral("專案檔"), {QStringLiteral("xml")});
    OnDialog([&](QFileDialog *dialog) {
        // Read as the folder comes in, and again as the filter changes.
        QTRY_COMPARE(Listed(dialog), (QStringList{"a.xml", "B.XML"}));
        auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        QCOMPARE(types->count(), 2);
        QTest::keyClick(types, Qt::Key_Down); // as the user picks it
        QCOMPARE(dialog->selectedNameFilter(), filter.section(QStringLiteral(";;"), 1));
        QTRY_COMPARE(Listed(dialog), (QStringList{"a.xml", "B.XML", "c.txt"}));
        QTest::keyClick(types, Qt::Key_Up);
        Type(dialog, QStringLiteral("B.XML"));
    });
    const QString chosen =
        Dialogs().OpenFileName(nullptr, QStringLiteral("開啟舊檔"), m_dir.path(), filter);
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(QFileInfo(chosen).fileName(), QStringLiteral("B.XML"));
}

void TestFileDialogs::savedName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("type"); // the filter chosen: 0 the profiles, 1 every file
    QTest::addColumn<QString>("saved");
    QTest::newRow("abc") << "abc" << 0 << "abc.xml";
    QTest::newRow("abc.xml") << "abc.xml" << 0 << "abc.xml";
    QTest::newRow("abc.XML") << "abc.XML" << 0 << "abc.XML";
    QTest::newRow("abc, every file") << "abc" << 1 << "abc.xml";
    QTest::newRow("Chinese name") << "和平國小2027" << 0 << "和平國小2027.xml";
}

void TestFileDialogs::savedName()
{
    QFETCH(QString, typed);
    QFETCH(int, type);
    QFETCH(QString, saved);
    OnDialog([&](QFileDialog *dialog) {
        auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        for (int k = 0; k < type; ++k)
            QTest::keyClick(types, Qt::Key_Down);
        QCOMPARE(types->currentIndex(), type);
        Type(dialog, typed);
    });
    const QString path = Dialogs().SaveFileName(
        nullptr, QStringLiteral("另存新檔"), m_dir.path(), QStringLiteral("新計劃檔"),
        FileFilter(QStringLiteral("專案檔"), {QStringLiteral("xml")}), QStringLiteral("xml"));
    QCOMPARE(QDir(m_dir.path()).relativeFilePath(path), saved);
}

QTEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"
