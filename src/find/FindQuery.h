#pragma once

#include "FindConditions.h"
#include "FoundEntry.h"

#include <QDate>
#include <QList>
#include <functional>

class Session;

// What the user asked for: the words (already split), how they combine,
// the templates resolved from the tree and the two dates.
struct FindRequest
{
    QStringList words;
    WordMatch wordMatch = WordMatch::Any;
    QList<qint64> templateKeys;
    TreeCombine treeCombine = TreeCombine::WithWords;
    QDate after;
    QDate before;

    bool hasConditions() const { return !words.isEmpty() || !templateKeys.isEmpty(); }
};

// The list query of the find window: the current user's events in the date
// range, private ones only while they are shown, narrowed by the request's
// words and templates, in day order.
class FindQuery
{
public:
    using Sink = std::function<void(const FoundEntry &)>;

    // The statement and its values, in binding order.
    static SqlCondition listStatement(const FindRequest &request, qint64 userKey, bool fmeoShown);

    // Hands every row to `sink` in order; false on a database error (the
    // rows read before it have been handed over).
    static bool run(Session &session, const FindRequest &request, const Sink &sink);
    static QList<FoundEntry> list(Session &session, const FindRequest &request, bool *ok = nullptr);
};
