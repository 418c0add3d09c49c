#include "testfiles.h"

#include <QFile>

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
    return QStringLiteral(ORVEL_TEST_FIXTURES "/") + name;
}
