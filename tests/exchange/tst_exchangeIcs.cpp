// iCalendar export and import against real diaries and real files.

#include "IcsEvent.h"
#include "IcsExport.h"
#include "IcsImport.h"
#include "IcsRules.h"
#include "RepeaterList.h"
#include "DateHelpers.h"
#include "StoredNumber.h"
#include "TestDiary.h"
#include "TextHelpers.h"

#include <QFile>
#include <QTest>

#include <libical/ical.h>

namespace {

// One event to insert, with the fields the editor fills.
struct Row
{
    QDate date;
    QString description;
    QString value1;
    QString value2;
    bool fmeo = false;
    int choice = -1; // -1: no reminder columns at all (a quick-added line)
    // Days ahead for the reminder, stored only when choice is at least 0.
    int days = 0;
    // Stored as RemindCheck "1" or "0"; a cleared box still keeps the rule columns.
    bool ticked = true;
};

// Writes an event the way the editor stores it.
void addEvent(TestDiary &diary, qint64 key, const Row &row)
{
    QVariantList reminder;
    QString columns;
    // Text fields go through the same line-break and escape conversions the editor applies, so
    // rows written here and rows imported later compare as stored.
    QVariantList values{QVariant(key), DayKey(row.date), EscapeText(WithStoredLineBreaks(row.description)),
                        EscapeText(WithStoredLineBreaks(row.value1)), EscapeText(WithStoredLineBreaks(row.value2)),
                        row.fmeo ? QStringLiteral("Y") : QStringLiteral("N")};
    // The rule is taken from the event date's own list, so choice indices mean the same as in the
    // rules tests.
    if (row.choice >= 0) {
        const RepeatRule rule = *RepeaterList::forDate(row.date.day(), row.date.month(), row.date.year())->rule(row.choice);
        columns = QStringLiteral(",RemindDay,RemindRepeat,RemindCheck,RemindCriteria,") + RepeatRule::ruleColumnNames()
            + QStringLiteral(",OF_Ordinal");
        // The four reminder columns come first, then the six rule values and the ordinal, in the
        // order of the column list built above.
        values << QString::number(row.days) << QString::number(row.choice)
               << (row.ticked ? QStringLiteral("1") : QStringLiteral("0")) << rule.criteriaText();
        values += rule.boundValues();
        values.append(rule.ordinalValue());
    }
    // One placeholder per value, whatever the row's shape.
    QStringList marks;
    for (int i = 0; i < values.size(); ++i)
        marks.append(QStringLiteral("?"));
    // arg(columns, marks) fills %1 and %2, and the following arg(key) fills %3, so the key is also
    // written as PositionValue, next to UserPK 1 and a fixed EventIcon.
    if (!diary.db.execute(QStringLiteral("INSERT INTO DailyEvents (EventPK,YYYYMMDD,Description,Value1,Value2,FMEO%1,"
                                         "UserPK,PositionValue,EventIcon) VALUES (%2,1,%3,19)")
                              .arg(columns, marks.join(u','))
                              .arg(key),
                          values))
        qFatal("insert failed: %s", qPrintable(diary.db.lastError()));
}

// Keys rows by EventUID, so two diaries can be matched row by row without relying on their primary
// keys; each value is PositionValue followed by the columns IcsEvent reports as stored.
QMap<QString, QVariantList> eventsByUid(TestDiary &diary)
{
    QMap<QString, QVariantList> events;
    for (const QVariantList &row : diary.db.selectRows(
             QStringLiteral("SELECT EventUID,PositionValue,%1 FROM DailyEvents").arg(IcsEvent::storedColumns().join(u','))))
        events.insert(row.value(0).toString(), row.mid(1));
    return events;
}

// Event by event, so that a difference names its row.
void compareEvents(TestDiary &actual, TestDiary &expected)
{
    // A failing QCOMPARE here returns only from this helper, so callers check
    // QTest::currentTestFailed() afterwards to stop.
    const auto a = eventsByUid(actual);
    const auto e = eventsByUid(expected);
    // The UIDs are compared first, then each row on its own, so a failure shows that row's values.
    QCOMPARE(a.keys(), e.keys());
    for (auto it = e.begin(); it != e.end(); ++it)
        QCOMPARE(a.value(it.key()), it.value());
}

int eventCount(TestDiary &diary)
{
    return diary.db.selectValue(QStringLiteral("SELECT COUNT(*) FROM DailyEvents")).toInt();
}

QString fixture(const char *name)
{
    // The fixtures directory comes from a string literal defined at build time.
    return QStringLiteral(CHRONOLEAF_EXCHANGE_FIXTURES "/") + QLatin1String(name);
}

} // namespace

class ExchangeIcsTest : public QObject
{
    Q_OBJECT

    TestDiary m_source;
    QString m_file;
    int m_exported = 0;

private slots:
    void initTestCase()
    {
        // Private rows are exported only while fmeoShown is set, so this first export includes all
        // of them.
        m_source.loginDefaultUser();
        m_source.session.fmeoShown = true;
        const QDate tue(2009, 5, 5);
        // Rows get keys 1 to 13 in this order, and the Dentist row is key 9, which the update
        // below gives a file path. The texts contain commas, semicolons, quotes, a backslash, line
        // breaks and non-Latin characters that the export must escape.
        const QList<Row> rows{
            {tue, QStringLiteral("This date"), {}, {}, false, 0, 1},
            {tue, QStringLiteral("Day of month"), QStringLiteral("12,50; cash"), {}, false, 1, 2},
            {tue, QStringLiteral("Every year"), {}, QStringLiteral("a;b,c\\d"), false, 2, 3},
            {tue, QStringLiteral("Week 2 Tuesday"), {}, {}, false, 3, 0},
            {tue, QStringLiteral("Week 2 Tuesday of May"), {}, {}, false, 4, 0},
            {tue, QStringLiteral("All Tuesdays"), {}, {}, false, 5, 0},
            {QDate(2009, 5, 31), QStringLiteral("Every 3rd day"), {}, {}, false, 6, 0},
            {QDate(2008, 2, 29), QStringLiteral("Leap day, every 364th"), {}, {}, false, 367, 31},
            {QDate(2009, 5, 10), QStringLiteral("Dentist's \"appointment\"\nsecond line"),
             QStringLiteral("line one\nline two"), QStringLiteral("Поливать цветы 花"), true, 1, 4},
            {QDate(2009, 5, 12), QStringLiteral("Quick line"), {}, {}, false, -1},
            {QDate(2009, 5, 13), QStringLiteral("Unticked keeps its rule"), {}, {}, false, 5, 7, false},
            {tue, QStringLiteral("1st Tuesday"), {}, {}, false, 368, 0},
            {QDate(2009, 4, 28), QStringLiteral("Last Tuesday of April"), {}, {}, false, 371, 1},
        };
        for (int i = 0; i < rows.size(); ++i)
            addEvent(m_source, i + 1, rows[i]);
        QVERIFY(m_source.db.execute(QStringLiteral("UPDATE DailyEvents SET FileNamePath=? WHERE EventPK=9"),
                                    {QStringLiteral("/home/user/Repository/20090510 note, #1.txt")}));
        m_file = m_source.dir.filePath(QStringLiteral("export.ics"));
        // Called without dates, exportRange must write every event, so the count equals the rows
        // written.
        const IcsExportResult result = IcsExport::exportRange(m_source.session, m_file);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.count, rows.size());
        // Kept for the later tests, which compare against this count.
        m_exported = int(rows.size());
    }

    void exportIsStandardICalendar()
    {
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // Lines end in CRLF, as iCalendar requires.
        QVERIFY(text.startsWith("BEGIN:VCALENDAR\r\n"));
        QVERIFY(text.contains("DTSTART;VALUE=DATE:20090505"));
        // The private Dentist row is exported as CLASS:PRIVATE, and its 4 days ahead as the alarm
        // trigger -P4D.
        QVERIFY(text.contains("CLASS:PRIVATE"));
        QVERIFY(text.contains("TRIGGER:-P4D"));
        // The week-2 Tuesday (choice 3) becomes a Tuesday on days 4 to 10. With weeks starting on
        // Sunday, week 2 begins between the 2nd (a month opening on Saturday) and the 8th (a month
        // opening on Sunday), so its Tuesday falls between the 4th and the 10th.
        QVERIFY(text.contains("RRULE:FREQ=MONTHLY;BYDAY=TU;BYMONTHDAY=4,5,6,7,8,9,10"));
        // The 1st-Tuesday row is exported as 1TU, and the last Tuesday of April, yearly, as -1TU
        // with BYMONTH=4.
        QVERIFY(text.contains("RRULE:FREQ=MONTHLY;BYDAY=1TU"));
        QVERIFY(text.contains("RRULE:FREQ=YEARLY;BYDAY=-1TU;BYMONTH=4"));
        // Splitting on LF leaves each CR in place, so 76 bytes allows a 75-octet folded line plus
        // its CR.
        for (const QByteArray &line : text.split('\n'))
            QVERIFY2(line.size() <= 76, line.constData());
        // libical must parse the file with no error properties and find one VEVENT per exported
        // row.
        icalcomponent *root = icalparser_parse_string(text.constData());
        QVERIFY(root);
        QCOMPARE(icalcomponent_count_errors(root), 0);
        QCOMPARE(icalcomponent_count_components(root, ICAL_VEVENT_COMPONENT), m_exported);
        icalcomponent_free(root);
    }

    void privateEventsStayHiddenWhileHidden()
    {
        // Cleared only around the range export and restored before any check, so a failing
        // assertion cannot leave later tests without private rows.
        m_source.session.fmeoShown = false;
        const QString file = m_source.dir.filePath(QStringLiteral("hidden.ics"));
        const IcsExportResult result = IcsExport::exportRange(m_source.session, file, QDate(2009, 5, 6), QDate(2009, 5, 31));
        m_source.session.fmeoShown = true;
        QVERIFY(result.ok);
        QCOMPARE(result.count, 3); // 12, 13 and 31 May; the private 10 May stays out
        // exportEvents takes explicit keys: 9, which is private but shown again now, 10, and 404,
        // which does not exist and is not counted.
        const IcsExportResult chosen = IcsExport::exportEvents(m_source.session, {9, 10, 404}, file);
        QCOMPARE(chosen.count, 2);
    }

    void roundTripIsExactAndIdempotent()
    {
        TestDiary target;
        target.loginDefaultUser();
        IcsImportResult first = IcsImport::importFile(target.session, m_file);
        QVERIFY2(first.ok, qPrintable(first.error));
        // The first import adds every event without notes, and the stored rows must equal the
        // source's rows column by column.
        QCOMPARE(first.added, m_exported);
        QCOMPARE(first.skipped, 0);
        QVERIFY2(first.notes.isEmpty(), qPrintable(first.summaryText()));
        compareEvents(target, m_source);
        if (QTest::currentTestFailed())
            return;

        // Importing the same file again must change nothing: every event is counted as unchanged.
        const IcsImportResult again = IcsImport::importFile(target.session, m_file);
        QVERIFY(again.ok);
        QCOMPARE(again.unchanged, m_exported);
        QCOMPARE(again.added + again.updated, 0);
        compareEvents(target, m_source);
        if (QTest::currentTestFailed())
            return;

        // A newer export of the same events updates them in place.
        QVERIFY(m_source.db.execute(QStringLiteral("UPDATE DailyEvents SET Description='Moved', YYYYMMDD=20090601, "
                                                   "LastModified=LastModified+10 WHERE EventPK=1")));
        // Event 1 now has a later LastModified in the source, so its re-export is newer than the
        // target's copy.
        const QString newer = m_source.dir.filePath(QStringLiteral("newer.ics"));
        QVERIFY(IcsExport::exportRange(m_source.session, newer).ok);
        // The newer file updates just that event in place, and the row count stays the same.
        const IcsImportResult update = IcsImport::importFile(target.session, newer);
        QCOMPARE(update.updated, 1);
        QCOMPARE(update.unchanged, m_exported - 1);
        QCOMPARE(eventCount(target), m_exported);
        compareEvents(target, m_source);
        if (QTest::currentTestFailed())
            return;
        // ... and the older file no longer overwrites the newer event.
        const IcsImportResult older = IcsImport::importFile(target.session, m_file);
        // The first file's older copy of event 1 is skipped with a NewerInDiary note, so the moved
        // description and date stay.
        QCOMPARE(older.skipped, 1);
        QCOMPARE(older.notes.value(IcsImportResult::Note::NewerInDiary), 1);
        compareEvents(target, m_source);
        if (QTest::currentTestFailed())
            return;
    }

    void recurrenceEqualsRuleDayByDay_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<RepeatRule>("rule");
        // The dates include leap days, month ends and a month's first day, which stress the week
        // and last-of-month rules.
        for (const QDate &date : {QDate(2009, 5, 5), QDate(2008, 3, 5), QDate(2009, 5, 31), QDate(2012, 2, 29),
                                  QDate(2010, 8, 1), QDate(2011, 1, 31)}) {
            const auto list = RepeaterList::forDate(date.day(), date.month(), date.year());
            // Choices 1 to 6, the 7-day interval 10 and the 364-day interval 367.
            for (int choice : {1, 2, 3, 4, 5, 6, 10, 367})
                QTest::addRow("%s choice %d", qPrintable(date.toString(Qt::ISODate)), choice) << date << *list->rule(choice);
            const qint64 weekday = *WeekdayOfDate(date.day(), date.month(), date.year());
            // The weekday's occurrence within its month; the 31st, for example, gives (31 − 1) / 7
            // + 1 = 5, which has no ordinal item, so only its last-of-month row is added.
            const qint64 ordinal = (date.day() - 1) / 7 + 1;
            if (ordinal <= 4) {
                QTest::addRow("%s ordinal monthly", qPrintable(date.toString(Qt::ISODate)))
                    << date << RepeatRule{0, 0, weekday, 0, 0, 0, ordinal};
            }
            // The date is the last of its weekday when one week later is already past the month's
            // end.
            if (date.day() + 7 > date.daysInMonth()) {
                QTest::addRow("%s last of the month, yearly", qPrintable(date.toString(Qt::ISODate)))
                    << date << RepeatRule{0, 0, weekday, 0, date.month(), 0, RepeatRule::kLastOrdinal};
            }
        }
    }

    void recurrenceEqualsRuleDayByDay()
    {
        QFETCH(QDate, date);
        QFETCH(RepeatRule, rule);
        // IcsRules turns a rule and its start date into an RRULE value.
        const QString recurrence = IcsRules::RecurrenceFor(rule, date);
        QVERIFY(!recurrence.isEmpty());
        // Ten years of expansion, a span that includes several leap years.
        const QDate end = date.addYears(10);

        QSet<QDate> expanded;
        icaltimetype start = icaltime_null_time();
        start.is_date = 1;
        start.year = date.year();
        start.month = date.month();
        start.day = date.day();
        // libical expands the RRULE from the start date as an all-day value; occurrences come in
        // ascending order, so the loop stops at the first one past the end.
        icalrecur_iterator *it = icalrecur_iterator_new(icalrecurrencetype_from_string(recurrence.toLatin1().constData()), start);
        QVERIFY(it);
        for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t); t = icalrecur_iterator_next(it)) {
            const QDate d(t.year, t.month, t.day);
            if (d > end)
                break;
            expanded.insert(d);
        }
        icalrecur_iterator_free(it);

        QSet<QDate> matched;
        // The diary's own matcher, run day by day over the same span, must give exactly the same
        // set.
        for (QDate d = date; d <= end; d = d.addDays(1)) {
            if (rule.matches(date, d))
                matched.insert(d);
        }
        QVERIFY(matched.contains(date));
        QCOMPARE(expanded, matched);

        // Read back, the recurrence gives the same rule.
        const auto back = IcsRules::RuleFor(icalrecurrencetype_from_string(recurrence.toLatin1().constData()), date);
        // The read-back rule need not equal the original field by field; it must agree on a date
        // 400 days on and map to the same repeat choice.
        QVERIFY(back);
        QCOMPARE(back->matches(date, date.addDays(400)), rule.matches(date, date.addDays(400)));
        QVERIFY(IcsRules::RepeatChoiceFor(*back, date) >= 0);
        QCOMPARE(IcsRules::RepeatChoiceFor(*back, date), IcsRules::RepeatChoiceFor(rule, date));
    }

    void numberedWeekdayRecurrences_data()
    {
        QTest::addColumn<QByteArray>("recurrence");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<std::optional<RepeatRule>>("rule");
        // An empty optional marks a recurrence that has no diary rule.
        const std::optional<RepeatRule> none;
        QTest::newRow("2nd Tuesday") << QByteArray("FREQ=MONTHLY;BYDAY=2TU") << QDate(2027, 1, 12)
                                     << std::optional(RepeatRule{0, 0, 3, 0, 0, 0, 2});
        QTest::newRow("last Monday of May") << QByteArray("FREQ=YEARLY;BYMONTH=5;BYDAY=-1MO") << QDate(2026, 5, 25)
                                            << std::optional(RepeatRule{0, 0, 2, 0, 5, 0, RepeatRule::kLastOrdinal});
        QTest::newRow("4th Thursday of November") << QByteArray("FREQ=YEARLY;BYMONTH=11;BYDAY=4TH")
                                                  << QDate(2026, 11, 26)
                                                  << std::optional(RepeatRule{0, 0, 5, 0, 11, 0, 4});
        // Numbered through the whole year, not a month: no diary rule.
        QTest::newRow("last Monday of the year") << QByteArray("FREQ=YEARLY;BYDAY=-1MO") << QDate(2026, 12, 28) << none;
        // 5 January 2027 is the 1st Tuesday, so a 2nd-Tuesday rule cannot start there.
        QTest::newRow("first date not the 2nd Tuesday") << QByteArray("FREQ=MONTHLY;BYDAY=2TU") << QDate(2027, 1, 5)
                                                        << none;
        // No item exists for a 5th occurrence, and counting from the end goes no further than the
        // last.
        QTest::newRow("5th Tuesday") << QByteArray("FREQ=MONTHLY;BYDAY=5TU") << QDate(2026, 3, 31) << none;
        QTest::newRow("2nd to last Tuesday") << QByteArray("FREQ=MONTHLY;BYDAY=-2TU") << QDate(2026, 3, 24) << none;
    }

    void numberedWeekdayRecurrences()
    {
        QFETCH(QByteArray, recurrence);
        QFETCH(QDate, first);
        QFETCH(std::optional<RepeatRule>, rule);
        // RuleFor must give exactly the expected rule, or nothing.
        QCOMPARE(IcsRules::RuleFor(icalrecurrencetype_from_string(recurrence.constData()), first), rule);
    }

    void filesOfOtherProgramsImport()
    {
        TestDiary diary;
        diary.loginDefaultUser();
        const IcsImportResult result = IcsImport::importFile(diary.session, fixture("other-groupware.ics"));
        QVERIFY2(result.ok, qPrintable(result.error));
        // Four events are added, and one component that is not an event is skipped with a note.
        QCOMPARE(result.added, 4);
        QCOMPARE(result.skipped, 1);
        QCOMPARE(result.notes.value(IcsImportResult::Note::NotAnEvent), 1);
        QVERIFY(result.summaryText().startsWith(QStringLiteral("4 added, 0 updated, 0 unchanged, 1 skipped.")));

        // Fetches one imported row by UID, in IcsEvent's stored-column order, or an empty list if
        // there is none.
        auto row = [&diary](const char *uid) {
            return diary.db.selectRows(QStringLiteral("SELECT %1 FROM DailyEvents WHERE EventUID = ?")
                                           .arg(IcsEvent::storedColumns().join(u',')),
                                       {QString::fromLatin1(uid)})
                .value(0);
        };
        // A timed event in a zone of its own lands on its local date;
        // folded lines and escaped commas and semicolons read whole.
        const QVariantList meeting = row("team-meeting-7731@example.com");
        // The expected date is converted from UTC into the test machine's local zone, so the check
        // holds in any zone.
        QCOMPARE(meeting.value(0).toLongLong(), DayKey(QDateTime(QDate(2024, 1, 9), QTime(9, 0), Qt::UTC).toLocalTime().date()));
        QCOMPARE(meeting.value(1).toString(), QStringLiteral("Team meeting"));
        QVERIFY(meeting.value(2).toString().endsWith(QStringLiteral("seventy-five octets as the standard asks.")));
        QVERIFY(meeting.value(2).toString().startsWith(QStringLiteral("Agenda: budget; hiring\r\nBring")));
        QCOMPARE(meeting.value(3).toString(), QStringLiteral("Room 4, second floor"));

        const QVariantList birthday = row("birthday-anna@example.com");
        QCOMPARE(birthday.value(0).toLongLong(), 19800514);
        // Descriptions are stored escaped, as addEvent writes them.
        QCOMPARE(birthday.value(1).toString(), EscapeText(QStringLiteral("Anna's birthday")));
        // Reminded 2 days ahead, every 14 May (choice 2).
        QCOMPARE(birthday.mid(7, 3), (QVariantList{QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("1")}));
        // The criteria text parses to day 14 of month 5, the shape of the every-year choice.
        QCOMPARE(RepeatRule::fromCriteriaText(birthday.value(10).toString()), (RepeatRule{0, 14, 0, 0, 5, 0}));

        const QVariantList flight = row("flight-0042@example.com");
        QCOMPARE(flight.value(0).toLongLong(), DayKey(QDateTime(QDate(2024, 3, 1), QTime(23, 30), Qt::UTC).toLocalTime().date()));
        QCOMPARE(flight.value(5).toString(), QStringLiteral("Y"));
        QVERIFY(flight.value(7).isNull()); // no alarm, no repetition: no reminder

        // The 2nd Tuesday of every month, 15 minutes ahead: a k-th weekday
        // rule on the day itself; its exception cannot be kept.
        QCOMPARE(meeting.mid(7, 3), (QVariantList{QStringLiteral("0"), QStringLiteral("368"), QStringLiteral("1")}));
        QCOMPARE(RepeatRule::fromCriteriaText(meeting.value(10).toString()), (RepeatRule{0, 0, 3, 0, 0, 0, 2}));
        QCOMPARE(meeting.value(17).toLongLong(), 2LL); // OF_Ordinal
        // The meeting's exception date is dropped with one note; only the stand-up is counted as
        // first-date-only.
        QCOMPARE(result.notes.value(IcsImportResult::Note::ExceptionsDropped), 1);
        QCOMPARE(result.notes.value(IcsImportResult::Note::FirstDateOnly), 1); // the stand-up only

        const QVariantList standup = row("standup@example.com"); // COUNT: first date only
        QCOMPARE(standup.value(0).toLongLong(), 20240101);
        // A COUNT-limited series is kept as a single dated event without a reminder.
        QVERIFY(standup.value(7).isNull());

        const IcsImportResult again = IcsImport::importFile(diary.session, fixture("other-groupware.ics"));
        // Re-importing finds all four unchanged, and the skipped component still adds no row.
        QCOMPARE(again.unchanged, 4);
        QCOMPARE(eventCount(diary), 4);

        const IcsImportResult desktop = IcsImport::importFile(diary.session, fixture("desktop-client.ics"));
        QVERIFY(desktop.ok);
        // A second file adds its two events next to the first file's four.
        QCOMPARE(desktop.added, 2);
        const QVariantList payday = row("payday@desktop");
        QCOMPARE(RepeatRule::fromCriteriaText(payday.value(10).toString()), (RepeatRule{0, 15, 0, 0, 0, 0}));
        QCOMPARE(payday.value(8).toString(), QStringLiteral("1"));
        // The last Monday of May every year; 27 May 2024 is also the 4th
        // Monday, so the item comes after both monthly ones and the 4th of May.
        const QVariantList memorial = row("20240520T000000-memorial@desktop");
        // For 27 May 2024, (27 − 1) / 7 + 1 = 4, and 27 + 7 passes May's end, so the items are 368
        // 4th monthly, 369 last monthly, 370 4th of May and 371 last of May.
        QCOMPARE(memorial.value(0).toLongLong(), 20240527);
        QCOMPARE(memorial.mid(7, 3), (QVariantList{QStringLiteral("0"), QStringLiteral("371"), QStringLiteral("1")}));
        QCOMPARE(RepeatRule::fromCriteriaText(memorial.value(10).toString()),
                 (RepeatRule{0, 0, 2, 0, 5, 0, RepeatRule::kLastOrdinal}));
        QCOMPARE(memorial.value(17).toLongLong(), qint64(RepeatRule::kLastOrdinal));
    }

    void damagedFilesChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("text");
        QFile file(fixture("other-groupware.ics"));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("fixture missing");
        const QByteArray whole = file.readAll();
        // Half of a real file, cut off in the middle.
        QTest::newRow("truncated") << whole.left(whole.size() / 2);
        QTest::newRow("not iCalendar") << QByteArray("Subject,Start Date\nDentist,05/05/2009\n");
        QTest::newRow("empty") << QByteArray();
        // Ten megabytes filled from a fixed arithmetic pattern, so the bytes are the same on every
        // run.
        QByteArray junk(10 * 1024 * 1024, '\0');
        for (int i = 0; i < junk.size(); ++i)
            junk[i] = char((i * 7919 + 13) % 251);
        QTest::newRow("10 MB of junk") << junk;
        // A valid calendar envelope around a block of junk with no NUL bytes.
        QTest::newRow("junk wrapped as a calendar") << QByteArray("BEGIN:VCALENDAR\r\n") + junk.left(4096).replace('\0', 'x')
                + QByteArray("\r\nEND:VCALENDAR\r\n");
    }

    void damagedFilesChangeNothing()
    {
        QFETCH(QByteArray, text);
        // A snapshot of the source diary, so any partial write would show.
        const auto before = eventsByUid(m_source);
        const IcsImportResult result = IcsImport::importText(m_source.session, text);
        // Only this data row may report success; every other row must fail with an error text.
        if (QByteArray(QTest::currentDataTag()) == "junk wrapped as a calendar") {
            // Readable as an (empty) calendar: nothing in it to import.
            QCOMPARE(result.added + result.updated, 0);
        } else {
            QVERIFY(!result.ok);
            QVERIFY(!result.error.isEmpty());
        }
        // Whatever the outcome, every event must be as it was before.
        QCOMPARE(eventsByUid(m_source), before);
    }

    void failedWriteRollsBackTheWholeImport()
    {
        TestDiary diary;
        diary.loginDefaultUser();
        // The second event's key is taken already by a row of another
        // shape: its insert fails after the first succeeded.
        QVERIFY(diary.db.executeScript(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON DailyEvents WHEN NEW.EventUID = 'payday@desktop' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END;")));
        // The trigger aborts the insert for the payday UID, so the import must fail and report the
        // trigger's message.
        const IcsImportResult result = IcsImport::importFile(diary.session, fixture("desktop-client.ics"));
        QVERIFY(!result.ok);
        QVERIFY(result.error.contains(QStringLiteral("refused")));
        // No row from the file remains, including any inserted before the refusal.
        QCOMPARE(eventCount(diary), 0);
    }
};

QTEST_GUILESS_MAIN(ExchangeIcsTest)
#include "tst_exchangeIcs.moc"
