/*
 * Checks made around writing a file: whether the output is one of the inputs, whether the path
 * itself may be replaced, and whether its content still matches a stamp taken earlier. The stamp
 * is taken when the file is read and compared before it is written back; the reading and replacing
 * themselves are left to safefile.
 */
#include "filechecks.h"

#include "safefile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

bool SameFile(const QString &a, const QString &b)
{
#ifdef Q_OS_WIN
    const QString first = QFileInfo(a).canonicalFilePath();
    // Only the first path needs the empty check: a missing second one is empty and cannot equal
    // it.
    return !first.isEmpty() &&
           first.compare(QFileInfo(b).canonicalFilePath(), Qt::CaseInsensitive) == 0;
#else
    struct stat sa = {}, sb = {};
    if (stat(QFile::encodeName(a).constData(), &sa) != 0 ||
        stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    // Inode numbers are unique only within one device, so both must agree.
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
#endif
}

QString InputAt(const QString &output, const QStringList &inputs)
{
    for (const QString &input : inputs)
        if (!input.isEmpty() && SameFile(output, input))
            return input;
    return QString();
}

QString OutputIsInputText(const QString &output, const QString &input)
{
    return QCoreApplication::translate("TFileChecks", "要寫入的 %1 就是讀取的 %2,不會寫在它上面。")
        .arg(QDir::toNativeSeparators(output), QDir::toNativeSeparators(input));
}

bool ReplaceOwnFile(const QString &path, const QByteArray &data, QString *error)
{
    const QFileInfo info(path);
    const QString shown = QDir::toNativeSeparators(path);
    // Tested before the kind, which is looked up through links and would be empty for a link to a
    // regular file.
    if (info.isSymLink()) {
        *error = QStringLiteral("%1 is a symbolic link; it is not written through.").arg(shown);
        return false;
    }
    const QString kind = NonRegularKind(path);
    if (!kind.isEmpty()) {
        *error = QStringLiteral("%1 is a %2, not a file.").arg(shown, kind);
        return false;
    }
    return ReplaceFile(path, data, error);
}

std::optional<TFileStamp> TakeFileStamp(const QString &path, qint64 maxSize)
{
    QByteArray data;
    QString error;
    if (!ReadRegularFile(path, maxSize, QString(), &data, &error))
        return std::nullopt;
    TFileStamp stamp;
    const QFileInfo info(path);
    // Counted from the bytes that were hashed, so size and hash describe the same content.
    stamp.Size = data.size();
    stamp.Modified = info.lastModified();
    stamp.Sha256 = QCryptographicHash::hash(data, QCryptographicHash::Sha256);
    return stamp;
}

bool FileUnchanged(const QString &path, const TFileStamp &stamp, qint64 maxSize)
{
    // Size and time first: a changed file is told without reading it.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() != stamp.Size || info.lastModified() != stamp.Modified)
        return false;
    // The hash catches a rewrite that kept size and time; a file that can no longer be read counts
    // as changed.
    const auto now = TakeFileStamp(path, maxSize);
    return now && *now == stamp;
}

QString ChangedSinceReadText(const QString &path)
{
    return QCoreApplication::translate("TFileChecks", "%1:檔案在讀取之後已被其他程式變更。")
        .arg(QDir::toNativeSeparators(path));
}
