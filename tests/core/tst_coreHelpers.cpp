/*
 * Data-driven tests for the helpers that need no window: escaping text for storage, numeric day
 * keys, weekday and week-of-month arithmetic with date checks, ordinal suffixes, folder paths and
 * the message catalogue. Each `_data` slot fills a table, and QTest feeds its rows one at a time
 * to the slot of the same name without the suffix, which fetches the columns by name. The only
 * state the tests share is the home-folder environment variable, which one test sets and then
 * clears again.
 */
#include "AppPaths.h"
#include "DateHelpers.h"
#include "Messages.h"
#include "TextHelpers.h"

#include <QTest>

class CoreHelpersTest : public QObject
{
    Q_OBJECT

private slots:
    void escapeRoundTrip_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // Escaping replaces each apostrophe with a fixed marker and trims the outer blanks.
        // Quotes, percent signs, inner line breaks and non-Latin letters pass through unchanged,
        // and unescaping turns the marker back into an apostrophe.
        QTest::newRow("apostrophe") << "Mary's party" << "Mary{aPoSTrAPHY}s party" << "Mary's party";
        QTest::newRow("blanks trimmed") << "  lunch  " << "lunch" << "lunch";
        QTest::newRow("quotes and percent untouched") << "50% \"off\"" << "50% \"off\"" << "50% \"off\"";
        QTest::newRow("non-Latin") << "Ünïcødé 日記 l'été" << "Ünïcødé 日記 l{aPoSTrAPHY}été" << "Ünïcødé 日記 l'été";
        QTest::newRow("line break kept inside") << "a\nb" << "a\nb" << "a\nb";
    }
    void escapeRoundTrip()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QCOMPARE(EscapeText(typed), stored);
        QCOMPARE(UnescapeText(stored), shown);
    }

    void dayKeys()
    {
        // A day key packs the date as year*10000 + month*100 + day, so 5 March 2007 gives 20070305
        // and keys sort in date order as plain integers. The text form pads to eight digits, so
        // year 7 gives 00070305.
        QCOMPARE(DayKey(2007, 3, 5), 20070305);
        QCOMPARE(DayKeyText(7, 3, 5), QStringLiteral("00070305"));
        // Two-digit months and days keep 1..9 January before 10 January.
        QVERIFY(DayKey(2007, 1, 9) < DayKey(2007, 1, 10));
        // The month bounds bracket every day key of their month. The low bound lies below day 1,
        // and the high bound lies above day 31 of February but below 1 March, so a range between
        // them catches each day number up to 31.
        QVERIFY(MonthKeyLow(2007, 2) < DayKey(2007, 2, 1));
        QVERIFY(DayKey(2007, 2, 31) < MonthKeyHigh(2007, 2));
        QVERIFY(MonthKeyHigh(2007, 2) < DayKey(2007, 3, 1));
    }

    void weekdays_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("weekday");
        QTest::addColumn<int>("week");
        // Weekdays run from 1 for Sunday to 7 for Saturday. Weeks of the month start on Sunday,
        // and the week holding day 1 is week 1. So Monday 1 Jan 2007 is weekday 2, and Sunday 7
        // Jan begins week 2.
        QTest::newRow("Mon 1 Jan 2007") << 1 << 1 << 2007 << 2 << 1;
        QTest::newRow("Sat 6 Jan 2007") << 6 << 1 << 2007 << 7 << 1;
        QTest::newRow("Sun 7 Jan 2007 opens week 2") << 7 << 1 << 2007 << 1 << 2;
        // December 2006 begins on a Friday, so its weeks start on the 3rd, 10th, 17th, 24th and
        // 31st, which leaves Sunday 31 Dec alone in week 6.
        QTest::newRow("31 Dec 2006 in week 6") << 31 << 12 << 2006 << 1 << 6;
        QTest::newRow("month starting Saturday") << 2 << 8 << 2008 << 7 << 1; // 1 Aug 2008 is a Friday
        QTest::newRow("Sunday after a Saturday first") << 2 << 11 << 2008 << 1 << 2;
        QTest::newRow("month starting Sunday") << 7 << 3 << 2009 << 7 << 1;
        QTest::newRow("day 8 of a Sunday month") << 8 << 3 << 2009 << 1 << 2;
        QTest::newRow("29 Feb 2008") << 29 << 2 << 2008 << 6 << 5;
        QTest::newRow("29 Feb 2000") << 29 << 2 << 2000 << 3 << 5;
        QTest::newRow("1 Jan 1601") << 1 << 1 << 1601 << 2 << 1;
        QTest::newRow("31 Dec 9999") << 31 << 12 << 9999 << 6 << 5;
    }
    void weekdays()
    {
        QFETCH(int, day);
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(int, weekday);
        QFETCH(int, week);
        QCOMPARE(WeekdayOfDate(day, month, year), std::optional<int>(weekday));
        QCOMPARE(WeekOfMonth(day, month, year), std::optional<int>(week));
        // Day 1 of any valid month is in week 1, whatever its weekday.
        QCOMPARE(WeekOfMonth(1, month, year), std::optional<int>(1));
    }

    void invalidDaysAreRejected_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::newRow("29 Feb 2007") << 29 << 2 << 2007;
        // 1900 is divisible by 100 but not by 400, so it has no 29 February, unlike 2000 in the
        // weekday table.
        QTest::newRow("29 Feb 1900") << 29 << 2 << 1900;
        QTest::newRow("30 Feb 2008") << 30 << 2 << 2008;
        QTest::newRow("31 April") << 31 << 4 << 2009;
        QTest::newRow("day 0") << 0 << 5 << 2009;
        QTest::newRow("month 13") << 1 << 13 << 2009;
    }
    void invalidDaysAreRejected()
    {
        QFETCH(int, day);
        QFETCH(int, month);
        QFETCH(int, year);
        // An invalid date fails the validity check and makes both calculations return an empty
        // optional instead of a number.
        QVERIFY(!IsValidDay(day, month, year));
        QVERIFY(!WeekdayOfDate(day, month, year).has_value());
        QVERIFY(!WeekOfMonth(day, month, year).has_value());
    }

    void ordinalSuffix_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("suffix");
        // 11, 12, 13, 111 and 112 take th even though they end in 1, 2 or 3; 0 takes th as well.
        const QList<QPair<int, const char *>> cases = {
            {1, "st"},  {2, "nd"},  {3, "rd"},   {4, "th"},   {11, "th"},  {12, "th"}, {13, "th"},
            {20, "th"}, {21, "st"}, {22, "nd"},  {23, "rd"},  {100, "th"}, {101, "st"}, {111, "th"},
            {112, "th"}, {0, "th"},
        };
        for (const auto &c : cases)
            QTest::newRow(qPrintable(QString::number(c.first))) << c.first << QString::fromLatin1(c.second);
    }
    void ordinalSuffix()
    {
        QFETCH(int, number);
        QFETCH(QString, suffix);
        QCOMPARE(OrdinalSuffix(number), suffix);
    }

    void trailingSeparator()
    {
        // A separator is added only when it is missing, so the root path stays a single slash. The
        // database path is the folder, its separator and a fixed file name.
        QCOMPARE(WithTrailingSeparator(QStringLiteral("/data/diary")), QStringLiteral("/data/diary/"));
        QCOMPARE(WithTrailingSeparator(QStringLiteral("/")), QStringLiteral("/"));
        QCOMPARE(DatabasePath(QStringLiteral("/data/diary")), QStringLiteral("/data/diary/ZarkMon.sym"));
    }

    void applicationFolderFollowsEnvironment()
    {
        // The environment variable overrides the application folder and gains a trailing
        // separator. It is cleared afterwards so that later tests see the default, which also ends
        // in a separator.
        qputenv("CHRONOLEAF_HOME", "/tmp/some diary");
        QCOMPARE(ApplicationFolder(), QStringLiteral("/tmp/some diary/"));
        qunsetenv("CHRONOLEAF_HOME");
        QVERIFY(ApplicationFolder().endsWith(QLatin1Char('/')));
    }

    void catalogue()
    {
        // Some numbers share one text (13 with 17, 9 with 18). 25 and 0 have none, and 1053 is not
        // in the catalogue, so callers supply its text themselves.
        QCOMPARE(MessageText(7), QStringLiteral("Exit ChronoLeaf Login?"));
        QVERIFY(MessageText(17).startsWith(QStringLiteral("Failed to make connection to a required file.  System can not login\n\n")));
        QCOMPARE(MessageText(13), MessageText(17));
        QCOMPARE(MessageText(9), MessageText(18));
        QVERIFY(MessageText(25).isEmpty());
        QVERIFY(!IsCatalogueMessage(1053));
        QVERIFY(MessageText(0).isEmpty());
    }
};

QTEST_GUILESS_MAIN(CoreHelpersTest)
#include "tst_coreHelpers.moc"
