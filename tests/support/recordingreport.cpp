/*
 * Cuts 11 characters off each line; a shorter one becomes empty.
 */
#include "recordingreport.h"

QStringList WithoutTime(const QStringList &log)
{
    QStringList lines;
    for (const QString &line : log)
        lines << line.mid(11);
    return lines;
}
