#include "testfiles.h"

#include <QFile>
#include <QFileInfo>

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool WriteAll(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

QString FixturePath(const QString &name)
{
    // Absolute as the system writes it: under Wine the source folder's path has no drive letter
    // until a file dialog or the command line makes it absolute ("Z:/...").
    return QFileInfo(QStringLiteral(ORVEL_TEST_FIXTURES "/") + name).absoluteFilePath();
}
