/*
 * Draws the 24 small icons of the day lists once, in the constructor, as 16-pixel pixmaps on a
 * transparent background. Indexes 0 to 21 get a status icon whose shape comes from the index
 * modulo 4 and whose hue steps by 67 degrees, index 22 a leaf for an ordinary event and index 23 a
 * sheet with a plus for the "New..." line. icon() returns an empty icon for any index outside the
 * list.
 */
#include "DayEntryIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int kSize = 16;

QPixmap blank()
{
    QPixmap pixmap(kSize, kSize);
    // A new QPixmap's contents are undefined, so it is cleared to show nothing where no shape is
    // drawn.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// Status icons 0..21: a small set of shapes in a range of colours, so that
// neighbouring numbers look different.
QPixmap statusIcon(int index)
{
    QPixmap pixmap = blank();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The hue steps by 67 degrees, wrapping at 360: index 5 gives 335 and index 6 gives 42, so
    // neighbours differ clearly in colour.
    const QColor colour = QColor::fromHsv((index * 67) % 360, 190, 210);
    painter.setPen(QPen(colour.darker(160), 1));
    painter.setBrush(colour);
    // The half-pixel offset puts the 1-pixel antialiased pen on pixel centres, which keeps the
    // outline sharp.
    const QRectF box(2.5, 2.5, 11, 11);
    // With index 5 this is case 1, a rounded square; with index 6 it is case 2, a diamond.
    switch (index % 4) {
    case 0:
        painter.drawEllipse(box);
        break;
    case 1:
        painter.drawRoundedRect(box, 2, 2);
        break;
    case 2: {
        QPainterPath diamond;
        diamond.moveTo(8, 1.5);
        diamond.lineTo(14.5, 8);
        diamond.lineTo(8, 14.5);
        diamond.lineTo(1.5, 8);
        diamond.closeSubpath();
        painter.drawPath(diamond);
        break;
    }
    default: {
        QPainterPath triangle;
        triangle.moveTo(8, 2);
        triangle.lineTo(14.5, 14);
        triangle.lineTo(1.5, 14);
        triangle.closeSubpath();
        painter.drawPath(triangle);
        break;
    }
    }
    return pixmap;
}

// An ordinary event: a leaf.
QPixmap eventIcon()
{
    QPixmap pixmap = blank();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath leaf;
    leaf.moveTo(2, 14);
    leaf.cubicTo(2, 5, 7, 2, 14, 2);
    leaf.cubicTo(14, 9, 10, 14, 2, 14);
    painter.setPen(QPen(QColor(40, 110, 40), 1));
    painter.setBrush(QColor(110, 180, 90));
    painter.drawPath(leaf);
    painter.drawLine(QPointF(3, 13), QPointF(11, 5));
    return pixmap;
}

// The "New..." line: a sheet with a plus.
QPixmap newLineIcon()
{
    QPixmap pixmap = blank();
    QPainter painter(&pixmap);
    painter.setPen(QColor(90, 90, 90));
    painter.setBrush(Qt::white);
    painter.drawRect(2, 1, 10, 13);
    // The plus overlaps the sheet's lower right corner and is drawn after it, so it stays on top.
    painter.setPen(QPen(QColor(0, 120, 0), 2));
    painter.drawLine(10, 9, 10, 15);
    painter.drawLine(7, 12, 13, 12);
    return pixmap;
}

} // namespace

DayEntryIcons::DayEntryIcons()
{
    m_icons.reserve(kCount);
    for (int i = 0; i < kCount; ++i) {
        if (i == kDefaultEvent)
            m_icons.append(QIcon(eventIcon()));
        else if (i == kNewLine)
            m_icons.append(QIcon(newLineIcon()));
        else
            m_icons.append(QIcon(statusIcon(i)));
    }
}

QIcon DayEntryIcons::icon(int index) const
{
    return index >= 0 && index < m_icons.size() ? m_icons.at(index) : QIcon();
}
