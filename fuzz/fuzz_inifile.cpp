// The settings file on arbitrary bytes: read everything, write a key, read again. The written key
// reads back and every other line of the file keeps its bytes.

#include "settings/inifile.h"
#include "settings/settingskeys.h"

#include <QFile>
#include <QList>

#include <cstdlib>
#include <unistd.h>

namespace {

QList<QByteArray> Lines(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = QStringLiteral("/dev/shm/orvel-fuzz-%1.ini").arg(getpid());
    const QByteArray before(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(before) != before.size())
            return 0;
    }
    TIniFile ini(path);
    if (!ini.ReadError().isEmpty()) {
        // A file that is no settings file (NUL bytes) is refused, reads as empty, and is never
        // replaced by the few lines known.
        if (!before.contains('\0') ||
            ini.WriteString(QStringLiteral("FuzzSection"), QStringLiteral("FuzzKey"),
                            QStringLiteral("v1")) ||
            ReadAll(path) != before)
            std::abort();
        return 0;
    }
    // Every reader the program has.
    Settings::ReadTimeMode(ini);
    Settings::ReadSerialTransmit(ini);
    Settings::ReadTcpPortText(ini);
    Settings::ReadComNumber(ini);
    Settings::ReadNodeLines(ini);
    Settings::ReadNodeEntries(ini);
    Settings::ReadSoundNames(ini);
    Settings::ReadWindowPlace(ini);
    Settings::ReadLastFolder(ini);
    if (!ini.WriteString(QStringLiteral("FuzzSection"), QStringLiteral("FuzzKey"),
                         QStringLiteral("v1")))
        std::abort();
    if (TIniFile(path).ReadString(QStringLiteral("FuzzSection"), QStringLiteral("FuzzKey"),
                                  QString()) != QLatin1String("v1"))
        std::abort();

    // The new file is the old one with one line replaced, one inserted, or two appended (after
    // the old last line got the line end it lacked).
    const QList<QByteArray> now = Lines(ReadAll(path));
    const auto changedOnce = [&](const QList<QByteArray> &old) {
        qsizetype i = 0;
        while (i < old.size() && i < now.size() && old[i] == now[i])
            ++i;
        const auto tailEquals = [&](qsizetype from, qsizetype to) {
            return now.mid(to) == old.mid(from);
        };
        return (now.size() == old.size() && tailEquals(i + 1, i + 1)) ||
               (now.size() == old.size() + 1 && tailEquals(i, i + 1)) ||
               (now.size() == old.size() + 2 && i == old.size());
    };
    const bool ended = before.isEmpty() || before.endsWith('\n');
    if (!changedOnce(Lines(before)) && (ended || !changedOnce(Lines(before + "\r\n"))))
        std::abort();
    return 0;
}
