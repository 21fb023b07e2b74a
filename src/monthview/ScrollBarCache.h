#pragma once

#include <QProxyStyle>

// The month grid shows up to some sixty scroll bars at once, and the style
// paints each with gradients every time the month changes, although most
// look exactly like one painted before (the same size, range and position).
// This style paints a scroll bar once per look into a cached image and
// copies it from then on; everything else is left to the widget's own style.
class ScrollBarCache : public QProxyStyle
{
public:
    // The one instance the day lists' scroll bars share.
    static ScrollBarCache *shared();

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;

private:
    ScrollBarCache();
};
