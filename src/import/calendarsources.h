#pragma once

// The readers behind ReadCalendarSource: the text's encoding, RFC 4180 records, and the CSV and
// iCalendar formats. Each reader fills the source it is given; on a bad row it sets Status to
// Refused and Error to the message with the line, and what it read so far is not used.

#include "calendarimport.h"

#include <QString>
#include <QStringList>

#include <vector>

// Decodes the bytes: UTF-8 after a byte-order mark, else valid UTF-8, else Big5. False with the
// message when the bytes are none of them (UTF-16, binary, another encoding).
[[nodiscard]] bool DecodeCalendarText(const QByteArray &data, QString *text,
                                      TTextEncoding *encoding, QString *error);

struct TCsvRecord
{
    QStringList Fields;
    int Line = 0; // the line the record starts on, from 1
};

// Splits RFC 4180 text into records: fields separated by commas, quoted fields may hold commas,
// line breaks and doubled quotes; CRLF or LF ends a record. Blank lines are passed over. False
// with the message (and the line) for a quote left open or text after a closing quote.
[[nodiscard]] bool SplitCsv(const QString &text, std::vector<TCsvRecord> *records, QString *error);

// Reads CSV text whose header decides the format (government, its web variant, plain).
void ReadCsvSource(const QString &text, TCalendarSource *source);
// What one iCalendar file may expand to: the dates its events make inside the year plus the steps
// of its recurrence rules, counted as they are made. A school's year is a few hundred dates; a
// daily rule across the whole year is 366 steps and 366 dates, and a rule with a COUNT that began
// decades ago some ten thousand steps. A file past this is refused with the line of the event
// that reached it, before it can keep the program busy or fill its memory.
constexpr qint64 MaxICalendarExpansion = 200000;

// Reads iCalendar text through libical; recurrences are expanded within source->Year, at most
// budget dates and recurrence steps for the whole file.
void ReadICalendarSource(const QString &text, TCalendarSource *source,
                         qint64 budget = MaxICalendarExpansion);
