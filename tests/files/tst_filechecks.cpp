/*
 * Checks three guards around files: whether two paths lead to the same file, whether a path may be
 * replaced as a file of the program's own, and whether a file still matches a stamp taken earlier.
 * Before each test and each data row, init builds a temporary directory with a profile, a second
 * file of the same content and, on Unix, a symbolic link, a hard link and a pipe. The rows refer
 * to these by name, so a name changed in init must change in the rows too.
 */
#include "files/filechecks.h"

#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

class TestFileChecks : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void sameFile_data();
    void sameFile();
    void ownFileRefusesWhatIsNoPlainFile_data();
    void ownFileRefusesWhatIsNoPlainFile();
    void stampSeesAnyChange();

private:
    QString Path(const char *name) const { return m_dir->filePath(QLatin1String(name)); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestFileChecks::init()
{
    // Assigning a new directory destroys the previous one with its files, so a row that has
    // overwritten other.xml or added DATA.LOG leaves nothing to the next.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(WriteAll(Path("p.xml"), "profile"));
    QVERIFY(WriteAll(Path("other.xml"), "profile"));
#ifdef Q_OS_UNIX
    QVERIFY(QFile::link(Path("p.xml"), Path("link.pdf")));
    QVERIFY(::link(QFile::encodeName(Path("p.xml")).constData(),
                   QFile::encodeName(Path("hard.pdf")).constData()) == 0);
    QVERIFY(mkfifo(QFile::encodeName(Path("fifo")).constData(), 0600) == 0);
#endif
}

void TestFileChecks::sameFile_data()
{
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("same");
    QTest::newRow("the same path") << QStringLiteral("p.xml") << true;
    QTest::newRow("another way to it") << QStringLiteral("./sub/../p.xml") << true;
    QTest::newRow("a file of the same content") << QStringLiteral("other.xml") << false;
    QTest::newRow("a file not yet there") << QStringLiteral("new.pdf") << false;
#ifdef Q_OS_UNIX
    QTest::newRow("a symbolic link to it") << QStringLiteral("link.pdf") << true;
    QTest::newRow("a hard link of it") << QStringLiteral("hard.pdf") << true;
#endif
}

void TestFileChecks::sameFile()
{
    QFETCH(QString, other);
    QFETCH(bool, same);
    // The row "./sub/../p.xml" goes through this folder; on Unix the system resolves ".." only if
    // sub exists.
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("sub")));
    QCOMPARE(SameFile(Path("p.xml"), m_dir->filePath(other)), same);
}

void TestFileChecks::ownFileRefusesWhatIsNoPlainFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("said");
    QTest::newRow("a new file") << QStringLiteral("DATA.LOG") << QString();
    QTest::newRow("an earlier file") << QStringLiteral("other.xml") << QString();
    QTest::newRow("a folder") << QStringLiteral(".") << QStringLiteral("folder");
#ifdef Q_OS_UNIX
    QTest::newRow("a link to the profile") << QStringLiteral("link.pdf") << QStringLiteral("link");
    QTest::newRow("a pipe without a reader") << QStringLiteral("fifo") << QStringLiteral("pipe");
    QTest::newRow("a device") << QStringLiteral("/dev/null") << QStringLiteral("device");
#endif
}

void TestFileChecks::ownFileRefusesWhatIsNoPlainFile()
{
    QFETCH(QString, name);
    QFETCH(QString, said);
    // QTemporaryDir::filePath refuses absolute names, so /dev/null must go round it.
    const QString path = name.startsWith(QLatin1Char('/')) ? name : m_dir->filePath(name);
    QString error;
    QCOMPARE(ReplaceOwnFile(path, "trace", &error), said.isEmpty());
    if (said.isEmpty()) {
        QCOMPARE(ReadAll(path), QByteArray("trace"));
    } else {
        QVERIFY2(error.contains(said), qPrintable(error));
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
    }
    // Checked for each row, but it matters most for link.pdf: writing through the link would put
    // "trace" into the profile.
    QCOMPARE(ReadAll(Path("p.xml")), QByteArray("profile"));
}

void TestFileChecks::stampSeesAnyChange()
{
    const QString path = Path("other.xml");
    const auto stamp = TakeFileStamp(path, 1024);
    QVERIFY(stamp);
    QVERIFY(FileUnchanged(path, *stamp, 1024));
    // Where init makes no pipe the second half holds; on Unix the stamp itself must be refused.
    QVERIFY(!TakeFileStamp(Path("fifo"), 1024) || !QFile::exists(Path("fifo")));

    // The same size and the same modification time: only the content tells.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // ReadWrite does not truncate, so these 7 bytes cover the 7 of "profile" exactly and the size
    // stays the same.
    QVERIFY(file.write("PROFILE") == 7);
    QVERIFY(file.setFileTime(stamp->Modified, QFileDevice::FileModificationTime));
    file.close();
    QVERIFY(!FileUnchanged(path, *stamp, 1024));

    QVERIFY(WriteAll(path, "a longer profile"));
    QVERIFY(!FileUnchanged(path, *stamp, 1024));
    QVERIFY(QFile::remove(path));
    QVERIFY(!FileUnchanged(path, *stamp, 1024));
}

QTEST_GUILESS_MAIN(TestFileChecks)
#include "tst_filechecks.moc"
