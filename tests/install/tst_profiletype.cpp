/*
 * Builds a private MIME database in a temporary directory, points the XDG variables at it, and
 * checks which type Qt gives to files of various names and contents. initTestCase runs once,
 * before the other tests, and prepares what they share: the compiled database, the environment and
 * a profile saved by the program. The typing test then feeds each row's file to QMimeDatabase,
 * while the last test looks at the type's own properties. No MIME question may be asked before the
 * variables are set.
 */
#include "support/testfiles.h"

#include "profile/profilefile.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The profile file's MIME type as a desktop sees it once installed: compiled by
// update-mime-database together with the system's types, as the package's trigger does, and asked
// through Qt's MIME database (file managers built on GIO answer alike).
class TestProfileType : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void typeOfFile_data();
    void typeOfFile();
    void typeDescription();

private:
    // Holds the database and the sample files for the whole run; the directory is deleted along
    // with the test object.
    QTemporaryDir m_dir;
};

void TestProfileType::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString system = QStandardPaths::locate(
        QStandardPaths::GenericDataLocation, QStringLiteral("mime/packages/freedesktop.org.xml"));
    // A skip in initTestCase skips the remaining test functions too.
    if (system.isEmpty())
        QSKIP("shared-mime-info's freedesktop.org.xml is not installed");
    const QString packages = m_dir.filePath(QStringLiteral("data/mime/packages"));
    QVERIFY(QDir().mkpath(packages));
    // Stays empty: as XDG_DATA_HOME it keeps the user's own MIME types from changing the answers.
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("home"))));
    QVERIFY(QFile::copy(system, packages + QStringLiteral("/freedesktop.org.xml")));
    QVERIFY(QFile::copy(QStringLiteral(ORVEL_MIME_XML),
                        packages + QStringLiteral("/org.orvel.Orvel.xml")));
    QProcess update;
    update.start(QStringLiteral(ORVEL_UPDATE_MIME_DATABASE),
                 {m_dir.filePath(QStringLiteral("data/mime"))});
    QVERIFY(update.waitForFinished(60000));
    QVERIFY2(update.exitCode() == 0, update.readAllStandardError().constData());
    // Only this database; Qt reads it at the first question.
    qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("home")).toLocal8Bit());
    qputenv("XDG_DATA_DIRS", m_dir.filePath(QStringLiteral("data")).toLocal8Bit());

    Profile profile = *NewProfile(2009);
    // The name must match the "saved by the program" row, which brings no content of its own.
    QVERIFY(WriteProfileFile(profile, m_dir.filePath(QStringLiteral("written.xml"))));
}

void TestProfileType::typeOfFile_data()
{
    const QString profile = QStringLiteral("application/x-orvel-profile");
    const QString xml = QStringLiteral("application/xml");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // empty: the file written by the program
    QTest::addColumn<QString>("type");
    QTest::newRow("saved by the program") << "written.xml" << QByteArray() << profile;
    QTest::newRow("example") << "example.xml" << ReadAll(FixturePath("example.xml")) << profile;
    QTest::newRow("capital suffix") << "PLAN.XML" << ReadAll(FixturePath("example.xml")) << profile;
    QTest::newRow("other XML") << "note.xml" << QByteArray("<?xml version=\"1.0\"?>\n<note/>\n")
                               << xml;
    // Right root name without the namespace; the next row has the namespace with a wrong root.
    // Neither alone makes a profile.
    QTest::newRow("KAVRO in no namespace")
        << "plain.xml" << QByteArray("<KAVRO><A/></KAVRO>\n") << xml;
    QTest::newRow("another root in the namespace")
        << "other.xml" << QByteArray("<OTHER xmlns=\"http://www.orvel.example/KAVRO\"/>\n") << xml;
    QTest::newRow("namespace in a comment")
        << "comment.xml" << QByteArray("<!-- http://www.orvel.example/KAVRO -->\n<note/>\n") << xml;
    // The root element starts at byte 432 (22 for the declaration line, 410 for the comment line),
    // so the match has to reach well past the beginning of the file.
    QTest::newRow("single quotes, after a comment")
        << "quoted.xml"
        << QByteArray("<?xml version='1.0'?>\n<!-- " + QByteArray(400, ' ') +
                      " -->\n<KAVRO xmlns='http://www.orvel.example/KAVRO'/>\n")
        << profile;
    // Same bytes as the example row, but here the .txt suffix decides.
    QTest::newRow("not XML by name")
        << "example.txt" << ReadAll(FixturePath("example.xml")) << QStringLiteral("text/plain");
}

void TestProfileType::typeOfFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, type);
    const QString path = m_dir.filePath(name);
    // A row with empty content writes nothing, so its file must already be in m_dir.
    if (!content.isEmpty())
        QVERIFY(WriteAll(path, content));
    QCOMPARE(QMimeDatabase().mimeTypeForFile(path).name(), type);
}

void TestProfileType::typeDescription()
{
    const QMimeType type =
        QMimeDatabase().mimeTypeForName(QStringLiteral("application/x-orvel-profile"));
    // An unknown name yields an invalid type, so this fails first if the package's definition was
    // not compiled in.
    QVERIFY(type.isValid());
    QVERIFY(type.inherits(QStringLiteral("application/xml")));
    QCOMPARE(type.iconName(), QStringLiteral("org.orvel.Orvel"));
    QVERIFY(type.suffixes().contains(QStringLiteral("xml")));
}

QTEST_MAIN(TestProfileType)
#include "tst_profiletype.moc"
