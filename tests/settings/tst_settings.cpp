#include "settings/settings.h"
#include "settings/settingskeys.h"

#include "support/testfiles.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

using TItem = TSettings::Item;

QList<TItem> Announced(QSignalSpy &spy)
{
    QList<TItem> items;
    for (const QList<QVariant> &call : spy)
        items << call.at(0).value<TItem>();
    spy.clear();
    return items;
}

bool SetTimeMode(TSettings &settings, int mode, QString *error = nullptr)
{
    return settings.Change([mode](TIniFile &ini) { return Settings::WriteTimeMode(ini, mode); },
                           error);
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void changedOncePerRealChange();
    void otherProcessSeen();
    void failedChangeWritesAndAnnouncesNothing_data();
    void failedChangeWritesAndAnnouncesNothing();
    void everyKeyReadsItsListedDefault_data();
    void everyKeyReadsItsListedDefault();

private:
    QTemporaryDir m_dir;
    QString m_ini;
};

void TestSettings::init()
{
    QVERIFY(m_dir.isValid());
    m_ini = m_dir.filePath(QStringLiteral("ORVEL.INI"));
    QFile::remove(m_ini);
}

void TestSettings::changedOncePerRealChange()
{
    QVERIFY(WriteAll(m_ini, "; kept\r\n[System]\r\nTimeFormat = 24 \r\n"));
    TSettings settings(m_ini);
    QSignalSpy spy(&settings, &TSettings::Changed);
    QCOMPARE(Settings::ReadTimeMode(settings.Read()), 0); // the first look announces nothing
    QVERIFY(SetTimeMode(settings, 0));                    // "24" again: the same value
    QCOMPARE(Announced(spy), QList<TItem>());
    QVERIFY(SetTimeMode(settings, 1));
    QCOMPARE(Announced(spy), QList<TItem>{TItem::TimeFormat});
    QVERIFY(SetTimeMode(settings, 1));
    QCOMPARE(Announced(spy), QList<TItem>());
    // Several keys of one setting in one change: one announcement; two settings: one each.
    QVERIFY(settings.Change(
        [](TIniFile &ini) {
            return Settings::WriteWindowPlace(ini, {QRect(1, 2, 300, 200), true}) &&
                   Settings::WriteNodes(ini, {{QStringLiteral("1"), QStringLiteral("Gate")}});
        },
        nullptr));
    QCOMPARE(Announced(spy), (QList<TItem>{TItem::Nodes, TItem::WindowPlace}));
    QCOMPARE(ReadAll(m_ini), QByteArray("; kept\r\n[System]\r\nTimeFormat =12\r\n[Window]\r\n"
                                        "Left=1\r\nTop=2\r\nWidth=300\r\nHeight=200\r\n"
                                        "Maximized=1\r\n[Nodes]\r\n1=Gate\r\n"));
    // A slot that reads or writes again is told of its own change once, after this one.
    int calls = 0;
    connect(&settings, &TSettings::Changed, this, [&](TItem item) {
        if (item == TItem::TimeFormat && ++calls == 1)
            QVERIFY(settings.Change([](TIniFile &ini) { return Settings::WriteComNumber(ini, 4); },
                                    nullptr));
    });
    QVERIFY(SetTimeMode(settings, 0));
    QCOMPARE(Announced(spy), (QList<TItem>{TItem::TimeFormat, TItem::ComNumber}));
    QCOMPARE(calls, 1);
}

void TestSettings::otherProcessSeen()
{
    TSettings mine(m_ini), other(m_ini); // two programs on one file
    QSignalSpy spy(&mine, &TSettings::Changed);
    QVERIFY(mine.Change(
        [](TIniFile &ini) { return Settings::WriteRecentFiles(ini, {QStringLiteral("/a.xml")}); },
        nullptr));
    QCOMPARE(Announced(spy), QList<TItem>{TItem::RecentFiles});
    QVERIFY(other.Change(
        [](TIniFile &ini) {
            return Settings::WriteRecentFiles(
                       ini, {QStringLiteral("/b.xml"), QStringLiteral("/a.xml")}) &&
                   Settings::WriteTimeMode(ini, 1);
        },
        nullptr));
    // Seen at the next read, announced once.
    QCOMPARE(Settings::ReadRecentFiles(mine.Read()),
             (QStringList{QStringLiteral("/b.xml"), QStringLiteral("/a.xml")}));
    QCOMPARE(Announced(spy), (QList<TItem>{TItem::TimeFormat, TItem::RecentFiles}));
    QCOMPARE(Announced(spy), QList<TItem>());
    (void)mine.Read();
    QCOMPARE(Announced(spy), QList<TItem>());
    // A change is made on the file as it is now: the other's keys stay.
    QVERIFY(WriteAll(m_ini, ReadAll(m_ini) + "[Unknown]\r\nx=1\r\n"));
    QVERIFY(SetTimeMode(mine, 0));
    QCOMPARE(Announced(spy), QList<TItem>{TItem::TimeFormat});
    QCOMPARE(ReadAll(m_ini), QByteArray("[Recent]\r\nFile1=/b.xml\r\nFile2=/a.xml\r\n[System]\r\n"
                                        "TimeFormat=24\r\n[Unknown]\r\nx=1\r\n"));
}

void TestSettings::everyKeyReadsItsListedDefault_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QByteArray>("spelled");
    // The keys come first among the items, in the order of the list.
    for (int i = 0; i < int(std::size(Settings::Keys)); ++i) {
        const Settings::TKey &key = Settings::Keys[i];
        QTest::addRow("%s/%s", key.Section, key.Name)
            << i << QByteArray("[") + key.Section + "]\r\n" + key.Name + "=" + key.Default + "\r\n";
    }
}

// A key missing from the file reads as the list's default spelled out: no reader falls back to a
// default of its own.
void TestSettings::everyKeyReadsItsListedDefault()
{
    QFETCH(int, item);
    QFETCH(QByteArray, spelled);
    QVERIFY(WriteAll(m_ini, spelled));
    const QVariant fromDefault = TSettings::Value(TItem(item), TIniFile(m_ini));
    QVERIFY(WriteAll(m_ini, "[Other]\r\nx=1\r\n"));
    QCOMPARE(TSettings::Value(TItem(item), TIniFile(m_ini)), fromDefault);
}

void TestSettings::failedChangeWritesAndAnnouncesNothing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    // Binary data is never replaced by the few keys known; a path under a file cannot be made.
    QTest::newRow("unreadable") << QStringLiteral("ORVEL.INI") << QByteArray("[System]\0x", 10)
                                << QStringLiteral(
                                       "無法寫入 %1: 它無法讀取 (%1 不是設定檔: 它含有 NUL 位元組");
    QTest::newRow("unwritable") << QStringLiteral("plain/ORVEL.INI") << QByteArray()
                                << QStringLiteral("無法寫入 %1: ");
}

void TestSettings::failedChangeWritesAndAnnouncesNothing()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString path = m_dir.filePath(file);
    QVERIFY(WriteAll(m_dir.filePath(QStringLiteral("plain")), "a file, not a folder"));
    if (!content.isEmpty())
        QVERIFY(WriteAll(path, content));
    TSettings settings(path);
    QSignalSpy spy(&settings, &TSettings::Changed);
    QCOMPARE(Settings::ReadTimeMode(settings.Read()), 0); // read as the defaults
    QString error;
    QVERIFY(!SetTimeMode(settings, 1, &error));
    QVERIFY2(error.startsWith(message.arg(QDir::toNativeSeparators(path))), qPrintable(error));
    QCOMPARE(Settings::ReadTimeMode(settings.Read()), 0);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(QFile::exists(path) ? ReadAll(path) : QByteArray(), content);
    // A writer that refuses a value: false, nothing written, the writer's silence kept.
    QVERIFY(!settings.Change(
        [](TIniFile &ini) { return Settings::WriteLanguage(ini, QStringLiteral("fr")); }, &error));
    QCOMPARE(error, QString());
    QCOMPARE(spy.count(), 0);
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
