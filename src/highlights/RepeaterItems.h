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
class RepeaterItems
{
    Q_DECLARE_TR_FUNCTIONS(RepeaterItems)

public:
    static constexpr int kCount = 368;
    static constexpr int kFirstEveryNthDay = 6;
    static constexpr int kSmallestN = 3;

    static int everyNthDayIndex(int n) { return n + kFirstEveryNthDay - kSmallestN; }

    // The item texts for `anchor`; month and weekday names in `locale`.
    // Empty for a date that does not exist.
    static QStringList texts(const QDate &anchor, const QLocale &locale = QLocale::system());

    // The fields a choice stores; none when nothing (index -1), an index
    // outside the list or an invalid anchor date is given.
    static std::optional<RuleFields> fields(int index, const QDate &anchor);

    // The anchor date as a rule stores it (yyyymmdd), and back; a text that
    // gives no real date gives an invalid date.
    static QString anchorText(const QDate &anchor);
    static QDate anchorDate(const QString &yyyymmdd);
};
