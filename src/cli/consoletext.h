#pragma once

// How orvel-cli's text reaches the console or a pipe. Its output is UTF-8 with line feeds on every
// system, so a script reads the same bytes on Windows as on Linux. On Windows the console is
// switched to UTF-8 while the program runs (so Chinese shows as Chinese, not as the code page's
// question marks) and back when it ends, and standard output and error are kept from turning line
// feeds into CR LF. Nothing to do elsewhere.
class TConsoleText
{
public:
    TConsoleText();
    ~TConsoleText();
    TConsoleText(const TConsoleText &) = delete;
    TConsoleText &operator=(const TConsoleText &) = delete;

private:
    unsigned m_codePage = 0; // the console's output code page before, 0 when unchanged
};
