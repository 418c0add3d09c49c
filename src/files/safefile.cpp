#include "safefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr qint64 MiB = 1024 * 1024;

QString Cause(const QIODevice &device, const QString &fallback)
{
    const QString text = device.errorString();
    return text.isEmpty() || text == QLatin1String("Unknown error") ? fallback : text;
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
        *error = file->errorString();
        return false;
    }
    return true;
#else
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *error = qt_error_string(errno);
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
        *error = file->errorString();
        ::close(fd);
        return false;
    }
    return true;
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
        *error = Cause(device, errno != 0 ? qt_error_string(errno) : fallback);
        return false;
    }
    return true;
}

bool ReplaceFile(const QString &path, const QByteArray &data, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = Cause(file, QCoreApplication::translate("TSafeFile", "檔案無法建立"));
        return false;
    }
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
                     .arg(QDir::toNativeSeparators(path), file.errorString());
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
    *error = qt_error_string(errno);
    return false;
}
