#pragma once

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QStringList>
#include <optional>

// The six stored fields that say which days a day-highlight rule names.
// Weekdays run 1 = Sunday .. 7 = Saturday, weeks of the month begin on
// Sunday, and 0 means "any" (or "not used") in every field.
struct RuleFields
{
    int nameDay = 0;    // weekday 1..7
    int dayCount = 0;   // day of the month 1..31
    int weekCount = 0;  // week of the month 1..6
    int monthCount = 0; // 1..12
    int yearCount = 0;
    int repeatDay = 0;  // every n-th day counted from the anchor date
    // The k-th weekday of the month (with nameDay): 1..4, or kLastWeekday
    // for the last; 0 for every other kind.
    int ordinalCount = 0;

    bool operator==(const RuleFields &) const = default;
};

// The list of repeaters the scheme editor offers for an anchor date, and
// what each choice stores. The items are, by index:
//   0  the date itself
//   1  day d of every month
//   2  day d of month m, every year
//   3  weekday w of week k, every month
//   4  weekday w of week k of month m, every year
//   5  every weekday w
//   6..367  the anchor date and every n-th day, n = index - 3 (3..364)
//   368..   the k-th weekday kinds the anchor date is: its occurrence of
//           its weekday (1st to 4th) and/or the last one, every month,
//           then the same in month m every year (two or four items).
// An index past 367 stands for the same rule only with the same anchor
// date; a stored rule finds its item through indexOf().
class RepeaterItems
{
    Q_DECLARE_TR_FUNCTIONS(RepeaterItems)

public:
    static constexpr int kFixedCount = 368;
    static constexpr int kFirstEveryNthDay = 6;
    static constexpr int kSmallestN = 3;
    static constexpr int kFirstOrdinal = kFixedCount;

    static int everyNthDayIndex(int n) { return n + kFirstEveryNthDay - kSmallestN; }

    // How many items the anchor date has; 0 for a date that does not exist.
    static int count(const QDate &anchor);

    // The item texts for `anchor`; month and weekday names in `locale`.
    // Empty for a date that does not exist.
    static QStringList texts(const QDate &anchor, const QLocale &locale = QLocale::system());

    // The fields a choice stores; none when nothing (index -1), an index
    // outside the list or an invalid anchor date is given.
    static std::optional<RuleFields> fields(int index, const QDate &anchor);

    // The k-th weekday item that stores `stored` for the anchor date, or
    // -1 when `stored` is no such rule or the date has no item for it.
    static int ordinalIndexOf(const RuleFields &stored, const QDate &anchor);

    // The item of the same kind for another anchor date: the same index
    // for the documented items; for a k-th weekday item the new date's
    // item of the same period (monthly or yearly) and, where the new date
    // has it, of the same kind of occurrence (numbered or last).
    static int sameKindIndex(int index, const QDate &from, const QDate &to);

    // The anchor date as a rule stores it (yyyymmdd), and back; a text that
    // gives no real date gives an invalid date.
    static QString anchorText(const QDate &anchor);
    static QDate anchorDate(const QString &yyyymmdd);
};
