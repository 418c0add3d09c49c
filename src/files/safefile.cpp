#include "safefile.h"

#include "systemcause.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
// windows.h names its ReplaceFileW ReplaceFile: the program's own is meant here.
#undef ReplaceFile
#else
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr qint64 MiB = 1024 * 1024;

QString Cause(const QIODevice &device, const QString &fallback)
{
    const QString text = device.errorString();
    return text.isEmpty() || text == QLatin1String("Unknown error") ? fallback
                                                                    : SystemCauseText(text);
}

QString SizeText(qint64 size, qint64 maxSize)
{
    // Whole megabytes where they tell the sizes apart, else bytes.
    if (size / MiB > maxSize / MiB)
        return QStringLiteral("%1 MB").arg(size / MiB);
    return QCoreApplication::translate("TSafeFile", "%1 位元組").arg(size);
}

// Opens path for reading without ever waiting (a pipe without a writer would block an ordinary
// open) and only when what opened is a regular file. Otherwise false with *kind naming what it is,
// or with *error giving the system's cause.
bool OpenRegular(const QString &path, QFile *file, QString *kind, QString *error)
{
#ifdef Q_OS_WIN
    *kind = NonRegularKind(path);
    if (!kind->isEmpty())
        return false;
    file->setFileName(path);
    if (!file->open(QIODevice::ReadOnly)) {
        *error = SystemCauseText(file->errorString());
        return false;
    }
    return true;
#else
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *error = SystemCauseText(errno);
        return false;
    }
    struct stat st = {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *kind = S_ISDIR(st.st_mode)    ? QStringLiteral("folder")
                : S_ISFIFO(st.st_mode) ? QStringLiteral("pipe")
                : S_ISSOCK(st.st_mode) ? QStringLiteral("socket")
                                       : QStringLiteral("device");
        ::close(fd);
        return false;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        *error = SystemCauseText(file->errorString());
        ::close(fd);
        return false;
    }
    return true;
#endif
}

// A temporary file is made readable by its owner only; the file it becomes gets the permissions
// any new file gets (what the umask leaves of read and write for all).
void GiveUsualPermissions(int handle)
{
#ifdef Q_OS_WIN
    Q_UNUSED(handle);
#else
    const mode_t mask = umask(0);
    umask(mask);
    (void)!fchmod(handle, 0666 & ~mask);
#endif
}

enum class Renamed { Done, Exists, Failed };

// Gives the file at from the name to, only if nothing has that name (not even at the moment of
// the rename): Windows' MoveFileEx without MOVEFILE_REPLACE_EXISTING; renameat2 with
// RENAME_NOREPLACE on Linux, and a hard link (which never replaces either) where the file system
// cannot do that.
[[maybe_unused]] Renamed RenameNoReplace(const QString &from, const QString &to, QString *cause)
{
#ifdef Q_OS_WIN
    if (MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(from).utf16()),
                    reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(to).utf16()),
                    MOVEFILE_WRITE_THROUGH))
        return Renamed::Done;
    const DWORD code = GetLastError();
    if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS)
        return Renamed::Exists;
    *cause = SystemCauseText(int(code));
    return Renamed::Failed;
#else
    const QByteArray source = QFile::encodeName(from), target = QFile::encodeName(to);
#ifdef Q_OS_LINUX
    if (renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0)
        return Renamed::Done;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        const int code = errno;
        *cause = SystemCauseText(code);
        return code == EEXIST ? Renamed::Exists : Renamed::Failed;
    }
#endif
    if (::link(source.constData(), target.constData()) == 0) {
        ::unlink(source.constData());
        return Renamed::Done;
    }
    const int code = errno;
    *cause = SystemCauseText(code);
    return code == EEXIST ? Renamed::Exists : Renamed::Failed;
#endif
}

} // namespace

bool WriteWhole(QIODevice &device, const QByteArray &data, QString *error)
{
    const QString fallback = QCoreApplication::translate("TSafeFile", "資料無法寫入");
    qint64 done = 0;
    while (done < data.size()) {
        const qint64 written = device.write(data.constData() + done, data.size() - done);
        if (written <= 0) {
            *error = Cause(device, fallback);
            return false;
        }
        done += written;
    }
    // A file keeps the last part in its buffer: only the flush tells whether it reached the file.
    // A failed flush may leave no text of its own ("Unknown error"); the system's is in errno.
    auto *file = qobject_cast<QFileDevice *>(&device);
    errno = 0;
    if (file && !file->flush()) {
        *error = Cause(device, errno != 0 ? SystemCauseText(errno) : fallback);
        return false;
    }
    return true;
}

namespace {

// The new file that replaces path takes the group of the file it replaces (QSaveFile keeps only
// its permissions), where the user may give it that group: a profile shared through a group stays
// shared. Nothing to do on Windows, whose files have no group.
void KeepGroup(const QString &path, int handle)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    Q_UNUSED(handle);
#else
    struct stat st = {};
    if (stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode))
        (void)!fchown(handle, uid_t(-1), st.st_gid); // refused where the user is not a member
#endif
}

} // namespace

bool ReplaceFile(const QString &path, const QByteArray &data, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = Cause(file, QCoreApplication::translate("TSafeFile", "檔案無法建立"));
        return false;
    }
    KeepGroup(path, int(file.handle()));
    // QSaveFile::commit() renames even after a failed flush of its buffer, so every step is
    // checked here and any failure cancels the commit; the temporary file is then removed.
    if (!WriteWhole(file, data, error) || !SyncHandle(file.handle(), error)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = Cause(file, QCoreApplication::translate("TSafeFile", "檔案無法取代"));
        return false;
    }
    return true;
}

bool CreateNewFile(const QString &path, const QByteArray &data, QString *error, bool *existed)
{
    if (existed)
        *existed = false;
    const QFileInfo target(path);
    QTemporaryFile file(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                        QStringLiteral(".XXXXXX"));
    if (!file.open()) {
        *error = Cause(file, QCoreApplication::translate("TSafeFile", "檔案無法建立"));
        return false;
    }
    GiveUsualPermissions(int(file.handle()));
    if (!WriteWhole(file, data, error) || !SyncHandle(int(file.handle()), error))
        return false; // the temporary file removes itself
    QString cause;
#ifdef Q_OS_WIN
    // Windows lets no other name be given to a file its creator still holds, so the temporary
    // file gives itself the name: MoveFile, which never replaces either.
    const Renamed renamed = file.rename(path)         ? Renamed::Done
                            : QFileInfo::exists(path) ? Renamed::Exists
                                                      : Renamed::Failed;
    if (renamed == Renamed::Failed)
        cause = SystemCauseText(file.errorString());
#else
    file.close();
    const Renamed renamed = RenameNoReplace(file.fileName(), path, &cause);
#endif
    switch (renamed) {
    case Renamed::Done:
        file.setAutoRemove(false);
        return true;
    case Renamed::Exists:
        if (existed)
            *existed = true;
        *error = QCoreApplication::translate("TSafeFile", "已經有這個名稱的檔案");
        return false;
    case Renamed::Failed:
        break;
    }
    *error = cause;
    return false;
}

bool OpenRegularFile(const QString &path, qint64 maxSize, const QString &what, QFile *file,
                     QString *error)
{
    const QString shown = QDir::toNativeSeparators(path);
    QString kind, cause;
    if (!OpenRegular(path, file, &kind, &cause)) {
        *error = kind.isEmpty()
                     ? QCoreApplication::translate("TSafeFile", "無法開啟 %1: %2").arg(shown, cause)
                     : QCoreApplication::translate("TSafeFile", "%1 是%2, 不是%3。")
                           .arg(shown, KindName(kind), what);
        return false;
    }
    if (file->size() > maxSize) {
        *error = FileTooLargeText(path, file->size(), maxSize, what);
        file->close();
        return false;
    }
    return true;
}

QString FileTooLargeText(const QString &path, qint64 size, qint64 maxSize, const QString &what)
{
    return QCoreApplication::translate("TSafeFile",
                                       "%1 的大小是 %2; %3不會大於 %4 MB, 所以這不是%3。")
        .arg(QDir::toNativeSeparators(path), SizeText(size, maxSize), what)
        .arg(maxSize / MiB);
}

bool ReadRegularFile(const QString &path, qint64 maxSize, const QString &what, QByteArray *data,
                     QString *error)
{
    QFile file;
    if (!OpenRegularFile(path, maxSize, what, &file, error))
        return false;
    // The file may grow while it is read: never more than one byte past the bound.
    *data = file.read(maxSize + 1);
    if (file.error() != QFileDevice::NoError) {
        *error = QCoreApplication::translate("TSafeFile", "無法讀取 %1: %2")
                     .arg(QDir::toNativeSeparators(path), SystemCauseText(file.errorString()));
        return false;
    }
    if (data->size() > maxSize) {
        data->clear();
        *error = FileTooLargeText(path, maxSize + 1, maxSize, what);
        return false;
    }
    return true;
}

// The kind NonRegularKind names, in the interface's language.
QString KindName(const QString &kind)
{
    if (kind == QLatin1String("folder"))
        return QCoreApplication::translate("TSafeFile", "資料夾");
    if (kind == QLatin1String("pipe"))
        return QCoreApplication::translate("TSafeFile", "管道");
    if (kind == QLatin1String("socket"))
        return QCoreApplication::translate("TSafeFile", "通訊端");
    if (kind == QLatin1String("device"))
        return QCoreApplication::translate("TSafeFile", "裝置");
    return kind;
}

QString NonRegularKind(const QString &path)
{
#ifdef Q_OS_WIN
    const QFileInfo info(path);
    if (!info.exists() || info.isFile())
        return {};
    return info.isDir() ? QStringLiteral("folder") : QStringLiteral("device");
#else
    struct stat st = {};
    if (stat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode))
        return {};
    return S_ISDIR(st.st_mode)    ? QStringLiteral("folder")
           : S_ISFIFO(st.st_mode) ? QStringLiteral("pipe")
           : S_ISSOCK(st.st_mode) ? QStringLiteral("socket")
                                  : QStringLiteral("device");
#endif
}

bool SyncHandle(int handle, QString *error)
{
    if (handle < 0)
        return true;
#ifdef Q_OS_WIN
    if (_commit(handle) == 0)
        return true;
#else
    int result;
    do
        result = fsync(handle);
    while (result != 0 && errno == EINTR);
    if (result == 0 || errno == EINVAL || errno == EROFS || errno == ENOTSUP)
        return true;
#endif
    *error = SystemCauseText(errno);
    return false;
}
