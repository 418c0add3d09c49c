#pragma once

// Another program at work on a file while the program under test holds it: the system's own
// command shell, a process of its own, as a user's editor or a copy tool would be.

#include <QByteArray>
#include <QString>

// Has the system's shell (sh on POSIX, cmd on Windows) append the line to the file; true when
// the shell ran and succeeded.
[[nodiscard]] bool AppendByAnotherProgram(const QString &path, const QByteArray &line);
