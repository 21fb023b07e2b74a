#pragma once

#include "RepeatRule.h"

#include <QList>
#include <QStringList>
#include <optional>

// The repetition choices offered for one rule date (the date the editor
// works on): their texts and the rule each stands for. Choice 0 is the date
// itself, 1..5 monthly, yearly and weekday rules, and 6..367 the intervals
// of 3 to 364 days. After these come the k-th weekday kinds the date is:
// its occurrence of its weekday (1st to 4th) and/or the last one, every
// month, then the same in the date's month every year; a date has two or
// four of them. A choice stands for the same rule only on the same date;
// a stored rule finds its choice again through choiceOf().
class RepeaterList
{
public:
    static constexpr int kFixedItemCount = 368;
    static constexpr int kFirstIntervalChoice = 6;
    static constexpr int kFirstInterval = 3;
    static constexpr int kLastInterval = 364;
    static constexpr int kFirstOrdinalChoice = kFixedItemCount;

    // No list for a day that does not exist in its month.
    static std::optional<RepeaterList> forDate(int day, int month, int year);

    int day() const { return m_day; }
    int month() const { return m_month; }
    int year() const { return m_year; }
    int weekday() const { return m_weekday; } // 1 = Sunday .. 7 = Saturday
    int week() const { return m_week; }       // week of the month, 1..6

    int itemCount() const { return kFixedItemCount + 2 * int(m_ordinals.size()); }
    bool isValidChoice(int choice) const { return choice >= 0 && choice < itemCount(); }

    // The choice whose rule is `rule`, or -1 when the list has none.
    int choiceOf(const RepeatRule &rule) const;

    // Templates have no date of their own: their first six items are worded
    // without one.
    QString itemText(int choice, bool templateMode = false) const;
    QStringList itemTexts(bool templateMode = false) const;
    std::optional<RepeatRule> rule(int choice) const;

    // The names used in the item texts and the editor's date caption.
    static QString monthName(int month);
    static QString shortMonthName(int month);
    static QString weekdayName(int weekday);

private:
    RepeaterList(int day, int month, int year, int weekday, int week);

    // The ordinal and whether it repeats yearly, of a k-th weekday choice.
    std::pair<int, bool> ordinalChoice(int choice) const;

    int m_day;
    int m_month;
    int m_year;
    int m_weekday;
    int m_week;
    QList<int> m_ordinals; // OrdinalsOfDay of the date
};
