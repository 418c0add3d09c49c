#include "failingdevice.h"

#include <cerrno>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

TFailingDevice::TFailingDevice(qint64 room, qint64 chunk) : m_room(room), m_chunk(chunk)
{
    open(QIODevice::WriteOnly);
}

qint64 TFailingDevice::writeData(const char *data, qint64 size)
{
    const qint64 n = qMin(qMin(size, m_chunk), m_room - Stored.size());
    if (n <= 0) {
        // The system's own text for a full disk, as a real file would give it.
#ifdef Q_OS_WIN
        setErrorString(qt_error_string(ERROR_DISK_FULL));
#else
        setErrorString(qt_error_string(ENOSPC));
#endif
        return -1;
    }
    Stored.append(data, n);
    return n;
}
