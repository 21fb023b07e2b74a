#pragma once

#include "RepeatRule.h"

#include <QDate>
#include <QString>
#include <optional>

struct icalrecurrencetype;

// The repetition rules of the diary said as iCalendar recurrences, and back.
//
// Every rule kind maps to one RRULE that falls on exactly the dates the
// rule does from the event's date on. "Weekday w of week k" (weeks of the
// month begin on Sunday) is the weekday w among the seven days that week k
// can cover, so it is said as BYDAY=w with those seven BYMONTHDAYs. Interval
// rules also match dates before the event; a recurrence cannot, so only the
// dates from the event on are said.
namespace IcsRules {

// The RRULE value ("FREQ=...") for a rule of an event dated `date`; empty
// when the rule does not repeat (this date only) or is no kind the editor
// offers.
QString RecurrenceFor(const RepeatRule &rule, const QDate &date);

// The rule for a recurrence whose first date is `firstDate`; nothing when
// the diary has no rule that falls on the same dates (a COUNT or UNTIL, an
// interval of 1 or 2 days, several weekdays, ...).
std::optional<RepeatRule> RuleFor(const icalrecurrencetype &recurrence, const QDate &firstDate);

// The repeat choice (the index the editor offers) of a rule made for
// `date`, or -1 when the editor has no item for it.
int RepeatChoiceFor(const RepeatRule &rule, const QDate &date);

} // namespace IcsRules
