#pragma once

// A station command's run stops between frames when the user asks it to, instead of the process
// being ended on the spot: the station being loaded is marked, the trace and the history are
// written, the console is left as it was found. Asking is SIGINT (Ctrl+C), SIGTERM or SIGHUP on
// POSIX systems; on Windows Ctrl+C, Ctrl+Break, closing the console window or shutting down, all
// taken as SIGINT.

#include <QtGlobal>

#include <atomic>

class QTextStream;

namespace Cli {

// 0 while nothing asked the run to stop, else the number of the signal that did.
extern std::atomic<int> StopSignal;

// From now on a request to stop sets StopSignal and leaves the process running.
void CatchStopRequests();

// Says on err that the run stopped, and gives the exit code for it: 128 + the signal's number,
// as a shell gives for a process a signal ended (130 for Ctrl+C).
int InterruptedCode(QTextStream &err);

#ifdef Q_OS_WIN
// The console's control handler that CatchStopRequests installs: TRUE (nonzero) for the events it
// takes. A close or shut-down keeps the handler's thread waiting, so the process ends when the
// run has stopped and main returns (Windows ends it anyway some seconds after the event).
int __stdcall OnConsoleControl(unsigned long event);
#endif

} // namespace Cli
