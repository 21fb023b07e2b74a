#include "ToolbarIcons.h"

#include "DayEntryIcons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int kSizes[] = {16, 24, 32, 48};

void bell(QPainter &p)
{
    // Handle knob on top.
    p.setPen(QPen(QColor(140, 95, 0), 0.8));
    p.setBrush(QColor(230, 170, 20));
    p.drawEllipse(QRectF(7, 0.8, 2, 2));
    // The body: a dome flaring into a rim.
    QPainterPath body;
    body.moveTo(2.2, 12.4);
    body.cubicTo(3.6, 11.2, 3.6, 9.8, 3.8, 7.4);
    body.cubicTo(4.1, 4.2, 5.8, 2.6, 8, 2.6);
    body.cubicTo(10.2, 2.6, 11.9, 4.2, 12.2, 7.4);
    body.cubicTo(12.4, 9.8, 12.4, 11.2, 13.8, 12.4);
    body.closeSubpath();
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
    p.drawLine(QPointF(5.6, 5.6), QPointF(5.2, 9.6));
}

} // namespace

QImage ToolbarIcons::renderBell(int size)
{
    return DayEntryIcons::paintOnGrid(size, bell);
}

QIcon ToolbarIcons::privateEntries()
{
    QIcon icon;
    for (int size : kSizes)
        icon.addPixmap(QPixmap::fromImage(DayEntryIcons::render(DayEntryIcons::kFmeoButton, size)));
    return icon;
}

QIcon ToolbarIcons::reminders()
{
    QIcon icon;
    for (int size : kSizes)
        icon.addPixmap(QPixmap::fromImage(renderBell(size)));
    return icon;
}
