/*
 * Calendar helpers on top of QDate that renumber weekdays to 1 = Sunday .. 7 = Saturday. They work
 * out a day's week of its month and the "n-th or last weekday" relations in both directions. Each
 * function that takes a day, month and year rejects a date QDate calls invalid before doing any
 * arithmetic on it.
 */
#include "DateHelpers.h"

#include <QDate>

bool IsValidDay(int day, int month, int year)
{
    return QDate::isValid(year, month, day);
}

int DaysInMonth(int month, int year)
{
    const QDate first(year, month, 1);
    return first.isValid() ? first.daysInMonth() : 0;
}

std::optional<int> WeekdayOfDate(int day, int month, int year)
{
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    // Qt: Monday = 1 .. Sunday = 7.
    return date.dayOfWeek() % 7 + 1;
}

std::optional<int> WeekOfMonth(int day, int month, int year)
{
    const auto firstWeekday = WeekdayOfDate(1, month, year);
    if (!firstWeekday || !IsValidDay(day, month, year))
        return std::nullopt;
    // Day 1 is in week 1; every Sunday after day 1 opens the next week.
    // Shifting by the weekday of day 1 counts those Sundays directly.
    return (day - 1 + (*firstWeekday - 1)) / 7 + 1;
}

QString OrdinalSuffix(qint64 number)
{
    const qint64 t = (number < 0 ? -number : number) % 100;
    // The 4..19 band catches 11, 12 and 13, so 112 gives "th" while 21 gives "st".
    if (t >= 4 && t <= 19)
        return QStringLiteral("th");
    switch (t % 10) {
    case 1:
        return QStringLiteral("st");
    case 2:
        return QStringLiteral("nd");
    case 3:
        return QStringLiteral("rd");
    default:
        return QStringLiteral("th");
    }
}

bool IsOrdinalWeekday(qint64 ordinal, int day, int month, int year)
{
    // The range check comes before the int cast, so a huge qint64 cannot wrap into a valid
    // ordinal.
    return ordinal >= kLastWeekday && ordinal <= 4 && OrdinalsOfDay(day, month, year).contains(int(ordinal));
}

QList<int> OrdinalsOfDay(int day, int month, int year)
{
    if (!IsValidDay(day, month, year))
        return {};
    QList<int> ordinals;
    // Every seven days from the 1st hold each weekday once.
    const int occurrence = (day - 1) / 7 + 1;
    if (occurrence <= 4)
        ordinals.append(occurrence);
    // Example in a 31-day month: day 25 is occurrence 4 and 32 > 31, giving [4, kLastWeekday]; day
    // 29 is occurrence 5, so it is only the last.
    if (day + 7 > DaysInMonth(month, year))
        ordinals.append(kLastWeekday);
    return ordinals;
}

std::optional<int> DayOfOrdinalWeekday(qint64 ordinal, int weekday, int month, int year)
{
    const auto firstWeekday = WeekdayOfDate(1, month, year);
    if (!firstWeekday || weekday < 1 || weekday > 7 || (ordinal != kLastWeekday && (ordinal < 1 || ordinal > 4)))
        return std::nullopt;
    // Example: a month beginning on Wednesday (4), Monday wanted (2): 1 + (2 - 4 + 7) % 7 = 6, so
    // the 2nd Monday is 13.
    const int first = 1 + (weekday - *firstWeekday + 7) % 7;
    if (ordinal != kLastWeekday)
        return first + 7 * int(ordinal - 1);
    // Adds as many whole weeks as still fit: with 31 days and first = 6, (31 - 6) / 7 = 3 gives
    // day 27.
    return first + 7 * ((DaysInMonth(month, year) - first) / 7);
}
