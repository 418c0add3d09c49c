#pragma once

// Where the settings file lives. Each use forms the path anew; nothing is cached.

#include <QString>

inline const QString SettingsFileName = QStringLiteral("ORVEL.INI");

// The file the Windows installer writes beside the programs it installs: a copy with it is an
// installed one, whoever starts it; a copy without it (unpacked into a folder of its own) is not.
inline const QString InstalledMarkerName = QStringLiteral("installed.ini");

// The full path of the settings file: the environment variable ORVEL_SETTINGS when it is set;
// otherwise ORVEL.INI in the program's folder when the program keeps its files there
// (KeepsFilesBesideProgram), else ORVEL.INI in the user's configuration folder.
QString SettingsFilePath();

// Whether a program in programFolder keeps ORVEL.INI beside itself: always when an ORVEL.INI is
// already there; never when the installer's marker is there (an installed copy keeps its settings
// per user, even when its folder happens to be writable, as Program Files is to an administrator);
// otherwise when this user may create files in the folder (a portable copy; not a read-only
// installed program such as the Debian package's).
bool KeepsFilesBesideProgram(const QString &programFolder);

// The folder the profile dialogs start in before one was used: the program's folder when it keeps
// its files there, else the user's documents.
QString DefaultProfileFolder();

// The per-user configuration folder of the program (platform dependent).
QString UserSettingsFolder();

// Whether this user may create files in the folder. On Windows the folder's attributes do not
// tell (a program under Program Files looks writable and is not), so a file is tried there.
bool FolderAcceptsFiles(const QString &folder);
