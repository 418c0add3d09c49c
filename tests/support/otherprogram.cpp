#include "otherprogram.h"

#include <QDir>
#include <QProcess>

bool AppendByAnotherProgram(const QString &path, const QByteArray &line)
{
    QProcess shell;
#ifdef Q_OS_WIN
    // cmd takes its command line as it is: the line's redirection characters are escaped with
    // ^, the file's name is quoted (it may hold spaces).
    QString text = QString::fromUtf8(line);
    for (const QChar c : {u'^', u'&', u'|', u'<', u'>', u'(', u')'})
        text.replace(c, QStringLiteral("^") + c);
    shell.setProgram(qEnvironmentVariable("ComSpec", QStringLiteral("cmd.exe")));
    shell.setNativeArguments(
        QStringLiteral("/d /c echo %1>>\"%2\"").arg(text, QDir::toNativeSeparators(path)));
#else
    shell.setProgram(QStringLiteral("/bin/sh"));
    shell.setArguments({QStringLiteral("-c"), QStringLiteral("printf '%s\\n' \"$1\" >> \"$0\""),
                        path, QString::fromUtf8(line)});
#endif
    shell.start();
    return shell.waitForFinished(10000) && shell.exitStatus() == QProcess::NormalExit &&
           shell.exitCode() == 0;
}
