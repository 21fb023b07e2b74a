#pragma once

#include <QColor>
#include <QFrame>
#include <optional>

class QPainter;
class QStyleOptionFrame;

// The month grid shows some seventy frames at once. Styles draw a frame's
// outline as a stroked path, which costs far more than the plain lines it
// usually is. Where the style draws a frame as an outline of one opaque
// colour and nothing else, the same pixels are painted here as filled bars;
// every other frame is left to the style.
namespace FrameOutline {

struct Outline
{
    QColor colour;
    int width = 0;
};

// What the widget's style draws for a frame of this kind (size apart), when
// it is a uniform opaque outline (on a screen of one pixel per point).
// Worked out once per kind and colours.
std::optional<Outline> uniformOutline(const QStyleOptionFrame &option, const QWidget *widget);

// Paints the outline along the inside of `rect`.
void paint(QPainter &painter, const QRect &rect, const Outline &outline);

} // namespace FrameOutline

// A frame whose outline is painted through FrameOutline.
class OutlineFrame : public QFrame
{
    Q_OBJECT

public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent *event) override;
};
