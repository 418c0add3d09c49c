/*
 * Paints the editor's small pictures and supplies the day type colours. TabIcon() and
 * DailyPicture() pass a painting lambda to Draw(), which gives it an antialiasing painter on a
 * transparent square; the lambdas combine DrawClock() and DrawCalendar() in parts of that square.
 * Both helpers leave their pen and brush set on the painter, so whatever is drawn next must set
 * its own.
 */
#include "icons.h"

#include <QPainter>
#include <QPainterPath>

QColor DayTypeColor(int code)
{
    switch (code) {
    case 1:
        return QColor(0xD0, 0x20, 0x20);
    case 2:
        return QColor(0x20, 0x40, 0xD0);
    default:
        return QColor(0x80, 0x80, 0x80);
    }
}

namespace {

void DrawClock(QPainter &p, const QRectF &r, const QColor &rim)
{
    p.setPen(QPen(rim, r.width() / 8));
    p.setBrush(Qt::white);
    p.drawEllipse(r.adjusted(1, 1, -1, -1));
    // The hands never get thinner than one pixel: an 8-pixel clock would give 8 / 14, about 0.57.
    p.setPen(QPen(Qt::black, qMax(1.0, r.width() / 14), Qt::SolidLine, Qt::RoundCap));
    const QPointF c = r.center();
    // y grows downwards, so the minus points the long hand up.
    p.drawLine(c, c + QPointF(0, -r.height() * 0.3));
    p.drawLine(c, c + QPointF(r.width() * 0.22, 0));
}

void DrawCalendar(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(Qt::white);
    p.drawRect(r.adjusted(1, 2, -1, -1));
    p.fillRect(QRectF(r.left() + 1, r.top() + 2, r.width() - 2, r.height() / 4),
               QColor(0xD0, 0x20, 0x20));
    p.setPen(QPen(Qt::gray, 1));
    for (int i = 1; i < 3; ++i) {
        // In a 16-pixel square the lines fall at about 9.1 and 12.6, below the red band that ends
        // at 6.
        const qreal y = r.top() + r.height() * (0.35 + 0.22 * i);
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
    }
}

QPixmap Draw(int size, const std::function<void(QPainter &, const QRectF &)> &paint)
{
    QPixmap pixmap(size, size);
    // A new pixmap's content is undefined until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p, QRectF(0, 0, size, size));
    return pixmap;
}

} // namespace

QIcon TabIcon(int index)
{
    return QIcon(Draw(16, [index](QPainter &p, const QRectF &r) {
        switch (index) {
        case 0:
        case 1:
        case 2:
            DrawClock(p, r, DayTypeColor(index));
            break;
        case 3:
            DrawCalendar(p, r);
            break;
        case 4:
            DrawCalendar(p, r.adjusted(0, 0, -4, -4));
            DrawClock(p, QRectF(r.center(), r.bottomRight()), QColor(0x20, 0x80, 0x20));
            break;
        // Any other index gets the bell, whose heights are fixed for the 16-pixel square.
        default: {
            QPainterPath bell;
            bell.moveTo(r.width() / 2, 2);
            bell.cubicTo(3, 3, 4, 11, 2, 12);
            bell.lineTo(r.width() - 2, 12);
            bell.cubicTo(r.width() - 4, 11, r.width() - 3, 3, r.width() / 2, 2);
            p.setPen(QPen(QColor(0x90, 0x70, 0x10), 1));
            p.setBrush(QColor(0xF0, 0xC0, 0x30));
            p.drawPath(bell);
            p.drawEllipse(QPointF(r.width() / 2, 13.5), 1.5, 1.5);
        }
        }
    }));
}

QPixmap DailyPicture()
{
    return Draw(32, [](QPainter &p, const QRectF &r) {
        p.setPen(QPen(Qt::darkGray, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2, 2, 20, 26));
        p.setPen(QPen(QColor(0x20, 0x90, 0x20), 2));
        for (int i = 0; i < 3; ++i) {
            const qreal y = 8 + 7 * i;
            p.drawLine(QPointF(5, y), QPointF(7, y + 2));
            p.drawLine(QPointF(7, y + 2), QPointF(10, y - 2));
        }
        // Drawn last, so the clock covers the page's lower right corner.
        DrawClock(p, QRectF(14, 14, r.width() - 14, r.height() - 14), Qt::black);
    });
}
