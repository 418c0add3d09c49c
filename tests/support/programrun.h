#pragma once

// A program run to its end as a script would run it: its exit code and what it wrote.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct TProgramRun
{
    int code = -1; // -1 when it did not finish in time or crashed
    QString out, err;
    QByteArray outBytes, errBytes; // as written, for tests of the bytes themselves
};

struct TRunOptions
{
    QString workingDirectory;
    // Environment variables set for the run (an empty value removes the variable).
    QList<QPair<QString, QString>> environment;
    // With a value, the program runs under /bin/sh with at most that much address space.
    int memoryKiB = 0;
    int timeoutMs = 30000;
};

// Runs program with the arguments and closed standard input. A run that does not finish in time
// is killed and says so with a warning naming the command line and what it wrote so far.
TProgramRun RunProgram(const QString &program, const QStringList &arguments,
                       const TRunOptions &options = {});
