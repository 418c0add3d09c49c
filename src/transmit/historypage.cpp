/*
 * Shows the transmission history as a tree: one top row per run, with its stations as child rows.
 * Reload empties the tree and walks the history file, newest record first, through two callbacks:
 * one turns a record into rows by way of AddRun, the other gathers warnings. What the walk could
 * not read, or left out, ends up in the label under the tree.
 */
#include "historypage.h"

#include "transmission/historytext.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

THistoryPage::THistoryPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HistoryPage"));
    m_runs = new QTreeWidget(this);
    m_runs->setObjectName(QStringLiteral("HistoryRuns"));
    m_runs->setHeaderLabels({tr("時間"), tr("結果"), tr("計劃檔"), tr("通訊埠"), tr("使用者")});
    // Lets the view take one row's height for all rows, which keeps a long list quick; it holds
    // only while every row stays a single line.
    m_runs->setUniformRowHeights(true);
    m_runs->header()->setStretchLastSection(false);
    m_runs->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_problems = new QLabel(this);
    m_problems->setObjectName(QStringLiteral("HistoryProblems"));
    // Warnings and paths are shown literally, so text that looks like markup is not rendered.
    m_problems->setTextFormat(Qt::PlainText);
    m_problems->setWordWrap(true);
    m_problems->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_runs, 1);
    layout->addWidget(m_problems);
}

void THistoryPage::Reload()
{
    m_runs->clear();
    QString error;
    const QString path = HistoryFilePath();
    // The newest runs only, read from the end: a history kept for years opens as fast as a new
    // one. Older runs are for orvel-cli history.
    QStringList problems;
    int shown = 0;
    bool more = false;
    // Rows are appended in the order records arrive, so the newest run stands on top. The record
    // after the last one that fits is not added: it only sets more, so a history of exactly
    // PageRecords runs gets no note about older ones.
    const auto add = [&](const THistoryRecord &record) {
        if (shown == PageRecords) {
            more = true;
            return false;
        }
        AddRun(record);
        ++shown;
        return true;
    };
    // A problem is said once per line, and only so many lines: the page stays readable.
    const auto skipped = [&](const QString &warning) {
        if (problems.size() < 20)
            problems << warning;
    };
    // Runs added before an error stay listed, with the error below them. The "no records yet" text
    // needs both no run and no warning, so a file that gave only warnings is not called empty. The
    // limit of 20 covers warnings alone; the error and the note on older runs can still follow, 22
    // entries at most.
    if (!WalkHistoryNewestFirst(path, add, skipped, &error))
        problems << error;
    else if (shown == 0 && problems.isEmpty())
        problems << tr("還沒有傳輸的紀錄 (%1)。").arg(QDir::toNativeSeparators(path));
    if (more)
        problems << tr("只列出最近的 %1 次傳輸; 較早的紀錄請用 orvel-cli history 查看。")
                        .arg(PageRecords);
    m_problems->setText(problems.join(QLatin1Char('\n')));
    m_problems->setVisible(!problems.isEmpty());
}

// With two of three stations good the run reads "2 / 3 站成功" in dark red; with all three good it
// reads "3 站成功" in the normal colour.
void THistoryPage::AddRun(const THistoryRecord &record)
{
    const int good = record.Count(QStringLiteral("傳輸成功"));
    const int total = int(record.Stations.size());
    auto *run = new QTreeWidgetItem(m_runs);
    run->setText(0, record.Time.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")));
    run->setText(1, good == total ? tr("%n 站成功", nullptr, total)
                                  : tr("%1 / %2 站成功").arg(good).arg(total));
    run->setText(2, record.ProfileCaption);
    run->setToolTip(2, QDir::toNativeSeparators(record.ProfileFile));
    run->setText(3, record.Where);
    run->setToolTip(3, HistoryLoadingText(record));
    run->setText(4, QStringLiteral("%1@%2").arg(record.User, record.Computer));
    run->setToolTip(0, QStringLiteral("SHA-256 %1").arg(record.ImageSha256));
    if (good != total)
        run->setForeground(1, Qt::darkRed);
    // Station rows share the run's columns but not their headings: the third holds the detail of
    // the outcome, not a profile.
    for (const TStationOutcome &station : record.Stations) {
        auto *item = new QTreeWidgetItem(run);
        item->setText(0, QStringLiteral("%1 (%2)").arg(station.Description, station.Key));
        item->setText(1, HistoryResultText(station.Result));
        // One detail is shown, the most specific first: differing blocks hide the reason, and what
        // was written appears only when neither is present.
        if (!station.DifferingBlocks.isEmpty())
            item->setText(
                2, tr("不同的區塊 %1").arg(station.DifferingBlocks.join(QStringLiteral(", "))));
        else if (!station.Reason.isEmpty())
            item->setText(2, HistoryReasonText(station.Reason));
        else
            item->setText(2, HistoryWrittenText(record, station));
    }
}
