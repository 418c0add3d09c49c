/*
 * Turns each user edit of a profile into a command on the undo stack. An editing method compares
 * the wanted values with the profile, gathers those that differ with their old and new values, and
 * pushes a command; the push runs the command's redo at once, and that is what writes to the
 * profile. EditPlan differs: it lets a function change the profile first, then records the states
 * before and after. Every redo and undo ends by reporting the place it touched through the
 * callback given to TProfileEdits.
 */
#include "profileedits.h"

#include <QUndoStack>

#include <algorithm>
#include <vector>

namespace {

// The commands' names: the undo and redo actions show them, in the interface's language.
const char *const RemarkCommandName = QT_TRANSLATE_NOOP("TProfileEdits", "說明文字");
const char *const SelectAllCommandName = QT_TRANSLATE_NOOP("TProfileEdits", "全選");
const char *const ReverseSelectCommandName = QT_TRANSLATE_NOOP("TProfileEdits", "反向全選");
const char *const ChangeYearCommandName = QT_TRANSLATE_NOOP("TProfileEdits", "變更年份");
const char *const ChimeCommandName = QT_TRANSLATE_NOOP("TProfileEdits", "正點報時");
// A QRect made from two points includes both corners, so this covers columns 1 to PlanColumns and
// rows 1 to PlanRows, counted from 1 as RecordAt is called here.
const QRect WholePlan(QPoint(1, 1), QPoint(TDayPlan::PlanColumns, TDayPlan::PlanRows));

} // namespace

// Done by the stack's first redo, then undone and redone by the user. The first redo does not
// move the view: the user is still where the edit was made.
class TProfileCommand : public QUndoCommand
{
public:
    TProfileCommand(TProfileEdits *edits, const QString &name, const TEditPlace &place)
        : QUndoCommand(name), m_edits(edits), m_place(place)
    {
    }

    void redo() final
    {
        // The profile is written before the callback runs, so a listener that reads it there finds
        // the new values.
        Apply(*m_edits->m_profile, true);
        if (m_edits->m_applied)
            m_edits->m_applied(m_place, m_done);
        // Set after the callback, which therefore gets false on the first run and true on each
        // later redo.
        m_done = true;
    }

    void undo() final
    {
        Apply(*m_edits->m_profile, false);
        // An undo can only follow a redo, so the view may always be moved here.
        if (m_edits->m_applied)
            m_edits->m_applied(m_place, true);
    }

protected:
    // Puts the values after the command (redo) or before it into the profile.
    virtual void Apply(Profile &profile, bool after) = 0;

private:
    TProfileEdits *m_edits;
    TEditPlace m_place;
    bool m_done = false;
};

namespace {

// Sets day types and remarks cell by cell. Both fields are written back each time, so an edit of
// one carries the other with the same value before and after.
class TPlanCellsCommand : public TProfileCommand
{
public:
    struct Cell
    {
        // Positions are narrowed to qint8 when the cells are gathered, so a plan column or row
        // must not exceed 127.
        qint8 Column;
        qint8 Row;
        // Index 0 is the value before, 1 the value after; Apply uses its bool as the index.
        qint32 DayType[2];
        QString Caption[2];
    };

    // The place reported is the whole rectangle the user selected, though only the cells in
    // changed are written.
    TPlanCellsCommand(TProfileEdits *edits, const QString &name, const QRect &cells,
                      std::vector<Cell> changed)
        : TProfileCommand(edits, name, {TEditPlace::PlanPage, 0, cells}),
          m_cells(std::move(changed))
    {
    }

protected:
    void Apply(Profile &profile, bool after) override
    {
        for (const Cell &cell : m_cells) {
            profile.Plan.SetDayType(cell.Column, cell.Row, cell.DayType[after]);
            profile.Plan.SetCaption(cell.Column, cell.Row, cell.Caption[after]);
        }
    }

private:
    std::vector<Cell> m_cells;
};

class TAlarmsCommand : public TProfileCommand
{
public:
    struct Change
    {
        int Number;
        TAlarm Alarm[2];
    };

    // The base class is initialised before the members, so Rows still reads the full list before
    // it is moved into m_changes.
    TAlarmsCommand(TProfileEdits *edits, const QString &name, int code, int column,
                   std::vector<Change> changed)
        : TProfileCommand(edits, name, {TEditPlace::AlarmPage, code, Rows(changed, column)}),
          m_code(code), m_changes(std::move(changed))
    {
    }

protected:
    void Apply(Profile &profile, bool after) override
    {
        for (const Change &change : m_changes)
            profile.SetAlarm(m_code, change.Number, change.Alarm[after]);
    }

private:
    static QRect Rows(const std::vector<Change> &changes, int column)
    {
        // Needs at least one change, as the iterators are dereferenced; the callers push nothing
        // for an empty list. Alarm numbers count from 1 and rows from 0: alarms 3 and 7 give rows
        // 2 to 6, the unchanged ones between included.
        const auto [first, last] = std::minmax_element(
            changes.begin(), changes.end(),
            [](const Change &a, const Change &b) { return a.Number < b.Number; });
        return QRect(QPoint(column, first->Number - 1), QPoint(column, last->Number - 1));
    }

    int m_code;
    std::vector<Change> m_changes;
};

class TChimeCommand : public TProfileCommand
{
public:
    TChimeCommand(TProfileEdits *edits, const QString &name, const TChimeHours &before,
                  const TChimeHours &after)
        : TProfileCommand(edits, name, {TEditPlace::ChimePage, 0, Hours(before, after)}),
          m_hours{before, after}
    {
    }

protected:
    void Apply(Profile &profile, bool after) override { profile.SetChimeHours(m_hours[after]); }

private:
    static QRect Hours(const TChimeHours &before, const TChimeHours &after)
    {
        // These starting values give way to the first hour that differs, and the callers make sure
        // there is one. If hours 5 and 9 differ, the result is rows 5 to 9 of column 0.
        int first = ChimeHourCount, last = -1;
        for (int hour = 0; hour < ChimeHourCount; ++hour) {
            if (before[hour] != after[hour]) {
                first = std::min(first, hour);
                last = hour;
            }
        }
        return QRect(QPoint(0, first), QPoint(0, last));
    }

    TChimeHours m_hours[2];
};

// Keeps the year and the entire plan for both sides, since the function passed to EditPlan may
// change any number of dates.
class TPlanCommand : public TProfileCommand
{
public:
    struct State
    {
        qint32 Year;
        TDayPlan Plan;
    };

    TPlanCommand(TProfileEdits *edits, const QString &name, State before, State after)
        : TProfileCommand(edits, name, Changed(before, after)), m_states{std::move(before),
                                                                         std::move(after)}
    {
    }

protected:
    void Apply(Profile &profile, bool after) override
    {
        profile.RestorePlan(m_states[after].Year, m_states[after].Plan);
    }

private:
    // Where the records differ: an import's undo and redo show the dates it changed, a new year
    // the whole plan.
    static TEditPlace Changed(const State &before, const State &after)
    {
        TEditPlace place{TEditPlace::PlanPage, 0, WholePlan, {}};
        if (before.Year != after.Year)
            return place;
        QRect cells;
        QList<QPoint> changed;
        for (int column = 1; column <= TDayPlan::PlanColumns; ++column) {
            for (int row = 1; row <= TDayPlan::PlanRows; ++row) {
                const TDateStamp *old = before.Plan.RecordAt(column, row);
                const TDateStamp *now = after.Plan.RecordAt(column, row);
                // Two existing records are compared by value. Otherwise the pointers are equal
                // only when both are null, so a record that appeared or vanished counts as a
                // change.
                if (old && now ? *old == *now : old == now)
                    continue;
                // Uniting with the initially null rectangle gives just this cell, so no special
                // first step is needed.
                cells |= QRect(column, row, 1, 1);
                changed << QPoint(column, row);
            }
        }
        // With no differing record the whole plan stays the place, instead of an empty rectangle.
        if (changed.isEmpty())
            return place;
        place.Cells = cells;
        // Slots is filled only when the rectangle also holds unchanged cells. Changes at (2,3) and
        // (4,5) span 3 x 3 = 9 cells, and 2 < 9, so both are listed; (2,3) and (2,4) fill their 1
        // x 2 rectangle, and Slots stays empty.
        if (changed.size() < qsizetype(cells.width()) * cells.height())
            place.Slots = changed;
        return place;
    }

    State m_states[2];
};

} // namespace

TProfileEdits::TProfileEdits(Profile *profile, QUndoStack *stack, Applied applied, QObject *parent)
    : QObject(parent), m_profile(profile), m_stack(stack), m_applied(std::move(applied))
{
}

TProfileEdits::~TProfileEdits() = default;

// Returns false, with nothing pushed, when no record in the rectangle would change. Slots without
// a record are skipped, so a selection may run over them.
bool TProfileEdits::SetDayType(const QRect &cells, int code)
{
    std::vector<TPlanCellsCommand::Cell> changed;
    for (int column = cells.left(); column <= cells.right(); ++column) {
        for (int row = cells.top(); row <= cells.bottom(); ++row) {
            const TDateStamp *record = m_profile->Plan.RecordAt(column, row);
            if (record && record->DayType != code)
                changed.push_back({qint8(column),
                                   qint8(row),
                                   {record->DayType, code},
                                   {record->Caption, record->Caption}});
        }
    }
    if (changed.empty())
        return false;
    // The stack takes ownership of the command and runs its redo within push, so the profile
    // already has the new day types when this returns.
    m_stack->push(new TPlanCellsCommand(this, DayTypeName(code), cells, std::move(changed)));
    return true;
}

bool TProfileEdits::SetCaption(const QRect &cells, const QString &text)
{
    std::vector<TPlanCellsCommand::Cell> changed;
    for (int column = cells.left(); column <= cells.right(); ++column) {
        for (int row = cells.top(); row <= cells.bottom(); ++row) {
            const TDateStamp *record = m_profile->Plan.RecordAt(column, row);
            // A null and an empty remark are the same remark: only a different text is a change.
            if (record && record->Caption != text)
                changed.push_back({qint8(column),
                                   qint8(row),
                                   {record->DayType, record->DayType},
                                   {record->Caption, text}});
        }
    }
    if (changed.empty())
        return false;
    m_stack->push(new TPlanCellsCommand(this, tr(RemarkCommandName), cells, std::move(changed)));
    return true;
}

bool TProfileEdits::SetAlarm(int code, int number, const TAlarm &alarm, int column,
                             const QString &name)
{
    const TAlarm &before = m_profile->Alarm(code, number);
    if (before == alarm)
        return false;
    std::vector<TAlarmsCommand::Change> changed;
    // Copies the current alarm into the command before the push overwrites it in the profile.
    changed.push_back({number, {before, alarm}});
    m_stack->push(new TAlarmsCommand(this, name, code, column, std::move(changed)));
    return true;
}

// Switches every alarm of the table on, or with reverse flips each one. It is one command, so a
// single undo brings the whole table back.
bool TProfileEdits::SelectAllAlarms(int code, bool reverse)
{
    std::vector<TAlarmsCommand::Change> changed;
    for (int number = 1; number <= AlarmsPerTable; ++number) {
        const TAlarm &before = m_profile->Alarm(code, number);
        TAlarm after = before;
        after.Active = reverse ? !before.Active : true;
        // Alarms that are already on are left out of a select-all; if all of them are on, nothing
        // is pushed.
        if (after != before)
            changed.push_back({number, {before, after}});
    }
    if (changed.empty())
        return false;
    m_stack->push(
        new TAlarmsCommand(this, reverse ? tr(ReverseSelectCommandName) : tr(SelectAllCommandName),
                           code, AlarmStatusColumn, std::move(changed)));
    return true;
}

bool TProfileEdits::SetChimeHour(int hour, bool flag)
{
    // Worked on as a copy: the profile keeps the old hours for the comparison and for the
    // command's before state.
    TChimeHours after = m_profile->Chime;
    after.at(hour) = flag;
    if (after == m_profile->Chime)
        return false;
    m_stack->push(new TChimeCommand(this, tr(ChimeCommandName), m_profile->Chime, after));
    return true;
}

bool TProfileEdits::SelectAllChimeHours(bool reverse)
{
    TChimeHours after = m_profile->Chime;
    for (bool &flag : after)
        flag = reverse ? !flag : true;
    if (after == m_profile->Chime)
        return false;
    m_stack->push(
        new TChimeCommand(this, reverse ? tr(ReverseSelectCommandName) : tr(SelectAllCommandName),
                          m_profile->Chime, after));
    return true;
}

bool TProfileEdits::ChangeYear(qint64 year, QString *error)
{
    return EditPlan(
        tr(ChangeYearCommandName),
        [year](Profile &profile, QString *message) { return profile.ChangeYear(year, message); },
        error);
}

// Returns whether edit succeeded, not whether anything changed: an edit that leaves year and plan
// equal gives true without a command. When edit returns false nothing is restored here, so it must
// leave the profile as it found it. Only the year and the plan are recorded, so a change edit
// makes to other parts could not be undone.
bool TProfileEdits::EditPlan(const QString &name,
                             const std::function<bool(Profile &, QString *)> &edit, QString *error)
{
    // Must be copied before edit runs, as edit works directly on the profile.
    TPlanCommand::State before{m_profile->Year, m_profile->Plan};
    const bool modified = m_profile->Modified;
    if (!edit(*m_profile, error))
        return false;
    m_profile->Modified = modified; // the stack decides it
    TPlanCommand::State after{m_profile->Year, m_profile->Plan};
    if (after.Year == before.Year && after.Plan == before.Plan)
        return true;
    // The first redo restores the state the profile already has; it changes no value but makes the
    // callback report the place.
    m_stack->push(new TPlanCommand(this, name, std::move(before), std::move(after)));
    return true;
}
