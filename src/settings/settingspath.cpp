/*
 * Decides between the program's own folder and the user's folders, for the settings file and for
 * the start of the profile dialogs. Both questions go through KeepsFilesBesideProgram, so the two
 * answers agree unless ORVEL_SETTINGS redirects the settings file alone.
 */
#include "settingspath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

QString UserSettingsFolder()
{
    // ~/.config/orvel on Linux, %LOCALAPPDATA%/orvel on Windows.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("orvel"));
}

bool FolderAcceptsFiles(const QString &folder)
{
#ifdef Q_OS_WIN
    if (!QFileInfo(folder).isDir())
        return false;
    // The probe file is removed again when the object goes out of scope.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("orvel-XXXXXX.tmp")));
    return probe.open();
#else
    return QFileInfo(folder).isWritable();
#endif
}

bool KeepsFilesBesideProgram(const QString &programFolder)
{
    // An empty path would make QDir look in the current directory.
    if (programFolder.isEmpty())
        return false;
    const QDir folder(programFolder);
    // Tested before the marker, so an existing settings file wins even in an installed copy.
    if (QFileInfo::exists(folder.filePath(SettingsFileName)))
        return true;
    if (QFileInfo::exists(folder.filePath(InstalledMarkerName)))
        return false;
    return FolderAcceptsFiles(programFolder);
}

QString SettingsFilePath()
{
    const QString over = qEnvironmentVariable("ORVEL_SETTINGS");
    if (!over.isEmpty())
        return over;
    const QString programFolder = QCoreApplication::applicationDirPath();
    if (KeepsFilesBesideProgram(programFolder))
        return QDir(programFolder).filePath(SettingsFileName);
    const QString folder = UserSettingsFolder();
    // Creates the folder on first use, since writing a file does not create its parent folder.
    QDir().mkpath(folder);
    return QDir(folder).filePath(SettingsFileName);
}

QString DefaultProfileFolder()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    if (KeepsFilesBesideProgram(programFolder))
        return programFolder;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}
