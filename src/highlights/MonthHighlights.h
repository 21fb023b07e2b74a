#pragma once

#include "StoredColor.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class Session;

// One rule of an applied scheme as the month query returns it. Number
// fields that are missing in the row stay empty: an empty field never
// matches, not even where 0 would.
struct HighlightRow
{
    QString schemeName; // stored form
    qint64 priority = 0;
    std::optional<qint64> nameDay;
    std::optional<qint64> dayCount;
    std::optional<qint64> weekCount;
    std::optional<qint64> bkColorSpec;
    QString description; // stored form
    qint64 repeatDay = 0;
    QString anchor; // yyyymmdd
    qint64 entryPriority = 0;
    // The k-th weekday of the month (1..4, or last) of weekday nameDay; 0
    // for every other kind.
    qint64 ordinalCount = 0;

    // What the tool tip shows for this rule: its description, then the
    // scheme's name in square brackets.
    QString text() const;
};

// How one day strip is painted.
struct DayHighlightResult
{
    qint64 foreColor = StoredColor::kStripFore;
    qint64 backColor = StoredColor::kStripBack;
    QString toolTip;

    bool operator==(const DayHighlightResult &) const = default;
};

// The day highlights of one month: which applied rules hit each day, the
// colour of the rule that wins and the texts of the rules found.
//
// The rules are added in query order (scheme priority, then rule order). A
// rule stands for itself and, when it repeats every n-th day, for each day
// of the month it reaches, in day order after the rule. A k-th weekday rule
// ("the 2nd Tuesday") stands for the one day of the month it names, like a
// repetition of that day. For a day D with
// weekday w and week k, four kinds of match are looked for, each finding
// only its first rule:
//   by day:          the rule (or repetition) for day D;
//   by weekday/week: a rule for weekday w in week k;
//   by weekday:      a rule for every weekday w (week 0);
//   by plain day:    a rule or repetition for day D that names neither a
//                    weekday nor a week.
// The earliest found wins the colour; the tool tip lists the winner's text
// and then, in the order above, the texts of the other matches, each rule
// once. A rule that matches by day and by weekday at once counts its day
// match first. Only the stored numbers decide: no text of a rule or scheme
// ever changes which days are hit.
class MonthHighlights
{
public:
    MonthHighlights(int year, int month);

    // Fills in a rule's texts. It is called only for rules found first for
    // some match, so most rules' texts are never read.
    using TextReader = std::function<void(HighlightRow &row)>;

    // Takes the next rule in query order.
    void add(HighlightRow row, const TextReader &textReader = {});

    // Days 1..31 (element 0 is day 1); days the month does not have keep
    // the plain strip.
    QList<DayHighlightResult> days() const;

    static QList<DayHighlightResult> evaluate(const QList<HighlightRow> &rows, int year, int month);

    // The applied rules of the session's user (and of shared schemes) that
    // can hit the month, hiding "For My Eyes Only" schemes unless they are
    // shown. False when the query failed (the rows read so far are kept).
    static bool query(Session &session, int year, int month, QList<HighlightRow> *rows);
    static QString monthSql(bool fmeoShown);

    // The query, evaluated as it is read; a failed query leaves every day
    // plain.
    static QList<DayHighlightResult> forMonth(Session &session, int year, int month);

    static QString toolTipSeparator() { return QStringLiteral(", \n"); }

private:
    friend class MonthHighlightsCache;

    // add() with the rule's anchor date already read (invalid: the rule
    // does not repeat, or its anchor is no date).
    void addRule(HighlightRow row, const QDate &anchor, const TextReader &textReader);
    // The anchor date a rule's repetitions count from, if it repeats.
    static QDate repetitionAnchor(const HighlightRow &row);
    static QString rulesSql(bool fmeoShown, const QString &monthFilter, const QString &moreColumns);

    // Where a match was found. Rules and repetitions are numbered in query
    // order; a match by day lies at the start of its rule, a match by
    // weekday just after it, so a rule matched both ways counts its day
    // match first.
    struct Found
    {
        qint64 place = -1; // -1: nothing found
        int rule = -1;     // index into m_found

        bool isFound() const { return place >= 0; }
    };

    int m_year = 0;
    int m_month = 0;
    int m_daysInMonth = 0;
    qint64 m_firstOfMonth = 0;
    qint64 m_sequence = 0;
    std::array<Found, 32> m_byDay{};
    std::array<Found, 32> m_byPlainDay{};
    std::array<Found, 8> m_byWeekday{};
    std::array<std::array<Found, 7>, 8> m_byWeekdayWeek{};
    // The rules found first for at least one match, with their texts.
    QList<HighlightRow> m_found;
};

// The month evaluation for a window that shows month after month. The
// applied rules of every month are read once and each month takes its own
// from memory, in the order the month query gives them. They are read again
// whenever what they were read from may have changed: another user,
// private schemes shown or hidden, or any write to the diary since (through
// this connection or any other).
class MonthHighlightsCache
{
public:
    // As MonthHighlights::forMonth.
    QList<DayHighlightResult> forMonth(Session &session, int year, int month);

    static QString allMonthsSql(bool fmeoShown);

private:
    struct Rule
    {
        HighlightRow row;
        // Only a stored whole number can match the month or the year.
        std::optional<qint64> monthCount;
        std::optional<qint64> yearCount;
        QDate anchor;
    };
    // What the rules were read from; equal stamps mean the same rules.
    struct Stamp
    {
        const void *connection = nullptr;
        QString path;
        qint64 user = 0;
        bool fmeoShown = false;
        qint64 ownChanges = 0;
        qint64 dataVersion = 0;

        bool operator==(const Stamp &) const = default;
    };

    static std::optional<Stamp> stampOf(Session &session);
    bool load(Session &session);

    std::optional<Stamp> m_stamp;
    QList<Rule> m_rules;
};
