#pragma once

// Dialogs answered by a script, so guards, prompts and file dialogs run headless. Every call is
// recorded as "Kind: title: text"; answers are taken from the queues in order (the unsaved-changes
// question with an empty queue says OK, an input or file dialog with an empty queue is cancelled).

#include "editor/dialogs.h"

#include <QStringList>

class TScriptedDialogs : public IDialogs
{
public:
    TScriptedDialogs() { SetDialogs(this); }
    ~TScriptedDialogs() override { SetDialogs(nullptr); }

    QStringList Calls;
    QList<TUnsavedAnswer> Unsaved;     // answers to the unsaved-changes question
    QList<TChangedFileAnswer> Changed; // to the changed-file question; empty: Cancel
    QList<bool> GoOn;                  // to a question before going on; empty: Cancel
    QStringList Inputs;                // a null QString cancels
    QList<int> Years;                  // to a year box: 0 cancels; empty: the offered year
    QStringList FileNames;             // an empty text cancels
    QString LastProposed;
    QString LastFolder;
    QWidget *LastErrorParent = nullptr; // the window an error was shown over

    TUnsavedAnswer AskUnsaved(QWidget *, const QString &title, const QString &text) override
    {
        Calls << QStringLiteral("Unsaved: %1: %2").arg(title, text);
        return Unsaved.isEmpty() ? TUnsavedAnswer::Discard : Unsaved.takeFirst();
    }
    TChangedFileAnswer AskChangedFile(QWidget *, const QString &title, const QString &text) override
    {
        Calls << QStringLiteral("Changed: %1: %2").arg(title, text);
        return Changed.isEmpty() ? TChangedFileAnswer::Cancel : Changed.takeFirst();
    }
    bool AskGoOn(QWidget *, const QString &title, const QString &text, const QString &goOn) override
    {
        Calls << QStringLiteral("GoOn: %1: %2: %3").arg(title, text, goOn);
        return !GoOn.isEmpty() && GoOn.takeFirst();
    }
    void Information(QWidget *, const QString &title, const QString &text) override
    {
        Calls << QStringLiteral("Information: %1: %2").arg(title, text);
    }
    void Error(QWidget *parent, const QString &title, const QString &text) override
    {
        LastErrorParent = parent;
        Calls << QStringLiteral("Error: %1: %2").arg(title, text);
    }
    bool InputText(QWidget *, const QString &caption, const QString &prompt, int maxLength,
                   QString *text) override
    {
        Calls << QStringLiteral("Input: %1: %2: %3: %4").arg(caption, prompt, *text).arg(maxLength);
        if (Inputs.isEmpty() || Inputs.first().isNull()) {
            if (!Inputs.isEmpty())
                Inputs.removeFirst();
            return false;
        }
        *text = Inputs.takeFirst();
        return true;
    }
    bool InputYear(QWidget *, const QString &caption, const QString &prompt, int first, int last,
                   int *year) override
    {
        Calls << QStringLiteral("Year: %1: %2: %3 (%4 to %5)")
                     .arg(caption, prompt)
                     .arg(*year)
                     .arg(first)
                     .arg(last);
        const int answer = Years.isEmpty() ? *year : Years.takeFirst();
        if (answer == 0)
            return false;
        *year = answer;
        return true;
    }
    QString OpenFileName(QWidget *, const QString &title, const QString &folder,
                         const QString &) override
    {
        Calls << QStringLiteral("Open: %1").arg(title);
        LastFolder = folder;
        return FileNames.isEmpty() ? QString() : FileNames.takeFirst();
    }
    QString SaveFileName(QWidget *, const QString &title, const QString &folder,
                         const QString &proposed, const QString &, const QString &suffix) override
    {
        Calls << QStringLiteral("Save: %1: %2: %3").arg(title, proposed, suffix);
        LastProposed = proposed;
        LastFolder = folder;
        return FileNames.isEmpty() ? QString() : FileNames.takeFirst();
    }
};
