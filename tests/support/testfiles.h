#pragma once

// Reading and writing whole files in tests, and the shared fixture files (tests/support/fixtures).

#include <QByteArray>
#include <QString>

// The file's bytes, or "<missing>" when it cannot be read, so that a missing file never equals
// an expected content (an empty one included).
QByteArray ReadAll(const QString &path);
// Creates or replaces the file with data; false when that failed.
[[nodiscard]] bool WriteAll(const QString &path, const QByteArray &data);
// The full path of a fixture file by its name.
QString FixturePath(const QString &name);
