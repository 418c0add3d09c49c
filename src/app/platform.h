#pragma once

// What differs between the systems the program runs on, one small function each.

#include <QString>

// Starts the system's date and time settings as a separate program and does not wait for it:
// on Windows the date and time control panel, elsewhere the desktop's settings where one is
// installed. False with *error when there is none to start.
[[nodiscard]] bool StartDateTimeSettings(QString *error);
