#pragma once

// The line's trace, of a serial line or the gateway's alike: every character sent or received with
// its direction, in order, at most the last 10000. Saved to a plain text file at the end of a run
// that traced anything. Thread-safe: the receiving thread adds, the run switches it on and off and
// saves it.

#include <QByteArray>
#include <QMutex>
#include <QString>

#include <deque>

class TLineTrace
{
public:
    static constexpr qsizetype MaxEntries = 10000;
    enum Direction : char { Sent = 'T', Received = 'R' };

    void Clear();
    void SetEnabled(bool enabled);
    bool Enabled() const;
    void Add(Direction direction, const QByteArray &bytes);
    qsizetype Count() const;

    // The readable form: one line per run of characters in one direction, "TX" or "RX", printable
    // characters in double quotes and every other byte as two hex digits, e.g.
    //   TX 01 "FFW1000" 02 "3FFFC0" 04
    QByteArray Text() const;
    // Replaces the file with Text() through a temporary file. A trace without any entry writes
    // nothing and leaves an earlier file as it was, and so does a failed write (a full disk): the
    // false, and *error names the file and the system's cause. Only the path itself is replaced: a
    // symbolic link, folder, pipe or device there is refused at once and left as it is.
    [[nodiscard]] bool Save(const QString &path, QString *error = nullptr) const;

private:
    mutable QMutex m_mutex;
    bool m_enabled = false;
    std::deque<std::pair<Direction, char>> m_entries;
};
