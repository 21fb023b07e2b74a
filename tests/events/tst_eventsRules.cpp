/*
 * Checks how a date's list of repeat choices is built and what each choice means.
 * RepeaterList::forDate gives, for one existing day, an indexed list whose items each have a
 * display text and a RepeatRule. A RepeatRule holds six numbers in the column order REPEAT_Day,
 * OF_Day, OF_NameDay, OF_Week, OF_Month, OF_Year, plus an ordinal for the k-th weekday kinds. It
 * renders them as criteria text, SQL column lists and bound values. The tests pin texts and
 * numbers per choice, the list's length and order, the round trip from rule to choice, the
 * agreement of the text forms, and which target dates a rule matches from its event date.
 */
#include "RepeatRule.h"
#include "RepeaterList.h"

#include <QRegularExpression>
#include <QtTest>

using Numbers = QList<qint64>;

namespace {

// Flattens a rule into the form the data tables compare: its values() in order, plus the ordinal
// only when it is nonzero, so ordinary rules give six numbers and k-th weekday rules give seven.
Numbers numbersOf(const RepeatRule &rule)
{
    Numbers numbers;
    for (qint64 value : rule.values())
        numbers.append(value);
    // The k-th weekday kinds add their ordinal.
    if (rule.ofOrdinal != 0)
        numbers.append(rule.ofOrdinal);
    return numbers;
}

} // namespace

class tst_eventsRules : public QObject
{
    Q_OBJECT

private slots:
    void items_data();
    void items();
    void listShape();
    void templateTexts();
    void textFormsAgree();
    void criteriaText_data();
    void criteriaText();
    void matches_data();
    void matches();
};

void tst_eventsRules::items_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Numbers>("rule"); // r, d, w, k, m, y (and the ordinal of a k-th weekday)

    // Tuesday 5 May 2009: weekday 3, week 2.
    const QDate may5(2009, 5, 5);
    // Weekdays count from Sunday = 1, so Tuesday is 3. Weeks of a month begin on Sunday, and 1 May
    // 2009 is a Friday, so days 1 and 2 form week 1 and days 3 to 9 form week 2. Choice 0 keeps
    // day, month and year.
    QTest::newRow("this date") << may5 << 0 << "2009 May 05 [This Date]" << Numbers{0, 5, 0, 0, 5, 2009};
    // Choice 1 keeps only the day; choice 2 keeps the day and the month.
    QTest::newRow("day of every month") << may5 << 1 << "5th Day of Every Month" << Numbers{0, 5, 0, 0, 0, 0};
    QTest::newRow("every year") << may5 << 2 << "5th May, Every Year" << Numbers{0, 5, 0, 0, 5, 0};
    // Choices 3 and 4 store the weekday and the week of the month instead of the day; choice 4
    // adds the month to make the rule yearly.
    QTest::newRow("weekday of week, monthly") << may5 << 3 << "Tuesdays, 2nd W, Every Month"
                                              << Numbers{0, 0, 3, 2, 0, 0};
    QTest::newRow("weekday of week, yearly") << may5 << 4 << "Tuesdays, 2nd W, May" << Numbers{0, 0, 3, 2, 5, 0};
    // Choice 5 keeps only the weekday.
    QTest::newRow("every weekday") << may5 << 5 << "All Tuesdays" << Numbers{0, 0, 3, 0, 0, 0};
    // Interval choices start at 6 and store repeatDay = choice − 3, here 3 days, while keeping the
    // full date as the starting point.
    QTest::newRow("smallest interval") << may5 << 6 << "This Date and Every 3rd day"
                                       << Numbers{3, 5, 0, 0, 5, 2009};
    // Ordinal suffixes: 11th takes "th" although it ends in 1, 21st and 22nd do not, and 112th
    // follows the teen rule within its hundred.
    QTest::newRow("interval 11th") << may5 << 14 << "This Date and Every 11th day" << Numbers{11, 5, 0, 0, 5, 2009};
    QTest::newRow("interval 21st") << may5 << 24 << "This Date and Every 21st day" << Numbers{21, 5, 0, 0, 5, 2009};
    QTest::newRow("interval 22nd") << may5 << 25 << "This Date and Every 22nd day" << Numbers{22, 5, 0, 0, 5, 2009};
    QTest::newRow("interval 112th") << may5 << 115 << "This Date and Every 112th day"
                                    << Numbers{112, 5, 0, 0, 5, 2009};
    QTest::newRow("interval 150th") << may5 << 153 << "This Date and Every 150th day"
                                    << Numbers{150, 5, 0, 0, 5, 2009};
    // The last interval choice, 367, gives 367 − 3 = 364 days.
    QTest::newRow("largest interval") << may5 << 367 << "This Date and Every 364th day"
                                      << Numbers{364, 5, 0, 0, 5, 2009};

    // 31 May 2009 is a Sunday in the sixth week of its month.
    const QDate may31(2009, 5, 31);
    // 31 May 2009 is a Sunday; weeks 2 to 5 begin on 3, 10, 17 and 24 May, so the 31st opens week
    // 6.
    QTest::newRow("31 May: sixth week") << may31 << 3 << "Sundays, 6th W, Every Month" << Numbers{0, 0, 1, 6, 0, 0};
    QTest::newRow("31 May: every year") << may31 << 2 << "31st May, Every Year" << Numbers{0, 31, 0, 0, 5, 0};
    QTest::newRow("31 May: this date") << may31 << 0 << "2009 May 31 [This Date]" << Numbers{0, 31, 0, 0, 5, 2009};

    // February 2009 begins on a Sunday: day 1 itself does not open week 2.
    QTest::newRow("Sunday the 1st") << QDate(2009, 2, 1) << 3 << "Sundays, 1st W, Every Month"
                                    << Numbers{0, 0, 1, 1, 0, 0};
    // The 7th is a Saturday and still in week 1, because a week ends on Saturday.
    QTest::newRow("Saturday the 7th") << QDate(2009, 2, 7) << 4 << "Saturdays, 1st W, February"
                                      << Numbers{0, 0, 7, 1, 2, 0};
    QTest::newRow("Sunday the 8th") << QDate(2009, 2, 8) << 3 << "Sundays, 2nd W, Every Month"
                                    << Numbers{0, 0, 1, 2, 0, 0};
    // A month beginning on a Saturday: its first Sunday is already week 2.
    QTest::newRow("Sunday the 2nd") << QDate(2010, 5, 2) << 3 << "Sundays, 2nd W, Every Month"
                                    << Numbers{0, 0, 1, 2, 0, 0};

    // Choice 0 abbreviates the month to three letters, while choice 2 spells it out.
    QTest::newRow("short month name") << QDate(2007, 1, 1) << 0 << "2007 Jan 01 [This Date]"
                                      << Numbers{0, 1, 0, 0, 1, 2007};
    // 29 February is a valid start in a leap year.
    QTest::newRow("leap day") << QDate(2008, 2, 29) << 2 << "29th February, Every Year" << Numbers{0, 29, 0, 0, 2, 0};
    QTest::newRow("22nd of September") << QDate(2010, 9, 22) << 1 << "22nd Day of Every Month"
                                       << Numbers{0, 22, 0, 0, 0, 0};
    QTest::newRow("13th Wednesday") << QDate(2010, 1, 13) << 5 << "All Wednesdays" << Numbers{0, 0, 4, 0, 0, 0};

    // The k-th weekday kinds follow the documented items: the date's own
    // occurrence (1st to 4th) and/or the last one, monthly, then yearly.
    const QDate jan12(2027, 1, 12); // the 2nd Tuesday, in week 3
    // The 12th's ordinal is (12 − 1) / 7 + 1 = 2, and 12 + 7 = 19 is still in January, so it is
    // not the last Tuesday: only 368 and 369 exist, and 2 becomes the seventh number.
    QTest::newRow("2nd Tuesday, monthly") << jan12 << 368 << "2nd Tuesday of Every Month"
                                          << Numbers{0, 0, 3, 0, 0, 0, 2};
    QTest::newRow("2nd Tuesday, yearly") << jan12 << 369 << "2nd Tuesday of January, Every Year"
                                         << Numbers{0, 0, 3, 0, 1, 0, 2};
    const QDate may25(2026, 5, 25); // both the 4th and the last Monday
    // For 25 May 2026 the ordinal is (25 − 1) / 7 + 1 = 4, and 25 + 7 passes the month's end. Four
    // items follow in this order: 4th monthly, last monthly, 4th yearly, last yearly. The last is
    // stored as −1.
    QTest::newRow("4th Monday, monthly") << may25 << 368 << "4th Monday of Every Month" << Numbers{0, 0, 2, 0, 0, 0, 4};
    QTest::newRow("last Monday, monthly") << may25 << 369 << "Last Monday of Every Month"
                                          << Numbers{0, 0, 2, 0, 0, 0, -1};
    QTest::newRow("4th Monday of May") << may25 << 370 << "4th Monday of May, Every Year"
                                       << Numbers{0, 0, 2, 0, 5, 0, 4};
    QTest::newRow("last Monday of May") << may25 << 371 << "Last Monday of May, Every Year"
                                        << Numbers{0, 0, 2, 0, 5, 0, -1};
    // 26 November 2026 is also the last Thursday, so 370 is the yearly 4th rather than a monthly
    // item.
    QTest::newRow("4th Thursday of November") << QDate(2026, 11, 26) << 370 << "4th Thursday of November, Every Year"
                                              << Numbers{0, 0, 5, 0, 11, 0, 4};
    // March 2026 has five Tuesdays: the fifth is only the last.
    const QDate mar31(2026, 3, 31);
    // The 31st's ordinal would be 5, which has no item, so only the last kind is offered: 368
    // monthly and 369 yearly.
    QTest::newRow("5th Tuesday: last, monthly") << mar31 << 368 << "Last Tuesday of Every Month"
                                                << Numbers{0, 0, 3, 0, 0, 0, -1};
    QTest::newRow("5th Tuesday: last of March") << mar31 << 369 << "Last Tuesday of March, Every Year"
                                                << Numbers{0, 0, 3, 0, 3, 0, -1};
}

// itemText and the full itemTexts list must agree at the same index, and every valid choice must
// yield a rule.
void tst_eventsRules::items()
{
    QFETCH(QDate, date);
    QFETCH(int, choice);
    QFETCH(QString, text);
    QFETCH(Numbers, rule);

    // The list is built from day, month and year rather than from a QDate.
    const auto list = RepeaterList::forDate(date.day(), date.month(), date.year());
    QVERIFY(list);
    QCOMPARE(list->itemText(choice), text);
    QCOMPARE(list->itemTexts().at(choice), text);
    const std::optional<RepeatRule> made = list->rule(choice);
    QVERIFY(made);
    QCOMPARE(numbersOf(*made), rule);
}

void tst_eventsRules::listShape()
{
    const auto list = RepeaterList::forDate(5, 5, 2009);
    QVERIFY(list);
    const QStringList texts = list->itemTexts();
    // The 368 documented items, then the 1st Tuesday monthly and yearly.
    QCOMPARE(texts.size(), 370);
    // itemCount, itemTexts and the set of distinct texts all give 370, so no two items share a
    // wording.
    QCOMPARE(list->itemCount(), 370);
    QCOMPARE(QSet<QString>(texts.begin(), texts.end()).size(), 370);
    // Intervals run from 3 to 364 days in order.
    for (int choice = RepeaterList::kFirstIntervalChoice; choice < RepeaterList::kFirstOrdinalChoice; ++choice)
        QCOMPARE(list->rule(choice)->repeatDay, qint64(choice - 3));
    // Every choice before the intervals repeats by calendar fields only, with repeatDay 0.
    for (int choice = 0; choice < RepeaterList::kFirstIntervalChoice; ++choice)
        QCOMPARE(list->rule(choice)->repeatDay, qint64(0));
    // 5 May is the 1st Tuesday, since (5 − 1) / 7 + 1 = 1, and 5 + 7 = 12 stays in May, so only
    // two ordinal items follow the 368: 368 + 2 = 370.
    QCOMPARE(texts.mid(368), (QStringList{"1st Tuesday of Every Month", "1st Tuesday of May, Every Year"}));
    // A date that is the 4th and the last of its weekday gets both, a 5th
    // occurrence only the last.
    QCOMPARE(RepeaterList::forDate(25, 5, 2026)->itemCount(), 372);
    QCOMPARE(RepeaterList::forDate(31, 3, 2026)->itemCount(), 370);

    // Every item's rule leads back to the item.
    for (int choice = 0; choice < list->itemCount(); ++choice)
        QCOMPARE(list->choiceOf(*list->rule(choice)), choice);
    // A hand-built last-Tuesday rule matches no item of this list, and choiceOf reports that as
    // −1.
    RepeatRule fifthTuesday;
    fifthTuesday.ofNameDay = 3;
    fifthTuesday.ofOrdinal = RepeatRule::kLastOrdinal;
    QCOMPARE(list->choiceOf(fifthTuesday), -1); // 5 May 2009 is no last Tuesday

    // Both neighbours of the valid range, −1 and itemCount, give no rule and an empty text.
    for (int choice : {-1, 370}) {
        QVERIFY(!list->rule(choice));
        QVERIFY(list->itemText(choice).isEmpty());
    }
    // No list for days that do not exist.
    QVERIFY(!RepeaterList::forDate(30, 2, 2009));
    // 2009 is not a leap year, so its 29 February has no list, while 2008's does.
    QVERIFY(!RepeaterList::forDate(29, 2, 2009));
    QVERIFY(RepeaterList::forDate(29, 2, 2008));
}

void tst_eventsRules::templateTexts()
{
    const auto list = RepeaterList::forDate(5, 5, 2009);
    // Passing true asks for template wording, in which the first six items name the event's date
    // generically instead of the actual date.
    const QStringList texts = list->itemTexts(true);
    QCOMPARE(texts.size(), 370);
    QCOMPARE(texts.mid(0, 6), (QStringList{" Event Date", " Event Date, Every Month", " Event Date, Every Year",
                                           " Event Day of Every Month", " Event day and week of Month",
                                           " Event week-days"}));
    // From choice 6 on, the template texts and the normal texts are identical.
    QCOMPARE(texts.mid(6), list->itemTexts().mid(6));
    // Only the wording changes, never the rule behind an item.
    QCOMPARE(numbersOf(*list->rule(3)), (Numbers{0, 0, 3, 2, 0, 0}));
}

void tst_eventsRules::textFormsAgree()
{
    // For every item of a few dates, the criteria text, the values and the
    // assignments name the same six numbers in the same column order.
    const QString names = RepeatRule::ruleColumnNames();
    // This column order is the order numbersOf returns and the order of the criteria fields.
    QCOMPARE(names, QStringLiteral("REPEAT_Day,OF_Day,OF_NameDay,OF_Week,OF_Month,OF_Year"));
    QCOMPARE(RepeatRule::ruleAssignmentPlaceholders(),
             QStringLiteral("REPEAT_Day=?,OF_Day=?,OF_NameDay=?,OF_Week=?,OF_Month=?,OF_Year=?"));
    const QStringList columns = names.split(u',');
    // Each criteria field must be a column name followed by a bracketed decimal without leading
    // zeros, e.g. OF_Year[2009].
    static const QRegularExpression field(QStringLiteral("^([A-Za-z_]+)\\[(0|[1-9][0-9]*)\\]$"));

    // The sample dates include a month-start Sunday, a week-6 day and a year-end date that is a
    // 5th weekday.
    for (const QDate &date : {QDate(2009, 5, 5), QDate(2009, 5, 31), QDate(2009, 2, 1), QDate(1999, 12, 31)}) {
        const auto list = RepeaterList::forDate(date.day(), date.month(), date.year());
        for (int choice = 0; choice < list->itemCount(); ++choice) {
            const RepeatRule rule = *list->rule(choice);
            const Numbers numbers = numbersOf(rule);
            // Criteria fields are separated by single spaces.
            const QStringList fields = rule.criteriaText().split(u' ');
            // The k-th weekday kinds add their ordinal as a seventh field.
            QCOMPARE(fields.size(), rule.ofOrdinal != 0 ? 7 : 6);
            // Parsing the criteria text must rebuild an equal rule, ordinal included.
            QCOMPARE(RepeatRule::fromCriteriaText(rule.criteriaText()), rule);
            QStringList values;
            QStringList assignments;
            // Only the first six fields are matched against column names; a seventh ordinal field
            // is covered by the parse round trip above.
            for (int i = 0; i < 6; ++i) {
                const QRegularExpressionMatch m = field.match(fields.at(i));
                QVERIFY2(m.hasMatch(), qPrintable(fields.at(i)));
                QCOMPARE(m.captured(1), columns.at(i));
                QCOMPARE(m.captured(2).toLongLong(), numbers.at(i));
                values.append(QString::number(numbers.at(i)));
                assignments.append(columns.at(i) + QLatin1Char('=') + values.last());
            }
            // ruleColumnValues and ruleAssignments leave out the ordinal and join six entries with
            // commas, e.g. "0,5,0,0,0,0" and "REPEAT_Day=0,OF_Day=5,…".
            QCOMPARE(rule.ruleColumnValues(), values.join(u','));
            QCOMPARE(rule.ruleAssignments(), assignments.join(u','));
            // boundValues likewise holds six values, starting with REPEAT_Day.
            QCOMPARE(rule.boundValues().size(), 6);
            QCOMPARE(rule.boundValues().at(0).toLongLong(), numbers.at(0));
        }
    }
}

void tst_eventsRules::criteriaText_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("criteria");
    QTest::addColumn<QString>("values");

    QTest::newRow("day of every month") << 1 << "REPEAT_Day[0] OF_Day[5] OF_NameDay[0] OF_Week[0] OF_Month[0] OF_Year[0]"
                                        << "0,5,0,0,0,0";
    QTest::newRow("all Tuesdays") << 5 << "REPEAT_Day[0] OF_Day[0] OF_NameDay[3] OF_Week[0] OF_Month[0] OF_Year[0]"
                                  << "0,0,3,0,0,0";
    // Choice 153 is an interval of 153 − 3 = 150 days and keeps the full start date in the other
    // fields.
    QTest::newRow("every 150th day") << 153
                                     << "REPEAT_Day[150] OF_Day[5] OF_NameDay[0] OF_Week[0] OF_Month[5] OF_Year[2009]"
                                     << "150,5,0,0,5,2009";
}

void tst_eventsRules::criteriaText()
{
    QFETCH(int, choice);
    QFETCH(QString, criteria);
    QFETCH(QString, values);
    // Every row reads its rule from the list for 5 May 2009.
    const RepeatRule rule = *RepeaterList::forDate(5, 5, 2009)->rule(choice);
    QCOMPARE(rule.criteriaText(), criteria);
    QCOMPARE(rule.ruleColumnValues(), values);
}

void tst_eventsRules::matches_data()
{
    QTest::addColumn<QDate>("eventDate");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QDate>("target");
    QTest::addColumn<bool>("match");

    // Every 7 days from 10 May 2009, both ways.
    const QDate may10(2009, 5, 10);
    // The choice index of a 7-day interval, since intervals are stored as choice − 3.
    const int weekly = 7 + 3;
    QTest::newRow("interval: the date") << may10 << weekly << may10 << true;
    QTest::newRow("interval: a week on") << may10 << weekly << QDate(2009, 5, 17) << true;
    // Intervals count backwards from the event date as well: 3 May is one step before 10 May.
    QTest::newRow("interval: a week back") << may10 << weekly << QDate(2009, 5, 3) << true;
    QTest::newRow("interval: between") << may10 << weekly << QDate(2009, 5, 12) << false;
    // 7 × 52 = 364 days later is still on the cycle.
    QTest::newRow("interval: a year of weeks on") << may10 << weekly << may10.addDays(7 * 52) << true;

    const QDate may5(2009, 5, 5);
    QTest::newRow("this date only") << may5 << 0 << may5 << true;
    // Choice 0 repeats nothing, so the same day a year later does not match.
    QTest::newRow("this date, next year") << may5 << 0 << QDate(2010, 5, 5) << false;
    QTest::newRow("day of month: June") << may5 << 1 << QDate(2009, 6, 5) << true;
    QTest::newRow("day of month: other day") << may5 << 1 << QDate(2009, 6, 6) << false;
    QTest::newRow("yearly: next year") << may5 << 2 << QDate(2010, 5, 5) << true;
    QTest::newRow("yearly: next month") << may5 << 2 << QDate(2009, 6, 5) << false;
    // Tuesday of week 2: 9 June 2009 (June begins on a Monday), not 2 June.
    QTest::newRow("weekday of week: June") << may5 << 3 << QDate(2009, 6, 9) << true;
    // June 2009 opens on a Monday: week 1 runs from the 1st to the 6th and holds Tuesday the 2nd,
    // and week 2 runs from the 7th to the 13th.
    QTest::newRow("weekday of week: wrong week") << may5 << 3 << QDate(2009, 6, 2) << false;
    // May 2010 opens on a Saturday, so week 2 runs from the 2nd to the 8th and its Tuesday is the
    // 4th.
    QTest::newRow("weekday of week of May: 2010") << may5 << 4 << QDate(2010, 5, 4) << true;
    QTest::newRow("weekday of week of May: June") << may5 << 4 << QDate(2009, 6, 9) << false;
    QTest::newRow("all Tuesdays") << may5 << 5 << QDate(2009, 5, 12) << true;
    QTest::newRow("all Tuesdays: a Wednesday") << may5 << 5 << QDate(2009, 5, 13) << false;

    // 10 Nov 2026 is the 2nd Tuesday and the Tuesday of week 2. In January
    // 2027 (beginning on a Friday) these are different days.
    const QDate nov10(2026, 11, 10);
    // Same ordinal: 12 January 2027 is the 2nd Tuesday, since (12 − 1) / 7 + 1 = 2, while 5
    // January is the 1st Tuesday even though it lies in week 2.
    QTest::newRow("2nd Tuesday: 12 Jan 2027") << nov10 << 368 << QDate(2027, 1, 12) << true;
    QTest::newRow("2nd Tuesday: not 5 Jan 2027") << nov10 << 368 << QDate(2027, 1, 5) << false;
    QTest::newRow("Tuesday of week 2: 5 Jan 2027") << nov10 << 3 << QDate(2027, 1, 5) << true;
    QTest::newRow("2nd Tuesday of November: 2027") << nov10 << 369 << QDate(2027, 11, 9) << true;
    QTest::newRow("2nd Tuesday of November: not January") << nov10 << 369 << QDate(2027, 1, 12) << false;
    // 26 May 2025 is the last Monday of May.
    const QDate may26(2025, 5, 26);
    // Choice 371 is the yearly last of May, because 26 May 2025 is also the 4th Monday, which adds
    // the two 4th items before it.
    QTest::newRow("last Monday of May: 25 May 2026") << may26 << 371 << QDate(2026, 5, 25) << true;
    QTest::newRow("last Monday of May: not 18 May 2026") << may26 << 371 << QDate(2026, 5, 18) << false;
    // 369 is the monthly last Monday; 29 June 2026 is the Monday with fewer than 7 days left in
    // June.
    QTest::newRow("last Monday monthly: 29 Jun 2026") << may26 << 369 << QDate(2026, 6, 29) << true;
    // 28 Nov 2024 is the 4th Thursday of November.
    QTest::newRow("4th Thursday of November: 26 Nov 2026") << QDate(2024, 11, 28) << 370 << QDate(2026, 11, 26)
                                                            << true;
    // March 2026 has five Tuesdays: the 4th is not the last.
    const QDate mar24(2026, 3, 24);
    // 24 March 2026 is the 4th Tuesday, and 24 + 7 = 31 is still in March, so it is not the last:
    // here 368 means the 4th.
    QTest::newRow("4th Tuesday: 24 Mar 2026") << mar24 << 368 << mar24 << true;
    QTest::newRow("4th Tuesday: not the 5th") << mar24 << 368 << QDate(2026, 3, 31) << false;
    // From 31 March, 368 is the monthly last, which falls on the 5th Tuesday in March and on the
    // 4th, the 28th, in April.
    QTest::newRow("last Tuesday: the 5th") << QDate(2026, 3, 31) << 368 << QDate(2026, 3, 31) << true;
    QTest::newRow("last Tuesday: not the 4th") << QDate(2026, 3, 31) << 368 << mar24 << false;
    QTest::newRow("last Tuesday: 28 Apr 2026") << QDate(2026, 3, 31) << 368 << QDate(2026, 4, 28) << true;
}

void tst_eventsRules::matches()
{
    QFETCH(QDate, eventDate);
    QFETCH(int, choice);
    QFETCH(QDate, target);
    QFETCH(bool, match);
    // The rule comes from the event date's own list and is then tested with that date as its
    // anchor.
    const RepeatRule rule = *RepeaterList::forDate(eventDate.day(), eventDate.month(), eventDate.year())->rule(choice);
    QCOMPARE(rule.matches(eventDate, target), match);
}

QTEST_GUILESS_MAIN(tst_eventsRules)
#include "tst_eventsRules.moc"
