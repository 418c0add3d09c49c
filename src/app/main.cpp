// ORVEL: the frame window and its message loop.

#include "commandline.h"
#include "mainform.h"

#include "editor/screenfit.h"
#include "language/language.h"
#include "settings/settingspath.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDirIterator>
#include <QFont>
#include <QTimer>

namespace {

// The program's icon at every size drawn for it (the PNGs of data/icons, built in).
QIcon ProgramIcon()
{
    QIcon icon;
    QDirIterator it(QStringLiteral(":/icons"), {QStringLiteral("*.png")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        icon.addFile(it.next());
    return icon;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The language of the settings or of ORVEL_LANG; Qt's own texts follow it.
    InstallTranslators(ChosenLanguage(SettingsFilePath()));
    // The desktop entry's name ties the windows to the entry and its icon (Wayland's app id).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.orvel.Orvel"));
    QApplication::setWindowIcon(ProgramIcon());
    QCommandLineParser commandLine;
    DescribeCommandLine(&commandLine);
    commandLine.process(app);
    // 新細明體 where Windows has it (Microsoft JhengHei where only that is installed); a
    // Traditional Chinese font of the system elsewhere.
    QFont font(QStringLiteral("新細明體"), 9);
    font.setFamilies({QStringLiteral("新細明體"), QStringLiteral("PMingLiU"),
                      QStringLiteral("Microsoft JhengHei"), QStringLiteral("Noto Sans CJK TC"),
                      QStringLiteral("Noto Serif CJK TC"), QStringLiteral("AR PL UMing TW")});
    app.setFont(font);
    KeepDialogsOnScreen(&app);
    TMainForm frame;
    frame.show();
    // The profiles named on the command line open once the frame is up, each in its own window.
    QTimer::singleShot(0, &frame, [&] { OpenProfiles(&frame, commandLine.positionalArguments()); });
    return app.exec();
}
