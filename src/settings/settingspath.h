#pragma once

// Where the settings file lives. Each use forms the path anew; nothing is cached.

#include <QString>

inline const QString SettingsFileName = QStringLiteral("ORVEL.INI");

// The full path of the settings file: the environment variable ORVEL_SETTINGS when it is set;
// otherwise ORVEL.INI in the program's folder when that folder can be written (a portable or
// Windows-style install), else ORVEL.INI in the user's configuration folder (an installed program
// on Linux, whose folder is read-only).
QString SettingsFilePath();

// The per-user configuration folder of the program (platform dependent).
QString UserSettingsFolder();

// Whether this user may create files in the folder. On Windows the folder's attributes do not
// tell (a program under Program Files looks writable and is not), so a file is tried there.
bool FolderAcceptsFiles(const QString &folder);
