// orvel-cli: the check that a command's output is none of its inputs.

#include "commands.h"

#include "files/filechecks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Cli {

// True means refused, with the message already on err, so the caller only has to return its exit
// code.
bool OutputIsInput(const QString &output, const QStringList &inputs, QTextStream &err)
{
    const QString input = InputAt(output, inputs);
    if (input.isEmpty())
        return false;
    err << OutputIsInputText(output, input) << Qt::endl;
    return true;
}

bool OutputExists(const QString &output, bool overwrite, QTextStream &err)
{
    // exists() follows a symbolic link and is false when its target is gone; isSymLink() makes
    // such a dangling link need --force too.
    if (overwrite || !(QFileInfo::exists(output) || QFileInfo(output).isSymLink()))
        return false;
    err << QCoreApplication::translate("Cli", "%1 已經存在: 要取代它, 請加上 --force。")
               .arg(QDir::toNativeSeparators(output))
        << Qt::endl;
    return true;
}

} // namespace Cli
