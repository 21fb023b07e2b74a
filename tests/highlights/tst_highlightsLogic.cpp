/*
 * Qt Test suite for the calendar-highlight logic. It covers the repeater items that turn a date
 * and an item index into stored rule fields and back, and the month evaluation that colours 31 day
 * strips and joins their tool tips. It also covers the month query's order and filters, a month
 * cache that must agree with direct evaluation, and the scheme and rule save, load and delete
 * calls. Data-driven cases pair a _data function that adds columns and rows with a test function
 * that fetches them. Database cases insert into a fresh TestDiary logged in as the default user.
 * Expected months are written with Expect, where any day left unnamed must equal a default
 * DayHighlightResult.
 */
#include "CalendarSchemes.h"
#include "HighlightFixture.h"
#include "MonthHighlights.h"
#include "RepeaterItems.h"
#include "TestDiary.h"

#include <QtTest>

namespace {

// Indices of the first six repeater items, in the order texts() lists them. repeaterFields_data
// checks the fields each index yields for 5 March 2008.
const int kDate = 0;
const int kDayOfMonth = 1;
const int kDayOfYear = 2;
const int kWeekdayOfWeek = 3;
const int kWeekdayOfWeekOfMonth = 4;
const int kEveryWeekday = 5;
// Index of the "every n-th day" item. The rows below show index 6 for n = 3, 123 for n = 120 and
// 367 for n = 364.
int everyNth(int n) { return RepeaterItems::everyNthDayIndex(n); }
// The k-th weekday items after the documented 368: the date's numbered
// occurrence (when 1st to 4th) and its last one (when it is), monthly,
// then the same yearly.
const int kFirstOrdinal = RepeaterItems::kFirstOrdinal;

// Builds the expected tool tip when several rules fall on one day. The parts are joined with a
// comma and a newline, in the order the evaluation finds them.
QString tips(const QStringList &texts)
{
    return texts.join(QStringLiteral(", \n"));
}

// The expected strips of a month: days not named keep the plain strip.
struct Expect
{
    // Gives every listed day the same expected strip, with the first field fixed at 128. It
    // returns *this so that calls can chain. QMap::insert replaces, so a later on() for the same
    // day overrides an earlier one.
    Expect &on(const QList<int> &days, qint64 colour, const QString &toolTip)
    {
        for (int day : days)
            strips.insert(day, DayHighlightResult{128, colour, toolTip});
        return *this;
    }
    // Keyed by day of month, 1 to 31.
    QMap<int, DayHighlightResult> strips;
};

// Checks a month result against the expectation and fails on the first differing day, printing
// both colours in hex.
void compareMonth(const QList<DayHighlightResult> &actual, const Expect &expected)
{
    // Every month result has exactly 31 entries, even for 28-, 29- and 30-day months. Days a month
    // lacks must then stay default.
    QCOMPARE(actual.size(), 31);
    for (int day = 1; day <= 31; ++day) {
        // A day absent from the map must be a default-constructed result, meaning no highlight.
        const DayHighlightResult want = expected.strips.value(day, DayHighlightResult{});
        // Day d is stored at index d - 1.
        const DayHighlightResult &got = actual.at(day - 1);
        if (got == want)
            continue;
        QFAIL(qPrintable(QStringLiteral("day %1: got colour %2 tip \"%3\", expected colour %4 tip \"%5\"")
                             .arg(day)
                             .arg(got.backColor, 0, 16)
                             .arg(got.toolTip)
                             .arg(want.backColor, 0, 16)
                             .arg(want.toolTip)));
    }
}

// Builds a HighlightRow in memory, bypassing the database, for MonthHighlights::evaluate. Scheme
// "S" is fixed. The day number maps to dayCount, the weekday to nameDay and the week to weekCount.
// Passing std::nullopt leaves a number missing, which is distinct from 0. The colour defaults to
// kRed.
HighlightRow rawRow(std::optional<qint64> day, std::optional<qint64> weekday, std::optional<qint64> week,
                    const QString &text, std::optional<qint64> colour = kRed)
{
    HighlightRow row;
    row.schemeName = QStringLiteral("S");
    row.dayCount = day;
    row.nameDay = weekday;
    row.weekCount = week;
    row.description = text;
    row.bkColorSpec = colour;
    return row;
}

} // namespace

// Registers Expect with the meta-type system so it can be a QTest column type in addColumn and
// QFETCH.
Q_DECLARE_METATYPE(Expect)

class tst_highlightsLogic : public QObject
{
    Q_OBJECT

private slots:
    void repeaterFields_data();
    void repeaterFields();
    void repeaterTexts();
    void anchorText();
    void month_data();
    void month();
    void patternCharactersNeverHit();
    void structuredRows();
    void queryOrderAndFilters();
    void cachedMonths_data();
    void cachedMonths();
    void schemeStatements();
    void ruleStatements();
};

// Each row gives an item index, an anchor date, whether fields() returns a value, and the field
// list expected when it does.
void tst_highlightsLogic::repeaterFields_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QDate>("anchor");
    QTest::addColumn<bool>("chosen");
    // NameDay, DayCount, WeekCount, MonthCount, YearCount, RepeatDay (, OrdinalCount when not 0)
    QTest::addColumn<QList<int>>("fields");

    // 5 March 2008 is a Wednesday in the 2nd week (1 March is a Saturday).
    const QDate wed(2008, 3, 5);
    // "This date" stores the day, week, month and year but no weekday. 5 March 2008 gives day 5,
    // week 2, month 3, year 2008.
    QTest::newRow("this date") << 0 << wed << true << QList<int>{0, 5, 2, 3, 2008, 0};
    QTest::newRow("day of every month") << 1 << wed << true << QList<int>{0, 5, 0, 0, 0, 0};
    QTest::newRow("day of month every year") << 2 << wed << true << QList<int>{0, 5, 0, 3, 0, 0};
    // Weekdays are stored with Sunday as 1 and Monday as 2, so Wednesday is 4 (see rows "sunday in
    // the 6th week" and "last Monday").
    QTest::newRow("weekday of week") << 3 << wed << true << QList<int>{4, 0, 2, 0, 0, 0};
    QTest::newRow("weekday of week of month") << 4 << wed << true << QList<int>{4, 0, 2, 3, 0, 0};
    QTest::newRow("every weekday") << 5 << wed << true << QList<int>{4, 0, 0, 0, 0, 0};
    // The every-n-th kinds store only RepeatDay. Index 6 is a period of 3, so index i is a period
    // of i - 3.
    QTest::newRow("every 3rd day") << 6 << wed << true << QList<int>{0, 0, 0, 0, 0, 3};
    QTest::newRow("every 120th day") << 123 << wed << true << QList<int>{0, 0, 0, 0, 0, 120};
    QTest::newRow("every 364th day") << 367 << wed << true << QList<int>{0, 0, 0, 0, 0, 364};
    // Weeks start on Sunday, so with 1 March on a Saturday, Sunday 30 March opens week 6. Its
    // NameDay is 1.
    QTest::newRow("sunday in the 6th week") << 3 << QDate(2008, 3, 30) << true << QList<int>{1, 0, 6, 0, 0, 0};
    // A negative index chooses nothing.
    QTest::newRow("nothing chosen") << -1 << wed << false << QList<int>{};
    // A 1st Wednesday has two k-th weekday items: monthly with ordinal 1, then yearly, which also
    // stores month 3.
    QTest::newRow("1st Wednesday, monthly") << kFirstOrdinal << wed << true << QList<int>{4, 0, 0, 0, 0, 0, 1};
    QTest::newRow("1st Wednesday of March") << kFirstOrdinal + 1 << wed << true << QList<int>{4, 0, 0, 3, 0, 0, 1};
    const QDate may25(2026, 5, 25); // the 4th and the last Monday
    // 25 May 2026 is both the 4th and the last Monday. Its items are ordered 4th monthly, last
    // monthly, 4th yearly, last yearly, so +1 is last monthly and the ordinal -1 marks "last".
    QTest::newRow("last Monday, monthly") << kFirstOrdinal + 1 << may25 << true << QList<int>{2, 0, 0, 0, 0, 0, -1};
    QTest::newRow("last Monday of May") << kFirstOrdinal + 3 << may25 << true << QList<int>{2, 0, 0, 5, 0, 0, -1};
    // A 1st Wednesday has only two k-th weekday items, so kFirstOrdinal + 2 is out of range.
    QTest::newRow("past the list") << kFirstOrdinal + 2 << wed << false << QList<int>{};
    // With four items, kFirstOrdinal + 4 is out of range.
    QTest::newRow("past a longer list") << kFirstOrdinal + 4 << may25 << false << QList<int>{};
    // An invalid anchor chooses nothing even for an index that exists.
    QTest::newRow("no date") << 1 << QDate() << false << QList<int>{};
}

// Compares the stored fields in a fixed order. It appends ordinalCount only when it is nonzero, so
// the six-field rows cover every other kind.
void tst_highlightsLogic::repeaterFields()
{
    QFETCH(int, index);
    QFETCH(QDate, anchor);
    QFETCH(bool, chosen);
    QFETCH(QList<int>, fields);
    const std::optional<RuleFields> f = RepeaterItems::fields(index, anchor);
    QCOMPARE(f.has_value(), chosen);
    if (!chosen)
        return;
    // Same order as the column comment above: NameDay, DayCount, WeekCount, MonthCount, YearCount,
    // RepeatDay.
    QList<int> stored{f->nameDay, f->dayCount, f->weekCount, f->monthCount, f->yearCount, f->repeatDay};
    if (f->ordinalCount != 0)
        stored.append(f->ordinalCount);
    QCOMPARE(stored, fields);
    // A stored k-th weekday rule finds its item again; no other kind does.
    QCOMPARE(RepeaterItems::ordinalIndexOf(*f, anchor), f->ordinalCount != 0 ? index : -1);
}

// Checks the item texts in US English, their count, and that a different locale changes the names.
void tst_highlightsLogic::repeaterTexts()
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QStringList items = RepeaterItems::texts(QDate(2008, 3, 5), english);
    // The 368 documented items, then the k-th weekday items of a 1st Wednesday.
    QCOMPARE(items.size(), 370);
    // count() must agree with the size of texts() for the same anchor.
    QCOMPARE(RepeaterItems::count(QDate(2008, 3, 5)), 370);
    QCOMPARE(items.mid(0, 8),
             (QStringList{"2008 Mar 05 [This Date]", "5th Day of Every Month", "5th March, Every Year",
                          "Wednesdays, 2nd Week, Every Month", "Wednesdays, 2nd Week, March", "All Wednesdays",
                          "This Date and Every 3rd day", "This Date and Every 4th day"}));
    // English ordinal suffixes: 11 takes "th" like all the teens, while 21 takes "st".
    QCOMPARE(items.at(everyNth(11)), QStringLiteral("This Date and Every 11th day"));
    QCOMPARE(items.at(everyNth(21)), QStringLiteral("This Date and Every 21st day"));
    QCOMPARE(items.at(everyNth(112)), QStringLiteral("This Date and Every 112th day"));
    // Index 367 is the last fixed item. Periods 3 to 364 fill indices 6 to 367, which with the six
    // date items makes the 368 fixed items.
    QCOMPARE(items.at(367), QStringLiteral("This Date and Every 364th day"));
    QCOMPARE(items.mid(368), (QStringList{"1st Wednesday of Every Month", "1st Wednesday of March, Every Year"}));
    // 26 November 2026 is both the 4th and the last Thursday, so it has four k-th weekday items,
    // in the same order as the rows above.
    QCOMPARE(RepeaterItems::texts(QDate(2026, 11, 26), english).mid(368),
             (QStringList{"4th Thursday of Every Month", "Last Thursday of Every Month",
                          "4th Thursday of November, Every Year", "Last Thursday of November, Every Year"}));
    // The fifth Tuesday of March 2026 is only the last.
    QCOMPARE(RepeaterItems::texts(QDate(2026, 3, 31), english).mid(368),
             (QStringList{"Last Tuesday of Every Month", "Last Tuesday of March, Every Year"}));

    // 1 January 2007 is a Monday in week 1, so every week-based item names week 1.
    const QStringList first = RepeaterItems::texts(QDate(2007, 1, 1), english);
    QCOMPARE(first.mid(0, 6),
             (QStringList{"2007 Jan 01 [This Date]", "1st Day of Every Month", "1st January, Every Year",
                          "Mondays, 1st Week, Every Month", "Mondays, 1st Week, January", "All Mondays"}));
    // Names follow the language given.
    const QStringList french = RepeaterItems::texts(QDate(2008, 3, 5), QLocale(QLocale::French, QLocale::France));
    // Item 5 is "All <weekday>". QLocale::dayName counts Monday as 1, so dayName(3) is the French
    // Wednesday.
    QVERIFY(french.at(5).contains(QLocale(QLocale::French).dayName(3)));
    // An invalid date gives no items. This call uses the default locale argument.
    QVERIFY(RepeaterItems::texts(QDate()).isEmpty());
}

// Anchors are stored as yyyyMMdd text. anchorDate rejects impossible dates such as 29 February
// 2007, non-digits, and empty text.
void tst_highlightsLogic::anchorText()
{
    QCOMPARE(RepeaterItems::anchorText(QDate(2008, 3, 5)), QStringLiteral("20080305"));
    QCOMPARE(RepeaterItems::anchorDate(QStringLiteral("20080229")), QDate(2008, 2, 29));
    QVERIFY(!RepeaterItems::anchorDate(QStringLiteral("20070229")).isValid());
    QVERIFY(!RepeaterItems::anchorDate(QStringLiteral("2008xx05")).isValid());
    QVERIFY(!RepeaterItems::anchorDate(QString()).isValid());
}

// Each row inserts schemes and rules, evaluates one month with private schemes shown or hidden,
// and compares all 31 strips.
void tst_highlightsLogic::month_data()
{
    QTest::addColumn<QList<SchemeSpec>>("schemes");
    QTest::addColumn<QList<RuleSpec>>("rules");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<bool>("fmeoShown");
    QTest::addColumn<Expect>("expected");

    // March 2008 begins on a Saturday: weeks 1 (1), 2 (2-8), 3 (9-15),
    // 4 (16-22), 5 (23-29), 6 (30-31); its Wednesdays are 5, 12, 19, 26.
    const QDate wed5(2008, 3, 5);
    // SchemeSpec is name and priority, optionally then applied, private, and owner. The rows use
    // owner -1 for shared and 2 for another user. RuleSpec is scheme index, repeater index,
    // anchor, colour and text.
    const SchemeSpec family{QStringLiteral("Family"), 1};
    const QList<SchemeSpec> one{family};

    // Nothing stored leaves every strip plain.
    QTest::newRow("no schemes") << QList<SchemeSpec>{} << QList<RuleSpec>{} << 2008 << 3 << false << Expect();
    // A day-of-year rule for April does not show in March.
    QTest::newRow("no rule for the month")
        << one << QList<RuleSpec>{{0, kDayOfYear, QDate(2008, 4, 5), kRed, "April fifth"}} << 2008 << 3 << false
        << Expect();
    // Rules of a scheme that is not applied are ignored.
    QTest::newRow("not applied")
        << QList<SchemeSpec>{{"Off", 1, false}} << QList<RuleSpec>{{0, kDayOfMonth, wed5, kRed, "Fifth"}} << 2008 << 3
        << false << Expect();
    // A private scheme's rules show only when the session's fmeoShown is true, as the next row
    // shows.
    QTest::newRow("private scheme hidden")
        << QList<SchemeSpec>{{"Secret", 1, true, true}} << QList<RuleSpec>{{0, kDayOfMonth, wed5, kRed, "Fifth"}}
        << 2008 << 3 << false << Expect();
    // The tool tip is the rule text followed by the scheme name in brackets.
    QTest::newRow("private scheme shown")
        << QList<SchemeSpec>{{"Secret", 1, true, true}} << QList<RuleSpec>{{0, kDayOfMonth, wed5, kRed, "Fifth"}}
        << 2008 << 3 << true << Expect().on({5}, kRed, "Fifth [Secret]");
    // A scheme owned by -1 is shared and counts for the logged-in user. A scheme owned by user 2
    // is skipped.
    QTest::newRow("shared scheme counts, another user's does not")
        << QList<SchemeSpec>{{"Shared", 2, true, false, -1}, {"Theirs", 1, true, false, 2}}
        << QList<RuleSpec>{{0, kDayOfMonth, wed5, kRed, "Fifth"}, {1, kDayOfMonth, QDate(2008, 3, 6), kGreen, "Sixth"}}
        << 2008 << 3 << false << Expect().on({5}, kRed, "Fifth [Shared]");

    // The scheme with the smaller priority wins whichever was stored first.
    QTest::newRow("priority decides between patterns")
        << QList<SchemeSpec>{{"Later", 2}, {"Club", 1}}
        << QList<RuleSpec>{{0, kDayOfMonth, wed5, kRed, "Fifth"}, {1, kEveryWeekday, wed5, kGreen, "Club night"}}
        << 2008 << 3 << false
        << Expect()
               .on({12, 19, 26}, kGreen, "Club night [Club]")
               .on({5}, kGreen, tips({"Club night [Club]", "Fifth [Later]"}));
    // When two rules share the same pattern for a day, only the first in query order is listed.
    // Scheme A sorts before B, and "First" was stored before "Again", so neither "Second" nor
    // "Again" appears.
    QTest::newRow("same pattern: only the first is found")
        << QList<SchemeSpec>{{"A", 1}, {"B", 2}}
        << QList<RuleSpec>{{1, kDayOfMonth, wed5, kGreen, "Second"},
                           {0, kDayOfMonth, wed5, kRed, "First"},
                           {0, kDayOfMonth, wed5, kBlue, "Again"}}
        << 2008 << 3 << false << Expect().on({5}, kRed, "First [A]");
    // Within one scheme, the first stored rule gives the colour and leads the tool tip. The next
    // row swaps the storing order and so the colour of day 5.
    QTest::newRow("one scheme: the rule stored first wins")
        << one
        << QList<RuleSpec>{{0, kEveryWeekday, wed5, kGreen, "Wednesday"}, {0, kDayOfMonth, wed5, kRed, "Fifth"}}
        << 2008 << 3 << false
        << Expect()
               .on({12, 19, 26}, kGreen, "Wednesday [Family]")
               .on({5}, kGreen, tips({"Wednesday [Family]", "Fifth [Family]"}));
    QTest::newRow("one scheme: day rule stored first")
        << one
        << QList<RuleSpec>{{0, kDayOfMonth, wed5, kRed, "Fifth"}, {0, kEveryWeekday, wed5, kGreen, "Wednesday"}}
        << 2008 << 3 << false
        << Expect()
               .on({12, 19, 26}, kGreen, "Wednesday [Family]")
               .on({5}, kRed, tips({"Fifth [Family]", "Wednesday [Family]"}));
    // The tool tip follows scheme priority, which here matches the kinds in the row name. A, with
    // priority 1, colours day 5 red.
    QTest::newRow("day wins, then weekday of week, then every weekday")
        << QList<SchemeSpec>{{"A", 1}, {"B", 2}, {"C", 3}}
        << QList<RuleSpec>{{2, kEveryWeekday, wed5, kGreen, "Wednesdays"},
                           {1, kWeekdayOfWeek, wed5, kBlue, "Second Wed"},
                           {0, kDayOfMonth, wed5, kRed, "Fifth"}}
        << 2008 << 3 << false
        << Expect()
               .on({12, 19, 26}, kGreen, "Wednesdays [C]")
               .on({5}, kRed, tips({"Fifth [A]", "Second Wed [B]", "Wednesdays [C]"}));
    // C has the smallest priority, so its Wednesdays colour day 5 green. The rest follow in search
    // order. The pills run every 3rd day from 2 March: 2, 5, 8, ..., 29, sharing 5 and 26 with the
    // Wednesdays.
    QTest::newRow("four patterns, winner first then in search order")
        << QList<SchemeSpec>{{"A", 2}, {"B", 3}, {"C", 1}, {"D", 4}}
        << QList<RuleSpec>{{0, kDate, wed5, kRed, "Date"},
                           {1, kWeekdayOfWeek, wed5, kBlue, "Second Wed"},
                           {2, kEveryWeekday, wed5, kGreen, "Wednesdays"},
                           {3, everyNth(3), QDate(2008, 3, 2), kYellow, "Pills"}}
        << 2008 << 3 << false
        << Expect()
               .on({2, 8, 11, 14, 17, 20, 23, 29}, kYellow, "Pills [D]")
               .on({12, 19}, kGreen, "Wednesdays [C]")
               .on({26}, kGreen, tips({"Wednesdays [C]", "Pills [D]"}))
               .on({5}, kGreen, tips({"Wednesdays [C]", "Date [A]", "Second Wed [B]", "Pills [D]"}));
    // A day-of-month rule is itself a plain-day match, so a later
    // repetition on that day is not listed; a date rule names its week.
    QTest::newRow("plain-day match: day of month hides a repetition")
        << QList<SchemeSpec>{{"A", 1}, {"B", 2}}
        << QList<RuleSpec>{{0, kDayOfMonth, QDate(2008, 3, 10), kRed, "Dentist"},
                           {1, everyNth(3), QDate(2008, 3, 10), kGreen, "Pills"}}
        << 2008 << 3 << false
        << Expect()
               .on({1, 4, 7, 13, 16, 19, 22, 25, 28, 31}, kGreen, "Pills [B]")
               .on({10}, kRed, "Dentist [A]");
    // Every 3rd day from 10 March also reaches back to 7, 4 and 1, and on to 31. Unlike the
    // day-of-month row above, the date rule lets the repetition on day 10 be listed.
    QTest::newRow("plain-day match: a date rule lists the repetition")
        << QList<SchemeSpec>{{"A", 1}, {"B", 2}}
        << QList<RuleSpec>{{0, kDate, QDate(2008, 3, 10), kRed, "Dentist"},
                           {1, everyNth(3), QDate(2008, 3, 10), kGreen, "Pills"}}
        << 2008 << 3 << false
        << Expect()
               .on({1, 4, 7, 13, 16, 19, 22, 25, 28, 31}, kGreen, "Pills [B]")
               .on({10}, kRed, tips({"Dentist [A]", "Pills [B]"}));

    // A date rule matches only its own year, month and day.
    QTest::newRow("this date, in its month")
        << one << QList<RuleSpec>{{0, kDate, wed5, kRed, "Once"}} << 2008 << 3 << false
        << Expect().on({5}, kRed, "Once [Family]");
    QTest::newRow("this date, a year later")
        << one << QList<RuleSpec>{{0, kDate, wed5, kRed, "Once"}} << 2009 << 3 << false << Expect();
    QTest::newRow("this date, next month")
        << one << QList<RuleSpec>{{0, kDate, wed5, kRed, "Once"}} << 2008 << 4 << false << Expect();
    // A day-of-year rule matches the same day and month in any year.
    QTest::newRow("day of month every year")
        << one << QList<RuleSpec>{{0, kDayOfYear, wed5, kRed, "Yearly"}} << 2011 << 3 << false
        << Expect().on({5}, kRed, "Yearly [Family]");
    QTest::newRow("day of month every year, other month")
        << one << QList<RuleSpec>{{0, kDayOfYear, wed5, kRed, "Yearly"}} << 2011 << 4 << false << Expect();
    // 1 March 2009 is a Sunday, so its 2nd week runs 8-14.
    QTest::newRow("weekday of week of month, next year")
        << one << QList<RuleSpec>{{0, kWeekdayOfWeekOfMonth, wed5, kRed, "AGM"}} << 2009 << 3 << false
        << Expect().on({11}, kRed, "AGM [Family]");
    // The stored month 3 keeps the rule out of April.
    QTest::newRow("weekday of week of month, other month")
        << one << QList<RuleSpec>{{0, kWeekdayOfWeekOfMonth, wed5, kRed, "AGM"}} << 2009 << 4 << false << Expect();
    // An every-weekday rule hits each Wednesday of the month.
    QTest::newRow("every weekday")
        << one << QList<RuleSpec>{{0, kEveryWeekday, wed5, kRed, "Gym"}} << 2008 << 3 << false
        << Expect().on({5, 12, 19, 26}, kRed, "Gym [Family]");
    // The trailing 1 marks the rule as an exclude rule. Per this row, it colours its day just as
    // an include rule does.
    QTest::newRow("exclude colours like include")
        << one << QList<RuleSpec>{{0, kDayOfMonth, wed5, kRed, "Fifth", 1}} << 2008 << 3 << false
        << Expect().on({5}, kRed, "Fifth [Family]");

    // Weeks begin on Sunday: the first Wednesday of March 2008 is in week 2.
    QTest::newRow("week counts Sundays: April")
        << one << QList<RuleSpec>{{0, kWeekdayOfWeek, wed5, kRed, "Club"}} << 2008 << 4 << false
        << Expect().on({9}, kRed, "Club [Family]");
    // May 2008 starts on a Thursday: week 1 is 1 to 3 and week 2 is 4 to 10, so Wednesday 7. In
    // April (from Tuesday 1), week 2 is 6 to 12, so Wednesday 9.
    QTest::newRow("week counts Sundays: May")
        << one << QList<RuleSpec>{{0, kWeekdayOfWeek, wed5, kRed, "Club"}} << 2008 << 5 << false
        << Expect().on({7}, kRed, "Club [Family]");
    // 2 January 2008 is a Wednesday in week 1. March 2008's week 1 is Saturday 1 alone, so nothing
    // matches.
    QTest::newRow("no Wednesday in week 1 of March")
        << one << QList<RuleSpec>{{0, kWeekdayOfWeek, QDate(2008, 1, 2), kRed, "Club"}} << 2008 << 3 << false
        << Expect();
    // May 2008's week 1 runs Thursday 1 to Saturday 3, which holds no Wednesday.
    QTest::newRow("no Wednesday in week 1 of May")
        << one << QList<RuleSpec>{{0, kWeekdayOfWeek, QDate(2008, 1, 2), kRed, "Club"}} << 2008 << 5 << false
        << Expect();
    // 26 March 2008 is in week 5. April 2008's week 5 runs 27 to 30, holding Wednesday 30.
    QTest::newRow("5th week: April has a Wednesday in it")
        << one << QList<RuleSpec>{{0, kWeekdayOfWeek, QDate(2008, 3, 26), kRed, "Late"}} << 2008 << 4 << false
        << Expect().on({30}, kRed, "Late [Family]");
    // June 2008 starts on a Sunday, so its week 5 is just 29 and 30, Sunday and Monday.
    QTest::newRow("5th week: June has none")
        << one << QList<RuleSpec>{{0, kWeekdayOfWeek, QDate(2008, 3, 26), kRed, "Late"}} << 2008 << 6 << false
        << Expect();
    // August 2008 starts on a Friday: weeks 1 to 2, 3 to 9, ..., 24 to 30, then week 6 is Sunday
    // 31 alone.
    QTest::newRow("6th week: August 2008 ends on one")
        << one << QList<RuleSpec>{{0, kWeekdayOfWeek, QDate(2008, 3, 30), kRed, "Last"}} << 2008 << 8 << false
        << Expect().on({31}, kRed, "Last [Family]");
    // May 2008 ends its fifth week on Saturday 31, leaving no week 6.
    QTest::newRow("6th week: May 2008 has none")
        << one << QList<RuleSpec>{{0, kWeekdayOfWeek, QDate(2008, 3, 30), kRed, "Last"}} << 2008 << 5 << false
        << Expect();

    // Day 29 matches February only in a leap year.
    QTest::newRow("29th in a leap February")
        << one << QList<RuleSpec>{{0, kDayOfMonth, QDate(2008, 2, 29), kRed, "Late"}} << 2008 << 2 << false
        << Expect().on({29}, kRed, "Late [Family]");
    QTest::newRow("29th in a common February")
        << one << QList<RuleSpec>{{0, kDayOfMonth, QDate(2008, 2, 29), kRed, "Late"}} << 2009 << 2 << false
        << Expect();
    // A 31st-day rule gives nothing in a 30-day month rather than moving to another day.
    QTest::newRow("31st in a 30-day month")
        << one << QList<RuleSpec>{{0, kDayOfMonth, QDate(2008, 3, 31), kRed, "End"}} << 2008 << 4 << false
        << Expect();

    // Counting 28 and 29 February, three days after 27 February is 1 March. From there the hits
    // run 4, 7, ..., 31.
    QTest::newRow("every 3rd day across the leap day")
        << one << QList<RuleSpec>{{0, everyNth(3), QDate(2008, 2, 27), kRed, "Pills"}} << 2008 << 3 << false
        << Expect().on({1, 4, 7, 10, 13, 16, 19, 22, 25, 28, 31}, kRed, "Pills [Family]");
    // Repetitions also run backwards from the anchor: 10, 7, 4 and 1 March, then 27 February (leap
    // year) and down by 3 to the 3rd.
    QTest::newRow("every 3rd day, month before the anchor")
        << one << QList<RuleSpec>{{0, everyNth(3), QDate(2008, 3, 10), kRed, "Pills"}} << 2008 << 2 << false
        << Expect().on({3, 6, 9, 12, 15, 18, 21, 24, 27}, kRed, "Pills [Family]");
    // The k-th weekday kinds name one day of each month, counted by the
    // weekday's occurrences, not by Sunday-based weeks. January 2027
    // begins on a Friday: its Tuesdays are 5, 12, 19 and 26.
    const QDate jan12(2027, 1, 12);
    // 12 January 2027 is the 2nd Tuesday but not the last, so kFirstOrdinal is "2nd Tuesday of
    // Every Month".
    QTest::newRow("2nd Tuesday of every month")
        << one << QList<RuleSpec>{{0, kFirstOrdinal, jan12, kRed, "Book club"}} << 2027 << 1 << false
        << Expect().on({12}, kRed, "Book club [Family]");
    // February 2027 starts on a Monday, so its Tuesdays are 2 and 9 and the 2nd is the 9th.
    QTest::newRow("2nd Tuesday of every month, February")
        << one << QList<RuleSpec>{{0, kFirstOrdinal, jan12, kRed, "Book club"}} << 2027 << 2 << false
        << Expect().on({9}, kRed, "Book club [Family]");
    // Club has the smaller priority, so the book club colours day 12 red and leads its tool tip.
    // The other Tuesdays stay green.
    QTest::newRow("2nd Tuesday and every Tuesday")
        << QList<SchemeSpec>{{"Weekly", 2}, {"Club", 1}}
        << QList<RuleSpec>{{0, kEveryWeekday, jan12, kGreen, "Gym"}, {1, kFirstOrdinal, jan12, kRed, "Book club"}}
        << 2027 << 1 << false
        << Expect()
               .on({5, 19, 26}, kGreen, "Gym [Weekly]")
               .on({12}, kRed, tips({"Book club [Club]", "Gym [Weekly]"}));
    const QDate may25(2026, 5, 25);
    // kFirstOrdinal + 3 for 25 May 2026 is "last Monday of May, every year", following the item
    // order shown in repeaterFields_data.
    QTest::newRow("last Monday of May")
        << one << QList<RuleSpec>{{0, kFirstOrdinal + 3, may25, kRed, "Holiday"}} << 2026 << 5 << false
        << Expect().on({25}, kRed, "Holiday [Family]");
    // May 2027 starts on a Saturday, with Mondays 3 to 31. "Last" picks the fifth Monday, not the
    // 4th.
    QTest::newRow("last Monday of May, a fifth Monday")
        << one << QList<RuleSpec>{{0, kFirstOrdinal + 3, may25, kRed, "Holiday"}} << 2027 << 5 << false
        << Expect().on({31}, kRed, "Holiday [Family]");
    QTest::newRow("last Monday of May, not June")
        << one << QList<RuleSpec>{{0, kFirstOrdinal + 3, may25, kRed, "Holiday"}} << 2026 << 6 << false << Expect();
    // 28 November 2024 is the 4th and last Thursday, and +2 is the yearly 4th. November 2026's
    // Thursdays are 5, 12, 19 and 26.
    QTest::newRow("4th Thursday of November")
        << one << QList<RuleSpec>{{0, kFirstOrdinal + 2, QDate(2024, 11, 28), kRed, "Thanksgiving"}} << 2026 << 11
        << false << Expect().on({26}, kRed, "Thanksgiving [Family]");
    // March 2026 has five Tuesdays (3 .. 31).
    QTest::newRow("4th Tuesday, a month with five")
        << one << QList<RuleSpec>{{0, kFirstOrdinal, QDate(2026, 3, 24), kRed, "Fourth"}} << 2026 << 3 << false
        << Expect().on({24}, kRed, "Fourth [Family]");
    // 31 March 2026 is only the last Tuesday, so kFirstOrdinal is the monthly "last". It matches
    // 31, not the 4th Tuesday of the row above.
    QTest::newRow("last Tuesday, a month with five")
        << one << QList<RuleSpec>{{0, kFirstOrdinal, QDate(2026, 3, 31), kRed, "Last"}} << 2026 << 3 << false
        << Expect().on({31}, kRed, "Last [Family]");

    // 4 March 2009 is 364 days, or 26 fortnights, after 5 March 2008. The hits are therefore 4 and
    // 18.
    QTest::newRow("every 14th day, a year on")
        << one << QList<RuleSpec>{{0, everyNth(14), QDate(2008, 3, 5), kRed, "Bins"}} << 2009 << 3 << false
        << Expect().on({4, 18}, kRed, "Bins [Family]");
}

// Runs one month_data row against a fresh diary.
void tst_highlightsLogic::month()
{
    QFETCH(QList<SchemeSpec>, schemes);
    QFETCH(QList<RuleSpec>, rules);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(bool, fmeoShown);
    QFETCH(Expect, expected);

    TestDiary diary;
    diary.loginDefaultUser();
    // The private-scheme switch must be set before evaluation, since it filters which schemes
    // count.
    diary.session.fmeoShown = fmeoShown;
    QVERIFY(insertAll(diary.db, schemes, rules));
    compareMonth(MonthHighlights::forMonth(diary.session, year, month), expected);
}

// Scheme names and rule texts are built from brackets, braces, bars and digits.
void tst_highlightsLogic::patternCharactersNeverHit()
{
    // Texts that look like the stored day patterns change only the tool
    // tip, never the days or the colour.
    TestDiary diary;
    diary.loginDefaultUser();
    // The schemes are named "5" and "{4|0}". Each rule text is given back unchanged with the
    // scheme name appended.
    QVERIFY(insertAll(diary.db,
                      {{QStringLiteral("5"), 1}, {QStringLiteral("{4|0}"), 2}},
                      {{0, kDayOfMonth, QDate(2008, 3, 7), kRed, QStringLiteral("[12] {4|2} | } ]")},
                       {1, kDate, QDate(2008, 3, 20), kGreen, QStringLiteral("It's [5]{0|0}(255)$#x#$")}}));
    compareMonth(MonthHighlights::forMonth(diary.session, 2008, 3),
                 Expect()
                     .on({7}, kRed, QStringLiteral("[12] {4|2} | } ] [5]"))
                     .on({20}, kGreen, QStringLiteral("It's [5]{0|0}(255)$#x#$ [{4|0}]")));
}

// Calls MonthHighlights::evaluate directly on in-memory rows, so missing numbers and raw anchors
// can be tested.
void tst_highlightsLogic::structuredRows()
{
    const auto text = [](const QList<DayHighlightResult> &days, int day) { return days.at(day - 1).toolTip; };

    // Missing numbers never match, not even as 0: a rule without a weekday
    // is no plain-day match, so the repetition on its day is listed too.
    HighlightRow pills = rawRow(0, 0, 0, "pills", kBlue);
    // With anchor 3 March and period 3, the pills fall on 3, 6, 9, and so on.
    pills.repeatDay = 3;
    pills.anchor = QStringLiteral("20080303");
    // "no day" has weekday 4 (Wednesday) and matches 5 March. "no weekday" matches day 6, where
    // the pills are listed as well.
    QList<HighlightRow> rows{rawRow(std::nullopt, 4, 0, "no day"), rawRow(6, std::nullopt, 0, "no weekday"),
                             rawRow(0, 4, std::nullopt, "no week"), pills};
    QList<DayHighlightResult> days = MonthHighlights::evaluate(rows, 2008, 3);
    QCOMPARE(text(days, 5), QStringLiteral("no day [S]"));
    QCOMPARE(text(days, 6), tips({"no weekday [S]", "pills [S]"}));
    QCOMPARE(text(days, 9), QStringLiteral("pills [S]"));
    // Day 5 keeps rawRow's default red, and day 9, reached only by the pills, is blue.
    QCOMPARE(days.at(4).backColor, kRed);
    QCOMPARE(days.at(8).backColor, kBlue);

    // A rule that names a day and a weekday is found twice on that day, its
    // day match first.
    rows = {rawRow(12, 4, 0, "both")};
    // 12 March 2008 is a Wednesday, so the rule matches by day and again by weekday.
    days = MonthHighlights::evaluate(rows, 2008, 3);
    QCOMPARE(text(days, 12), tips({"both [S]", "both [S]"}));
    QCOMPARE(text(days, 19), QStringLiteral("both [S]"));

    // A rule without a colour names the day but leaves its background.
    rows = {rawRow(6, 0, 0, "pale", std::nullopt)};
    // The strip takes this fixed grey when the rule has no colour.
    days = MonthHighlights::evaluate(rows, 2008, 3);
    QCOMPARE(days.at(5).backColor, qint64(0xE0E0E0));
    QCOMPARE(text(days, 6), QStringLiteral("pale [S]"));

    // A repetition whose anchor is no date repeats nothing; the rule's own
    // numbers still count.
    HighlightRow broken = rawRow(0, 0, 0, "broken");
    broken.repeatDay = 3;
    broken.anchor = QStringLiteral("20070229");
    // With no valid anchor, and its own numbers all 0, the rule matches no day at all.
    days = MonthHighlights::evaluate({broken}, 2007, 3);
    for (const DayHighlightResult &day : days)
        QCOMPARE(day, DayHighlightResult{});

    // The rule comes before its own repetitions.
    HighlightRow repeating = rawRow(9, 0, 0, "own", kBlue);
    // Every 4th day from 1 March gives 1, 5, 9, ...
    repeating.repeatDay = 4;
    repeating.anchor = QStringLiteral("20080301");
    HighlightRow other = rawRow(9, 0, 0, "other", kGreen);
    // On day 9, the rule's own day match hides both its repetition and the later "other" rule with
    // the same day, so green never shows.
    days = MonthHighlights::evaluate({repeating, other}, 2008, 3);
    QCOMPARE(text(days, 9), QStringLiteral("own [S]"));
    QCOMPARE(text(days, 5), QStringLiteral("own [S]"));
    QCOMPARE(days.at(8).backColor, kBlue);

    // The apostrophe marker is decoded in the joined text.
    HighlightRow escaped = rawRow(3, 0, 0, EscapeText("Mum's day"));
    // EscapeText stores the apostrophe as a marker, and evaluate turns it back in both the rule
    // text and the scheme name.
    escaped.schemeName = EscapeText("Family's");
    days = MonthHighlights::evaluate({escaped}, 2008, 3);
    QCOMPARE(text(days, 3), QStringLiteral("Mum's day [Family's]"));
}

// Checks the rows the month query returns, their order, and what happens after deleting a scheme
// or dropping the rule table.
void tst_highlightsLogic::queryOrderAndFilters()
{
    TestDiary diary;
    diary.loginDefaultUser();
    const QDate wed5(2008, 3, 5);
    // insertScheme and insertRule take explicit keys, so the ordering by key can be tested.
    QVERIFY(insertScheme(diary.db, 1, {"First", 1}));
    QVERIFY(insertScheme(diary.db, 2, {"Second", 2}));
    // Rules of one scheme that tie on their order come by key, whatever
    // order they were written in.
    QVERIFY(insertRule(diary.db, 9, 1, {0, kDayOfMonth, wed5, kRed, "Nine"}));
    // Key 3 is written after key 9 but must still come first.
    QVERIFY(insertRule(diary.db, 3, 1, {0, kDayOfMonth, wed5, kGreen, "Three"}));
    QVERIFY(insertRule(diary.db, 1, 2, {1, kDayOfMonth, wed5, kBlue, "One"}));
    // This April day-of-year rule must be filtered out of March.
    QVERIFY(insertRule(diary.db, 4, 1, {0, kDayOfYear, QDate(2008, 4, 1), kBlue, "April"}));
    // A stored rule order comes before the key.
    QVERIFY(insertRule(diary.db, 20, 1, {0, kEveryWeekday, wed5, kYellow, "Wed"}));
    // Setting the rule's order to -1 puts it ahead of keys 3 and 9 in its scheme.
    QVERIFY(diary.db.execute(QStringLiteral("UPDATE CalEntry SET EntryPriority = -1 WHERE CalEntryPK = 20")));

    QList<HighlightRow> rows;
    QVERIFY(MonthHighlights::query(diary.session, 2008, 3, &rows));
    QStringList order;
    for (const HighlightRow &row : rows)
        order.append(row.description);
    // Scheme First (priority 1) comes before Second. Within First, order -1 comes first, then keys
    // 3 and 9. April is absent.
    QCOMPARE(order, (QStringList{"Wed", "Three", "Nine", "One"}));
    QCOMPARE(rows.first().schemeName, QStringLiteral("First"));
    QCOMPARE(rows.first().bkColorSpec, std::optional<qint64>(kYellow));
    // nameDay 4 is Wednesday, taken from the every-weekday rule's anchor.
    QCOMPARE(rows.first().nameDay, std::optional<qint64>(4));

    // Deleting a scheme keeps its rules, which then show nowhere.
    CalendarSchemes schemes(diary.session);
    // Deleting a scheme removes it from the query's results.
    QVERIFY(schemes.deleteScheme(1));
    rows.clear();
    QVERIFY(MonthHighlights::query(diary.session, 2008, 3, &rows));
    // Only "One", in scheme 2, remains.
    QCOMPARE(rows.size(), 1);
    // Scheme 1's four rules (keys 3, 4, 9 and 20) are still in the table.
    QCOMPARE(diary.db.selectValue(QStringLiteral("SELECT COUNT(*) FROM CalEntry WHERE CalSetupPK = 1")).toInt(), 4);

    // A broken diary leaves every strip plain.
    QVERIFY(diary.db.executeScript(QStringLiteral("DROP TABLE CalEntry")));
    // With the table gone, forMonth still returns 31 entries, all default.
    const QList<DayHighlightResult> days = MonthHighlights::forMonth(diary.session, 2008, 3);
    QCOMPARE(days.size(), 31);
    QCOMPARE(days.at(4), DayHighlightResult{});
}

// Each row is an SQL change run between two comparison passes, plus a new private-scheme switch
// and a user key to log in as. Empty text and 0 leave those unchanged.
void tst_highlightsLogic::cachedMonths_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("showPrivate");
    QTest::addColumn<qint64>("otherUser");

    QTest::newRow("unchanged") << QString() << false << qint64(0);
    // Writes straight into the table, past CalendarSchemes, so the cache must notice data it did
    // not write.
    QTest::newRow("rule added")
        << QStringLiteral("INSERT INTO CalEntry (CalEntryPK,CalSetupPK,NameDay,DayCount,WeekCount,MonthCount,"
                          "YearCount,Description,BkColorSpec,RepeatDay,YYYYMMDD) "
                          "VALUES (999,1,0,13,0,0,0,'Added',255,0,'20080313')")
        << false << qint64(0);
    // Moves rule 3 to day 29 of February.
    QTest::newRow("rule moved to another month")
        << QStringLiteral("UPDATE CalEntry SET MonthCount = 2, DayCount = 29 WHERE CalEntryPK = 3")
        << false << qint64(0);
    QTest::newRow("scheme no longer applied")
        << QStringLiteral("UPDATE CalSetup SET Applied = 'N' WHERE CalSetupPK = 2") << false << qint64(0);
    // Gives scheme 3 priority 0, which changes the order of schemes.
    QTest::newRow("scheme order changed")
        << QStringLiteral("UPDATE CalSetup SET Priority = 0 WHERE CalSetupPK = 3") << false << qint64(0);
    // Stored numbers that are no whole numbers match no month and no year.
    QTest::newRow("month and year not whole numbers")
        << QStringLiteral("UPDATE CalEntry SET MonthCount = CASE WHEN CalEntryPK % 2 = 0 THEN 'x' ELSE 3.5 END, "
                          "YearCount = CASE WHEN CalEntryPK % 3 = 0 THEN '2008a' ELSE YearCount END")
        << false << qint64(0);
    // Only the private switch changes between passes.
    QTest::newRow("private schemes shown") << QString() << true << qint64(0);
    // Only the user key changes, to 2, the owner of "Other user".
    QTest::newRow("another user") << QString() << false << qint64(2);
}

// Compares the cache against forMonth for every listed month, before and after the row's change.
void tst_highlightsLogic::cachedMonths()
{
    // The cached evaluation gives what the month query gives, month after
    // month and after whatever changed what it read.
    QFETCH(QString, change);
    QFETCH(bool, showPrivate);
    QFETCH(qint64, otherUser);

    TestDiary diary;
    diary.loginDefaultUser();
    const QList<SchemeSpec> schemes{{"Family", 2},
                                    {"Work", 1},
                                    {"Shared", 3, true, false, -1},
                                    {"Private", 1, true, true},
                                    {"Unused", 1, false},
                                    {"Other user", 1, true, false, 2}};
    // Every kind of rule on anchors spread over three years, each scheme
    // in turn.
    QList<RuleSpec> rules;
    // 180 rules. Each anchor is (i * 37) % 1100 days after 1 January 2007: i = 30 gives 1110 %
    // 1100 = 10, so 11 January 2007.
    for (int i = 0; i < 180; ++i) {
        const QDate anchor = QDate(2007, 1, 1).addDays((i * 37) % 1100);
        // Six fixed kinds, one every-n-th slot, then the anchor's k-th weekday items beyond the
        // fixed ones. An anchor with two such items gives kinds = 9.
        const int kinds = RepeaterItems::count(anchor) - RepeaterItems::kFixedCount + 7;
        const int kind = i % kinds;
        // Kinds 0 to 5 are used as they are. Kind 6 picks a period from 3 to 122. Kind 7 and up
        // pick the k-th weekday items from kFirstOrdinal.
        const int repeater = kind < 6 ? kind
            : kind == 6                ? everyNth(3 + (i * 7) % 120)
                                       : kFirstOrdinal + kind - 7;
        // Schemes are taken in turn by i % 6. Colours step by 0x10101 so that neighbouring rules
        // differ.
        rules.append({i % int(schemes.size()), repeater, anchor, qint64(i * 0x10101), QStringLiteral("R%1").arg(i)});
    }
    QVERIFY(insertAll(diary.db, schemes, rules));

    QList<QDate> months;
    // November 2006 to February 2010, covering all the anchors with a month either side.
    for (QDate month(2006, 11, 1); month <= QDate(2010, 2, 1); month = month.addMonths(1))
        months.append(month);
    // Leap and common Februaries far from the anchors.
    months << QDate(1900, 2, 1) << QDate(2000, 2, 1) << QDate(2100, 2, 1) << QDate(2024, 2, 1);

    // One cache serves both passes, so the second pass checks that it follows the change rather
    // than just filling afresh.
    MonthHighlightsCache cache;
    const auto compareAll = [&] {
        for (const QDate &month : std::as_const(months)) {
            const QList<DayHighlightResult> queried = MonthHighlights::forMonth(diary.session, month.year(), month.month());
            const QList<DayHighlightResult> cached = cache.forMonth(diary.session, month.year(), month.month());
            for (int day = 1; day <= 31; ++day) {
                // Every day of each month must match, including the default entries beyond a
                // month's end.
                QVERIFY2(cached.at(day - 1) == queried.at(day - 1),
                         qPrintable(QStringLiteral("%1-%2 day %3: cached \"%4\", queried \"%5\"")
                                        .arg(month.year())
                                        .arg(month.month())
                                        .arg(day)
                                        .arg(cached.at(day - 1).toolTip, queried.at(day - 1).toolTip)));
            }
        }
    };
    // The first pass fills the cache from unchanged data.
    compareAll();

    if (!change.isEmpty())
        QVERIFY(diary.db.execute(change));
    diary.session.fmeoShown = showPrivate;
    // Sets the user key directly on the logged-in user, so the next pass reads as user 2.
    if (otherUser)
        diary.user.key = otherUser;
    compareAll();
}

// saveScheme takes the key by pointer, then a priority, a name and two "Y"/empty flags. Per the
// checks below, the first flag sets Applied and the second sets FMEO.
void tst_highlightsLogic::schemeStatements()
{
    TestDiary diary;
    diary.loginDefaultUser();
    CalendarSchemes schemes(diary.session);
    using Outcome = CalendarSchemes::Outcome;

    qint64 key = 0;
    // A name of only spaces is refused, and the key is left at 0.
    QCOMPARE(schemes.saveScheme(&key, 1, QStringLiteral("  "), {}, {}), Outcome::Refused);
    QCOMPARE(key, 0);
    // The name is trimmed and its apostrophe stored as a marker. The percent sign and double
    // quotes are kept.
    QCOMPARE(schemes.saveScheme(&key, 3, QStringLiteral(" Mum's 100% \"days\" "), QStringLiteral("Y"),
                                QStringLiteral("Y")),
             Outcome::Saved);
    // The first saved scheme gets key 1, written back through the pointer.
    QCOMPARE(key, 1);
    // A new scheme is never applied and is private only while private
    // entries are shown.
    QCOMPARE(diary.db.selectRows(QStringLiteral("SELECT UserPK,CalSetupName,Priority,Applied,FMEO FROM CalSetup")),
             (QList<QVariantList>{{1LL, "Mum{aPoSTrAPHY}s 100% \"days\"", 3LL, "N", "N"}}));

    diary.session.fmeoShown = true;
    qint64 secret = 0;
    // Saved while private entries are shown, so it is stored private.
    QCOMPARE(schemes.saveScheme(&secret, 2, QStringLiteral("Secret"), {}, {}), Outcome::Saved);
    QCOMPARE(diary.db.selectValue(QStringLiteral("SELECT FMEO FROM CalSetup WHERE CalSetupPK = ?"), {secret}),
             QVariant("Y"));

    // Only the given columns change; nothing given is refused.
    QCOMPARE(schemes.saveScheme(&key, 9, {}, QStringLiteral("Y"), {}), Outcome::Saved);
    QCOMPARE(schemes.saveScheme(&key, 9, QStringLiteral("Renamed"), {}, QStringLiteral("Y")), Outcome::Saved);
    // With no name and no flags there is nothing to write, so the save is refused.
    QCOMPARE(schemes.saveScheme(&key, 9, {}, {}, {}), Outcome::Refused);
    QCOMPARE(diary.db.selectRows(QStringLiteral("SELECT CalSetupName,Priority,Applied,FMEO FROM CalSetup "
                                                "WHERE CalSetupPK = 1")),
             (QList<QVariantList>{{"Renamed", 3LL, "Y", "Y"}}));

    // The list: the user's and the shared schemes by priority; private
    // ones only while shown.
    QVERIFY(insertScheme(diary.db, 7, {"Shared", 1, false, false, -1}));
    // Priority 0 would put it first, but it belongs to user 2, so it never appears.
    QVERIFY(insertScheme(diary.db, 8, {"Theirs", 0, false, false, 2}));
    // Lists scheme names in load order, with "+" marking applied and "*" marking private.
    const auto names = [&schemes] {
        QList<SchemeItem> items;
        schemes.loadSchemes(&items);
        QStringList result;
        for (const SchemeItem &item : items)
            result.append(item.name + (item.applied ? "+" : "") + (item.fmeo ? "*" : ""));
        return result;
    };
    // Shared (priority 1), Secret (2), Renamed (3).
    QCOMPARE(names(), (QStringList{"Shared", "Secret*", "Renamed+*"}));
    diary.session.fmeoShown = false;
    // Secret and Renamed are private, so only Shared stays visible.
    QCOMPARE(names(), (QStringList{"Shared"}));

    // Swaps the priorities of Shared (1) and Renamed (3), which reverses the list.
    QVERIFY(schemes.swapPriorities(7, key));
    diary.session.fmeoShown = true;
    QCOMPARE(names(), (QStringList{"Renamed+*", "Secret*", "Shared"}));
}

// saveRule takes the scheme key, the rule key by pointer, and a RuleInput.
void tst_highlightsLogic::ruleStatements()
{
    TestDiary diary;
    diary.loginDefaultUser();
    CalendarSchemes schemes(diary.session);
    using Outcome = CalendarSchemes::Outcome;
    QVERIFY(insertScheme(diary.db, 1, {"Family", 1}));

    RuleInput rule;
    rule.description = QStringLiteral(" Club's night ");
    rule.anchor = QDate(2008, 3, 5);
    rule.repeaterIndex = kWeekdayOfWeek;
    rule.incExec = 1;
    rule.bkColorSpec = kGreen;
    qint64 entry = 0;
    // Scheme key 0 is refused.
    QCOMPARE(schemes.saveRule(0, &entry, rule), Outcome::Refused);
    rule.repeaterIndex = -1;
    // Item -1 is refused. Both refusals leave the entry key at 0.
    QCOMPARE(schemes.saveRule(1, &entry, rule), Outcome::Refused);
    QCOMPARE(entry, 0);

    rule.repeaterIndex = kWeekdayOfWeek;
    QCOMPARE(schemes.saveRule(1, &entry, rule), Outcome::Saved);
    QCOMPARE(entry, 1);
    const QString read = QStringLiteral(
        "SELECT CalSetupPK,NameDay,DayCount,WeekCount,MonthCount,YearCount,Description,ColorSpec,BkColorSpec,"
        "IncExec,RepeatDay,ComboList,YYYYMMDD FROM CalEntry WHERE CalEntryPK = ?");
    // From the anchor and item 3: NameDay 4 and WeekCount 2. The item index is stored as ComboList
    // and the anchor as yyyyMMdd. The text is trimmed and escaped, and ColorSpec is 128.
    QCOMPARE(diary.db.selectRows(read, {entry}),
             (QList<QVariantList>{{1LL, 4LL, 0LL, 2LL, 0LL, 0LL, "Club{aPoSTrAPHY}s night", 128LL, kGreen, 1LL, 0LL,
                                   3LL, "20080305"}}));

    // Saving again rewrites the same rule: every weekday has no week.
    rule.repeaterIndex = kEveryWeekday;
    rule.incExec = 0;
    // A nonzero key rewrites that rule instead of adding one. The week is now 0, IncExec 0 and
    // ComboList 5.
    QCOMPARE(schemes.saveRule(1, &entry, rule), Outcome::Saved);
    QCOMPARE(entry, 1);
    QCOMPARE(diary.db.selectValue(QStringLiteral("SELECT COUNT(*) FROM CalEntry")).toInt(), 1);
    QCOMPARE(diary.db.selectRows(QStringLiteral("SELECT NameDay,WeekCount,IncExec,ComboList FROM CalEntry")),
             (QList<QVariantList>{{4LL, 0LL, 0LL, 5LL}}));

    rule.repeaterIndex = everyNth(120);
    qint64 second = 0;
    // A zero key inserts, getting key 2. Item 123 stores RepeatDay 120.
    QCOMPARE(schemes.saveRule(1, &second, rule), Outcome::Saved);
    QCOMPARE(second, 2);
    QCOMPARE(diary.db.selectRows(QStringLiteral("SELECT RepeatDay,ComboList FROM CalEntry WHERE CalEntryPK = 2")),
             (QList<QVariantList>{{120LL, 123LL}}));

    // loadRule gives the text back decoded and reports the item index as comboList.
    const std::optional<StoredRule> stored = schemes.loadRule(entry);
    QVERIFY(stored);
    QCOMPARE(stored->description, QStringLiteral("Club's night"));
    QCOMPARE(stored->anchor, QDate(2008, 3, 5));
    QCOMPARE(stored->comboList, kEveryWeekday);
    QCOMPARE(stored->bkColorSpec, kGreen);
    // An unknown key gives an empty optional.
    QVERIFY(!schemes.loadRule(99));

    QVERIFY(schemes.deleteRule(entry));
    QList<RuleItem> items;
    // After deleting rule 1, scheme 1 lists only rule 2.
    QVERIFY(schemes.loadRules(1, &items));
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.first().key, 2);

    // A refused write is reported with the diary's reason.
    QVERIFY(diary.db.executeScript(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON CalEntry BEGIN SELECT RAISE(ABORT, 'disk says no'); END")));
    qint64 third = 0;
    // The trigger aborts every insert, so the save reports Failed and leaves the key at 0.
    QCOMPARE(schemes.saveRule(1, &third, rule), Outcome::Failed);
    QCOMPARE(third, 0);
    QVERIFY(schemes.lastError().contains(QStringLiteral("disk says no")));
}

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(tst_highlightsLogic)
#include "tst_highlightsLogic.moc"
