#pragma once

#include "EventDisplayText.h"

#include <QList>
#include <QString>
#include <functional>

class Session;

// One line of a day list, read from DailyEvents.
struct DayEntry
{
    qint64 eventKey = 0;
    int day = 0;      // day of the month, from the day key's last two digits
    qint64 position = 0;
    int icon = 0;     // index into the day lists' image list
    EventDisplayText display;
};

// Reads the events of the current user for the day lists: a whole month in
// one statement, or one day. Rows come day by day and, within a day, by
// their position (ties by key, so the order never depends on the engine).
// Rows flagged "For My Eyes Only" are left out unless the session shows
// them.
class DayEntriesQuery
{
public:
    using Sink = std::function<void(const DayEntry &)>;

    static QString monthSql(bool fmeoShown);
    static QString daySql(bool fmeoShown);

    // Calls sink for every row in display order; false on a database error
    // (rows read before it have been handed over).
    static bool forMonth(Session &session, int year, int month, const Sink &sink);
    static bool forDay(Session &session, int year, int month, int day, const Sink &sink);

    static QList<DayEntry> month(Session &session, int year, int month, bool *ok = nullptr);
    static QList<DayEntry> day(Session &session, int year, int month, int day, bool *ok = nullptr);
};
