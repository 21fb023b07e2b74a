/*
 * Colour numbers hold red in the low byte, green in the next and blue in bits 16 to 23; alpha is
 * dropped.
 */
#include "ColorSpec.h"

QColor ColorSpec::toColor(qint64 spec)
{
    return QColor(int(spec & 0xFF), int((spec >> 8) & 0xFF), int((spec >> 16) & 0xFF));
}

qint64 ColorSpec::fromColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return qint64(rgb.red()) | (qint64(rgb.green()) << 8) | (qint64(rgb.blue()) << 16);
}
