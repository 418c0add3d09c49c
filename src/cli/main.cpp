// orvel-cli: the profile and station commands without windows, for scripts and unattended work.

#include "commands.h"
#include "commandtable.h"
#include "consoletext.h"

#include "language/language.h"
#include "settings/settingspath.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#ifdef ORVEL_CLI_PDF
#include "offscreenfonts.h"

#include <QGuiApplication>
#endif

#include <memory>

// The PDF is drawn with fonts and a painter: that takes a GUI application, here on no display.
// Any argument "pdf" gets one (harmless for the other commands).
std::unique_ptr<QCoreApplication> MakeApplication(int &argc, char *argv[])
{
#ifdef ORVEL_CLI_PDF
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "pdf") == 0) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            UseSystemFontsOffscreen();
            return std::make_unique<QGuiApplication>(argc, argv);
        }
    }
#endif
    return std::make_unique<QCoreApplication>(argc, argv);
}

// The value of --settings as the parser will read it ("--settings INI" or "--settings=INI"), so the
// language is known before the help's texts are made; empty when it is not given.
QString SettingsOption(const QStringList &arguments)
{
    const QString name = QStringLiteral("--settings");
    QString value;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--"))
            break;
        if (arguments[i] == name && i + 1 < arguments.size())
            value = arguments[++i];
        else if (arguments[i].startsWith(name + QLatin1Char('=')))
            value = arguments[i].mid(name.size() + 1);
    }
    return value;
}

int main(int argc, char *argv[])
{
    const TConsoleText console;
    const auto application = MakeApplication(argc, argv);
    QCoreApplication &app = *application;
    QCoreApplication::setApplicationName(QStringLiteral("orvel-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVEL_VERSION));
    QTextStream out(console.Output());
    QTextStream err(console.Errors());

    // The help, messages and log lines in the language of the settings file used (or of
    // ORVEL_LANG), chosen before the parser is given its texts.
    const QString settings = SettingsOption(app.arguments());
    InstallTranslators(ChosenLanguage(settings.isEmpty() ? SettingsFilePath() : settings));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("Cli", "在命令列處理 ORVEL 的計劃檔和站台。") +
        QStringLiteral("\n\n") + Cli::CommandList());
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QCoreApplication::translate("Cli", "指令"), Cli::CommandNames());
    parser.addPositionalArgument(QCoreApplication::translate("Cli", "檔案"),
                                 QCoreApplication::translate("Cli", "計劃檔"));
    parser.addOptions(Cli::CommandOptions());

    if (!parser.parse(app.arguments())) {
        // "-2027-03-01" would be read as the options -2, -0, ...: it is a date written wrongly.
        for (const QString &argument : app.arguments().mid(1))
            if (argument.size() > 1 && argument[0] == QLatin1Char('-') && argument[1].isDigit())
                return Cli::BadUsage(
                    err, QCoreApplication::translate(
                             "Cli", "「%1」不是日期: 日期寫成 2027-03-01, 前面不加負號。")
                             .arg(argument));
        return Cli::BadUsage(err, parser.errorText());
    }
    if (parser.isSet(QStringLiteral("help"))) {
        out << parser.helpText();
        out.flush();
        return Cli::Success;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        out << "orvel-cli " << ORVEL_VERSION << Qt::endl;
        return Cli::Success;
    }

    const QStringList args = parser.positionalArguments();
    if (args.isEmpty())
        return Cli::BadUsage(err, QCoreApplication::translate("Cli", "沒有指定指令。"));
    const Cli::TCommand *command = Cli::FindCommand(args.first());
    if (!command)
        return Cli::BadUsage(
            err, QCoreApplication::translate("Cli", "沒有「%1」這個指令。").arg(args.first()));
    const QString wrong = Cli::CheckCommandLine(*command, args, parser);
    if (!wrong.isEmpty())
        return Cli::BadUsage(err, wrong);
    return command->Run({args, parser, out, err});
}
