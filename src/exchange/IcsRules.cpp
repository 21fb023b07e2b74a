/*
 * Translates between the diary's RepeatRule and iCalendar RRULEs in both directions. RecurrenceFor
 * builds a FREQ string from the rule's fields alone and returns empty for any combination it does
 * not cover. RuleFor reads a parsed recurrence against the event's first date. It builds a
 * RepeatRule only when every part of the recurrence agrees with that date. A rule it returns must
 * also have an item in the date's RepeaterList, which RepeatChoiceFor looks up.
 */
#include "IcsRules.h"

#include "DateHelpers.h"
#include "RepeaterList.h"

#include <QStringList>

#include <libical/ical.h>

namespace IcsRules {

namespace {

const char *const kDays[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};

QString dayName(qint64 weekday)
{
    // Weekday 1 is SU and 7 is SA. Any other number gives an empty name, and callers treat that as
    // no rule.
    return weekday >= 1 && weekday <= 7 ? QString::fromLatin1(kDays[weekday - 1]) : QString();
}

// The days of the month on which week k (weeks begin on Sunday) can hold
// weekday w: whatever weekday the 1st is, the hit is one of these seven.
QStringList weekDays(qint64 weekday, qint64 week)
{
    QStringList days;
    // Example: Monday (2) of week 2 gives 3 to 9; Sunday (1) of week 1 gives only 1. Saturday (7)
    // of week 5 gives 29 to 31, because days past 31 are dropped.
    const qint64 last = 7 * (week - 1) + weekday;
    for (qint64 day = last - 6; day <= last; ++day) {
        if (day >= 1 && day <= 31)
            days.append(QString::number(day));
    }
    return days;
}

// The values of one BY list, up to its end marker.
QList<int> listOf(const short *values, int size)
{
    QList<int> list;
    // libical ends a BY array that is not full with ICAL_RECURRENCE_ARRAY_MAX; size bounds the
    // walk when it is full.
    for (int i = 0; i < size && values[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        list.append(values[i]);
    return list;
}

bool isEmptyList(const short *values) { return values[0] == ICAL_RECURRENCE_ARRAY_MAX; }

} // namespace

QString RecurrenceFor(const RepeatRule &rule, const QDate &date)
{
    if (!date.isValid())
        return {};
    // An interval rule takes precedence over all other fields: it repeats every repeatDay days.
    if (rule.repeatDay > 0)
        return QStringLiteral("FREQ=DAILY;INTERVAL=%1").arg(rule.repeatDay);
    // A rule tied to one year does not repeat, so nothing is written.
    if (rule.ofYear != 0)
        return {}; // one year only: this date
    // A weekday with ordinal 2 and weekday 3 gives FREQ=MONTHLY;BYDAY=2TU, or YEARLY with BYMONTH
    // when a month is set. A day or week set alongside it is refused.
    if (rule.ofOrdinal != 0) {
        if (rule.ofDay != 0 || rule.ofWeek != 0 || dayName(rule.ofNameDay).isEmpty())
            return {};
        const QString byDay = QStringLiteral("BYDAY=%1%2").arg(rule.ofOrdinal).arg(dayName(rule.ofNameDay));
        return rule.ofMonth == 0 ? QStringLiteral("FREQ=MONTHLY;") + byDay
                                 : QStringLiteral("FREQ=YEARLY;BYMONTH=%1;").arg(rule.ofMonth) + byDay;
    }
    const QString month = rule.ofMonth != 0 ? QStringLiteral("BYMONTH=%1;").arg(rule.ofMonth) : QString();
    const QString freq = rule.ofMonth != 0 ? QStringLiteral("FREQ=YEARLY;") : QStringLiteral("FREQ=MONTHLY;");
    // A fixed day: day 15 with month 0 gives FREQ=MONTHLY;BYMONTHDAY=15.
    if (rule.ofDay != 0 && rule.ofNameDay == 0 && rule.ofWeek == 0)
        return freq + month + QStringLiteral("BYMONTHDAY=%1").arg(rule.ofDay);
    // Writes the weekday together with the seven month days from weekDays, so the rule falls on
    // exactly one date each month.
    if (rule.ofDay == 0 && rule.ofNameDay != 0 && rule.ofWeek != 0) {
        const QStringList days = weekDays(rule.ofNameDay, rule.ofWeek);
        if (days.isEmpty() || dayName(rule.ofNameDay).isEmpty())
            return {};
        return freq + month + QStringLiteral("BYDAY=%1;BYMONTHDAY=%2").arg(dayName(rule.ofNameDay), days.join(u','));
    }
    // A bare weekday with no month repeats weekly.
    if (rule.ofDay == 0 && rule.ofNameDay != 0 && rule.ofWeek == 0 && rule.ofMonth == 0 && !dayName(rule.ofNameDay).isEmpty())
        return QStringLiteral("FREQ=WEEKLY;BYDAY=") + dayName(rule.ofNameDay);
    return {};
}

std::optional<RepeatRule> RuleFor(const icalrecurrencetype &r, const QDate &firstDate)
{
    // COUNT or UNTIL bounds a recurrence, and either one leads to no rule.
    if (!firstDate.isValid() || r.count != 0 || !icaltime_is_null_time(r.until))
        return std::nullopt;
    // BY parts for hours, minutes, seconds, year days, week numbers and set positions, and any
    // RSCALE, lead to no rule.
    if (!isEmptyList(r.by_second) || !isEmptyList(r.by_minute) || !isEmptyList(r.by_hour)
        || !isEmptyList(r.by_year_day) || !isEmptyList(r.by_week_no) || !isEmptyList(r.by_set_pos)
        || (r.rscale && *r.rscale))
        return std::nullopt;
    const QList<int> days = listOf(r.by_day, ICAL_BY_DAY_SIZE);
    const QList<int> monthDays = listOf(r.by_month_day, ICAL_BY_MONTHDAY_SIZE);
    const QList<int> months = listOf(r.by_month, ICAL_BY_MONTH_SIZE);
    // An interval below 1 is read as 1.
    const int interval = r.interval < 1 ? 1 : r.interval;
    const int d = firstDate.day();
    const int m = firstDate.month();
    // The first date's weekday, or 0 when WeekdayOfDate gives none; BYDAY must name this weekday.
    const qint64 w = WeekdayOfDate(d, m, firstDate.year()).value_or(0);
    RepeatRule rule;

    switch (r.freq) {
    // Daily accepts only a bare interval and anchors it on the first date's day, month and year.
    case ICAL_DAILY_RECURRENCE:
        if (!days.isEmpty() || !monthDays.isEmpty() || !months.isEmpty())
            return std::nullopt;
        rule.repeatDay = interval;
        rule.ofDay = d;
        rule.ofMonth = m;
        rule.ofYear = firstDate.year();
        break;
    case ICAL_WEEKLY_RECURRENCE:
        // Weekly must repeat every week and have at most one BYDAY, which must be unnumbered and
        // name the first date's weekday.
        if (interval != 1 || !monthDays.isEmpty() || !months.isEmpty() || days.size() > 1)
            return std::nullopt;
        if (days.size() == 1
            && (icalrecurrencetype_day_position(days[0]) != 0 || icalrecurrencetype_day_day_of_week(days[0]) != w))
            return std::nullopt;
        rule.ofNameDay = w;
        break;
    case ICAL_MONTHLY_RECURRENCE:
    case ICAL_YEARLY_RECURRENCE: {
        const bool yearly = r.freq == ICAL_YEARLY_RECURRENCE;
        if (interval != 1)
            return std::nullopt;
        // At most one BYMONTH is allowed, only in a yearly rule, and it must be the first date's
        // month.
        if (months.size() > 1 || (!months.isEmpty() && (months[0] != m || !yearly)))
            return std::nullopt;
        if (yearly)
            rule.ofMonth = m;
        if (days.isEmpty()) {
            // Day d (the first date's, unless one is named) of every month or year.
            if (monthDays.size() > 1 || (monthDays.size() == 1 && monthDays[0] != d))
                return std::nullopt;
            rule.ofDay = d;
        } else if (days.size() == 1 && monthDays.isEmpty()) {
            // Positions 1 to 4 and -1 are accepted. For example, BYDAY=2TU needs a first date that
            // is a second Tuesday.
            const int position = icalrecurrencetype_day_position(days[0]);
            const qint64 weekday = icalrecurrencetype_day_day_of_week(days[0]);
            // Yearly, a numbered weekday without a month would count
            // through the whole year.
            if (weekday != w || position < -1 || position > 4 || position == 0 || (yearly && months.isEmpty()))
                return std::nullopt;
            rule.ofNameDay = w;
            rule.ofOrdinal = position;
            // The first date must be that occurrence.
            if (!rule.matches(firstDate, firstDate))
                return std::nullopt;
        } else if (days.size() == 1 && icalrecurrencetype_day_position(days[0]) == 0) {
            // Weekday w of week k: the seven days that week can cover.
            const qint64 week = WeekOfMonth(d, m, firstDate.year()).value_or(0);
            // The BYMONTHDAY list must equal weekDays' list in the same order. For a Monday in
            // week 2 that is BYDAY=MO;BYMONTHDAY=3,4,5,6,7,8,9.
            QStringList wanted = weekDays(w, week);
            QStringList given;
            for (int day : monthDays)
                given.append(QString::number(day));
            if (icalrecurrencetype_day_day_of_week(days[0]) != w || given != wanted)
                return std::nullopt;
            rule.ofNameDay = w;
            rule.ofWeek = week;
        } else {
            return std::nullopt;
        }
        break;
    }
    default:
        return std::nullopt;
    }
    // A rule with no editor item is refused, so every rule returned has a repeat choice.
    if (RepeatChoiceFor(rule, firstDate) < 0)
        return std::nullopt;
    return rule;
}

int RepeatChoiceFor(const RepeatRule &rule, const QDate &date)
{
    // The list of choices is built for the given date; when there is no list, the result is -1.
    const auto list = RepeaterList::forDate(date.day(), date.month(), date.year());
    return list ? list->choiceOf(rule) : -1;
}

} // namespace IcsRules
