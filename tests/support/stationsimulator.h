#pragma once

// One orvel-station process on a pseudo-terminal pair for a test; the device to open is the first
// line it prints. The frames it receives go to the log file given.

#include <QProcess>
#include <QStringList>

class StationSimulator
{
public:
    StationSimulator(const QStringList &arguments, const QString &logPath)
    {
        m_process.start(QStringLiteral(ORVEL_STATION), arguments + QStringList{"--log", logPath});
        if (m_process.waitForReadyRead(10000))
            m_device = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    }
    ~StationSimulator()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    const QString &Device() const { return m_device; }
    void Kill() { m_process.kill(); }

private:
    QProcess m_process;
    QString m_device;
};
