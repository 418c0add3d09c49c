/*
 * Turns the open profile into paper or PDF pages, with both routes feeding the same profile and
 * the same options to the page drawing code. The options are gathered from the window and the
 * settings at the moment pages are needed, so the output follows the current time format and site
 * name. The preview draws on request inside a modal dialog, while the export asks for a path,
 * checks it and writes once. Failures come back as text and are shown over the profile window.
 */
#include "profileprint.h"

#include "dialogs.h"
#include "filefilter.h"
#include "plangrid.h"
#include "profileform.h"

#include "files/filechecks.h"
#include "print/programmepages.h"
#include "settings/settings.h"
#include "settings/settingskeys.h"
#include "settings/settingspath.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

#include <algorithm>

namespace {

// The result holds the bare form pointer in TimeText, so it must not outlive the window. The sound
// names are captured as a copy instead.
TPrintOptions OptionsOf(const TProfileForm *form)
{
    TPrintOptions options;
    // A profile without a file is named by its caption; a saved one by its file name without the
    // folders.
    options.FileName =
        form->FilePath().isEmpty() ? form->Caption() : QFileInfo(form->FilePath()).fileName();
    options.SiteName = Settings::ReadSiteName(AppSettings().Read());
    options.TimeText = [form](int hour, int minute) { return form->FormatTimeText(hour, minute); };
    const QStringList names = form->SoundNames();
    options.SoundName = [names](int sound) { return SoundDisplayName(names, sound); };
    return options;
}

} // namespace

QAction *PutPrintFirst(QPrintPreviewDialog *preview)
{
    // Qt puts printing last on the preview's tool bar, where a narrow or scaled window folds it
    // behind the bar's extension button. Qt names its actions only by their (translated) texts.
    auto *bar = preview->findChild<QToolBar *>();
    if (!bar)
        return nullptr;
    // The translation context has to be this class name, or the lookup would miss Qt's translation
    // and the comparison below would fail in a translated program. With no translation loaded,
    // translate returns "Print" itself.
    const char *const qtPreview = "QPrintPreviewDialog"; // Qt's own texts, not the program's
    const QString printText = QCoreApplication::translate(qtPreview, "Print");
    const QList<QAction *> actions = bar->actions();
    const auto found = std::find_if(actions.cbegin(), actions.cend(), [&](const QAction *action) {
        return action->text() == printText;
    });
    if (found == actions.cend())
        return nullptr;
    QAction *print = *found;
    // Removing an action does not delete it, so the pointer stays valid. The first action is read
    // after the removal: A, B, Print becomes A, B, then Print, A, B. If Print was alone, value(0)
    // is null and insertAction appends.
    bar->removeAction(print);
    bar->insertAction(bar->actions().value(0), print);
    print->setShortcut(QKeySequence::Print);
    print->setToolTip(QStringLiteral("%1 (%2)").arg(
        printText, print->shortcut().toString(QKeySequence::NativeText)));
    // Ctrl+P wherever the focus is in the preview, the page view included.
    preview->addAction(print);
    return print;
}

void PrintProfile(TProfileForm *form)
{
    // Declared before the preview, which keeps a pointer to it and so must be destroyed first.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(form->Caption());
    QPrintPreviewDialog preview(&printer, form);
    preview.setWindowTitle(
        QCoreApplication::translate("TProfilePrint", "預覽列印 - %1").arg(form->Caption()));
    PutPrintFirst(&preview);
    QString error;
    // Runs each time the preview needs its pages, so the options are rebuilt on every pass. A
    // failure closes the preview, and the message waits until exec has returned.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&](QPrinter *device) {
                         if (!DrawProgrammePages(form->profile(), OptionsOf(form), device, &error))
                             preview.reject();
                     });
    preview.exec();
    if (!error.isEmpty())
        Dialogs().Error(form, form->Caption(), error);
}

QString ExportProfilePdf(TProfileForm *form, const QString &folder)
{
    const QString proposed = form->Caption() + QStringLiteral(".pdf");
    const QString path = Dialogs().SaveFileName(
        form, QCoreApplication::translate("TProfilePrint", "匯出 PDF"), folder, proposed,
        FileFilter(QCoreApplication::translate("TProfilePrint", "PDF 文件"),
                   {QStringLiteral("pdf")}),
        QStringLiteral("pdf"));
    // An empty path means the user cancelled, which returns without a message.
    if (path.isEmpty())
        return {};
    // The PDF never takes the place of the profile it shows, nor of the settings it names.
    const QString input = InputAt(path, {form->FilePath(), SettingsFilePath()});
    if (!input.isEmpty()) {
        Dialogs().Error(form, form->Caption(), OutputIsInputText(path, input));
        return {};
    }
    QString error;
    if (!WriteProgrammePdf(form->profile(), OptionsOf(form), path, &error)) {
        Dialogs().Error(form, form->Caption(), error);
        return {};
    }
    return path;
}
