#pragma once

// Dialogs answered by a script, so guards, prompts and file dialogs run headless. Every call is
// recorded as "Kind: title: text"; answers are taken from the queues in order (the unsaved-changes
// question with an empty queue says OK, an input or file dialog with an empty queue is cancelled).

#include "editor/dialogs.h"

#include <QStringList>

class ScriptedDialogs : public IDialogs
{
public:
    ScriptedDialogs() { SetDialogs(this); }
    ~ScriptedDialogs() override { SetDialogs(nullptr); }

    QStringList calls;
    QList<TUnsavedAnswer> unsaved; // answers to the unsaved-changes question
    QStringList inputs;            // a null QString cancels
    QStringList fileNames;         // an empty text cancels
    QString lastProposed;
    QString lastFolder;

    TUnsavedAnswer AskUnsaved(QWidget *, const QString &title, const QString &text) override
    {
        calls << QStringLiteral("Unsaved: %1: %2").arg(title, text);
        return unsaved.isEmpty() ? TUnsavedAnswer::Discard : unsaved.takeFirst();
    }
    void Information(QWidget *, const QString &title, const QString &text) override
    {
        calls << QStringLiteral("Information: %1: %2").arg(title, text);
    }
    void Error(QWidget *, const QString &title, const QString &text) override
    {
        calls << QStringLiteral("Error: %1: %2").arg(title, text);
    }
    bool InputText(QWidget *, const QString &caption, const QString &prompt, int maxLength,
                   QString *text) override
    {
        calls << QStringLiteral("Input: %1: %2: %3: %4").arg(caption, prompt, *text).arg(maxLength);
        if (inputs.isEmpty() || inputs.first().isNull()) {
            if (!inputs.isEmpty())
                inputs.removeFirst();
            return false;
        }
        *text = inputs.takeFirst();
        return true;
    }
    QString OpenFileName(QWidget *, const QString &title, const QString &folder,
                         const QString &) override
    {
        calls << QStringLiteral("Open: %1").arg(title);
        lastFolder = folder;
        return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
    }
    QString SaveFileName(QWidget *, const QString &title, const QString &folder,
                         const QString &proposed, const QString &, const QString &suffix) override
    {
        calls << QStringLiteral("Save: %1: %2: %3").arg(title, proposed, suffix);
        lastProposed = proposed;
        lastFolder = folder;
        return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
    }
};
