// The profile reader on arbitrary bytes. Whatever it accepts must write and read back to the
// same profile; nothing may crash, hang or grow without bound.

#include "profile/profilefile.h"

#include <QBuffer>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    const TProfileReadResult read = ReadProfile(in, QStringLiteral("fuzz.xml"));
    if (!read.profile)
        return 0;
    QByteArray written;
    QBuffer out(&written);
    out.open(QIODevice::WriteOnly);
    if (!WriteProfile(*read.profile, out))
        return 0; // a text XML cannot hold: refused with a message, nothing written
    out.close();
    out.open(QIODevice::ReadOnly);
    const TProfileReadResult again = ReadProfile(out, QStringLiteral("fuzz.xml"));
    if (!again.profile || !again.problems.isEmpty())
        std::abort();
    // A profile without dates is written without CALENDAR, and such a file gives back only its
    // year (alarms and chime hours at their defaults): files of the existing program rely on it.
    Profile expected = *read.profile;
    if (expected.Plan.Count() == 0)
        expected.ResetAlarmsAndChime();
    if (!(*again.profile == expected))
        std::abort();
    return 0;
}
