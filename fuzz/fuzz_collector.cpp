// The packet collector and the answer reduction on arbitrary byte streams, with arming and
// disarming driven by the input; and the alarm time parser on arbitrary text.

#include "frames/ascp2.h"
#include "line/packetcollector.h"
#include "profile/alarm.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TPacketCollector collector;
    size_t i = 0;
    QByteArray sinceArm;
    while (i < size) {
        const uint8_t op = data[i++];
        const size_t length = qMin<size_t>(op & 0x1F, size - i);
        const QByteArray chunk(reinterpret_cast<const char *>(data + i), qsizetype(length));
        i += length;
        if (op & 0x80) {
            collector.Arm();
            sinceArm.clear();
        } else if (op & 0x40) {
            collector.Disarm();
        }
        const bool armed = collector.Armed();
        const auto packet = collector.Feed(chunk);
        if (packet) {
            sinceArm += chunk;
            // A packet is only delivered while armed, holds no EOT, and stood in what came in.
            if (!armed || packet->contains(Frame::EOT) || !sinceArm.contains(*packet) ||
                collector.Armed())
                std::abort();
            const QByteArray answer = AnswerData(*packet);
            if (!packet->endsWith(answer))
                std::abort();
        } else if (armed) {
            sinceArm += chunk;
        }
    }

    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const auto time = ParseAlarmTime(text, QStringLiteral(":"))) {
        if (time->Hour < 0 || time->Hour > 23 || time->Minute < 0 || time->Minute > 59)
            std::abort();
        if (ParseAlarmTime(FormatAlarmTime(time->Hour, time->Minute, QStringLiteral(":")),
                           QStringLiteral(":")) != time)
            std::abort();
    }
    return 0;
}
