#include "ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

QRect ScreenPlacement::fit(const QRect &available, const QSize &wanted, const QMargins &frame)
{
    // Room left for the client area once the frame is taken off, never below 1 pixel. Example:
    // available 1920x1040 at (0,40), frame top 30 and 0 elsewhere, wanted 2000x1200: room
    // 1920x1010, size 1920x1010, outer 1920x1040, corner (0,40), client placed at (0,70).
    const QSize room(qMax(1, available.width() - frame.left() - frame.right()),
                     qMax(1, available.height() - frame.top() - frame.bottom()));
    const QSize size = wanted.boundedTo(room);
    const QSize outer = size.grownBy(frame);
    // Centres the outer (framed) rectangle; the frame's left and top are then added back to reach
    // the client corner.
    const QPoint corner(available.x() + (available.width() - outer.width()) / 2,
                        available.y() + (available.height() - outer.height()) / 2);
    return QRect(corner + QPoint(frame.left(), frame.top()), size);
}

namespace {

QScreen *screenOf(const QWidget *window)
{
    // A window not yet placed on a screen may report none, so the primary screen stands in.
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

} // namespace

void ScreenPlacement::keepOnScreen(QWidget *window)
{
    QScreen *screen = screenOf(window);
    if (screen && window->isVisible() && !screen->availableGeometry().contains(window->frameGeometry()))
        apply(window, window->size());
}

void ScreenPlacement::apply(QWidget *window, const QSize &wanted)
{
    QScreen *screen = screenOf(window);
    if (!screen)
        return;
    QMargins frame;
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    // Before the window is shown both geometries coincide, so the real frame margins are not yet
    // known.
    if (window->isVisible() && outer != inner) {
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    } else {
        frame.setTop(window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window));
    }
    const QRect placed = fit(screen->availableGeometry(), wanted, frame);
    // Lowered first so that a minimum size larger than the fitted size cannot stop setGeometry
    // from shrinking the window.
    window->setMinimumSize(window->minimumSize().boundedTo(placed.size()));
    window->setGeometry(placed);
}
