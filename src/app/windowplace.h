#pragma once

// Where a remembered window comes back: on the screens there are now, whole and reachable.
// Pure functions of rectangles (device-independent pixels, as Qt gives a screen's available
// area after scaling), so they are tested without a screen.

#include <QList>
#include <QRect>

struct TWindowFit
{
    QRect Normal; // the window's rectangle when not maximised
    bool Maximized = false;
};

// The available area among areas that holds the largest part of rect; the first area when rect
// meets none of them, an empty rectangle when there is none.
QRect AreaHolding(const QRect &rect, const QList<QRect> &areas);

// A remembered place fitted into area: moved inside it where it sticks out, and, when it is wider
// or taller than the area, cut to the area's size and started maximised.
TWindowFit FitIntoArea(const QRect &place, bool maximized, const QRect &area);
