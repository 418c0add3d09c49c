/*
 * Opens the system's date and time settings by trying launchers in a fixed order and stopping at
 * the first one that starts. *error is written only after the last of them has failed.
 */
#include "platform.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <QDesktopServices>
#include <QUrl>

#include <windows.h>
#endif

bool StartDateTimeSettings(QString *error)
{
#ifdef Q_OS_WIN
    // The Settings app's page on Windows 10 and 11, else the control panel's applet.
    if (QDesktopServices::openUrl(QUrl(QStringLiteral("ms-settings:dateandtime"))))
        return true;
    // Reached when no handler took the Settings address. The applet is named by its full path in
    // the system folder, so finding it does not depend on the current folder.
    wchar_t folder[MAX_PATH] = {};
    GetSystemDirectoryW(folder, MAX_PATH);
    const QString applet = QString::fromWCharArray(folder) + QStringLiteral("\\timedate.cpl");
    if (QProcess::startDetached(QStringLiteral("RunDll32.exe"),
                                {QStringLiteral("shell32.dll,Control_RunDLL"), applet}))
        return true;
    *error = QCoreApplication::translate("TPlatform", "無法啟動日期與時間設定。");
    return false;
#else
    // The desktops' own date and time settings, the first one installed.
    const QList<QStringList> candidates = {
        {QStringLiteral("gnome-control-center"), QStringLiteral("datetime")},
        {QStringLiteral("kcmshell6"), QStringLiteral("kcm_clock")},
        {QStringLiteral("kcmshell5"), QStringLiteral("clock")},
        {QStringLiteral("cinnamon-settings"), QStringLiteral("calendar")},
        {QStringLiteral("mate-time-admin")},
        {QStringLiteral("time-admin")},
    };
    // Each entry holds the program first and its arguments after it; mate-time-admin has none, so
    // mid(1) is empty. A program that is found but does not start lets the search go on.
    for (const QStringList &command : candidates) {
        const QString program = QStandardPaths::findExecutable(command.first());
        if (!program.isEmpty() && QProcess::startDetached(program, command.mid(1)))
            return true;
    }
    *error = QCoreApplication::translate("TPlatform", "這台電腦沒有安裝日期與時間的設定程式。"
                                                      "請用桌面的設定或 timedatectl 調整時鐘。");
    return false;
#endif
}
