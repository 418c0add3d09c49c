// Reading the transmission history from its end: the newest records first, one line at a time,
// so that the time and memory of showing the last runs or finding a station's image do not grow
// with the length of a history kept for years.

#include "transmithistory.h"

#include "files/safefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The lines of a file from the last to the first, read a block at a time from the end. A line
// longer than maxLength is passed over without being kept.
class TBackwardLines
{
public:
    TBackwardLines(QFile &file, qint64 maxLength)
        : m_file(file), m_position(file.size()), m_maxLength(maxLength)
    {
    }

    // The next line from the end, without its line break; false at the start of the file or
    // when reading fails (the file's error then says why). *tooLong: the line was passed over.
    bool Next(QByteArray *line, bool *tooLong)
    {
        *tooLong = false;
        for (;;) {
            const qsizetype at = m_pending.lastIndexOf('\n');
            if (at >= 0) {
                *tooLong = *tooLong || m_pending.size() - at - 1 > m_maxLength;
                *line = *tooLong ? QByteArray() : m_pending.mid(at + 1);
                m_pending.truncate(at);
                return true;
            }
            if (m_position == 0) {
                if (m_done)
                    return false;
                m_done = true;
                *tooLong = *tooLong || m_pending.size() > m_maxLength;
                *line = *tooLong ? QByteArray() : m_pending;
                m_pending.clear();
                return true;
            }
            const qint64 size = qMin<qint64>(BlockSize, m_position);
            m_position -= size;
            if (!m_file.seek(m_position))
                return false;
            const QByteArray block = m_file.read(size);
            if (block.size() != size)
                return false;
            m_pending.prepend(block);
            if (m_pending.size() > m_maxLength && m_pending.indexOf('\n') < 0) {
                // Still no start of the line in sight: what is held so far is dropped.
                *tooLong = true;
                m_pending.clear();
            }
        }
    }

private:
    static constexpr qint64 BlockSize = 64 * 1024;
    QFile &m_file;
    qint64 m_position;
    qint64 m_maxLength;
    QByteArray m_pending; // the end of the file not yet handed out, before m_position's bytes
    bool m_done = false;
};

} // namespace

bool WalkHistoryNewestFirst(const QString &path,
                            const std::function<bool(const THistoryRecord &)> &visit,
                            const std::function<void(const QString &)> &skipped, QString *error)
{
    if (!QFileInfo::exists(path))
        return true;
    const auto fail = [&](const QString &cause) {
        if (error)
            *error = QCoreApplication::translate("THistory", "傳輸歷史 %1 無法讀取: %2")
                         .arg(QDir::toNativeSeparators(path), cause);
        return false;
    };
    const QString kind = NonRegularKind(path);
    if (!kind.isEmpty())
        return fail(QCoreApplication::translate("THistory", "它不是一般檔案 (%1)").arg(kind));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    TBackwardLines lines(file, MaxHistoryLineLength);
    QByteArray line;
    bool tooLong = false;
    // Counted from the end, the last line being 1; a file ending in a line break (as every
    // record does) has no empty last line.
    qint64 fromEnd = 0;
    bool first = true;
    while (lines.Next(&line, &tooLong)) {
        if (first && line.isEmpty() && !tooLong) {
            first = false;
            continue;
        }
        first = false;
        ++fromEnd;
        const auto skip = [&](const QString &problem) {
            skipped(QCoreApplication::translate("THistory", "%1 倒數第 %2 行略過: %3")
                        .arg(QDir::toNativeSeparators(path))
                        .arg(fromEnd)
                        .arg(problem));
        };
        if (tooLong) {
            skip(QCoreApplication::translate("THistory", "這一行超過 %1 位元組, 不是一筆紀錄")
                     .arg(MaxHistoryLineLength));
            continue;
        }
        if (line.trimmed().isEmpty())
            continue;
        QString problem;
        if (const auto record = HistoryRecordFromLine(line, &problem)) {
            if (!visit(*record))
                return true;
        } else {
            skip(problem);
        }
    }
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    return true;
}
