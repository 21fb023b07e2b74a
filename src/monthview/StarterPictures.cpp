/*
 * Draws the starter pictures with QPainter and saves them as JPEG. draw paints a seasonal
 * landscape for numbers 1 to 12 and a leaf study for the others. Each picture seeds its own
 * QRandomGenerator from its number, so a number gives the same picture on every run. The landscape
 * is built in layers: sky gradient, sun, far and near hills, four trees, then the season's snow,
 * blossom or falling leaves. write draws and saves the numbers in order and stops at the first
 * file that fails.
 */
#include "StarterPictures.h"

#include "PictureSet.h"

#include <QDir>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QtMath>

namespace {

// One palette per quarter of the year; snow turns the trees into bare branches and adds flakes,
// and blossom adds white petals.
struct Season
{
    QColor skyTop, skyBottom, hillFar, hillNear, foliage;
    bool snow;
    bool blossom;
};

// Months 12, 1 and 2 are winter, 3 to 5 spring and 6 to 8 summer; any other value falls to the
// autumn palette.
Season seasonOf(int month)
{
    switch (month) {
    case 12: case 1: case 2:
        return {QColor(70, 96, 140), QColor(196, 212, 232), QColor(214, 224, 236), QColor(240, 244, 250),
                QColor(86, 60, 44), true, false};
    case 3: case 4: case 5:
        return {QColor(96, 160, 222), QColor(214, 236, 250), QColor(122, 176, 96), QColor(92, 156, 70),
                QColor(244, 186, 206), false, true};
    case 6: case 7: case 8:
        return {QColor(40, 120, 210), QColor(170, 214, 250), QColor(90, 150, 70), QColor(58, 124, 48),
                QColor(46, 118, 52), false, false};
    default:
        return {QColor(222, 140, 80), QColor(250, 214, 160), QColor(170, 120, 60), QColor(140, 92, 40),
                QColor(206, 96, 30), false, false};
    }
}

// A closed teardrop from the origin to its tip at (0, -length), made of two mirrored cubics; width
// sets how far the sides bulge.
QPainterPath leafPath(qreal length, qreal width)
{
    QPainterPath path;
    path.moveTo(0, 0);
    path.cubicTo(width, -length * 0.25, width * 0.8, -length * 0.8, 0, -length);
    path.cubicTo(-width * 0.8, -length * 0.8, -width, -length * 0.25, 0, 0);
    return path;
}

// save and restore keep the translation, rotation, pen and brush from leaking to the caller. Side
// veins sit at y = -length*i/5.5, so a 14-pixel leaf gets pairs at about -2.5, -5.1, -7.6 and
// -10.2.
void drawLeaf(QPainter &p, QPointF base, qreal angle, qreal length, const QColor &colour)
{
    p.save();
    p.translate(base);
    p.rotate(angle);
    QLinearGradient fill(QPointF(-length * 0.3, 0), QPointF(length * 0.3, -length));
    fill.setColorAt(0, colour.darker(130));
    fill.setColorAt(1, colour.lighter(125));
    p.setPen(QPen(colour.darker(170), 1.2));
    p.setBrush(fill);
    p.drawPath(leafPath(length, length * 0.38));
    p.setPen(QPen(colour.darker(190), 1.4));
    p.drawLine(QPointF(0, 0), QPointF(0, -length * 0.96));
    for (int i = 1; i <= 4; ++i) {
        const qreal y = -length * i / 5.5;
        p.drawLine(QPointF(0, y), QPointF(length * 0.22, y - length * 0.12));
        p.drawLine(QPointF(0, y), QPointF(-length * 0.22, y - length * 0.12));
    }
    p.restore();
}

// The trunk rises 0.55 of the height and the crown centres at 0.7. The tree draws from the
// caller's generator, so each value it takes shifts everything drawn after it.
void drawTree(QPainter &p, QPointF foot, qreal height, const Season &season, QRandomGenerator &random)
{
    p.setPen(QPen(QColor(80, 56, 36), height * 0.07, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(foot, foot - QPointF(0, height * 0.55));
    const QPointF crown = foot - QPointF(0, height * 0.7);
    if (season.snow) {
        // Bare branches in winter.
        p.setPen(QPen(QColor(80, 56, 36), height * 0.025, Qt::SolidLine, Qt::RoundCap));
        // Six branches fan from -150 degrees in 24-degree steps plus up to 9 degrees of jitter, so
        // the last one lies between -30 and -21. Their roots climb the trunk by 0.04 of the height
        // each.
        for (int i = 0; i < 6; ++i) {
            const qreal a = qDegreesToRadians(-150.0 + i * 24 + random.bounded(10));
            p.drawLine(foot - QPointF(0, height * (0.35 + i * 0.04)),
                       crown + QPointF(qCos(a) * height * 0.35, qSin(a) * height * 0.3));
        }
        return;
    }
    p.setPen(Qt::NoPen);
    // Fourteen blobs scatter over a box half the height wide and 0.4 tall around the crown.
    // lighter() factors 85 to 124 mean values under 100 darken the foliage.
    for (int i = 0; i < 14; ++i) {
        const QPointF at = crown + QPointF(random.bounded(height * 0.5) - height * 0.25,
                                           random.bounded(height * 0.4) - height * 0.2);
        QColor c = season.foliage;
        c = c.lighter(85 + random.bounded(40));
        p.setBrush(c);
        p.drawEllipse(at, height * 0.16, height * 0.14);
    }
}

void drawScene(QPainter &p, int month)
{
    const Season season = seasonOf(month);
    // One generator feeds the trees and particles in turn, so adding or moving any random call
    // changes the rest of the picture.
    QRandomGenerator random(quint32(month * 7919));
    const qreal w = StarterPictures::kWidth, h = StarterPictures::kHeight;

    QLinearGradient sky(0, 0, 0, h * 0.7);
    sky.setColorAt(0, season.skyTop);
    sky.setColorAt(1, season.skyBottom);
    p.fillRect(QRectF(0, 0, w, h), sky);

    // The sun rides higher in summer.
    const qreal sunHeight = h * (0.42 - 0.22 * qSin(M_PI * (month - 0.5) / 12.0));
    // The glow's radius matches the disc's, so the gradient fades to transparent exactly at its
    // edge.
    QRadialGradient glow(QPointF(w * 0.76, sunHeight), 46);
    glow.setColorAt(0, QColor(255, 248, 210));
    glow.setColorAt(0.45, QColor(255, 230, 150, 220));
    glow.setColorAt(1, QColor(255, 230, 150, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(w * 0.76, sunHeight), 46, 46);

    // The far hills are painted first so the near ones cover their lower part.
    QPainterPath far;
    far.moveTo(0, h * 0.62);
    far.cubicTo(w * 0.25, h * 0.48, w * 0.5, h * 0.66, w * 0.7, h * 0.55);
    far.cubicTo(w * 0.85, h * 0.5, w * 0.95, h * 0.56, w, h * 0.58);
    far.lineTo(w, h);
    far.lineTo(0, h);
    p.setBrush(season.hillFar);
    p.drawPath(far);

    QPainterPath near;
    near.moveTo(0, h * 0.78);
    near.cubicTo(w * 0.3, h * 0.68, w * 0.6, h * 0.86, w, h * 0.72);
    near.lineTo(w, h);
    near.lineTo(0, h);
    p.setBrush(season.hillNear);
    p.drawPath(near);

    // Trees stand 0.2 of the width apart from 0.12, shifted up to 19 pixels. Their feet lie at
    // 0.80 to 0.87 of the height and they are 0.34 to 0.45 of it tall.
    for (int i = 0; i < 4; ++i)
        drawTree(p, QPointF(w * (0.12 + i * 0.2) + random.bounded(20), h * (0.8 + random.bounded(8) / 100.0)),
                 h * (0.34 + random.bounded(12) / 100.0), season, random);

    p.setPen(Qt::NoPen);
    if (season.snow) {
        p.setBrush(Qt::white);
        for (int i = 0; i < 90; ++i)
            p.drawEllipse(QPointF(random.bounded(w), random.bounded(h)), 1.6, 1.6);
    } else if (season.blossom) {
        for (int i = 0; i < 40; ++i) {
            p.setBrush(QColor(255, 255, 255, 200));
            p.drawEllipse(QPointF(random.bounded(w), h * 0.4 + random.bounded(h * 0.5)), 2.2, 2.2);
        }
    } else if (month >= 9 && month <= 11) {
        for (int i = 0; i < 12; ++i)
            drawLeaf(p, QPointF(random.bounded(w), h * 0.3 + random.bounded(h * 0.6)), random.bounded(360), 14,
                     QColor(200 + random.bounded(50), 80 + random.bounded(90), 20));
    }

    // No month name on the scene: the panel steps through the pictures at
    // every start, whatever month the diary shows.
}

// The variant picks paper and leaf colours cyclically by % 4. Variant 0 carries the program's
// name, and the others carry their number.
void drawLeafStudy(QPainter &p, int variant)
{
    const qreal w = StarterPictures::kWidth, h = StarterPictures::kHeight;
    static const QColor papers[] = {QColor(246, 240, 222), QColor(232, 240, 226), QColor(240, 230, 214),
                                    QColor(226, 232, 240)};
    static const QColor leaves[] = {QColor(78, 140, 60), QColor(196, 120, 40), QColor(170, 50, 40),
                                    QColor(120, 150, 50)};
    p.fillRect(QRectF(0, 0, w, h), papers[variant % 4]);
    QRandomGenerator random(quint32(variant * 104729 + 17));

    // A twig with leaves on alternate sides.
    p.setPen(QPen(QColor(96, 70, 44), 4, Qt::SolidLine, Qt::RoundCap));
    QPainterPath twig;
    twig.moveTo(w * 0.15, h * 0.88);
    twig.cubicTo(w * 0.35, h * 0.6, w * 0.55, h * 0.5, w * 0.86, h * 0.16);
    p.setBrush(Qt::NoBrush);
    p.drawPath(twig);
    for (int i = 1; i <= 6; ++i) {
        const qreal t = i / 7.0;
        const QPointF at = twig.pointAtPercent(t);
        const qreal side = i % 2 ? -1 : 1;
        // Negating the twig's counter-clockwise angle and adding 90 points the leaf along the
        // twig. The side term then tilts it 40 to 54 degrees, left or right as i alternates.
        const qreal angle = -twig.angleAtPercent(t) + 90 + side * (40 + random.bounded(15));
        QColor c = leaves[variant % 4];
        c = c.lighter(90 + random.bounded(30));
        drawLeaf(p, at, angle, 62 - i * 4, c);
    }
    // The family list falls back to Liberation Serif where Times New Roman is missing.
    QFont font(QStringList{QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")});
    font.setPixelSize(22);
    font.setItalic(true);
    p.setFont(font);
    p.setPen(QColor(96, 70, 44));
    p.drawText(QRectF(16, 10, w - 32, 36), Qt::AlignLeft | Qt::AlignVCenter,
               variant == 0 ? QStringLiteral("ChronoLeaf") : QStringLiteral("Leaf study %1").arg(variant));
}

} // namespace

QImage StarterPictures::draw(int number)
{
    // RGB32 has no alpha; the first fillRect of either drawing covers every pixel.
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (number >= 1 && number <= 12)
        drawScene(painter, number);
    else
        drawLeafStudy(painter, number == 0 ? 0 : number - 12);
    return image;
}

bool StarterPictures::write(const QString &folder, QString *error)
{
    // A failure returns at once, so the files already written stay in the folder.
    for (int number = 0; number < kCount; ++number) {
        const QString path = QDir(folder).filePath(PictureSet::numberedName(number));
        QImageWriter writer(path, "jpeg");
        writer.setQuality(88);
        if (!writer.write(draw(number))) {
            if (error)
                *error = QStringLiteral("cannot write picture %1: %2").arg(number).arg(writer.errorString());
            return false;
        }
    }
    return true;
}
