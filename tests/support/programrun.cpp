/*
 * Starts a program, waits for its end within a time limit and gathers its exit code and output.
 * The run's environment is the caller's own with the given changes laid over it. Output is read
 * only once the process has ended, kept as bytes and also decoded as UTF-8.
 */
#include "programrun.h"

#include <QProcess>

TProgramRun RunProgram(const QString &program, const QStringList &arguments,
                       const TRunOptions &options)
{
    QProcess process;
    process.setWorkingDirectory(options.workingDirectory);
    if (!options.environment.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const auto &[name, value] : options.environment) {
            if (value.isEmpty())
                environment.remove(name);
            else
                environment.insert(name, value);
        }
        process.setProcessEnvironment(environment);
    }
    // ulimit -v counts in KiB. The program and its arguments travel as $0 and $@, so the shell
    // never parses them, and exec puts the program in the shell's place, so that the exit code and
    // a kill concern the program itself.
    if (options.memoryKiB > 0) {
        process.start(
            QStringLiteral("/bin/sh"),
            QStringList{QStringLiteral("-c"),
                        QStringLiteral("ulimit -v %1 && exec \"$0\" \"$@\"").arg(options.memoryKiB),
                        program} +
                arguments);
    } else {
        process.start(program, arguments);
    }
    process.closeWriteChannel();
    TProgramRun run;
    // Also taken when the program could not be started; the code then stays -1.
    if (!process.waitForFinished(options.timeoutMs) ||
        process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        qWarning("%s %s did not finish: %s %s", qPrintable(program),
                 qPrintable(arguments.join(QLatin1Char(' '))),
                 process.readAllStandardOutput().constData(),
                 process.readAllStandardError().constData());
        return run;
    }
    run.code = process.exitCode();
    run.outBytes = process.readAllStandardOutput();
    run.errBytes = process.readAllStandardError();
    run.out = QString::fromUtf8(run.outBytes);
    run.err = QString::fromUtf8(run.errBytes);
    return run;
}
