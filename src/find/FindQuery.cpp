#include "FindQuery.h"

#include "Database.h"
#include "Session.h"
#include "TextHelpers.h"

#include <QLocale>

QString FoundEntry::dateText(qint64 dayKey)
{
    const int day = int(dayKey % 100);
    const int month = int(dayKey / 100 % 100);
    const int year = int(dayKey / 10000);
    return QStringLiteral("%1 %2 %3")
        .arg(day, 2, 10, QLatin1Char('0'))
        .arg(QLocale().monthName(month, QLocale::ShortFormat))
        .arg(year, 4, 10, QLatin1Char('0'));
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
    statement.params << userKey << FindConditions::afterKey(request.after)
                     << FindConditions::beforeKey(request.before);
    statement.params += filter.params;
    return statement;
}

bool FindQuery::run(Session &session, const FindRequest &request, const Sink &sink)
{
    const SqlCondition statement = listStatement(request, session.user.key, session.fmeoShown);
    Statement query(session.db, statement.sql, statement.params);
    while (query.next()) {
        FoundEntry entry;
        entry.eventKey = query.int64(0);
        entry.dayKey = query.int64(1);
        entry.date = FoundEntry::dateText(entry.dayKey);
        entry.description = UnescapeText(query.text(2));
        entry.value1 = UnescapeText(query.text(3));
        entry.value2 = UnescapeText(query.text(4));
        entry.icon = query.text(6).trimmed() == QLatin1String("Y") ? FoundEntry::kFmeoIcon : query.integer(5);
        entry.file = UnescapeText(query.text(10));
        sink(entry);
    }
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
