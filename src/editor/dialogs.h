#pragma once

// Every message box, input box and file dialog of the program goes through one interface, so the
// guards, prompts and dialogs can be answered by a script in tests. Dialogs() is the one in use;
// by default the Qt dialogs. Used on the user-interface thread only.

#include <QString>
#include <QStringList>

class QWidget;

// The answers to the unsaved-changes question.
enum class TUnsavedAnswer { Discard, Save, Cancel };
// The answers to the question for a file another program changed since it was read.
enum class TChangedFileAnswer { SaveAs, Overwrite, Cancel };

class IDialogs
{
public:
    virtual ~IDialogs() = default;

    // The unsaved-changes question: OK (go on without saving), 儲存 and Cancel, no icon. Cancel is
    // the default, so Enter never throws work away.
    virtual TUnsavedAnswer AskUnsaved(QWidget *parent, const QString &title,
                                      const QString &text) = 0;
    // A file changed by another program since it was read: 另存新檔, 覆寫 and Cancel, a warning
    // icon. Cancel is the default, so Enter never overwrites another program's work.
    virtual TChangedFileAnswer AskChangedFile(QWidget *parent, const QString &title,
                                              const QString &text) = 0;
    // A question before something that is hard to see undone (sending what deserves a look,
    // rebuilding a plan the user set): a button named goOn and Cancel, a warning icon. Cancel is
    // the default, so Enter goes back; true goes on.
    virtual bool AskGoOn(QWidget *parent, const QString &title, const QString &text,
                         const QString &goOn) = 0;
    // One OK button.
    virtual void Information(QWidget *parent, const QString &title, const QString &text) = 0;
    virtual void Error(QWidget *parent, const QString &title, const QString &text) = 0;
    // A one-line input box; false when cancelled.
    virtual bool InputText(QWidget *parent, const QString &caption, const QString &prompt,
                           int maxLength, QString *text) = 0;
    // A year box (digits only, first to last): *year is offered and receives the answer; false
    // when cancelled.
    virtual bool InputYear(QWidget *parent, const QString &caption, const QString &prompt,
                           int first, int last, int *year) = 0;
    // File dialogs; an empty text when cancelled. The filter is one of FileFilter(). The save
    // dialog adds defaultSuffix to a name typed without one (WithSuffix) and asks before an
    // existing file is replaced.
    virtual QString OpenFileName(QWidget *parent, const QString &title, const QString &folder,
                                 const QString &filter) = 0;
    virtual QString SaveFileName(QWidget *parent, const QString &title, const QString &folder,
                                 const QString &proposed, const QString &filter,
                                 const QString &defaultSuffix) = 0;
};

IDialogs &Dialogs();
// Replaces the dialogs in use (tests); nullptr restores Qt's. The caller keeps ownership.
void SetDialogs(IDialogs *dialogs);

// The folder the last accepted file dialog was in (the settings' "LastFolder"), so the next one,
// in any window, starts there; fallback when none is remembered or the folder is gone.
QString LastDialogFolder(const QString &fallback);
// Remembers the folder of a file a dialog gave, at once (not only when the program ends).
void RememberDialogFolder(const QString &filePath);
