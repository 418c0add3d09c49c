// orvel-cli pdf: the printed programme as a PDF file, drawn without a display.

#include "commands.h"

#include "print/programmepages.h"
#include "programme/soundnames.h"
#include "settings/settings.h"
#include "settings/settingskeys.h"
#include "settings/settingspath.h"

#include <QFileInfo>

namespace Cli {

int Pdf(const QString &path, const QString &output, QTextStream &out, QTextStream &err)
{
    // Checked before anything is loaded or drawn. The settings file counts as an input because the
    // site's name and the sound names are read from it below.
    if (OutputIsInput(output, {path, SettingsFilePath()}, err))
        return BadInput;
    const auto profile = Load(path, err);
    if (!profile)
        return BadInput;
    TPrintOptions options;
    options.FileName = QFileInfo(path).fileName();
    // One read serves both the site's name and the sound names.
    const TIniFile ini = AppSettings().Read();
    options.SiteName = Settings::ReadSiteName(ini);
    const QStringList names = Settings::ReadSoundNames(ini);
    // The list is captured by value, so the callback keeps its own copy for as long as options
    // holds it.
    options.SoundName = [names](int sound) { return SoundShownName(names, sound); };
    QString error;
    if (!WriteProgrammePdf(*profile, options, output, &error)) {
        err << error << Qt::endl;
        return Failed;
    }
    out.flush();
    return Success;
}

} // namespace Cli
