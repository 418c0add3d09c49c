#include "language.h"

#include "settings/settingskeys.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

bool Install(const QString &path)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(path)) {
        QCoreApplication::installTranslator(translator);
        return true;
    }
    delete translator;
    return false;
}

} // namespace

QString ChosenLanguage(const QString &settingsPath)
{
    const QString environment = qEnvironmentVariable("ORVEL_LANG").trimmed();
    if (environment == Settings::EnglishLanguage || environment == Settings::ChineseLanguage)
        return environment;
    return Settings::ReadLanguage(TIniFile(settingsPath));
}

bool InstallTranslators(const QString &language)
{
    if (language == Settings::EnglishLanguage) {
        // Dates and the AM/PM marks come from the locale: on a system set to another language
        // they would be the one text left in it.
        if (QLocale().language() != QLocale::English)
            QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        return Install(QStringLiteral(":/i18n/orvel_en.qm"));
    }
    // Likewise the morning and afternoon marks ("上午 07:30") and dates of the Chinese interface
    // on a system set to another language.
    if (QLocale().language() != QLocale::Chinese)
        QLocale::setDefault(
            QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan));
    // Chinese is the language of the sources; only Qt's own texts need a translation. Where Qt's
    // translations are not installed they stay English.
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    return Install(qtFolder + QStringLiteral("/qtbase_zh_TW.qm"));
}
