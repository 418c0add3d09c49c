// ORVEL: the frame window and its message loop.

#include "mainform.h"

#include "language/language.h"
#include "settings/settingspath.h"

#include <QApplication>
#include <QFont>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The language of the settings or of ORVEL_LANG; Qt's own texts follow it.
    InstallTranslators(ChosenLanguage(SettingsFilePath()));
    // 新細明體 where Windows has it; a Traditional Chinese font of the system elsewhere.
    QFont font(QStringLiteral("新細明體"), 9);
    font.setFamilies({QStringLiteral("新細明體"), QStringLiteral("PMingLiU"),
                      QStringLiteral("Noto Sans CJK TC"), QStringLiteral("Noto Serif CJK TC"),
                      QStringLiteral("AR PL UMing TW")});
    app.setFont(font);
    TMainForm frame;
    frame.show();
    return app.exec();
}
