#pragma once

// Importing a year's calendar into a profile's plan: the government office calendar CSV (one row
// per date, day off or work day), iCalendar files (all-day events) and a site's own CSV
// (date,type,remark). Reading a source and previewing what it would change are apart from
// applying it, so a window can show the changes first and apply them as one undoable edit, and a
// source that is refused applies nothing. The format is the file's content, never its name.

#include "profile/profile.h"

#include <QDate>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

enum class TCalendarFormat {
    Unknown,
    GovernmentCsv,    // 西元日期,星期,是否放假,備註
    GovernmentWebCsv, // the same dataset made for a web calendar (Subject,Start Date,...): refused
    ICalendar,
    PlainCsv, // date,type,remark
};

enum class TTextEncoding { Unknown, Utf8Bom, Utf8, Big5 };

// A calendar file is a few hundred kilobytes at most; anything far larger is no calendar.
constexpr qint64 MaxCalendarFileSize = 4 * 1024 * 1024;

// One date as the source gives it.
struct TSourceDay
{
    QDate Date;
    // An iCalendar event: its day type is the one the user chooses (TImportOptions::EventType).
    bool Event = false;
    int DayType = dtWork;
    QString Remark;
    // No remark in the source: the date keeps the remark it has.
    bool KeepRemark = false;
    // A work day of the government calendar: a date the site made a listed day (an examination,
    // a school event) stays as it is, since that calendar knows nothing of the site's own days.
    bool KeepListed = false;
    // A row of the government calendar: a date whose day type stays keeps a remark the site wrote
    // (that calendar's remarks are its own reasons for a day off, not the site's events).
    bool KeepSiteRemark = false;
    // A weekend day off without a reason: a date that is a holiday with a remark keeps it (the
    // weekend's remark written in the other language, or the site's own), any other gets the
    // default plan's weekend remark.
    bool WeekendRemark = false;
    int Line = 0;
};

struct TCalendarSource
{
    enum TStatus { Read, Refused, Unreadable };
    TStatus Status = Unreadable;
    // Why the source is refused or unreadable: names the file and, for a bad row, its line.
    QString Error;
    TCalendarFormat Format = TCalendarFormat::Unknown;
    TTextEncoding Encoding = TTextEncoding::Unknown;
    // Every date read, of any year, in the source's order; at most one entry per date for the
    // CSV formats, several events may share a date.
    std::vector<TSourceDay> Days;
    // The source has a row for every date of its year, so a date without one is worth telling.
    bool EveryDate = false;
    // Events with a time of day, left out ("2026-03-02 09:00 教師研習").
    QStringList TimedEvents;
    // The year recurring events were expanded in, and the other years they fall in (named when
    // the source has no date in the year).
    int Year = 0;
    QList<int> RecurrenceYears;
    // Dates outside Year that a source counted without listing them in Days (the days of a long
    // event beyond the year), and their years.
    int OutsideDates = 0;
    QList<int> OutsideYears;
};

// Reads a calendar source whole for a profile of year: the file at path, or an open device (path
// then only names it). Recurring events are expanded within that year.
TCalendarSource ReadCalendarSource(const QString &path, int year);
TCalendarSource ReadCalendarSource(QIODevice &device, const QString &path, int year);
// The same from bytes already read.
TCalendarSource ParseCalendarSource(const QByteArray &data, const QString &path, int year);

struct TImportOptions
{
    // The day type iCalendar events become: 休假日 or 列舉日.
    int EventType = dtHoliday;
};

// One date of the plan that the import changes. OldType is -1 when the plan holds no record for
// the date (a profile file that lacked it): the import then adds one.
struct TPlanChange
{
    QDate Date;
    int Column = 0;
    int Row = 0;
    int OldType = dtWork;
    int NewType = dtWork;
    QString OldRemark;
    QString NewRemark;
    bool operator==(const TPlanChange &) const = default;
};

// What a change overwrites that the site set itself, as flags: a holiday becoming a listed day,
// or a weekday's holiday becoming a work day (the bells would ring on it), a listed day becoming
// another type (an examination's bells lost), a remark of the site's own replaced (any remark but
// the program's weekend one).
enum TOverwrite : int { owNone = 0, owHoliday = 1, owListed = 2, owRemark = 4 };
int PlanChangeOverwrites(const TPlanChange &change);
// Whether a remark is one the site wrote: not empty and not the program's weekend remark.
bool IsSiteRemark(const QString &remark);

struct TImportCounts
{
    int ToWork = 0;     // became 工作日
    int ToHoliday = 0;  // became 休假日
    int ToCustom = 0;   // became 列舉日
    int RemarkOnly = 0; // kept the day type, changed the remark
    // The changes that overwrite what the site set (each counted once), and per kind.
    int Overwrites = 0;
    int OverwrittenHolidays = 0;
    int OverwrittenListed = 0;
    int OverwrittenRemarks = 0;
};

struct TCalendarImport
{
    enum TStatus { Ready, Refused, Unreadable };
    TStatus Status = Unreadable;
    QString Error;
    TCalendarFormat Format = TCalendarFormat::Unknown;
    TTextEncoding Encoding = TTextEncoding::Unknown;
    qint32 Year = 0;
    // The dates that would change, in date order.
    std::vector<TPlanChange> Changes;
    // Dates of the source outside the profile's year, left out, and the years they are in.
    int OutsideDates = 0;
    QList<int> OutsideYears;
    // Dates of the year the source has no row for (only for a source with a row per date).
    QList<QDate> MissingDates;
    QStringList TimedEvents;
    // Dates whose place in the plan holds a record of another date (a hand-edited profile): left
    // out rather than overwrite that record.
    QList<QDate> Unplaced;

    bool Ok() const { return Status == Ready; }
    TImportCounts Counts() const;
};

// What importing the source would change in the profile. A source with no date in the profile's
// year is refused, with the years it covers.
TCalendarImport PreviewCalendarImport(const TCalendarSource &source, const Profile &profile,
                                      const TImportOptions &options = {});
// Reads and previews in one step.
TCalendarImport PrepareCalendarImport(const QString &path, const Profile &profile,
                                      const TImportOptions &options = {});

// Applies a ready preview to the profile's plan. Refused (false, *error, nothing changed) when
// the preview is not ready or was made for another year.
[[nodiscard]] bool ApplyCalendarImport(Profile &profile, const TCalendarImport &import,
                                       QString *error = nullptr);

// The interface's words: "政府行政機關辦公日曆表 CSV", "UTF-8 (含 BOM)", "日".."六" (a
// weekday in the interface's language).
QString CalendarFormatName(TCalendarFormat format);
QString TextEncodingName(TTextEncoding encoding);
QString WeekdayName(const QDate &date);
// "2026-01-01 四 工作日 -> 休假日 「」 -> 「開國紀念日」".
QString PlanChangeLine(const TPlanChange &change);
// The source's format and encoding, the counts per kind and the notes (dates outside the year,
// missing rows, events left out), one line each.
QStringList ImportSummaryLines(const TCalendarImport &import);

// How the changes that overwrite the site's own days are told: one line with their counts per
// change of day type and of remarks replaced, empty when there are none ("其中 2 天會覆蓋本校自己的
// 設定:休假日改為工作日 1 天,取代本校的說明 2 則").
QString OverwriteSummary(const TCalendarImport &import);
// What one change overwrites, in words, its change of day type first ("休假日 → 工作日 (這天改響
// 工作日的鈴)、取代本校的說明「校慶補假」"); empty for none.
QString OverwriteText(const TPlanChange &change);
// The question before applying an import that overwrites the site's own days: the summary and
// the first of those changes, one a line.
QString OverwriteQuestion(const TCalendarImport &import);

// The name of the undo command: "匯入行事曆".
QString ImportCommandName();
