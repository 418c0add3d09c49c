#include "settingspath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString UserSettingsFolder()
{
    // ~/.config/orvel on Linux, %LOCALAPPDATA%/orvel on Windows.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("orvel"));
}

QString SettingsFilePath()
{
    const QString over = qEnvironmentVariable("ORVEL_SETTINGS");
    if (!over.isEmpty())
        return over;
    const QString programFolder = QCoreApplication::applicationDirPath();
    if (!programFolder.isEmpty() && QFileInfo(programFolder).isWritable())
        return QDir(programFolder).filePath(SettingsFileName);
    const QString folder = UserSettingsFolder();
    QDir().mkpath(folder);
    return QDir(folder).filePath(SettingsFileName);
}
