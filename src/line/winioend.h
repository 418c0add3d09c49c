#pragma once

// What the end of an overlapped read or write on a Windows COM port means, from
// GetOverlappedResult's answer: kept apart from the port (and from windows.h) so that every
// platform's tests can ask it.
//
// A read that ends by its time-out is no failure: Microsoft's "Time-Outs" says such a read
// succeeds with the bytes it got, but Wine ends it with ERROR_TIMEOUT; with no bytes, or with that
// time-out, nothing has come yet and the next read is started (the bytes that came before Wine's
// time-out are data). Every other failure ends the line:
// a read or write aborted outside a close (ERROR_OPERATION_ABORTED, which some USB drivers give
// when the device goes), a device that is gone (ERROR_BAD_COMMAND, ERROR_DEVICE_REMOVED,
// ERROR_ACCESS_DENIED after the open, ERROR_GEN_FAILURE, ...), an invalid handle.

enum class TWinIoEnd {
    Data,       // bytes were read or written
    NothingYet, // a read that ended empty or by its time-out: start the next one
    Pending,    // not finished (a late wake-up from an earlier operation)
    Gone,       // the device or its handle is gone, or the operation was aborted
    Failed      // any other failure of the operation
};

// succeeded is GetOverlappedResult's result, code GetLastError() after a failure, count the bytes.
TWinIoEnd WinIoEnd(bool succeeded, unsigned long code, unsigned long count);
