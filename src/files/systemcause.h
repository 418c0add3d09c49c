#pragma once

// The system's causes (errno on POSIX, the error codes of Windows) in the interface's language:
// the common ones as the program's own sentences, so that a message never says "Is a directory"
// inside a Chinese sentence. A cause without a sentence of its own is given as the system says it.

#include <QString>

// The sentence for a system error code (errno, or a Windows error code on Windows).
QString SystemCauseText(int code);
// The same for a cause the system or Qt gave as text (QFileDevice::errorString(), the text of
// qt_error_string()): the program's sentence when the text is that of a code it knows, else the
// text as it is.
QString SystemCauseText(const QString &said);
