/*
 * Breaks and cuts text by measured width: RemarkLines fills one line after another and leaves the
 * last to ElidedLine, whose ellipsis is the sign WholeLines looks for.
 */
#include "remarklines.h"

QString ElidedLine(const QFontMetricsF &metrics, const QString &text, qreal width)
{
    const qsizetype fits = qsizetype(width * 2 / qMax(1.0, metrics.horizontalAdvance(u'i'))) + 2;
    // With width 60 and an "i" 3 wide, 42 characters are kept; the ellipsis added marks the cut
    // even if those would fit.
    if (text.size() > fits)
        return metrics.elidedText(text.left(fits) + QChar(0x2026), Qt::ElideRight, width);
    return metrics.elidedText(text, Qt::ElideRight, width);
}

QStringList RemarkLines(const QFontMetricsF &metrics, const QString &remark, int beside,
                        qreal narrow, qreal width, int count)
{
    QStringList lines;
    QString rest = remark.simplified();
    while (!rest.isEmpty() && count > 0) {
        const qreal room = lines.size() < beside ? narrow : width;
        if (int(lines.size()) == count - 1) {
            lines << ElidedLine(metrics, rest, room);
            break;
        }
        qsizetype fits = 0;
        while (fits < rest.size() && metrics.horizontalAdvance(rest.left(fits + 1)) <= room)
            ++fits;
        if (fits > 0 && fits < rest.size()) {
            // One character beyond the fit is searched too, so a word ending exactly at the edge
            // stays on this line.
            const qsizetype space = rest.left(fits + 1).lastIndexOf(QLatin1Char(' '));
            if (space > 0)
                fits = space + 1;
        }
        lines << rest.left(fits).trimmed(); // nothing fits beside the number: it goes on below
        rest = rest.mid(fits).trimmed();
    }
    return lines;
}

bool WholeLines(const QStringList &lines)
{
    return !lines.isEmpty() && !lines.last().endsWith(QChar(0x2026));
}
