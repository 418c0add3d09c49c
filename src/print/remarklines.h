#pragma once

// How a remark is broken into the lines of a date's cell, on paper and on screen alike: a date's
// remark is read where it is shown (paper has no tooltip), so it takes the lines its cell holds
// before anything of it is cut.

#include <QFontMetricsF>
#include <QString>
#include <QStringList>

// A text cut to one line of width, with "…" where it is cut. Laying out a text costs in its length,
// and a remark may run to thousands of characters: only what can fit is measured, since no
// character is narrower than about half an "i".
QString ElidedLine(const QFontMetricsF &metrics, const QString &text, qreal width);

// The lines of a remark: the first beside lines next to the day's number (narrow wide), the others
// across the cell (width), at most count. A line breaks after a space where it can end there,
// anywhere in a word (or between Chinese characters) otherwise; the last line is cut with an
// ellipsis when the lines do not hold it all.
QStringList RemarkLines(const QFontMetricsF &metrics, const QString &remark, int beside,
                        qreal narrow, qreal width, int count);

// Whether lines hold their remark whole (nothing of it cut).
bool WholeLines(const QStringList &lines);
