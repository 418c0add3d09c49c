#pragma once

// The windowed program's command line: `orvel [FILE.xml ...]`, as a file manager starts it for
// the profiles the user opens. QApplication has taken Qt's own options (-platform, -style, ...)
// before; --help and --version are answered by QCommandLineParser.

#include <QStringList>

class QCommandLineParser;
class TMainForm;

// Describes the program's arguments to parser: help, version and the profile files.
void DescribeCommandLine(QCommandLineParser *parser);

// Opens each file in a profile window of its own, in the order given, exactly as 開啟舊檔 opens
// one: a file that cannot be read shows its error there and the others still open. A relative
// path is taken from the working directory.
void OpenProfiles(TMainForm *frame, const QStringList &files);
