#include "ReminderArt.h"

#include "DayEntryIcons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace ReminderArt {

QImage bellImage(int size)
{
    return DayEntryIcons::paintOnGrid(size, [](QPainter &p) {
        QPainterPath bell;
        bell.moveTo(2.2, 12.2);
        bell.cubicTo(3.8, 10.6, 3.6, 8.8, 3.8, 6.8);
        bell.cubicTo(4.0, 3.8, 5.8, 2.4, 8.0, 2.4);
        bell.cubicTo(10.2, 2.4, 12.0, 3.8, 12.2, 6.8);
        bell.cubicTo(12.4, 8.8, 12.2, 10.6, 13.8, 12.2);
        bell.closeSubpath();
        QLinearGradient gold(QPointF(3, 0), QPointF(13, 0));
        gold.setColorAt(0.0, QColor(255, 220, 100));
        gold.setColorAt(1.0, QColor(205, 140, 10));
        p.setPen(QPen(QColor(140, 90, 0), 0.9));
        p.setBrush(gold);
        p.drawPath(bell);
        p.drawEllipse(QRectF(6.6, 12.2, 2.8, 2.6));
        p.drawEllipse(QRectF(7.2, 1.0, 1.6, 1.6));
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
    QImage image = bellImage(size);
    if (count > 0) {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QString text = count > 99 ? QStringLiteral("99+") : QString::number(count);
        QFont font = p.font();
        font.setBold(true);
        font.setPixelSize(qMax(6, size * (text.size() > 2 ? 5 : 9) / 16));
        p.setFont(font);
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
