/*
 * Maps the month view's date controls (typed letters, the month and year up-downs, the day
 * up-down) to the next date, using static functions over QDate and the day-validity helpers.
 * letterKeyJump and monthYearDate drop any date outside inPickerRange. classify then tells the
 * caller whether a picker date refills the grid or only selects a day.
 */
#include "MonthNavigation.h"

#include "DateHelpers.h"

std::optional<int> MonthNavigation::letterKeyTargetMonth(QChar key, int fromMonth)
{
    switch (key.toUpper().unicode()) {
    case 'A':
        // Repeated presses alternate: A toggles between April and August, M between March and May,
        // and J cycles January, June, July.
        return fromMonth >= 8 ? 4 : 8;
    case 'D':
        return 12;
    case 'F':
        return 2;
    case 'J':
        if (fromMonth <= 5)
            return 6;
        return fromMonth == 6 ? 7 : 1;
    case 'M':
        return fromMonth <= 3 ? 5 : 3;
    case 'N':
        return 11;
    case 'O':
        return 10;
    case 'S':
        return 9;
    default:
        return std::nullopt;
    }
}

bool MonthNavigation::letterKeyStartsAtDayOne(QChar key)
{
    switch (key.toUpper().unicode()) {
    case 'A':
    case 'F':
    case 'J':
    case 'N':
    case 'S':
        return true;
    default:
        return false;
    }
}

std::optional<QDate> MonthNavigation::letterKeyJump(QChar key, const QDate &picker, int currentDay)
{
    const std::optional<int> month = letterKeyTargetMonth(key, picker.month());
    if (!month || !picker.isValid())
        return std::nullopt;
    const int year = picker.year();
    // D, M and O only reach December, May, March and October, all of 31 days, so for them the
    // picker's day always exists.
    int day = letterKeyStartsAtDayOne(key) ? 1 : picker.day();
    // A jump that did not start at day 1 and cannot keep the picker's day is
    // ignored like any other invalid day.
    if (!IsValidDay(day, *month, year))
        return std::nullopt;
    // The view's current day wins when the target month has it; a current day of 31 with F stays
    // on day 1 of February.
    if (IsValidDay(currentDay, *month, year))
        day = currentDay;
    const QDate target(year, *month, day);
    if (!inPickerRange(target))
        return std::nullopt;
    return target;
}

int MonthNavigation::lowerDayUntilValid(int day, int month, int year)
{
    // A day of 0 or less skips the loop and gives 0. A day of 31 in a February of a common year
    // steps down to 28.
    for (int d = qMin(day, 31); d >= 1; --d) {
        if (IsValidDay(d, month, year))
            return d;
    }
    return 0;
}

std::optional<QDate> MonthNavigation::monthYearDate(int year, int monthValue, int currentDay)
{
    if (monthValue < 0 || monthValue > 13)
        return std::nullopt;
    // A 0 from January's down step means December of the year before, and a 13 from December's up
    // step means January of the next. Stepping below year 1601 then fails the range check.
    if (monthValue == 0) {
        --year;
        monthValue = 12;
    } else if (monthValue == 13) {
        ++year;
        monthValue = 1;
    }
    // qMax turns a current day of 0 into day 1 before lowering.
    const int day = lowerDayUntilValid(qMax(currentDay, 1), monthValue, year);
    if (day == 0)
        return std::nullopt;
    const QDate date(year, monthValue, day);
    if (!inPickerRange(date))
        return std::nullopt;
    return date;
}

std::optional<QDate> MonthNavigation::dayScrollDate(const QDate &picker, int day)
{
    if (!picker.isValid() || !IsValidDay(day, picker.month(), picker.year()))
        return std::nullopt;
    return QDate(picker.year(), picker.month(), day);
}

MonthNavigation::Change MonthNavigation::classify(const QDate &picker, int currYear, int currMonth)
{
    if (!picker.isValid())
        return Change::None;
    if (picker.year() != currYear || picker.month() != currMonth)
        return Change::MonthOrYear;
    // Within the month the day is (re)selected even when it is the same one.
    return Change::Day;
}

bool MonthNavigation::inPickerRange(const QDate &date)
{
    return date.isValid() && date >= minimumDate() && date <= maximumDate();
}
