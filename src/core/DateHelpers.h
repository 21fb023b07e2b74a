#pragma once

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
