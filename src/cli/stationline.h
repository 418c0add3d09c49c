#pragma once

// What the commands that talk to the stations share: their settings, the line they open, and the
// signals that stop them between two frames.

#include "commands.h"
#include "stoprequest.h"

#include "line/line.h"
#include "settings/inifile.h"

#include <QTextStream>

#include <memory>
#include <optional>

namespace Cli {

// The settings for a station command; nothing (with the message on err) when the file exists and
// cannot be read.
std::optional<TIniFile> LoadSettings(const TStationOptions &options, QTextStream &err);

// Opens the line to the stations: the gateway of --tcp, the port of --port, else what the
// settings say. Returns the exit code of a failure (its message on err), or -1.
int OpenStationLine(std::unique_ptr<ILine> &line, const TStationOptions &options,
                    const TIniFile &ini, QTextStream &err);

} // namespace Cli
