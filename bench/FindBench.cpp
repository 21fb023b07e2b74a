/*
 * Times the find window's search two ways over one request: once through FindQuery::list into a
 * FoundEntriesModel, and once by stepping the bare statement from FindQuery::listStatement and
 * counting rows. The gap between the two medians is what filling the list costs. A failed read
 * stops the whole benchmark through qFatal instead of reporting a figure.
 */
#include "FindBench.h"

#include "Database.h"
#include "FindQuery.h"
#include "FoundEntriesModel.h"
#include "SearchWords.h"
#include "Session.h"

#include <QTextStream>

void benchFind(Session &session, int runs, const std::function<double(int, const std::function<void(int)> &)> &median,
               const std::function<void(const char *, double)> &report)
{
    FindRequest request;
    request.words = SearchWords::split(QStringLiteral("meeting, doctor")).words;
    // Any lists an event holding either word rather than both.
    request.wordMatch = WordMatch::Any;
    request.after = QDate(2000, 1, 1);
    request.before = QDate(2009, 12, 31);

    FoundEntriesModel model;
    report("find-words", median(runs, [&](int) {
               bool ok = false;
               model.setEntries(FindQuery::list(session, request, &ok));
               if (!ok)
                   qFatal("find-words: the list could not be read");
           }));

    qint64 rows = 0;
    // Built once, outside the timed runs, so the floor times only running and stepping the
    // statement.
    const SqlCondition statement = FindQuery::listStatement(request, session.user.key, session.fmeoShown);
    report("find-floor", median(runs, [&](int) {
               Statement query(session.db, statement.sql, statement.params);
               // Reset each run, so the printed count is the last run's.
               rows = 0;
               while (query.next())
                   ++rows;
               if (!query.isValid())
                   qFatal("find-floor: the rows could not be read");
           }));
    QTextStream(stdout) << "# find-words lists " << model.rowCount() << " events (floor " << rows << " rows)\n";
}
