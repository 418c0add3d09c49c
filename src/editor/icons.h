#pragma once

// The program's pictures, drawn in code: no image files to lose or to license.

#include <QColor>
#include <QIcon>
#include <QPixmap>

// The colours of the day types throughout the editor: work day grey, holiday red, listed day blue.
QColor DayTypeColor(int code);

// Tab icons, 16 x 16: 0 to 2 a clock with the rim of the day type (grey, red, blue), 3 a calendar,
// 4 a date page with a clock, 5 a bell.
QIcon TabIcon(int index);

// 32 x 32: a check list with a stopwatch, the picture of the daily timers page.
QPixmap DailyPicture();
