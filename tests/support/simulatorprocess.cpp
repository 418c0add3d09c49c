#include "simulatorprocess.h"

#include "transmission/settingsline.h"

#include <QThread>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <csignal>
#endif

TSimulatorProcess::TSimulatorProcess(const QStringList &arguments, const QString &logPath,
                                     TSimLink link)
    : m_link(link)
{
#ifdef ORVEL_STATION
    QStringList all = arguments;
    if (!logPath.isEmpty())
        all << QStringLiteral("--log") << logPath;
    if (link == TSimLink::Tcp)
        all << QStringLiteral("--tcp") << QStringLiteral("0");
    m_process.start(QStringLiteral(ORVEL_STATION), all);
    if (m_process.waitForReadyRead(10000))
        m_device = QString::fromLocal8Bit(m_process.readLine()).trimmed();
#else
    Q_UNUSED(arguments);
    Q_UNUSED(logPath);
#endif
}

TSimulatorProcess::~TSimulatorProcess()
{
    Kill();
}

TLineAddress TSimulatorProcess::Address() const
{
    if (m_link == TSimLink::Pty)
        return {m_device, {}, 0};
    return ParseGateway(m_device, nullptr).value_or(TLineAddress{});
}

std::unique_ptr<ILine> TSimulatorProcess::Open(QString *error) const
{
    return OpenLine(Address(), error);
}

void TSimulatorProcess::Kill()
{
    if (QThread::currentThread() != m_process.thread()) {
        // A QProcess belongs to its thread: its notifiers touched from another one are left broken
        // for that thread's next event loop. The process is ended by its id here and reaped by
        // its own thread.
        const qint64 pid = m_process.processId();
        if (pid <= 0)
            return;
#ifdef Q_OS_WIN
        if (HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, DWORD(pid))) {
            TerminateProcess(process, 1);
            CloseHandle(process);
        }
#else
        ::kill(pid_t(pid), SIGKILL);
#endif
        return;
    }
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished();
}
