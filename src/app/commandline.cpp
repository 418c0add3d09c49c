/*
 * Fills a parser with the program's arguments and hands file names to the frame one by one;
 * neither function parses, so that is left to the caller.
 */
#include "commandline.h"

#include "mainform.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

void DescribeCommandLine(QCommandLineParser *parser)
{
    QCoreApplication::setApplicationVersion(QString::fromLatin1(ORVEL_VERSION));
    parser->setApplicationDescription(QCoreApplication::translate(
        "TCommandLine", "鐘聲與時鐘站台的年度時間計劃編輯與傳輸程式。"));
    parser->addHelpOption();
    parser->addVersionOption();
    parser->addPositionalArgument(
        QStringLiteral("FILE.xml"),
        QCoreApplication::translate("TCommandLine", "要開啟的專案檔，各開在一個視窗"),
        QStringLiteral("[FILE.xml...]"));
}

void OpenProfiles(TMainForm *frame, const QStringList &files)
{
    // absoluteFilePath only completes the path; it does not check that the file exists.
    for (const QString &file : files)
        frame->OpenProfile(QFileInfo(file).absoluteFilePath());
}
