#include "profile.h"

#include <QCoreApplication>
#include <QFileInfo>

const TAlarmTable *Profile::AlarmTableOf(int code) const
{
    if (code < 0 || code >= DayTypeCount)
        return nullptr;
    return &Alarms[code];
}

void Profile::ToggleAllChimeHours()
{
    for (bool &flag : Chime)
        flag = !flag;
}

void Profile::ResetAlarmsAndChime()
{
    for (auto &table : Alarms)
        table.fill(TAlarm{});
    SetAllChimeHours();
}

bool Profile::ChangeYear(qint64 year, QString *error)
{
    const QString message = CheckPlanYear(year);
    if (!message.isEmpty()) {
        if (error)
            *error = message;
        return false;
    }
    Plan.ClearPlan();
    Year = qint32(year);
    Plan.BuildDefaultPlan(Year);
    Modified = true;
    return true;
}

std::optional<Profile> NewProfile(qint64 year, QString *error)
{
    const QString message = CheckPlanYear(year);
    if (!message.isEmpty()) {
        if (error)
            *error = message;
        return std::nullopt;
    }
    Profile profile;
    profile.Year = qint32(year);
    profile.Title = NewProfileTitle();
    profile.Modified = true;
    profile.ResetAlarmsAndChime();
    // The day's hours only, 05 to 21 o'clock: a site rarely wants the hours rung through the night
    // (the pre-send check warns of it from 22 to 05), and a keeper who wants them ticks them. A
    // file without the hourly list still chimes every hour, as such a file always meant.
    for (int hour = 0; hour < ChimeHourCount; ++hour)
        profile.SetChimeHour(hour, hour >= 5 && hour <= 21);
    profile.Plan.BuildDefaultPlan(profile.Year);
    return profile;
}

QString NewProfileTitle()
{
    return QCoreApplication::translate("Profile", "新計劃檔");
}

QString TitleFromPath(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}
