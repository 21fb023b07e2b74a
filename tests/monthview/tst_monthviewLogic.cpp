/*
 * Qt Test suite for the month view logic that runs without widgets. It covers event display text,
 * the day and month queries against a test diary database, letter-key, month-year and day-scroll
 * navigation, grid geometry, day-number colour and the fixed texts. It also covers in-place edits,
 * copying event text and template drag data. Most checks come in pairs: a name_data slot declares
 * columns and rows, and the matching slot QFETCHes one row and compares results with QTEST. Tests
 * that touch the database build their own TestDiary, log a user in, insert events and set session
 * fields such as user key, fmeoShown and currEventKey before calling the code under test.
 */
#include "DayEntriesQuery.h"
#include "DayEntryActions.h"
#include "DayHighlighter.h"
#include "DiaryEvents.h"
#include "EventDisplayText.h"
#include "MonthGridLayout.h"
#include "MonthNavigation.h"
#include "MonthViewText.h"
#include "TemplateDrag.h"
#include "TestDiary.h"

#include <QMimeData>
#include <QtTest>

using Change = MonthNavigation::Change;

// QtTest runs every private slot in declaration order. For each slot that has a name_data partner,
// it runs the slot once per row that the partner adds.
class tst_monthviewLogic : public QObject
{
    Q_OBJECT

private slots:
    void displayText_data();
    void displayText();
    void inPlaceEditText_data();
    void inPlaceEditText();

    void monthQuery_data();
    void monthQuery();
    void dayQuery_data();
    void dayQuery();
    void queriesReadTextAndIcon();
    void queriesFollowTheIndex();

    void letterKeyTarget_data();
    void letterKeyTarget();
    void letterKeyJump_data();
    void letterKeyJump();
    void monthYearDate_data();
    void monthYearDate();
    void dayScroll_data();
    void dayScroll();
    void classify();

    void gridPlacesDaysByWeekday();
    void gridHidesMissingDays_data();
    void gridHidesMissingDays();
    void enlargedCell_data();
    void enlargedCell();
    void readableDayNumber_data();
    void readableDayNumber();
    void wantedColumnWidth_data();
    void wantedColumnWidth();

    void windowTitle();
    void stripMessages();

    void inlineEntry_data();
    void inlineEntry();
    void inlineEntryFailureReported();
    void copyEventText();
    void templateDragData();

private:
    // March 2026 for user 1 and its neighbours; see fillDiary.
    void fillDiary(TestDiary &diary);
};

// ------------------------------------------------------------ display text

void tst_monthviewLogic::displayText_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("value1");
    QTest::addColumn<QString>("value2");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("secondColumn");
    QTest::addColumn<int>("width");

    // Prefix shown before an event that has an attachment: the pilcrow and a blank.
    const QString pilcrow = QString(QChar(0x00B6)) + QLatin1Char(' ');
    // Widths count the text as stored, including the joining blanks and a
    // CR or LF that ends the first line.
    QTest::newRow("description only") << "Dentist" << "" << "" << "" << "Dentist" << "" << 9 * 110;
    QTest::newRow("values joined") << "Meet" << "Room 4" << "10am" << "" << "Meet Room 4 10am" << "" << 16 * 110;
    // Only the first line goes in the text column. The rest of the description, followed by the
    // values, goes in the second column, and the width stops at the first line plus its CR: 8 + 1
    // = 9.
    QTest::newRow("two lines CR LF") << "Line one\r\nLine two" << "v1" << "" << "" << "Line one"
                                     << "Line two v1" << 9 * 110;
    QTest::newRow("two lines LF") << "Line one\nLine two" << "v1" << "" << "" << "Line one" << "Line two v1"
                                  << 9 * 110;
    // The first break found ends the first line, here the bare LF at index 1, and the later CR LF
    // is kept as is in the second column.
    QTest::newRow("LF before CR LF") << "a\nb\r\nc" << "" << "" << "" << "a" << "b\r\nc" << 2 * 110;
    // The break is looked for in the joined text, so a break inside value1 still splits "Call Bob"
    // from "at 5". The width is "Call Bob" plus CR, 9.
    QTest::newRow("break in a value") << "Call" << "Bob\r\nat 5" << "" << "" << "Call Bob" << "at 5" << 9 * 110;
    // An empty first line is not shown. The text becomes "Second", and the width counts the whole
    // stored text with both blanks: 8 + 2 = 10.
    QTest::newRow("leading line break shown whole")
        << "\r\nSecond" << "" << "" << "" << "Second" << "" << 10 * 110;
    // The marker adds its 2 characters to the width: 2 + 6 + 2 = 10.
    QTest::newRow("attachment") << "Report" << "" << "" << "C:/docs/a.txt" << pilcrow + "Report" << ""
                                << 10 * 110;
    QTest::newRow("attachment with a second line")
        << "Scan\r\nsigned copy" << "" << "" << "/home/a.pdf" << pilcrow + "Scan" << "signed copy" << 7 * 110;
    // A path of blanks only gives no marker.
    QTest::newRow("blank path is no attachment") << "Report" << "" << "" << "   " << "Report" << "" << 8 * 110;
    // The width counts the stored marker: 3 + 12 + 7 + 2 = 24, though the shown text has a single
    // apostrophe.
    QTest::newRow("apostrophe marker") << "Bob{aPoSTrAPHY}s party" << "" << "" << ""
                                       << "Bob's party" << "" << 24 * 110;
    QTest::newRow("apostrophe on the second line")
        << "Plan\r\nAnn{aPoSTrAPHY}s turn" << "" << "" << "" << "Plan" << "Ann's turn" << 5 * 110;
    // "abcdefgh" is 8 characters, plus 2 blanks, which makes 10.
    QTest::newRow("10 characters") << "abcdefgh" << "" << "" << "" << "abcdefgh" << "" << 1100;
    // 292 + 2 = 294 characters, still under the cap, so 32340 twips.
    QTest::newRow("294 characters") << QString(292, u'x') << "" << "" << "" << QString(292, u'x') << ""
                                    << 294 * 110;
    // From 295 characters on, the width stays at 32450 twips. The 300-character row gives the same
    // value.
    QTest::newRow("295 characters") << QString(293, u'x') << "" << "" << "" << QString(293, u'x') << "" << 32450;
    QTest::newRow("300 characters") << QString(300, u'y') << "" << "" << "" << QString(300, u'y') << "" << 32450;
}

void tst_monthviewLogic::displayText()
{
    QFETCH(QString, description);
    QFETCH(QString, value1);
    QFETCH(QString, value2);
    QFETCH(QString, file);

    const EventDisplayText result = EventDisplayText::build(description, value1, value2, file);
    QTEST(result.text, "text");
    QTEST(result.secondColumn, "secondColumn");
    QTEST(result.wantedWidthTwips, "width");
}

// The edit text is the first line of the description only: no values, no attachment marker, and
// the stored apostrophe marker turned back into an apostrophe.
void tst_monthviewLogic::inPlaceEditText_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("value1");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("editText");

    QTest::newRow("values are not edited") << "Meet" << "Room 4" << "" << "Meet";
    QTest::newRow("first of CR LF lines") << "Line one\r\nLine two" << "v1" << "" << "Line one";
    QTest::newRow("first of LF lines") << "Line one\nLine two" << "" << "" << "Line one";
    // A description that opens with its break gives an empty edit text, unlike the display text,
    // which shows the second line.
    QTest::newRow("leading break: empty first line") << "\r\nSecond" << "v" << "" << "";
    QTest::newRow("values only") << "" << "v1" << "" << "";
    QTest::newRow("no file mark") << "Report" << "" << "/home/a.txt" << "Report";
    QTest::newRow("apostrophe") << "Bob{aPoSTrAPHY}s\r\nx" << "" << "" << "Bob's";
}

void tst_monthviewLogic::inPlaceEditText()
{
    QFETCH(QString, description);
    QFETCH(QString, value1);
    QFETCH(QString, file);
    // value2 is fixed to "v2" in every row to show that values never reach the edit text.
    QTEST(EventDisplayText::build(description, value1, QStringLiteral("v2"), file).editText, "editText");
}

// ------------------------------------------------------------------ queries

void tst_monthviewLogic::fillDiary(TestDiary &diary)
{
    // Adds a second user, key 2, so that event 22 has an owner distinct from the logged-in user 1.
    diary.loginDefaultUser();
    QVERIFY(diary.db.execute(QStringLiteral("INSERT INTO UserData (UserPK, UserName) VALUES (?, ?)"),
                             {2, QStringLiteral("Other")}));
    // Keys and positions are chosen so that sort order is visible. On 1 March, positions 1, 2, 2
    // and 3 with keys 11, 13, 12 and 10 must come back as 11, 12, 13, 10. The three
    // neighbouring-month events check that the month bounds exclude them.
    const QList<DiaryEvent> events{
        // Day 1: stored out of order; two share position 2.
        DiaryEvent(10, 20260301, 3, QStringLiteral("third")),
        DiaryEvent(11, 20260301, 1, QStringLiteral("first")),
        DiaryEvent(13, 20260301, 2, QStringLiteral("second b")),
        DiaryEvent(12, 20260301, 2, QStringLiteral("second a")),
        DiaryEvent(20, 20260305, 1, QStringLiteral("open")),
        DiaryEvent(21, 20260305, 2, QStringLiteral("private")).forMyEyesOnly(),
        DiaryEvent(22, 20260305, 1, QStringLiteral("not mine")).forUser(2),
        DiaryEvent(30, 20260331, 1, QStringLiteral("last day")),
        // Neighbouring months.
        DiaryEvent(40, 20260228, 1, QStringLiteral("february")),
        DiaryEvent(41, 20260401, 1, QStringLiteral("april")),
        DiaryEvent(42, 20250315, 1, QStringLiteral("a year before")),
    };
    for (const DiaryEvent &e : events)
        QVERIFY2(insertEvent(diary.db, e), qPrintable(diary.db.lastError()));
}

void tst_monthviewLogic::monthQuery_data()
{
    QTest::addColumn<qint64>("user");
    QTest::addColumn<bool>("fmeoShown");
    QTest::addColumn<int>("month");
    QTest::addColumn<QList<qint64>>("keys");
    QTest::addColumn<QList<int>>("days");

    // Results come sorted by day, then position, then key. The private event 21 appears only when
    // fmeoShown is true.
    QTest::newRow("private hidden") << qint64(1) << false << 3 << QList<qint64>{11, 12, 13, 10, 20, 30}
                                    << QList<int>{1, 1, 1, 1, 5, 31};
    QTest::newRow("private shown") << qint64(1) << true << 3 << QList<qint64>{11, 12, 13, 10, 20, 21, 30}
                                   << QList<int>{1, 1, 1, 1, 5, 5, 31};
    // User 2 sees only its own event, 22, even with private events shown: user 1's private event
    // 21 stays hidden.
    QTest::newRow("other user") << qint64(2) << true << 3 << QList<qint64>{22} << QList<int>{5};
    QTest::newRow("february ends at 28") << qint64(1) << false << 2 << QList<qint64>{40} << QList<int>{28};
    QTest::newRow("april starts at 1") << qint64(1) << false << 4 << QList<qint64>{41} << QList<int>{1};
    // An empty month gives an empty list, but ok must still be true.
    QTest::newRow("empty month") << qint64(1) << false << 6 << QList<qint64>{} << QList<int>{};
}

void tst_monthviewLogic::monthQuery()
{
    QFETCH(qint64, user);
    QFETCH(bool, fmeoShown);
    QFETCH(int, month);

    TestDiary diary;
    fillDiary(diary);
    // fillDiary logs in user 1. Changing the key afterwards is what switches the owner that the
    // queries filter on.
    diary.user.key = user;
    diary.session.fmeoShown = fmeoShown;

    bool ok = false;
    // The query must set ok to true on success. The row checks below would pass on an empty list
    // even if it had failed.
    const QList<DayEntry> entries = DayEntriesQuery::month(diary.session, 2026, month, &ok);
    QVERIFY(ok);
    QList<qint64> keys;
    QList<int> days;
    for (const DayEntry &e : entries) {
        keys.append(e.eventKey);
        days.append(e.day);
    }
    QTEST(keys, "keys");
    QTEST(days, "days");
}

void tst_monthviewLogic::dayQuery_data()
{
    QTest::addColumn<qint64>("user");
    QTest::addColumn<bool>("fmeoShown");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QList<qint64>>("keys");

    QTest::newRow("by position, ties by key") << qint64(1) << false << 3 << 1 << QList<qint64>{11, 12, 13, 10};
    QTest::newRow("private hidden") << qint64(1) << false << 3 << 5 << QList<qint64>{20};
    QTest::newRow("private shown") << qint64(1) << true << 3 << 5 << QList<qint64>{20, 21};
    QTest::newRow("other user") << qint64(2) << false << 3 << 5 << QList<qint64>{22};
    QTest::newRow("day 31") << qint64(1) << false << 3 << 31 << QList<qint64>{30};
    QTest::newRow("no events") << qint64(1) << true << 3 << 2 << QList<qint64>{};
}

void tst_monthviewLogic::dayQuery()
{
    QFETCH(qint64, user);
    QFETCH(bool, fmeoShown);
    QFETCH(int, month);
    QFETCH(int, day);

    TestDiary diary;
    fillDiary(diary);
    diary.user.key = user;
    diary.session.fmeoShown = fmeoShown;

    bool ok = false;
    const QList<DayEntry> entries = DayEntriesQuery::day(diary.session, 2026, month, day, &ok);
    QVERIFY(ok);
    QList<qint64> keys;
    for (const DayEntry &e : entries) {
        keys.append(e.eventKey);
        // Every entry from a day query must carry the day that was asked for.
        QCOMPARE(e.day, day);
    }
    QTEST(keys, "keys");
}

void tst_monthviewLogic::queriesReadTextAndIcon()
{
    TestDiary diary;
    diary.loginDefaultUser();
    // One event with every field set, to check that both queries read icon, position, values and
    // attachment the same way and build their text as EventDisplayText does.
    QVERIFY(insertEvent(diary.db, DiaryEvent(7, 20260312, 4, QStringLiteral("Tom{aPoSTrAPHY}s\r\nparty"))
                                      .withValues(QStringLiteral("50%"), QStringLiteral("\"quoted\""))
                                      .withIcon(5)
                                      .withFile(QStringLiteral("/tmp/invite.pdf"))));
    // Inserted with raw SQL so that EventIcon is NULL. Both queries must report it as icon 0.
    QVERIFY(diary.db.execute(QStringLiteral("INSERT INTO DailyEvents (EventPK,UserPK,YYYYMMDD,PositionValue,"
                                            "Description,EventIcon) VALUES (?,?,?,?,?,?)"),
                             {8, 1, 20260312, 5, QStringLiteral("no icon"), QVariant()}));

    // Both reads without the ok argument. Each must give key 7 before key 8, ordered by positions
    // 4 and 5.
    const QList<DayEntry> month = DayEntriesQuery::month(diary.session, 2026, 3);
    const QList<DayEntry> day = DayEntriesQuery::day(diary.session, 2026, 3, 12);
    QCOMPARE(month.size(), 2);
    QCOMPARE(day.size(), 2);
    for (const QList<DayEntry> &entries : {month, day}) {
        const DayEntry &first = entries.at(0);
        QCOMPARE(first.eventKey, qint64(7));
        QCOMPARE(first.position, qint64(4));
        QCOMPARE(first.icon, 5);
        QCOMPARE(first.display.text, QString(QChar(0x00B6)) + QStringLiteral(" Tom's"));
        QCOMPARE(first.display.secondColumn, QStringLiteral("party 50% \"quoted\""));
        QCOMPARE(entries.at(1).icon, 0);
        QCOMPARE(entries.at(1).display.text, QStringLiteral("no icon"));
    }
}

void tst_monthviewLogic::queriesFollowTheIndex()
{
    // Both reads must be a range of the (user, day) order of the table: a
    // scan would make every month switch read the whole diary.
    TestDiary diary;
    // Each query has two SQL forms, one for private events shown and one for private events
    // hidden. Both forms of both queries are planned.
    for (bool fmeoShown : {false, true}) {
        const QList<QPair<QString, QVariantList>> statements{
            {DayEntriesQuery::monthSql(fmeoShown), {1, 20260300, 20260332}},
            {DayEntriesQuery::daySql(fmeoShown), {1, 20260312}},
        };
        for (const auto &[sql, values] : statements) {
            Statement plan(diary.db, QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
            QVariantList params = values;
            // The hidden-private form takes one more trailing parameter, bound here to "Y".
            if (!fmeoShown)
                params.append(QStringLiteral("Y"));
            plan.bindAll(params);
            QString steps;
            while (plan.next())
                steps += plan.text(plan.columnCount() - 1) + QLatin1Char('\n');
            QVERIFY2(plan.isValid(), qPrintable(plan.error()));
            // The plan must search the primary key on user and day, and must never fall back to a
            // SCAN step.
            QVERIFY2(steps.contains(QLatin1String("PRIMARY KEY (UserPK=? AND YYYYMMDD")), qPrintable(steps));
            QVERIFY2(!steps.contains(QLatin1String("SCAN")), qPrintable(steps));
        }
    }
}

// --------------------------------------------------------------- navigation

void tst_monthviewLogic::letterKeyTarget_data()
{
    QTest::addColumn<QChar>("key");
    // Each list gives the target for every month from 1 to 12. Targets are not simply the next
    // matching month: A goes to August from any month up to July and to April from August on, and
    // M goes to May up to March and to March from April on.
    QTest::addColumn<QList<int>>("targets"); // for months 1..12; 0: no jump

    QTest::newRow("A") << QChar(u'A') << QList<int>{8, 8, 8, 8, 8, 8, 8, 4, 4, 4, 4, 4};
    // A letter that names one month always goes there, even from that month itself.
    QTest::newRow("D") << QChar(u'D') << QList<int>(12, 12);
    QTest::newRow("F") << QChar(u'F') << QList<int>(12, 2);
    // J cycles through three months: June from January to May, July from June, January from July
    // on.
    QTest::newRow("J") << QChar(u'J') << QList<int>{6, 6, 6, 6, 6, 7, 1, 1, 1, 1, 1, 1};
    QTest::newRow("M") << QChar(u'M') << QList<int>{5, 5, 5, 3, 3, 3, 3, 3, 3, 3, 3, 3};
    QTest::newRow("N") << QChar(u'N') << QList<int>(12, 11);
    QTest::newRow("O") << QChar(u'O') << QList<int>(12, 10);
    QTest::newRow("S") << QChar(u'S') << QList<int>(12, 9);
    // Lower case behaves like upper case.
    QTest::newRow("lower case j") << QChar(u'j') << QList<int>{6, 6, 6, 6, 6, 7, 1, 1, 1, 1, 1, 1};
    // A letter that starts no month gives no target, read here as 0 through value_or.
    QTest::newRow("other letter") << QChar(u'B') << QList<int>(12, 0);
}

void tst_monthviewLogic::letterKeyTarget()
{
    QFETCH(QChar, key);
    QFETCH(QList<int>, targets);
    for (int month = 1; month <= 12; ++month)
        QCOMPARE(MonthNavigation::letterKeyTargetMonth(key, month).value_or(0), targets.at(month - 1));
}

void tst_monthviewLogic::letterKeyJump_data()
{
    QTest::addColumn<QDate>("picker");
    QTest::addColumn<int>("currentDay");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QList<QDate>>("dates");

    // From February, J goes to June, then July, then January of the same year: a jump never
    // changes the year.
    QTest::newRow("J three times from February")
        << QDate(2026, 2, 15) << 15 << "JJJ"
        << QList<QDate>{QDate(2026, 6, 15), QDate(2026, 7, 15), QDate(2026, 1, 15)};
    // A day that does not exist in the target month resets to 1 rather than to the month's last
    // day, so 31 January becomes 1 June.
    QTest::newRow("31st into a 30-day month stays at 1")
        << QDate(2026, 1, 31) << 31 << "J" << QList<QDate>{QDate(2026, 6, 1)};
    QTest::newRow("30th into February stays at 1") << QDate(2026, 3, 30) << 30 << "F" << QList<QDate>{QDate(2026, 2, 1)};
    // 29 February 2028 exists, so the day is kept.
    QTest::newRow("29 February in a leap year") << QDate(2028, 1, 29) << 29 << "F" << QList<QDate>{QDate(2028, 2, 29)};
    QTest::newRow("A from July and from August")
        << QDate(2026, 7, 31) << 31 << "AA" << QList<QDate>{QDate(2026, 8, 31), QDate(2026, 4, 1)};
    QTest::newRow("M from March and from May")
        << QDate(2026, 3, 31) << 31 << "MM" << QList<QDate>{QDate(2026, 5, 31), QDate(2026, 3, 31)};
    // 31 May goes to 31 December, then 31 October. November has no 31st, so it lands on 1
    // November, and that 1 carries on to 1 September.
    QTest::newRow("D O N S") << QDate(2026, 5, 31) << 31 << "DONS"
                             << QList<QDate>{QDate(2026, 12, 31), QDate(2026, 10, 31), QDate(2026, 11, 1),
                                             QDate(2026, 9, 1)};
}

void tst_monthviewLogic::letterKeyJump()
{
    QFETCH(QDate, picker);
    QFETCH(int, currentDay);
    QFETCH(QString, keys);
    QFETCH(QList<QDate>, dates);

    // Each jump's day becomes the current day, as the month view does.
    QList<QDate> seen;
    for (QChar key : keys) {
        const std::optional<QDate> next = MonthNavigation::letterKeyJump(key, picker, currentDay);
        QVERIFY(next.has_value());
        picker = *next;
        currentDay = next->day();
        seen.append(*next);
    }
    QCOMPARE(seen, dates);
    // Q starts no month name, so there is no jump.
    QVERIFY(!MonthNavigation::letterKeyJump(u'Q', picker, currentDay));
}

void tst_monthviewLogic::monthYearDate_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QList<int>>("monthSteps");
    QTest::addColumn<int>("currentDay");
    QTest::addColumn<QList<QDate>>("dates"); // invalid: no move

    // Unlike letter jumps, month and year moves lower the day to the month's last day. 31 March
    // becomes 30 April, and that 30 carries to 30 May.
    QTest::newRow("31 March to April to May")
        << 2026 << QList<int>{4, 5} << 31 << QList<QDate>{QDate(2026, 4, 30), QDate(2026, 5, 30)};
    QTest::newRow("to February, leap and not")
        << 2024 << QList<int>{2} << 31 << QList<QDate>{QDate(2024, 2, 29)};
    QTest::newRow("to February, common year") << 2025 << QList<int>{2} << 29 << QList<QDate>{QDate(2025, 2, 28)};
    // Month 13 wraps to January of the next year, and month 0 to December of the previous year.
    QTest::newRow("past December") << 2026 << QList<int>{13} << 15 << QList<QDate>{QDate(2027, 1, 15)};
    QTest::newRow("before January") << 2026 << QList<int>{0} << 31 << QList<QDate>{QDate(2025, 12, 31)};
    // Moves that would leave the years 1601 to 9999 give no date. They are recorded here as an
    // invalid QDate.
    QTest::newRow("before the first year") << 1601 << QList<int>{0} << 1 << QList<QDate>{QDate()};
    QTest::newRow("after the last year") << 9999 << QList<int>{13} << 1 << QList<QDate>{QDate()};
}

void tst_monthviewLogic::monthYearDate()
{
    QFETCH(int, year);
    QFETCH(QList<int>, monthSteps);
    QFETCH(int, currentDay);
    QFETCH(QList<QDate>, dates);

    QList<QDate> seen;
    // year and currentDay carry over from each step, but each month value in the list is absolute,
    // not relative.
    for (int month : monthSteps) {
        const std::optional<QDate> next = MonthNavigation::monthYearDate(year, month, currentDay);
        seen.append(next.value_or(QDate()));
        if (next) {
            year = next->year();
            currentDay = next->day();
        }
    }
    QCOMPARE(seen, dates);
}

void tst_monthviewLogic::dayScroll_data()
{
    QTest::addColumn<QDate>("picker");
    QTest::addColumn<int>("day");
    QTest::addColumn<QDate>("expected");

    // The scrolled day replaces the picker's day only when it exists in the picker's month. A day
    // that doesn't exist is ignored rather than lowered.
    QTest::newRow("valid") << QDate(2026, 4, 10) << 30 << QDate(2026, 4, 30);
    QTest::newRow("31 April ignored") << QDate(2026, 4, 10) << 31 << QDate();
    QTest::newRow("29 February 2026 ignored") << QDate(2026, 2, 10) << 29 << QDate();
    QTest::newRow("29 February 2028") << QDate(2028, 2, 10) << 29 << QDate(2028, 2, 29);
}

void tst_monthviewLogic::dayScroll()
{
    QFETCH(QDate, picker);
    QFETCH(int, day);
    QTEST(MonthNavigation::dayScrollDate(picker, day).value_or(QDate()), "expected");
}

void tst_monthviewLogic::classify()
{
    // The same year and month means only the day changed. Any other year or month counts as a
    // month-or-year change, and an invalid date as no change.
    QCOMPARE(MonthNavigation::classify(QDate(2026, 3, 5), 2026, 3), Change::Day);
    QCOMPARE(MonthNavigation::classify(QDate(2026, 4, 5), 2026, 3), Change::MonthOrYear);
    QCOMPARE(MonthNavigation::classify(QDate(2027, 3, 5), 2026, 3), Change::MonthOrYear);
    QCOMPARE(MonthNavigation::classify(QDate(), 2026, 3), Change::None);
    // lowerDayUntilValid steps the day down until the date exists: 31 April 2026 gives 30, 31
    // February 2026 gives 28, and a valid 12 is kept.
    QCOMPARE(MonthNavigation::lowerDayUntilValid(31, 4, 2026), 30);
    QCOMPARE(MonthNavigation::lowerDayUntilValid(31, 2, 2026), 28);
    QCOMPARE(MonthNavigation::lowerDayUntilValid(12, 2, 2026), 12);
}

// --------------------------------------------------------------------- grid

void tst_monthviewLogic::gridPlacesDaysByWeekday()
{
    // 1 March 2026 is a Sunday, so March 2026 fills rows 0..4 with day 29
    // opening row 4; 1 May 2026 is a Friday, so 31 May opens row 5.
    MonthGridLayout::Input input{.clientWidth = 15360, .clientHeight = 10800, .leftPanelRight = 2910,
                                 .toolbarBottom = 540, .year = 2026, .month = 3};
    MonthGridLayout::Result grid = MonthGridLayout::compute(input);

    // The grid starts 200 twips right of the left panel. Here x0 = 3110 and cellWidth = (15360 -
    // 3110 - 500) / 7 = 1678.
    const int x0 = 2910 + 200;
    QCOMPARE(grid.cellWidth, (15360 - x0 - 500) / 7);
    // Six rows share the height left after the toolbar and two 500-twip margins: (10800 - 540 -
    // 1000) / 6 = 1543.
    QCOMPARE(grid.cellHeight, (10800 - 540 - 500 - 500) / 6);
    // Neighbouring cells sit 50 twips apart in both directions.
    const int pitchX = grid.cellWidth + 50;
    const int pitchY = grid.cellHeight + 50;

    for (int d = 1; d <= 31; ++d) {
        const MonthGridLayout::DayCell &cell = grid.days[d];
        QVERIFY(cell.visible);
        // Weekday 1 is Sunday. Because 1 March 2026 is a Sunday, day d falls on weekday (d - 1) %
        // 7 + 1 and in row (d - 1) / 7.
        QCOMPARE(cell.weekday, (d - 1) % 7 + 1);
        QCOMPARE(cell.row, (d - 1) / 7);
        // Weekday 1 lands at x0 - 1678 + 1728, which is 50 twips right of x0.
        QCOMPARE(cell.list.left(), x0 - grid.cellWidth + cell.weekday * pitchX);
        // Each day's frame is a 348-twip band holding the day number, directly above its event
        // list. The list keeps the rest of the cell height.
        QCOMPARE(cell.list.top(), 540 + 500 + cell.row * pitchY + 348);
        QCOMPARE(cell.list.size(), QSize(grid.cellWidth, grid.cellHeight - 348));
        QCOMPARE(cell.frame.left(), cell.list.left());
        QCOMPARE(cell.frame.top(), cell.list.top() - 348);
        // The day label is 20 twips narrower than the cell.
        QCOMPARE(cell.labelWidth, grid.cellWidth - 20);
    }
    // The grid ends inside the client area.
    QVERIFY(grid.days[28].list.right() < input.clientWidth);
    QVERIFY(grid.days[29].list.bottom() < input.clientHeight);
    // The weekday header for column w lines up with day w, which sits in column w in March 2026,
    // and lies between the toolbar and the first row.
    for (int w = 1; w <= 7; ++w) {
        QCOMPARE(grid.headers[w].frame.left(), grid.days[w].frame.left());
        QVERIFY(grid.headers[w].frame.bottom() < grid.days[w].frame.top());
        QVERIFY(grid.headers[w].frame.top() > input.toolbarBottom);
    }

    input.month = 5;
    grid = MonthGridLayout::compute(input);
    QCOMPARE(grid.days[1].weekday, 6);
    QCOMPARE(grid.days[1].row, 0);
    // A new row starts on each Sunday. 3 May is a Sunday, so it opens row 1, and 31 May needs the
    // sixth row, row 5.
    QCOMPARE(grid.days[3].row, 1);
    QCOMPARE(grid.days[31].weekday, 1);
    QCOMPARE(grid.days[31].row, 5);
    QVERIFY(grid.days[31].list.bottom() < input.clientHeight);
}

void tst_monthviewLogic::gridHidesMissingDays_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("lastDay");

    QTest::newRow("February 2026") << 2026 << 2 << 28;
    QTest::newRow("February 2028") << 2028 << 2 << 29;
    QTest::newRow("April") << 2026 << 4 << 30;
    QTest::newRow("December") << 2026 << 12 << 31;
}

void tst_monthviewLogic::gridHidesMissingDays()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, lastDay);
    const MonthGridLayout::Result grid = MonthGridLayout::compute(
        {.clientWidth = 15000, .clientHeight = 10000, .leftPanelRight = 2900, .toolbarBottom = 500, .year = year,
         .month = month});
    // days is indexed 1 to 31 for every month, and the days past the month's last day are hidden.
    for (int d = 1; d <= 31; ++d)
        QCOMPARE(grid.days[d].visible, d <= lastDay);
}

void tst_monthviewLogic::enlargedCell_data()
{
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<int>("left"); // growth to the left, twips
    QTest::addColumn<int>("up");

    // Cell at (5000, 2652), 1600 wide, its list 1100 high.
    QTest::newRow("room all round") << QRect(2000, 1000, 14000, 9000) << 320 << 220;
    QTest::newRow("first column: up to the left panel") << QRect(4750, 1000, 14000, 9000) << 150 << 220;
    // Bounds 50 twips above the frame leave less than 100, so the cell does not grow upwards.
    QTest::newRow("first row: below the weekday names") << QRect(2000, 2602, 14000, 9000) << 320 << 0;
    QTest::newRow("no room") << QRect(4990, 2642, 14000, 9000) << 0 << 0;
}

void tst_monthviewLogic::enlargedCell()
{
    QFETCH(QRect, bounds);
    QFETCH(int, left);
    QFETCH(int, up);
    MonthGridLayout::DayCell cell;
    cell.list = QRect(5000, 3000, 1600, 1100);
    cell.frame = QRect(5000, 2652, 1600, 348);
    cell.labelWidth = 1580;
    // 1600 is the wanted width, equal here to the cell width.
    const MonthGridLayout::Enlarged big = MonthGridLayout::enlarge(cell, 1600, bounds);
    // It grows up and to the left only: its right and bottom edges, where
    // the next days' numbers are, stay put.
    QCOMPARE(big.list, QRect(5000 - left, 3000 - up, 1600 + left, 1100 + up));
    // The frame keeps its 348-twip height and moves up with the list.
    QCOMPARE(big.frame, QRect(5000 - left, 2652 - up, 1600 + left, 348));
    // The label widens by the same amount as the cell.
    QCOMPARE(big.labelWidth, 1580 + left);
    // The shade lies up and to the left, inside the bounds.
    const QRect card = big.frame.united(big.list);
    // The shade is the grown frame and list, offset 100 twips up and left and clipped to the
    // bounds.
    QCOMPARE(big.shade, card.translated(-100, -100).intersected(bounds));
    QVERIFY(bounds.contains(card));
}

void tst_monthviewLogic::readableDayNumber_data()
{
    QTest::addColumn<QColor>("fore");
    QTest::addColumn<QColor>("back");
    QTest::addColumn<QColor>("shown");

    // The chosen number colour is kept when it reads well on the highlight. Otherwise white is
    // used on dark backgrounds and black on light ones.
    QTest::newRow("default colours kept") << QColor(128, 0, 0) << QColor(0xE0, 0xE0, 0xE0) << QColor(128, 0, 0);
    QTest::newRow("dark red on navy: white") << QColor(128, 0, 0) << QColor(0, 0, 128) << QColor(Qt::white);
    QTest::newRow("dark red on black: white") << QColor(128, 0, 0) << QColor(Qt::black) << QColor(Qt::white);
    QTest::newRow("yellow on white: black") << QColor(Qt::yellow) << QColor(Qt::white) << QColor(Qt::black);
    QTest::newRow("chosen white on dark green kept") << QColor(Qt::white) << QColor(0, 100, 0) << QColor(Qt::white);
    QTest::newRow("dark red on mid green: black") << QColor(128, 0, 0) << QColor(0, 160, 0) << QColor(Qt::black);
}

void tst_monthviewLogic::readableDayNumber()
{
    QFETCH(QColor, fore);
    QFETCH(QColor, back);
    DayHighlight highlight;
    highlight.fore = fore;
    highlight.back = back;
    QTEST(highlight.readableFore(), "shown");
}

// -------------------------------------------------------------------- texts

void tst_monthviewLogic::wantedColumnWidth_data()
{
    QTest::addColumn<QList<int>>("lines");
    QTest::addColumn<int>("wanted");
    // A cell 1500 twips wide.
    QTest::newRow("no lines") << QList<int>{} << 0;
    // A line exactly as wide as the cell still fits, so no width is wanted.
    QTest::newRow("every line fits") << QList<int>{800, 1500} << 0;
    QTest::newRow("one wider line") << QList<int>{800, 2200, 900} << 2200;
    // Not the widest: the last wider line decides.
    QTest::newRow("the last wider line") << QList<int>{3300, 2200, 900} << 2200;
    QTest::newRow("the limit") << QList<int>{EventDisplayText::kMaxWidthTwips} << EventDisplayText::kMaxWidthTwips;
}

void tst_monthviewLogic::wantedColumnWidth()
{
    QFETCH(QList<int>, lines);
    QFETCH(int, wanted);
    QCOMPARE(MonthGridLayout::wantedColumnWidth(lines, 1500), wanted);
}

void tst_monthviewLogic::windowTitle()
{
    const QString title = MonthViewText::windowTitle(QStringLiteral("ann"), QDate(2026, 3, 5), QTime(15, 4, 9),
                                                     QLocale(QLocale::English));
    // English locale, with fixed runs of blanks, the day zero-padded and a 12-hour time with
    // seconds.
    QCOMPARE(title, QStringLiteral("ChronoLeaf      ann  Logged in Thursday  2026 March 05   03:04:09 PM"));
}

void tst_monthviewLogic::stripMessages()
{
    // An empty highlight name chooses the text for a day with no highlight, and a non-empty name
    // is quoted on its own line.
    QCOMPARE(MonthViewText::dayStripMessage(QString()),
             QStringLiteral("This day is not highlighted in any Calendar Schemes selected to apply\n\n"
                            "You may right click and press \"Edit Calendar Schemes\" to change day highlights"));
    QCOMPARE(MonthViewText::dayStripMessage(QStringLiteral("Club [Family]")),
             QStringLiteral("The day is highlighted as:\nClub [Family]\n\n"
                            "You may right click and press \"Edit Calendar Schemes\" to change day highlights"));
    QCOMPARE(MonthViewText::showDayHighlightsMessage(QString()),
             QStringLiteral("Calendar has nothing to show for this day"));
    QCOMPARE(MonthViewText::showDayHighlightsMessage(QStringLiteral("Club [Family]")),
             QStringLiteral("The day is marked in the calendar as:\nClub [Family]"));
}

// ------------------------------------------------------ in-place edits

void tst_monthviewLogic::inlineEntry_data()
{
    // Each row fixes the edit and the prompt answer, then states the return value, the prompts
    // raised, the stored description and the selected position afterwards.
    QTest::addColumn<qint64>("eventKey"); // 0: the "New..." line
    QTest::addColumn<QString>("original"); // description of event 2 before the edit
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("answer");  // to prompt 21
    QTest::addColumn<bool>("fmeoShown");
    QTest::addColumn<bool>("refresh");
    QTest::addColumn<QList<int>>("prompts");
    QTest::addColumn<QString>("stored");  // description of the event afterwards; "-" gone; "" none made
    QTest::addColumn<int>("position");    // selected position afterwards

    const QString second = QStringLiteral("second");
    // Adding on New... makes key 3 at position 3 after the two existing events. The selection
    // stays on position 3.
    QTest::newRow("add on New...") << qint64(0) << second << "Call Bob" << "" << false << true << QList<int>{}
                                   << "Call Bob" << 3;
    QTest::newRow("add while private shown") << qint64(0) << second << "Diary" << "" << true << true
                                             << QList<int>{} << "Diary" << 3;
    // An apostrophe typed in place is stored as the marker.
    QTest::newRow("rename with apostrophe") << qint64(2) << second << "Bob's day 50%" << "" << false << true
                                            << QList<int>{} << "Bob{aPoSTrAPHY}s day 50%" << 3;
    // Only the first line is edited in place; the rest stays as stored.
    QTest::newRow("rename keeps later lines")
        << qint64(2) << "second\r\nBob{aPoSTrAPHY}s part\r\n\r\nlast " << "second (renamed)" << "" << false << true
        << QList<int>{} << "second (renamed)\r\nBob{aPoSTrAPHY}s part\r\n\r\nlast " << 3;
    QTest::newRow("rename keeps lines after a bare LF") << qint64(2) << "second\nmore" << "Bob's" << "" << false
                                                        << true << QList<int>{} << "Bob{aPoSTrAPHY}s\nmore" << 3;
    QTest::newRow("rename a text that starts with its break") << qint64(2) << "\r\nbody" << "Head" << "" << false
                                                              << true << QList<int>{} << "Head\r\nbody" << 3;
    // Blank-only text on an existing event raises prompt 21. OK deletes the event, and the
    // selection moves up to position 2.
    QTest::newRow("emptied, OK deletes") << qint64(2) << second << "  " << "OK" << false << true << QList<int>{21}
                                         << "-" << 2;
    // Cancel leaves the stored text, including its later lines, and the call returns false, so the
    // view need not refresh.
    QTest::newRow("emptied, Cancel writes nothing") << qint64(2) << "second\r\nmore" << "" << "Cancel" << false
                                                    << false << QList<int>{21} << "second\r\nmore" << 3;
    // Blank text on New... adds no event and raises no prompt.
    QTest::newRow("emptied New... adds nothing") << qint64(0) << second << " " << "OK" << false << false
                                                 << QList<int>{} << "" << 3;
}

void tst_monthviewLogic::inlineEntry()
{
    QFETCH(qint64, eventKey);
    QFETCH(QString, original);
    QFETCH(QString, text);
    QFETCH(QString, answer);
    QFETCH(bool, fmeoShown);
    QFETCH(bool, refresh);
    QFETCH(QList<int>, prompts);
    QFETCH(QString, stored);
    QFETCH(int, position);

    // 5 March 2007 with two events; the edit is on the third line.
    TestDiary diary;
    diary.loginDefaultUserOn(2007, 3, 5);
    // Every prompt raised during the call is recorded in diary.asked and answered with this row's
    // answer.
    diary.answerAll(answer);
    QVERIFY(insertEvent(diary.db, DiaryEvent(1, 20070305, 1, QStringLiteral("first"))));
    QVERIFY(insertEvent(diary.db, DiaryEvent(2, 20070305, 2, original).withValues("v", "w")));
    diary.session.fmeoShown = fmeoShown;
    diary.session.currEventKey = eventKey;
    diary.session.selectedPosition = 3;

    // The return value tells the month view whether to refresh.
    QCOMPARE(DayEntryActions::saveInlineEntry(diary.session, text), refresh);
    QCOMPARE(diary.askedNumbers(), prompts);
    if (!prompts.isEmpty()) {
        // The delete prompt offers OK and Cancel, with OK as the default.
        QCOMPARE(diary.asked.first().buttons, QStringLiteral("OKCancel"));
        QCOMPARE(diary.asked.first().defaultAnswer, QStringLiteral("OK"));
    }
    QCOMPARE(diary.session.selectedPosition, position);

    // Columns in order: key, position, description, icon, FMEO flag, date, user, three reminder
    // and repeat columns, then Value1.
    const auto rows = diary.db.selectRows(QStringLiteral("SELECT EventPK,PositionValue,Description,EventIcon,FMEO,"
                                                         "YYYYMMDD,UserPK,RemindDay,RemindCheck,REPEAT_Day,Value1 "
                                                         "FROM DailyEvents ORDER BY EventPK"));
    if (eventKey == 0) {
        if (stored.isEmpty()) {
            QCOMPARE(rows.size(), 2);
            return;
        }
        QCOMPARE(rows.size(), 3);
        const QVariantList &made = rows.at(2);
        // The new event takes the next key, 3, and becomes the current event.
        QCOMPARE(made.at(0).toLongLong(), qint64(3));
        QCOMPARE(diary.session.currEventKey, qint64(3));
        QCOMPARE(made.at(1).toLongLong(), qint64(3));
        QCOMPARE(made.at(2).toString(), stored);
        QCOMPARE(made.at(3).toLongLong(), qint64(22));
        // The new event's FMEO flag follows whether private events are shown at the time it is
        // made.
        QCOMPARE(made.at(4).toString(), fmeoShown ? QStringLiteral("Y") : QStringLiteral("N"));
        // Date and owner come from the logged-in session: 5 March 2007 and user 1.
        QCOMPARE(made.at(5).toLongLong(), qint64(20070305));
        QCOMPARE(made.at(6).toLongLong(), qint64(1));
        for (int c : {7, 8, 9})
            QVERIFY(made.at(c).isNull());
        return;
    }
    if (stored == QLatin1String("-")) {
        QCOMPARE(rows.size(), 1);
        // After a delete, no event is current.
        QCOMPARE(diary.session.currEventKey, qint64(0));
        return;
    }
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(1).at(2).toString(), stored);
    // Only the description changes.
    QCOMPARE(rows.at(1).at(10).toString(), QStringLiteral("v"));
    QCOMPARE(diary.db.selectValue(QStringLiteral("SELECT Value2 FROM DailyEvents WHERE EventPK=2")).toString(),
             QStringLiteral("w"));
    QCOMPARE(rows.at(0).at(2).toString(), QStringLiteral("first"));
}

void tst_monthviewLogic::inlineEntryFailureReported()
{
    TestDiary diary;
    diary.loginDefaultUserOn(2007, 3, 5);
    // The trigger aborts every insert with the message "no room", so saving on New... has to fail.
    QVERIFY(diary.db.executeScript(QStringLiteral("CREATE TRIGGER NoWrites BEFORE INSERT ON DailyEvents "
                                                  "BEGIN SELECT RAISE(ABORT, 'no room'); END;")));
    QVERIFY(!DayEntryActions::saveInlineEntry(diary.session, QStringLiteral("lost")));
    // The failure raises prompt 1084 carrying the database message, and no key becomes current.
    QCOMPARE(diary.askedNumbers(), QList<int>{1084});
    QVERIFY(diary.asked.first().text.contains(QStringLiteral("no room")));
    QCOMPARE(diary.session.currEventKey, qint64(0));

    // Another user's event is never renamed.
    QVERIFY(diary.db.executeScript(QStringLiteral("DROP TRIGGER NoWrites")));
    QVERIFY(insertEvent(diary.db, DiaryEvent(9, 20070305, 1, QStringLiteral("theirs")).forUser(2)));
    diary.session.currEventKey = 9;
    // A save on another user's event still returns true, but it leaves that event's description as
    // it was.
    QVERIFY(DayEntryActions::saveInlineEntry(diary.session, QStringLiteral("mine now")));
    QCOMPARE(diary.db.selectValue(QStringLiteral("SELECT Description FROM DailyEvents WHERE EventPK=9")).toString(),
             QStringLiteral("theirs"));
}

void tst_monthviewLogic::copyEventText()
{
    TestDiary diary;
    diary.loginDefaultUser();
    QVERIFY(insertEvent(diary.db, DiaryEvent(1, 20070305, 1, QStringLiteral("Line one\r\nBob{aPoSTrAPHY}s line"))
                                      .withValues(QStringLiteral("v1"), QStringLiteral("v2"))));
    QVERIFY(insertEvent(diary.db, DiaryEvent(2, 20070305, 1, QStringLiteral("theirs")).forUser(2)));
    // The copy is the whole description with markers turned into apostrophes, without the values.
    QCOMPARE(DayEntryActions::copyEventText(diary.session, 1), QStringLiteral("Line one\r\nBob's line"));
    // Another user's event and a key with no row both give no text.
    QVERIFY(!DayEntryActions::copyEventText(diary.session, 2));
    QVERIFY(!DayEntryActions::copyEventText(diary.session, 99));
}

void tst_monthviewLogic::templateDragData()
{
    // The caller owns the QMimeData that mimeData returns.
    std::unique_ptr<QMimeData> data(TemplateDrag::mimeData(42));
    QCOMPARE(TemplateDrag::templateKey(data.get()), std::optional<qint64>(42));
    QMimeData text;
    text.setText(QStringLiteral("42"));
    // Plain text "42" is not accepted: only data under the template MIME type is read.
    QVERIFY(!TemplateDrag::templateKey(&text));
    QMimeData broken;
    broken.setData(TemplateDrag::mimeType(), "zero");
    // A payload that is not a number is rejected, and so is a null pointer.
    QVERIFY(!TemplateDrag::templateKey(&broken));
    QVERIFY(!TemplateDrag::templateKey(nullptr));
}

// Runs the suite under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(tst_monthviewLogic)
#include "tst_monthviewLogic.moc"
