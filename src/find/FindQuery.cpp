/*
 * Builds and runs the find window's list query. listStatement joins the word and template filters
 * from FindConditions into one SELECT with its bound values. run reads each row into a FoundEntry
 * with unescaped texts and a formatted date and hands it to a sink, and list simply collects them.
 * One table of month names is built per run, not per row.
 */
#include "FindQuery.h"

#include "Database.h"
#include "Session.h"
#include "TextHelpers.h"

#include <QLocale>

namespace {

// The abbreviated month names, looked up once per list rather than per row.
class ShortMonthNames
{
public:
    ShortMonthNames()
    {
        // The default locale at construction time decides the month names.
        const QLocale locale;
        for (int month = 1; month <= 12; ++month)
            m_names[month] = locale.monthName(month, QLocale::ShortFormat);
    }

    QString dateText(qint64 dayKey) const
    {
        // For 20070509 the day is 9, shown as "09", the month is 5, looked up in the table, and
        // the year is 2007, giving "09 May 2007" in an English locale; a month outside 1 to 12
        // leaves the name empty.
        const int month = int(dayKey / 100 % 100);
        return QStringLiteral("%1 %2 %3")
            .arg(int(dayKey % 100), 2, 10, QLatin1Char('0'))
            .arg(month >= 1 && month <= 12 ? m_names[month] : QString())
            .arg(int(dayKey / 10000), 4, 10, QLatin1Char('0'));
    }

private:
    // Index 0 stays empty so that months index the array directly.
    QString m_names[13];
};

} // namespace

QString FoundEntry::dateText(qint64 dayKey)
{
    return ShortMonthNames().dateText(dayKey);
}

SqlCondition FindQuery::listStatement(const FindRequest &request, qint64 userKey, bool fmeoShown)
{
    const SqlCondition filter = FindConditions::filter(
        FindConditions::wordCondition(request.words, request.wordMatch),
        FindConditions::templateCondition(request.templateKeys), request.treeCombine);
    SqlCondition statement;
    statement.sql = QStringLiteral("SELECT EventPK, YYYYMMDD, Description,Value1,Value2, EventIcon, FMEO, TemplatePK, "
                                   "RemindDay, RemindRepeat,FileNamePath "
                                   "FROM DailyEvents "
                                   "WHERE UserPK = ? AND YYYYMMDD >= ? AND YYYYMMDD <= ?%1%2 ORDER BY YYYYMMDD, EventPK")
                        .arg(fmeoShown ? QString() : QStringLiteral(" AND FMEO <> 'Y' "), filter.sql);
    // The values follow the placeholders' order: user, the two date keys, then the filter's own
    // values; the FMEO clause binds nothing.
    statement.params << userKey << FindConditions::afterKey(request.after)
                     << FindConditions::beforeKey(request.before);
    statement.params += filter.params;
    return statement;
}

bool FindQuery::run(Session &session, const FindRequest &request, const Sink &sink)
{
    const SqlCondition statement = listStatement(request, session.user.key, session.fmeoShown);
    Statement query(session.db, statement.sql, statement.params);
    const ShortMonthNames months;
    while (query.next()) {
        FoundEntry entry;
        entry.eventKey = query.int64(0);
        entry.dayKey = query.int64(1);
        entry.date = months.dateText(entry.dayKey);
        entry.description = UnescapeText(query.text(2));
        entry.value1 = UnescapeText(query.text(3));
        entry.value2 = UnescapeText(query.text(4));
        // Column 6 is FMEO: a "Y" shows the private icon in place of the event's own icon index
        // from column 5.
        entry.icon = query.text(6).trimmed() == QLatin1String("Y") ? FoundEntry::kFmeoIcon : query.integer(5);
        entry.file = UnescapeText(query.text(10));
        sink(entry);
    }
    // Checked after the loop, it tells a finished read from one cut short by an error.
    return query.isValid();
}

QList<FoundEntry> FindQuery::list(Session &session, const FindRequest &request, bool *ok)
{
    QList<FoundEntry> entries;
    const bool done = run(session, request, [&entries](const FoundEntry &e) { entries.append(e); });
    if (ok)
        *ok = done;
    return entries;
}
