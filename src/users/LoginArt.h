#pragma once

#include <QPixmap>
#include <QRect>
#include <QSize>

// The login window's pictures, painted rather than loaded, so the window
// needs no image files.
class LoginArt
{
public:
    // The window picture for a window of `size` whose visible part is
    // `ellipse`: a pale face darkening towards a rim of clock ticks, with a
    // sprig of leaves below.
    static QPixmap background(const QSize &size, const QRect &ellipse);
    // The top icon: a clock face whose long hand is a leaf.
    static QPixmap topIcon(int size);
};
