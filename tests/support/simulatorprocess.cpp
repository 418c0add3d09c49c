#include "simulatorprocess.h"

TSimulatorProcess::TSimulatorProcess(const QStringList &arguments, const QString &logPath)
{
#ifdef ORVEL_STATION
    QStringList all = arguments;
    if (!logPath.isEmpty())
        all << QStringLiteral("--log") << logPath;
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

void TSimulatorProcess::Kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished();
}
