// The profile document: modified as its undo stack says, saving and Save As.

#include "support/testfiles.h"

#include "document/profiledocument.h"
#include "document/profileedits.h"
#include "profile/profilefile.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

// Drives a TProfileDocument through edits, undo, redo and saving, and compares its modified state,
// its Changed signal and the files on disk with what each step should leave. Tests of an opened
// document get it from Open, which writes and reads a real file; the others start from an unsaved
// document of 2002. The files lie in one temporary folder shared by the tests, so each test uses
// file names of its own.
class TestProfileDocument : public QObject
{
    Q_OBJECT
private slots:
    // When this check fails Qt Test runs none of the tests, so they may take the folder for
    // granted.
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void modifiedFollowsTheStack();
    void changedTellsThePlace();
    void newProfileStaysModifiedUntilSaved();
    void failedSaveChangesNothing_data();
    void failedSaveChangesNothing();
    void saveAsMovesTheDocument();

private:
    // A document opened from a profile file of 2002 written at name.
    std::unique_ptr<TProfileDocument> Open(const QString &name);
    QString Path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

// Gives null when the file cannot be written or read back, so callers check the result before
// using it. The document gets the profile as the reader returned it, not the one built in memory.
std::unique_ptr<TProfileDocument> TestProfileDocument::Open(const QString &name)
{
    Profile profile = *NewProfile(2002);
    const QString path = Path(name);
    if (!WriteProfileFile(profile, path))
        return nullptr;
    TProfileReadResult read = ReadProfileFile(path);
    if (!read.profile)
        return nullptr;
    return std::make_unique<TProfileDocument>(std::move(*read.profile), path,
                                              TakeFileStamp(path, MaxProfileFileSize));
}

void TestProfileDocument::modifiedFollowsTheStack()
{
    const auto document = Open(QStringLiteral("opened.xml"));
    QVERIFY(document);
    QSignalSpy changed(document.get(), &TProfileDocument::Changed);
    QVERIFY(!document->IsModified());
    QVERIFY(document->Edits()->SelectAllChimeHours(true));
    QVERIFY(document->Edits()->SetCaption({1, 2, 1, 1}, QStringLiteral("開學")));
    QVERIFY(document->IsModified());
    QVERIFY(!changed.isEmpty());
    // Two edits lie on the stack, so one undo still leaves the chime change and the document stays
    // modified.
    document->UndoStack()->undo();
    QVERIFY(document->IsModified());
    // Emptied so that the signals counted below can come from the second undo alone.
    changed.clear();
    document->UndoStack()->undo();
    QVERIFY(!document->IsModified()); // back at the state read
    QVERIFY(!changed.isEmpty());
    document->UndoStack()->redo();
    QVERIFY(document->IsModified());
}

// One signal for every change: an edit, its undo and redo carry the place (the view moves there on
// undo and redo only), the stack's move and the modified state none.
void TestProfileDocument::changedTellsThePlace()
{
    TProfileDocument document(2002);
    QList<TDocumentChange> changes;
    connect(&document, &TProfileDocument::Changed, this,
            [&changes](const TDocumentChange &change) { changes << change; });
    // The rectangle serves both as the cells to edit and as the place expected in the signal: left
    // 1, top 2, one cell wide and high.
    const TEditPlace place{TEditPlace::PlanPage, 0, QRect(1, 2, 1, 1)};
    const QString before = document.profile().Plan.RecordAt(1, 2)->Caption;
    QVERIFY(document.Edits()->SetCaption(place.Cells, QStringLiteral("開學")));
    QVERIFY(!changes.isEmpty());
    QCOMPARE(changes.first().Place, std::optional<TEditPlace>(place));
    QVERIFY(!changes.first().Reveal);
    // The place must come with the first signal; those that follow it carry none.
    for (qsizetype i = 1; i < changes.size(); ++i)
        QVERIFY(!changes[i].Place);
    changes.clear();
    document.UndoStack()->undo();
    QVERIFY(!changes.isEmpty());
    QCOMPARE(changes.first().Place, std::optional<TEditPlace>(place));
    QVERIFY(changes.first().Reveal);
    QCOMPARE(document.profile().Plan.RecordAt(1, 2)->Caption, before);
}

void TestProfileDocument::newProfileStaysModifiedUntilSaved()
{
    TProfileDocument document(2002);
    QVERIFY(document.IsModified());
    QVERIFY(document.FilePath().isEmpty());
    QVERIFY(document.Edits()->SelectAllChimeHours(true));
    // The stack is back at its start, where an opened document would be unmodified; a new one is
    // still modified.
    document.UndoStack()->undo();
    QVERIFY(document.IsModified()); // no state of it was ever saved
    QString error;
    QVERIFY2(document.Save(Path(QStringLiteral("new.xml")), &error), qPrintable(error));
    QVERIFY(!document.IsModified());
    // The file was written with the edit undone, so the saved state lies below that edit: redo
    // leaves it and undo returns to it.
    document.UndoStack()->redo();
    QVERIFY(document.IsModified());
    document.UndoStack()->undo();
    QVERIFY(!document.IsModified()); // the state written
}

void TestProfileDocument::failedSaveChangesNothing_data()
{
    QTest::addColumn<QString>("target"); // null: the document's own file
    QTest::addColumn<QString>("message");
    QTest::newRow("a remark the file cannot hold, onto its own file")
        << QString() << QStringLiteral("U+0001");
    // The caption set by the test is unwritable in this row too, yet the folder is what the
    // message must name.
    QTest::newRow("onto a folder")
        << QStringLiteral("folder.xml") << QStringLiteral("它是資料夾, 計劃檔只能寫入一般檔案");
}

void TestProfileDocument::failedSaveChangesNothing()
{
    QFETCH(QString, target);
    QFETCH(QString, message);
    const auto document = Open(QStringLiteral("kept.xml"));
    QVERIFY(document);
    const QString own = document->FilePath();
    const QByteArray before = ReadAll(own);
    // Runs for both rows; mkpath also succeeds when the folder is there already.
    QDir(m_dir.path()).mkpath(QStringLiteral("folder.xml"));
    // A control character cannot stand in an XML file.
    QVERIFY(document->Edits()->SetCaption({1, 2, 1, 2}, QStringLiteral("a\x01z")));
    const QString path = target.isNull() ? own : Path(target);
    QString error;
    QVERIFY(!document->Save(path, &error));
    QVERIFY2(error.startsWith(QStringLiteral("無法寫入 ") + QDir::toNativeSeparators(path)),
             qPrintable(error));
    QVERIFY2(error.contains(message), qPrintable(error));
    QVERIFY(document->IsModified());
    // After the failure the document keeps its path and title, and the bytes on disk are those
    // from before the attempt.
    QCOMPARE(document->FilePath(), own);
    QCOMPARE(document->Title(), QStringLiteral("kept"));
    QCOMPARE(ReadAll(own), before);
    QVERIFY(QFileInfo(Path(QStringLiteral("folder.xml"))).isDir());
}

void TestProfileDocument::saveAsMovesTheDocument()
{
    const auto document = Open(QStringLiteral("first.xml"));
    QVERIFY(document);
    const QString first = document->FilePath();
    const QByteArray before = ReadAll(first);
    QVERIFY(document->Edits()->SelectAllChimeHours(true));
    QSignalSpy changed(document.get(), &TProfileDocument::Changed);
    const QString second = Path(QStringLiteral("second.xml"));
    QString error;
    QVERIFY2(document->Save(second, &error), qPrintable(error));
    // The path is kept in absolute form, and the title is the file name without its extension.
    QCOMPARE(document->FilePath(), QFileInfo(second).absoluteFilePath());
    QCOMPARE(document->Title(), QStringLiteral("second"));
    QVERIFY(!document->IsModified());
    QVERIFY(!changed.isEmpty());
    QCOMPARE(ReadAll(first), before); // the first file is no longer the document's
    QCOMPARE(ReadProfileFile(second).profile->Chime, document->profile().Chime);

    // Another program's change is seen on the document's new file only.
    QVERIFY(!document->ChangedSinceRead(second));
    // The first file really does change here, but the document has moved away from it and must
    // report nothing.
    QVERIFY(WriteAll(first, before + "\n"));
    QVERIFY(!document->ChangedSinceRead(first));
    QVERIFY(WriteAll(second, ReadAll(second) + "\n"));
    QVERIFY(document->ChangedSinceRead(second));
}

// Makes a QCoreApplication, which is enough as no window is opened here.
QTEST_GUILESS_MAIN(TestProfileDocument)
#include "tst_profiledocument.moc"
