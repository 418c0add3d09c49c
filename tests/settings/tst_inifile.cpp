/*
 * Checks TIniFile on real files in a temporary folder: what it reads as strings, integers,
 * booleans and whole sections, and which bytes a write leaves on disk. Most tests store a content
 * with WriteAll(), open a TIniFile on the path, make their calls and compare the result or the
 * bytes from ReadAll(). A file that cannot be read is explained by ReadError(), a refused write by
 * ErrorString(). Through all of it runs one rule: a write touches only the lines it is about, and
 * a failed write leaves the file as it was.
 */
#include "settings/inifile.h"

#include "support/filesizelimit.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Expected bytes are built with the program's own encoder. Where it fails there is nothing to
// compare with, so qFatal() ends the whole run instead of failing one test.
QByteArray Big5(const QString &text)
{
    QByteArray bytes;
    QString error;
    if (!EncodeBig5(text, &bytes, &error))
        qFatal("no Big5");
    return bytes;
}

// Mixes what a careless rewrite would level out: CRLF and bare LF, blanks around "=", a comment
// between two keys, an empty line before a header and a last line without a line end.
const QByteArray Sample = "; ORVEL settings\r\n"
                          "[System]\r\n"
                          "TimeFormat = 24 \r\n"
                          "SerialTransmit=0x0\r\n"
                          "\r\n"
                          "[Unknown]\n"
                          "kept = as it is\n"
                          "[Nodes]\r\n"
                          "1=Gate\r\n"
                          "; a comment among the stations\r\n"
                          "2=Field\r\n"
                          "\r\n"
                          "[Tail]\r\n"
                          "last=no line end";

} // namespace

class TestIniFile : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before every test and every data row, but after the row's _data function.
    // Files made by a _data function therefore need names other than that of Path(), or they would
    // be gone when the row starts.
    void init()
    {
        QVERIFY(m_dir.isValid());
        QFile::remove(Path());
    }
    void readString_data();
    void readString();
    void readInteger_data();
    void readInteger();
    void sections();
    void sectionBufferLimit();
    void writeChangesOnlyItsLine();
    void writeAddsKeysAndSections();
    void eraseSection();
    void big5RoundTrip();
    void refusedWritesChangeNothing_data();
    void refusedWritesChangeNothing();
    void unwritableFile();
    void fullDiskKeepsFile();
    void unreadableFiles_data();
    void unreadableFiles();
    void missingFileAndFolder();
    void longLine();
    void invalidBig5Kept();
    void brokenLink();

private:
    QString Path() const { return m_dir.filePath(QStringLiteral("ORVEL.INI")); }
    // One folder serves all tests and is deleted with the object. Only the file at Path() is
    // removed between them, so the other tests use file names of their own.
    QTemporaryDir m_dir;
};

void TestIniFile::readString_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    const QByteArray base = "[System]\r\nTimeFormat=24\r\n";
    // Section and key names are compared without regard to letter case, both here and when
    // writing.
    QTest::newRow("letter case") << base << "SYSTEM"
                                 << "timeformat"
                                 << "24";
    // The tests pass "<default>" as the default, a text no row stores as a value, so a missing key
    // cannot be mistaken for a value that was read.
    QTest::newRow("missing key gives the default") << base << "System"
                                                   << "Other"
                                                   << "<default>";
    QTest::newRow("missing section") << base << "Nodes"
                                     << "TimeFormat"
                                     << "<default>";
    // The default stands in for a missing key only. A key that is there with nothing after "="
    // gives an empty string.
    QTest::newRow("empty value is no default")
        << QByteArray("[System]\r\nTimeFormat=\r\n") << "System"
        << "TimeFormat"
        << "";
    QTest::newRow("blanks dropped")
        << QByteArray("[System]\r\n  TimeFormat =  24  \r\n") << "System"
        << "TimeFormat"
        << "24";
    QTest::newRow("24h stays 24h") << QByteArray("[System]\r\nTimeFormat=24h\r\n") << "System"
                                   << "TimeFormat"
                                   << "24h";
    // Blanks at the ends of a value are dropped unless quotes enclose them; the quotes themselves
    // are not part of the value.
    QTest::newRow("double quotes") << QByteArray("[S]\r\nk=\" a b \"\r\n") << "S"
                                   << "k"
                                   << " a b ";
    QTest::newRow("single quotes") << QByteArray("[S]\r\nk='x'\r\n") << "S"
                                   << "k"
                                   << "x";
    // Only the outermost pair goes: ""x"" is read as "x" with its inner quotes still there.
    QTest::newRow("one pair only") << QByteArray("[S]\r\nk=\"\"x\"\"\r\n") << "S"
                                   << "k"
                                   << "\"x\"";
    QTest::newRow("unmatched quotes kept") << QByteArray("[S]\r\nk=\"x'\r\n") << "S"
                                           << "k"
                                           << "\"x'";
    // k and K are the same name, so the later line is never reached by a lookup.
    QTest::newRow("first occurrence wins") << QByteArray("[S]\r\nk=1\r\nK=2\r\n") << "S"
                                           << "k"
                                           << "1";
    // [S] and [s] are the same section but are not merged: the search stays in the first one,
    // where k does not exist.
    QTest::newRow("first section wins") << QByteArray("[S]\r\na=1\r\n[s]\r\nk=2\r\n") << "S"
                                        << "k"
                                        << "<default>";
    QTest::newRow("everything after the first =") << QByteArray("[S]\r\nk=a=b\r\n") << "S"
                                                  << "k"
                                                  << "a=b";
    QTest::newRow("key before any section") << QByteArray("k=1\r\n[S]\r\n") << "S"
                                            << "k"
                                            << "<default>";
    // Asks for the key ";k" itself, to show that a comment line is skipped and not taken for a key
    // with an odd name.
    QTest::newRow("comment line") << QByteArray("[S]\r\n;k=1\r\n") << "S"
                                  << ";k"
                                  << "<default>";
    QTest::newRow("line feeds only") << QByteArray("[S]\nk=v\n") << "S"
                                     << "k"
                                     << "v";
    // A longer value is cut, not refused: of 3000 characters the first 2047 are returned.
    QTest::newRow("at most 2047 characters") << "[S]\r\nk=" + QByteArray(3000, 'x') << "S"
                                             << "k" << QString(2047, QLatin1Char('x'));
    QTest::newRow("Big5") << "[Nodes]\r\n1=" + Big5(QStringLiteral("大門")) << "Nodes"
                          << "1" << QStringLiteral("大門");
}

void TestIniFile::readString()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QVERIFY(WriteAll(Path(), content));
    QCOMPARE(TIniFile(Path()).ReadString(section, key, QStringLiteral("<default>")), expected);
}

void TestIniFile::readInteger_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("decimal") << QByteArray("5001") << 5001;
    QTest::newRow("negative") << QByteArray("-5") << -5;
    QTest::newRow("blanks") << QByteArray(" 24 ") << 24;
    QTest::newRow("hex") << QByteArray("0x1F") << 31;
    QTest::newRow("upper-case X") << QByteArray("0X10") << 16;
    QTest::newRow("0x0") << QByteArray("0x0") << 0;
    // A prefix without digits is no number, so the default is returned, here -1. The row for
    // negative numbers uses -5 to stay distinct from it.
    QTest::newRow("0x alone") << QByteArray("0x") << -1;
    QTest::newRow("bad hex") << QByteArray("0xZZ") << -1;
    QTest::newRow("text") << QByteArray("abc") << -1;
    QTest::newRow("empty") << QByteArray("") << -1;
    // The value does not fit an int. It gives the default, not a wrapped or clipped number.
    QTest::newRow("too large") << QByteArray("99999999999") << -1;
}

void TestIniFile::readInteger()
{
    QFETCH(QByteArray, value);
    QFETCH(int, expected);
    QVERIFY(WriteAll(Path(), "[S]\r\nk=" + value + "\r\n"));
    const TIniFile ini(Path());
    QCOMPARE(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("k"), -1), expected);
    // ReadBool: the integer not 0, the default where it is no integer.
    QCOMPARE(ini.ReadBool(QStringLiteral("S"), QStringLiteral("k"), true),
             expected == -1 ? true : expected != 0);
}

void TestIniFile::sections()
{
    // Sample ends without a line end; the leading CRLF closes its last line, or [Empty] would
    // become part of that value.
    QVERIFY(WriteAll(Path(), Sample + "\r\n[Empty]\r\n; nothing\r\n[Dup]\r\na=1\r\nA=2\r\n"));
    const TIniFile ini(Path());
    // Comments and empty lines inside the section are not listed as names.
    QCOMPARE(ini.ReadSection(QStringLiteral("nodes")), (QStringList{"1", "2"}));
    QCOMPARE(ini.ReadSectionValues(QStringLiteral("Nodes")), (QStringList{"1=Gate", "2=Field"}));
    // The second value is 1, not 2, because it is what a lookup of the name A finds, and that
    // stops at the earlier line a=1. ReadSectionEntries() below gives each line its own value.
    QCOMPARE(ini.ReadSectionValues(QStringLiteral("Dup")), (QStringList{"a=1", "A=1"}));
    QCOMPARE(ini.ReadSectionEntries(QStringLiteral("dup")),
             (QList<QPair<QString, QString>>{{"a", "1"}, {"A", "2"}}));
    QVERIFY(ini.SectionExists(QStringLiteral("System")));
    // A section with a header but no keys counts as not existing.
    QVERIFY(!ini.SectionExists(QStringLiteral("Empty")));
    QVERIFY(!ini.SectionExists(QStringLiteral("Tone")));
    QCOMPARE(ini.ReadSection(QStringLiteral("Tone")), QStringList());
    QCOMPARE(ini.ReadString(QStringLiteral("Tail"), QStringLiteral("last"), QString()),
             QStringLiteral("no line end"));
}

void TestIniFile::sectionBufferLimit()
{
    // Each name takes its bytes and a NUL of the 16384-byte buffer, which ends in one more NUL.
    QByteArray content = "[Tone]\r\n";
    // Names k0000 to k9999 have 5 characters and take 6 bytes with their NUL. Of the 16384 bytes
    // 16383 are left for names, and 16383 / 6 = 2730, so the list ends at k2729 and no name is cut
    // in half.
    for (int i = 0; i < 10000; ++i)
        content += "k" + QByteArray::number(i).rightJustified(4, '0') + "=\r\n";
    QVERIFY(WriteAll(Path(), content));
    const QStringList names = TIniFile(Path()).ReadSection(QStringLiteral("Tone"));
    QCOMPARE(names.size(), (16384 - 1) / 6);
    QCOMPARE(names.first(), QStringLiteral("k0000"));
}

void TestIniFile::writeChangesOnlyItsLine()
{
    QVERIFY(WriteAll(Path(), Sample));
    TIniFile ini(Path());
    // The names are given in lower case on purpose: the line is found all the same and keeps the
    // spelling it has in the file.
    QVERIFY(ini.WriteString(QStringLiteral("system"), QStringLiteral("timeformat"),
                            QStringLiteral("12")));
    QByteArray expected = Sample;
    // Everything up to and including "=" stays, with the blank before it. What follows is
    // replaced, so the blanks around 24 are gone, and the line end is kept.
    expected.replace("TimeFormat = 24 \r\n", "TimeFormat =12\r\n");
    QCOMPARE(ReadAll(Path()), expected);
    // A second object reads the value from the disk; the first might answer from memory.
    QCOMPARE(TIniFile(Path()).ReadString(QStringLiteral("System"), QStringLiteral("TimeFormat"),
                                         QString()),
             QStringLiteral("12"));
}

void TestIniFile::writeAddsKeysAndSections()
{
    QVERIFY(WriteAll(Path(), Sample));
    TIniFile ini(Path());
    // A new key goes after the last entry of its section and before the empty line that sets off
    // the next header.
    QVERIFY(ini.WriteInteger(QStringLiteral("Nodes"), QStringLiteral("3"), -7));
    // The last line of the file has no line end, so one has to be added first, or the text would
    // run on as "no line endflag=1". True is stored as 1.
    QVERIFY(ini.WriteBool(QStringLiteral("Tail"), QStringLiteral("flag"), true));
    // No section of this name exists yet, so header and key are appended at the end of the file.
    QVERIFY(ini.WriteInteger(QStringLiteral("SerialComm"), QStringLiteral("ComNumber"), 2));
    QByteArray expected = Sample;
    expected.replace("2=Field\r\n", "2=Field\r\n3=-7\r\n");
    expected += "\r\nflag=1\r\n[SerialComm]\r\nComNumber=2\r\n";
    QCOMPARE(ReadAll(Path()), expected);
}

void TestIniFile::eraseSection()
{
    QVERIFY(WriteAll(Path(), Sample));
    TIniFile ini(Path());
    // The section goes with all that is in it, from its header up to the next header, its comment
    // and empty line included.
    QVERIFY(ini.EraseSection(QStringLiteral("NODES")));
    QByteArray expected = Sample;
    expected.replace("[Nodes]\r\n1=Gate\r\n; a comment among the stations\r\n2=Field\r\n\r\n", "");
    QCOMPARE(ReadAll(Path()), expected);
    // Erasing a section that is not there counts as success and changes no byte.
    QVERIFY(ini.EraseSection(QStringLiteral("Absent")));
    QCOMPARE(ReadAll(Path()), expected);
    // The erased section can be made anew, and none of its former entries come back.
    QVERIFY(ini.WriteString(QStringLiteral("Nodes"), QStringLiteral("5"), QStringLiteral("x")));
    QCOMPARE(ini.ReadSectionValues(QStringLiteral("Nodes")), QStringList{"5=x"});
}

void TestIniFile::big5RoundTrip()
{
    {
        // The file does not exist at this point; the first write makes it. The block ends the
        // object's life before the bytes on disk are examined.
        TIniFile ini(Path());
        QVERIFY(ini.WriteString(QStringLiteral("Nodes"), QStringLiteral("大門"),
                                QStringLiteral("操場")));
        QVERIFY(ini.WriteString(QStringLiteral("Nodes"), QStringLiteral("2"),
                                QStringLiteral("未命名")));
        // The second Big5 byte of each of these three characters is 0x5C, the backslash. Code that
        // treats a backslash as an escape would damage them.
        QVERIFY(ini.WriteString(QStringLiteral("Nodes"), QStringLiteral("3"),
                                QStringLiteral("許功蓋")));
    }
    const QByteArray disk = ReadAll(Path());
    QVERIFY(
        disk.contains(Big5(QStringLiteral("大門")) + "=" + Big5(QStringLiteral("操場")) + "\r\n"));
    QVERIFY(!disk.contains("\xe5")); // no UTF-8 lead byte of these characters
    const TIniFile ini(Path());
    QCOMPARE(ini.ReadSectionValues(QStringLiteral("Nodes")),
             (QStringList{QStringLiteral("大門=操場"), QStringLiteral("2=未命名"),
                          QStringLiteral("3=許功蓋")}));
}

void TestIniFile::refusedWritesChangeNothing_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("cause");
    // The message has to name section, key and the very character, so that the user can find what
    // to change.
    QTest::newRow("emoji") << "Nodes"
                           << "1" << QStringLiteral("大門 😀")
                           << QStringLiteral("[Nodes] 的 1: 字元「😀」(U+1F600) 無法以 Big5 儲存");
    QTest::newRow("emoji key") << "Nodes" << QStringLiteral("😀") << "x"
                               << "U+1F600";
    // Written as it is, this value would add a header and a key of its own to the file.
    QTest::newRow("line break in a value")
        << "Nodes"
        << "1"
        << "a\r\n[System]\r\nTimeFormat=12" << QStringLiteral("值不可含有換行");
    // The line would be a=b=x, which reads back as key a with value b=x.
    QTest::newRow("equals sign in a key") << "Nodes"
                                          << "a=b"
                                          << "x" << QStringLiteral("不是有效的名稱");
    // Blanks around a key are dropped when reading, so a key of blanks only is the same as an
    // empty one.
    QTest::newRow("empty key") << "Nodes"
                               << " "
                               << "x" << QStringLiteral("不是有效的名稱");
    // The bracket would close the header too early, and the section could not be found again under
    // this name.
    QTest::newRow("bracket in a section") << "a]b"
                                          << "k"
                                          << "x" << QStringLiteral("不是有效的段落名稱");
}

void TestIniFile::refusedWritesChangeNothing()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, cause);
    QVERIFY(WriteAll(Path(), Sample));
    TIniFile ini(Path());
    // A successful write comes first, so that the refused one meets an object that has already
    // changed its file.
    QVERIFY(ini.WriteString(QStringLiteral("System"), QStringLiteral("TimeFormat"),
                            QStringLiteral("12")));
    const QByteArray before = ReadAll(Path());
    QVERIFY(!ini.WriteString(section, key, value));
    QVERIFY2(ini.ErrorString().startsWith(QStringLiteral("無法寫入 ") +
                                          QDir::toNativeSeparators(Path())),
             qPrintable(ini.ErrorString()));
    QVERIFY2(ini.ErrorString().contains(cause), qPrintable(ini.ErrorString()));
    QCOMPARE(ReadAll(Path()), before); // the earlier write stays, the refused one left no trace
}

void TestIniFile::unwritableFile()
{
#ifdef Q_OS_LINUX
    // /proc/version reads but can be neither replaced nor given a temporary file, even by root.
    TIniFile ini(QStringLiteral("/proc/version"));
    QVERIFY(!ini.WriteInteger(QStringLiteral("SerialComm"), QStringLiteral("ComNumber"), 1));
    QVERIFY(ini.ErrorString().startsWith(QStringLiteral("無法寫入 /proc/version")));
#endif
    // A folder where the file should be is neither read nor replaced.
    TIniFile folder(m_dir.path());
    QCOMPARE(folder.ReadString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("d")),
             QStringLiteral("d"));
    // The same holds for writing: the path names a folder, so the write has to fail and the folder
    // must still be there afterwards.
    QVERIFY(!folder.WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")));
    QVERIFY(QFileInfo(m_dir.path()).isDir());
}

void TestIniFile::fullDiskKeepsFile()
{
    // The transmit window writes the port number on closing: a full disk must not empty the file.
    const QString path = m_dir.filePath(QStringLiteral("full.ini"));
    QVERIFY(WriteAll(path, Sample));
    TIniFile ini(path);
    // Starts as true, so the check below passes only if WriteString() really ran and returned
    // false. It is declared outside the block because the limit must end before the checks.
    bool written = true;
    {
        // Room for a part of the file only; the whole of it waits in the buffer until the flush.
        TFileSizeLimit limit(64);
        if (!limit.Active())
            QSKIP("this system sets no file size limit");
        written =
            ini.WriteString(QStringLiteral("Tail"), QStringLiteral("padding"), QStringLiteral("x"));
    }
    QVERIFY(!written);
    // The message starts with the path and ends with the cause, here that the file is too large.
    QVERIFY2(ini.ErrorString().startsWith(QStringLiteral("無法寫入 ") + path) &&
                 ini.ErrorString().endsWith(QStringLiteral("檔案太大")),
             qPrintable(ini.ErrorString()));
    QCOMPARE(ReadAll(path), Sample);
    // Nothing of the failed write is kept in memory either.
    QCOMPARE(ini.ReadString(QStringLiteral("Tail"), QStringLiteral("padding"), QStringLiteral("-")),
             QStringLiteral("-"));
}

void TestIniFile::unreadableFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("error");
    const QString utf16 = m_dir.filePath(QStringLiteral("utf16.ini"));
    // The length is given because the text contains NUL bytes and would otherwise end at the first
    // one: 2 bytes of byte order mark and 9 characters of 2 bytes make 20.
    QVERIFY(WriteAll(utf16, QByteArray("\xff\xfe[\0N\0o\0d\0e\0s\0]\0\r\0\n\0", 20)));
    const QString garbage = m_dir.filePath(QStringLiteral("garbage.ini"));
    QByteArray bytes(4096, 0);
    // A fixed pattern instead of random bytes, so that a failure can be repeated. 251 is prime and
    // does not divide 7919, so every value from 0 to 250 occurs, NUL included.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7919 % 251);
    QVERIFY(WriteAll(garbage, bytes));
    const QString large = m_dir.filePath(QStringLiteral("large.ini"));
    QFile big(large);
    if (big.open(QIODevice::WriteOnly))
        big.resize(MaxSettingsFileSize + 1);
    QTest::newRow("folder") << m_dir.path() << QStringLiteral("是資料夾");
    QTest::newRow("UTF-16") << utf16 << QStringLiteral("utf16.ini 不是設定檔");
    QTest::newRow("binary") << garbage << QStringLiteral("garbage.ini 不是設定檔");
    QTest::newRow("larger than 4 MB") << large << QStringLiteral("設定檔不會大於 4 MB");
#ifdef Q_OS_UNIX
    const QString fifo = m_dir.filePath(QStringLiteral("fifo.ini"));
    // Opening a pipe for reading waits until someone opens it for writing. The kind of file has to
    // be found out before that, or this row would hang.
    mkfifo(QFile::encodeName(fifo).constData(), 0600);
    QTest::newRow("pipe without a writer") << fifo << QStringLiteral("fifo.ini 是管道");
    // Reading to the end would never finish, as this device delivers zeros without limit.
    QTest::newRow("endless device")
        << QStringLiteral("/dev/zero") << QStringLiteral("/dev/zero 是裝置");
    if (geteuid() != 0) { // root reads whatever the permissions say
        const QString locked = m_dir.filePath(QStringLiteral("locked.ini"));
        QVERIFY(WriteAll(locked, Sample));
        QFile::setPermissions(locked, QFileDevice::WriteOwner);
        QTest::newRow("no read permission") << locked << QStringLiteral("沒有權限");
    }
#endif
}

void TestIniFile::unreadableFiles()
{
    QFETCH(QString, path);
    QFETCH(QString, error);
    // Only regular files of moderate size are read here: ReadAll() on the pipe or the device would
    // hang the test itself. Where this stays empty, the comparison at the end is skipped.
    const QByteArray before =
        QFileInfo(path).isFile() && QFileInfo(path).size() < 100000 ? ReadAll(path) : QByteArray();
    TIniFile ini(path);
    // The error must be known right after opening, before any value has been asked for.
    QVERIFY2(ini.ReadError().contains(error), qPrintable(ini.ReadError()));
    QVERIFY(ini.ReadSectionValues(QStringLiteral("Nodes")).isEmpty());
    // A file that could not be read is never replaced by the few lines known.
    QVERIFY(!ini.WriteInteger(QStringLiteral("SerialComm"), QStringLiteral("ComNumber"), 1));
    if (!before.isEmpty())
        QCOMPARE(ReadAll(path), before);
}

void TestIniFile::missingFileAndFolder()
{
    const TIniFile missing(m_dir.filePath(QStringLiteral("none.ini")));
    QCOMPARE(missing.ReadString(QStringLiteral("System"), QStringLiteral("TimeFormat"),
                                QStringLiteral("24")),
             QStringLiteral("24"));
    QVERIFY(!missing.SectionExists(QStringLiteral("Nodes")));

    // A missing file is no obstacle to writing, as long as its folder exists. The new file starts
    // with the header, without an empty line, and uses CRLF.
    TIniFile created(m_dir.filePath(QStringLiteral("new.ini")));
    QVERIFY(created.WriteString(QStringLiteral("System"), QStringLiteral("TimeFormat"),
                                QStringLiteral("24")));
    QCOMPARE(ReadAll(created.FileName()), QByteArray("[System]\r\nTimeFormat=24\r\n"));

    // Missing folders are not made on the way; the write fails and the message names the full
    // path.
    const QString deep = m_dir.filePath(QStringLiteral("no/such/folder/ORVEL.INI"));
    TIniFile nowhere(deep);
    QVERIFY(!nowhere.WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")));
    QVERIFY(nowhere.ErrorString().startsWith(QStringLiteral("無法寫入 ") +
                                             QDir::toNativeSeparators(deep)));
}

void TestIniFile::longLine()
{
    const QByteArray content = "[Nodes]\r\n1=" + QByteArray(100000, 'x') + "\r\n[System]\r\n";
    QVERIFY(WriteAll(Path(), content));
    TIniFile ini(Path());
    // The limit of 2047 characters applies to what is returned, not to what is kept: the write
    // below must leave all 100000 on disk.
    QCOMPARE(ini.ReadString(QStringLiteral("Nodes"), QStringLiteral("1"), QString()).size(), 2047);
    QVERIFY(ini.WriteString(QStringLiteral("System"), QStringLiteral("TimeFormat"),
                            QStringLiteral("12")));
    QCOMPARE(ReadAll(Path()), content + "TimeFormat=12\r\n");
}

void TestIniFile::invalidBig5Kept()
{
    // Bytes that are no Big5 read as replacement characters and stay on disk as they were.
    const QByteArray content = "[Nodes]\r\n1=\x81\x40\xff\xfe\x80\r\n2=ok\r\n";
    QVERIFY(WriteAll(Path(), content));
    TIniFile ini(Path());
    QCOMPARE(ini.ReadSection(QStringLiteral("Nodes")), (QStringList{"1", "2"}));
    // Changes another key of the same section. If the whole file were decoded and encoded again,
    // the bytes of key 1 would be lost here.
    QVERIFY(ini.WriteString(QStringLiteral("Nodes"), QStringLiteral("2"), QStringLiteral("fine")));
    QCOMPARE(ReadAll(Path()), QByteArray("[Nodes]\r\n1=\x81\x40\xff\xfe\x80\r\n2=fine\r\n"));
    // Writing back what was read is refused rather than storing "?" in place of the bytes.
    const QString garbled = ini.ReadString(QStringLiteral("Nodes"), QStringLiteral("1"), QString());
    // U+FFFD has no Big5 code, so writing it back has to fail. The second condition lets the test
    // pass where the decoder gave other characters for these bytes.
    QVERIFY(!ini.WriteString(QStringLiteral("Nodes"), QStringLiteral("1"), garbled) ||
            !garbled.contains(QChar(0xFFFD)));
}

void TestIniFile::brokenLink()
{
#ifdef Q_OS_WIN
    QSKIP("QFile::link makes a shortcut (.lnk) on Windows, no symbolic link");
#endif
    // A link to a file not made yet: the first write makes it, and the link stays.
    const QString link = m_dir.filePath(QStringLiteral("link.ini"));
    // QFile::link() does not replace an existing name, so a leftover would make the next line
    // fail.
    QFile::remove(link);
    QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("target.ini")), link));
    TIniFile ini(link);
    // The target does not exist yet, so reading through the link gives the default, just as for a
    // missing file.
    QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("d")),
             QStringLiteral("d"));
    QVERIFY2(ini.WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")),
             qPrintable(ini.ErrorString()));
    // Moving a finished temporary file over the link would put a plain file in its place. The
    // write has to follow the link and make the target instead.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(ReadAll(m_dir.filePath(QStringLiteral("target.ini"))), QByteArray("[S]\r\nk=v\r\n"));

    // A link into a folder that does not exist: a clear error.
    const QString dangling = m_dir.filePath(QStringLiteral("dangling.ini"));
    QFile::remove(dangling);
    QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("gone/target.ini")), dangling));
    TIniFile nowhere(dangling);
    QVERIFY(!nowhere.WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")));
    QVERIFY(nowhere.ErrorString().startsWith(QStringLiteral("無法寫入 ")));
}

// Needs no display, since it sets up a QCoreApplication only. The .moc file is included below
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
