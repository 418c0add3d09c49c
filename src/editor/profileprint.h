#pragma once

// Printing a profile window's programme: Qt's print preview (from which its print dialog prints)
// and the export to a PDF file. The pages are those of DrawProgrammePages, with the window's time
// display and sound names. Errors are shown in the error box.

#include <QString>

class TProfileForm;

// "列印...": the print preview of the pages; its print button opens the print dialog.
void PrintProfile(TProfileForm *form);
// "匯出 PDF...": asks for the file (starting in folder) and writes it. Returns the path written,
// or an empty text when cancelled or refused (the error shown then).
QString ExportProfilePdf(TProfileForm *form, const QString &folder);
