#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// A piece of a WHERE clause with its values, bound in order.
struct SqlCondition
{
    QString sql;
    QVariantList params;

    bool isEmpty() const { return sql.isEmpty(); }
};

// How the typed words combine: "Match any word above" or "Should have all
// words".
enum class WordMatch { Any, All };

// How the templates ticked in the tree combine with the words: "Should have
// words above" (both must hold) or "Additional to words above" (either).
enum class TreeCombine { WithWords, AdditionalToWords };

// The conditions of the find window's list, each with bound values so that
// any typed character (apostrophe, percent sign, quote) is only ever data.
namespace FindConditions {

// One clause per word over the event's three texts, joined by OR (any) or
// AND (all); empty without words.
SqlCondition wordCondition(const QStringList &words, WordMatch match);

// Events made from one of the templates; empty without templates.
SqlCondition templateCondition(const QList<qint64> &templateKeys);

// The filter appended to the list query (" AND ... "), or empty.
SqlCondition filter(const SqlCondition &words, const SqlCondition &templates, TreeCombine combine);

// The list runs from the day key before the first date to the day key
// after the last; on the 1st the day part is 00, on the 31st it is 32, so
// a whole month never reaches into its neighbours.
qint64 afterKey(const QDate &first);
qint64 beforeKey(const QDate &last);

} // namespace FindConditions
