// The transmit window's page "比對", over a pseudo-terminal pair against orvel-station.

#include "support/simulatorprocess.h"
#include "transmit/comparepage.h"
#include "transmit/transmitnote.h"
#include "transmit/transmitwindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

class TestComparePage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void stationsInWords();
    void differsWithoutADifferenceInWords();

private:
    QTemporaryDir m_dir;
};

void TestComparePage::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("ORVEL_SETTINGS", m_dir.filePath(QStringLiteral("ORVEL.INI")).toLocal8Bit());
    qputenv("ORVEL_DATA_DIR", m_dir.filePath(QStringLiteral("data")).toLocal8Bit());
    QDir::setCurrent(m_dir.path()); // DATA.LOG lands here
}

void TestComparePage::stationsInWords()
{
    const QString log = m_dir.filePath(QStringLiteral("station.log"));
    TSimulatorProcess sim({"--stations", "1-4", "--silent", "3", "--lowercase", "4", "--no-pacing"},
                          log);
    QVERIFY(!sim.Device().isEmpty());
    qputenv("ORVEL_SERIAL_PORTS", sim.Device().toLocal8Bit());
    QFile ini(m_dir.filePath(QStringLiteral("ORVEL.INI")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(
        "[Nodes]\r\n1=Gate\r\n2=Field\r\n3=Hall\r\n4=Bell\r\n[SerialComm]\r\nComNumber=1\r\n");
    ini.close();
    Profile profile = *NewProfile(2002);
    profile.SetAllChimeHours();
    profile.Alarm(0, 1) = {true, QStringLiteral("08:00"), 2, false, QString()};
    Profile other = profile;
    other.Alarm(0, 1).Relay = true;
    other.SetChimeHour(3, false);

    const auto tickOnly = [](TTransmitWindow &window, QList<int> rows) {
        for (int k = 0; k < window.Stations()->rowCount(); ++k)
            window.Stations()->item(k, 0)->setCheckState(rows.contains(k) ? Qt::Checked
                                                                          : Qt::Unchecked);
    };
    QStringList errors;
    {
        TTransmitWindow loader(&other, [&](const QString &m) { errors << m; });
        loader.show();
        tickOnly(loader, {1});
        loader.SendButtonClick();
        loader.reject();
    }
    TTransmitWindow window(&profile, [&](const QString &m) { errors << m; });
    window.show();
    tickOnly(window, {0, 3});
    window.SendButtonClick();
    // The station answering in lower case failed its read-back.
    QVERIFY(window.LogListBox()->item(1)->text().contains(QStringLiteral("Bell 傳輸失敗")));
    for (int k = 0; k < 4; ++k)
        window.Stations()->item(k, 0)->setCheckState(Qt::Checked);
    QVERIFY(window.ComparePage()->CompareButton()->isEnabled());
    const auto writes = [&log] {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) ? file.readAll().count(" W ") : -1;
    };
    const qsizetype written = writes();
    // The note says which station among the ticked and which block, as a transmission's does.
    QStringList notes;
    QTimer spy;
    connect(&spy, &QTimer::timeout, [&] {
        if (auto *note = qobject_cast<TTransmitNote *>(QApplication::activeModalWidget()))
            notes << note->Message();
    });
    spy.start(1);
    window.ComparePage()->CompareButton()->click();
    spy.stop();
    // (The note is sampled: which blocks are seen depends on the machine's load.)
    const QRegularExpression counted(
        QStringLiteral("^站台 [1-4] / 4: 讀回第 [1-9] / 9 筆資料...$"));
    QVERIFY2(!notes.filter(counted).isEmpty(), qPrintable(notes.join(u'|')));
    QCOMPARE(window.PageControl()->currentWidget(), window.ComparePage());
    const QTreeWidget *results = window.ComparePage()->Results();
    QCOMPARE(results->topLevelItemCount(), 4);
    QCOMPARE(results->topLevelItem(0)->text(0), QStringLiteral("Gate (1): 存有這個計劃檔"));
    const QTreeWidgetItem *field = results->topLevelItem(1);
    QCOMPARE(field->text(0), QStringLiteral("Field (2): 和計劃檔有 2 處不同"));
    QCOMPARE(field->child(0)->text(0),
             QStringLiteral("工作日定時 08:00: 計劃檔是控制點關, 站台是控制點開"));
    QCOMPARE(field->child(1)->text(0), QStringLiteral("計劃檔在 3 時報時, 站台不報時"));
    QCOMPARE(results->topLevelItem(2)->text(0),
             QStringLiteral("Hall (3): 沒有讀完: 第 1 筆資料沒有回應"));
    // It holds the profile, and the page says why the transmission's read-back differed.
    const QTreeWidgetItem *bell = results->topLevelItem(3);
    QCOMPARE(bell->text(0), QStringLiteral("Bell (4): 存有這個計劃檔"));
    QCOMPARE(bell->childCount(), 1);
    QVERIFY(bell->child(0)->text(0).startsWith(QStringLiteral("站台以小寫字母寫十六進位數字")));
    QCOMPARE(results->topLevelItem(0)->childCount(), 0);
    QVERIFY(errors.isEmpty());
    QCOMPARE(writes(), written); // comparing writes nothing
}

void TestComparePage::differsWithoutADifferenceInWords()
{
    // A station whose differing block is no programme at all (a list of no times) has nothing to
    // compare in words: it differs, and the line below says what it holds, never "0 places".
    TComparePage page;
    TStationComparison station;
    station.Station = {QStringLiteral("1"), QStringLiteral("Gate")};
    station.Rooms.Blocks = QList<QByteArray>(9, QByteArray("FFFF"));
    station.Problems << QStringLiteral("工作日定時第 1 筆 \"0FFF\" 不是時間");
    page.ShowResults({station});
    const QTreeWidgetItem *gate = page.Results()->topLevelItem(0);
    QCOMPARE(gate->text(0), QStringLiteral("Gate (1): 和計劃檔不同"));
    QCOMPARE(gate->childCount(), 1);
}

QTEST_MAIN(TestComparePage)
#include "tst_comparepage.moc"
