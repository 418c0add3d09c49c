// orvel-cli import: a calendar file into a profile's plan, the changes printed one a line (those
// over the site's own days also on stderr), the profile written back atomically unless it is a
// dry run.

#include "commands.h"

#include "files/filechecks.h"
#include "import/calendarimport.h"
#include "profile/profilefile.h"
#include "settings/settingspath.h"

#include <QCoreApplication>
#include <QDir>

namespace Cli {

int Import(const QString &path, const QString &source, const QString &as, bool dryRun,
           QTextStream &out, QTextStream &err)
{
    TImportOptions options;
    if (as == QLatin1String("listed")) {
        options.EventType = dtCustom;
    } else if (!as.isEmpty() && as != QLatin1String("holiday")) {
        err << QStringLiteral("--as takes holiday or listed, not \"%1\".").arg(as) << Qt::endl;
        return BadInput;
    }
    if (OutputIsInput(path, {source, SettingsFilePath()}, err))
        return BadInput;
    // What the file was before it was read: another program's write in the meantime (a second
    // import) is then seen before this one would replace it.
    const auto stamp = TakeFileStamp(path, MaxProfileFileSize);
    auto profile = Load(path, err);
    if (!profile)
        return BadInput;
    const TCalendarImport import = PrepareCalendarImport(source, *profile, options);
    if (!import.Ok()) {
        err << import.Error << Qt::endl;
        return import.Status == TCalendarImport::Unreadable ? BadInput : Failed;
    }
    for (const TPlanChange &change : import.Changes)
        out << PlanChangeLine(change) << '\n';
    for (const QString &line : ImportSummaryLines(import))
        out << line << '\n';
    out.flush();
    // What the file overwrites of the site's own days is said where a script's log keeps it; the
    // import goes on, as the windows' does once the user has said so.
    if (const QString overwrites = OverwriteSummary(import); !overwrites.isEmpty()) {
        err << overwrites << '\n';
        for (const TPlanChange &change : import.Changes)
            if (const QString text = OverwriteText(change); !text.isEmpty())
                err << change.Date.toString(Qt::ISODate) << ' ' << WeekdayName(change.Date) << ": "
                    << text << '\n';
        err.flush();
    }
    if (import.Changes.empty())
        return Success;
    // A dry run makes every check of the real import but the write, so its verdict is the same.
    QString error;
    if (!ApplyCalendarImport(*profile, import, &error) ||
        !CheckProfileFile(*profile, path, &error)) {
        err << error << Qt::endl;
        return Failed;
    }
    if (dryRun)
        return Success;
    if (!stamp || !FileUnchanged(path, *stamp, MaxProfileFileSize)) {
        err << ChangedSinceReadText(path) << Qt::endl;
        return Failed;
    }
    if (!WriteProfileFile(*profile, path, &error)) {
        err << error << Qt::endl;
        return Failed;
    }
    out << QCoreApplication::translate("TCalendarImport", "已寫入 %1")
               .arg(QDir::toNativeSeparators(path))
        << Qt::endl;
    return Success;
}

} // namespace Cli
