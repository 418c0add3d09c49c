#pragma once

// The command table of orvel-cli: every command with its arguments, its summary for the help, the
// options it takes and the function that runs it. The help's list, the check of a command line,
// the message for an option given to the wrong command and the dispatch all come from here.

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <span>

namespace Cli {

// One command line as a command sees it: the positional arguments (the command's name first),
// the parsed options and the two streams.
struct TCommandCall
{
    const QStringList &Args;
    const QCommandLineParser &Parser;
    QTextStream &Out;
    QTextStream &Err;

    // The command's argument at position (1 is the first after the name), or empty.
    QString Arg(int position) const { return Args.value(position); }
};

struct TCommand
{
    const char *Name;
    const char *Argument;
    const char *Summary;
    int Files;           // how many arguments follow the name
    int MoreFiles;       // and how many more it may take
    const char *Takes;   // what the arguments are, for the message when their number is wrong
    const char *Options; // the options it takes, separated by spaces
    int (*Run)(const TCommandCall &call);
};

std::span<const TCommand> Commands();
// The command of that name, or null.
const TCommand *FindCommand(const QString &name);

// The options every command may be given, for the parser.
QList<QCommandLineOption> CommandOptions();
// The help's list of commands, each with its arguments and summary.
QString CommandList();
// The names of the commands, "a, b or c".
QString CommandNames();
// What is wrong with the command line for this command; empty when nothing is.
QString CheckCommandLine(const TCommand &command, const QStringList &args,
                         const QCommandLineParser &parser);
// The usage message on err, with the hint to --help; returns the exit code of bad input.
int BadUsage(QTextStream &err, const QString &message);

} // namespace Cli
