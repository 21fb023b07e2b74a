/*
 * Builds the repetition choices for one date from a table of seven rows. Rows 0..5 are choices
 * 0..5, and row 6 serves every interval choice from 6 to 367, with its interval worked out from
 * the choice number. Choices from kFirstOrdinalChoice on come from m_ordinals, not from the table.
 * itemText and rule split the choices the same way (ordinal range first, then choiceRow), and
 * choiceOf inverts rule by comparing the rules it generates.
 */
#include "RepeaterList.h"

#include "DateHelpers.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>

namespace {

// Where each of the six rule numbers of a choice comes from.
enum class From { Zero, Day, Weekday, Week, Month, Year, Interval };

using TextOf = QString (*)(const RepeaterList &list, int interval);

// A row pairs a text maker and an optional template wording with, for each rule column, the date
// part that column takes.
struct Choice
{
    TextOf text;
    const char *templateText; // nullptr: worded as for an event
    // Same column order as RepeatRule::values().
    std::array<From, RepeatRule::kColumnCount> rule; // REPEAT_Day, OF_Day, OF_NameDay, OF_Week, OF_Month, OF_Year
};

// The lambdas translate in the same "RepeaterList" context in which QT_TRANSLATE_NOOP marked the
// strings. That macro only marks them; they are translated when itemText runs.
QString tr(const char *text)
{
    return QCoreApplication::translate("RepeaterList", text);
}

QString ordinal(qint64 number)
{
    return QString::number(number) + OrdinalSuffix(number);
}

// Choices 0..5, then one row that stands for every interval choice.
const std::array<Choice, 7> &choices()
{
    using F = From;
    // Rows 0 and 6 both pin day, month and year; row 6 adds the interval. Rows 1..5 leave out the
    // parts that repeat.
    static const std::array<Choice, 7> table{{
        {[](const RepeaterList &l, int) {
             // The year is zero-padded to 4 digits and the day to 2, so year 2024, month 3, day 5
             // gives "2024 Mar 05 [This Date]".
             return QStringLiteral("%1 %2 %3 ")
                        .arg(l.year(), 4, 10, QLatin1Char('0'))
                        .arg(RepeaterList::shortMonthName(l.month()))
                        .arg(l.day(), 2, 10, QLatin1Char('0'))
                 + tr("[This Date]");
         },
         QT_TRANSLATE_NOOP("RepeaterList", " Event Date"),
         {F::Zero, F::Day, F::Zero, F::Zero, F::Month, F::Year}},
        {[](const RepeaterList &l, int) { return ordinal(l.day()) + tr(" Day of Every Month"); },
         QT_TRANSLATE_NOOP("RepeaterList", " Event Date, Every Month"),
         {F::Zero, F::Day, F::Zero, F::Zero, F::Zero, F::Zero}},
        {[](const RepeaterList &l, int) {
             return ordinal(l.day()) + QLatin1Char(' ') + RepeaterList::monthName(l.month()) + tr(", Every Year");
         },
         QT_TRANSLATE_NOOP("RepeaterList", " Event Date, Every Year"),
         {F::Zero, F::Day, F::Zero, F::Zero, F::Month, F::Zero}},
        {[](const RepeaterList &l, int) {
             return RepeaterList::weekdayName(l.weekday()) + QStringLiteral("s, ") + ordinal(l.week())
                 + tr(" W, Every Month");
         },
         QT_TRANSLATE_NOOP("RepeaterList", " Event Day of Every Month"),
         {F::Zero, F::Zero, F::Weekday, F::Week, F::Zero, F::Zero}},
        {[](const RepeaterList &l, int) {
             return RepeaterList::weekdayName(l.weekday()) + QStringLiteral("s, ") + ordinal(l.week())
                 + QStringLiteral(" W, ") + RepeaterList::monthName(l.month());
         },
         QT_TRANSLATE_NOOP("RepeaterList", " Event day and week of Month"),
         {F::Zero, F::Zero, F::Weekday, F::Week, F::Month, F::Zero}},
        {[](const RepeaterList &l, int) {
             return tr("All ") + RepeaterList::weekdayName(l.weekday()) + QStringLiteral("s");
         },
         QT_TRANSLATE_NOOP("RepeaterList", " Event week-days"),
         {F::Zero, F::Zero, F::Weekday, F::Zero, F::Zero, F::Zero}},
        {[](const RepeaterList &, int interval) { return tr("This Date and Every ") + ordinal(interval) + tr(" day"); },
         nullptr,
         {F::Interval, F::Day, F::Zero, F::Zero, F::Month, F::Year}},
    }};
    return table;
}

// "2nd", "Last": how a k-th weekday choice names its occurrence.
QString ordinalWord(int occurrence)
{
    // kLastWeekday is the same marker RepeatRule keeps as kLastOrdinal for "the last one".
    return occurrence == kLastWeekday ? tr("Last") : ordinal(occurrence);
}

const Choice &choiceRow(int choice)
{
    // Every choice from 6 up is clamped to the interval row. Ordinal choices return before they
    // reach this.
    return choices()[std::min(choice, RepeaterList::kFirstIntervalChoice)];
}

int intervalOf(int choice)
{
    // Choice 6 gives 3 days and choice 367 gives 364. Choices 0..5 get 0, which their text makers
    // ignore.
    return choice >= RepeaterList::kFirstIntervalChoice
        ? choice - RepeaterList::kFirstIntervalChoice + RepeaterList::kFirstInterval
        : 0;
}

} // namespace

// The date's ordinals are worked out once and fix how many ordinal choices the list has.
RepeaterList::RepeaterList(int day, int month, int year, int weekday, int week)
    : m_day(day)
    , m_month(month)
    , m_year(year)
    , m_weekday(weekday)
    , m_week(week)
    , m_ordinals(OrdinalsOfDay(day, month, year))
{
}

std::pair<int, bool> RepeaterList::ordinalChoice(int choice) const
{
    // All the monthly ordinal choices come first, then the yearly ones. With ordinals {2, last},
    // choices 368 and 369 are monthly and 370 and 371 are yearly: 371 gives index 3, which is
    // m_ordinals[1] and yearly. The callers check isValidChoice first, so count is at least 1
    // here.
    const int index = choice - kFirstOrdinalChoice;
    const int count = int(m_ordinals.size());
    return {m_ordinals.at(index % count), index >= count};
}

std::optional<RepeaterList> RepeaterList::forDate(int day, int month, int year)
{
    const auto weekday = WeekdayOfDate(day, month, year);
    const auto week = WeekOfMonth(day, month, year);
    // A date for which DateHelpers gives no weekday or week gets no list.
    if (!weekday || !week)
        return std::nullopt;
    return RepeaterList(day, month, year, *weekday, *week);
}

QString RepeaterList::itemText(int choice, bool templateMode) const
{
    if (!isValidChoice(choice))
        return QString();
    // Ordinal choices use the same wording in template mode.
    if (choice >= kFirstOrdinalChoice) {
        const auto [ordinal, yearly] = ordinalChoice(choice);
        const QString weekday = ordinalWord(ordinal) + QLatin1Char(' ') + weekdayName(m_weekday);
        return yearly ? weekday + tr(" of ") + monthName(m_month) + tr(", Every Year")
                      : weekday + tr(" of Every Month");
    }
    const Choice &row = choiceRow(choice);
    // Only rows with a template wording change in template mode; the interval row keeps its
    // numbered text.
    if (templateMode && row.templateText)
        return tr(row.templateText);
    return row.text(*this, intervalOf(choice));
}

QStringList RepeaterList::itemTexts(bool templateMode) const
{
    QStringList texts;
    texts.reserve(itemCount());
    for (int choice = 0; choice < itemCount(); ++choice)
        texts.append(itemText(choice, templateMode));
    return texts;
}

std::optional<RepeatRule> RepeaterList::rule(int choice) const
{
    if (!isValidChoice(choice))
        return std::nullopt;
    if (choice >= kFirstOrdinalChoice) {
        const auto [ordinal, yearly] = ordinalChoice(choice);
        RepeatRule rule;
        // Every other field stays 0 and repeatDay stays 0, so RepeatRule::matches takes its
        // ordinal branch for this rule.
        rule.ofNameDay = m_weekday;
        rule.ofMonth = yearly ? m_month : 0;
        rule.ofOrdinal = ordinal;
        return rule;
    }
    const Choice &row = choiceRow(choice);
    // This maps each From in the row to this date's number. The interval comes from the choice
    // number, not from the row.
    auto number = [this, choice](From from) -> qint64 {
        switch (from) {
        case From::Zero:
            return 0;
        case From::Day:
            return m_day;
        case From::Weekday:
            return m_weekday;
        case From::Week:
            return m_week;
        case From::Month:
            return m_month;
        case From::Year:
            return m_year;
        case From::Interval:
            return intervalOf(choice);
        }
        return 0;
    };
    RepeatRule rule;
    // The fields are assigned in the column order of Choice::rule.
    rule.repeatDay = number(row.rule[0]);
    rule.ofDay = number(row.rule[1]);
    rule.ofNameDay = number(row.rule[2]);
    rule.ofWeek = number(row.rule[3]);
    rule.ofMonth = number(row.rule[4]);
    rule.ofYear = number(row.rule[5]);
    return rule;
}

int RepeaterList::choiceOf(const RepeatRule &rule) const
{
    // Interval rules map back by arithmetic, without comparing rules: repeatDay 10 gives 10 - 3 +
    // 6 = 13, and rule(13) has repeatDay 10. Intervals outside 3..364 have no choice.
    if (rule.repeatDay > 0) {
        if (rule.repeatDay < kFirstInterval || rule.repeatDay > kLastInterval)
            return -1;
        return int(rule.repeatDay) - kFirstInterval + kFirstIntervalChoice;
    }
    // Interval rules aside, the choices tied to the date.
    for (int choice = 0; choice < kFirstIntervalChoice; ++choice) {
        // The comparison covers all fields, ofOrdinal included, so a rule with an ordinal never
        // matches a table choice. The first match wins.
        if (this->rule(choice) == rule)
            return choice;
    }
    // Interval choices are skipped: this loop is reached only when repeatDay is not above 0, so
    // they could not match.
    for (int choice = kFirstOrdinalChoice; choice < itemCount(); ++choice) {
        if (this->rule(choice) == rule)
            return choice;
    }
    return -1;
}

QString RepeaterList::monthName(int month)
{
    static const char *const names[] = {
        QT_TRANSLATE_NOOP("RepeaterList", "January"),   QT_TRANSLATE_NOOP("RepeaterList", "February"),
        QT_TRANSLATE_NOOP("RepeaterList", "March"),     QT_TRANSLATE_NOOP("RepeaterList", "April"),
        QT_TRANSLATE_NOOP("RepeaterList", "May"),       QT_TRANSLATE_NOOP("RepeaterList", "June"),
        QT_TRANSLATE_NOOP("RepeaterList", "July"),      QT_TRANSLATE_NOOP("RepeaterList", "August"),
        QT_TRANSLATE_NOOP("RepeaterList", "September"), QT_TRANSLATE_NOOP("RepeaterList", "October"),
        QT_TRANSLATE_NOOP("RepeaterList", "November"),  QT_TRANSLATE_NOOP("RepeaterList", "December"),
    };
    // 1 is January. Any month outside 1..12 gives an empty string.
    return month >= 1 && month <= 12 ? tr(names[month - 1]) : QString();
}

// This cuts the translated name, so it is empty wherever monthName is.
QString RepeaterList::shortMonthName(int month)
{
    // The first three letters of the full name.
    return monthName(month).left(3);
}

QString RepeaterList::weekdayName(int weekday)
{
    static const char *const names[] = {
        QT_TRANSLATE_NOOP("RepeaterList", "Sunday"),   QT_TRANSLATE_NOOP("RepeaterList", "Monday"),
        QT_TRANSLATE_NOOP("RepeaterList", "Tuesday"),  QT_TRANSLATE_NOOP("RepeaterList", "Wednesday"),
        QT_TRANSLATE_NOOP("RepeaterList", "Thursday"), QT_TRANSLATE_NOOP("RepeaterList", "Friday"),
        QT_TRANSLATE_NOOP("RepeaterList", "Saturday"),
    };
    // 1 is Sunday. Anything outside 1..7 gives an empty string.
    return weekday >= 1 && weekday <= 7 ? tr(names[weekday - 1]) : QString();
}
