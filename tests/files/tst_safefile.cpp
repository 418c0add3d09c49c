#include "files/safefile.h"

#include "support/failingdevice.h"
#include "support/filesizelimit.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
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
    void readOnlyRegularFiles_data();
    void readOnlyRegularFiles();

private:
    QTemporaryDir m_dir;
};

void TestSafeFile::writeWhole_data()
{
    QTest::addColumn<qint64>("room");
    QTest::addColumn<qint64>("chunk");
    QTest::addColumn<bool>("written");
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
        QCOMPARE(error, QStringLiteral("No space left on device"));
}

void TestSafeFile::replaceKeepsOldFileWhenFull_data()
{
    QTest::addColumn<qint64>("room");
    QTest::addColumn<int>("size");
    // The last part stays in the file's buffer until the flush: that is where it fails.
    QTest::newRow("all of it in the buffer") << qint64(64) << 100;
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
        TFileSizeLimit limit(room);
        if (!limit.Active())
            QSKIP("this system sets no file size limit");
        QVERIFY(!ReplaceFile(path, QByteArray(size, 'n'), &error));
    }
    QCOMPARE(ReadAll(path), old);
    QVERIFY2(error.contains(QStringLiteral("File too large")), qPrintable(error));
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"kept.txt"});

    QVERIFY2(ReplaceFile(path, "new", &error), qPrintable(error));
    QCOMPARE(ReadAll(path), QByteArray("new"));
}

void TestSafeFile::replaceWritesThroughLink()
{
    const QString target = m_dir.filePath(QStringLiteral("target.txt"));
    const QString link = m_dir.filePath(QStringLiteral("link.txt"));
    QVERIFY(QFile(target).open(QIODevice::WriteOnly));
#ifdef Q_OS_WIN
    QSKIP("QFile::link makes a shortcut (.lnk) on Windows, no symbolic link");
#endif
    if (!QFile::link(target, link))
        QSKIP("no symbolic links here");
    QString error;
    QVERIFY2(ReplaceFile(link, "through", &error), qPrintable(error));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(ReadAll(target), QByteArray("through"));
}

void TestSafeFile::readOnlyRegularFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("error"); // empty: read
    const QString regular = m_dir.filePath(QStringLiteral("plain.txt"));
    QFile file(regular);
    if (file.open(QIODevice::WriteOnly))
        file.write("plain");
    file.close();
    const QString link = m_dir.filePath(QStringLiteral("plain-link.txt"));
    QFile::link(regular, link);
    const QString large = m_dir.filePath(QStringLiteral("large.txt"));
    QFile big(large);
    if (big.open(QIODevice::WriteOnly))
        big.resize(2 * 1024 * 1024);
    QTest::newRow("regular file") << regular << QString();
#ifndef Q_OS_WIN // QFile::link makes a shortcut there
    QTest::newRow("link to a regular file") << link << QString();
#endif
    QTest::newRow("too large") << large << QStringLiteral("large.txt 的大小是 2 MB");
    QTest::newRow("folder") << m_dir.path() << QStringLiteral("是資料夾, 不是測試檔");
#ifdef Q_OS_UNIX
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
    const bool read = ReadRegularFile(path, 1024 * 1024, QStringLiteral("測試檔"), &data, &message);
    QCOMPARE(read, error.isEmpty());
    if (read)
        QCOMPARE(data, QByteArray("plain"));
    else
        QVERIFY2(message.contains(error), qPrintable(message));
}

QTEST_GUILESS_MAIN(TestSafeFile)
#include "tst_safefile.moc"
