/*
 * Asks the user questions and reports messages through modal Qt dialogs, and keeps the folder for
 * later file dialogs. Dialogs() hands out the object g_dialogs points at: the built-in Qt one, or
 * the replacement last given to SetDialogs(). Each question builds its dialog on the stack, runs
 * it with exec() and turns the outcome into an enum, a bool or a path, so no dialog outlives its
 * call. The file dialogs neither read nor store the remembered folder: a caller passes
 * LastDialogFolder() in and calls RememberDialogFolder() afterwards.
 */
#include "dialogs.h"
#include "filefilter.h"

#include "settings/settings.h"
#include "settings/settingskeys.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>

namespace {

// A message box with one OK button, at least as wide as its title: the title bar cuts a title
// longer than the box ("Inf...ion" over a few short lines).
void ShowMessage(QMessageBox::Icon icon, QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    // The grid is QMessageBox's own inner layout; if the cast finds another kind, the box simply
    // keeps its natural width.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        // The title bar's own icon and buttons take about as much again as a short title.
        const int width = box.fontMetrics().horizontalAdvance(title) +
                          box.style()->pixelMetric(QStyle::PM_TitleBarHeight) * 4;
        // A row of its own after the last one, across all columns, so the least width holds for
        // the whole box and no single column is stretched by it.
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    box.exec();
}

class TQtDialogs : public IDialogs
{
public:
    TUnsavedAnswer AskUnsaved(QWidget *parent, const QString &title, const QString &text) override
    {
        QMessageBox box(QMessageBox::NoIcon, title, text,
                        QMessageBox::Ok | QMessageBox::Save | QMessageBox::Cancel, parent);
        box.button(QMessageBox::Save)->setText(QCoreApplication::translate("TDialogs", "儲存"));
        // "OK" beside "Save" reads as "yes, save": the button says what it does.
        box.button(QMessageBox::Ok)->setText(QCoreApplication::translate("TDialogs", "不儲存"));
        box.setDefaultButton(QMessageBox::Cancel);
        // Esc and the title bar's close button then count as Cancel, so closing the box is never
        // taken for a decision to discard or save.
        box.setEscapeButton(QMessageBox::Cancel);
        // exec() returns the code of a standard button whatever its text, so the relabelled OK
        // still arrives as Ok and means discard.
        switch (box.exec()) {
        case QMessageBox::Ok:
            return TUnsavedAnswer::Discard;
        case QMessageBox::Save:
            return TUnsavedAnswer::Save;
        default:
            return TUnsavedAnswer::Cancel;
        }
    }
    TChangedFileAnswer AskChangedFile(QWidget *parent, const QString &title,
                                      const QString &text) override
    {
        QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Cancel, parent);
        QPushButton *saveAs = box.addButton(QCoreApplication::translate("TDialogs", "另存新檔"),
                                            QMessageBox::AcceptRole);
        QPushButton *overwrite = box.addButton(QCoreApplication::translate("TDialogs", "覆寫"),
                                               QMessageBox::DestructiveRole);
        box.setDefaultButton(QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        box.exec();
        // Buttons added by text and role have no standard code to switch on as in AskUnsaved, so
        // the answer is found by comparing the clicked button's pointer.
        if (box.clickedButton() == saveAs)
            return TChangedFileAnswer::SaveAs;
        if (box.clickedButton() == overwrite)
            return TChangedFileAnswer::Overwrite;
        return TChangedFileAnswer::Cancel;
    }
    bool AskGoOn(QWidget *parent, const QString &title, const QString &text,
                 const QString &goOn) override
    {
        QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Cancel, parent);
        QPushButton *send = box.addButton(goOn, QMessageBox::AcceptRole);
        box.setDefaultButton(QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        box.exec();
        return box.clickedButton() == send;
    }
    void Information(QWidget *parent, const QString &title, const QString &text) override
    {
        ShowMessage(QMessageBox::Information, parent, title, text);
    }
    void Error(QWidget *parent, const QString &title, const QString &text) override
    {
        ShowMessage(QMessageBox::Critical, parent, title, text);
    }
    bool InputText(QWidget *parent, const QString &caption, const QString &prompt, int maxLength,
                   QString *text) override
    {
        QInputDialog dialog(parent);
        dialog.setWindowTitle(caption);
        dialog.setLabelText(prompt);
        dialog.setTextValue(*text);
        // QInputDialog has no length limit of its own, so it is set on the line edit inside, which
        // also cuts an offered text that is too long. The left() below holds the limit even if no
        // line edit is found: with 255, a text of 300 characters comes back as its first 255.
        if (auto *edit = dialog.findChild<QLineEdit *>())
            edit->setMaxLength(maxLength);
        // Leaving before the assignment keeps *text as the caller passed it.
        if (dialog.exec() != QDialog::Accepted)
            return false;
        *text = dialog.textValue().left(maxLength);
        return true;
    }
    bool InputYear(QWidget *parent, const QString &caption, const QString &prompt, int first,
                   int last, int *year) override
    {
        QInputDialog dialog(parent);
        dialog.setWindowTitle(caption);
        dialog.setLabelText(prompt);
        dialog.setInputMode(QInputDialog::IntInput);
        // The range must be set before the value, because the spin box clamps a value to the range
        // it has at that moment. A year outside is offered as the nearer end: with 2000 to 2099,
        // 1990 appears as 2000.
        dialog.setIntRange(first, last);
        dialog.setIntValue(*year);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        *year = dialog.intValue();
        return true;
    }
    QString OpenFileName(QWidget *parent, const QString &title, const QString &folder,
                         const QString &filter) override
    {
        QFileDialog dialog(parent, title, folder, filter);
        dialog.setFileMode(QFileDialog::ExistingFile);
        // The list is checked before first(), which must not be called on an empty list; a
        // cancelled dialog gives the empty text callers test for.
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                   ? dialog.selectedFiles().first()
                   : QString();
    }
    QString SaveFileName(QWidget *parent, const QString &title, const QString &folder,
                         const QString &proposed, const QString &filter,
                         const QString &defaultSuffix) override
    {
        QFileDialog dialog(parent, title, folder, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The dialog adds it (and asks before replacing the file so named) where it can; a
        // platform's dialog that leaves a name without a suffix gets it added here.
        dialog.setDefaultSuffix(defaultSuffix);
        dialog.selectFile(proposed);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                   ? WithSuffix(dialog.selectedFiles().first(), defaultSuffix)
                   : QString();
    }
};

// Lives as long as the program, so SetDialogs(nullptr) can always come back to it and g_dialogs is
// never null.
TQtDialogs g_qtDialogs;
IDialogs *g_dialogs = &g_qtDialogs;

} // namespace

IDialogs &Dialogs()
{
    return *g_dialogs;
}

// Only the pointer is stored, so a replacement has to stay alive until another call takes it out
// of use.
void SetDialogs(IDialogs *dialogs)
{
    g_dialogs = dialogs ? dialogs : &g_qtDialogs;
}

QString LastDialogFolder(const QString &fallback)
{
    // The settings are asked at each call instead of a copy kept here. isDir() also turns down a
    // stored path that has since become a plain file.
    const QString folder = Settings::ReadLastFolder(AppSettings().Read());
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : fallback;
}

// Stores the folder without the file name, made absolute against the current directory:
// "/a/b/plan.xml" is remembered as "/a/b".
void RememberDialogFolder(const QString &filePath)
{
    // A convenience only: a settings file that cannot be written costs the user nothing of their
    // work, and the file itself was handled, so no message interrupts them here.
    const QString folder = QFileInfo(filePath).absolutePath();
    QString ignored;
    (void)AppSettings().Change(
        [&](TIniFile &ini) { return Settings::WriteLastFolder(ini, folder); }, &ignored);
}
