#include "guidewindow.h"

#include "editor/dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const char *const WindowName = "GuideWindow";

// A top-level window beside the frame (not modal: the guide stays open while the user works).
QWidget *MakeWindow(QWidget *parent)
{
    auto *window = new QWidget(parent, Qt::Window);
    window->setObjectName(QLatin1String(WindowName));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QCoreApplication::translate("TGuideWindow", "ORVEL 使用說明"));
    auto *browser = new QTextBrowser(window);
    // Web links go to the system's browser; the guide's own links (its other language) stay here.
    browser->setOpenExternalLinks(true);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);
    // Wide enough for the guide's pictures where the screen allows it.
    QSize size(900, 700);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 0.9);
    window->resize(size);
    return window;
}

} // namespace

QString GuideFolder()
{
    const QDir program(QCoreApplication::applicationDirPath());
    const QString installed = QDir::cleanPath(program.filePath(QStringLiteral(ORVEL_GUIDE_FOLDER)));
    for (const QString &folder : {installed, QStringLiteral(ORVEL_SOURCE_GUIDE_FOLDER)})
        if (QFile::exists(folder + QLatin1Char('/') + GuideFileName()))
            return folder;
    return installed;
}

QString GuideFileName()
{
    // The interface's language sets the locale's (InstallTranslators): English only in English.
    return QLocale().language() == QLocale::English ? QStringLiteral("guide.en.md")
                                                    : QStringLiteral("guide.md");
}

void ShowGuide(QWidget *parent, const QString &folder)
{
    const QString path = QDir(folder).filePath(GuideFileName());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0) {
        Dialogs().Error(
            parent, QCoreApplication::translate("TGuideWindow", "ORVEL 使用說明"),
            QCoreApplication::translate("TGuideWindow",
                                        "找不到使用說明: %1 不存在或無法讀取。請重新安裝 ORVEL。")
                .arg(QDir::toNativeSeparators(path)));
        return;
    }
    file.close();
    QWidget *window =
        parent ? parent->findChild<QWidget *>(QLatin1String(WindowName), Qt::FindDirectChildrenOnly)
               : nullptr;
    if (!window)
        window = MakeWindow(parent);
    auto *browser = window->findChild<QTextBrowser *>();
    browser->setSource(QUrl::fromLocalFile(path), QTextDocument::MarkdownResource);
    window->show();
    window->raise();
    window->activateWindow();
}
