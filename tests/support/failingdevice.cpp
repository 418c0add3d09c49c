#include "failingdevice.h"

TFailingDevice::TFailingDevice(qint64 room, qint64 chunk) : m_room(room), m_chunk(chunk)
{
    open(QIODevice::WriteOnly);
}

qint64 TFailingDevice::writeData(const char *data, qint64 size)
{
    const qint64 n = qMin(qMin(size, m_chunk), m_room - Stored.size());
    if (n <= 0) {
        setErrorString(QStringLiteral("No space left on device"));
        return -1;
    }
    Stored.append(data, n);
    return n;
}
