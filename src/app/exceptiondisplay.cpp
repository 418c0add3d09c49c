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
    if (message.isEmpty())
        return message;
    const char16_t last = message.back().unicode();
    // A sentence that already ends ("?", "!" and their Chinese forms, "。") gets no second stop.
    if (QStringView(u"?!。！？").contains(QChar(last)))
        return message;
    // A sentence that ends in Chinese (a character or a full-width mark) ends with the Chinese
    // full stop: "檔案." reads as a fault.
    if (last >= 0x2E80)
        return message + QChar(u'。');
    // Byte order: a character after "." (0x2E) is any one above it.
    if (last > u'.')
        return message + QLatin1Char('.');
    return message;
}

void ShowException(const QString &message, QWidget *parent)
{
    Dialogs().Error(parent, ApplicationTitle(), ExceptionText(message));
}
