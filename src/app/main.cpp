// ORVEL: the frame window and its message loop.

#include "mainform.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Qt's own texts (file dialog, standard buttons) in the interface's language, Traditional
// Chinese, whatever the system's; where the translations are not installed they stay English.
void InstallQtTranslations(QApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan),
                         QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    InstallQtTranslations(app);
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
