// orvel-cli: the check that a command's output is none of its inputs.

#include "commands.h"

#include "files/filechecks.h"

namespace Cli {

bool OutputIsInput(const QString &output, const QStringList &inputs, QTextStream &err)
{
    const QString input = InputAt(output, inputs);
    if (input.isEmpty())
        return false;
    err << OutputIsInputText(output, input) << Qt::endl;
    return true;
}

} // namespace Cli
