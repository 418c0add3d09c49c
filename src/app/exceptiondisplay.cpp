#include "exceptiondisplay.h"

#include "editor/dialogs.h"

#include <QCoreApplication>
#include <QFileInfo>

QString ApplicationTitle(const QString &executablePath)
{
    QString name = QFileInfo(executablePath).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return name.left(1) + name.mid(1).toLower();
}

QString ApplicationTitle()
{
    return ApplicationTitle(QCoreApplication::applicationFilePath());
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
