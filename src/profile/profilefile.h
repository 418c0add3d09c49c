#pragma once

// The profile file: one XML document in UTF-8 under the document element KAVRO. The writer always
// produces the full tree; the reader is tolerant (any document element, elements at any depth,
// fewer or more alarms) and never resolves external entities. Neither shows a dialog: failures and
// the format warning come back as texts for the window (or the command-line tool) to show.

#include "profile.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <optional>

// The fixed namespace written on KAVRO. The reader does not compare it.
inline const QString ProfileNamespaceUri = QStringLiteral("http://www.orvel.example/KAVRO");

// The message shown once for a file that lacks DESCRIPTION (or its YEAR); the profile still opens.
inline const QString ProfileFormatWarning = QStringLiteral("檔案格式不正確");
// ProfileFormatWarning in the interface's language.
QString ProfileFormatWarningText();

struct TProfileReadResult
{
    // The profile read, or nothing when the file could not be read at all.
    std::optional<Profile> profile;
    // Why reading failed, in the interface's language: names the file and, for what is in the
    // file, the line (and column, for XML errors).
    QString error;
    // What the reader defaulted, each with its line: a missing DESCRIPTION or YEAR (the year is
    // then 0). When not empty the caller shows ProfileFormatWarning once, with warning. Content
    // the reader could not take (a date, an alarm, a chime hour, or no date at all) is no
    // warning: the file is refused with error naming the file and the line, as a profile that
    // opened without it would be saved and sent without it.
    QStringList problems;
    // The details of the format warning in the interface's language: the file and the line.
    QString warning;

    bool FormatWarning() const { return profile && !problems.isEmpty(); }
};

// A profile file holds about 50 KB; a file far larger is refused (a file by its size before it is
// read, a device once it gave more), so a wrong file cannot keep the program busy or fill its
// memory.
constexpr qint64 MaxProfileFileSize = 8 * 1024 * 1024;

// Reads the file at path; the profile's Title comes from the path and Modified is false. Only a
// regular file (or a symbolic link to one) is read: a folder, pipe or device is refused at once.
TProfileReadResult ReadProfileFile(const QString &path);
// The same from an open device, at most MaxProfileFileSize bytes of it; path names the file in
// messages and gives the title.
TProfileReadResult ReadProfile(QIODevice &device, const QString &path);

// Writes the profile through a temporary file that replaces path only once it is complete, so a
// failure (a full disk included) leaves an earlier file as it was. Only a regular file, a new path
// or a symbolic link (written through to its target) is written; a folder, pipe or device is
// refused. A document larger than MaxProfileFileSize is refused before anything is written, as the
// reader would refuse it. On success sets Title from the path and clears Modified; otherwise
// returns false with the message in *error and changes nothing.
[[nodiscard]] bool WriteProfileFile(Profile &profile, const QString &path,
                                    QString *error = nullptr);
// The same as a new file: path is created and nothing that has the name by then (a file another
// program made meanwhile) is replaced; *existed tells that case apart.
[[nodiscard]] bool CreateProfileFile(Profile &profile, const QString &path, QString *error,
                                     bool *existed = nullptr);
// Every check of WriteProfileFile (the path, the texts, the size) without writing: what a dry run
// needs to give the real write's verdict.
[[nodiscard]] bool CheckProfileFile(const Profile &profile, const QString &path,
                                    QString *error = nullptr);
// Writes the document to an open device; false with the message in *error on a failure.
[[nodiscard]] bool WriteProfile(const Profile &profile, QIODevice &device,
                                QString *error = nullptr);
