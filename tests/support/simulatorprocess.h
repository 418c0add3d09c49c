#pragma once

// One orvel-station process for a test: on a pseudo-terminal pair, or behind a simulated network
// gateway on a free TCP port of the loopback address. The device (or host:port) to open is the
// first line it prints. The frames it receives go to the log file given, when one is given. Only
// where the simulator is built (ORVEL_STATION is defined then).

#include "line/lineopener.h"

#include <QProcess>
#include <QStringList>

#include <memory>

enum class TSimLink { Pty, Tcp };

class TSimulatorProcess
{
public:
    explicit TSimulatorProcess(const QStringList &arguments, const QString &logPath = QString(),
                               TSimLink link = TSimLink::Pty);
    ~TSimulatorProcess();
    TSimulatorProcess(const TSimulatorProcess &) = delete;
    TSimulatorProcess &operator=(const TSimulatorProcess &) = delete;

    // Empty when the simulator did not start.
    const QString &Device() const { return m_device; }
    // The device, or the gateway.
    TLineAddress Address() const;
    // A line opened to the simulator, the serial or the TCP one as it was started.
    std::unique_ptr<ILine> Open(QString *error = nullptr) const;
    // Ends the simulator; from any thread (one that blocks in a transmit run meanwhile).
    void Kill();

private:
    QProcess m_process;
    QString m_device;
    TSimLink m_link;
};
