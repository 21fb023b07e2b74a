/*
 * Paints the login window's two pictures at run time with QPainter. background fills the whole
 * pixmap with the deep green, then draws inside the given ellipse a shaded face, 60 rim ticks, a
 * three-leaf sprig and a double rim line. topIcon draws a round dial with 12 ticks, an hour hand
 * and a leaf as the minute hand. Both share the helpers below: leafPath builds a leaf outline,
 * drawLeaf fills it and adds a midrib, and onEllipse places points on an ellipse.
 */
#include "LoginArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace {

const QColor kDeepGreen(0x2f, 0x5e, 0x36);
const QColor kLeafGreen(0x4f, 0x9a, 0x4c);
const QColor kLightLeaf(0x9c, 0xd0, 0x7e);

// A leaf from `base` to `tip`, `width` wide at its broadest.
QPainterPath leafPath(const QPointF &base, const QPointF &tip, qreal width)
{
    // d is the unit direction from base to tip and n its perpendicular. The two curves bulge by +n
    // and −n, which closes a symmetric outline back at base. A Bézier stays inside its control
    // points, so w is 1.3 times the half-width. Example: base (0,0), tip (10,0), width 4 gives w
    // 2.6 and first-curve controls (2.5,2.6) and (6.5,1.82).
    const QPointF along = tip - base;
    const qreal length = std::hypot(along.x(), along.y());
    // When base equals tip, an empty path avoids dividing by a zero length.
    if (length <= 0)
        return QPainterPath();
    const QPointF d = along / length;
    const QPointF n(-d.y(), d.x());
    const qreal w = width / 2 * 1.3;
    QPainterPath path(base);
    path.cubicTo(base + d * length * 0.25 + n * w, tip - d * length * 0.35 + n * w * 0.7, tip);
    path.cubicTo(tip - d * length * 0.35 - n * w * 0.7, base + d * length * 0.25 - n * w, base);
    return path;
}

// Every colour takes the given alpha. The midrib uses two thirds of it by integer division (110
// gives 73) and stops at 85% of the way to the tip.
void drawLeaf(QPainter &p, const QPointF &base, const QPointF &tip, qreal width, int alpha)
{
    QLinearGradient fill(base, tip);
    QColor dark = kLeafGreen;
    QColor light = kLightLeaf;
    dark.setAlpha(alpha);
    light.setAlpha(alpha);
    fill.setColorAt(0, dark);
    fill.setColorAt(1, light);
    QColor edge = kDeepGreen;
    edge.setAlpha(alpha);
    p.setPen(QPen(edge, 1));
    p.setBrush(fill);
    p.drawPath(leafPath(base, tip, width));
    // The midrib.
    QColor rib = Qt::white;
    rib.setAlpha(alpha * 2 / 3);
    p.setPen(QPen(rib, 1));
    p.drawLine(base, base + (tip - base) * 0.85);
}

QPointF onEllipse(const QPointF &centre, qreal rx, qreal ry, qreal angle, qreal scale)
{
    // A scale of 1 is on the ellipse and smaller scales move inward along the same angle. Angle 0
    // points right, and with y pointing down, angles grow clockwise on screen.
    return centre + QPointF(rx * std::cos(angle) * scale, ry * std::sin(angle) * scale);
}

} // namespace

QPixmap LoginArt::background(const QSize &size, const QRect &ellipse)
{
    QPixmap pixmap(size);
    pixmap.fill(kDeepGreen);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    const QRectF face = QRectF(ellipse).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPointF centre = face.center();
    const qreal rx = face.width() / 2;
    const qreal ry = face.height() / 2;

    // The face: the gradient is drawn in unit coordinates and stretched, so
    // it follows the ellipse rather than a circle.
    p.save();
    // The unit-circle gradient sits 0.15 above centre with radius 1.1. The top edge lies 0.85 from
    // its centre, and the bottom edge lies 1.15 away, past 1.1, so it is padded with deep green.
    // restore() must come before the ticks so the scaling does not reach them.
    p.translate(centre);
    p.scale(rx, ry);
    QRadialGradient shade(QPointF(0, -0.15), 1.1);
    shade.setColorAt(0.0, QColor(0xfd, 0xfe, 0xf9));
    shade.setColorAt(0.55, QColor(0xee, 0xf6, 0xe4));
    shade.setColorAt(0.80, QColor(0xc4, 0xe0, 0xae));
    shade.setColorAt(0.93, QColor(0x6f, 0xa8, 0x66));
    shade.setColorAt(1.0, kDeepGreen);
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawEllipse(QRectF(-1, -1, 2, 2));
    p.restore();

    // Minute ticks round the rim, every fifth one longer.
    for (int i = 0; i < 60; ++i) {
        // i = 0 is the rightmost tick. One tick in five (12 of them) is major: it is darker,
        // thicker and starts further in (0.885 against 0.91). All ticks end at 0.945.
        const qreal angle = 2 * M_PI * i / 60.0;
        const bool major = i % 5 == 0;
        QColor colour = major ? kDeepGreen : Qt::white;
        colour.setAlpha(major ? 200 : 150);
        p.setPen(QPen(colour, major ? 2.0 : 1.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(onEllipse(centre, rx, ry, angle, major ? 0.885 : 0.91),
                   onEllipse(centre, rx, ry, angle, 0.945));
    }

    // A sprig of leaves at the bottom of the face.
    const QPointF stem = centre + QPointF(0, ry * 0.80);
    // The stem sits at 80% of ry below centre, and leaf is 30% of the smaller radius. For rx 100
    // and ry 80, leaf is 24 and the stem is 64 below centre.
    const qreal leaf = std::min(rx, ry) * 0.30;
    p.setPen(QPen(QColor(0x5b, 0x43, 0x2a, 140), 1.5));
    p.drawLine(stem, stem - QPointF(0, leaf * 0.5));
    drawLeaf(p, stem, stem + QPointF(-leaf * 1.1, -leaf * 0.45), leaf * 0.45, 110);
    drawLeaf(p, stem, stem + QPointF(leaf * 1.1, -leaf * 0.45), leaf * 0.45, 110);
    // The upright leaf starts 0.3·leaf above the stem, so it rises above the two side leaves, and
    // it is fainter (alpha 90).
    drawLeaf(p, stem - QPointF(0, leaf * 0.3), stem + QPointF(0, -leaf * 1.05), leaf * 0.40, 90);

    // The rim: a dark edge with a thin light line inside.
    p.setBrush(Qt::NoBrush);
    // A 3-pixel pen inset by 1.5 puts the outer edge of the line on the face's edge.
    p.setPen(QPen(kDeepGreen, 3));
    p.drawEllipse(face.adjusted(1.5, 1.5, -1.5, -1.5));
    p.setPen(QPen(QColor(255, 255, 255, 120), 1));
    p.drawEllipse(face.adjusted(5, 5, -5, -5));
    return pixmap;
}

QPixmap LoginArt::topIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    // For a size of 32, ring is 2, the inset is 1.5 per side and radius is 14.5. For 64, ring is 4
    // and radius is 29.5.
    const qreal ring = std::max<qreal>(2.0, size / 16.0);
    const QRectF dial = QRectF(0, 0, size, size).adjusted(ring / 2 + 0.5, ring / 2 + 0.5, -ring / 2 - 0.5,
                                                         -ring / 2 - 0.5);
    const QPointF centre = dial.center();
    const qreal radius = dial.width() / 2;

    QRadialGradient face(centre - QPointF(radius * 0.3, radius * 0.3), radius * 1.4);
    face.setColorAt(0, Qt::white);
    face.setColorAt(1, QColor(0xd8, 0xec, 0xc8));
    p.setBrush(face);
    p.setPen(QPen(kDeepGreen, ring));
    p.drawEllipse(dial);

    for (int i = 0; i < 12; ++i) {
        const qreal angle = 2 * M_PI * i / 12.0;
        const QPointF direction(std::cos(angle), std::sin(angle));
        // Ticks 0, 3, 6 and 9 are thicker and start further in, at 0.72 of the radius.
        p.setPen(QPen(kDeepGreen, i % 3 == 0 ? 1.8 : 1.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(centre + direction * radius * (i % 3 == 0 ? 0.72 : 0.80), centre + direction * radius * 0.88);
    }

    // The hour hand, then the leaf as the minute hand pointing to two o'clock.
    p.setPen(QPen(QColor(0x5b, 0x43, 0x2a), std::max<qreal>(1.5, size / 20.0), Qt::SolidLine, Qt::RoundCap));
    // With y pointing down, −150° points to ten o'clock and −30° to two o'clock.
    const qreal hourAngle = qDegreesToRadians(-150.0);
    p.drawLine(centre, centre + QPointF(std::cos(hourAngle), std::sin(hourAngle)) * radius * 0.45);
    const qreal leafAngle = qDegreesToRadians(-30.0);
    drawLeaf(p, centre, centre + QPointF(std::cos(leafAngle), std::sin(leafAngle)) * radius * 0.80, radius * 0.38,
             255);

    // The hub is drawn last so it covers where the hands meet.
    p.setPen(Qt::NoPen);
    p.setBrush(kDeepGreen);
    p.drawEllipse(centre, radius * 0.08, radius * 0.08);
    return pixmap;
}
