#pragma once

// The profiles used last, offered under "開啟舊檔" in the File menu. The list lives in the settings
// file (Settings::ReadRecentFiles), read again whenever the File menu opens, so that two frames
// running at once share one list. A file that has gone since is dropped when chosen, with a
// message.

#include <QMenu>

#include <functional>

// The list with path first, as its absolute path; entries that name the same file (through a
// symbolic link, "..", or another letter case on Windows) are removed; at most
// Settings::MaxRecentFiles entries remain.
QStringList WithRecentFile(const QStringList &files, const QString &path);
// The list without the entries that name the file at path.
QStringList WithoutRecentFile(const QStringList &files, const QString &path);

class TRecentFilesMenu : public QMenu
{
    Q_OBJECT
public:
    // Appends itself to the frame's fileMenu. A failure to write the list is shown through
    // showError, once a run: the file the user opened is open all the same.
    TRecentFilesMenu(QWidget *frame, QMenu *fileMenu,
                     std::function<void(const QString &)> showError);

    // The profile at path was opened or saved: it goes to the top of the list.
    void Add(const QString &path);
    void Remove(const QString &path);
    // Rebuilds the entries from the settings file; disabled while the list is empty.
    void Refresh();

signals:
    // An entry whose file still exists was chosen.
    void FileChosen(const QString &path);

private:
    void Choose(const QString &path);
    void Store(const QStringList &files);

    QWidget *m_frame;
    std::function<void(const QString &)> m_showError;
    bool m_errorShown = false;
};
