#pragma once

// The room of the year plan and the day view beside it. The plan comes first: the view narrows,
// down to its least width, before the plan gets narrower than its comfortable width (a date and
// a short remark in every month). Two sizes of the plan page are told apart, small (too narrow
// for the plan's comfortable width beside the view's least) and large; for each the view starts
// as it was last left at that size, shown with its width or hidden, and at a small size it
// starts hidden until the user shows it there. A window that never gets a size keeps the shown
// state it was built with.

#include <QObject>
#include <QTimer>

#include <functional>

class QSplitter;

class TDayViewRoom : public QObject
{
    Q_OBJECT
public:
    using TShow = std::function<void(bool shown)>;
    using TError = std::function<void(const QString &message)>;
    // splitter holds the plan's page first and the view second; show shows or hides the view
    // (and what stands for it) without storing anything; error tells a failed store.
    TDayViewRoom(QSplitter *splitter, QWidget *plan, TShow show, TError error);
    ~TDayViewRoom() override;

    // The user showed or hid the view: remembered for the present size.
    void Chosen(bool shown);
    // The plan's width with room for a date and a short remark in every column.
    static int ComfortablePlanWidth(const QWidget *plan);
    // Whether the page is now of the small size; false before it has a size.
    bool Small() const { return m_known && m_small; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Fit();
    void Store(const TError &error);
    QWidget *View() const;

    QSplitter *m_splitter;
    QWidget *m_plan;
    TShow m_show;
    TError m_error;
    QTimer m_store;
    bool m_known = false;
    bool m_small = false;
    int m_width = 0; // the view's wanted width at the present size
};
