/*
 * Runs the transmit window: it lists the stations of the settings, opens the line, and sends the
 * profile, sets the clocks or compares what the stations hold. FormShow fills the model and opens
 * the line on the first show; after each change UpdateControls derives from m_running, the line,
 * the profile and the ticks what may be pressed. Sending and comparing work on a thread of their
 * own while a nested event loop keeps the window painted, and their reports come back through
 * TWindowReport. m_running bars a second action and closing until then. On closing, the line is
 * closed first and the choices are saved last.
 */
#include "transmitwindow.h"

#include "comparepage.h"
#include "historypage.h"
#include "transmitnote.h"

#include "line/lineopener.h"
#include "line/portnames.h"
#include "programme/sendcheck.h"
#include "settings/settings.h"
#include "settings/settingskeys.h"
#include "transmission/clocksync.h"
#include "transmission/transmithistory.h"
#include "transmission/transmitrun.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

QIcon StationIcon()
{
    QPixmap pixmap(32, 32);
    // Cleared first, since a new pixmap's pixels are undefined and would show around the cabinet.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A station: a cabinet with a bell.
    p.setPen(QPen(Qt::darkGray, 1.5));
    p.setBrush(QColor(0xE8, 0xE8, 0xE8));
    p.drawRoundedRect(QRectF(5, 3, 22, 26), 3, 3);
    p.setBrush(QColor(0xF0, 0xC0, 0x30));
    p.drawEllipse(QRectF(10, 8, 12, 12));
    p.setBrush(QColor(0x40, 0xA0, 0x40));
    p.drawEllipse(QRectF(14, 23, 4, 4));
    return QIcon(pixmap);
}

namespace {

// Reports of the run, made on the run's thread, carried out on the window's.
class TWindowReport : public ITransmitReport
{
public:
    // For calls from the run's thread only. Each report blocks until the window's thread has
    // carried it out, so that thread must be in an event loop; a report made on the window's own
    // thread would wait for itself for ever.
    TWindowReport(TTransmitNote *note, QListWidget *log) : m_note(note), m_log(log) {}
    // Each returns once the note shows the text.
    void ShowStation(const QString &station) override
    {
        QMetaObject::invokeMethod(
            m_note, [this, station] { m_note->ShowStation(station); },
            Qt::BlockingQueuedConnection);
    }
    void ShowProgress(const QString &text) override
    {
        QMetaObject::invokeMethod(
            m_note, [this, text] { m_note->ShowProgress(text); }, Qt::BlockingQueuedConnection);
    }
    void ClearLog() override
    {
        QMetaObject::invokeMethod(
            m_log, [this] { m_log->clear(); }, Qt::BlockingQueuedConnection);
    }
    void AddLogLine(const QString &line) override
    {
        QMetaObject::invokeMethod(
            m_log, [this, line] { m_log->addItem(line); }, Qt::BlockingQueuedConnection);
    }

private:
    TTransmitNote *m_note;
    QListWidget *m_log;
};

// The line as the run sees it, telling the note while the run waits for a station's answer.
class TWaitShowingLine : public ILine
{
public:
    // Passes every call on to the real line and adds only the countdown around RequestReply. It
    // owns neither the line nor the note, so both must outlive the run that uses it.
    TWaitShowingLine(ILine &line, TTransmitNote *note) : m_line(line), m_note(note) {}
    bool IsOpen() const override { return m_line.IsOpen(); }
    Sent SendFrame(const QByteArray &frame) override { return m_line.SendFrame(frame); }
    Reply RequestReply(const QByteArray &frame, QByteArray *data) override
    {
        // Called from the run's thread, this is queued and does not hold up the exchange. The
        // start and the stop are queued to the same object and so arrive in that order. The lambda
        // takes the note's pointer itself, so it does not reach back into this wrapper when it is
        // carried out.
        QMetaObject::invokeMethod(m_note,
                                  [note = m_note] { note->StartWait(TSerialLine::ReplyWaitMs); });
        const Reply reply = m_line.RequestReply(frame, data);
        QMetaObject::invokeMethod(m_note, [note = m_note] { note->StopWait(); });
        return reply;
    }
    QString FailureText() const override { return m_line.FailureText(); }
    TLineTrace &Trace() override { return m_line.Trace(); }
    void Flush(int timeoutMs) override { m_line.Flush(timeoutMs); }
    void Close() override { m_line.Close(); }
    void SetStopFlag(const std::atomic<int> *flag) override { m_line.SetStopFlag(flag); }
    QString Name() const override { return m_line.Name(); }
    bool OverNetwork() const override { return m_line.OverNetwork(); }

private:
    ILine &m_line;
    TTransmitNote *m_note;
};

} // namespace

// The profile is copied, so the caller's may change or go while the window is open; a null one
// leaves m_profile empty, and then only the clocks can be set. m_line starts with a line object so
// that IsOpen and Close can be called before anything has been opened.
TTransmitWindow::TTransmitWindow(const Profile *profile,
                                 std::function<void(const QString &)> showError, QWidget *parent)
    : QDialog(parent), m_profile(profile ? std::optional<Profile>(*profile) : std::nullopt),
      m_showError(std::move(showError)), m_line(std::make_unique<TSerialLine>())
{
    setObjectName(QStringLiteral("XmitForm"));
    setWindowTitle(tr("傳輸"));
    // Wide enough for the log's broadcast line, the comparison's sentences and the history's
    // columns without scrolling sideways; never larger than most of the screen.
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // Nine tenths of the screen's free area. With 1000 x 800 free the limit is 900 x 720 and the
    // window keeps 640 x 480; with 640 x 440 free it becomes 576 x 396.
    const QSize room = screen ? screen->availableGeometry().size() * 9 / 10 : QSize(640, 480);
    resize(QSize(640, 480).boundedTo(room));
    // What is sent where: the profile's caption and the port.
    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("InfoLabel"));
    m_info->setTextFormat(Qt::PlainText);
    m_info->setWordWrap(true);
    m_portButton = new QPushButton(tr("選擇通訊埠 (&P)..."), this);
    m_portButton->setObjectName(QStringLiteral("PortButton"));
    m_portButton->setAutoDefault(false);
    m_portButton->setToolTip(tr("選擇要使用的串列通訊埠或 TCP/IP 閘道器"));
    connect(m_portButton, &QPushButton::clicked, this, &TTransmitWindow::ChangePortClick);
    m_pages = new QTabWidget(this);
    // Both views show this one model, so a tick set in one is there in the other. Column 0 holds
    // the tick and, under UserRole, the station's key; column 1 only shows the key.
    m_stations = new QStandardItemModel(0, 2, this);
    m_stations->setHorizontalHeaderLabels({tr("說明"), tr("站號")});

    auto *views = new QStackedWidget(m_pages);
    m_iconView = new QListView(views);
    m_iconView->setObjectName(QStringLiteral("StationListView"));
    m_iconView->setViewMode(QListView::IconMode);
    m_iconView->setIconSize(QSize(32, 32));
    m_iconView->setMovement(QListView::Static);
    m_iconView->setResizeMode(QListView::Adjust);
    m_iconView->setGridSize(QSize(88, 64));
    m_iconView->setModel(m_stations);
    m_detailsView = new QTreeView(views);
    m_detailsView->setRootIsDecorated(false);
    m_detailsView->setModel(m_stations);
    views->addWidget(m_iconView);
    views->addWidget(m_detailsView);
    m_pages->addTab(views, tr("串列傳輸"));

    m_log = new QListWidget(m_pages);
    m_log->setObjectName(QStringLiteral("LogListBox"));
    m_log->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded); // a long line scrolls into view
    m_pages->addTab(m_log, tr("通訊狀態"));
    m_history = new THistoryPage(m_pages);
    m_pages->addTab(m_history, tr("歷史"));
    m_compare = new TComparePage(m_pages);
    m_pages->addTab(m_compare, tr("比對"));
    connect(m_compare, &TComparePage::CompareRequested, this, &TTransmitWindow::CompareButtonClick);

    m_send = new QPushButton(tr("傳輸 (&T)"), this);
    m_sync = new QPushButton(tr("對時 (&C)"), this);
    m_exit = new QPushButton(tr("結束 (&X)"), this);
    m_send->setObjectName(QStringLiteral("SendButton"));
    m_sync->setObjectName(QStringLiteral("SyncButton"));
    m_exit->setObjectName(QStringLiteral("ExitButton"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {m_send, m_sync, m_exit}) {
        button->setMinimumSize(75, 23);
        // A push button in a QDialog is auto-default unless told otherwise, and Enter in another
        // control could then press it. eventFilter gives Enter back to the button that has the
        // focus.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    // A broadcast reaches every station on the line, listed or not: said in words beside the box.
    m_broadcast = new QCheckBox(tr("廣播寫入 (&B)"), this);
    m_broadcast->setObjectName(QStringLiteral("BroadcastBox"));
    m_broadcastNote =
        new QLabel(tr("九筆資料一次寫入線路上的每一個站台, 不在清單中的站台也會被寫入; "
                      "然後逐站讀回核對。清單中的站台全部勾選時才能選用。"),
                   this);
    m_broadcastNote->setObjectName(QStringLiteral("BroadcastNote"));
    m_broadcastNote->setWordWrap(true);
    // Keeps the user's wish apart from the box's state, since UpdateControls clears the box
    // whenever not all stations are ticked.
    connect(m_broadcast, &QCheckBox::toggled, this, [this](bool on) { m_broadcastWanted = on; });
    m_changedOnly = new QCheckBox(tr("只傳輸變更 (&O)"), this);
    m_changedOnly->setObjectName(QStringLiteral("ChangedOnlyBox"));
    m_changedOnly->setToolTip(tr("先讀回每個站台的九筆資料, 只寫入與計劃檔不同的部分, "
                                 "再讀回核對。站台已經有的資料不再傳送。"));
    // A tick changes whether a broadcast is allowed, so the controls are worked out again after
    // each one.
    connect(m_stations, &QStandardItemModel::itemChanged, this, &TTransmitWindow::UpdateControls);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto *top = new QHBoxLayout;
    top->addWidget(m_info, 1);
    top->addWidget(m_portButton, 0, Qt::AlignTop);
    layout->addLayout(top);
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_broadcast);
    layout->addWidget(m_broadcastNote);
    layout->addWidget(m_changedOnly);
    layout->addLayout(buttons);
    connect(m_send, &QPushButton::clicked, this, &TTransmitWindow::SendButtonClick);
    connect(m_sync, &QPushButton::clicked, this, &TTransmitWindow::SyncButtonClick);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
    // Tab goes down the window as it is read: the boxes above the buttons come before them.
    setTabOrder(m_broadcast, m_changedOnly);
    setTabOrder(m_changedOnly, m_send);
    setTabOrder(m_send, m_sync);
    setTabOrder(m_sync, m_exit);

    m_popup = new QMenu(this);
    m_byIcon = m_popup->addAction(tr("圖示"), this, &TTransmitWindow::ByIconMenuClick);
    m_byReport = m_popup->addAction(tr("詳細資料"), this, &TTransmitWindow::ByReportMenuClick);
    m_popup->addSeparator();
    m_popup->addAction(tr("全選"), this, &TTransmitWindow::SelAllMenuClick);
    m_popup->addAction(tr("反向全選"), this, &TTransmitWindow::SelInvMenuClick);
    m_byIcon->setCheckable(true);
    m_byReport->setCheckable(true);
    m_byIcon->setChecked(true);
    for (QWidget *view :
         {static_cast<QWidget *>(m_iconView), static_cast<QWidget *>(m_detailsView)}) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint &at) { m_popup->exec(view->mapToGlobal(at)); });
    }
    m_send->setEnabled(false);
    m_sync->setEnabled(false);
    // The window sees every key before the focused control (Ctrl+Backspace).
    qApp->installEventFilter(this);
}

TTransmitWindow::~TTransmitWindow()
{
    // Taken off before the members and child widgets are destroyed, so that events sent meanwhile
    // do not pass through this window's filter.
    qApp->removeEventFilter(this);
}

void TTransmitWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A show event comes again when a hidden window is shown once more; a second FormShow would
    // append every station again and reopen the line.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

// The order matters: the stations and stored choices come first, then the line, then
// UpdateControls, which needs them all. Opening the line may bring up an error box or the port
// chooser before this returns.
void TTransmitWindow::FormShow()
{
    const TIniFile ini = AppSettings().Read();
    for (const TStation &station : StationsFromNodes(Settings::ReadNodeLines(ini))) {
        auto *description = new QStandardItem(StationIcon(), station.Description);
        description->setCheckable(true);
        description->setCheckState(Qt::Checked);
        description->setEditable(false);
        // The key is kept as data because the shown text is no sure source: an invalid station
        // gets a remark added to its description below.
        description->setData(station.Key, Qt::UserRole);
        auto *key = new QStandardItem(station.Key);
        key->setEditable(false);
        // The icons cut a long name: its whole text and number show on pointing at it.
        const QString whole = tr("%1 (站號 %2)").arg(station.Description, station.Key);
        description->setToolTip(whole);
        key->setToolTip(whole);
        if (!ValidStationKey(station.Key)) {
            // A key that names no station (edited by hand): shown as such, never ticked, never
            // sent to.
            description->setText(tr("%1 (站號無效)").arg(station.Description));
            description->setCheckState(Qt::Unchecked);
            for (QStandardItem *item : {description, key}) {
                // Without ItemIsUserCheckable the item's isCheckable is false, which is how the
                // menu's select and invert commands know to pass it over.
                item->setFlags(item->flags() & ~(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled));
                item->setToolTip(InvalidStationKeyMessage(station.Key));
            }
        }
        m_stations->appendRow({description, key});
    }
    m_detailsView->resizeColumnToContents(0);
    m_broadcastWanted = Settings::ReadBroadcastWrite(ini);
    m_changedOnly->setChecked(Settings::ReadChangedOnly(ini));
    const TSettingsLine chosen = LineFromSettings(ini);
    m_gatewayOffered = GatewayOfSettings(ini);
    m_portNumber = chosen.PortNumber; // written back unchanged unless another port is chosen
    // The stored number had to be set before this: UsePort, reached from either branch, replaces
    // m_portNumber when the device has a number above zero. OpenPort with an empty device goes
    // straight to the chooser, and so it does after a failure, while a gateway that fails here is
    // only reported.
    if (!chosen.OverGateway) {
        OpenPort(chosen.PortDevice);
    } else {
        if (!chosen.PortDevice.isEmpty())
            UsePort(chosen.PortDevice); // kept for the serial method
        OpenGateway(chosen);
    }
    // Only the first invalid station gets an error box; the others are still marked in the list
    // and explained by their tooltips.
    for (int row = 0; row < m_stations->rowCount(); ++row)
        if (const QString key = m_stations->item(row, 0)->data(Qt::UserRole).toString();
            !ValidStationKey(key)) {
            m_showError(InvalidStationKeyMessage(key));
            break;
        }
    // Must precede the choice of focus below, which asks whether the send button is enabled.
    UpdateControls();
    m_history->Reload();
    // The keyboard starts where the window's work is: 傳輸, or the port when none could be opened.
    (m_send->isEnabled() ? m_send : m_portButton)->setFocus();
}

// True only if the list has stations and each is ticked. An invalid station counts as a row but is
// never ticked, so a single one in the list rules out a broadcast. An empty list gives false,
// though no row in it is unticked.
bool TTransmitWindow::AllTicked() const
{
    for (int row = 0; row < m_stations->rowCount(); ++row)
        if (m_stations->item(row, 0)->checkState() != Qt::Checked)
            return false;
    return m_stations->rowCount() > 0;
}

bool TTransmitWindow::AnyTicked() const
{
    for (int row = 0; row < m_stations->rowCount(); ++row)
        if (m_stations->item(row, 0)->checkState() == Qt::Checked)
            return true;
    return false;
}

// Derives every control's state from the current data and keeps none of its own, so it can be
// called at any time and must be called after m_running, the line or the ticks change.
void TTransmitWindow::UpdateControls()
{
    // A line that failed on its own during an exchange is heard of here at the latest.
    if (!m_line->IsOpen() && m_lineProblem.isEmpty())
        m_lineProblem = m_line->FailureText();
    // A line that is not open is opened again on the next 傳輸, 對時 or 比對.
    const bool reachable = m_line->IsOpen() || m_overGateway || !m_portDevice.isEmpty();
    // The clocks need only a line, or one that can be tried again; sending and comparing need a
    // profile as well.
    m_sync->setEnabled(!m_running && reachable);
    m_send->setEnabled(!m_running && reachable && m_profile.has_value());
    m_portButton->setEnabled(!m_running);
    const bool all = AllTicked();
    {
        // Without the blocker, clearing the box would emit toggled and overwrite
        // m_broadcastWanted. Example: with three stations ticked and the broadcast wanted,
        // unticking one clears and disables the box; ticking it again brings the check mark back,
        // because the wish was kept.
        const QSignalBlocker block(m_broadcast);
        m_broadcast->setEnabled(!m_running && all);
        m_broadcast->setChecked(all && m_broadcastWanted);
    }
    m_changedOnly->setEnabled(!m_running);
    m_exit->setEnabled(!m_running);
    m_compare->CompareButton()->setEnabled(!m_running && reachable && m_profile.has_value());
    const QString profile = m_profile ? m_profile->Title : tr("(沒有開啟的計劃檔, 只能對時)");
    m_info->setText(tr("計劃檔: %1\n通訊埠: %2").arg(profile, LineText()));
    // The stations' page is named for the method in use.
    m_pages->setTabText(0, m_overGateway ? tr("TCP/IP 傳輸") : tr("串列傳輸"));
}
// A copy of the list as it stands, invalid and unticked stations included, in row order. The run's
// thread works on this copy and never touches the model, which belongs to the window's thread.
QList<TStation> TTransmitWindow::ListedStations() const
{
    QList<TStation> stations;
    for (int row = 0; row < m_stations->rowCount(); ++row) {
        const QStandardItem *item = m_stations->item(row, 0);
        stations.append(
            {item->data(Qt::UserRole).toString(), item->text(), item->checkState() == Qt::Checked});
    }
    return stations;
}
void TTransmitWindow::done(int result)
{
    if (m_running)
        return; // 結束, Escape and the close box wait for the run's end
    // Runs while the dialog is still up, since the settle time and any error box about the
    // settings come before it is hidden.
    FormClose();
    QDialog::done(result);
}

void TTransmitWindow::FormClose()
{
    m_line->Close();
    // About half a second for the line to settle, still answering the window system.
    QEventLoop settle;
    // 9 * 55 = 495 ms. The nested loop, unlike a sleep, lets the window go on painting.
    QTimer::singleShot(9 * 55, &settle, &QEventLoop::quit);
    settle.exec();
    RememberChoices();
}

void TTransmitWindow::RememberChoices()
{
    // A port that cannot be remembered is said, and the window closes all the same: kept open it
    // would hold every other window of the program with it.
    QString error;
    // The settings are changed in three separate steps, so a failure in one is reported by itself
    // and the next is still tried.
    if (!AppSettings().Change(
            [this](TIniFile &ini) {
                // Each later write hangs on ok, so after the first failure the rest of this step
                // is skipped. The method is written only if the stored one differs: a stored
                // serial flag of true equals m_overGateway true exactly when the settings say
                // serial and the user chose the gateway, and then false is written.
                bool ok = Settings::WriteComNumber(ini, m_portNumber);
                if (PortsRememberedByDevice && !m_portDevice.isEmpty())
                    ok = ok && Settings::WritePortName(ini, m_portDevice);
                // The method too, when the user chose here the one the settings do not name.
                if (m_methodChosen && Settings::ReadSerialTransmit(ini) == m_overGateway)
                    ok = ok && Settings::WriteSerialTransmit(ini, !m_overGateway);
                return ok;
            },
            &error))
        m_showError(tr("無法記住通訊埠: %1").arg(error));
    if (!AppSettings().Change(
            [this](TIniFile &ini) {
                // The comparison comes first, so an unchanged choice is not written again.
                return Settings::ReadBroadcastWrite(ini) == m_broadcastWanted ||
                       Settings::WriteBroadcastWrite(ini, m_broadcastWanted);
            },
            &error))
        m_showError(tr("無法記住廣播寫入: %1").arg(error));
    if (!AppSettings().Change(
            [changed = m_changedOnly->isChecked()](TIniFile &ini) {
                return Settings::ReadChangedOnly(ini) == changed ||
                       Settings::WriteChangedOnly(ini, changed);
            },
            &error))
        m_showError(tr("無法記住只傳輸變更: %1").arg(error));
}

// The checks that need no line come first, so a run that cannot start or that the user declines
// neither opens a port nor leaves anything in the history. From Reconnect on, each attempt is
// recorded, even on a line that would not open, unless the run itself refuses.
void TTransmitWindow::SendButtonClick()
{
    if (!m_profile || m_running)
        return;
    // A run without a station would send nothing and still be kept as a run: say why instead.
    if (m_stations->rowCount() == 0) {
        m_showError(tr("沒有站台可以傳輸: 請先在「工具 > 選項」加入站台。"));
        return;
    }
    if (!AnyTicked()) {
        m_showError(tr("沒有勾選的站台: 請勾選要傳輸的站台。"));
        return;
    }
    if (!MaySend())
        return;
    // Reconnect has already shown the cause in an error box when it fails; what is left to do is
    // to log and record the attempt.
    if (QString cause; !Reconnect(&cause)) {
        SendOnClosedLine(cause);
        return;
    }
    // The ticks and boxes are read here, on the window's thread, because the run's thread may not
    // touch widgets.
    const QList<TStation> stations = ListedStations();
    const bool broadcast = m_broadcast->isChecked() && AllTicked();
    const bool changedOnly = m_changedOnly->isChecked();
    // Set before the nested loop below, which lets events in: this flag is what makes the click
    // handlers, ZeroWrite and done return at once during the run.
    m_running = true;
    UpdateControls();
    auto *note = new TTransmitNote(this);
    note->show();
    TWindowReport report(note, m_log);
    TWaitShowingLine line(*m_line, note);
    TTransmitResult result;
    QEventLoop wait;
    // The lambda holds references to locals of this function. They stay valid because the function
    // does not go on until the thread has ended.
    QThread *run = QThread::create([&] {
        TTransmitRun transmit(line, report);
        transmit.SetBroadcast(broadcast);
        transmit.SetChangedOnly(changedOnly);
        result = transmit.Send(*m_profile, stations);
    });
    // Connected before the start so the signal cannot be missed. It crosses threads and is
    // therefore queued, so even a run that ends at once stops the loop only after wait.exec has
    // begun.
    connect(run, &QThread::finished, &wait, &QEventLoop::quit);
    run->start();
    // This loop also carries out the reports of TWindowReport. Calling run->wait() here instead
    // would lock up: the run would wait for its report and this thread for the run.
    wait.exec(); // the window system is answered and painted meanwhile; the note keeps input away
    // The finished signal comes shortly before the thread has really ended, and a QThread must not
    // be deleted while it runs.
    run->wait();
    delete run;
    note->Finish();
    delete note;
    m_running = false;
    UpdateControls();
    m_pages->setCurrentWidget(m_log); // the result is what the user wants to see now
    // Refusals take precedence over a trace error, so at most one box appears here. A refused run
    // is not recorded below, while one with only a trace error is.
    if (!result.Refused.isEmpty())
        m_showError(result.Refused.join(QLatin1Char('\n')));
    else if (!result.TraceError.isEmpty())
        m_showError(result.TraceError);
    if (result.Refused.isEmpty())
        RecordRun(result);
}

// Compares the ticked, valid stations with the profile, one after another, and always shows one
// result for each of them, also for those never reached. If none is ticked, an empty list is
// shown. Nothing goes into the history.
void TTransmitWindow::CompareButtonClick()
{
    if (!m_profile || m_running)
        return;
    QList<TStation> stations;
    for (const TStation &station : ListedStations())
        if (station.Ticked && ValidStationKey(station.Key))
            stations << station;
    // A station that cannot be read (the line cannot be opened, or failed before it) says why.
    const auto unread = [](const TStation &station, const QString &cause) {
        // Built in the same form as a comparison whose port failed, so the page can show a station
        // that was never asked like one that was.
        TStationComparison comparison;
        comparison.Station = station;
        comparison.Rooms.Failure = cause;
        comparison.Rooms.PortFailed = true;
        return comparison;
    };
    if (QString cause; !Reconnect(&cause)) {
        QList<TStationComparison> compared;
        for (const TStation &station : stations)
            compared << unread(station, cause);
        m_compare->ShowResults(compared);
        m_pages->setCurrentWidget(m_compare);
        return;
    }
    // Read once before the thread starts, so the settings are not read from the run's thread.
    const QStringList soundNames = Settings::ReadSoundNames(AppSettings().Read());
    m_running = true;
    UpdateControls();
    auto *note = new TTransmitNote(this);
    note->show();
    TWindowReport report(note, m_log);
    TWaitShowingLine line(*m_line, note);
    QList<TStationComparison> compared;
    QEventLoop wait;
    QThread *run = QThread::create([&] {
        for (const TStation &station : stations) {
            report.ShowStation(station.Description);
            // Counted from 1 for the progress text: with one of three stations done, the next is
            // number 2 of 3. The run's thread alone touches the results until it has been waited
            // for.
            const int place = int(compared.size()) + 1;
            compared << CompareStation(line, *m_profile, station, soundNames, [&](int block) {
                report.ShowProgress(BlockProgressText(false, block, place, stations.size()));
            });
            // A failed port would fail for the following stations too. The station that met it
            // keeps its result, and the rest are filled in after the run.
            if (compared.last().Rooms.PortFailed)
                break;
        }
    });
    connect(run, &QThread::finished, &wait, &QEventLoop::quit);
    run->start();
    wait.exec(); // as for a transmission: painted meanwhile, the note keeps input away
    run->wait();
    delete run;
    note->Finish();
    delete note;
    m_running = false;
    UpdateControls();
    // The line failed: the stations after it get the line's own cause.
    QString failure = m_line->FailureText();
    // Falls back on what the last station read reported when the line itself names no cause.
    if (failure.isEmpty() && !compared.isEmpty())
        failure = compared.last().Rooms.Failure;
    // Starts where the run stopped. If the third of five stations lost the port, compared holds 3
    // entries and indexes 3 and 4 are added here; after a full run the loop does nothing.
    for (qsizetype i = compared.size(); i < stations.size(); ++i)
        compared << unread(stations[i], failure);
    m_compare->ShowResults(compared);
    m_pages->setCurrentWidget(m_compare);
}

// True without asking when no question was set up or the check finds nothing; otherwise the answer
// to the findings decides. It reads m_profile unguarded, so the caller must have made sure there
// is one.
bool TTransmitWindow::MaySend()
{
    if (!m_askBeforeSending)
        return true;
    QStringList findings;
    for (const TSendFinding &finding : CheckBeforeSending(*m_profile, QDate::currentDate()))
        findings << finding.Text;
    return findings.isEmpty() || m_askBeforeSending(findings);
}

// Needs a profile, as the record is built from it. A failure to write is only reported and changes
// nothing about the run. The page is reloaded either way, so it shows what the file really holds.
void TTransmitWindow::RecordRun(const TTransmitResult &result)
{
    const THistoryRecord record = NewHistoryRecord(*m_profile, m_profilePath, result);
    QString error;
    if (!AppendHistoryRecord(HistoryFilePath(), record, &error))
        m_showError(
            tr("這次傳輸照常結束 (結果見「通訊狀態」), 但沒有記入傳輸歷史.\n%1").arg(error));
    m_history->Reload();
}

// Works on the window's own thread and without a note, unlike sending and comparing. It needs no
// profile and pays no heed to the ticks.
void TTransmitWindow::SyncButtonClick()
{
    if (m_running)
        return;
    if (QString cause; !Reconnect(&cause)) {
        // The older lines are marked first, so that the failure added next is the only one that
        // reads as current.
        MarkLogAsEarlier();
        m_log->addItem(
            QStringLiteral("[%1] ").arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))) +
            tr("對時失敗: %1").arg(cause));
        m_pages->setCurrentWidget(m_log);
        return;
    }
    const TClockSent sent = SendClockFrame(*m_line);
    // The time reported by SendClockFrame is used for the stamp and the text, so both agree with
    // each other; asking the clock again could give a later second.
    const QDateTime now = sent.Time;
    const QString stamp = QStringLiteral("[%1] ").arg(now.toString(QStringLiteral("HH:mm:ss")));
    const QString failure = m_line->FailureText();
    // Three outcomes: sent, with the time; not sent and no cause known, with a general sentence;
    // not sent, with the line's own cause.
    m_log->addItem(
        stamp +
        (sent.Sent ? tr("對時: 已送出 %1").arg(now.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")))
         : failure.isEmpty() ? tr("對時失敗: 通訊埠無法送出")
                             : tr("對時失敗: %1").arg(failure)));
    // The line may have closed during the sending, and the port's text and the buttons have to
    // follow.
    UpdateControls();
    m_pages->setCurrentWidget(m_log);
}

// Reached by Ctrl+Backspace through eventFilter. It does not try to open a closed line again as
// the buttons do, but says so and stops.
void TTransmitWindow::ZeroWrite()
{
    if (m_running)
        return;
    if (!m_line->IsOpen()) {
        m_showError(tr("通訊埠沒有開啟。"));
        return;
    }
    m_line->SendFrame(ZeroWriteFrame());
}

void TTransmitWindow::ByIconMenuClick()
{
    // The cast holds because adding a view to the stacked widget made that widget its parent.
    static_cast<QStackedWidget *>(m_iconView->parentWidget())->setCurrentWidget(m_iconView);
    // The two menu entries are not in an exclusive group, so each handler sets both. Choosing the
    // entry that is already checked would otherwise uncheck it.
    m_byIcon->setChecked(true);
    m_byReport->setChecked(false);
}

void TTransmitWindow::ByReportMenuClick()
{
    static_cast<QStackedWidget *>(m_detailsView->parentWidget())->setCurrentWidget(m_detailsView);
    m_byIcon->setChecked(false);
    m_byReport->setChecked(true);
}

void TTransmitWindow::SelAllMenuClick()
{
    // Invalid stations are not checkable and are left out, so this does not make a broadcast
    // possible while one is listed.
    for (int row = 0; row < m_stations->rowCount(); ++row)
        if (QStandardItem *item = m_stations->item(row, 0); item->isCheckable())
            item->setCheckState(Qt::Checked);
}

void TTransmitWindow::SelInvMenuClick()
{
    // A station whose number is invalid cannot be ticked, by the menu either.
    for (int row = 0; row < m_stations->rowCount(); ++row)
        if (QStandardItem *item = m_stations->item(row, 0); item->isCheckable())
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

bool TTransmitWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The filter is installed on the application and sees the events of all its objects. The
    // window test lets the keys of the note, the chooser and other windows through untouched,
    // since window() gives those windows themselves.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == this) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // No button is the default, so that Enter in the station list never starts a load; Enter
        // on a button the keyboard has reached presses it, as Space does.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & ~Qt::KeypadModifier) && !key->isAutoRepeat()) {
            // Enter on the number pad carries KeypadModifier, which the test above leaves out of
            // account; with Shift, Ctrl or Alt the key is not taken as a press. Auto-repeat is
            // excluded, so holding the key down presses once.
            if (auto *button = qobject_cast<QPushButton *>(watched);
                button && button->isEnabled() && button->window() == this) {
                button->animateClick();
                // Returning true ends the key here, so neither the focused control nor the dialog
                // acts on it a second time.
                return true;
            }
        }
        if (key->key() == Qt::Key_Backspace && (key->modifiers() & Qt::ControlModifier) &&
            !key->isAutoRepeat()) {
            // Repeats are excluded, so one press sends at most one frame. During a run the key is
            // still swallowed, but ZeroWrite returns without sending.
            ZeroWrite();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
