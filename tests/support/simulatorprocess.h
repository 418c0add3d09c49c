#pragma once

// One orvel-station process on a pseudo-terminal pair for a test; the device to open is the first
// line it prints. The frames it receives go to the log file given, when one is given. Only where
// the simulator is built (ORVEL_STATION is defined then).

#include <QProcess>
#include <QStringList>

class TSimulatorProcess
{
public:
    explicit TSimulatorProcess(const QStringList &arguments, const QString &logPath = QString());
    ~TSimulatorProcess();
    TSimulatorProcess(const TSimulatorProcess &) = delete;
    TSimulatorProcess &operator=(const TSimulatorProcess &) = delete;

    // Empty when the simulator did not start.
    const QString &Device() const { return m_device; }
    void Kill();

private:
    QProcess m_process;
    QString m_device;
};
