#include "stoprequest.h"

#include <QCoreApplication>
#include <QTextStream>

#include <csignal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace Cli {

std::atomic<int> StopSignal{0};

#ifdef Q_OS_WIN

int __stdcall OnConsoleControl(unsigned long event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        StopSignal.store(SIGINT);
        return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        StopSignal.store(SIGINT);
        // Returning would end the process now. The run stops within a frame's time-out; main's
        // return then ends the process, this thread with it, with main's exit code.
        Sleep(30000);
        return TRUE;
    default: // a log-off reaches services too, when any user logs off: not a request to this run
        return FALSE;
    }
}

void CatchStopRequests()
{
    // Before the C runtime's own handler, which would end the process on Ctrl+Break or a close.
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

#else

namespace {

extern "C" void OnStopSignal(int signal)
{
    StopSignal.store(signal);
}

} // namespace

void CatchStopRequests()
{
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGHUP, OnStopSignal);
}

#endif

int InterruptedCode(QTextStream &err)
{
    err << QCoreApplication::translate("Cli", "收到訊號 %1, 已中止。").arg(StopSignal.load())
        << Qt::endl;
    return 128 + StopSignal.load();
}

} // namespace Cli
