/*
 * Checks how line traffic is recorded, limited, turned into text and saved. Bytes are added with
 * their direction while the trace is enabled, and Text() groups them into TX and RX lines. Save
 * writes that text to a file, but leaves the file alone when nothing was recorded and refuses
 * targets that are not plain files.
 */
#include "line/linetrace.h"

#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

class TestLineTrace : public QObject
{
    Q_OBJECT
private slots:
    void layout();
    void keepsTheLast10000();
    void onlyWhileEnabled();
    void emptyTraceWritesNothing();
};

void TestLineTrace::layout()
{
    TLineTrace trace;
    trace.SetEnabled(true);
    // The literals are split because a hex escape takes in every hex digit that follows it.
    trace.Add(TLineTrace::Sent, QByteArray("\x01"
                                           "01W1000\x02"
                                           "3FFFC0\x04"));
    // A second frame in the same direction continues the TX line; only a change of direction
    // starts a new one.
    trace.Add(TLineTrace::Sent, QByteArray("\x01"
                                           "01R1000\x02"
                                           "0003\x04"));
    // The quote mark inside the data appears as 22, since a plain one would end the quoted text.
    trace.Add(TLineTrace::Received, QByteArray("\x01"
                                               "01R1000\x02"
                                               "3F\"x\x04"));
    QCOMPARE(trace.Text(),
             QByteArray("TX 01 \"01W1000\" 02 \"3FFFC0\" 04 01 \"01R1000\" 02 \"0003\" 04\r\n"
                        "RX 01 \"01R1000\" 02 \"3F\" 22 \"x\" 04\r\n"));
}

void TestLineTrace::keepsTheLast10000()
{
    TLineTrace trace;
    trace.SetEnabled(true);
    trace.Add(TLineTrace::Sent, QByteArray(6000, 'a'));
    // Together 12000 bytes: the oldest 2000 go, which leaves 4000 of the first block.
    trace.Add(TLineTrace::Received, QByteArray(6000, 'b'));
    QCOMPARE(trace.Count(), 10000);
    QCOMPARE(trace.Text(),
             "TX \"" + QByteArray(4000, 'a') + "\"\r\nRX \"" + QByteArray(6000, 'b') + "\"\r\n");
}

void TestLineTrace::onlyWhileEnabled()
{
    TLineTrace trace;
    trace.Add(TLineTrace::Sent, "x");
    QCOMPARE(trace.Count(), 0);
    trace.SetEnabled(true);
    trace.Add(TLineTrace::Sent, "x");
    // Switching off stops recording but keeps what is there, so the count stays 1 until Clear.
    trace.SetEnabled(false);
    trace.Add(TLineTrace::Sent, "y");
    QCOMPARE(trace.Count(), 1);
    trace.Clear();
    QCOMPARE(trace.Count(), 0);
}

void TestLineTrace::emptyTraceWritesNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DATA.LOG"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("earlier run");
    old.close();
    TLineTrace trace;
    QVERIFY(trace.Save(path));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("earlier run"));
    old.close();

    trace.SetEnabled(true);
    trace.Add(TLineTrace::Sent, "A");
    QVERIFY(trace.Save(path));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("TX \"A\"\r\n"));
    QVERIFY(!trace.Save(dir.filePath(QStringLiteral("no/folder/DATA.LOG"))));
#ifdef Q_OS_UNIX
    // A link (to the profile, say), a pipe without a reader or a device is refused at once and
    // left as it was.
    const QString profile = dir.filePath(QStringLiteral("plan.xml"));
    // QFile::copy closes the file first, which is still open from the read above.
    QVERIFY(old.copy(profile));
    const QString link = dir.filePath(QStringLiteral("link.log"));
    QVERIFY(QFile::link(profile, link));
    const QString fifo = dir.filePath(QStringLiteral("fifo.log"));
    // Opening a pipe for writing normally blocks until a reader comes, so Save must refuse it
    // without waiting.
    QVERIFY(mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    const QString null = dir.filePath(QStringLiteral("null.log"));
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), null));
    for (const QString &refused : {link, fifo, null, dir.path()}) {
        QString error;
        QVERIFY(!trace.Save(refused, &error));
        QVERIFY2(error.contains(QDir::toNativeSeparators(refused)), qPrintable(error));
    }
    QCOMPARE(ReadAll(profile), QByteArray("TX \"A\"\r\n"));
    // The link itself must remain; replacing it with a new file would also lose it.
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(QFileInfo(null).isSymLink());
#endif
}

QTEST_GUILESS_MAIN(TestLineTrace)
#include "tst_linetrace.moc"
