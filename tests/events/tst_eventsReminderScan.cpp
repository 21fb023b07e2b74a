/*
 * Tests DueReminders::scan, which lists the events a user is reminded of on a given date, against
 * diaries built by TestDiary. The dueDates table inserts one event per row and checks the dates it
 * must and must not be listed on. orderTextsAndIcons checks the order, text, icon and key of the
 * lines, and the date text. sameAsEveryRuleOneByOne compares the scan with a reference that runs
 * RepeatRule::matches over every stored row. indexAddedToOlderDiary checks that reopening a diary
 * replaces an older reminder index with the two current ones.
 */
#include "Database.h"
#include "DiaryInstaller.h"
#include "DueReminders.h"
#include "EventValues.h"
#include "ReminderFixture.h"
#include "Schema.h"
#include "TestDiary.h"

#include <QRandomGenerator>
#include <QtTest>

using Dates = QList<QDate>;

namespace {

constexpr int kNoRule = ReminderEvent::kNoRule;
using EventSpec = ReminderEvent;

// QVERIFY returns only from this helper, so a failed insert marks the test failed but the caller
// keeps running.
void insertEvent(Database &db, const EventSpec &e)
{
    QVERIFY(insertReminderEvent(db, e));
}

// Keeps the scan's order, so a comparison checks both which events were listed and their sequence.
QList<qint64> keysOf(const DueReminders::Result &result)
{
    QList<qint64> keys;
    for (const ReminderLine &line : result.lines)
        keys.append(line.eventKey);
    return keys;
}

} // namespace

class tst_eventsReminderScan : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dueDates_data();
    void dueDates();
    void orderTextsAndIcons();
    void sameAsEveryRuleOneByOne();
    void indexAddedToOlderDiary();

private:
    // One diary for the table: creating one hashes a password, which is slow.
    std::unique_ptr<TestDiary> m_diary;
};

// Every dueDates row shares this diary and clears DailyEvents itself; the other tests build their
// own TestDiary.
void tst_eventsReminderScan::initTestCase()
{
    m_diary = std::make_unique<TestDiary>();
}

// remindDay holds the stored days-in-advance value (Null, "0" or digits), and remindCheck and fmeo
// hold the stored flags. fmeoShown is passed to the scan, listedOn holds dates that must list
// exactly event 7, and notListedOn holds dates that must list nothing.
void tst_eventsReminderScan::dueDates_data()
{
    QTest::addColumn<QDate>("eventDate");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QVariant>("remindDay");
    QTest::addColumn<QString>("remindCheck");
    QTest::addColumn<QString>("fmeo");
    QTest::addColumn<bool>("fmeoShown");
    QTest::addColumn<Dates>("listedOn");
    QTest::addColumn<Dates>("notListedOn");

    const QDate may10(2009, 5, 10);
    const QDate may5(2009, 5, 5); // a Tuesday in the 2nd week
    // "1" ticks the reminder, and "N" marks the event as not private; the private rows use "Y".
    const QString on = QStringLiteral("1");
    const QString n = QStringLiteral("N");
    auto d = [](int y, int m, int day) { return QDate(y, m, day); };

    // The scan date plus the advance must hit the event date: 7 May + 3 = 10 May. With choice 0,
    // 10 May itself and 7 May 2010 are not listed.
    QTest::newRow("3 days in advance") << may10 << 0 << QVariant("3") << on << n << false << Dates{d(2009, 5, 7)}
                                       << Dates{may10, d(2009, 5, 6), d(2009, 5, 8), d(2010, 5, 7)};
    // A Null advance and "0" behave alike, so only the event date itself is listed.
    QTest::newRow("no days in advance (Null)") << may10 << 0 << QVariant() << on << n << false << Dates{may10}
                                               << Dates{d(2009, 5, 9), d(2009, 5, 11)};
    QTest::newRow("no days in advance ('0')") << may10 << 0 << QVariant("0") << on << n << false << Dates{may10}
                                              << Dates{d(2009, 5, 9)};
    QTest::newRow("this date only, not next year") << may10 << 0 << QVariant() << on << n << false << Dates{may10}
                                                   << Dates{d(2010, 5, 10), d(2008, 5, 10)};
    // 1 May + 31 days = 1 June, the event date; 2 May would look at 2 June.
    QTest::newRow("31 days ahead from 1 May looks at 1 June")
        << d(2009, 6, 1) << 0 << QVariant("31") << on << n << false << Dates{d(2009, 5, 1)}
        << Dates{d(2009, 6, 1), d(2009, 5, 2)};
    // Choice 10 steps 7 days both forward and back: 3 May and 17 May are listed, and so is 9 May
    // 2010, which is 364 days (52 weeks) later.
    QTest::newRow("every 7 days, both ways") << may10 << 10 << QVariant() << on << n << false
                                             << Dates{d(2009, 5, 17), d(2009, 5, 3), may10, d(2010, 5, 9)}
                                             << Dates{d(2009, 5, 11), d(2009, 5, 12)};
    // 15 May looks at 17 May and 1 May at 3 May; 17 May looks at 19 May, which is off the 7-day
    // grid.
    QTest::newRow("every 7 days, 2 in advance") << may10 << 10 << QVariant("2") << on << n << false
                                                << Dates{d(2009, 5, 15), d(2009, 5, 1)}
                                                << Dates{d(2009, 5, 17)};
    QTest::newRow("day of every month") << may5 << 1 << QVariant() << on << n << false
                                        << Dates{d(2009, 6, 5), d(2012, 1, 5)}
                                        << Dates{d(2009, 6, 6)};
    QTest::newRow("every year") << may5 << 2 << QVariant() << on << n << false << Dates{may5, d(2012, 5, 5)}
                                << Dates{d(2012, 6, 5), d(2012, 5, 6)};
    // 30 Dec 2012 + 3 = 2 Jan 2013, the yearly date of 2 Jan 2009, across the year end.
    QTest::newRow("every year, 3 in advance, across the new year")
        << d(2009, 1, 2) << 2 << QVariant("3") << on << n << false << Dates{d(2012, 12, 30)}
        << Dates{d(2013, 1, 2)};
    // With choice 0 the same step reaches only 2 Jan 2013; 30 Dec 2011 looks at 2 Jan 2012, the
    // wrong year.
    QTest::newRow("this date, 3 in advance, across the new year")
        << d(2013, 1, 2) << 0 << QVariant("3") << on << n << false << Dates{d(2012, 12, 30)}
        << Dates{d(2013, 1, 2), d(2011, 12, 30)};
    // The rule follows the calendar week, not the count of weekdays. 4 May 2010 is the first
    // Tuesday of its month but lies in its second week, so it is listed; 2 June 2009 lies in the
    // first week, so it is not.
    QTest::newRow("weekday of week, every month") << may5 << 3 << QVariant() << on << n << false
                                                  << Dates{d(2009, 6, 9), d(2010, 5, 4)}
                                                  << Dates{d(2009, 6, 2), d(2009, 6, 10)};
    // Choice 4 adds the month, so June fails, and so does 11 May 2010, which lies in the third
    // week.
    QTest::newRow("weekday of week of May") << may5 << 4 << QVariant() << on << n << false << Dates{d(2010, 5, 4)}
                                            << Dates{d(2009, 6, 9), d(2010, 5, 11)};
    QTest::newRow("every weekday") << may5 << 5 << QVariant() << on << n << false
                                   << Dates{d(2009, 5, 12), d(2020, 3, 3)} << Dates{d(2009, 5, 13)};
    // The k-th weekday kinds (choices after the documented 368).
    QTest::newRow("2nd Tuesday, every month") << d(2026, 11, 10) << 368 << QVariant() << on << n << false
                                              << Dates{d(2027, 1, 12), d(2026, 12, 8)}
                                              << Dates{d(2027, 1, 5), d(2026, 12, 1)};
    // 31 March 2026 is the fifth and last Tuesday. 28 April 2026, the fourth and last Tuesday, is
    // listed; 24 March, which is fourth but not last, is not.
    QTest::newRow("last Tuesday of a month with five") << d(2026, 3, 31) << 368 << QVariant() << on << n << false
                                                       << Dates{d(2026, 3, 31), d(2026, 4, 28)}
                                                       << Dates{d(2026, 3, 24)};
    // The last Monday of May 2026 is the 25th, so 23 May is listed. 29 June, the last Monday of
    // June, is not listed even two days ahead from 27 June.
    QTest::newRow("last Monday of May, 2 in advance") << d(2025, 5, 26) << 371 << QVariant("2") << on << n << false
                                                      << Dates{d(2026, 5, 23)}
                                                      << Dates{d(2026, 5, 25), d(2026, 5, 16), d(2026, 6, 27)};
    // 26 Nov 2026 and 27 Nov 2025 are both fourth Thursdays. 24 Dec 2026 is also a fourth Thursday
    // but is not in November.
    QTest::newRow("4th Thursday of November") << d(2024, 11, 28) << 370 << QVariant() << on << n << false
                                              << Dates{d(2026, 11, 26), d(2025, 11, 27)}
                                              << Dates{d(2025, 11, 28), d(2026, 12, 24)};
    // A private event is listed only when the scan is told to show private events.
    QTest::newRow("private, hidden") << may10 << 0 << QVariant() << on << QString("Y") << false << Dates{}
                                     << Dates{may10};
    QTest::newRow("private, shown") << may10 << 0 << QVariant() << on << QString("Y") << true << Dates{may10}
                                    << Dates{};
    // Any RemindCheck other than "1", Null included, keeps the event off the list even when its
    // rule matches, as with every weekday here.
    QTest::newRow("reminder not ticked") << may10 << 0 << QVariant() << QString("0") << n << false << Dates{}
                                         << Dates{may10};
    QTest::newRow("reminder tick Null") << may10 << 5 << QVariant() << QString() << n << false << Dates{}
                                        << Dates{may10, d(2009, 5, 17)};
    QTest::newRow("saved without a rule") << may10 << kNoRule << QVariant() << on << n << false << Dates{}
                                          << Dates{may10};
}

// Each row starts from an empty table, inserts event 7 for user 1 and an identical event 8 for
// user 2, then scans as user 1. A listed date must give only event 7; an unlisted date must give
// nothing, and the failing date is printed.
void tst_eventsReminderScan::dueDates()
{
    QFETCH(QDate, eventDate);
    QFETCH(int, choice);
    QFETCH(QVariant, remindDay);
    QFETCH(QString, remindCheck);
    QFETCH(QString, fmeo);
    QFETCH(bool, fmeoShown);
    QFETCH(Dates, listedOn);
    QFETCH(Dates, notListedOn);

    TestDiary &diary = *m_diary;
    // Without this, events left by earlier rows in the shared diary would show up in this row's
    // scans.
    QVERIFY(diary.db.execute(QStringLiteral("DELETE FROM DailyEvents")));
    EventSpec event;
    event.key = 7;
    event.date = eventDate;
    event.choice = choice;
    event.remindDay = remindDay;
    event.remindCheck = remindCheck;
    event.fmeo = fmeo;
    insertEvent(diary.db, event);
    // The same event of another user is never anyone else's reminder.
    event.key = 8;
    event.user = 2;
    insertEvent(diary.db, event);

    for (const QDate &date : listedOn) {
        const auto result = DueReminders::scan(diary.db, 1, fmeoShown, date);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(keysOf(result), QList<qint64>{7});
        // The line carries the event's stored date, not the scanned one: 10 May 2009 for a weekly
        // scan on 17 May.
        QCOMPARE(result.lines.first().eventDate, eventDate);
    }
    for (const QDate &date : notListedOn) {
        const auto result = DueReminders::scan(diary.db, 1, fmeoShown, date);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QVERIFY2(result.lines.isEmpty(), qPrintable(date.toString(Qt::ISODate)));
    }
}

// Every event here is due on 10 May 2009: key 1 (weekly from 26 April, +14 days), key 2 (30-day
// rule from 11 March, +60), key 3 (12 May, 2 days ahead) and key 4 (yearly). Date rules come first
// by event date (4, 3), then interval rules by event date (2, 1).
void tst_eventsReminderScan::orderTextsAndIcons()
{
    TestDiary diary;
    const QDate target(2009, 5, 10);
    // Inserted out of order: interval rules first, later dates first.
    insertEvent(diary.db, {1, QDate(2009, 4, 26), 10, {}, "1", "N", "Weekly", " 12 ", "line one\r\nline two", 1});
    insertEvent(diary.db, {2, QDate(2009, 3, 11), 33, {}, "1", "N", "Every 30 days", "", "", 1});
    insertEvent(diary.db, {3, QDate(2009, 5, 12), 0, "2", "1", "Y", "Private", "", "", 1});
    insertEvent(diary.db, {4, QDate(2008, 5, 10), 2, {}, "1", "N", "Anna's birthday", "", "", 1});

    const auto result = DueReminders::scan(diary.db, 1, true, target);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(keysOf(result), (QList<qint64>{4, 3, 2, 1}));
    QCOMPARE(result.lines.at(0).text, QStringLiteral("Anna's birthday"));
    QCOMPARE(result.lines.at(0).icon, 18);
    QCOMPARE(result.lines.at(0).lineKey(), QStringLiteral("X4"));
    QCOMPARE(result.lines.at(1).icon, ReminderLine::kPrivateIcon);
    // Interval rules show the two value fields after the description.
    QCOMPARE(result.lines.at(3).text, QStringLiteral("Weekly 12 line one\r\nline two"));
    // singleLineText turns the CR LF pair into one space.
    QCOMPARE(DueReminders::singleLineText(result.lines.at(3).text), QStringLiteral("Weekly 12 line one line two"));
    QCOMPARE(DueReminders::singleLineText(result.lines.at(2).text), QStringLiteral("Every 30 days"));

    // The day has two digits and the month name follows the locale.
    QCOMPARE(DueReminders::dateText(QDate(2009, 5, 5), QLocale(QLocale::English)), QStringLiteral("05 May 2009"));
    QCOMPARE(DueReminders::dateText(QDate(2009, 5, 5), QLocale(QLocale::German)), QStringLiteral("05 Mai 2009"));
}

// The scan sifts rows in SQL before the rule decides; whatever it sifts,
// it must list exactly what asking every stored rule one by one lists.
void tst_eventsReminderScan::sameAsEveryRuleOneByOne()
{
    TestDiary diary;
    // A fixed seed rebuilds the same 600 events on every run, so a failure can be repeated.
    QRandomGenerator random(20091231);
    // Covers Null, empty, padded, suffixed, negative and non-numeric advances; the reference below
    // reads each with EventValues::remindDaysOf.
    const QVariantList advances{QVariant(), "", "0", "1", "3", " 7", "12 days", "31", "40", "-2", "abc"};
    qint64 key = 1;
    for (; key <= 600; ++key) {
        EventSpec event;
        event.key = key;
        // Spreads event dates over about three years from 1 Jan 2008.
        event.date = QDate(2008, 1, 1).addDays(random.bounded(3 * 365));
        const auto list = RepeaterList::forDate(event.date.day(), event.date.month(), event.date.year());
        const int kind = int(random.bounded(8));
        // Kinds 0–5 use that choice directly, kind 6 draws from 6–19, and kind 7 draws from 368 up
        // to, but not including, the item count of the list for this date.
        event.choice = kind < 6 ? kind : kind == 6 ? int(random.bounded(6, 20)) : int(random.bounded(368, list->itemCount()));
        event.remindDay = advances.at(random.bounded(int(advances.size())));
        // About one event in ten is unticked, one in five is private, and one in ten belongs to
        // user 2, so the filters are exercised too.
        event.remindCheck = random.bounded(10) == 0 ? QStringLiteral("0") : QStringLiteral("1");
        event.fmeo = random.bounded(5) == 0 ? QStringLiteral("Y") : QStringLiteral("N");
        event.user = random.bounded(10) == 0 ? 2 : 1;
        insertEvent(diary.db, event);
    }
    // Hand-made rules: every field "any" (the event's own date), Nulls for
    // "any", and a day and weekday together.
    const QList<QVariantList> handMade{{0, 0, 0, 0, 0, 0}, {0, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
                                       {0, 14, QVariant(), QVariant(), QVariant(), QVariant()}, {0, 13, 6, 0, 0, 0},
                                       {0, QVariant(), 2, QVariant(), 3, 2009}};
    for (const QVariantList &rule : handMade) {
        // Keys continue after the random ones, from 601 on. Each row is dated 14 March 2009,
        // ticked, and reminds 2 days ahead.
        DiaryEvent row(key++, DayKey(QDate(2009, 3, 14)), 1, QStringLiteral("Hand-made"));
        row.withReminder("2", {}, "1").withRule(rule);
        QVERIFY(insertEvent(diary.db, row));
    }

    bool ok = false;
    // Reads exactly the rows the scan may list: user 1, ticked, with a stored rule.
    const auto rows = diary.db.selectRows(
        QStringLiteral("SELECT EventPK, YYYYMMDD, FMEO, RemindDay, REPEAT_Day, OF_Day, OF_NameDay, OF_Week, OF_Month, "
                       "OF_Year, OF_Ordinal FROM DailyEvents WHERE UserPK = 1 AND RemindCheck = '1' "
                       "AND REPEAT_Day IS NOT NULL"),
        {}, &ok);
    QVERIFY(ok);
    // The dates include month ends, 28 Feb of a leap year, the year change and the hand-made date
    // of 14 March.
    for (const QDate date : {QDate(2008, 2, 28), QDate(2008, 12, 31), QDate(2009, 1, 1), QDate(2009, 2, 28),
                             QDate(2009, 3, 12), QDate(2009, 3, 14), QDate(2009, 5, 31), QDate(2009, 11, 30),
                             QDate(2010, 2, 1), QDate(2010, 12, 15)}) {
        for (const bool fmeoShown : {false, true}) {
            QList<std::pair<QDate, qint64>> dateRules, intervalRules;
            for (const QVariantList &row : rows) {
                if (!fmeoShown && row.at(2).toString() == QLatin1String("Y"))
                    continue;
                RepeatRule rule{row.at(4).toLongLong(), row.at(5).toLongLong(), row.at(6).toLongLong(),
                                row.at(7).toLongLong(),  row.at(8).toLongLong(), row.at(9).toLongLong(),
                                row.at(10).toLongLong()};
                const qint64 day = row.at(1).toLongLong();
                // YYYYMMDD splits by division: 20090314 gives 2009, 3 and 14.
                const QDate eventDate(int(day / 10000), int(day / 100 % 100), int(day % 100));
                // As in dueDates, the rule is tested on the scan date moved ahead by the event's
                // advance.
                const QDate target = date.addDays(EventValues::remindDaysOf(row.at(3).toString()));
                if (rule.matches(eventDate, target))
                    (rule.repeatDay > 0 ? intervalRules : dateRules).append({eventDate, row.at(0).toLongLong()});
            }
            // Pairs sort by date and then key; date rules followed by interval rules is the order
            // the scan must give.
            std::sort(dateRules.begin(), dateRules.end());
            std::sort(intervalRules.begin(), intervalRules.end());
            QList<qint64> expected;
            for (const auto &line : dateRules + intervalRules)
                expected.append(line.second);

            const auto result = DueReminders::scan(diary.db, 1, fmeoShown, date);
            QVERIFY2(result.ok(), qPrintable(result.error));
            // Stops the comparison from passing trivially on a date where nothing is due.
            QVERIFY2(!expected.isEmpty(), qPrintable(date.toString(Qt::ISODate)));
            QCOMPARE(keysOf(result), expected);
        }
    }
}

// A new diary has both current indexes. After they are swapped for the older index and the diary
// is reopened through DiaryInstaller::openDiary, the current ones must be back and the older one
// gone.
void tst_eventsReminderScan::indexAddedToOlderDiary()
{
    TestDiary diary;
    auto hasIndex = [&diary](const char *name) {
        return diary.db
            .selectValue(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ?"),
                         {QString::fromLatin1(name)})
            .toInt();
    };
    QCOMPARE(hasIndex("DailyEventsReminderDates"), 1);
    QCOMPARE(hasIndex("DailyEventsReminderIntervals"), 1);
    QVERIFY(diary.db.execute(QStringLiteral("DROP INDEX DailyEventsReminderDates")));
    QVERIFY(diary.db.execute(QStringLiteral("DROP INDEX DailyEventsReminderIntervals")));
    // The index of a diary made before the scan sought by days in advance.
    QVERIFY(diary.db.execute(QStringLiteral("CREATE INDEX DailyEventsReminderRules ON DailyEvents (UserPK, REPEAT_Day) "
                                            "WHERE RemindCheck = '1'")));
    diary.db.close();
    QVERIFY(DiaryInstaller::openDiary(diary.db, diary.session.appFolder, "test-key"));
    QCOMPARE(hasIndex("DailyEventsReminderDates"), 1);
    QCOMPARE(hasIndex("DailyEventsReminderIntervals"), 1);
    QCOMPARE(hasIndex("DailyEventsReminderRules"), 0);
}

// Runs the tests without a GUI application. The moc include below is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_eventsReminderScan)
#include "tst_eventsReminderScan.moc"
