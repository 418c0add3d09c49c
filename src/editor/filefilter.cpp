/*
 * Builds the filter text of a file dialog from a type name and its suffixes, and completes a path
 * that has no suffix.
 */
#include "filefilter.h"

#include <QCoreApplication>
#include <QFileInfo>

QString FileFilter(const QString &name, const QStringList &suffixes)
{
    QStringList patterns;
    for (const QString &suffix : suffixes)
        patterns << QStringLiteral("*.") + suffix;
    // All four places are filled by one arg() call, so a "%2" inside name is not itself replaced.
    return QStringLiteral("%1 (%2);;%3 (%4)")
        .arg(name, patterns.join(QLatin1Char(' ')),
             QCoreApplication::translate("TFileFilter", "所有檔案"), AllFilesPattern());
}

QString AllFilesPattern()
{
#ifdef Q_OS_WIN
    return QStringLiteral("*.*");
#else
    return QStringLiteral("*");
#endif
}

QString WithSuffix(const QString &path, const QString &suffix)
{
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    // "abc." is "abc" to Windows, which drops a name's trailing dots.
    QString named = path;
    while (named.endsWith(QLatin1Char('.')))
        named.chop(1);
    return named + QLatin1Char('.') + suffix;
}
