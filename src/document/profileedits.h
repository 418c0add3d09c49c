#pragma once

// The edits of one document's profile, each a command on the document's undo stack. Every change
// the windows make to a profile goes through here: the commands call the profile's operations and
// keep only what they changed (the old and new values of the touched cells, alarms or chime hours;
// a whole plan only for a change of the whole plan). After a command is done, undone or redone,
// the document's Changed names the place it changed, so the window can show it.

#include "profile/profile.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>

#include <functional>

class QUndoStack;
class TProfileCommand;

// Where an edit changed the profile. Plan: the plan slots (x column 1 to 12, y row 1 to 37).
// Alarms: the alarms' rows (y, 0 to 31) and the grid column (x) of table Table. Chime: the hours
// (y, 0 to 23).
struct TEditPlace
{
    enum TPage { PlanPage = 0, AlarmPage = 1, ChimePage = 2 };
    TPage Page = PlanPage;
    int Table = 0;
    QRect Cells;
    // Plan only: when not every slot of Cells changed, the slots that did, in plan order.
    QList<QPoint> Slots{};
    bool operator==(const TEditPlace &) const = default;
};

// The alarm tables' column that shows whether an alarm is active: where a select-all of the alarms
// is shown.
constexpr int AlarmStatusColumn = 1;

class TProfileEdits : public QObject
{
    Q_OBJECT
public:
    // Where an edit, its undo or its redo changed the profile; reveal is false the first time, when
    // the user is still where the edit was made.
    using Applied = std::function<void(const TEditPlace &place, bool reveal)>;

    // The edits of the profile, pushed onto stack: a document's (TProfileDocument makes its
    // edits), or a plan grid's own outside any document; applied, when set, is told of each change.
    TProfileEdits(Profile *profile, QUndoStack *stack, Applied applied, QObject *parent = nullptr);
    ~TProfileEdits() override;

    // The profile, for reading: it changes only through the edits below.
    const Profile &profile() const { return *m_profile; }
    // The document's undo stack, which the edits push onto.
    QUndoStack *UndoStack() const { return m_stack; }

    // Each pushes one command when it changes anything and returns whether it did.
    // The day type or remark of every record in the plan slots of cells.
    bool SetDayType(const QRect &cells, int code);
    bool SetCaption(const QRect &cells, const QString &text);
    // Alarm number 1 to 32 of the table of day type code 0 to 2 becomes alarm; column is the grid
    // column that was edited and name the command's name ("時間").
    bool SetAlarm(int code, int number, const TAlarm &alarm, int column, const QString &name);
    // Every alarm of a table active ("全選"), or every alarm's state reversed ("反向全選").
    bool SelectAllAlarms(int code, bool reverse);
    bool SetChimeHour(int hour, bool flag);
    // Every chime hour set ("全選"), or every flag reversed ("反向全選").
    bool SelectAllChimeHours(bool reverse);
    // "變更年份": the default plan of year. A year the profile refuses pushes nothing: false and
    // *error receives the message.
    [[nodiscard]] bool ChangeYear(qint64 year, QString *error = nullptr);
    // A change of the whole plan (an import, a fill) named name: edit changes the year and the
    // plan of the profile (nothing else: only they are kept) and returns false, writing *error
    // and changing nothing, when it refuses; the command keeps the old and the new year and plan.
    [[nodiscard]] bool EditPlan(const QString &name,
                                const std::function<bool(Profile &, QString *)> &edit,
                                QString *error = nullptr);

private:
    // The commands change the profile, and tell that they did.
    friend class TProfileCommand;

    Profile *m_profile;
    QUndoStack *m_stack;
    Applied m_applied;
};
