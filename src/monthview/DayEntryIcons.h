#pragma once

#include <QIcon>
#include <QList>

// The small icons of the day lists, indexed by an event's stored icon
// number: 22 marks an ordinary event, 23 the "New..." line.
class DayEntryIcons
{
public:
    static constexpr int kCount = 24;
    static constexpr int kDefaultEvent = 22;
    static constexpr int kNewLine = 23;

    DayEntryIcons();

    // An empty icon for an index outside the list.
    QIcon icon(int index) const;
    int count() const { return int(m_icons.size()); }

private:
    QList<QIcon> m_icons;
};
