#pragma once

// The day view beside the year plan: for one date, its weekday, day type and remark, every alarm
// the stations ring that day in time order (time in the window's display, sound, relay, remark),
// the alarms that are never sent (their time does not parse), the chime hours, and what the check
// before sending finds about that day. It shows what DayProgramme reads from the station image's
// data, and is refreshed after every edit.

#include <QDate>
#include <QPoint>
#include <QStringList>
#include <QWidget>

#include <functional>

class Profile;
class QLabel;
class QScrollArea;
struct TDayProgramme;
class QToolButton;
class QTreeWidget;

class TDayView : public QWidget
{
    Q_OBJECT
public:
    using TimeText = std::function<QString(int hour, int minute)>;
    TDayView(const Profile *profile, const QStringList *soundNames, const QStringList *relayNames,
             TimeText timeText, QWidget *parent = nullptr);

    const QDate &Date() const { return m_date; }
    // Shows date (kept in the profile's year); an invalid date shows nothing.
    void SetDate(const QDate &date);
    // Shows the date again from the profile as it is now.
    void Refresh();

    // The parts, for the window and its tests.
    QLabel *DateLabel() const { return m_dateLabel; }
    QLabel *TypeLabel() const { return m_typeLabel; }
    QTreeWidget *AlarmList() const { return m_alarms; }
    QLabel *ChimeLabel() const { return m_chime; }
    // What deserves a look before sending, as far as it concerns the day; hidden when nothing.
    QLabel *FindingsLabel() const { return m_findings; }
    QToolButton *PreviousButton() const { return m_previous; }
    QToolButton *NextButton() const { return m_next; }
    QToolButton *TodayButton() const { return m_today; }

signals:
    // The user moved to another date (arrows, 今天).
    void DateChosen(const QDate &date);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Choose(const QDate &date);
    void ShowFindings(const TDayProgramme &day);
    void FitList();
    void FitRemarkColumn();

    const Profile *m_profile;
    const QStringList *m_soundNames;
    const QStringList *m_relayNames;
    TimeText m_timeText;
    QDate m_date;
    QLabel *m_dateLabel = nullptr;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_typeLabel = nullptr;
    QTreeWidget *m_alarms = nullptr;
    QLabel *m_chime = nullptr;
    QLabel *m_findings = nullptr;
    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
    QToolButton *m_today = nullptr;
};

// The date of a plan slot: its record's month and day in the profile's year, or the date the
// default plan puts there; invalid for a slot that holds no date.
QDate DateOfSlot(const Profile &profile, int column, int row);
// The slot that shows date: the first record of its month and day, else the default plan's slot.
QPoint SlotOfPlanDate(const Profile &profile, const QDate &date);
