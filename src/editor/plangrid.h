#pragma once

// The year plan page: the day plan as one grid of 13 columns by 38 rows, a column per month and
// a row per weekday position, with a fixed row of month names, a fixed column of weekday names and
// the year in the corner. The grid paints every cell itself, keeps only its selection (a
// rectangle of cells, or none) and changes the plan through the context menu. The plan belongs to
// the profile window; the grid holds a pointer to it.

#include "profile/profile.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <functional>

class QMenu;
class QAction;
class QFontMetrics;
class TProfileEdits;

// The hint window of the grid: Arial in black on the hint colour, word-wrapped, no prefix
// characters (an ampersand stays an ampersand), no border of its own.
class TPlanHint : public QWidget
{
public:
    explicit TPlanHint(QWidget *parent = nullptr);
    void ShowText(const QString &text, const QPoint &globalTopLeft);
    const QString &Text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

// The selected cells: the rectangle, or only the slots of Slots within it (the dates an import
// changed, shown again by its undo), in plan order.
struct TPlanSelection
{
    int Left = -1, Top = -1, Right = -1, Bottom = -1;
    QList<QPoint> Slots{};
    bool IsEmpty() const { return Left < 0 || Top < 0 || Right < 0 || Bottom < 0; }
    bool Contains(int column, int row) const
    {
        return !IsEmpty() && column >= Left && column <= Right && row >= Top && row <= Bottom &&
               (Slots.isEmpty() || Slots.contains(QPoint(column, row)));
    }
    // The first selected cell: the one the day view and the property box show.
    QPoint First() const { return Slots.isEmpty() ? QPoint(Left, Top) : Slots.first(); }
    // The selected cells as rectangles, one command each.
    QList<QRect> Rects() const
    {
        if (Slots.isEmpty())
            return {QRect(QPoint(Left, Top), QPoint(Right, Bottom))};
        QList<QRect> rects;
        for (const QPoint &slot : Slots)
            rects << QRect(slot, QSize(1, 1));
        return rects;
    }
    bool operator==(const TPlanSelection &) const = default;
};

// The smallest size a remark is drawn in on screen, in points: still read without a magnifier.
constexpr qreal MinRemarkPoints = 7;

// A remark as a cell shows it: the font it is drawn in, its lines (none when there is no room),
// and how many of them run beside the day's number (the others below it, across the cell).
struct TRemarkFit
{
    QFont Font;
    QStringList Lines;
    int Beside = 1;
};

class TPlanGrid : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ColumnCount = TDayPlan::PlanColumns + 1;
    static constexpr int RowCount = TDayPlan::PlanRows + 1;
    static constexpr int GridLineWidth = 1;
    static constexpr int HintDelayMs = 500;

    // The grid of a profile window: its commands go through the document's edits.
    TPlanGrid(TProfileEdits *edits, const QStringList *soundNames, QWidget *parent = nullptr);
    // A grid on a profile outside any document, with edits and an undo stack of its own.
    TPlanGrid(Profile *profile, const QStringList *soundNames, QWidget *parent = nullptr);

    // How the window shows a time (its 12- or 24-hour display), for the "內容" box.
    using TimeText = std::function<QString(int hour, int minute)>;
    void SetTimeText(TimeText timeText) { m_timeText = std::move(timeText); }
    // The least row height that shows the text whole; the plan never gets lower rows.
    int MinimumRowHeight() const;
    QSize minimumSizeHint() const override;

    const TPlanSelection &Selection() const { return m_selection; }
    void SetSelection(const TPlanSelection &selection);
    void ClearPlanSelection();
    // Paints the cells again (after their records changed).
    void UpdateCells(const TPlanSelection &cells);
    // Selects the cell holding today's date, if the plan has it.
    void SelectToday(const QDate &today);

    // The context menu and its commands.
    QMenu *PopupMenu() const { return m_popup; }
    void PopupMenuPopup();
    void SetSelectionDayType(int code);
    void RemarkMenuClick();
    void PropertyMenuClick();

    // The text of the cell's hint, or an empty text when the cell gets none.
    QString HintText(int column, int row) const;
    // The cell under a point of the widget, or (-1, -1).
    QPoint CellAt(const QPoint &position) const;
    QRect CellRect(int column, int row) const;
    int ColumnWidth(int column) const { return m_columnWidths[column]; }
    int RowHeight() const { return m_rowHeight; }

    TPlanHint *HintWindow() const { return m_hint; }
    // The remark of a cell as it is drawn at the grid's present size.
    const TRemarkFit &ShownRemark(int column, int row) const;

signals:
    // A command changed the plan (through the edits, which tell the window).
    void Edited();
    // The selection is another one now.
    void SelectionChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // Paints again where the current date's frame was and where it may be now.
    void UpdateFrame();
    void PaintCell(QPainter &painter, int column, int row, const QRect &rect);
    // The day's number with the gap after it, as a cell of its font shows it.
    static QSize NumberBox(const QFontMetrics &metrics, const QString &day);
    // The part of a cell a remark and the number may take.
    static QSize RemarkRoom(const QRect &cell);
    void SelectRange(const QPoint &anchor, const QPoint &current);
    // Edits the selected cells, a rectangle at a time; changes says whether a record would change.
    bool EditCells(const TPlanSelection &cells, const QString &name,
                   const std::function<bool(const TDateStamp &)> &changes,
                   const std::function<bool(const QRect &)> &edit);
    void ShowHint();
    void HideHint();

    const Profile *m_profile;
    TProfileEdits *m_edits;
    const QStringList *m_soundNames;
    TimeText m_timeText;
    std::array<int, ColumnCount> m_columnWidths{};
    int m_rowHeight = 16;
    TPlanSelection m_selection;
    QPoint m_anchor{1, 1};
    QPoint m_current{1, 1};
    QPoint m_framed{-1, -1}; // the cell the current date's frame was last painted on
    bool m_dragging = false;
    int m_resizingColumn = -1;
    QMenu *m_popup = nullptr;
    QAction *m_workMenu = nullptr, *m_holidayMenu = nullptr, *m_customMenu = nullptr;
    QAction *m_remarkMenu = nullptr, *m_propertyMenu = nullptr;
    TPlanHint *m_hint = nullptr;
    QTimer m_hintTimer;
    QPoint m_hintCell{-1, -1};
    const TRemarkFit &FittedRemark(int column, int row, const TDateStamp &record, const QRect &cell,
                                   const QFont &cellFont, const QSize &number) const;
    struct TShownRemark
    {
        QString Remark;
        QSize Room;
        QSize Number;
        bool Bold = false;
        TRemarkFit Fit;
    };
    mutable QHash<int, TShownRemark> m_shown; // by cell
};

// The name a view shows for a sound: its name when the names reach its number, else the number.
QString SoundDisplayName(const QStringList &names, int sound);

// Fits a remark into a cell of size cell whose day's number takes number at its left: on one line
// beside the number at the cell's font or a point smaller; else on the lines the cell holds (the
// first beside the number, the rest below it); else smaller, down to MinRemarkPoints. Only a remark
// too long for all of them is cut, with "…", at the smallest size. Only the part that can fit is
// measured, so a remark of any length costs the same.
TRemarkFit FitRemark(const QFont &font, const QString &remark, const QSize &cell,
                     const QSize &number);
