#include "consoletext.h"

#include <QFile>
#include <QString>

#include <cstdio>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace {

#ifdef Q_OS_WIN

// A standard handle: the console's characters when it is a console, else the bytes as they are.
class TWindowsOutput : public QIODevice
{
public:
    TWindowsOutput(FILE *file, DWORD which) : m_file(file), m_handle(GetStdHandle(which))
    {
        DWORD mode = 0;
        m_console = m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE &&
                    GetConsoleMode(m_handle, &mode);
        // Line feeds stay line feeds in a file or a pipe.
        _setmode(_fileno(file), _O_BINARY);
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (!m_console) {
            const bool written = fwrite(data, 1, size_t(size), m_file) == size_t(size);
            return fflush(m_file) == 0 && written ? size : -1;
        }
        m_pending.append(data, size);
        const qsizetype whole = WholeUtf8Length(m_pending);
        const QString text = QString::fromUtf8(m_pending.first(whole));
        m_pending.remove(0, whole);
        // In pieces: a console takes a limited amount at once.
        constexpr qsizetype Piece = 8192;
        for (qsizetype at = 0; at < text.size(); at += Piece) {
            const qsizetype count = qMin(Piece, text.size() - at);
            DWORD written = 0;
            if (!WriteConsoleW(m_handle, text.utf16() + at, DWORD(count), &written, nullptr))
                return -1;
        }
        return size;
    }

private:
    FILE *m_file;
    HANDLE m_handle;
    bool m_console = false;
    QByteArray m_pending; // the first bytes of a character whose last bytes are still to come
};

#else

std::unique_ptr<QIODevice> StandardOutput(FILE *file)
{
    auto device = std::make_unique<QFile>();
    device->open(file, QIODevice::WriteOnly, QFileDevice::DontCloseHandle);
    return device;
}

#endif

} // namespace

TConsoleText::TConsoleText()
{
#ifdef Q_OS_WIN
    m_output = std::make_unique<TWindowsOutput>(stdout, STD_OUTPUT_HANDLE);
    m_errors = std::make_unique<TWindowsOutput>(stderr, STD_ERROR_HANDLE);
#else
    m_output = StandardOutput(stdout);
    m_errors = StandardOutput(stderr);
#endif
}

TConsoleText::~TConsoleText() = default;

qsizetype WholeUtf8Length(const QByteArray &bytes)
{
    const qsizetype end = bytes.size();
    for (qsizetype i = end - 1; i >= 0 && i >= end - 4; --i) {
        const auto lead = uchar(bytes[i]);
        if ((lead & 0xC0) == 0x80)
            continue; // a continuation byte: the character starts further back
        const qsizetype length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        return end - i >= length ? end : i;
    }
    return end;
}
