/*
 * Converts between a stored colour number and QColor; the alpha value is not stored.
 */
#include "StoredColor.h"

QColor StoredColor::toColor(qint64 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

qint64 StoredColor::fromColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return qint64(rgb.red()) | (qint64(rgb.green()) << 8) | (qint64(rgb.blue()) << 16);
}
