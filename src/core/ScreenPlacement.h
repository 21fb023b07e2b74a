#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// Sizes and places a top-level window so that all of it, frame included,
// lies on the screen's available area (inside panels and docks).
class ScreenPlacement
{
public:
    // The client rectangle for a window that wants `wanted` pixels and
    // whose frame adds `frame` around it: no larger than the available area
    // leaves room for, centred in it.
    static QRect fit(const QRect &available, const QSize &wanted, const QMargins &frame);

    // Applies fit() to `window` on its screen (the primary screen before it
    // has one) and lowers its minimum size where the screen is smaller. The
    // frame is the real one once the window has been shown, else the
    // style's title bar height is assumed above the client area.
    static void apply(QWidget *window, const QSize &wanted);

    // Once shown, the real frame is known: a window whose frame leaves the
    // available area is fitted again at its present size.
    static void keepOnScreen(QWidget *window);
};
