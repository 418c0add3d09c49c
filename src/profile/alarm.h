#pragma once

// Alarms and chime hours. An alarm's time is kept as text: the editor stores "HH:mm" with the
// regional time separator, and a text read from a file is kept and written back as it stands even
// when it is no time. Consumers that need hour and minute ask ParseAlarmTime.

#include <QLocale>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

struct TAlarm
{
    bool Active = false;
    QString Time = QStringLiteral("00:00");
    qint32 Sound = 0; // index into the sound names; any value from a file is kept
    bool Relay = false;
    QString Text;
    bool operator==(const TAlarm &) const = default;
};

constexpr int AlarmsPerTable = 32;
// Alarm number n (1 to 32) is element n - 1; the number is the position, not stored.
using TAlarmTable = std::array<TAlarm, AlarmsPerTable>;

constexpr int ChimeHourCount = 24;
// Flag h set: the stations chime at h o'clock.
using TChimeHours = std::array<bool, ChimeHourCount>;

// The relay names, index 0 off and 1 on.
QStringList RelayNames();

// The time separator of a locale's short time format (":" where it cannot be found).
QString TimeSeparator(const QLocale &locale = QLocale::system());

struct TAlarmTime
{
    int Hour = 0;
    int Minute = 0;
    bool operator==(const TAlarmTime &) const = default;
};

// Hours, separator, minutes, optionally separator and seconds; one or two digits each; hours 0 to
// 23, minutes and seconds 0 to 59; blanks around the text ignored; seconds dropped.
std::optional<TAlarmTime> ParseAlarmTime(const QString &text, const QString &separator);
std::optional<TAlarmTime> ParseAlarmTime(const QString &text);

// "HH:mm" with the given (or the regional) separator.
QString FormatAlarmTime(int hour, int minute, const QString &separator);
QString FormatAlarmTime(int hour, int minute);
