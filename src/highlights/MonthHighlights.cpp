/*
 * Turns the applied day-highlight rules into the colour and tool tip of each day strip of one
 * month. MonthHighlights takes rules in query order through add() or addRule() and keeps, in four
 * tables indexed by day or weekday, the first rule or repetition found for each kind of match.
 * days() then picks each day's earliest match for the colour and joins the texts of the others.
 * forMonth() evaluates the month query row by row and reads a rule's texts only when the rule is
 * first somewhere. MonthHighlightsCache reads the rules of every month once, reloads them whenever
 * its Stamp changes, and picks each month's rules from memory before handing them to addRule().
 */
#include "MonthHighlights.h"

#include "Database.h"
#include "DateHelpers.h"
#include "RepeaterItems.h"
#include "Session.h"
#include "TextHelpers.h"

#include <sqlcipher/sqlite3.h>

#include <QDate>
#include <algorithm>
#include <array>
#include <limits>

namespace {

// Length of every returned list; the match tables have 32 entries so a day number indexes them
// directly, with entry 0 unused.
constexpr int kDays = 31;

// Keeps SQL NULL apart from 0, because 0 can mean "any" while an empty field never matches.
std::optional<qint64> optionalNumber(const Statement &statement, int column)
{
    if (statement.isNull(column))
        return std::nullopt;
    return statement.int64(column);
}

// The columns of the month query, numbers and texts apart.
HighlightRow readNumbers(const Statement &statement)
{
    // Column numbers follow the SELECT list of rulesSql(); columns 0 and 6 (the texts) are left to
    // readTexts() so they can be read only for rules that are found.
    HighlightRow row;
    row.priority = statement.int64(1);
    row.nameDay = optionalNumber(statement, 2);
    row.dayCount = optionalNumber(statement, 3);
    row.weekCount = optionalNumber(statement, 4);
    row.bkColorSpec = optionalNumber(statement, 5);
    row.repeatDay = statement.int64(7);
    // Only repetitions count from the anchor date.
    if (row.repeatDay != 0)
        row.anchor = statement.text(8);
    row.entryPriority = statement.int64(9);
    row.ordinalCount = statement.int64(10); // Null (every other kind) reads as 0
    return row;
}

// The values of the placeholders for the user and the schemes shown.
QVariantList schemeParams(const Session &session)
{
    // The placeholder order of rulesSql(): the two UserPK values (the user's key and -1), Applied
    // = "Y", then the FMEO value, which is added only when the FMEO clause is in the SQL.
    const QString yes = QStringLiteral("Y");
    QVariantList params{session.user.key, -1, yes};
    if (!session.fmeoShown)
        params.append(yes);
    return params;
}

// The values of the month query's placeholders, in order.
QVariantList monthParams(const Session &session, int year, int month)
{
    QVariantList params = schemeParams(session);
    // Fills MonthCount IN (month, 0) and YearCount IN (year, 0), so a stored 0 matches any month
    // or year; for March 2024 the tail is 3, 0, 2024, 0.
    params << month << 0 << year << 0;
    return params;
}

// A stored month or year number; anything but a whole number (text, or a
// fraction) never equals one, just as in the month query.
std::optional<qint64> wholeNumber(const Statement &statement, int column)
{
    const QVariant value = statement.value(column);
    // Only a value the statement returns as a 64-bit integer is kept; anything else gives empty,
    // which matches() rejects.
    if (value.typeId() != QMetaType::LongLong)
        return std::nullopt;
    return value.toLongLong();
}

bool matches(const std::optional<qint64> &stored, int wanted)
{
    // An empty value never matches; 0 matches any wanted value. A monthCount of 0 passes every
    // month, 3 passes only March.
    return stored && (*stored == wanted || *stored == 0);
}

// The statement must still be on the row the numbers came from, which is why forMonth() calls this
// from inside add().
void readTexts(const Statement &statement, HighlightRow &row)
{
    row.schemeName = statement.text(0);
    row.description = statement.text(6);
}

} // namespace

// The unescaping is applied to the joined string; a rule "Payday" of scheme "Work" gives the
// unescaped form of "Payday [Work]".
QString HighlightRow::text() const
{
    return UnescapeText(description + QStringLiteral(" [") + schemeName + QLatin1Char(']'));
}

// Arguments go to DaysInMonth() as month, then year. A month that gives 0 days leaves
// m_firstOfMonth at 0, and addRule() then ignores every rule, so days() returns only plain strips.
MonthHighlights::MonthHighlights(int year, int month)
    : m_year(year)
    , m_month(month)
    , m_daysInMonth(DaysInMonth(month, year))
{
    if (m_daysInMonth > 0)
        m_firstOfMonth = QDate(year, month, 1).toJulianDay();
}

QDate MonthHighlights::repetitionAnchor(const HighlightRow &row)
{
    // A repeatDay of 0 means no repetition. The smallest qint64 is turned away because addRule()
    // negates negative steps and that value has no positive counterpart.
    if (row.repeatDay == 0 || row.repeatDay == std::numeric_limits<qint64>::min())
        return QDate();
    return RepeaterItems::anchorDate(row.anchor);
}

void MonthHighlights::add(HighlightRow row, const TextReader &textReader)
{
    const QDate anchor = repetitionAnchor(row);
    addRule(std::move(row), anchor, textReader);
}

void MonthHighlights::addRule(HighlightRow row, const QDate &anchor, const TextReader &textReader)
{
    if (m_daysInMonth == 0)
        return;
    // This row's index in m_found; it is set the first time one of its matches is the first in
    // some table, so rules that are never first are never stored.
    int rule = -1;
    const auto note = [&](Found &found, qint64 place) {
        // First come, first kept: rules arrive in priority order, so a table entry that is already
        // set belongs to an earlier rule and stays.
        if (found.isFound())
            return;
        if (rule < 0) {
            // The texts are filled before the row is copied into m_found; in forMonth() the reader
            // reads the statement's current row, so this must happen during this call.
            if (textReader)
                textReader(row);
            m_found.append(row);
            rule = int(m_found.size()) - 1;
        }
        found = Found{place, rule};
    };

    // Each rule or repetition takes an even place and its weekday matches take the odd place just
    // after it. For example, the third rule gets place 4, its weekday matches 5, and the next rule
    // starts at 6, so a day match of one rule beats its own weekday match but never a weekday
    // match of an earlier rule.
    const qint64 place = m_sequence * 2;
    ++m_sequence;
    // A k-th weekday rule returns here: its dayCount, weekCount and repetition fields are not
    // looked at.
    if (row.ordinalCount != 0) {
        // Its weekday names no "every such weekday" rule: only the one day
        // of this month that is the wanted occurrence is hit.
        const std::optional<int> day = row.nameDay && *row.nameDay >= 1 && *row.nameDay <= 7
            ? DayOfOrdinalWeekday(row.ordinalCount, int(*row.nameDay), m_month, m_year)
            : std::nullopt;
        if (day) {
            note(m_byDay[*day], place);
            note(m_byPlainDay[*day], place);
        }
        return;
    }
    // A day the month lacks (31 in April) is still recorded, but days() only walks the month's
    // real days, so it is never shown.
    if (row.dayCount && *row.dayCount >= 1 && *row.dayCount <= kDays) {
        const int day = int(*row.dayCount);
        note(m_byDay[day], place);
        // Both optionals must hold a stored 0; a missing nameDay or weekCount keeps the rule out
        // of the plain-day table.
        if (row.nameDay == 0 && row.weekCount == 0)
            note(m_byPlainDay[day], place);
    }
    // weekCount must be present. Week 0 means every such weekday, weeks 1..6 mean one week, and
    // any other value hits nothing.
    if (row.nameDay && *row.nameDay >= 1 && *row.nameDay <= 7 && row.weekCount) {
        const int weekday = int(*row.nameDay);
        const qint64 week = *row.weekCount;
        if (week == 0)
            note(m_byWeekday[weekday], place + 1);
        else if (week >= 1 && week <= 6)
            note(m_byWeekdayWeek[weekday][week], place + 1);
    }

    if (!anchor.isValid())
        return;
    // Repetitions run backwards from the anchor as well as forwards: the
    // day's distance from the anchor is a multiple of n.
    const qint64 step = row.repeatDay < 0 ? -row.repeatDay : row.repeatDay;
    const qint64 offset = m_firstOfMonth - anchor.toJulianDay(); // day 1's distance
    // C++ % keeps the sign of the left operand, hence the correction below. For example, with an
    // anchor of 10 March 2024, a step of 7 and April 2024: offset = 22, so -22 % 7 = -1, and
    // adding 7 gives 6, so the first day hit is 7 April (10 March + 28 days). With an anchor of 20
    // April in April: offset = -19, 19 % 7 = 5, so days 6, 13 and 20 are hit.
    qint64 firstIndex = (-offset) % step; // 0-based index of the first day hit
    if (firstIndex < 0)
        firstIndex += step;
    for (qint64 day = firstIndex + 1; day <= m_daysInMonth; day += step) {
        // Each repetition takes its own sequence number after its rule's, so it outranks every
        // rule added later; repetitions are only recorded by day and by plain day, never by
        // weekday.
        const qint64 repetition = m_sequence * 2;
        ++m_sequence;
        note(m_byDay[day], repetition);
        note(m_byPlainDay[day], repetition);
    }
}

QList<DayHighlightResult> MonthHighlights::days() const
{
    // All 31 entries start as the plain strip; entries past the month's end stay that way.
    QList<DayHighlightResult> days(kDays);
    // A rule's text is built once, and only for rules that are shown.
    QList<QString> texts(m_found.size());
    // A null entry in texts means the rule's text has not been built yet.
    const auto textOf = [this, &texts](int rule) -> const QString & {
        if (texts.at(rule).isNull())
            texts[rule] = m_found.at(rule).text();
        return texts.at(rule);
    };
    for (int day = 1; day <= m_daysInMonth; ++day) {
        // Both lookups are dereferenced unchecked, which relies on them giving a value for every
        // real day of the month.
        const int weekday = *WeekdayOfDate(day, m_month, m_year);
        const int week = *WeekOfMonth(day, m_month, m_year);
        // The order of this array is the order of the tool tip after the winner.
        const std::array<Found, 4> matches{m_byDay[day], m_byWeekdayWeek[weekday][week], m_byWeekday[weekday],
                                           m_byPlainDay[day]};
        const Found *winner = nullptr;
        for (const Found &match : matches) {
            // The strict < keeps the first entry in array order when two tables hold the same
            // place, for example the by-day and plain-day entries of one repetition.
            if (match.isFound() && (!winner || match.place < winner->place))
                winner = &match;
        }
        if (!winner)
            continue;

        DayHighlightResult &result = days[day - 1];
        // A winner with no stored colour keeps the plain background; the text colour is never
        // changed.
        if (const std::optional<qint64> colour = m_found.at(winner->rule).bkColorSpec)
            result.backColor = *colour;
        result.toolTip = textOf(winner->rule);
        // Duplicates are found by place, so one rule or repetition recorded in several tables at
        // the same place is listed only once.
        std::array<qint64, 4> listed{winner->place, -1, -1, -1};
        int count = 1;
        for (const Found &match : matches) {
            if (!match.isFound() || std::find(listed.begin(), listed.begin() + count, match.place) != listed.begin() + count)
                continue;
            listed[count++] = match.place;
            result.toolTip += toolTipSeparator() + textOf(match.rule);
        }
    }
    return days;
}

QList<DayHighlightResult> MonthHighlights::evaluate(const QList<HighlightRow> &rows, int year, int month)
{
    // The rows already carry their texts, so no TextReader is passed.
    MonthHighlights highlights(year, month);
    for (const HighlightRow &row : rows)
        highlights.add(row);
    return highlights.days();
}

// %1 is the optional FMEO clause, %2 the month filter and %3 extra columns, which land after
// OrdinalCount as columns 11 onwards.
QString MonthHighlights::rulesSql(bool fmeoShown, const QString &monthFilter, const QString &moreColumns)
{
    // The scheme must have rules for the month, so the outer join keeps no
    // rule-less scheme; rules of one scheme that tie on the sort keys come
    // in the order they were created.
    return QStringLiteral(
               "SELECT CalSetup.CalSetupName,CalSetup.Priority,CalEntry.NameDay,CalEntry.DayCount,"
               "CalEntry.WeekCount,CalEntry.BkColorSpec,CalEntry.Description,CalEntry.RepeatDay,"
               "CalEntry.YYYYMMDD,CalEntry.EntryPriority,CalEntry.OrdinalCount%3 "
               "FROM CalSetup LEFT JOIN CalEntry ON CalSetup.CalSetupPK = CalEntry.CalSetupPK "
               "WHERE CalSetup.UserPK IN (?,?) AND CalSetup.Applied=?%1"
               " AND %2 "
               "ORDER BY CalSetup.Priority,CalEntry.EntryPriority,CalEntry.CalEntryPK")
        .arg(fmeoShown ? QString() : QStringLiteral(" AND CalSetup.FMEO <> ?"), monthFilter, moreColumns);
}

QString MonthHighlights::monthSql(bool fmeoShown)
{
    return rulesSql(fmeoShown, QStringLiteral("CalEntry.MonthCount IN (?,?) AND CalEntry.YearCount IN (?,?)"),
                    QString());
}

// Each row's numbers and texts are read at once, unlike in forMonth().
bool MonthHighlights::query(Session &session, int year, int month, QList<HighlightRow> *rows)
{
    Statement statement(session.db, monthSql(session.fmeoShown), monthParams(session, year, month));
    while (statement.next()) {
        HighlightRow row = readNumbers(statement);
        readTexts(statement, row);
        rows->append(row);
    }
    return statement.isValid();
}

QList<DayHighlightResult> MonthHighlights::forMonth(Session &session, int year, int month)
{
    // A failed query throws away any partial result and returns 31 plain strips.
    Statement statement(session.db, monthSql(session.fmeoShown), monthParams(session, year, month));
    MonthHighlights highlights(year, month);
    // Valid only while the statement stays on the row that add() is given.
    const TextReader texts = [&statement](HighlightRow &row) { readTexts(statement, row); };
    while (statement.next())
        highlights.add(readNumbers(statement), texts);
    if (!statement.isValid())
        return QList<DayHighlightResult>(kDays);
    return highlights.days();
}

// ------------------------------------------------------------------ cache

QString MonthHighlightsCache::allMonthsSql(bool fmeoShown)
{
    // Rows with a NULL month or year are left out here, as IN never matches NULL in the month
    // query; the two columns come back as 11 and 12.
    return MonthHighlights::rulesSql(
        fmeoShown, QStringLiteral("CalEntry.MonthCount IS NOT NULL AND CalEntry.YearCount IS NOT NULL"),
        QStringLiteral(",CalEntry.MonthCount,CalEntry.YearCount"));
}

std::optional<MonthHighlightsCache::Stamp> MonthHighlightsCache::stampOf(Session &session)
{
    // With no handle there is no stamp, and forMonth() then answers with plain strips.
    sqlite3 *handle = session.db.handle();
    if (!handle)
        return std::nullopt;
    // Counts what other connections have written; the connection's own
    // writes are counted apart.
    Statement version(session.db, QStringLiteral("PRAGMA data_version"));
    if (!version.next())
        return std::nullopt;
    // The connection pointer and path tell databases apart; sqlite3_total_changes counts this
    // connection's own writes and data_version counts the writes of others.
    return Stamp{handle,           session.db.path(),
                 session.user.key, session.fmeoShown,
                 sqlite3_total_changes(handle), version.int64(0)};
}

// Clearing first keeps rules from an earlier load from mixing with the new ones.
bool MonthHighlightsCache::load(Session &session)
{
    m_rules.clear();
    Statement statement(session.db, allMonthsSql(session.fmeoShown), schemeParams(session));
    while (statement.next()) {
        Rule rule;
        rule.row = readNumbers(statement);
        readTexts(statement, rule.row);
        rule.monthCount = wholeNumber(statement, 11);
        rule.yearCount = wholeNumber(statement, 12);
        // The anchor date is parsed once here instead of once per month shown.
        rule.anchor = MonthHighlights::repetitionAnchor(rule.row);
        m_rules.append(std::move(rule));
    }
    return statement.isValid();
}

QList<DayHighlightResult> MonthHighlightsCache::forMonth(Session &session, int year, int month)
{
    // A missing stamp or a different stamp means the rules must be read again.
    const std::optional<Stamp> stamp = stampOf(session);
    if (!stamp || stamp != m_stamp) {
        // The stamp is dropped before loading, so a failed load is tried again on the next call
        // instead of being taken as current.
        m_stamp.reset();
        if (!stamp || !load(session)) {
            m_rules.clear();
            return QList<DayHighlightResult>(kDays);
        }
        m_stamp = stamp;
    }
    MonthHighlights highlights(year, month);
    // m_rules keeps the month query's ORDER BY, so the rules of each month still reach addRule()
    // in priority order.
    for (const Rule &rule : std::as_const(m_rules)) {
        if (matches(rule.monthCount, month) && matches(rule.yearCount, year))
            highlights.addRule(rule.row, rule.anchor, {});
    }
    return highlights.days();
}
