#include "DayHighlighter.h"

#include <QtMath>

namespace {

// Relative luminance and contrast ratio as the usual readability measure
// defines them; 4.5 is the least ratio it deems readable for small text.
constexpr double kReadableContrast = 4.5;

double luminance(const QColor &colour)
{
    auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : qPow((value + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

} // namespace

QColor DayHighlight::readableFore() const
{
    if (contrast(fore, back) >= kReadableContrast)
        return fore;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return contrast(black, back) >= contrast(white, back) ? black : white;
}

QList<DayHighlight> NoDayHighlights()
{
    return QList<DayHighlight>(31);
}
