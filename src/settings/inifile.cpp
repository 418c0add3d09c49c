/*
 * Reads and edits a settings file in Big5 text, keeping the raw bytes of lines it does not touch.
 * The constructor splits the file into m_lines; lookups go through FindSection and FindKey, and
 * values are decoded from the raw line at each read. Writers change a copy of m_lines and pass it
 * to Save, which replaces the file at once or, inside an update, holds the change in memory until
 * the outermost EndUpdate. A file that exists but cannot be read leaves m_unreadable set: reads
 * then give defaults and Save refuses.
 */
#include "inifile.h"

#include "files/safefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <utility>

namespace {

constexpr qsizetype ValueBufferChars = 2048;    // the Windows call's value buffer, with its NUL
constexpr qsizetype SectionBufferBytes = 16384; // the Windows call's buffer for key names

bool Equal(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The value of an entry line: after the first "=", blanks dropped, then one pair of quotation
// marks that encloses the whole value.
QString EntryValue(const QString &text)
{
    QString value = text.mid(text.indexOf(QLatin1Char('=')) + 1).trimmed();
    // Blanks inside the marks are kept, since trimming came first; the size test keeps a single
    // quotation mark from being taken as a pair.
    if (value.size() >= 2 && value.front() == value.back() &&
        (value.front() == u'"' || value.front() == u'\''))
        value = value.mid(1, value.size() - 2);
    return value;
}

bool HasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

} // namespace

TIniFile::TIniFile(const QString &path) : m_path(path)
{
    // A missing file, or a link to one, reads as empty; the first write makes it.
    if (!QFileInfo::exists(path))
        return;
    QByteArray data;
    if (!ReadRegularFile(path, MaxSettingsFileSize,
                         QCoreApplication::translate("TIniFile", "設定檔"), &data, &m_unreadable))
        return;
    // Big5 text never holds a NUL byte; UTF-16 text and binary data do.
    if (data.contains('\0')) {
        // With the reason set and nothing parsed, the object reads as empty but can no longer
        // overwrite the file.
        m_unreadable = QCoreApplication::translate(
                           "TIniFile", "%1 不是設定檔: 它含有 NUL 位元組, 是二進位資料或 UTF-16 "
                                       "文字, 不是 Big5 文字。")
                           .arg(QDir::toNativeSeparators(path));
        return;
    }
    Parse(data);
}

TIniFile::Line TIniFile::MakeLine(const QByteArray &raw, const QByteArray &end)
{
    Line line;
    // The bytes are kept as read, because Save writes raw and not a re-encoded text.
    line.raw = raw;
    line.end = end;
    // Decode before looking for "[", "]" or "=": a Big5 character's second byte can be "]".
    const QString text = DecodeBig5(raw).trimmed();
    if (text.startsWith(QLatin1Char('['))) {
        line.kind = Line::Section;
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        // Without a closing bracket the rest of the line is the name: "[Main" and "[Main] x" both
        // give Main.
        line.name = text.mid(1, close < 0 ? -1 : close - 1).trimmed();
    } else if (!text.startsWith(QLatin1Char(';')) && text.contains(QLatin1Char('='))) {
        line.kind = Line::Entry;
        line.name = text.left(text.indexOf(QLatin1Char('='))).trimmed();
    }
    return line;
}

void TIniFile::Parse(const QByteArray &data)
{
    qsizetype start = 0;
    while (start < data.size()) {
        // Splitting on bytes before decoding works because the second byte of a Big5 character is
        // 0x40 or higher, never a line feed.
        const qsizetype newline = data.indexOf('\n', start);
        if (newline < 0) {
            m_lines.push_back(MakeLine(data.mid(start), QByteArray()));
            break;
        }
        // The test newline > start keeps the look back inside this line, and inside the data when
        // the first byte is a line feed.
        const bool cr = newline > start && data[newline - 1] == '\r';
        const qsizetype length = newline - start - (cr ? 1 : 0);
        m_lines.push_back(MakeLine(data.mid(start, length), cr ? "\r\n" : "\n"));
        start = newline + 1;
    }
}

TIniFile::Range TIniFile::FindSection(const QString &section) const
{
    Range range;
    for (qsizetype i = 0; i < qsizetype(m_lines.size()); ++i) {
        if (m_lines[i].kind != Line::Section)
            continue;
        // The next section line of any name ends the range, so of two sections with the same name
        // the first is used and the second is not seen.
        if (range.header >= 0) {
            range.end = i;
            return range;
        }
        if (Equal(m_lines[i].name, section))
            range.header = i;
    }
    range.end = range.header >= 0 ? qsizetype(m_lines.size()) : 0;
    return range;
}

qsizetype TIniFile::FindKey(const Range &range, const QString &key) const
{
    if (range.header < 0)
        return -1;
    for (qsizetype i = range.header + 1; i < range.end; ++i)
        if (m_lines[i].kind == Line::Entry && Equal(m_lines[i].name, key))
            return i;
    return -1;
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    const qsizetype index = FindKey(FindSection(section), key);
    if (index < 0)
        return def;
    // A key without text after "=" gives an empty string, not def.
    return EntryValue(DecodeBig5(m_lines[index].raw)).left(ValueBufferChars - 1);
}

int TIniFile::ReadInteger(const QString &section, const QString &key, int def) const
{
    const QString text = ReadString(section, key, QString());
    bool ok = false;
    if (text.size() > 2 &&
        (text.startsWith(QLatin1String("0x")) || text.startsWith(QLatin1String("0X")))) {
        // Read unsigned, so that 0xFFFFFFFF is accepted and becomes -1. A bare "0x" goes to the
        // decimal branch, fails there and gives def.
        const uint value = text.mid(2).toUInt(&ok, 16);
        return ok ? int(value) : def; // 32 bits, as the Windows call reads them
    }
    const int value = text.toInt(&ok, 10);
    return ok ? value : def;
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    // Any number but 0 is true; text that is no number, such as "yes", gives def.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

QStringList TIniFile::ReadSection(const QString &section) const
{
    QStringList names;
    const Range range = FindSection(section);
    if (range.header < 0)
        return names;
    // Names are counted as the bytes they take in Big5, each with a NUL, so a name of 6 bytes
    // takes 7. The list stops at the first name that no longer fits.
    qsizetype used = 1; // the list's closing NUL
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        if (m_lines[i].kind != Line::Entry)
            continue;
        QByteArray bytes;
        QString ignored;
        const qsizetype size = EncodeBig5(m_lines[i].name, &bytes, &ignored)
                                   ? bytes.size()
                                   : m_lines[i].name.toUtf8().size();
        if (used + size + 1 > SectionBufferBytes)
            break;
        used += size + 1;
        names << m_lines[i].name;
    }
    return names;
}

QStringList TIniFile::ReadSectionValues(const QString &section) const
{
    // One pass: each key with the value of its first occurrence, as ReadString gives it.
    const QStringList keys = ReadSection(section);
    QHash<QString, QString> first;
    const Range range = FindSection(section);
    for (qsizetype i = range.header + 1; range.header >= 0 && i < range.end; ++i) {
        if (m_lines[i].kind != Line::Entry)
            continue;
        // Keys are folded so that Volume and VOLUME share one value, in line with FindKey. A
        // repeated key still gives several lines, each with the first value.
        const QString folded = m_lines[i].name.toCaseFolded();
        if (!first.contains(folded))
            first.insert(folded, EntryValue(DecodeBig5(m_lines[i].raw)).left(ValueBufferChars - 1));
    }
    QStringList lines;
    for (const QString &key : keys)
        lines << key + QLatin1Char('=') + first.value(key.toCaseFolded());
    return lines;
}

QList<QPair<QString, QString>> TIniFile::ReadSectionEntries(const QString &section) const
{
    QList<QPair<QString, QString>> entries;
    const Range range = FindSection(section);
    // Unlike ReadSectionValues, this gives each repeated key its own value and sets no limit on
    // the names. The header test stops the loop for a missing section, where i would start at 0.
    for (qsizetype i = range.header + 1; range.header >= 0 && i < range.end; ++i)
        if (m_lines[i].kind == Line::Entry)
            entries.append({m_lines[i].name,
                            EntryValue(DecodeBig5(m_lines[i].raw)).left(ValueBufferChars - 1)});
    return entries;
}

bool TIniFile::SectionExists(const QString &section) const
{
    // A section with a header but no entries counts as missing.
    return !ReadSection(section).isEmpty();
}

bool TIniFile::Fail(const QString &cause)
{
    m_error = QCoreApplication::translate("TIniFile", "無法寫入 %1")
                  .arg(QDir::toNativeSeparators(m_path));
    if (!cause.isEmpty())
        m_error += QStringLiteral(": ") + cause;
    return false;
}

void TIniFile::BeginUpdate()
{
    // Nested updates share the snapshot of the outermost one.
    if (m_updating++ == 0)
        m_before = m_lines;
}

void TIniFile::CancelUpdate()
{
    // Cancels the outermost update too: its EndUpdate then writes nothing.
    if (m_updating == 0)
        return;
    // Until the outermost update ends, the flag makes Save refuse further changes, so nothing
    // written after an inner cancel reaches the file.
    m_cancelled = true;
    m_pending = false;
    m_lines = m_before;
    if (--m_updating == 0)
        m_cancelled = false;
}

bool TIniFile::EndUpdate()
{
    // An inner end writes nothing and reports whether the whole update still stands; a call
    // without an open update lands here too.
    if (m_updating == 0 || --m_updating > 0)
        return !m_cancelled;
    const bool cancelled = std::exchange(m_cancelled, false);
    m_before.clear();
    if (!std::exchange(m_pending, false))
        return !cancelled;
    // m_updating is 0 now, so Save goes on to the file. A cancelled update does not get here:
    // cancelling clears m_pending and Save does not set it again.
    return Save(m_lines);
}

bool TIniFile::Save(std::vector<Line> lines)
{
    // A file that exists but could not be read must not be replaced by the few lines we know.
    if (!m_unreadable.isEmpty())
        return Fail(QCoreApplication::translate("TIniFile", "它無法讀取 (%1)").arg(m_unreadable));
    if (m_updating > 0) {
        if (m_cancelled)
            return false;
        m_lines = std::move(lines);
        m_pending = true;
        return true;
    }
    QByteArray data;
    for (const Line &line : lines)
        data += line.raw + line.end;
    QString cause;
    if (!ReplaceFile(m_path, data, &cause))
        return Fail(cause);
    // Outside an update, memory changes only once the file is replaced, so after a failed write
    // reads still give the old values.
    m_lines = std::move(lines);
    m_error.clear();
    return true;
}

bool TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    // A line break or a misplaced "=" or "]" would turn one value into other keys or sections.
    if (section.trimmed().isEmpty() || section.contains(QLatin1Char(']')) || HasLineBreak(section))
        return Fail(
            QCoreApplication::translate("TIniFile", "「%1」不是有效的段落名稱").arg(section));
    if (key.trimmed().isEmpty() || key.contains(QLatin1Char('=')) || HasLineBreak(key) ||
        key.trimmed().startsWith(QLatin1Char('[')) || key.trimmed().startsWith(QLatin1Char(';')))
        return Fail(QCoreApplication::translate("TIniFile", "「%1」不是有效的名稱").arg(key));
    if (HasLineBreak(value))
        return Fail(QCoreApplication::translate("TIniFile", "值不可含有換行"));

    std::vector<Line> lines = m_lines;
    const Range range = FindSection(section);
    const qsizetype index = FindKey(range, key);
    // Keeps the key as the file spells it, blanks included: writing 7 over "Volume = 5" gives
    // "Volume =7".
    const QString keyText =
        index >= 0 ? DecodeBig5(lines[index].raw).section(QLatin1Char('='), 0, 0) : key;
    QByteArray raw;
    QString cause;
    // The refusal names the entry, so that the user knows which name or value to change.
    if (!EncodeBig5(keyText + QLatin1Char('=') + value, &raw, &cause))
        return Fail(
            QCoreApplication::translate("TIniFile", "[%1] 的 %2: %3").arg(section, keyText, cause));

    if (index >= 0) {
        lines[index] = MakeLine(raw, lines[index].end);
        return Save(std::move(lines));
    }
    // A file may end without a line break; a line added after such a line would otherwise join it.
    auto endLast = [&](qsizetype at) {
        if (at >= 0 && at < qsizetype(lines.size()) && lines[at].end.isEmpty())
            lines[at].end = "\r\n";
    };
    if (range.header >= 0) {
        // The new entry goes after the last entry, or after the header if there is none, so blank
        // lines and comments before the next section stay below it.
        qsizetype after = range.header;
        for (qsizetype i = range.header + 1; i < range.end; ++i)
            if (lines[i].kind == Line::Entry)
                after = i;
        endLast(after);
        lines.insert(lines.begin() + after + 1, MakeLine(raw, "\r\n"));
        return Save(std::move(lines));
    }
    QByteArray header;
    if (!EncodeBig5(QLatin1Char('[') + section + QLatin1Char(']'), &header, &cause))
        return Fail(QCoreApplication::translate("TIniFile", "段落 [%1]: %2").arg(section, cause));
    // For an empty file this passes -1, which endLast ignores.
    endLast(qsizetype(lines.size()) - 1);
    lines.push_back(MakeLine(header, "\r\n"));
    lines.push_back(MakeLine(raw, "\r\n"));
    return Save(std::move(lines));
}

bool TIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    return WriteString(section, key, QString::number(value));
}

bool TIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::EraseSection(const QString &section)
{
    const Range range = FindSection(section);
    if (range.header < 0)
        return true;
    std::vector<Line> lines = m_lines;
    // Comments and blank lines up to the next header go as well. range.end is exclusive, so that
    // header stays.
    lines.erase(lines.begin() + range.header, lines.begin() + range.end);
    return Save(std::move(lines));
}
