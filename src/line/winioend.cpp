/*
 * Sorts the outcome of an overlapped operation by its success flag, error code and byte count,
 * keeping no state and making no system call. The codes are spelt out as constants so that the
 * switch also compiles without windows.h, and a Windows build checks them against the system's
 * own.
 */
#include "winioend.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// The system's codes, as winerror.h numbers them.
enum : unsigned long {
    AccessDenied = 5,          // ERROR_ACCESS_DENIED
    InvalidHandle = 6,         // ERROR_INVALID_HANDLE
    BadCommand = 22,           // ERROR_BAD_COMMAND
    GenFailure = 31,           // ERROR_GEN_FAILURE
    OperationAborted = 995,    // ERROR_OPERATION_ABORTED
    IoIncomplete = 996,        // ERROR_IO_INCOMPLETE
    DeviceNotConnected = 1167, // ERROR_DEVICE_NOT_CONNECTED
    Timeout = 1460,            // ERROR_TIMEOUT
    DeviceRemoved = 1617,      // ERROR_DEVICE_REMOVED
};

#ifdef Q_OS_WIN
static_assert(AccessDenied == ERROR_ACCESS_DENIED && InvalidHandle == ERROR_INVALID_HANDLE &&
              BadCommand == ERROR_BAD_COMMAND && GenFailure == ERROR_GEN_FAILURE &&
              OperationAborted == ERROR_OPERATION_ABORTED && IoIncomplete == ERROR_IO_INCOMPLETE &&
              DeviceNotConnected == ERROR_DEVICE_NOT_CONNECTED && Timeout == ERROR_TIMEOUT &&
              DeviceRemoved == ERROR_DEVICE_REMOVED);
#endif

} // namespace

TWinIoEnd WinIoEnd(bool succeeded, unsigned long code, unsigned long count)
{
    // After a success code is ignored, so a stale error does no harm; zero bytes give NothingYet,
    // for a write too.
    if (succeeded)
        return count > 0 ? TWinIoEnd::Data : TWinIoEnd::NothingYet;
    switch (code) {
    case IoIncomplete:
        return TWinIoEnd::Pending;
    case Timeout: // Wine's end of a read's time-out, with the bytes that came before it
        // Timeout with 12 bytes gives Data, with 0 NothingYet. StartRead passes 0 for a read
        // refused at once, and so tries again later.
        return count > 0 ? TWinIoEnd::Data : TWinIoEnd::NothingYet;
    case AccessDenied:
    case InvalidHandle:
    case BadCommand:
    case GenFailure:
    case OperationAborted:
    case DeviceNotConnected:
    case DeviceRemoved:
        return TWinIoEnd::Gone;
    default:
        return TWinIoEnd::Failed;
    }
}
