#pragma once

// Reading and replacing the files the program keeps, so that nothing is lost and no failure goes
// unreported. A file is replaced through a temporary file beside it that takes the file's place
// only once every byte of it was written, flushed and synced; any failure on the way cancels the
// replacement, so the earlier file stays byte for byte. A file is read only when it is a regular
// file (a symbolic link to one is fine) of bounded size: a folder, pipe or device is refused at
// once and never waited on or read without end.

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>

// Writes data whole to an open device, checking every write, then flushes a buffering device (a
// file) and checks that too. False with the device's cause in *error.
[[nodiscard]] bool WriteWhole(QIODevice &device, const QByteArray &data, QString *error);

// Replaces the file at path (or the file a symbolic link at path leads to) with data. False with
// the system's cause in *error (for example "No space left on device"); the file is then as it
// was.
[[nodiscard]] bool ReplaceFile(const QString &path, const QByteArray &data, QString *error);

// Creates the file at path with data, never replacing anything: the data is written, flushed and
// synced into a temporary file beside path, which then takes the name only if nothing has it by
// then (a rename that does not replace). False with the cause in *error, and *existed set when
// something had the name; nothing at path is touched, no temporary file is left.
[[nodiscard]] bool CreateNewFile(const QString &path, const QByteArray &data, QString *error,
                                 bool *existed = nullptr);

// Reads the regular file at path whole. A path that is no regular file, or a file larger than
// maxSize bytes, is refused without being read. what names the kind of file in messages, in the
// interface's language ("計劃檔"); *error is a sentence that names the file.
[[nodiscard]] bool ReadRegularFile(const QString &path, qint64 maxSize, const QString &what,
                                   QByteArray *data, QString *error);

// Opens the regular file at path for reading, refused as ReadRegularFile refuses it (no regular
// file, larger than maxSize bytes), for a reader that takes it piece by piece.
[[nodiscard]] bool OpenRegularFile(const QString &path, qint64 maxSize, const QString &what,
                                   QFile *file, QString *error);
// The message for a file larger than maxSize bytes (size bytes, or found growing past maxSize
// while it was read: then maxSize + 1).
QString FileTooLargeText(const QString &path, qint64 size, qint64 maxSize, const QString &what);

// What the path names when it is no regular file: "folder", "pipe", "device" ..., or an empty
// text for a regular file or a path that does not exist.
QString NonRegularKind(const QString &path);
// A kind NonRegularKind returns, as the interface's language names it.
QString KindName(const QString &kind);

// Forces what was written through the open file handle to the disk. False with the cause when the
// system reports a failure; a file system that cannot sync counts as synced.
[[nodiscard]] bool SyncHandle(int handle, QString *error);
