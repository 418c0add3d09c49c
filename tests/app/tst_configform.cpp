#include "app/configform.h"
#include "app/soundnamespage.h"
#include "profile/profile.h"
#include "transmission/transmitrun.h"

#include "support/scripteddialogs.h"
#include "support/testfiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Types as a keyboard does: each key to whatever has the focus then.
void Type(const QString &text)
{
    for (const QChar c : text)
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
}

} // namespace

class TestConfigForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void noSettingsFile();
    void okWithoutChange();
    void cancelTouchesNothing();
    void ports_data();
    void ports();
    void gatewayHost();
    void rtsDirection();
    void missingDescription();
    void repeatedKeyInFile();
    void typedKeys();
    void keysAndClicksInTheStationList();
    void repeatedNumberStaysTyped();
    void refusedNumberStaysTyped_data();
    void refusedNumberStaysTyped();
    void invalidKeyInFile();
    void rowCommands();
    void stationButtons();
    void stationButtonsByAccessKeys();
    void keyboardLeavesTheStationList();
    void soundNames();
    void removingAUsedSoundNameAsks();
    void failedWriteKeepsTheDialogOpen();

private:
    void Write(const QByteArray &content);
    std::unique_ptr<TConfigForm> Show();
    // The station page shown, the dialog active and the first cell current with the focus; null
    // when the dialog never became active.
    static QTableWidget *FocusStationList(TConfigForm &form);
    QTemporaryDir m_dir;
    QString m_ini;
    QStringList m_errors;
};

void TestConfigForm::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_ini = m_dir.filePath(QStringLiteral("ORVEL.INI"));
}

void TestConfigForm::init()
{
    qputenv("ORVEL_SETTINGS", m_ini.toLocal8Bit());
    QFile::remove(m_ini);
    m_errors.clear();
}

void TestConfigForm::Write(const QByteArray &content)
{
    QFile file(m_ini);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

std::unique_ptr<TConfigForm> TestConfigForm::Show()
{
    auto form = std::make_unique<TConfigForm>([this](const QString &m) { m_errors << m; });
    form->show();
    return form;
}

void TestConfigForm::noSettingsFile()
{
    auto form = Show();
    QCOMPARE(form->windowTitle(), QStringLiteral("設定"));
    QCOMPARE(form->FormatRadioGroup()->checkedId(), 0);
    QCOMPARE(form->FormatRadioGroup()->checkedButton()->text(), QStringLiteral("24小時制"));
    QCOMPARE(form->MethodRadioGroup()->checkedButton()->text(), QStringLiteral("串列"));
    QCOMPARE(form->PortEdit()->text(), QStringLiteral("5001"));
    QCOMPARE(form->NodesValueListEditor()->rowCount(), 1); // one blank row to type into
    form->accept();
    QVERIFY(!form->isVisible());
    QCOMPARE(
        ReadAll(m_ini),
        QByteArray("[System]\r\nTimeFormat=24\r\nSerialTransmit=1\r\n[TCPIP]\r\nTcpPort=5001\r\n"));
    QCOMPARE(form->TimeFormat(), 0);
}

void TestConfigForm::okWithoutChange()
{
    Write("; "
          "kept\r\n[Nodes]\r\n7=Gate\r\n3=Field\r\n[System]\r\nTimeFormat=12\r\nSerialTransmit="
          "0x0\r\n[TCPIP]\r\nTcpPort=abc\r\n");
    auto form = Show();
    QCOMPARE(form->FormatRadioGroup()->checkedId(), 1);
    QCOMPARE(form->MethodRadioGroup()->checkedId(), 1);
    QCOMPARE(form->PortEdit()->text(), QStringLiteral("abc")); // shown as it stands
    form->accept();
    QCOMPARE(
        ReadAll(m_ini),
        QByteArray(
            "; kept\r\n[System]\r\nTimeFormat=12\r\nSerialTransmit=0\r\n[TCPIP]\r\nTcpPort=5001\r\n"
            "[Nodes]\r\n7=Gate\r\n3=Field\r\n"));
    QCOMPARE(form->TimeFormat(), 1);
}

void TestConfigForm::cancelTouchesNothing()
{
    const QByteArray content = "[System]\r\nTimeFormat=24\r\n[Nodes]\r\n1=A\r\n";
    Write(content);
    auto form = Show();
    form->FormatRadioGroup()->button(1)->setChecked(true);
    form->PortEdit()->setText(QStringLiteral("80"));
    form->NodesValueListEditor()->item(0, 1)->setText(QStringLiteral("changed"));
    form->reject();
    QCOMPARE(ReadAll(m_ini), content);
}

void TestConfigForm::ports_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("empty") << "" << QByteArray("TcpPort=5001");
    QTest::newRow("70000") << "70000" << QByteArray("TcpPort=70000");
    QTest::newRow("80") << "80" << QByteArray("TcpPort=80");
}

void TestConfigForm::ports()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, stored);
    auto form = Show();
    form->PortEdit()->clear();
    QTest::keyClicks(form->PortEdit(), typed + QStringLiteral("x-"));
    QCOMPARE(form->PortEdit()->text(), typed); // digits only
    form->accept();
    QVERIFY(ReadAll(m_ini).contains(stored + "\r\n"));
}

void TestConfigForm::gatewayHost()
{
    Write("[TCPIP]\r\nTcpHost=gw-old\r\n");
    auto form = Show();
    QCOMPARE(form->HostEdit()->text(), QStringLiteral("gw-old"));
    QVERIFY(!form->HostEdit()->isEnabled()); // the method is serial
    form->MethodRadioGroup()->button(1)->click();
    QVERIFY(form->HostEdit()->isEnabled());
    form->HostEdit()->clear();
    QTest::keyClicks(form->HostEdit(), QStringLiteral("192.168.1.50 /"));
    QCOMPARE(form->HostEdit()->text(), QStringLiteral("192.168.1.50")); // no spaces, no slashes
    form->accept();
    const QByteArray ini = ReadAll(m_ini);
    QVERIFY2(ini.contains("SerialTransmit=0\r\n") && ini.contains("TcpHost=192.168.1.50\r\n"),
             ini.constData());
    form = Show();
    form->MethodRadioGroup()->button(0)->click();
    QVERIFY(!form->HostEdit()->isEnabled());
    QCOMPARE(form->HostEdit()->text(), QStringLiteral("192.168.1.50")); // kept for the next time
}

void TestConfigForm::rtsDirection()
{
    // An adapter that switches by itself, as the file says; ticked again, the program switches.
    Write("[SerialComm]\r\nComNumber=3\r\nRtsDirection=0\r\n");
    auto form = Show();
    QVERIFY(!form->RtsDirectionCheck()->isChecked());
    form->RtsDirectionCheck()->setChecked(true);
    form->accept();
    QVERIFY(ReadAll(m_ini).contains("[SerialComm]\r\nComNumber=3\r\nRtsDirection=1\r\n"));
    // A file without the key: the program switches, and OK adds nothing.
    Write("[System]\r\nTimeFormat=24\r\nSerialTransmit=1\r\n[TCPIP]\r\nTcpPort=5001\r\n");
    auto again = Show();
    QVERIFY(again->RtsDirectionCheck()->isChecked());
    again->accept();
    QVERIFY(!ReadAll(m_ini).contains("RtsDirection"));
}

void TestConfigForm::missingDescription()
{
    Write("[Nodes]\r\n12=\r\n");
    auto form = Show();
    QCOMPARE(form->NodesValueListEditor()->item(0, 0)->text(), QStringLiteral("12"));
    QCOMPARE(form->NodesValueListEditor()->item(0, 1)->text(), QString());
    form->accept();
    QVERIFY(
        ReadAll(m_ini).contains("[Nodes]\r\n12=\xa5\xbc\xa9\x52\xa6\x57\r\n")); // 未命名 in Big5
}

void TestConfigForm::repeatedKeyInFile()
{
    Write("[Nodes]\r\n1=A\r\n2=B\r\n1=C\r\n3=D\r\n");
    auto form = Show();
    QCOMPARE(m_errors, QStringList{QStringLiteral("A key with the name of \"1\" already exists")});
    QTableWidget *nodes = form->NodesValueListEditor();
    QCOMPARE(nodes->rowCount(), 4); // every station, the repeat marked, none lost
    QCOMPARE(form->RepeatedRows(), (QList<int>{0, 2}));
    form->accept(); // refused while a number is repeated
    QVERIFY(form->isVisible());
    QCOMPARE(m_errors.size(), 2);
    QCOMPARE(ReadAll(m_ini), QByteArray("[Nodes]\r\n1=A\r\n2=B\r\n1=C\r\n3=D\r\n"));
    nodes->item(2, 0)->setText(QStringLiteral("4"));
    form->accept();
    QVERIFY(!form->isVisible());
    QVERIFY(
        ReadAll(m_ini).endsWith("[Nodes]\r\n1=A\r\n2=B\r\n4=C\r\n3=D\r\n")); // C kept its own text
}

void TestConfigForm::typedKeys()
{
    Write("[Nodes]\r\n1=A\r\n2=B\r\n");
    auto form = Show();
    QTableWidget *nodes = form->NodesValueListEditor();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    nodes->setCurrentCell(1, 0);
    nodes->editItem(nodes->item(1, 0));
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("a=b"));
    QCOMPARE(editor->text(), QStringLiteral("ab"));
    QTRY_COMPARE(m_errors, QStringList{QStringLiteral("Key may not contain equals sign (\"=\")")});
    editor->setText(QStringLiteral("1"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(m_errors.size(), 2);
    QCOMPARE(m_errors.last(), QStringLiteral("A key with the name of \"1\" already exists"));
    QCOMPARE(nodes->item(1, 0)->text(), QStringLiteral("2")); // the refused number is not taken
}

QTableWidget *TestConfigForm::FocusStationList(TConfigForm &form)
{
    QTableWidget *nodes = form.NodesValueListEditor();
    form.PageControl()->setCurrentIndex(1); // 傳輸
    if (!QTest::qWaitForWindowActive(&form))
        return nullptr;
    nodes->setFocus();
    nodes->setCurrentCell(0, 0);
    return nodes;
}

void TestConfigForm::keysAndClicksInTheStationList()
{
    // Number, Tab, description, Enter, Down to a new blank row, a click into that row's
    // description: the blank row stays while it is current and goes once it is left.
    auto form = Show();
    QTableWidget *nodes = FocusStationList(*form);
    QVERIFY(nodes);
    Type(QStringLiteral("1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    Type(QStringLiteral("Gate"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(nodes->item(0, 1) && nodes->item(0, 1)->text() == QStringLiteral("Gate"));
    QTest::keyClick(nodes, Qt::Key_Down);
    QCOMPARE(nodes->rowCount(), 2);
    QCOMPARE(nodes->currentRow(), 1);
    QTest::mouseClick(nodes->viewport(), Qt::LeftButton, {},
                      nodes->visualRect(nodes->model()->index(1, 1)).center());
    QTest::qWait(20);
    QCOMPARE(nodes->rowCount(), 2);
    QCOMPARE(nodes->currentRow(), 1);
    QTest::mouseClick(nodes->viewport(), Qt::LeftButton, {},
                      nodes->visualRect(nodes->model()->index(1, 0)).center());
    QTest::mouseClick(nodes->viewport(), Qt::LeftButton, {},
                      nodes->visualRect(nodes->model()->index(0, 1)).center());
    QTRY_COMPARE(nodes->rowCount(), 1);
    form->accept();
    QVERIFY(ReadAll(m_ini).endsWith("[Nodes]\r\n1=Gate\r\n"));
    QVERIFY(m_errors.isEmpty());
}

void TestConfigForm::repeatedNumberStaysTyped()
{
    Write("[Nodes]\r\n1=A\r\n");
    auto form = Show();
    QTableWidget *nodes = FocusStationList(*form);
    QVERIFY(nodes);
    QTest::keyClick(nodes, Qt::Key_Down);
    Type(QStringLiteral(" 1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_COMPARE(m_errors,
                 QStringList{QStringLiteral("A key with the name of \"1\" already exists")});
    // The focus is back in the refused cell with the text as it was typed.
    QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
    QCOMPARE(qobject_cast<QLineEdit *>(QApplication::focusWidget())->text(), QStringLiteral(" 1"));
    QCOMPARE(nodes->currentRow(), 1);
    QCOMPARE(nodes->currentColumn(), 0);
    QVERIFY(!nodes->item(1, 0) || nodes->item(1, 0)->text().isEmpty());
    Type(QStringLiteral("2")); // the text stands selected: typing replaces it
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(nodes->item(1, 0) && nodes->item(1, 0)->text() == QStringLiteral("2"));
    QCOMPARE(m_errors.size(), 1);
}

void TestConfigForm::refusedNumberStaysTyped_data()
{
    // Station 1 is listed; a new row gets the typed number.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    for (const char *typed : {"300", "abc999", "0", "255", "FF", "-1", "4294967297", "1a"})
        QTest::newRow(typed) << typed << InvalidStationKeyMessage(QString::fromLatin1(typed));
    QTest::newRow("01 is station 1") << "01"
                                     << "A key with the name of \"01\" already exists";
}

void TestConfigForm::refusedNumberStaysTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Write("[Nodes]\r\n1=A\r\n");
    auto form = Show();
    QTableWidget *nodes = FocusStationList(*form);
    QVERIFY(nodes);
    QTest::keyClick(nodes, Qt::Key_Down);
    Type(typed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(m_errors, QStringList{message});
    // Back in the refused cell with the text to correct; the number is not taken.
    QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
    QCOMPARE(qobject_cast<QLineEdit *>(QApplication::focusWidget())->text(), typed);
    QVERIFY(!nodes->item(1, 0) || nodes->item(1, 0)->text().isEmpty());
    Type(QStringLiteral("254"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(nodes->item(1, 0) && nodes->item(1, 0)->text() == QStringLiteral("254"));
    QCOMPARE(m_errors.size(), 1);
}

void TestConfigForm::invalidKeyInFile()
{
    // Keys edited by hand into the file: loaded, marked, said; OK waits until they are mended.
    const QByteArray file = "[Nodes]\r\n1=A\r\n300=B\r\nabc999=C\r\n";
    Write(file);
    auto form = Show();
    QCOMPARE(m_errors, QStringList{InvalidStationKeyMessage(QStringLiteral("300"))});
    QTableWidget *nodes = form->NodesValueListEditor();
    QCOMPARE(form->InvalidRows(), (QList<int>{1, 2}));
    QCOMPARE(nodes->item(2, 0)->toolTip(), InvalidStationKeyMessage(QStringLiteral("abc999")));
    form->accept();
    QVERIFY(form->isVisible());
    QCOMPARE(ReadAll(m_ini), file);
    nodes->item(1, 0)->setText(QStringLiteral("30"));
    form->accept();
    QVERIFY(form->isVisible()); // abc999 still
    QCOMPARE(m_errors.last(), InvalidStationKeyMessage(QStringLiteral("abc999")));
    nodes->item(2, 0)->setText(QStringLiteral("99"));
    form->accept();
    QVERIFY(!form->isVisible());
    QVERIFY(ReadAll(m_ini).endsWith("[Nodes]\r\n1=A\r\n30=B\r\n99=C\r\n"));
}

void TestConfigForm::rowCommands()
{
    Write("[Nodes]\r\n1=A\r\n2=B\r\n");
    auto form = Show();
    QTableWidget *nodes = form->NodesValueListEditor();
    nodes->setCurrentCell(1, 1);
    form->AddRowAfterLast();
    QCOMPARE(nodes->rowCount(), 3);
    form->AddRowAfterLast(); // the new row has no number yet: no further row
    QCOMPARE(nodes->rowCount(), 3);
    nodes->setCurrentCell(0, 0); // leaving the blank row removes it, once it is left
    QTRY_COMPARE(nodes->rowCount(), 2);
    nodes->setCurrentCell(0, 0);
    form->DeleteRow();
    QCOMPARE(nodes->rowCount(), 1);
    QCOMPARE(nodes->item(0, 0)->text(), QStringLiteral("2"));
}

void TestConfigForm::stationButtons()
{
    // On a first start the page says what a row is; 新增 gives a row to type the number into at
    // once, 刪除 and the Delete key remove the current station; OK writes what is left.
    auto form = Show();
    QTableWidget *nodes = FocusStationList(*form);
    QVERIFY(nodes);
    bool hinted = false;
    for (const QLabel *label : nodes->parentWidget()->findChildren<QLabel *>())
        hinted = hinted || (label->isVisible() && label->text().contains(QStringLiteral("站號")));
    QVERIFY(hinted);
    Type(QStringLiteral("1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::mouseClick(form->AddStationButton(), Qt::LeftButton);
    QCOMPARE(nodes->rowCount(), 2);
    QCOMPARE(nodes->currentRow(), 1);
    Type(QStringLiteral("2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::mouseClick(form->AddStationButton(), Qt::LeftButton);
    QCOMPARE(nodes->rowCount(), 3);
    QCOMPARE(nodes->currentRow(), 2);
    QCOMPARE(QApplication::focusWidget(), nodes);
    QTest::mouseClick(form->DeleteStationButton(), Qt::LeftButton); // the new blank row
    QCOMPARE(nodes->rowCount(), 2);
    QCOMPARE(QApplication::focusWidget(), nodes);
    nodes->setCurrentCell(0, 1);
    QTest::keyClick(nodes, Qt::Key_Delete); // station 1
    QCOMPARE(nodes->rowCount(), 1);
    QCOMPARE(nodes->item(0, 0)->text(), QStringLiteral("2"));
    form->accept();
    QVERIFY(!form->isVisible());
    const QByteArray written = ReadAll(m_ini);
    QVERIFY2(written.contains("[Nodes]\r\n2=") && !written.contains("1=") &&
                 !written.contains("3="),
             written.constData());
}

// Alt+N pressed while a number is being typed: the number stays in its row and a new row follows
// (the access key leaves the cell's editor open, unlike a click that takes the focus).
void TestConfigForm::stationButtonsByAccessKeys()
{
    auto form = Show();
    QTableWidget *nodes = FocusStationList(*form);
    QVERIFY(nodes);
    for (const QString &number : {QStringLiteral("1"), QStringLiteral("2")}) {
        const int rows = nodes->rowCount();
        Type(number);
        QVERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget())); // still being typed
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
        QTRY_COMPARE(nodes->rowCount(), rows + 1);
        QCOMPARE(nodes->item(rows - 1, 0)->text(), number);
        QCOMPARE(nodes->currentRow(), rows);
        QCOMPARE(QApplication::focusWidget(), nodes);
    }
    // Alt+D on a number being typed removes that row; the others stay.
    Type(QStringLiteral("3"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
    QTRY_COMPARE(nodes->rowCount(), 2);
    QCOMPARE(nodes->item(0, 0)->text(), QStringLiteral("1"));
    QCOMPARE(nodes->item(1, 0)->text(), QStringLiteral("2"));
    form->accept();
    QVERIFY2(ReadAll(m_ini).contains("[Nodes]\r\n1="), ReadAll(m_ini).constData());
}

void TestConfigForm::keyboardLeavesTheStationList()
{
    // Tab goes from cell to cell while a row is typed, but a keyboard is never held in the list:
    // Tab on the last cell goes on to 新增, and Ctrl+Tab turns the dialog's pages as it does
    // elsewhere in the dialog.
    Write("[Nodes]\r\n1=A\r\n2=B\r\n");
    auto form = Show();
    QTableWidget *nodes = FocusStationList(*form);
    QVERIFY(nodes);
    QTest::keyClick(nodes, Qt::Key_Tab);
    QCOMPARE(nodes->currentColumn(), 1);
    QTest::keyClick(nodes, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(form->PageControl()->currentIndex(), 2); // 傳輸 to 音效
    form->PageControl()->setCurrentIndex(1);
    nodes->setFocus();
    nodes->setCurrentCell(1, 1);
    QTest::keyClick(nodes, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->AddStationButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), nodes);
    QCOMPARE(nodes->currentRow(), 1);
}

void TestConfigForm::removingAUsedSoundNameAsks()
{
    Write("[Tone]\r\nbell=\r\nmusic=\r\n");
    Profile profile = *NewProfile(2002);
    profile.Alarm(dtHoliday, 4) = {true, QStringLiteral("07:30"), 1, false, QString()};
    profile.Alarm(dtWork, 2) = {false, QStringLiteral("08:00"), 1, false, QString()}; // silent
    auto form = Show();
    TSoundNamesPage *page = form->SoundNamesPage();
    page->SetUsesOf([&](int sound) {
        return SoundUseLines({{QStringLiteral("校園"), &profile}}, sound);
    });

    // The question as Qt shows it: it names the alarm, and Enter keeps the name.
    QString text, defaultButton;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        text = box->text();
        defaultButton = box->defaultButton()->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    page->RemoveLastClick();
    QCOMPARE(page->Names(), (QStringList{"bell", "music"}));
    QVERIFY2(text.contains(QStringLiteral("音效 1「music」")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("\n校園: 休假日 第 4 個鈴\n")), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("第 2 個鈴")));
    QCOMPARE(defaultButton, QMessageBox(QMessageBox::NoIcon, {}, {}, QMessageBox::Cancel)
                                .button(QMessageBox::Cancel)
                                ->text());

    TScriptedDialogs dialogs;
    dialogs.GoOn << true;
    page->RemoveLastClick();
    QCOMPARE(page->Names(), QStringList{"bell"});
    // A sound no active alarm plays goes without a question.
    page->RemoveLastClick();
    QCOMPARE(page->Names(), QStringList());
    QCOMPARE(dialogs.Calls.size(), 1);

    // A long list names a dozen alarms and counts the rest.
    for (int number = 1; number <= 14; ++number)
        profile.Alarm(dtWork, number) = {true, QStringLiteral("08:00"), 5, false, QString()};
    const QStringList lines = SoundUseLines({{QStringLiteral("校園"), &profile}}, 5);
    QCOMPARE(lines.size(), 13);
    QCOMPARE(lines.last(), QStringLiteral("還有 2 個定時"));
}

void TestConfigForm::failedWriteKeepsTheDialogOpen()
{
#ifdef Q_OS_LINUX
    const QString unwritable = QStringLiteral("/proc/version");
#else
    // A folder where the file would be: no file is written over it.
    const QString unwritable = m_dir.filePath(QStringLiteral("folder.ini"));
    QVERIFY(QDir().mkpath(unwritable));
#endif
    qputenv("ORVEL_SETTINGS", QFile::encodeName(unwritable));
    auto form = Show();
    form->accept();
    QVERIFY(form->isVisible());
    QCOMPARE(m_errors.size(), 1);
    QVERIFY2(m_errors.first().startsWith(QStringLiteral("無法寫入 ") +
                                         QDir::toNativeSeparators(unwritable)),
             qPrintable(m_errors.first()));
}

QTEST_MAIN(TestConfigForm)
#include "tst_configform.moc"

void TestConfigForm::soundNames()
{
    Write("[Tone]\r\nbell=1\r\n[Nodes]\r\n1=A\r\n");
    TScriptedDialogs dialogs;
    auto form = Show();
    TSoundNamesPage *page = form->SoundNamesPage();
    QCOMPARE(page->Names(), QStringList{QStringLiteral("bell")});
    dialogs.Inputs << QStringLiteral("BELL") << QStringLiteral("a=b") << QStringLiteral(" 音樂 ")
                   << QStringLiteral("😀") << QStringLiteral("siren");
    page->AddClick(); // the same name in other letters
    page->AddClick();
    page->AddClick();
    page->AddClick(); // no Big5 for it
    page->AddClick();
    QCOMPARE(page->Names(), (QStringList{"bell", "音樂", "siren"}));
    QCOMPARE(m_errors.size(), 3);
    QVERIFY(m_errors[0].contains(QStringLiteral("BELL")));
    QVERIFY(m_errors[2].contains(QStringLiteral("U+1F600")));
    page->NameList()->setCurrentRow(0);
    dialogs.Inputs << QStringLiteral("chime");
    page->RenameClick();
    page->RemoveLastClick();
    form->accept();
    QVERIFY(!form->isVisible());
    // The order is the sounds' numbers; a kept name keeps its value.
    QVERIFY(ReadAll(m_ini).contains("[Tone]\r\nchime=\r\n\xad\xb5\xbc\xd6=\r\n"));

    // Unchanged, the section is left as it stands, even with a name written twice by hand.
    Write("[Tone]\r\nbell=1\r\nBell=2\r\n");
    auto again = Show();
    again->accept();
    QVERIFY(ReadAll(m_ini).startsWith("[Tone]\r\nbell=1\r\nBell=2\r\n"));
}
