#pragma once

// The serial port of the platform, as the line and the simulator use it: QtSerialPort's on Linux,
// the program's own on the Win32 communications API on Windows (the same calls, signals and error
// kinds, as far as the line needs them).

#ifdef Q_OS_WIN
#include "winserialport.h"
using TSerialPort = TWinSerialPort;
#else
#include <QSerialPort>
using TSerialPort = QSerialPort;
#endif
