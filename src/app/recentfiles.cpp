/*
 * Keeps the list of recently used files and shows it as a submenu whose entries are rebuilt from
 * the settings. Adding and removing both read the stored list afresh, pass it through a plain list
 * function and store the result, after which the entries are rebuilt. The menu object holds no
 * copy of the list, so the settings remain the one source.
 */
#include "recentfiles.h"

#include "app/exceptiondisplay.h"
#include "editor/dialogs.h"
#include "settings/settings.h"
#include "settings/settingskeys.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Whether file names differ by letter case alone: on Windows they name the same file.
Qt::CaseSensitivity FileNameCase()
{
#ifdef Q_OS_WIN
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

// What identifies a file: its canonical path while it exists, else its cleaned absolute path.
QString FileKey(const QString &path)
{
    // canonicalFilePath() is empty for a file that does not exist. The cleaned absolute path then
    // stands in, so that Remove can still match the entry of a file that has gone.
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

QStringList WithoutRecentFile(const QStringList &files, const QString &path)
{
    const QString key = FileKey(path);
    QStringList kept;
    for (const QString &file : files)
        if (FileKey(file).compare(key, FileNameCase()) != 0)
            kept << file;
    return kept;
}

QStringList WithRecentFile(const QStringList &files, const QString &path)
{
    // Removing before prepending moves a known file instead of doubling it: A, B, C with C opened
    // again becomes C, A, B. The cut below drops entries from the old end.
    QStringList list = WithoutRecentFile(files, path);
    list.prepend(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    return list.mid(0, Settings::MaxRecentFiles);
}

TRecentFilesMenu::TRecentFilesMenu(QWidget *frame, QMenu *fileMenu,
                                   std::function<void(const QString &)> showError)
    : QMenu(tr("最近開啟的檔案"), fileMenu), m_frame(frame), m_showError(std::move(showError))
{
    setObjectName(QStringLiteral("RecentMenu"));
    fileMenu->addMenu(this);
    connect(fileMenu, &QMenu::aboutToShow, this, &TRecentFilesMenu::Refresh);
    Refresh();
}

void TRecentFilesMenu::Refresh()
{
    clear();
    const QStringList files = Settings::ReadRecentFiles(AppSettings().Read());
    const int width = fontMetrics().averageCharWidth() * 60;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        QString shown =
            fontMetrics().elidedText(QDir::toNativeSeparators(path), Qt::ElideMiddle, width);
        // A single "&" would mark a shortcut letter, so "R&D" is doubled to show as written. The
        // number in front keeps its own "&" and serves as the shortcut.
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *action = addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        action->setToolTip(QDir::toNativeSeparators(path));
        connect(action, &QAction::triggered, this, [this, path] { Choose(path); });
    }
    menuAction()->setEnabled(!files.isEmpty());
}

void TRecentFilesMenu::Choose(const QString &path)
{
    // Refresh lists entries without looking at the disk, so whether the file is still there is
    // settled here, at the moment of choosing.
    if (QFileInfo::exists(path)) {
        emit FileChosen(path);
        return;
    }
    Remove(path);
    Dialogs().Error(
        m_frame, ApplicationTitle(),
        tr("檔案 %1 已不存在，已從最近開啟的檔案中移除。").arg(QDir::toNativeSeparators(path)));
}

void TRecentFilesMenu::Add(const QString &path)
{
    Store(WithRecentFile(Settings::ReadRecentFiles(AppSettings().Read()), path));
}

void TRecentFilesMenu::Remove(const QString &path)
{
    Store(WithoutRecentFile(Settings::ReadRecentFiles(AppSettings().Read()), path));
}

void TRecentFilesMenu::Store(const QStringList &files)
{
    QString error;
    // m_errorShown is not reset, so later failures stay silent. The rebuild below runs after a
    // failure too, and the menu then shows what the settings really hold.
    if (!AppSettings().Change(
            [&files](TIniFile &ini) { return Settings::WriteRecentFiles(ini, files); }, &error) &&
        !m_errorShown && m_showError) {
        m_errorShown = true;
        m_showError(tr("無法記住最近開啟的檔案: %1").arg(error));
    }
    Refresh();
}
