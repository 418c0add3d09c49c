#pragma once

// Where orvel-cli's text goes: its standard output and error, as devices for a QTextStream. The
// text is UTF-8 with line feeds on every system, so a script reads the same bytes on Windows as
// on Linux. A Windows console is the one exception: it is given the characters themselves
// (WriteConsoleW), which it shows whatever its code page and which leave its code page alone.
// Elsewhere, and wherever the output is redirected, the bytes go as they are.

#include <QIODevice>

#include <memory>

class TConsoleText
{
public:
    TConsoleText();
    ~TConsoleText();
    TConsoleText(const TConsoleText &) = delete;
    TConsoleText &operator=(const TConsoleText &) = delete;

    QIODevice *Output() const { return m_output.get(); }
    QIODevice *Errors() const { return m_errors.get(); }

private:
    std::unique_ptr<QIODevice> m_output;
    std::unique_ptr<QIODevice> m_errors;
};

// The length of the whole UTF-8 characters that bytes starts with: all of it, but for a last
// character whose bytes have not all come yet.
qsizetype WholeUtf8Length(const QByteArray &bytes);
