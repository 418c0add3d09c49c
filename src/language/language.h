#pragma once

// The interface's language: Traditional Chinese (the texts of the sources) or English (the
// translation built into this library). orvel and orvel-cli choose it once at start.

#include <QString>

// The language to use: the environment variable ORVEL_LANG when it is "en" or "zh_TW", otherwise
// the setting "System", "Language" of the settings file at settingsPath (Traditional Chinese when
// the file, the key or a known value is missing).
QString ChosenLanguage(const QString &settingsPath);

// Installs into the running application the translators of a language from ChosenLanguage: the
// program's own English texts and, for Chinese, Qt's own (file dialog, standard buttons).
// Returns false when a translation the language needs could not be loaded; the texts then stay
// in their source language and the program runs on.
bool InstallTranslators(const QString &language);
