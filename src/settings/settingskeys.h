#pragma once

// Every key of the settings file in one place: its section, its name and its default, with a
// typed reader and writer each. They work on the file as TSettings (settings.h) reads it and hands
// it to a change; nothing here keeps a value.

#include "inifile.h"

#include <QList>
#include <QPair>
#include <QRect>
#include <QVariant>

#include <optional>

namespace Settings {

struct TKey
{
    const char *Section;
    const char *Name;
    const char *Default;
};

// Every key of the settings file, one line each: the name of its TKey here and of its
// TSettings::Item, its section, its name in the file, its default, and the value a change of it is
// told by (an expression of the file ini, usually its typed reader: a change of spelling that
// reads the same, "24" and " 24 ", is no change). A new key is one line here plus its reader and
// writer below.
//
// "TimeFormat": "24" a 24-hour clock, anything else 12-hour. "SerialTransmit": "0" the network
// gateway, else the serial port. "TcpHost": the gateway (a serial device server) the stations are
// behind, a host name or address. "Broadcast": the transmit window's broadcast loading, and
// "ChangedOnly" its "load only what changed": "1" on, anything else off. "PortName": the device of
// the port last used, where ports are remembered by device (Linux: the /dev/serial/by-id link of a
// USB adapter, so it is found again in another socket); it wins over "ComNumber", and empty lets
// "ComNumber" name the port. "RtsDirection": who turns an RS-485 converter between sending and
// receiving, "1" this program by RTS (held until the last bit of a frame has left), "0" the
// adapter by itself (RTS is left alone). "DayView": whether the profile windows show the day view
// beside the year plan, "1" shown, "0" hidden. "DayViewSmall" and "DayViewLarge": the day view's
// width beside the year plan, for a plan page too narrow to give the plan its comfortable width
// beside the view and for a wider one: pixels, "0" hidden at that size, missing when never chosen
// there. "SiteName": the site's name (a school's), shown in the frame's caption and printed at the
// top of the programme's pages; empty: none. "LastFolder": the folder the file dialogs used last.
#define ORVEL_SETTINGS_KEYS(KEY)                                                                   \
    KEY(TimeFormat, "System", "TimeFormat", "24", ReadTimeMode(ini))                               \
    KEY(SerialTransmit, "System", "SerialTransmit", "1", ReadSerialTransmit(ini))                  \
    KEY(TcpPort, "TCPIP", "TcpPort", "5001", ReadTcpPortText(ini))                                 \
    KEY(TcpHost, "TCPIP", "TcpHost", "", ReadTcpHost(ini))                                         \
    KEY(BroadcastWrite, "Transmit", "Broadcast", "0", ReadBroadcastWrite(ini))                     \
    KEY(ChangedOnly, "Transmit", "ChangedOnly", "0", ReadChangedOnly(ini))                         \
    KEY(ComNumber, "SerialComm", "ComNumber", "0", ReadComNumber(ini))                             \
    KEY(PortName, "SerialComm", "PortName", "", ReadPortName(ini))                                 \
    KEY(RtsDirection, "SerialComm", "RtsDirection", "1", ReadRtsDirection(ini))                    \
    KEY(DayViewShown, "Window", "DayView", "1", ReadDayViewShown(ini))                             \
    KEY(DayViewSmall, "Window", "DayViewSmall", "", ReadDayViewWidth(ini, true).value_or(-1))      \
    KEY(DayViewLarge, "Window", "DayViewLarge", "", ReadDayViewWidth(ini, false).value_or(-1))     \
    KEY(Language, "System", "Language", "zh_TW", ReadLanguage(ini))                                \
    KEY(LastFolder, "Window", "LastFolder", "", ReadLastFolder(ini))                               \
    KEY(SiteName, "System", "SiteName", "", ReadSiteName(ini))

// The settings read as a whole section, or as several keys together, each with its value as above.
#define ORVEL_SETTINGS_GROUPS(GROUP)                                                               \
    GROUP(Nodes, ReadNodeTexts(ini))                                                               \
    GROUP(Sounds, ReadSoundNames(ini))                                                             \
    GROUP(WindowPlace, WindowPlaceValue(ini))                                                      \
    GROUP(RecentFiles, ReadRecentFiles(ini))

#define ORVEL_SETTINGS_KEY_CONSTANT(name, section, key, fallback, value)                           \
    inline constexpr TKey name{section, key, fallback};
ORVEL_SETTINGS_KEYS(ORVEL_SETTINGS_KEY_CONSTANT)
#undef ORVEL_SETTINGS_KEY_CONSTANT

// The list as a table, for whatever goes through every key.
#define ORVEL_SETTINGS_KEY_ENTRY(name, section, key, fallback, value) name,
inline constexpr TKey Keys[] = {ORVEL_SETTINGS_KEYS(ORVEL_SETTINGS_KEY_ENTRY)};
#undef ORVEL_SETTINGS_KEY_ENTRY

// Whole sections: "key=description" of each station, and the sound names as keys (the values
// are never read; a sound is the position of its name).
inline constexpr const char *NodesSection = "Nodes";
inline constexpr const char *ToneSection = "Tone";
// The frame window's place between runs.
inline constexpr const char *WindowSection = "Window";

// 0 = 24-hour, 1 = 12-hour: 24-hour only when the value is exactly "24".
int ReadTimeMode(const TIniFile &ini);
[[nodiscard]] bool WriteTimeMode(TIniFile &ini, int mode);
bool ReadSerialTransmit(const TIniFile &ini);
[[nodiscard]] bool WriteSerialTransmit(TIniFile &ini, bool serial);
// The port as the file holds it (shown as it stands); written as a number.
QString ReadTcpPortText(const TIniFile &ini);
[[nodiscard]] bool WriteTcpPort(TIniFile &ini, int port);
QString ReadTcpHost(const TIniFile &ini);
[[nodiscard]] bool WriteTcpHost(TIniFile &ini, const QString &host);
bool ReadBroadcastWrite(const TIniFile &ini);
[[nodiscard]] bool WriteBroadcastWrite(TIniFile &ini, bool on);
bool ReadChangedOnly(const TIniFile &ini);
[[nodiscard]] bool WriteChangedOnly(TIniFile &ini, bool on);
int ReadComNumber(const TIniFile &ini);
[[nodiscard]] bool WriteComNumber(TIniFile &ini, int number);
QString ReadPortName(const TIniFile &ini);
[[nodiscard]] bool WritePortName(TIniFile &ini, const QString &device);
// Whether the program switches the converter by RTS: anything but "0" says it does.
bool ReadRtsDirection(const TIniFile &ini);
[[nodiscard]] bool WriteRtsDirection(TIniFile &ini, bool byRts);

// "key=value" of each station, the first occurrence of a repeated key winning.
QStringList ReadNodeLines(const TIniFile &ini);
// Every station line with its own value, repeats included.
QList<QPair<QString, QString>> ReadNodeEntries(const TIniFile &ini);
// Every station line as "key=value", repeats included: how a change of the list is told.
QStringList ReadNodeTexts(const TIniFile &ini);
// Replaces the station list.
[[nodiscard]] bool WriteNodes(TIniFile &ini, const QList<QPair<QString, QString>> &nodes);

QStringList ReadSoundNames(const TIniFile &ini);
// Replaces the sound names: the list in this order, each with the value it had (or an empty one).
[[nodiscard]] bool WriteSoundNames(TIniFile &ini, const QStringList &names);

struct TWindowPlace
{
    QRect Normal; // the frame's outer rectangle when not maximised
    bool Maximized = false;
};
// The frame's last place, or nothing when a value is missing or not a number, or the size is
// not positive.
std::optional<TWindowPlace> ReadWindowPlace(const TIniFile &ini);
[[nodiscard]] bool WriteWindowPlace(TIniFile &ini, const TWindowPlace &place);
// The frame's last place as one comparable value: how a change of it is told.
QVariant WindowPlaceValue(const TIniFile &ini);
// The folder the file dialogs used last ("Window", "LastFolder"); empty when none.
QString ReadLastFolder(const TIniFile &ini);
[[nodiscard]] bool WriteLastFolder(TIniFile &ini, const QString &folder);
// Shown unless the value is exactly "0".
bool ReadDayViewShown(const TIniFile &ini);
[[nodiscard]] bool WriteDayViewShown(TIniFile &ini, bool shown);

// The day view's width for a size of the plan page (DayViewSmall, DayViewLarge): nothing when
// never chosen or not a number from 0 (hidden) up.
std::optional<int> ReadDayViewWidth(const TIniFile &ini, bool small);
[[nodiscard]] bool WriteDayViewWidth(TIniFile &ini, bool small, int width);

// The interface's language: "zh_TW" (Traditional Chinese, the default) or "en" (English). Any
// other value, a missing key included, reads as the default.
inline const QString ChineseLanguage = QStringLiteral("zh_TW");
inline const QString EnglishLanguage = QStringLiteral("en");
QString ReadLanguage(const TIniFile &ini);
// Refuses (false, nothing written) a language other than the two above.
[[nodiscard]] bool WriteLanguage(TIniFile &ini, const QString &language);

// The site name as one line without blanks around it.
QString ReadSiteName(const TIniFile &ini);
[[nodiscard]] bool WriteSiteName(TIniFile &ini, const QString &name);

// The profiles used last, the most recent first: section "Recent", keys "File1" to "File8".
inline constexpr const char *RecentSection = "Recent";
inline constexpr int MaxRecentFiles = 8;
// The paths of "File1" ... "File8" in that order; empty values and repeats are skipped, further
// keys ignored.
QStringList ReadRecentFiles(const TIniFile &ini);
// Replaces the section with the first MaxRecentFiles paths. A path Big5 cannot hold is left
// out (the file is simply not remembered), as the whole write would otherwise be refused.
[[nodiscard]] bool WriteRecentFiles(TIniFile &ini, const QStringList &files);

} // namespace Settings
