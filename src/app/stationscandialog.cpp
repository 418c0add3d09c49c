/*
 * Searches a range of station numbers over the line and lists the answers, from which ticked
 * stations can be added to the settings. Start opens the line and runs the scan in a worker
 * thread. That thread touches no widget: it queues each result to the dialog's thread, where
 * OnAsked fills the table and OnFinished closes the search. The stop flag is shared by the dialog,
 * the line and the scan. The dialog owns both thread and line, and EndSearch waits for the thread
 * before it releases the line.
 */
#include "stationscandialog.h"

#include "line/lineopener.h"
#include "settings/settings.h"
#include "settings/settingskeys.h"
#include "transmission/settingsline.h"
#include "transmission/transmitrun.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

// Whether a row's station answered as a station does (kept on its number's item).
constexpr int LooksRightRole = Qt::UserRole;
// The number as an integer, so that rows are ordered by value: 9 comes before 10, which as text it
// would not.
constexpr int StationRole = Qt::UserRole + 1;

// The line of the settings: the gateway when their method is TCP/IP, else the remembered port.
std::unique_ptr<ILine> OpenSettingsLine(QString *error)
{
    const TSettingsLine chosen = LineFromSettings(AppSettings().Read());
    // No address means that the settings are incomplete. The gateway case has its own error text;
    // otherwise no port has been chosen yet.
    if (!chosen.Address) {
        *error =
            chosen.OverGateway
                ? chosen.Error
                : QCoreApplication::translate("TStationScanDialog",
                                              "還沒有選定通訊埠: 請先在「傳輸」視窗選擇通訊埠。");
        return nullptr;
    }
    std::unique_ptr<ILine> line = OpenLine(*chosen.Address, error);
    if (!line->IsOpen()) {
        if (error->isEmpty())
            *error = line->FailureText(); // one that opened and failed at once
        return nullptr;
    }
    return line;
}

QString DefaultDescription(int station)
{
    return QCoreApplication::translate("TStationScanDialog", "站台 %1").arg(station);
}

} // namespace

// An empty openLine stands for the line of the settings. A caller that passes its own decides
// which line is searched.
TStationScanDialog::TStationScanDialog(std::function<void(const QString &)> showError,
                                       QWidget *parent, LineOpener openLine)
    : QDialog(parent), m_showError(std::move(showError)),
      m_openLine(openLine ? std::move(openLine) : LineOpener(OpenSettingsLine))
{
    setObjectName(QStringLiteral("StationScanDialog"));
    setWindowTitle(tr("搜尋站台"));
    m_from = new QSpinBox(this);
    m_from->setObjectName(QStringLiteral("FromBox"));
    m_from->setRange(1, 254);
    m_to = new QSpinBox(this);
    m_to->setObjectName(QStringLiteral("ToBox"));
    m_to->setRange(1, 254);
    m_to->setValue(254);
    // The range stays a range: the other end follows.
    connect(m_from, &QSpinBox::valueChanged, m_to,
            [this](int from) { m_to->setValue(qMax(from, m_to->value())); });
    // With 10 to 20, setting the start to 30 pushes the end to 30. That change calls back here
    // with min(30, 30), which alters nothing, and as a spin box signals only real changes the two
    // do not chase each other.
    connect(m_to, &QSpinBox::valueChanged, m_from,
            [this](int to) { m_from->setValue(qMin(to, m_from->value())); });
    m_start = new QPushButton(tr("開始搜尋"), this);
    m_start->setObjectName(QStringLiteral("StartButton"));
    m_start->setDefault(true);
    m_stopButton = new QPushButton(tr("停止"), this);
    m_stopButton->setObjectName(QStringLiteral("StopButton"));
    connect(m_start, &QPushButton::clicked, this, &TStationScanDialog::Start);
    connect(m_stopButton, &QPushButton::clicked, this, &TStationScanDialog::Stop);

    auto *range = new QHBoxLayout;
    range->addWidget(new QLabel(tr("站號"), this));
    range->addWidget(m_from);
    range->addWidget(new QLabel(tr("到"), this));
    range->addWidget(m_to);
    range->addStretch();
    range->addWidget(m_start);
    range->addWidget(m_stopButton);

    auto *note = new QLabel(tr("向每個站號讀取一個位元組, 有回應的就是線路上的站台。"
                               "不會寫入任何站台。"),
                            this);
    note->setWordWrap(true);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ScanProgress"));
    m_progress->setFormat(QStringLiteral("%v / %m"));
    // Shows how many numbers the range holds until a search counts them.
    const auto showRange = [this] {
        // During a search the bar belongs to OnAsked, so a change of the range must not reset it.
        // Both ends count, hence the 1 added: 1 to 254 is 254 numbers.
        if (!Searching()) {
            m_progress->setRange(0, m_to->value() - m_from->value() + 1);
            m_progress->setValue(0);
        }
    };
    connect(m_from, &QSpinBox::valueChanged, m_progress, showRange);
    connect(m_to, &QSpinBox::valueChanged, m_progress, showRange);
    showRange();
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("ScanStatus"));
    m_status->setWordWrap(true);

    m_table = new QTableWidget(0, 4, this);
    m_table->setObjectName(QStringLiteral("ScanTable"));
    m_table->setHorizontalHeaderLabels({tr("站號"), tr("回應時間"), tr("結果"), tr("說明")});
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->horizontalHeader()->setSectionResizeMode(ResultColumn, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(DescriptionColumn, QHeaderView::Stretch);
    // Ticking a row arrives here as a changed item, and this is how the add button follows the
    // ticks.
    connect(m_table, &QTableWidget::itemChanged, this, &TStationScanDialog::UpdateButtons);

    m_add = new QPushButton(tr("加入站台清單"), this);
    m_add->setObjectName(QStringLiteral("AddButton"));
    m_add->setToolTip(tr("把勾選的站台和它們的說明加入「選項」的站台清單"));
    connect(m_add, &QPushButton::clicked, this, &TStationScanDialog::AddToList);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->addButton(m_add, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(range);
    layout->addWidget(note);
    layout->addWidget(m_progress);
    layout->addWidget(m_status);
    layout->addWidget(m_table, 1);
    layout->addWidget(buttons);
    resize(520, 420);
    m_status->setText(tr("選好站號的範圍後按「開始搜尋」。"));
    UpdateButtons();
}

TStationScanDialog::~TStationScanDialog()
{
    // The worker uses m_stop, the line and this dialog, so it has to end before any of them is
    // destroyed.
    m_stop = 1;
    EndSearch();
}

void TStationScanDialog::EndSearch()
{
    // The thread goes first because it still uses the line. Both parts check for null, so a second
    // call, as when OnFinished arrives after the dialog was closed, does nothing.
    if (m_thread) {
        m_thread->wait(); // the line's wait ends within 50 ms of a stop
        delete m_thread;
        m_thread = nullptr;
    }
    if (m_line)
        m_line->Close();
    m_line.reset();
}

void TStationScanDialog::Start()
{
    if (Searching())
        return;
    QString error;
    m_line = m_openLine(&error);
    // The opener may return no line at all or one that is not open. Either way nothing has been
    // started, and the table keeps the rows of the previous search.
    if (!m_line || !m_line->IsOpen()) {
        m_line.reset();
        m_status->setText(error);
        m_showError(error);
        return;
    }
    // Cleared before the thread starts, since a flag left from an earlier stop would end the new
    // search at once.
    m_stop = 0;
    m_found = 0;
    m_table->setRowCount(0);
    const int from = m_from->value();
    const int to = m_to->value();
    m_progress->setRange(0, to - from + 1);
    m_progress->setValue(0);
    m_status->setText(tr("經由 %1 詢問站號 %2 到 %3...").arg(m_line->Name()).arg(from).arg(to));
    // The line gets the same flag as the scan, so that a stop also cuts short a wait for an
    // answer.
    m_line->SetStopFlag(&m_stop);
    // The range is captured by value, so the worker does not read the spin boxes. The line is lent
    // as a plain pointer and stays owned by the dialog.
    m_thread = QThread::create([this, line = m_line.get(), from, to] {
        const TScanResult result = ScanStations(
            *line, from, to,
            [this](int station, const TScanAnswer *answer) {
                // The answer is copied because the queued call runs later, when the pointer may no
                // longer be valid. A null pointer, no answer from that number, becomes an empty
                // optional.
                const std::optional<TScanAnswer> copy =
                    answer ? std::optional<TScanAnswer>(*answer) : std::nullopt;
                // Queued and not blocking: EndSearch waits for this thread from the dialog's
                // thread, and a blocking call would then leave each waiting for the other.
                QMetaObject::invokeMethod(
                    this, [this, station, copy] { OnAsked(station, copy); }, Qt::QueuedConnection);
            },
            &m_stop);
        // Calls queued from one thread to the same object arrive in order, so the results queued
        // before this one are in the table when OnFinished runs.
        QMetaObject::invokeMethod(
            this, [this, result] { OnFinished(result); }, Qt::QueuedConnection);
    });
    m_thread->start();
    UpdateButtons();
}

void TStationScanDialog::Stop()
{
    // Sets the flag and returns at once. The worker notices it, and the OnFinished it queues does
    // the tidying and writes the status.
    m_stop = 1;
}

void TStationScanDialog::reject()
{
    // Closing the dialog ends the search here and waits for it, so no thread goes on using the
    // line behind a hidden window.
    m_stop = 1;
    EndSearch();
    UpdateButtons();
    QDialog::reject();
}

void TStationScanDialog::OnAsked(int station, const std::optional<TScanAnswer> &answer)
{
    // With a range from 10, station 12 sets the bar to 3. The maximum keeps the bar from running
    // back when a lower number is reported after a higher one.
    m_progress->setValue(qMax(m_progress->value(), station - m_from->value() + 1));
    if (answer) {
        AddRow(*answer);
        // The flag adds 1 or 0: an answer unlike a station's gets a row but is not counted as
        // found.
        m_found += answer->LooksRight;
    }
    // Names the number asked next, capped at the end of the range: after 12 it shows 13. Results
    // still queued after a stop leave the status text alone.
    if (Searching() && m_stop == 0)
        m_status->setText(tr("經由 %1 詢問站號 %2... 已找到 %3 個站台")
                              .arg(m_line ? m_line->Name() : QString())
                              .arg(qMin(station + 1, m_to->value()))
                              .arg(m_found));
}

void TStationScanDialog::OnFinished(const TScanResult &result)
{
    // The worker queues this call as its last act, so the wait inside is short.
    EndSearch();
    UpdateButtons(); // before any message: the search is over as the message says
    const int found = int(result.Found().size());
    // From 10 with 5 numbers asked, the text says 10 to 14. The maximum keeps the end from falling
    // below the start when none was asked.
    if (result.Interrupted) {
        m_status->setText(tr("已停止: 問過站號 %1 到 %2, 找到 %3 個站台。")
                              .arg(result.From)
                              .arg(result.From + qMax(0, result.Asked - 1))
                              .arg(found));
    } else if (result.PortFailed) {
        m_status->setText(result.Failure);
    } else if (found == 0) {
        m_status->setText(tr("站號 %1 到 %2 沒有找到站台: 請確認通訊埠、接線和站台的電源。")
                              .arg(result.From)
                              .arg(result.To));
    } else {
        m_status->setText(
            tr("搜尋完畢: 站號 %1 到 %2 找到 %3 個站台。勾選要加入站台清單的站台, 輸入說明, "
               "再按「加入站台清單」。")
                .arg(result.From)
                .arg(result.To)
                .arg(found));
    }
    // Sent before the error message, so listeners hear of the end without waiting for the user to
    // answer it.
    emit Finished();
    if (result.PortFailed)
        m_showError(result.Failure);
}

void TStationScanDialog::AddRow(const TScanAnswer &answer)
{
    // Each item put into the row would otherwise trigger UpdateButtons, which reads the number
    // item of every row and would meet a row without one. MarkListed updates the buttons once the
    // row is filled.
    const QSignalBlocker block(m_table);
    int row = 0;
    // Finds the place that keeps the rows in order of number: with 3 and 9 listed, 5 goes in at
    // row 1. An answer that comes late still lands where it belongs.
    while (row < m_table->rowCount() &&
           m_table->item(row, NumberColumn)->data(StationRole).toInt() < answer.Station)
        ++row;
    m_table->insertRow(row);
    auto *number = new QTableWidgetItem(QString::number(answer.Station));
    number->setData(StationRole, answer.Station);
    number->setData(LooksRightRole, answer.LooksRight);
    number->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    auto *time = new QTableWidgetItem(answer.Late ? tr("%1 ms (晚到)").arg(answer.Ms)
                                                  : tr("%1 ms").arg(answer.Ms));
    time->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    auto *result = new QTableWidgetItem(
        answer.LooksRight ? tr("站台") : tr("不像站台的回應: %1").arg(answer.Problem));
    result->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    auto *description =
        new QTableWidgetItem(answer.LooksRight ? DefaultDescription(answer.Station) : QString());
    description->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // Only these rows get a tick box and an editable description. The others have no check state,
    // which reads as unchecked, so AddToList passes them by.
    if (answer.LooksRight) {
        number->setFlags(number->flags() | Qt::ItemIsUserCheckable);
        number->setCheckState(Qt::Checked);
        description->setFlags(description->flags() | Qt::ItemIsEditable);
    }
    m_table->setItem(row, NumberColumn, number);
    m_table->setItem(row, TimeColumn, time);
    m_table->setItem(row, ResultColumn, result);
    m_table->setItem(row, DescriptionColumn, description);
    MarkListed();
}

void TStationScanDialog::MarkListed()
{
    const QSignalBlocker block(m_table);
    const QList<TStation> nodes = StationsFromNodes(Settings::ReadNodeLines(AppSettings().Read()));
    for (int row = 0; row < m_table->rowCount(); ++row) {
        QTableWidgetItem *number = m_table->item(row, NumberColumn);
        if (!number->data(LooksRightRole).toBool())
            continue;
        for (const TStation &node : nodes) {
            if (!SameStationKey(node.Key, number->text()))
                continue;
            // The flags are replaced as a whole, which takes the tick box's use away, and the
            // empty check state below removes the box itself. The description becomes the listed
            // one and can no longer be edited here.
            number->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            number->setData(Qt::CheckStateRole, QVariant()); // nothing to add
            m_table->item(row, ResultColumn)->setText(tr("站台, 已在站台清單中"));
            QTableWidgetItem *description = m_table->item(row, DescriptionColumn);
            description->setText(node.Description);
            description->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            break;
        }
    }
    UpdateButtons();
}

void TStationScanDialog::AddToList()
{
    QList<QPair<QString, QString>> added;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QTableWidgetItem *number = m_table->item(row, NumberColumn);
        if (number->checkState() != Qt::Checked)
            continue;
        // simplified() trims the ends and joins inner white space, so "  Hall   2 " is stored as
        // "Hall 2". A description left blank gets the default text with the station's number.
        QString description = m_table->item(row, DescriptionColumn)->text().simplified();
        if (description.isEmpty())
            description = DefaultDescription(number->data(StationRole).toInt());
        added.append({number->text(), description});
    }
    if (added.isEmpty())
        return;
    QString error;
    int count = 0;
    const bool written = AppSettings().Change(
        [&](TIniFile &ini) {
            // The entries are read inside the change that writes them, not taken from the table,
            // so what others have stored meanwhile is kept. The count covers real additions: of
            // three ticked with one listed meanwhile, it says 2.
            QList<QPair<QString, QString>> nodes = Settings::ReadNodeEntries(ini);
            for (const auto &station : added) {
                // Another window or program may have listed it meanwhile: never twice.
                if (std::any_of(nodes.begin(), nodes.end(), [&station](const auto &node) {
                        return SameStationKey(node.first, station.first);
                    }))
                    continue;
                nodes.append(station);
                ++count;
            }
            return Settings::WriteNodes(ini, nodes);
        },
        &error);
    // After a failed write the ticks and typed descriptions stay as they are, and the button can
    // be pressed again.
    if (!written) {
        m_showError(error.isEmpty() ? tr("站台清單無法寫入設定檔。") : error);
        return;
    }
    // Reads the list back from the settings, so the added rows lose their ticks and the add button
    // goes grey.
    MarkListed();
    m_status->setText(tr("已把 %1 個站台加入「選項」的站台清單。").arg(count));
}

void TStationScanDialog::UpdateButtons()
{
    // Derives every button from the present state, so it has to be called after each change of
    // that state. It expects a number item in each row.
    const bool searching = Searching();
    m_start->setEnabled(!searching);
    m_stopButton->setEnabled(searching);
    m_from->setEnabled(!searching);
    m_to->setEnabled(!searching);
    bool ticked = false;
    for (int row = 0; row < m_table->rowCount(); ++row)
        ticked = ticked || m_table->item(row, NumberColumn)->checkState() == Qt::Checked;
    m_add->setEnabled(!searching && ticked);
}
