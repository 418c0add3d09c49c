/*
 * Builds the comparison page and turns finished station comparisons into a tree of sentences. A
 * click on the button does no reading here: it is passed on as CompareRequested, and whoever
 * handles that signal hands the outcome to ShowResults. Each call to ShowResults replaces the
 * previous outcome as a whole, so the page keeps no results beyond the tree items.
 */
#include "comparepage.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TComparePage::TComparePage(QWidget *parent) : QWidget(parent)
{
    m_compare = new QPushButton(tr("讀取並比對 (&R)"), this);
    m_compare->setObjectName(QStringLiteral("CompareButton"));
    // Inside a dialog a push button is auto-default, so Enter could start a reading; this leaves
    // it to a deliberate press.
    m_compare->setAutoDefault(false);
    m_hint =
        new QLabel(tr("讀取勾選的站台 (不寫入), 說出它們存有的內容和計劃檔有什麼不同。"), this);
    m_hint->setWordWrap(true);
    m_results = new QTreeWidget(this);
    m_results->setObjectName(QStringLiteral("CompareResults"));
    m_results->setHeaderHidden(true);
    m_results->setColumnCount(1);
    // The column grows to its longest sentence, so a long line scrolls sideways instead of being
    // cut to the page width.
    m_results->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_results->header()->setStretchLastSection(false);
    auto *top = new QHBoxLayout;
    top->addWidget(m_compare);
    top->addWidget(m_hint, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(m_results, 1);
    connect(m_compare, &QPushButton::clicked, this, &TComparePage::CompareRequested);
}

void TComparePage::ShowResults(const QList<TStationComparison> &stations)
{
    m_results->clear();
    for (const TStationComparison &station : stations) {
        // The order of the cases matters. A port that failed before any block arrived gives "未讀取";
        // if it failed after, say, three blocks, the first test no longer holds and an incomplete
        // reading gives "沒有讀完". The content is judged only once the reading is complete.
        QString verdict;
        if (station.Rooms.Blocks.isEmpty() && station.Rooms.PortFailed)
            verdict = tr("未讀取: %1").arg(station.Rooms.Failure);
        else if (!station.Rooms.Complete())
            verdict = tr("沒有讀完: %1").arg(station.Rooms.Failure);
        else if (station.Holds)
            verdict = tr("存有這個計劃檔");
        else if (!station.Differences.isEmpty())
            verdict = tr("和計劃檔有 %n 處不同", nullptr, int(station.Differences.size()));
        else // what it holds is no programme where it differs: the lines below say what
            verdict = tr("和計劃檔不同");
        auto *item = new QTreeWidgetItem(
            m_results, {QStringLiteral("%1 (%2): %3")
                            .arg(station.Station.Description, station.Station.Key, verdict)});
        // A sentence longer than the page shows whole on pointing at it.
        const auto add = [item](const QString &text) {
            (new QTreeWidgetItem(item, {text}))->setToolTip(0, text);
        };
        for (const TProgrammeDifference &difference : station.Differences)
            add(difference.Text);
        for (const QString &problem : station.Problems)
            add(problem);
        item->setExpanded(true);
    }
    if (stations.isEmpty())
        new QTreeWidgetItem(m_results, {tr("沒有勾選的站台")});
}
