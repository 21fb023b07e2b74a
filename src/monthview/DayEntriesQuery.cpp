/*
 * Reads a user's diary events from DailyEvents for the day lists, either for a whole month or for
 * one day, and turns each row into a DayEntry. The SQL text is built first with or without the
 * "For My Eyes Only" filter, then the same flag decides whether that filter's extra parameter is
 * bound, so the two must always agree. Rows go to a sink one by one through forMonth or forDay;
 * month and day just collect them into a list.
 */
#include "DayEntriesQuery.h"

#include "Database.h"
#include "Session.h"
#include "TextHelpers.h"

namespace {

// Compared with "<>", so only rows whose FMEO is exactly this flag are left out.
const QString kFmeoFlag = QStringLiteral("Y");

// Both statements end with the same five columns, read by readEntry.
DayEntry readEntry(const Statement &row, int firstTextColumn)
{
    DayEntry entry;
    entry.eventKey = row.int64(0);
    entry.display = EventDisplayText::build(row.text(firstTextColumn), row.text(firstTextColumn + 1),
                                            row.text(firstTextColumn + 2), row.text(firstTextColumn + 8));
    entry.icon = row.integer(firstTextColumn + 3);
    return entry;
}

} // namespace

// Both comparisons on YYYYMMDD are strict, so rows whose key equals the low or the high bound are
// never returned.
QString DayEntriesQuery::monthSql(bool fmeoShown)
{
    return QStringLiteral(
               "SELECT EventPK, YYYYMMDD, PositionValue, Description,Value1,Value2, EventIcon, FMEO, TemplatePK, "
               "RemindDay, RemindRepeat,FileNamePath "
               "FROM DailyEvents "
               "WHERE UserPK = ? AND YYYYMMDD > ? AND YYYYMMDD < ? %1"
               "ORDER BY YYYYMMDD, PositionValue, EventPK")
        .arg(fmeoShown ? QString() : QStringLiteral("AND FMEO <> ? "));
}

QString DayEntriesQuery::daySql(bool fmeoShown)
{
    return QStringLiteral(
               "SELECT EventPK, PositionValue, Description,Value1,Value2, EventIcon, FMEO, TemplatePK, "
               "RemindDay, RemindRepeat,FileNamePath "
               "FROM DailyEvents "
               "WHERE UserPK = ? AND YYYYMMDD = ? %1"
               "ORDER BY PositionValue, EventPK")
        .arg(fmeoShown ? QString() : QStringLiteral("AND FMEO <> ? "));
}

bool DayEntriesQuery::forMonth(Session &session, int year, int month, const Sink &sink)
{
    Statement query(session.db, monthSql(session.fmeoShown));
    query.bind(1, session.user.key).bind(2, MonthKeyLow(year, month)).bind(3, MonthKeyHigh(year, month));
    // The fourth placeholder exists only when monthSql added the FMEO filter for this same
    // setting.
    if (!session.fmeoShown)
        query.bind(4, kFmeoFlag);
    while (query.next()) {
        DayEntry entry = readEntry(query, 3);
        // The day of the month is the day key's last two digits; a key ending in 07 gives day 7.
        entry.day = int(query.int64(1) % 100);
        entry.position = query.int64(2);
        sink(entry);
    }
    // Any rows read before an error have already been passed to the sink.
    return query.isValid();
}

bool DayEntriesQuery::forDay(Session &session, int year, int month, int day, const Sink &sink)
{
    Statement query(session.db, daySql(session.fmeoShown));
    query.bind(1, session.user.key).bind(2, DayKey(year, month, day));
    if (!session.fmeoShown)
        query.bind(3, kFmeoFlag);
    while (query.next()) {
        DayEntry entry = readEntry(query, 2);
        entry.day = day;
        entry.position = query.int64(1);
        sink(entry);
    }
    return query.isValid();
}

QList<DayEntry> DayEntriesQuery::month(Session &session, int year, int month, bool *ok)
{
    QList<DayEntry> entries;
    // The list is returned even when reading failed, holding the rows read before the error; only
    // ok tells the two apart.
    const bool done = forMonth(session, year, month, [&entries](const DayEntry &e) { entries.append(e); });
    if (ok)
        *ok = done;
    return entries;
}

QList<DayEntry> DayEntriesQuery::day(Session &session, int year, int month, int day, bool *ok)
{
    QList<DayEntry> entries;
    const bool done = forDay(session, year, month, day, [&entries](const DayEntry &e) { entries.append(e); });
    if (ok)
        *ok = done;
    return entries;
}
