#include "profileinput.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// Small enough for the decoded piece to stay in the processor's cache.
constexpr qint64 PieceSize = 4096;

const uchar *FindOpen(const uchar *text, qsizetype size)
{
    return static_cast<const uchar *>(std::memchr(text, '<', size_t(size)));
}

const char16_t *FindOpen(const char16_t *text, qsizetype size)
{
    const char16_t *found = std::find(text, text + size, u'<');
    return found == text + size ? nullptr : found;
}

const uchar *FindReference(const uchar *text, qsizetype size)
{
    return static_cast<const uchar *>(std::memchr(text, '&', size_t(size)));
}

const char16_t *FindReference(const char16_t *text, qsizetype size)
{
    const char16_t *found = std::find(text, text + size, u'&');
    return found == text + size ? nullptr : found;
}

// What ends an entity name without being part of it.
bool EndsName(char16_t c)
{
    return c <= u' ' || c == u'<' || c == u'>' || c == u'&' || c == u'%' || c == u'"' ||
           c == u'\'' || c == u'=';
}

qint64 Newlines(const uchar *text, qsizetype size)
{
    qint64 count = 0;
    const uchar *end = text + size;
    while (const void *found = std::memchr(text, '\n', size_t(end - text))) {
        ++count;
        text = static_cast<const uchar *>(found) + 1;
    }
    return count;
}

qint64 Newlines(const char16_t *text, qsizetype size)
{
    return std::count(text, text + size, u'\n');
}

bool Matches(const char16_t *head, int length, std::u16string_view literal)
{
    return std::u16string_view(head, size_t(length)) == literal;
}

bool Begins(const char16_t *head, int length, std::u16string_view literal)
{
    return size_t(length) <= literal.size() &&
           literal.substr(0, size_t(length)) == std::u16string_view(head, size_t(length));
}

} // namespace

template <typename Unit> bool TMarkupScanner::ScanUnits(const Unit *text, qsizetype size)
{
    qsizetype i = 0;
    while (i < size && !Stopped()) {
        if (m_state == State::Text && m_reference < 0) {
            // Text is most of a profile (the remarks): only its "<", "&" and line ends matter.
            const Unit *open = FindOpen(text + i, size - i);
            qsizetype end = open ? open - text : size;
            const Unit *reference = FindReference(text + i, end - i);
            if (reference)
                end = reference - text;
            m_line += Newlines(text + i, end - i);
            if (reference) {
                i = end + 1;
                StartReference();
                continue;
            }
            if (!open)
                break;
            i = end + 1;
            m_tagLine = m_line;
            m_state = State::Open;
            m_headLength = 0;
            continue;
        }
        const char16_t c = text[i++];
        if (c == u'\n')
            ++m_line;
        Step(c);
    }
    return !Stopped();
}

template bool TMarkupScanner::ScanUnits(const uchar *, qsizetype);
template bool TMarkupScanner::ScanUnits(const char16_t *, qsizetype);

bool TMarkupScanner::Closes(char16_t c, char16_t repeated, int needed)
{
    if (c == repeated) {
        m_closing = std::min(m_closing + 1, needed);
        return false;
    }
    const bool closed = c == u'>' && m_closing == needed;
    m_closing = 0;
    return closed;
}

// Follows the name of a reference; true while c belongs to it.
bool TMarkupScanner::FollowReference(char16_t c)
{
    if (c == u';') {
        const std::u16string_view name(m_name, size_t(std::min<int>(m_reference, 5)));
        const bool own = m_reference > 0 && name.front() != u'#' &&
                         !(m_reference <= 4 && (name == u"lt" || name == u"gt" || name == u"amp" ||
                                                name == u"quot" || name == u"apos"));
        if (own && ++m_references > m_maxReferences)
            m_expandingLine = m_line;
        m_reference = -1;
        return true;
    }
    if (EndsName(c)) {
        m_reference = -1; // no reference: the parser refuses the file
        return false;
    }
    if (m_reference < 5)
        m_name[m_reference] = c;
    ++m_reference;
    return true;
}

void TMarkupScanner::Step(char16_t c)
{
    if (m_reference >= 0 && FollowReference(c))
        return;
    const bool quoteMark = c == u'"' || c == u'\'';
    switch (m_state) {
    case State::Text: // mostly followed in ScanUnits
        if (c == u'<') {
            m_tagLine = m_line;
            m_state = State::Open;
            m_headLength = 0;
        } else if (c == u'&') {
            StartReference();
        }
        break;
    case State::Open:
    case State::DeclarationOpen:
        m_head[m_headLength++] = c;
        Classify();
        break;
    case State::Tag:
        if (m_quote && c == u'&')
            StartReference();
        else if (m_quote)
            m_quote = c == m_quote ? 0 : m_quote;
        else if (quoteMark)
            m_quote = c;
        else if (c == u'=' && ++m_attributes > m_maxAttributes)
            m_crowdedLine = m_tagLine;
        else if (c == u'>')
            m_state = State::Text;
        break;
    case State::Comment:
        if (Closes(c, u'-', 2))
            m_state = State::Text;
        break;
    case State::CData:
        if (Closes(c, u']', 2))
            m_state = State::Text;
        break;
    case State::Instruction:
        if (Closes(c, u'?', 1))
            m_state = State::Text;
        break;
    case State::Declaration:
        // A declaration's references (to general or parameter entities) are counted too: an
        // attribute's default value or an entity's value may hold them.
        if (c == u'&' || c == u'%') {
            StartReference();
        } else if (m_quote) {
            m_quote = c == m_quote ? 0 : m_quote;
        } else if (quoteMark) {
            m_quote = c;
        } else if (c == u'<') {
            m_state = State::DeclarationOpen;
            m_headLength = 0;
        } else if (c == u'[') {
            ++m_brackets;
        } else if (c == u']') {
            --m_brackets;
        } else if (c == u'>' && m_brackets <= 0) {
            m_state = State::Text;
        }
        break;
    case State::DeclarationComment:
        if (Closes(c, u'-', 2))
            m_state = State::Declaration;
        break;
    case State::DeclarationInstruction:
        if (Closes(c, u'?', 1))
            m_state = State::Declaration;
        break;
    }
}

// Decides what a "<" opened once enough of what follows it is known. What turns out to be no
// comment, CDATA section or instruction is followed again as part of the tag or declaration.
void TMarkupScanner::Classify()
{
    constexpr std::u16string_view comment = u"!--", cdata = u"![CDATA[";
    const bool inDeclaration = m_state == State::DeclarationOpen;
    m_closing = 0;
    if (m_head[0] == u'?') {
        m_state = inDeclaration ? State::DeclarationInstruction : State::Instruction;
        return;
    }
    if (Matches(m_head, m_headLength, comment)) {
        m_state = inDeclaration ? State::DeclarationComment : State::Comment;
        return;
    }
    if (!inDeclaration && Matches(m_head, m_headLength, cdata)) {
        m_state = State::CData;
        return;
    }
    if (Begins(m_head, m_headLength, comment) ||
        (!inDeclaration && Begins(m_head, m_headLength, cdata)))
        return; // not known yet
    if (inDeclaration) {
        m_state = State::Declaration;
        if (m_head[0] == u'!' && ++m_declarations > m_maxAttributes)
            m_declaringLine = m_line;
        Replay(m_head, m_headLength);
    } else if (m_head[0] == u'!') {
        m_state = State::Declaration;
        m_quote = 0;
        m_brackets = 0;
        Replay(m_head + 1, m_headLength - 1);
    } else {
        m_state = State::Tag;
        m_quote = 0;
        m_attributes = 0;
        Replay(m_head, m_headLength);
    }
}

void TMarkupScanner::Replay(const char16_t *units, int count)
{
    char16_t copy[sizeof m_head / sizeof m_head[0]];
    std::copy(units, units + count, copy);
    for (int k = 0; k < count && !Stopped(); ++k)
        Step(copy[k]);
}

TProfileInput::TProfileInput(QIODevice &source, qint64 limit, int maxAttributes,
                             qint64 maxReferences)
    : m_source(source), m_limit(limit), m_scanner(maxAttributes, maxReferences)
{
    // Unbuffered: each piece is looked at just before the parser takes it.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 TProfileInput::readData(char *data, qint64 maxSize)
{
    if (m_stopped)
        return 0;
    maxSize = std::min(maxSize, PieceSize);
    qint64 filled = 0;
    while (filled < maxSize && m_total <= m_limit) {
        const qint64 got =
            m_source.read(data + filled, std::min(maxSize - filled, m_limit + 1 - m_total));
        if (got <= 0)
            break;
        filled += got;
        m_total += got;
    }
    if (m_total > m_limit) {
        m_tooLarge = true;
        m_stopped = true;
        return 0;
    }
    if (!Follow(data, filled)) {
        m_stopped = true;
        return 0;
    }
    return filled;
}

// Decides how the pieces are decoded, as the parser does: by a byte-order mark or the zero bytes
// of UTF-16 or UTF-32, else by the encoding the XML declaration names, else as UTF-8. Only UTF-8
// (and US-ASCII) keep "<", ">", "=", "&" and quotes as single ASCII bytes for certain; every other
// encoding is followed in the decoded text. False where the declaration does not end in the first
// piece.
bool TProfileInput::Start(QByteArrayView first)
{
    const auto encoding = QStringConverter::encodingForData(first);
    if ((encoding && *encoding != QStringConverter::Utf8) ||
        (first.size() >= 2 && (first[0] == 0 || first[1] == 0))) {
        m_wide.emplace(encoding.value_or(first[0] == 0 ? QStringConverter::Utf16BE
                                                       : QStringConverter::Utf16LE));
        return true;
    }
    if (!first.startsWith("<?xml"))
        return true;
    const qsizetype end = first.indexOf("?>");
    if (end < 0) {
        // A piece is short only at the end of the file: the parser finds it incomplete.
        m_longDeclaration = first.size() >= PieceSize;
        return !m_longDeclaration;
    }
    static const QRegularExpression named(
        QStringLiteral(R"(\sencoding\s*=\s*(["'])([A-Za-z0-9._:-]+)\1)"));
    const QRegularExpressionMatch match = named.match(QString::fromLatin1(first.first(end)));
    if (!match.hasMatch())
        return true;
    const QString name = match.captured(2);
    const auto known = QStringConverter::encodingForName(name.toLatin1().constData());
    if (known == QStringConverter::Utf8 || name.compare(u"US-ASCII", Qt::CaseInsensitive) == 0)
        return true;
    QStringDecoder decoder(name.toLatin1().constData());
    if (decoder.isValid()) // else the parser refuses the file by its encoding
        m_wide.emplace(std::move(decoder));
    return true;
}

bool TProfileInput::Follow(const char *data, qint64 size)
{
    if (!m_started && size > 0) {
        m_started = true;
        if (!Start(QByteArrayView(data, size)))
            return false;
    }
    if (!m_wide)
        return m_scanner.Scan(reinterpret_cast<const uchar *>(data), size);
    const QString text = (*m_wide)(QByteArrayView(data, size));
    return m_scanner.Scan(reinterpret_cast<const char16_t *>(text.constData()), text.size());
}

void TProfileInput::Drain()
{
    char scrap[16384];
    while (!m_tooLarge) {
        const qint64 got =
            m_source.read(scrap, std::min<qint64>(sizeof scrap, m_limit + 1 - m_total));
        if (got <= 0)
            return;
        m_leftOver = true;
        m_total += got;
        m_tooLarge = m_total > m_limit;
    }
}
