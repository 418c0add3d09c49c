/*
 * Points an environment variable at the Fonts folder inside the Windows directory; on other
 * systems the function is empty.
 */
#include "offscreenfonts.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <QString>

#include <windows.h>
#endif

void UseSystemFontsOffscreen()
{
#ifdef Q_OS_WIN
    if (qEnvironmentVariableIsSet("QT_QPA_FONTDIR"))
        return;
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
    // Zero is a failed call and MAX_PATH or more a buffer too small; the variable then stays
    // unset.
    if (length == 0 || length >= MAX_PATH)
        return;
    qputenv(
        "QT_QPA_FONTDIR",
        (QString::fromWCharArray(folder, int(length)) + QStringLiteral("\\Fonts")).toLocal8Bit());
#endif
}
