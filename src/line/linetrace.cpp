/*
 * Records the line's bytes with their direction in a bounded queue and renders them as text for a
 * file. Bytes are kept only while tracing is enabled; switching it off leaves the earlier entries,
 * which Clear alone empties. One mutex that is not recursive guards the state, so Save holds no
 * lock itself while it calls Count and Text.
 */
#include "linetrace.h"

#include "files/filechecks.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutexLocker>

void TLineTrace::Clear()
{
    QMutexLocker lock(&m_mutex);
    m_entries.clear();
}

void TLineTrace::SetEnabled(bool enabled)
{
    QMutexLocker lock(&m_mutex);
    m_enabled = enabled;
}

bool TLineTrace::Enabled() const
{
    QMutexLocker lock(&m_mutex);
    return m_enabled;
}

void TLineTrace::Add(Direction direction, const QByteArray &bytes)
{
    QMutexLocker lock(&m_mutex);
    if (!m_enabled)
        return;
    for (char c : bytes) {
        // At the limit the oldest byte makes room for the new one, so a longer chunk leaves only
        // its last MaxEntries bytes.
        if (qsizetype(m_entries.size()) == MaxEntries)
            m_entries.pop_front();
        m_entries.emplace_back(direction, c);
    }
}

qsizetype TLineTrace::Count() const
{
    QMutexLocker lock(&m_mutex);
    return qsizetype(m_entries.size());
}

QByteArray TLineTrace::Text() const
{
    QMutexLocker lock(&m_mutex);
    QByteArray text;
    // Zero matches neither direction, so the first entry starts its line without a line break
    // before it.
    char direction = 0;
    bool quoted = false;
    for (const auto &[dir, c] : m_entries) {
        if (dir != direction) {
            if (quoted)
                text += '"';
            if (direction)
                text += "\r\n";
            text += dir == Sent ? "TX" : "RX";
            direction = dir;
            quoted = false;
        }
        // A quote character goes out as 22, so it can't be taken for the end of a quoted run.
        // Bytes from 0x80 up fail one of the two bounds whether char is signed or not.
        const bool printable = c >= 0x20 && c < 0x7F && c != '"';
        if (printable && !quoted) {
            text += " \"";
            quoted = true;
        } else if (!printable) {
            if (quoted)
                text += '"';
            quoted = false;
            text += ' ' + QByteArray(1, c).toHex().toUpper();
            continue;
        }
        text += c;
    }
    if (quoted)
        text += '"';
    if (!text.isEmpty())
        text += "\r\n";
    return text;
}

bool TLineTrace::Save(const QString &path, QString *error) const
{
    if (Count() == 0)
        return true;
    const QByteArray text = Text();
    const auto failed = [&](const QString &cause) {
        if (error)
            *error = QCoreApplication::translate("TLineTrace", "無法寫入通訊紀錄檔 %1: %2")
                         .arg(QDir::toNativeSeparators(path), cause);
        return false;
    };
    // The trace is this program's own file in the working folder: a symbolic link planted in its
    // place (to a profile, say) is not followed, and a pipe without a reader is never waited on.
    QString cause;
    if (!ReplaceOwnFile(path, text, &cause))
        return failed(cause);
    return true;
}
