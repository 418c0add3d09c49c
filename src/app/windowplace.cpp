#include "windowplace.h"

#include <algorithm>

QRect AreaHolding(const QRect &rect, const QList<QRect> &areas)
{
    QRect best;
    qint64 bestShare = 0;
    for (const QRect &area : areas) {
        const QRect shared = area.intersected(rect);
        const qint64 share = qint64(shared.width()) * shared.height();
        if (share > bestShare) {
            bestShare = share;
            best = area;
        }
    }
    if (bestShare == 0 && !areas.isEmpty())
        return areas.first();
    return best;
}

TWindowFit FitIntoArea(const QRect &place, bool maximized, const QRect &area)
{
    if (area.isEmpty())
        return {place, maximized};
    TWindowFit fit{place, maximized};
    if (place.width() > area.width() || place.height() > area.height()) {
        // A size the screen cannot show (a window closed on a larger or less scaled screen):
        // maximised it is whole, and leaving that gives a size that fits.
        fit.Maximized = true;
        fit.Normal.setSize(place.size().boundedTo(area.size()));
    }
    const QSize size = fit.Normal.size();
    fit.Normal.moveTo(std::clamp(fit.Normal.left(), area.left(), area.right() - size.width() + 1),
                      std::clamp(fit.Normal.top(), area.top(), area.bottom() - size.height() + 1));
    return fit;
}
