#pragma once

#include <QDate>
#include <QString>
#include <optional>

// The rules by which the month view's date controls move the current date.
// Dates outside the picker's range (1601-01-01 .. 9999-12-31) are never
// produced.
class MonthNavigation
{
public:
    static QDate minimumDate() { return QDate(1601, 1, 1); }
    static QDate maximumDate() { return QDate(9999, 12, 31); }

    // The month a letter typed in the date picker jumps to from `fromMonth`
    // (A D F J M N O S); no value for any other key.
    static std::optional<int> letterKeyTargetMonth(QChar key, int fromMonth);
    // A, F, J, N and S may land in a shorter month, so the picker first
    // goes to day 1 of it.
    static bool letterKeyStartsAtDayOne(QChar key);
    // The date the picker shows after the key: the target month of the same
    // year with the current day put back, or day 1 when the target month
    // has no such day (a jump that starts at day 1) or the picker's day when
    // it does not.
    static std::optional<QDate> letterKeyJump(QChar key, const QDate &picker, int currentDay);

    // The day itself when it exists in the month, else the largest smaller
    // day that does (31 becomes 30, 29 or 28); 0 when the month is invalid.
    static int lowerDayUntilValid(int day, int month, int year);

    // The month and year up-downs: the month value may step one beyond the
    // year's ends (0 and 13), which moves into the neighbouring year. The
    // current day is kept, lowered until it exists.
    static std::optional<QDate> monthYearDate(int year, int monthValue, int currentDay);

    // The day up-down: the picker's month with that day, or no value when the
    // day does not exist there.
    static std::optional<QDate> dayScrollDate(const QDate &picker, int day);

    enum class Change { None, Day, MonthOrYear };
    // What a picker date means for the month view showing year/month:
    // another month or year refills the grid, anything else selects a day.
    static Change classify(const QDate &picker, int currYear, int currMonth);

    static bool inPickerRange(const QDate &date);
};
