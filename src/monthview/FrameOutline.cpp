#include "FrameOutline.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <array>

namespace FrameOutline {

namespace {

// Everything of the option a style may draw a frame from, the rectangle
// apart: the kind of frame, its state and every colour it could use. Built
// for every frame painted, so as plain numbers.
QByteArray kindKey(const QStyleOptionFrame &option, const QStyle *style)
{
    constexpr int kHead = 4;
    std::array<quint64, kHead + 2 * QPalette::NColorGroups * QPalette::NColorRoles> key{};
    key[0] = quintptr(style);
    key[1] = quint64(quint32(option.state)) << 32 | quint32(option.frameShape);
    key[2] = quint64(quint32(option.lineWidth)) << 32 | quint32(option.midLineWidth);
    key[3] = quint64(quint32(option.features)) << 32 | quint32(option.direction);
    std::size_t i = kHead;
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const QBrush &brush = option.palette.brush(QPalette::ColorGroup(group), QPalette::ColorRole(role));
            key[i++] = brush.color().rgba64();
            key[i++] = quint64(brush.style());
        }
    }
    return QByteArray(reinterpret_cast<const char *>(key.data()), qsizetype(sizeof(key)));
}

// Draws the frame on a small transparent image: it is a uniform outline
// when a ring along the edge is all one opaque colour and nothing inside it
// was touched.
std::optional<Outline> probe(const QStyleOptionFrame &option, const QWidget *widget)
{
    constexpr int kSide = 16;
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        QStyleOptionFrame sample = option;
        sample.rect = QRect(0, 0, kSide, kSide);
        widget->style()->drawControl(QStyle::CE_ShapedFrame, &sample, &painter, widget);
    }
    const QRgb colour = image.pixel(0, 0);
    if (qAlpha(colour) != 255)
        return std::nullopt;
    int width = 0;
    while (width < kSide / 2 - 1 && image.pixel(width, width) == colour)
        ++width;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const int depth = qMin(qMin(x, y), qMin(kSide - 1 - x, kSide - 1 - y));
            const QRgb want = depth < width ? colour : QRgb(0);
            if (image.pixel(x, y) != want)
                return std::nullopt;
        }
    }
    return Outline{QColor::fromRgba(colour), width};
}

} // namespace

std::optional<Outline> uniformOutline(const QStyleOptionFrame &option, const QWidget *widget)
{
    // The sample is drawn at one pixel per point.
    if (!qFuzzyCompare(widget->devicePixelRatioF(), qreal(1)))
        return std::nullopt;
    static QHash<QByteArray, std::optional<Outline>> known;
    const QByteArray key = kindKey(option, widget->style());
    const auto found = known.constFind(key);
    if (found != known.constEnd())
        return *found;
    // Colours change with highlights and the like; the kinds seen lately
    // are plenty.
    if (known.size() > 256)
        known.clear();
    const std::optional<Outline> outline = probe(option, widget);
    known.insert(key, outline);
    return outline;
}

void paint(QPainter &painter, const QRect &rect, const Outline &outline)
{
    for (int i = 0; i < outline.width; ++i) {
        const QRect ring = rect.adjusted(i, i, -i, -i);
        if (ring.width() <= 0 || ring.height() <= 0)
            return;
        painter.fillRect(ring.left(), ring.top(), ring.width(), 1, outline.colour);
        painter.fillRect(ring.left(), ring.bottom(), ring.width(), 1, outline.colour);
        painter.fillRect(ring.left(), ring.top(), 1, ring.height(), outline.colour);
        painter.fillRect(ring.right(), ring.top(), 1, ring.height(), outline.colour);
    }
}

} // namespace FrameOutline

void OutlineFrame::paintEvent(QPaintEvent *event)
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const std::optional<FrameOutline::Outline> outline = FrameOutline::uniformOutline(option, this);
    if (!outline) {
        QFrame::paintEvent(event);
        return;
    }
    QPainter painter(this);
    FrameOutline::paint(painter, option.rect, *outline);
}
