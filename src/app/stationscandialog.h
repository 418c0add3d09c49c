#pragma once

// "搜尋站台": asks each station number of a range over the line the settings choose, one byte of
// each, writing nothing, and lists the numbers that answered with the answer's time and whether
// it looked like a station's. The stations found can be added to the station list of 選項 (the
// settings' "Nodes"), each with a description typed here. The search runs on a thread of its own:
// the dialog shows its progress and can stop it at any time.

#include "line/line.h"
#include "transmission/stationscan.h"

#include <QDialog>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QThread;

class TStationScanDialog : public QDialog
{
    Q_OBJECT
public:
    // Opens the line to search; a closed line or none gives *error.
    using LineOpener = std::function<std::unique_ptr<ILine>(QString *error)>;
    enum Column { NumberColumn, TimeColumn, ResultColumn, DescriptionColumn };

    // openLine: where the stations are; the line of the settings (the remembered port or the
    // gateway) when not given. showError shows a message (the application's error box).
    explicit TStationScanDialog(std::function<void(const QString &)> showError,
                                QWidget *parent = nullptr, LineOpener openLine = {});
    ~TStationScanDialog() override;

    QSpinBox *FromBox() const { return m_from; }
    QSpinBox *ToBox() const { return m_to; }
    QPushButton *StartButton() const { return m_start; }
    QPushButton *StopButton() const { return m_stopButton; }
    QPushButton *AddButton() const { return m_add; }
    QProgressBar *ProgressBar() const { return m_progress; }
    QTableWidget *Table() const { return m_table; }
    QLabel *StatusLabel() const { return m_status; }
    bool Searching() const { return m_thread != nullptr; }

public slots:
    void Start();
    // Asks the search to end after the number being asked; it ends soon (Finished follows).
    void Stop();
    // The ticked stations found, each with its description, into "Nodes".
    void AddToList();

    // Closing stops the search first and waits for it to end.
    void reject() override;

signals:
    void Finished();

private:
    void OnAsked(int station, const std::optional<TScanAnswer> &answer);
    void OnFinished(const TScanResult &result);
    // Waits for the search's thread to end, then closes the line.
    void EndSearch();
    void AddRow(const TScanAnswer &answer);
    // Marks the rows of stations that "Nodes" lists already, with their description there.
    void MarkListed();
    void UpdateButtons();

    std::function<void(const QString &)> m_showError;
    LineOpener m_openLine;
    QSpinBox *m_from;
    QSpinBox *m_to;
    QPushButton *m_start;
    QPushButton *m_stopButton;
    QPushButton *m_add;
    QProgressBar *m_progress;
    QTableWidget *m_table;
    QLabel *m_status;

    std::unique_ptr<ILine> m_line;
    QThread *m_thread = nullptr;
    std::atomic<int> m_stop{0};
    int m_found = 0;
};
