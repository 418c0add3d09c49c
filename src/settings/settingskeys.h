#pragma once

// Every key of the settings file in one place: its section, its name and its default, with a
// typed reader and writer each. They work on the file as TSettings (settings.h) reads it and hands
// it to a change; nothing here keeps a value.

#include "inifile.h"

#include <QList>
#include <QPair>
#include <QRect>

#include <optional>

namespace Settings {

struct TKey
{
    const char *Section;
    const char *Name;
    const char *Default;
};

inline constexpr TKey TimeFormat{"System", "TimeFormat", "24"};
inline constexpr TKey SerialTransmit{"System", "SerialTransmit", "1"};
inline constexpr TKey TcpPort{"TCPIP", "TcpPort", "5001"};
// The network gateway (a serial device server) the stations are behind: a host name or address.
inline constexpr TKey TcpHost{"TCPIP", "TcpHost", ""};
// The transmit window's broadcast loading: "1" on, anything else off.
inline constexpr TKey BroadcastWrite{"Transmit", "Broadcast", "0"};
// The transmit window's "load only what changed": "1" on, anything else off.
inline constexpr TKey ChangedOnly{"Transmit", "ChangedOnly", "0"};
inline constexpr TKey ComNumber{"SerialComm", "ComNumber", "0"};
// The device of the port last used, where ports are remembered by device (Linux: the
// /dev/serial/by-id link of a USB adapter, so it is found again in another socket); it wins over
// "ComNumber". Empty: "ComNumber" names the port.
inline constexpr TKey PortName{"SerialComm", "PortName", ""};
// Who turns an RS-485 converter between sending and receiving: "1" this program, by RTS (held
// until the last bit of a frame has left), "0" the adapter by itself (RTS is left alone).
inline constexpr TKey RtsDirection{"SerialComm", "RtsDirection", "1"};
// Whether the profile windows show the day view beside the year plan: "1" shown, "0" hidden.
inline constexpr TKey DayViewShown{"Window", "DayView", "1"};
// The day view's width beside the year plan, for a plan page too narrow to give the plan its
// comfortable width beside the view ("small") and for a wider one ("large"): pixels, "0" hidden
// at that size, missing when never chosen there.
inline constexpr TKey DayViewSmall{"Window", "DayViewSmall", ""};
inline constexpr TKey DayViewLarge{"Window", "DayViewLarge", ""};
inline constexpr TKey Language{"System", "Language", "zh_TW"};
// The site's name (a school's), shown in the frame's caption and printed at the top of the
// programme's pages; empty: none.
inline constexpr TKey SiteName{"System", "SiteName", ""};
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
