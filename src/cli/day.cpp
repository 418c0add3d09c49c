// orvel-cli day: what the stations ring on a date, from the same data as the station image.

#include "commands.h"

#include "programme/dayprogramme.h"
#include "programme/soundnames.h"
#include "settings/settings.h"
#include "settings/settingskeys.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Cli {

namespace {

// Pads both parts to two digits, so hour 7 and minute 5 give "07:05".
QString TimeText(const TAlarmTime &time)
{
    return QStringLiteral("%1:%2")
        .arg(time.Hour, 2, 10, QLatin1Char('0'))
        .arg(time.Minute, 2, 10, QLatin1Char('0'));
}

// The time is passed apart from the alarm because the callers differ: a sent alarm shows its
// parsed time, an unsent one the text as it stands in the alarm.
QJsonObject AlarmJson(const QString &time, const TAlarm &alarm)
{
    return {{"time", time}, {"sound", alarm.Sound}, {"relay", alarm.Relay}, {"text", alarm.Text}};
}

// Relies on each entry of day.Alarms having a parsed Time, which is dereferenced unchecked. "type"
// is null when the date has no record type.
QJsonObject DayJson(const TDayProgramme &day)
{
    QJsonArray alarms;
    for (const TDayAlarm &alarm : day.Alarms)
        alarms.append(AlarmJson(TimeText(*alarm.Time), alarm.Alarm));
    QJsonArray unsent;
    for (const TDayAlarm &alarm : day.Unsent)
        unsent.append(AlarmJson(alarm.Alarm.Time, alarm.Alarm));
    QJsonArray chime;
    for (int hour : day.ChimeHours)
        chime.append(hour);
    return {{"date", day.Date.toString(Qt::ISODate)},
            {"type", day.RecordType ? QJsonValue(*day.RecordType) : QJsonValue()},
            {"remark", day.Remark},
            {"alarms", alarms},
            {"unsent", unsent},
            {"chime", chime}};
}

void WriteDayText(const TDayProgramme &day, const QStringList &soundNames, QTextStream &out)
{
    // The macro only marks the names for translation; the lookup happens when the line is written.
    // Monday comes first because dayOfWeek() runs from 1 to 7, so Sunday is 7 - 1 = index 6.
    static const char *const weekdays[] = {
        QT_TRANSLATE_NOOP("TCliDay", "星期一"), QT_TRANSLATE_NOOP("TCliDay", "星期二"),
        QT_TRANSLATE_NOOP("TCliDay", "星期三"), QT_TRANSLATE_NOOP("TCliDay", "星期四"),
        QT_TRANSLATE_NOOP("TCliDay", "星期五"), QT_TRANSLATE_NOOP("TCliDay", "星期六"),
        QT_TRANSLATE_NOOP("TCliDay", "星期日")};
    // The name is that of the table in use. A note follows when the date has no record type, or
    // when the recorded code is not that table's, so the reader sees that the two disagree.
    QString type = DayTypeName(day.Table);
    if (!day.RecordType)
        type += QCoreApplication::translate("TCliDay", " (計劃中沒有這一天)");
    else if (*day.RecordType != day.Table)
        type += QCoreApplication::translate("TCliDay", " (日期類型代碼 %1)").arg(*day.RecordType);
    out << day.Date.toString(Qt::ISODate) << ' '
        << QCoreApplication::translate("TCliDay", weekdays[day.Date.dayOfWeek() - 1]) << ' '
        << type;
    if (!day.Remark.isEmpty())
        out << ' ' << day.Remark;
    out << '\n';
    const QString relayOn = QCoreApplication::translate("TCliDay", "開"),
                  relayOff = QCoreApplication::translate("TCliDay", "關");
    for (const TDayAlarm &alarm : day.Alarms)
        out << "  " << TimeText(*alarm.Time) << "  "
            << SoundShownName(soundNames, alarm.Alarm.Sound) << "  "
            << (alarm.Alarm.Relay ? relayOn : relayOff) << "  " << alarm.Alarm.Text << '\n';
    // Looks at the alarms that are sent and no others, so a day with nothing but unsent ones
    // prints this line and then the warnings below.
    if (day.Alarms.empty())
        out << "  " << QCoreApplication::translate("TCliDay", "沒有定時。") << '\n';
    // The number is filled in before the time, so a percent sign in the faulty text is not taken
    // for a place marker.
    for (const TDayAlarm &alarm : day.Unsent)
        out << "  "
            << QCoreApplication::translate("TCliDay",
                                           "!! 第 %1 段定時的時間 \"%2\" 無效,不會傳送給站台")
                   .arg(alarm.Number)
                   .arg(alarm.Alarm.Time)
            << '\n';
    QStringList hours;
    for (int hour : day.ChimeHours)
        hours << QString::number(hour);
    out << "  "
        << QCoreApplication::translate("TCliDay", "正點報時: %1")
               .arg(hours.isEmpty() ? QCoreApplication::translate("TCliDay", "無")
                                    : hours.join(u' '))
        << '\n';
}

} // namespace

// Every check comes before the first write to out: on bad input the reason goes to err and out
// stays empty, with not even the opening bracket of the JSON.
int Day(const QString &path, const QString &date, int days, bool json, QTextStream &out,
        QTextStream &err)
{
    const auto profile = Load(path, err);
    if (!profile)
        return BadInput;
    // An empty date means today, like the word itself. Text that is not an ISO date gives an
    // invalid QDate, caught next.
    const QDate first = date.isEmpty() || date == QLatin1String("today")
                            ? QDate::currentDate()
                            : QDate::fromString(date, Qt::ISODate);
    if (!first.isValid()) {
        err << QCoreApplication::translate("TCliDay",
                                           "\"%1\" 不是日期:請寫成 YYYY-MM-DD 或 today。")
                   .arg(date)
            << Qt::endl;
        return BadInput;
    }
    // Must come before the range check: with 0 days the last date would fall before the first.
    if (days < 1) {
        err << QCoreApplication::translate("TCliDay", "--days 必須至少為 1。") << Qt::endl;
        return BadInput;
    }
    // Only the two ends are checked, which relies on the accepted dates being one unbroken range.
    // Seven days end at first + 6; for a single day both ends are the same date.
    for (const QDate &day : {first, first.addDays(days - 1)}) {
        const QString problem = CheckProgrammeDate(*profile, day);
        if (!problem.isEmpty()) {
            err << problem << Qt::endl;
            return BadInput;
        }
    }
    // Used by the text form only; the JSON carries each alarm's sound as stored.
    const QStringList soundNames = Settings::ReadSoundNames(AppSettings().Read());
    // The JSON array is written a date at a time, with the bytes of the whole array at once.
    if (json)
        out << '[';
    for (int i = 0; i < days; ++i) {
        const TDayProgramme day = DayProgramme(*profile, first.addDays(i));
        if (json) {
            // The comma goes before each element but the first, so two days give [{...},{...}]
            // with no trailing comma. As days is at least 1, the array is never empty.
            out << (i > 0 ? "," : "") << QJsonDocument(DayJson(day)).toJson(QJsonDocument::Compact);
        } else {
            if (i > 0)
                out << '\n';
            WriteDayText(day, soundNames, out);
        }
    }
    if (json)
        out << "]\n";
    // The lines above end in '\n', which does not flush a QTextStream, so the buffered rest is
    // pushed out before success is returned.
    out.flush();
    return Success;
}

} // namespace Cli
