/*
 * Draws the reminder pictures through DayEntryIcons::paintOnGrid, which takes the pixel size and a
 * painting callback; the coordinates in each callback lie between 0 and 16 and do not depend on
 * `size`. bellImage is the one bell drawing: bell converts it to a pixmap as it is, and
 * bellWithCount first paints a count badge onto the image. magnifier is drawn on its own.
 */
#include "ReminderArt.h"

#include "DayEntryIcons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace ReminderArt {

QImage bellImage(int size)
{
    // The coordinates below are fixed numbers, so the same bell comes out at every requested size.
    return DayEntryIcons::paintOnGrid(size, [](QPainter &p) {
        // Handle knob on top.
        p.setPen(QPen(QColor(140, 95, 0), 0.8));
        p.setBrush(QColor(230, 170, 20));
        p.drawEllipse(QRectF(7, 0.8, 2, 2));
        // The body: a dome flaring into a rim.
        QPainterPath body;
        // The outline mirrors itself about x = 8 (2.2 against 13.8, 3.8 against 12.2), so both
        // sides of the dome match.
        body.moveTo(2.2, 12.4);
        body.cubicTo(3.6, 11.2, 3.6, 9.8, 3.8, 7.4);
        body.cubicTo(4.1, 4.2, 5.8, 2.6, 8, 2.6);
        body.cubicTo(10.2, 2.6, 11.9, 4.2, 12.2, 7.4);
        body.cubicTo(12.4, 9.8, 12.4, 11.2, 13.8, 12.4);
        body.closeSubpath();
        // The gradient runs left to right from x = 3 to 13 and is brightest at 0.35 (x = 6.5),
        // which puts the shine left of centre.
        QLinearGradient metal(QPointF(3, 0), QPointF(13, 0));
        metal.setColorAt(0.0, QColor(200, 140, 0));
        metal.setColorAt(0.35, QColor(255, 225, 90));
        metal.setColorAt(1.0, QColor(190, 125, 0));
        p.setPen(QPen(QColor(130, 85, 0), 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(metal);
        p.drawPath(body);
        // Rim band.
        p.drawRoundedRect(QRectF(1.6, 11.9, 12.8, 1.6), 0.8, 0.8);
        // Clapper below the rim.
        p.setBrush(QColor(120, 80, 0));
        p.drawEllipse(QRectF(6.6, 13.3, 2.8, 2.3));
        // Gloss.
        p.setPen(QPen(QColor(255, 255, 235, 200), 0.9, Qt::SolidLine, Qt::RoundCap));
        // This streak sits on the same left side as the gradient's bright band.
        p.drawLine(QPointF(5.6, 5.6), QPointF(5.2, 9.6));
    });
}

QPixmap bell(int size)
{
    return QPixmap::fromImage(bellImage(size));
}

QPixmap magnifier(int size)
{
    return QPixmap::fromImage(DayEntryIcons::paintOnGrid(size, [](QPainter &p) {
        p.setPen(QPen(QColor(90, 60, 20), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10.0, 10.0), QPointF(14.2, 14.2));
        QRadialGradient glass(QPointF(5.5, 5.5), 5.0);
        glass.setColorAt(0.0, QColor(235, 245, 255));
        glass.setColorAt(1.0, QColor(150, 190, 230));
        p.setPen(QPen(QColor(50, 70, 110), 1.4));
        p.setBrush(glass);
        p.drawEllipse(QRectF(1.6, 1.6, 9.0, 9.0));
    }));
}

QPixmap bellWithCount(int size, int count)
{
    // The badge is painted on the image, before the conversion, so that bell and badge end up in
    // one pixmap.
    QImage image = bellImage(size);
    if (count > 0) {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // A count of 0 or less leaves the plain bell. Counts above 99 show "99+".
        const QString text = count > 99 ? QStringLiteral("99+") : QString::number(count);
        QFont font = p.font();
        font.setBold(true);
        // For size 32, one or two digits get 32 * 9 / 16 = 18 px and "99+" gets 32 * 5 / 16 = 10
        // px. The floor is 6 px, so at size 8 "99+" gets 6 px rather than 2.
        font.setPixelSize(qMax(6, size * (text.size() > 2 ? 5 : 9) / 16));
        p.setFont(font);
        // The badge is 62% of the size and sits in the bottom-right corner: at size 32 it is 19.84
        // wide and starts at 12.16.
        const qreal badge = size * 0.62;
        const QRectF circle(size - badge, size - badge, badge, badge);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 30, 30));
        p.drawEllipse(circle);
        p.setPen(Qt::white);
        p.drawText(circle, Qt::AlignCenter, text);
    }
    return QPixmap::fromImage(image);
}

} // namespace ReminderArt
