#pragma once

// The printed programme of a profile: the year calendar on one page (the twelve months in the
// plan's colours, a legend, the remarks as far as they fit), then one page per day type with the
// alarms that ring in time order, then the chime hours. Every page is drawn on the device's own
// page size and orientation (A4, Letter, ...; landscape suits the calendar best); the same
// drawing serves the printer, its preview and the PDF.

#include "profile/profile.h"

#include <QDate>
#include <QString>

#include <functional>

class QPagedPaintDevice;

struct TPrintOptions
{
    // The profile's file name (or title of a new one), shown in the footer.
    QString FileName;
    // The site's name, printed at the top right of every page; empty: none.
    QString SiteName;
    QDate PrintDate = QDate::currentDate();
    // How a time and a sound are shown; by default "HH:mm" and the sound's number.
    std::function<QString(int hour, int minute)> TimeText;
    std::function<QString(int sound)> SoundName;
};

// The number of pages the document takes.
constexpr int ProgrammePageCount = 2 + DayTypeCount;

// Draws every page onto device, which must not be painted on yet. False with the cause in *error
// when the device cannot be painted on.
[[nodiscard]] bool DrawProgrammePages(const Profile &profile, const TPrintOptions &options,
                                      QPagedPaintDevice *device, QString *error);

// Writes the document as a PDF file (A4 landscape) at path, the fonts embedded. The file appears
// only once the whole document was written; on failure nothing is left at path and *error names the
// file and the cause.
[[nodiscard]] bool WriteProgrammePdf(const Profile &profile, const TPrintOptions &options,
                                     const QString &path, QString *error);
