#pragma once

// Printing a profile window's programme: Qt's print preview (from which its print dialog prints)
// and the export to a PDF file. The pages are those of DrawProgrammePages, with the window's time
// display and sound names. Errors are shown in the error box.

#include <QString>

class QAction;
class QPrintPreviewDialog;
class TProfileForm;

// "列印...": the print preview of the pages; its print button opens the print dialog.
void PrintProfile(TProfileForm *form);
// Makes printing in a print preview one visible click, the tool bar's first button, whatever the
// window's width, and Ctrl+P. Returns the preview's print action, null when Qt has none by that
// text.
QAction *PutPrintFirst(QPrintPreviewDialog *preview);
// "匯出 PDF...": asks for the file (starting in folder) and writes it. Returns the path written,
// or an empty text when cancelled or refused (the error shown then).
QString ExportProfilePdf(TProfileForm *form, const QString &folder);
