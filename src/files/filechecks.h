#pragma once

// Guards for the files a command writes: an output that is one of the command's inputs, a file
// that must be replaced only as itself (never through a symbolic link or into a pipe), and a file
// that another program changed between reading it and writing it back.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// True when both paths exist and name the same file: the same path, a symbolic link to it or a
// hard link of it. A path that does not exist is the same as no other.
bool SameFile(const QString &a, const QString &b);

// The first of inputs that output names (SameFile), or an empty text when it names none.
QString InputAt(const QString &output, const QStringList &inputs);
// The message for an output that is one of the inputs, naming both, in the interface's language.
QString OutputIsInputText(const QString &output, const QString &input);

// Replaces the file at path with data, as ReplaceFile does, but only the path itself: a symbolic
// link there, a folder, pipe or device is refused at once (never opened, never waited on) with a
// message naming the path. For files a program writes on its own in a working folder (a trace),
// where a link planted in its place must not lead the write into another file.
[[nodiscard]] bool ReplaceOwnFile(const QString &path, const QByteArray &data, QString *error);

// What a file was when it was read: its size, modification time and SHA-256.
struct TFileStamp
{
    qint64 Size = -1;
    QDateTime Modified;
    QByteArray Sha256;
    bool operator==(const TFileStamp &) const = default;
};

// The stamp of the regular file at path, read whole up to maxSize bytes; nothing when it cannot
// be read (no such file, no regular file, too large).
std::optional<TFileStamp> TakeFileStamp(const QString &path, qint64 maxSize);

// Whether the file at path is still what stamp says. A file gone counts as changed.
bool FileUnchanged(const QString &path, const TFileStamp &stamp, qint64 maxSize);
// The message for a file that FileUnchanged finds changed, naming it, in the interface's language.
QString ChangedSinceReadText(const QString &path);
