/*
 * Checks how files are written, replaced, created and read, above all what is left after a
 * failure: the old content must survive and the error must name the cause in the interface's
 * language. Failures are provoked by a device with limited room, a file size limit, names that are
 * taken or too long, and paths that are no regular files. The tests share one temporary directory
 * for the whole run, so files of an earlier test are still there in a later one.
 */
#include "files/safefile.h"
#include "files/systemcause.h"

#include "support/failingdevice.h"
#include "support/filesizelimit.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace {

} // namespace

class TestSafeFile : public QObject
{
    Q_OBJECT
private slots:
    void init() { QVERIFY(m_dir.isValid()); }
    void writeWhole_data();
    void writeWhole();
    void replaceKeepsOldFileWhenFull_data();
    void replaceKeepsOldFileWhenFull();
    void replaceWritesThroughLink();
    void replaceKeepsTheGroup();
    void createNeverReplaces();
    void causesInTheInterfacesLanguage();
    void readOnlyRegularFiles_data();
    void readOnlyRegularFiles();

private:
    // Made once with the test object, unlike a directory renewed in init. Each test therefore uses
    // names of its own or a subfolder, and the data functions can already put files here.
    QTemporaryDir m_dir;
};

void TestSafeFile::writeWhole_data()
{
    QTest::addColumn<qint64>("room");
    QTest::addColumn<qint64>("chunk");
    QTest::addColumn<bool>("written");
    // If the device takes 7 bytes at a time, the 500 bytes need 72 writes, 71 full ones and one of
    // 3. A writer that took the first short write for the end would store 7 bytes only.
    QTest::newRow("room for all, in small pieces") << qint64(1000) << qint64(7) << true;
    QTest::newRow("full after 300 bytes") << qint64(300) << qint64(1000) << false;
    QTest::newRow("full at once") << qint64(0) << qint64(1000) << false;
}

void TestSafeFile::writeWhole()
{
    QFETCH(qint64, room);
    QFETCH(qint64, chunk);
    QFETCH(bool, written);
    const QByteArray data(500, 'x');
    TFailingDevice device(room, chunk);
    QString error;
    QCOMPARE(WriteWhole(device, data, &error), written);
    if (written)
        QCOMPARE(device.Stored, data);
    else
        QCOMPARE(error, QStringLiteral("磁碟已滿"));
}

void TestSafeFile::replaceKeepsOldFileWhenFull_data()
{
    QTest::addColumn<qint64>("room");
    QTest::addColumn<int>("size");
    // The last part stays in the file's buffer until the flush: that is where it fails.
    QTest::newRow("all of it in the buffer") << qint64(64) << 100;
    // In both rows size is above room, 100 over 64 and 44000 over 40000, or nothing would fail.
    // The old content of 30 bytes is below both limits.
    QTest::newRow("the end in the buffer") << qint64(40000) << 44000;
}

void TestSafeFile::replaceKeepsOldFileWhenFull()
{
    QFETCH(qint64, room);
    QFETCH(int, size);
    const QString path = m_dir.filePath(QStringLiteral("kept.txt"));
    const QByteArray old(30, 'o');
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
    }
    QString error;
    {
        // The limit lives only in this block, so the checks and the second replacement below run
        // after the object is gone.
        TFileSizeLimit limit(room);
        if (!limit.Active())
            QSKIP("this system sets no file size limit");
        QVERIFY(!ReplaceFile(path, QByteArray(size, 'n'), &error));
    }
    QCOMPARE(ReadAll(path), old);
    QVERIFY2(error.contains(QStringLiteral("檔案太大")), qPrintable(error));
    // The listing would show a temporary file left by the failed attempt. It also expects nothing
    // else in the shared directory, so this test must stay ahead of those that put files there; Qt
    // Test runs the slots in the order they are declared.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"kept.txt"});

    // A failure must not block the next attempt: the same path takes new content at once.
    QVERIFY2(ReplaceFile(path, "new", &error), qPrintable(error));
    QCOMPARE(ReadAll(path), QByteArray("new"));
}

void TestSafeFile::replaceWritesThroughLink()
{
    const QString target = m_dir.filePath(QStringLiteral("target.txt"));
    const QString link = m_dir.filePath(QStringLiteral("link.txt"));
    // Opening for writing creates the empty target; the temporary QFile closes it at the end of
    // the statement.
    QVERIFY(QFile(target).open(QIODevice::WriteOnly));
#ifdef Q_OS_WIN
    QSKIP("QFile::link makes a shortcut (.lnk) on Windows, no symbolic link");
#endif
    if (!QFile::link(target, link))
        QSKIP("no symbolic links here");
    QString error;
    QVERIFY2(ReplaceFile(link, "through", &error), qPrintable(error));
    // Renaming a new file over the path would turn the link into a regular file and leave the
    // target empty. Both this line and the next are needed to tell that case from a write through
    // the link.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(ReadAll(target), QByteArray("through"));
}

void TestSafeFile::replaceKeepsTheGroup()
{
#ifndef Q_OS_UNIX
    QSKIP("files have no group here");
#else
    // Another group than the one a new file gets: one the user may give a file.
    const gid_t own = getegid();
    gid_t other = own;
    gid_t groups[64];
    const int count = getgroups(64, groups);
    // Takes the first group that differs from the effective one. With own 100 and groups 100, 27
    // and 4 it stops at 27. If getgroups fails it returns -1, the loop does not run and other
    // stays equal to own.
    for (int k = 0; k < count && other == own; ++k)
        other = groups[k];
    if (other == own && geteuid() == 0)
        other = own + 1; // the superuser may give any group
    if (other == own)
        QSKIP("the user belongs to one group only");
    const QString path = m_dir.filePath(QStringLiteral("shared.xml"));
    QVERIFY(WriteAll(path, "old"));
    const QByteArray name = QFile::encodeName(path);
    // A uid of -1 leaves the owner as it is. An ordinary owner may give the file only to a group
    // he belongs to, which is why the group was picked from getgroups.
    QVERIFY(chown(name.constData(), uid_t(-1), other) == 0);
    QString error;
    QVERIFY2(ReplaceFile(path, "new", &error), qPrintable(error));
    struct stat st = {};
    QVERIFY(stat(name.constData(), &st) == 0);
    QCOMPARE(st.st_gid, other);
    QCOMPARE(ReadAll(path), QByteArray("new"));
#endif
}

void TestSafeFile::createNeverReplaces()
{
    // A folder of its own, so the listing at the end is not disturbed by files of the other tests.
    const QDir dir(m_dir.filePath(QStringLiteral("create")));
    QVERIFY(QDir().mkpath(dir.path()));
    const QString path = dir.filePath(QStringLiteral("new.xml"));
    QString error;
    // Starts as true so that the check after the call proves CreateNewFile has cleared it.
    bool existed = true;
    QVERIFY2(CreateNewFile(path, "first", &error, &existed), qPrintable(error));
    QVERIFY(!existed);
    QCOMPARE(ReadAll(path), QByteArray("first"));
    // The permissions of any new file, not those of a temporary one.
    QFile plain(dir.filePath(QStringLiteral("plain.txt")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    QCOMPARE(QFile::permissions(path), plain.permissions());
    plain.close();
    // Removed after the comparison because the last listing expects new.xml alone.
    QVERIFY(plain.remove());
    QVERIFY(!CreateNewFile(path, "second", &error, &existed));
    QVERIFY(existed);
    QVERIFY2(error.contains(QStringLiteral("已經有")), qPrintable(error));
    QCOMPARE(ReadAll(path), QByteArray("first"));
    // A folder of that name is not replaced either; no temporary file stays behind.
    const QString folder = dir.filePath(QStringLiteral("folder.xml"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(!CreateNewFile(folder, "x", &error, &existed));
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("new.xml")});
}

void TestSafeFile::causesInTheInterfacesLanguage()
{
#ifdef Q_OS_UNIX
    // The system's texts the program met, as its own sentences.
    QCOMPARE(SystemCauseText(EISDIR), QStringLiteral("這是資料夾"));
    // The same function also takes the system's own text. qt_error_string supplies it for the
    // error number, so the test does not depend on the wording of one system.
    QCOMPARE(SystemCauseText(qt_error_string(ENOTTY)),
             QStringLiteral("這個裝置不是串列埠或終端機"));
    QCOMPARE(SystemCauseText(qt_error_string(ENAMETOOLONG)), QStringLiteral("檔名太長"));
    // A file name too long for the system, written: the cause in the same language.
    QString error;
    // Common Unix file systems allow 255 bytes in a name; 300 letters go beyond that.
    QVERIFY(!ReplaceFile(m_dir.filePath(QString(300, QLatin1Char('n'))), "x", &error));
    QCOMPARE(error, QStringLiteral("檔名太長"));
#endif
    // What has no sentence of its own stays as the system said it.
    QCOMPARE(SystemCauseText(QStringLiteral("Something odd")), QStringLiteral("Something odd"));
}

void TestSafeFile::readOnlyRegularFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("error"); // empty: read
    // The data function runs once, before the first row, so the files made here serve all rows.
    const QString regular = m_dir.filePath(QStringLiteral("plain.txt"));
    QFile file(regular);
    if (file.open(QIODevice::WriteOnly))
        file.write("plain");
    file.close();
    const QString link = m_dir.filePath(QStringLiteral("plain-link.txt"));
    QFile::link(regular, link);
    const QString large = m_dir.filePath(QStringLiteral("large.txt"));
    QFile big(large);
    // 2 MB is twice the limit of 1024 * 1024 bytes the test passes, so the file must be refused
    // for its size.
    if (big.open(QIODevice::WriteOnly))
        big.resize(2 * 1024 * 1024);
    QTest::newRow("regular file") << regular << QString();
#ifndef Q_OS_WIN // QFile::link makes a shortcut there
    QTest::newRow("link to a regular file") << link << QString();
#endif
    QTest::newRow("too large") << large << QStringLiteral("large.txt 的大小是 2 MB");
    QTest::newRow("folder") << m_dir.path() << QStringLiteral("是資料夾, 不是測試檔");
#ifdef Q_OS_UNIX
    // Opening a pipe for reading waits until someone opens it for writing. The kind of file must
    // be known before a plain open, or this row would hang; /dev/zero below would never come to an
    // end.
    const QString fifo = m_dir.filePath(QStringLiteral("fifo"));
    mkfifo(QFile::encodeName(fifo).constData(), 0600);
    QTest::newRow("pipe without a writer") << fifo << QStringLiteral("是管道");
    QTest::newRow("endless device") << QStringLiteral("/dev/zero") << QStringLiteral("是裝置");
#endif
}

void TestSafeFile::readOnlyRegularFiles()
{
    QFETCH(QString, path);
    QFETCH(QString, error);
    QByteArray data;
    QString message;
    // The name given here returns in the messages: the folder row expects it in "不是測試檔".
    const bool read = ReadRegularFile(path, 1024 * 1024, QStringLiteral("測試檔"), &data, &message);
    QCOMPARE(read, error.isEmpty());
    if (read)
        QCOMPARE(data, QByteArray("plain"));
    else
        QVERIFY2(message.contains(error), qPrintable(message));
}

QTEST_GUILESS_MAIN(TestSafeFile)
#include "tst_safefile.moc"
