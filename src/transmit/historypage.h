#pragma once

// The transmit window's page "歷史": the newest PageRecords runs of the transmission history,
// newest first, each with its stations below it; lines of the file that had to be skipped, or a
// history that cannot be read, are said under the list.

#include "transmission/transmithistory.h"

#include <QWidget>

class QLabel;
class QTreeWidget;

class THistoryPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int PageRecords = 1000;

    explicit THistoryPage(QWidget *parent = nullptr);

    // Reads the history file anew.
    void Reload();

    QTreeWidget *Runs() const { return m_runs; }
    QLabel *Problems() const { return m_problems; }

private:
    void AddRun(const THistoryRecord &record);

    QTreeWidget *m_runs;
    QLabel *m_problems;
};
