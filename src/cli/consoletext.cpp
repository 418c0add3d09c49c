#include "consoletext.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

TConsoleText::TConsoleText()
{
#ifdef Q_OS_WIN
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    const UINT before = GetConsoleOutputCP();
    if (before != 0 && before != CP_UTF8 && SetConsoleOutputCP(CP_UTF8))
        m_codePage = before;
#endif
}

TConsoleText::~TConsoleText()
{
#ifdef Q_OS_WIN
    if (m_codePage != 0)
        SetConsoleOutputCP(m_codePage);
#endif
}
