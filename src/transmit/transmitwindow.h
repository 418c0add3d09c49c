#pragma once

// The transmit window "傳輸": the stations of the settings with a tick each, the serial port, and
// the buttons Send (the transmit run), clock setting and Exit; the log of the last run on a second
// page. The run itself is the link's TTransmitRun: it runs on a thread of its own while this
// window shows the progress note, so the program keeps painting and no other window takes input;
// until the run has ended nothing here starts another one or closes the window. A line above the
// pages names the profile and the port in use (or why the line is not open, as soon as the line
// knows it), beside a button to choose another port, or the gateway of the settings, at any time
// outside a run. A click on 傳輸, 對時 or 比對 on a line that is not open opens it again first;
// when that fails it says which port and why, and every ticked station gets its verdict with the
// cause. Errors are handed to showError (the application's exception display).

#include "line/serialline.h"
#include "profile/profile.h"
#include "transmission/settingsline.h"
#include "transmission/transmitrun.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QListView;
class QListWidget;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTreeView;
class QMenu;
class QAction;
class QLabel;
class THistoryPage;
class TComparePage;

QIcon StationIcon();

class TTransmitWindow : public QDialog
{
    Q_OBJECT
public:
    // profile: the active profile window's profile, or nullptr (then nothing can be sent). The
    // window keeps a copy: the run reads it on its own thread, and what is sent and recorded is
    // the profile as it was handed in, whatever happens to the original meanwhile.
    TTransmitWindow(const Profile *profile, std::function<void(const QString &)> showError,
                    QWidget *parent = nullptr);
    ~TTransmitWindow() override;

    // Leaves the line open on the given device, on one the user picks (the chooser comes again
    // after a port that fails to open has said why), or closed when the user gives up.
    void OpenPort(const QString &device);
    // Leaves the line open to the gateway, or closed after saying why; false then.
    bool OpenGateway(const TSettingsLine &gateway);
    // The chooser, from the button beside the port: the port or gateway chosen is opened; given
    // up, everything stays as it was. Nothing during a run.
    void ChangePortClick();
    // The number remembered as "ComNumber" and the device of the port in use (empty: none).
    int PortNumber() const { return m_portNumber; }
    const QString &PortDevice() const { return m_portDevice; }
    // The window's copy of the profile handed in, or nullptr.
    const Profile *HandedProfile() const { return m_profile ? &*m_profile : nullptr; }
    ILine &Line() { return *m_line; }
    // The file of the profile, for the transmission history; empty for one never saved.
    void SetProfilePath(const QString &path) { m_profilePath = path; }
    // Asked on 傳輸, before the line is opened, with what deserves a look (one sentence each)
    // when there is any; sends only when it answers true. Without it nothing is asked.
    void SetSendQuestion(std::function<bool(const QStringList &findings)> ask)
    {
        m_askBeforeSending = std::move(ask);
    }

    void SendButtonClick();
    void SyncButtonClick();
    // Reads every ticked station whole (nothing written) and shows on the page "比對" what each
    // holds compared with the profile, in words.
    void CompareButtonClick();
    void ZeroWrite();
    void ByIconMenuClick();
    void ByReportMenuClick();
    void SelAllMenuClick();
    void SelInvMenuClick();

    QStandardItemModel *Stations() const { return m_stations; }
    QListView *IconView() const { return m_iconView; }
    QTreeView *DetailsView() const { return m_detailsView; }
    QListWidget *LogListBox() const { return m_log; }
    QTabWidget *PageControl() const { return m_pages; }
    QPushButton *SendButton() const { return m_send; }
    QPushButton *ExitButton() const { return m_exit; }
    QPushButton *SyncButton() const { return m_sync; }
    QPushButton *PortButton() const { return m_portButton; }
    QMenu *PopupMenu() const { return m_popup; }
    QAction *ByIconMenu() const { return m_byIcon; }
    QAction *ByReportMenu() const { return m_byReport; }
    QLabel *InfoLabel() const { return m_info; }
    // "廣播寫入": enabled only while every station of the list is ticked.
    QCheckBox *BroadcastBox() const { return m_broadcast; }
    QCheckBox *ChangedOnlyBox() const { return m_changedOnly; }
    bool Running() const { return m_running; }
    THistoryPage *HistoryPage() const { return m_history; }
    TComparePage *ComparePage() const { return m_compare; }

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void FormClose();
    // The buttons' enabled states and the line naming the profile and the port.
    void UpdateControls();
    // Whether every station of the list is ticked: only then can the broadcast be chosen.
    bool AnyTicked() const;
    bool AllTicked() const;
    // The port in use, with its system's caption and its number.
    void UsePort(const QString &device);
    // Opens the line to the port or gateway in use; false with *error (which one and why).
    bool OpenCurrentLine(QString *error);
    // The window hears at once of a line that fails by itself.
    void WatchLine();
    // The chooser; what is chosen is opened.
    void ChoosePort();
    // What the port line says of the line.
    QString LineText() const;
    // The line open, or opened again; false when it cannot be, having said which and why (also
    // in *cause).
    bool Reconnect(QString *cause);
    // The stations of the list, each ticked or not.
    QList<TStation> ListedStations() const;
    // 傳輸 on a line that cannot be opened: the verdicts in the log and the history.
    void SendOnClosedLine(const QString &cause);
    // The log's lines as the earlier run's: greyed and marked, kept above the new ones.
    void MarkLogAsEarlier();
    // Remembers the port, the method when chosen here, and the two boxes.
    void RememberChoices();
    // Whether the user, told what deserves a look, still wants to send.
    bool MaySend();
    // Appends the run to the transmission history; a failure is said, the run stays as it ended.
    void RecordRun(const TTransmitResult &result);

    std::optional<Profile> m_profile;
    std::function<void(const QString &)> m_showError;
    std::unique_ptr<ILine> m_line;
    int m_portNumber = 0;
    QString m_portDevice;  // the port in use, open or not; empty: none chosen
    QString m_portCaption; // as the system names it: "USB Serial Port (COM5)"
    // Why the line is not open (it failed, or could not be opened); empty while it is.
    QString m_lineProblem;
    // The stations are behind the gateway of the settings (as the file held it at the start).
    bool m_overGateway = false;
    TSettingsLine m_gateway;
    // The gateway the settings name, offered in the chooser whatever the method.
    std::optional<TLineAddress> m_gatewayOffered;
    // The user chose a port or the gateway here: the method is remembered too, when it changed.
    bool m_methodChosen = false;
    bool m_shown = false;
    // A run is on: no second run, clock setting, key command or closing until it ends.
    bool m_running = false;
    QLabel *m_info;
    QTabWidget *m_pages;
    QStandardItemModel *m_stations;
    QListView *m_iconView;
    QTreeView *m_detailsView;
    QListWidget *m_log;
    QPushButton *m_send, *m_sync, *m_exit, *m_portButton;
    QMenu *m_popup;
    QAction *m_byIcon, *m_byReport;
    QCheckBox *m_broadcast;
    QLabel *m_broadcastNote;
    QCheckBox *m_changedOnly;
    // The user's choice of broadcast, kept while the box is disabled for an unticked station.
    bool m_broadcastWanted = false;
    QString m_profilePath;
    std::function<bool(const QStringList &)> m_askBeforeSending;
    THistoryPage *m_history;
    TComparePage *m_compare;
};
