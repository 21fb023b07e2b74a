/*
 * Paints scroll bars through one application-wide proxy style that renders each distinct look once
 * into a pixmap held in QPixmapCache and copies that pixmap from then on. drawComplexControl
 * builds a key from every option field the base style reads plus the device's pixel ratio. On a
 * miss it paints the bar at the origin into a transparent pixmap and stores it. It then draws the
 * pixmap where the bar sits, and other controls go to QProxyStyle unchanged.
 */
#include "ScrollBarCache.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyleOptionSlider>

#include <array>

ScrollBarCache::ScrollBarCache()
{
    // Parenting to the application object ties the instance's lifetime to it, so it is deleted
    // with the application.
    setParent(qApp);
}

ScrollBarCache *ScrollBarCache::shared()
{
    // A function-local static is created on the first call; every later call returns the same
    // pointer.
    static ScrollBarCache *style = new ScrollBarCache;
    return style;
}

void ScrollBarCache::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                        QPainter *painter, const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    // An empty rectangle would give a zero-sized pixmap, so it is left to the base style like any
    // control that is not a slider.
    if (control != CC_ScrollBar || !bar || bar->rect.isEmpty()) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // Everything the style reads of a scroll bar, and the screen's scale,
    // as the key's raw characters (making text of the numbers cost more
    // than the copy it saves).
    const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    const std::array<qint64, 15> look{0x5342 /* a tag of this cache's own */,
                                      bar->rect.width(),
                                      bar->rect.height(),
                                      qint64(bar->orientation),
                                      bar->minimum,
                                      bar->maximum,
                                      bar->sliderPosition,
                                      bar->pageStep,
                                      bar->singleStep,
                                      qint64(bar->state),
                                      qint64(bar->subControls),
                                      qint64(bar->activeSubControls),
                                      qint64(bar->palette.cacheKey()),
                                      qint64(bar->direction) << 1 | qint64(bar->upsideDown),
                                      qRound64(scale * 1000)};
    // The 15 eight-byte values become 60 QChar units of binary data; the key only has to compare
    // equal for equal looks.
    const QString key(reinterpret_cast<const QChar *>(look.data()), qsizetype(sizeof(look) / sizeof(QChar)));
    QPixmap image;
    if (!QPixmapCache::find(key, &image)) {
        // The pixmap is sized in device pixels, so a 16x200 bar at scale 1.5 is 24x300 pixels yet
        // paints as 16x200.
        image = QPixmap(bar->rect.size() * scale);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::transparent);
        QStyleOptionSlider placed = *bar;
        // The pixmap covers only the bar, so painting at the bar's real position would land
        // outside it.
        placed.rect.moveTopLeft(QPoint(0, 0));
        QPainter imagePainter(&image);
        QProxyStyle::drawComplexControl(control, &placed, &imagePainter, widget);
        imagePainter.end();
        QPixmapCache::insert(key, image);
    }
    painter->drawPixmap(bar->rect.topLeft(), image);
}
