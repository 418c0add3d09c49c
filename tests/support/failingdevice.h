#pragma once

// A device with room for a given number of bytes (none by default), taking at most chunk bytes a
// call; then every write fails with "No space left on device", as on a full disk or a pulled
// stick. It is open for writing from the start.

#include <QByteArray>
#include <QIODevice>

#include <limits>

class TFailingDevice : public QIODevice
{
public:
    explicit TFailingDevice(qint64 room = 0, qint64 chunk = std::numeric_limits<qint64>::max());

    // What the device took before it was full.
    QByteArray Stored;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    qint64 m_room, m_chunk;
};
