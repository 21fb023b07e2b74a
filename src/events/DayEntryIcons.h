#pragma once

#include <QIcon>
#include <QImage>
#include <QList>
#include <functional>

class QPainter;

// The event image list: the small icons that day lists, the editor's
// status buttons and the other event lists show for an event's stored icon
// number. All are drawn here, so they stay crisp at any size.
class DayEntryIcons
{
public:
    static constexpr int kCount = 24;
    static constexpr int kFmeo = 9;          // a private event in the lists
    static constexpr int kFmeoButton = 16;   // the editor's "For My Eyes Only" button
    static constexpr int kRed = 17;
    static constexpr int kBlue = 18;
    static constexpr int kGreen = 19;
    static constexpr int kLightsOn = 20;     // feedback awaited
    static constexpr int kLightsOff = 21;    // feedback received
    static constexpr int kDefaultEvent = 22; // an ordinary event
    static constexpr int kNewLine = 23;      // the "New..." line

    DayEntryIcons();

    // An empty icon for an index outside the list.
    QIcon icon(int index) const;
    int count() const { return int(m_icons.size()); }

    // One icon drawn at `size` pixels square on a transparent ground.
    static QImage render(int index, int size);
    // Runs `draw` on a transparent `size` square whose painter is scaled so
    // that the drawing works on the icons' 16 x 16 grid.
    static QImage paintOnGrid(int size, const std::function<void(QPainter &)> &draw);

private:
    QList<QIcon> m_icons;
};
