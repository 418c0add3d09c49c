#pragma once

// What the profile reader parses: the bytes of the file, passed on piece by piece as the XML
// parser asks for them, so the file is never held whole. On the way every piece is looked at once
// for the things the parser must never be given: more bytes than a profile file may have, a start
// tag with more attributes than any profile element carries (the parser compares each attribute
// with every earlier one, so hundreds of thousands of them would take minutes), and more references
// to the file's own entities than the text they make may hold (the parser bounds each reference's
// text, not their total, so millions of them would fill the memory). Any of them ends the input at
// the piece before it; the reader then reports that instead of the parser's premature end. The
// pieces are looked at as the parser decodes them: a file in an encoding other than UTF-8 is
// decoded here too, so nothing hides in how it is written.

#include <QIODevice>
#include <QStringDecoder>

#include <optional>

// Follows the markup across pieces and counts the attributes of each start tag (by their "="
// outside quoted values) and the references to entities other than the five of XML itself and
// character references (in text, attribute values and declarations). Comments, CDATA sections,
// processing instructions and declarations (a DOCTYPE with its internal subset) are passed over; a
// file that is not well-formed may be counted wrongly, and the parser then refuses it anyway.
class TMarkupScanner
{
public:
    TMarkupScanner(int maxAttributes, qint64 maxReferences)
        : m_maxAttributes(maxAttributes), m_maxReferences(maxReferences)
    {
    }
    // Follows the next piece; false once a start tag with too many attributes or one entity
    // reference too many was found (its line is then CrowdedLine() or ExpandingLine()). Once
    // false, stays false.
    bool Scan(const uchar *text, qsizetype size) { return ScanUnits(text, size); }
    bool Scan(const char16_t *text, qsizetype size) { return ScanUnits(text, size); }
    // The line of the first start tag with too many attributes, or 0.
    qint64 CrowdedLine() const { return m_crowdedLine; }
    // The line of the first entity reference past the bound, or 0.
    qint64 ExpandingLine() const { return m_expandingLine; }
    // The line of the first declaration of a DTD past maxAttributes of them, or 0: the parser
    // looks through every attribute list declared for every element it reads.
    qint64 DeclaringLine() const { return m_declaringLine; }
    // What was followed ends inside markup (a comment, a declaration, a tag) or a reference.
    bool InMarkup() const { return m_state != State::Text || m_reference >= 0; }

private:
    enum class State {
        Text,
        Open,
        Tag,
        Comment,
        CData,
        Instruction,
        Declaration,
        DeclarationOpen,
        DeclarationComment,
        DeclarationInstruction
    };

    template <typename Unit> bool ScanUnits(const Unit *text, qsizetype size);
    void Step(char16_t c);
    void Classify();
    void Replay(const char16_t *units, int count);
    bool Closes(char16_t c, char16_t repeated, int needed);
    bool Stopped() const { return m_crowdedLine || m_expandingLine || m_declaringLine; }
    void StartReference() { m_reference = 0; }
    bool FollowReference(char16_t c);

    int m_maxAttributes;
    qint64 m_maxReferences;
    qint64 m_references = 0;
    int m_declarations = 0;
    int m_reference = -1;    // the length of the entity name being read after "&" or "%", or -1
    char16_t m_name[5] = {}; // its beginning
    State m_state = State::Text;
    char16_t m_head[9] = {}; // what follows a "<" while its kind is not yet known
    int m_headLength = 0;
    char16_t m_quote = 0;
    int m_attributes = 0;
    int m_brackets = 0;
    int m_closing = 0; // how much of the closing "-->", "]]>" or "?>" was seen
    qint64 m_line = 1, m_tagLine = 1, m_crowdedLine = 0, m_expandingLine = 0, m_declaringLine = 0;
};

class TProfileInput final : public QIODevice
{
public:
    // Reads from source (open for reading), at most limit bytes.
    TProfileInput(QIODevice &source, qint64 limit, int maxAttributes, qint64 maxReferences);

    // The source held more than limit bytes.
    bool TooLarge() const { return m_tooLarge; }
    // The line of a start tag with too many attributes, or 0.
    qint64 CrowdedLine() const { return m_scanner.CrowdedLine(); }
    // The line of the entity reference past the bound, or 0.
    qint64 ExpandingLine() const { return m_scanner.ExpandingLine(); }
    // The line of the declaration past the bound, or 0.
    qint64 DeclaringLine() const { return m_scanner.DeclaringLine(); }
    // The input ended inside markup.
    bool EndedInMarkup() const { return m_scanner.InMarkup(); }
    // The XML declaration did not end within the first piece: its encoding is not known.
    bool LongDeclaration() const { return m_longDeclaration; }
    bool isSequential() const override { return true; }
    // Reads what the parser left of the source (up to one byte past the limit) to learn whether
    // the source is too large: that is said first, as a file too large is never parsed at all.
    void Drain();
    // Drain found bytes the parser had not taken: it stopped before the end of the source.
    bool LeftOver() const { return m_leftOver; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    bool Follow(const char *data, qint64 size);
    bool Start(QByteArrayView first);

    QIODevice &m_source;
    qint64 m_limit;
    qint64 m_total = 0;
    bool m_tooLarge = false;
    bool m_leftOver = false;
    bool m_stopped = false;
    bool m_started = false;
    bool m_longDeclaration = false;
    // Set for a file in an encoding other than UTF-8, whose markup is only found in the decoded
    // text (UTF-16, UTF-32, or what its declaration names).
    std::optional<QStringDecoder> m_wide;
    TMarkupScanner m_scanner;
};
