#pragma once

// The settings file in the INI format of the Windows profile functions, so that an existing
// ORVEL.INI reads and writes alike: sections and keys compared without letter case, the first
// occurrence wins, blanks around a value and one pair of enclosing quotes dropped on reading.
// Text is Big5 on disk. Lines the program does not change keep their bytes and line ends; a new
// line ends in CR LF.
//
// Each write goes to disk at once, replacing the file whole through a temporary file, so a failure
// never leaves a half-written file; the writes before a failing one stay written. A failing write
// returns false and leaves its message in ErrorString(): "Unable to write to <path>" in the
// interface's language, with the cause after a colon. Nothing here shows a dialog. Used on one
// thread; no locking.

#include "files/big5.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// A settings file holds a few kilobytes; a file far larger is refused unread.
constexpr qint64 MaxSettingsFileSize = 4 * 1024 * 1024;

class TIniFile
{
public:
    // Reads the file if it exists; a missing or unreadable file reads as empty, and an unreadable
    // one is never overwritten. Only a regular file (or a symbolic link to one) of at most
    // MaxSettingsFileSize bytes without NUL bytes is read; a folder, pipe or device is refused at
    // once.
    explicit TIniFile(const QString &path);

    const QString &FileName() const { return m_path; }
    // Why the last write failed: "Unable to write to <path>: <cause>".
    const QString &ErrorString() const { return m_error; }
    // Why a file that exists could not be read (a sentence naming the file and the cause), or an
    // empty text when it was read or does not exist.
    const QString &ReadError() const { return m_unreadable; }

    // The value, at most 2047 characters; the default only when the key is absent.
    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    // "0x" or "0X" followed by hex digits, or a signed decimal; anything else gives the default.
    int ReadInteger(const QString &section, const QString &key, int def) const;
    bool ReadBool(const QString &section, const QString &key, bool def) const;
    // The key names of the first section of that name, in file order (as many as fit into the
    // 16384 bytes the Windows call has for them).
    QStringList ReadSection(const QString &section) const;
    // "key=value" for each key of ReadSection, the value as ReadString gives it.
    QStringList ReadSectionValues(const QString &section) const;
    bool SectionExists(const QString &section) const;
    // Every entry line of the section with its own value, repeated keys included (ReadSectionValues
    // gives a repeated key the value of its first occurrence, as the Windows call does).
    QList<QPair<QString, QString>> ReadSectionEntries(const QString &section) const;

    [[nodiscard]] bool WriteString(const QString &section, const QString &key,
                                   const QString &value);
    [[nodiscard]] bool WriteInteger(const QString &section, const QString &key, int value);
    [[nodiscard]] bool WriteBool(const QString &section, const QString &key, bool value);
    [[nodiscard]] bool EraseSection(const QString &section);

    // The writes between these two are kept in memory and go to disk together at EndUpdate, so a
    // dialog's OK changes the file whole or not at all. A write in between still refuses what it
    // would refuse alone. Updates nest; cancelling an inner one cancels the whole, and EndUpdate
    // then says false.
    void BeginUpdate();
    [[nodiscard]] bool EndUpdate();
    // Drops the writes since BeginUpdate: nothing of them reaches the file.
    void CancelUpdate();

private:
    struct Line
    {
        QByteArray raw; // the line's bytes without its end
        QByteArray end; // "\r\n", "\n", "\r" or empty for a last line without one
        enum Kind { Other, Section, Entry } kind = Other;
        QString name; // section or key name, decoded and trimmed
    };
    struct Range
    {
        qsizetype header = -1; // index of the section's header line, -1 when absent
        qsizetype end = 0;     // one past the section's last line
    };

    void Parse(const QByteArray &data);
    static Line MakeLine(const QByteArray &raw, const QByteArray &end);
    Range FindSection(const QString &section) const;
    qsizetype FindKey(const Range &range, const QString &key) const;
    bool Fail(const QString &cause);
    bool Save(std::vector<Line> lines);

    QString m_path;
    std::vector<Line> m_lines;
    QString m_error;
    QString m_unreadable;       // why an existing file could not be read; writes are then refused
    int m_updating = 0;         // depth of BeginUpdate calls not yet ended
    bool m_cancelled = false;   // an update was cancelled: the outermost one writes nothing
    bool m_pending = false;     // a write waits for EndUpdate
    std::vector<Line> m_before; // the lines at BeginUpdate
};
