/*
 * Draws every event icon with QPainter in 16 x 16 grid units, scaled to the pixel size asked for.
 * render() turns an index into an image through paintOnGrid() and drawIcon(). drawIcon() maps the
 * named indices to a coloured ball, a light bulb, a leaf, a new sheet or a padlock, and gives
 * every other index a plain shape. The constructor renders all kCount indices at 16, 24 and 32
 * pixels into one QIcon each, and icon() hands them out by index.
 */
#include "DayEntryIcons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>

namespace {

// Every icon is drawn on a 16 x 16 grid and scaled to the size asked for.
constexpr qreal kGrid = 16.0;

void ball(QPainter &p, const QColor &base)
{
    // The focal point sits up and left of the centre, so the light side of the ball is where the
    // gloss goes.
    QRadialGradient glow(QPointF(6, 5.5), 8.5, QPointF(5.5, 5));
    glow.setColorAt(0.0, base.lighter(175));
    glow.setColorAt(0.45, base);
    glow.setColorAt(1.0, base.darker(150));
    p.setPen(QPen(base.darker(210), 1.0));
    p.setBrush(glow);
    // A 13-unit circle inset by 1.5 keeps its 1-unit outline inside the 16-unit grid.
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    // The gloss that makes it read as a lamp rather than a dot.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 170));
    // Drawn last, at alpha 170, so the gloss lies over the ball's gradient.
    p.drawEllipse(QRectF(4.2, 3.4, 4.2, 2.8));
}

void bulb(QPainter &p, bool lit)
{
    if (lit) {
        // Rays first, so the glass covers their inner ends.
        p.setPen(QPen(QColor(230, 150, 0), 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 0.6), QPointF(8, 1.8));
        p.drawLine(QPointF(1.6, 2.4), QPointF(2.6, 3.4));
        p.drawLine(QPointF(14.4, 2.4), QPointF(13.4, 3.4));
        p.drawLine(QPointF(0.6, 7.5), QPointF(1.8, 7.5));
        p.drawLine(QPointF(15.4, 7.5), QPointF(14.2, 7.5));
    }
    // The outline runs from the left end of the neck at y 11.2, over the top and down to the right
    // end; closing it joins the neck ends just above the screw base.
    QPainterPath glass;
    glass.moveTo(6, 11.2);
    glass.cubicTo(6, 9.6, 3.2, 8.6, 3.2, 6.2);
    glass.cubicTo(3.2, 3.5, 5.4, 2.2, 8, 2.2);
    glass.cubicTo(10.6, 2.2, 12.8, 3.5, 12.8, 6.2);
    glass.cubicTo(12.8, 8.6, 10, 9.6, 10, 11.2);
    glass.closeSubpath();
    // Lit and unlit bulbs share the shape; only the gradient stops and outline colour differ.
    QRadialGradient fill(QPointF(7, 5), 6.5);
    if (lit) {
        fill.setColorAt(0.0, QColor(255, 255, 215));
        fill.setColorAt(0.6, QColor(255, 225, 60));
        fill.setColorAt(1.0, QColor(235, 170, 0));
        p.setPen(QPen(QColor(170, 110, 0), 0.9));
    } else {
        fill.setColorAt(0.0, QColor(250, 250, 250));
        fill.setColorAt(1.0, QColor(175, 180, 188));
        p.setPen(QPen(QColor(95, 100, 110), 0.9));
    }
    p.setBrush(fill);
    p.drawPath(glass);
    // Screw base.
    p.setPen(QPen(QColor(70, 70, 75), 0.8));
    p.setBrush(QColor(150, 150, 158));
    p.drawRoundedRect(QRectF(5.8, 11.4, 4.4, 3.4), 0.8, 0.8);
    // A thread line across the middle of the base.
    p.drawLine(QPointF(6, 13.1), QPointF(10, 13.1));
    if (!lit) {
        // A tick: the answer has come.
        p.setPen(QPen(QColor(20, 140, 40), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        QPainterPath tick;
        // Drawn after the base, so the tick sits over the base's right side.
        tick.moveTo(9.6, 11.6);
        tick.lineTo(11.6, 13.8);
        tick.lineTo(15.2, 8.6);
        p.drawPath(tick);
    }
}

void leaf(QPainter &p)
{
    QPainterPath shape;
    shape.moveTo(2.2, 13.8);
    shape.cubicTo(1.6, 6.2, 6.4, 1.8, 14.2, 1.8);
    shape.cubicTo(14.4, 9.6, 9.8, 14.4, 2.2, 13.8);
    shape.closeSubpath();
    // Runs from the stem at lower left to the tip at upper right, dark to light.
    QLinearGradient fill(QPointF(3, 13), QPointF(13, 3));
    fill.setColorAt(0.0, QColor(60, 140, 50));
    fill.setColorAt(1.0, QColor(150, 210, 100));
    p.setPen(QPen(QColor(35, 95, 35), 0.9));
    p.setBrush(fill);
    p.drawPath(shape);
    p.setPen(QPen(QColor(235, 250, 220), 0.9, Qt::SolidLine, Qt::RoundCap));
    // A midrib from near the stem toward the tip, then two side veins.
    p.drawLine(QPointF(3.2, 12.8), QPointF(11.8, 4.2));
    p.drawLine(QPointF(6.4, 9.6), QPointF(6.6, 6.6));
    p.drawLine(QPointF(8.6, 7.4), QPointF(11.0, 7.6));
}

void newSheet(QPainter &p)
{
    QPainterPath sheet;
    sheet.moveTo(2.5, 1.5);
    sheet.lineTo(9.5, 1.5);
    // The step from 9.5,1.5 to 12.5,4.5 cuts off the top right corner like a folded page.
    sheet.lineTo(12.5, 4.5);
    sheet.lineTo(12.5, 14.5);
    sheet.lineTo(2.5, 14.5);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(100, 105, 115), 0.9));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.setPen(QPen(QColor(180, 185, 195), 0.8));
    for (qreal y : {6.0, 8.5, 11.0})
        p.drawLine(QPointF(4.2, y), QPointF(9.0, y));
    // The plus sits on a green disc at the lower right.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 150, 60));
    // Drawn after the text lines, so the disc covers the sheet's lower right.
    p.drawEllipse(QRectF(8.6, 8.6, 7.2, 7.2));
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(12.2, 10.0), QPointF(12.2, 14.4));
    p.drawLine(QPointF(10.0, 12.2), QPointF(14.4, 12.2));
}

void padlock(QPainter &p)
{
    // Shackle.
    p.setPen(QPen(QColor(110, 115, 125), 1.9, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath shackle;
    // The shackle is drawn first so the body, starting at y 7.2, covers its lower ends.
    shackle.moveTo(4.6, 8);
    shackle.lineTo(4.6, 5.2);
    shackle.cubicTo(4.6, 1.6, 11.4, 1.6, 11.4, 5.2);
    shackle.lineTo(11.4, 8);
    p.drawPath(shackle);
    // Body.
    QLinearGradient gold(QPointF(0, 7), QPointF(0, 15));
    gold.setColorAt(0.0, QColor(255, 215, 90));
    gold.setColorAt(1.0, QColor(200, 135, 10));
    p.setPen(QPen(QColor(140, 90, 0), 0.9));
    p.setBrush(gold);
    p.drawRoundedRect(QRectF(2.5, 7.2, 11, 7.6), 1.4, 1.4);
    // Keyhole.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 55, 0));
    p.drawEllipse(QRectF(7.0, 9.0, 2.0, 2.0));
    p.drawRect(QRectF(7.55, 10.4, 0.9, 2.6));
}

// Numbers that no window offers: plain shapes in muted colours, so that a
// row carrying one still shows something distinct.
void plainShape(QPainter &p, int index)
{
    // Hue steps by 67 degrees and the shape cycles every three indices: index 5 gives hue 335 and
    // a diamond, and index 6 gives hue 42 and a circle.
    const QColor colour = QColor::fromHsv((index * 67) % 360, 120, 200);
    p.setPen(QPen(colour.darker(170), 0.9));
    p.setBrush(colour);
    const QRectF box(3, 3, 10, 10);
    switch (index % 3) {
    case 0:
        p.drawEllipse(box);
        break;
    case 1:
        p.drawRoundedRect(box, 2, 2);
        break;
    default: {
        QPainterPath diamond;
        diamond.moveTo(8, 2);
        diamond.lineTo(14, 8);
        diamond.lineTo(8, 14);
        diamond.lineTo(2, 8);
        diamond.closeSubpath();
        p.drawPath(diamond);
        break;
    }
    }
}

void drawIcon(QPainter &p, int index)
{
    switch (index) {
    case DayEntryIcons::kRed:
        ball(p, QColor(215, 35, 30));
        break;
    case DayEntryIcons::kBlue:
        ball(p, QColor(35, 95, 215));
        break;
    case DayEntryIcons::kGreen:
        ball(p, QColor(35, 165, 55));
        break;
    case DayEntryIcons::kLightsOn:
        bulb(p, true);
        break;
    case DayEntryIcons::kLightsOff:
        bulb(p, false);
        break;
    case DayEntryIcons::kDefaultEvent:
        leaf(p);
        break;
    case DayEntryIcons::kNewLine:
        newSheet(p);
        break;
    // Both padlock indices share one drawing.
    case DayEntryIcons::kFmeo:
    case DayEntryIcons::kFmeoButton:
        padlock(p);
        break;
    default:
        plainShape(p, index);
        break;
    }
}


} // namespace

QImage DayEntryIcons::paintOnGrid(int size, const std::function<void(QPainter &)> &draw)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // Premultiplied ARGB cleared to transparent, so whatever the drawing leaves untouched stays
    // see-through.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A 24-pixel request scales by 1.5, so the 13-unit ball becomes 19.5 pixels wide.
    p.scale(size / kGrid, size / kGrid);
    draw(p);
    return image;
}

QImage DayEntryIcons::render(int index, int size)
{
    // Indices outside 0..kCount-1 give a fully transparent image rather than a plain shape.
    if (index < 0 || index >= kCount)
        return paintOnGrid(size, [](QPainter &) {});
    return paintOnGrid(size, [index](QPainter &p) { drawIcon(p, index); });
}


DayEntryIcons::DayEntryIcons()
{
    m_icons.reserve(kCount);
    for (int i = 0; i < kCount; ++i) {
        QIcon icon;
        // Three pixel sizes give QIcon a pixmap near each common size instead of one to scale.
        for (int size : {16, 24, 32})
            icon.addPixmap(QPixmap::fromImage(render(i, size)));
        m_icons.append(icon);
    }
}

QIcon DayEntryIcons::icon(int index) const
{
    // m_icons holds kCount entries after construction, so this accepts the same range as render().
    return index >= 0 && index < m_icons.size() ? m_icons.at(index) : QIcon();
}
