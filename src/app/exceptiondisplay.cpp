#include "exceptiondisplay.h"

#include "editor/dialogs.h"

QString ApplicationTitle()
{
    // The product's name, as the frame's caption says it (a title made from the program file's
    // name read "orvel" on Linux and "Orvel" on Windows).
    return QStringLiteral("ORVEL");
}

QString ExceptionText(const QString &message)
{
    // Byte order: a character after "." (0x2E) is any one above it, Chinese included.
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + QLatin1Char('.');
    return message;
}

void ShowException(const QString &message, QWidget *parent)
{
    Dialogs().Error(parent, ApplicationTitle(), ExceptionText(message));
}
