#pragma once

#include <QList>
#include <QString>
#include <optional>

// Calendar arithmetic shared by the repetition rules, the highlights and the
// month grid. Weekdays run 1 = Sunday .. 7 = Saturday whatever the locale's
// first day of the week; weeks of a month begin on Sunday. Dates are
// proleptic Gregorian. A day that does not exist in its month (30 February)
// gives no value: callers must not guess one.
std::optional<int> WeekdayOfDate(int day, int month, int year);
std::optional<int> WeekOfMonth(int day, int month, int year);
QString OrdinalSuffix(qint64 number);

bool IsValidDay(int day, int month, int year);
int DaysInMonth(int month, int year);

// The k-th weekday of a month ("the 2nd Tuesday", "the last Monday"): an
// ordinal 1..4 counts a weekday's occurrences from the 1st of the month,
// kLastWeekday is its last occurrence. Unlike WeekOfMonth this does not
// depend on which weekday the month begins with.
constexpr int kLastWeekday = -1;
// Is the day that occurrence of its own weekday? False for a day that does
// not exist and for any other ordinal.
bool IsOrdinalWeekday(qint64 ordinal, int day, int month, int year);
// The ordinals a day is: its occurrence when it is one of the first four,
// then kLastWeekday when no such weekday follows in its month. Empty for a
// day that does not exist.
QList<int> OrdinalsOfDay(int day, int month, int year);
// The day of the month that is the given occurrence of `weekday` (1 =
// Sunday .. 7 = Saturday); none for an ordinal or weekday out of range.
std::optional<int> DayOfOrdinalWeekday(qint64 ordinal, int weekday, int month, int year);
