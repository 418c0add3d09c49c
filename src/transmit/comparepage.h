#pragma once

// The transmit window's page "比對": for each ticked station, what it holds compared with the
// profile in the keeper's words (dates, alarms, chime hours), or that it holds the profile, or
// why it could not be read. The reading itself is the window's (on the run's thread); the page
// asks for it and shows what came back.

#include "transmission/stationreader.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTreeWidget;

class TComparePage : public QWidget
{
    Q_OBJECT
public:
    explicit TComparePage(QWidget *parent = nullptr);

    // One top line per station with its verdict, the sentences below it, expanded.
    void ShowResults(const QList<TStationComparison> &stations);

    QPushButton *CompareButton() const { return m_compare; }
    QTreeWidget *Results() const { return m_results; }

signals:
    void CompareRequested();

private:
    QPushButton *m_compare;
    QLabel *m_hint;
    QTreeWidget *m_results;
};
