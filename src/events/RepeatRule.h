#pragma once

#include "DateHelpers.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <array>
#include <optional>

// A repetition rule as stored with an event: six numbers, each 0 for "any".
// REPEAT_Day > 0 makes it an interval rule (the event's date and every N
// days from it, both ways); otherwise every non-zero field must agree with
// a date for the rule to fall on it.
struct RepeatRule
{
    qint64 repeatDay = 0; // REPEAT_Day
    qint64 ofDay = 0;     // OF_Day, 1..31
    qint64 ofNameDay = 0; // OF_NameDay, weekday 1 = Sunday .. 7 = Saturday
    qint64 ofWeek = 0;    // OF_Week, week of the month 1..6
    qint64 ofMonth = 0;   // OF_Month, 1..12
    qint64 ofYear = 0;    // OF_Year, four digits
    // OF_Ordinal: the k-th weekday kinds ("the 2nd Tuesday", "the last
    // Monday of May"): 1..4 counts occurrences of OF_NameDay from the start
    // of the month, -1 is the last one; 0 for every other kind. Kept apart
    // from the six columns above, whose stored forms stay as they were.
    qint64 ofOrdinal = 0;
    static constexpr int kLastOrdinal = kLastWeekday;

    static constexpr int kColumnCount = 6;

    // The six rule columns of DailyEvents, in their fixed order. Every text
    // form below is made from this one list and values(), so the criteria
    // text, the column list and the assignments can never disagree.
    static const std::array<QString, kColumnCount> &columnNames();
    std::array<qint64, kColumnCount> values() const;

    // "REPEAT_Day[r] OF_Day[d] OF_NameDay[w] OF_Week[k] OF_Month[m] OF_Year[y]",
    // followed by " OF_Ordinal[n]" for the k-th weekday kinds only.
    QString criteriaText() const;
    // Reads that text back; nothing for a text that is not one.
    static std::optional<RepeatRule> fromCriteriaText(const QString &text);
    // "REPEAT_Day,OF_Day,OF_NameDay,OF_Week,OF_Month,OF_Year"
    static QString ruleColumnNames();
    // "r,d,w,k,m,y"
    QString ruleColumnValues() const;
    // "REPEAT_Day=r,OF_Day=d,..."
    QString ruleAssignments() const;

    // For statements: "REPEAT_Day=?,OF_Day=?,..." and the values to bind in
    // the same order.
    static QString ruleAssignmentPlaceholders();
    QVariantList boundValues() const;
    // The value of the OF_Ordinal column: Null for every other kind, as
    // rows written before the k-th weekday kinds have it.
    QVariant ordinalValue() const;

    // Does the rule of an event dated `eventDate` fall on `target`?
    bool matches(const QDate &eventDate, const QDate &target) const;

    bool operator==(const RepeatRule &) const = default;
};
