/*
 * Lets the user choose a station and a year, then reads that station over the configured line and
 * turns the blocks into a profile. The reading blocks, so it runs in a thread of its own while a
 * local event loop keeps the progress note painted. The function returns only when that thread has
 * ended, and a failure before decoding leaves the outcome without a profile.
 */
#include "stationreaddialog.h"

#include "editor/dialogs.h"
#include "line/lineopener.h"
#include "programme/stationreading.h"
#include "settings/settings.h"
#include "settings/settingskeys.h"
#include "transmission/settingsline.h"
#include "transmission/stationreader.h"
#include "transmit/transmitnote.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>

TStationReadDialog::TStationReadDialog(int year, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("StationReadDialog"));
    setWindowTitle(tr("從站台讀回"));
    m_station = new QComboBox(this);
    m_station->setObjectName(QStringLiteral("StationBox"));
    m_station->setEditable(true); // a station not in the list is typed by its number
    // Entries whose key is not valid are left out. The key travels as item data, because the shown
    // text joins it with the description.
    for (const TStation &station : StationsFromNodes(Settings::ReadNodeLines(AppSettings().Read())))
        if (ValidStationKey(station.Key))
            m_station->addItem(QStringLiteral("%1 (%2)").arg(station.Description, station.Key),
                               station.Key);
    m_year = new QSpinBox(this);
    m_year->setObjectName(QStringLiteral("YearBox"));
    // The range comes before the value, since a spin box clamps what it is given to the range it
    // has at that moment.
    m_year->setRange(MinPlanYear, MaxPlanYear);
    m_year->setValue(year);
    auto *note = new QLabel(tr("站台不存年份: 它的日期當作這一年的日期讀入。"
                               "站台也不存備註、定時說明與音效名稱。"),
                            this);
    note->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("讀取"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *form = new QFormLayout(this);
    form->addRow(tr("站台:"), m_station);
    form->addRow(tr("年份:"), m_year);
    form->addRow(note);
    form->addRow(buttons);
}

TStation TStationReadDialog::Station() const
{
    // The text is looked up rather than the current index, which can still point to a list entry
    // after something else was typed. Text that matches no entry serves as both key and
    // description.
    const int index = m_station->findText(m_station->currentText());
    if (index >= 0)
        return {m_station->itemData(index).toString(), m_station->itemText(index), true};
    const QString typed = m_station->currentText().trimmed();
    return {typed, typed, true};
}

int TStationReadDialog::Year() const
{
    return m_year->value();
}

void TStationReadDialog::accept()
{
    // An invalid key keeps the dialog open with the focus on the station, so an accepted dialog
    // always has a valid one.
    if (!ValidStationKey(Station().Key)) {
        Dialogs().Error(this, windowTitle(), InvalidStationKeyMessage(Station().Key));
        m_station->setFocus();
        return;
    }
    QDialog::accept();
}

TStationReadOutcome ReadStationIntoProfile(const TStation &station, int year, QWidget *parent)
{
    TStationReadOutcome outcome;
    const TSettingsLine chosen = LineFromSettings(AppSettings().Read());
    if (!chosen.Address) {
        outcome.error =
            chosen.OverGateway
                ? chosen.Error
                : QCoreApplication::translate("TStationReadDialog",
                                              "還沒有選定通訊埠: 請先在「傳輸」視窗選擇通訊埠。");
        return outcome;
    }
    QString error;
    const std::unique_ptr<ILine> line = OpenLine(*chosen.Address, &error);
    if (!line->IsOpen()) {
        outcome.error = error.isEmpty() ? line->FailureText() : error;
        return outcome;
    }
    auto *note = new TTransmitNote(parent);
    note->show();
    note->ShowStation(station.Description);
    TStationRooms rooms;
    QEventLoop wait;
    // The thread uses this function's locals by reference, which holds because the function waits
    // for it below. Each progress call blocks the thread until the note has been updated, so the
    // event loop must be running meanwhile or both sides would wait for each other.
    QThread *run = QThread::create([&] {
        rooms = ReadStationRooms(*line, StationNumber(station.Key), [note](int block) {
            QMetaObject::invokeMethod(
                note, [note, block] { note->ShowProgress(BlockProgressText(false, block, 1, 1)); },
                Qt::BlockingQueuedConnection);
        });
    });
    // Connected before the start so that the end cannot be missed. The quit is queued to this
    // thread, so even a reading that ends before exec() still ends the loop.
    QObject::connect(run, &QThread::finished, &wait, &QEventLoop::quit);
    run->start();
    wait.exec(); // painted meanwhile; the note keeps input away
    // finished is emitted shortly before the thread has really ended, and a QThread must not be
    // deleted while it runs.
    run->wait();
    delete run;
    note->Finish();
    delete note;
    line->Close();
    // A partial reading is dropped whole instead of becoming a profile with gaps.
    if (!rooms.Complete()) {
        outcome.error = QCoreApplication::translate("TStationReadDialog", "%1 沒有讀完: %2")
                            .arg(station.Description, rooms.Failure);
        return outcome;
    }
    const TStationProgramme held = DecodeStationBlocks(rooms.Blocks, year);
    outcome.problems = held.Problems;
    outcome.profile = ProfileFromStation(held, year, &outcome.error);
    return outcome;
}
