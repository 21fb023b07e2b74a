/*
 * Builds SQL fragments, with their bound values, for the find window's list query. It covers word
 * tests over three text fields, a template-key test, their combination into one clause to append,
 * and day keys around a date range.
 */
#include "FindConditions.h"

#include "SearchWords.h"
#include "TextHelpers.h"

namespace {

// SQLite takes at most 999 bound values in one statement; the words use at
// most 30, the rest of the list query four.
constexpr int kMaxBoundTemplates = 900;

} // namespace

namespace FindConditions {

SqlCondition wordCondition(const QStringList &words, WordMatch match)
{
    SqlCondition condition;
    // Each word adds one bracketed test of Description, Value1 and Value2, all three bound to the
    // same pattern. Words are joined by OR for Any and by AND otherwise, and no words give an
    // empty condition.
    const QString join = match == WordMatch::Any ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
    for (const QString &word : words) {
        if (!condition.sql.isEmpty())
            condition.sql += join;
        condition.sql += QStringLiteral("(UCASE(Description) LIKE ? ESCAPE '\\' OR UCASE(Value1) LIKE ? ESCAPE '\\' "
                                        "OR UCASE(Value2) LIKE ? ESCAPE '\\')");
        const QString pattern = SearchWords::likePattern(word);
        condition.params << pattern << pattern << pattern;
    }
    return condition;
}

SqlCondition templateCondition(const QList<qint64> &templateKeys)
{
    SqlCondition condition;
    if (templateKeys.isEmpty())
        return condition;
    // Up to the limit, each key gets its own placeholder.
    if (templateKeys.size() <= kMaxBoundTemplates) {
        QStringList marks;
        for (qint64 key : templateKeys) {
            marks.append(QStringLiteral("?"));
            condition.params.append(key);
        }
        condition.sql = QStringLiteral("TemplatePK IN (%1)").arg(marks.join(QLatin1Char(',')));
        return condition;
    }
    // More templates than one statement can bind: the keys travel as one
    // bound list ",k1,k2,...,".
    QStringList keys;
    for (qint64 key : templateKeys)
        keys.append(QString::number(key));
    // The commas around each key make instr match whole keys only: key 12 finds ",12," but not the
    // 12 inside ",123,".
    condition.sql = QStringLiteral("instr(?, ',' || TemplatePK || ',') > 0");
    condition.params.append(QLatin1Char(',') + keys.join(QLatin1Char(',')) + QLatin1Char(','));
    return condition;
}

SqlCondition filter(const SqlCondition &words, const SqlCondition &templates, TreeCombine combine)
{
    SqlCondition result;
    // The clause begins with AND so that it extends an existing WHERE. Parameters follow the
    // placeholder order, words before templates.
    if (!words.isEmpty() && !templates.isEmpty()) {
        const QString op = combine == TreeCombine::WithWords ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
        result.sql = QStringLiteral(" AND ((%1)%2%3) ").arg(words.sql, op, templates.sql);
        result.params = words.params + templates.params;
    } else if (!words.isEmpty()) {
        result.sql = QStringLiteral(" AND (%1) ").arg(words.sql);
        result.params = words.params;
    } else if (!templates.isEmpty()) {
        result.sql = QStringLiteral(" AND %1 ").arg(templates.sql);
        result.params = templates.params;
    }
    return result;
}

qint64 afterKey(const QDate &first)
{
    // The day before is passed to DayKey as the day minus one, without normalizing it, so the 1st
    // of a month gives day 0.
    return DayKey(first.year(), first.month(), first.day() - 1);
}

qint64 beforeKey(const QDate &last)
{
    // Likewise, the day after is passed as the day plus one, which can lie past the end of the
    // month.
    return DayKey(last.year(), last.month(), last.day() + 1);
}

} // namespace FindConditions
