/*
 * Tests the event editor model in each of its modes against a test diary, along with the input
 * helpers and the attachment store used by the editor window. Tests that use the diary log in the
 * built-in user on a fixed day, call load(), then save() or deleteEvent(), and read the stored row
 * back. save() reports Saved, Unchanged or Failed by comparing the values passed in with those
 * last loaded or saved. The remaining tests are table-driven checks of standalone functions.
 */
#include "AttachmentStore.h"
#include "EditorInput.h"
#include "EventEditorModel.h"
#include "EventRows.h"
#include "StoredNumber.h"
#include "TestDiary.h"
#include "TextHelpers.h"

#include <QDir>
#include <QFile>
#include <QtTest>

class tst_eventsEditorModel : public QObject
{
    Q_OBJECT

private slots:
    void newEventDefaults();
    void newEventInsert_data();
    void newEventInsert();
    void repeatedSavesUpdateOneRow();
    void newEventFromTemplate();
    void editWritesOnlyChanges();
    void editReminder_data();
    void editReminder();
    void tickComesFromRemindCheck();
    void editTemplate();
    void newTemplateWritesNothing();
    void lockedViewWritesNothing();
    void textRoundTrip_data();
    void textRoundTrip();
    void deleteEvent();
    void failedSaveReported();

    void storedNumber_data();
    void storedNumber();
    void titleCutRule_data();
    void titleCutRule();
    void remindDaysTyped_data();
    void remindDaysTyped();
    void remindDaysStepped_data();
    void remindDaysStepped();
    void remindDayKeys_data();
    void remindDayKeys();
    void repositoryName_data();
    void repositoryName();
    void copyIntoRepository();
    void copyFailures();

private:
    // The built-in user on Tuesday 5 May 2009, third line of the day.
    static void prepare(TestDiary &diary)
    {
        diary.loginDefaultUserOn(2009, 5, 5, 3);
    }

    // A new event saved through the model; returns its key.
    static qint64 saveNewEvent(TestDiary &diary, const EventValues &values)
    {
        EventEditorModel model(diary.session, EditorMode::NewEvent);
        model.load();
        // Returns 0 unless the save reports Saved, so callers can test the key before using it.
        if (model.save(values) != EventEditorModel::SaveResult::Saved)
            return 0;
        return model.rowKey();
    }

    // repeatChoice is an index into the repeater list offered for the day being edited.
    static EventValues reminder(const QString &description, int days, int choice)
    {
        EventValues values;
        values.description = description;
        values.remind = true;
        values.remindDays = days;
        values.repeatChoice = choice;
        return values;
    }
};

void tst_eventsEditorModel::newEventDefaults()
{
    TestDiary diary;
    prepare(diary);
    EventEditorModel model(diary.session, EditorMode::NewEvent);
    QVERIFY(model.load());
    QCOMPARE(model.loaded().description, QStringLiteral("New Event"));
    QCOMPARE(model.loaded().icon, 22);
    QCOMPARE(model.loaded().fmeo, QStringLiteral("N"));
    QVERIFY(!model.loaded().remind);
    QVERIFY(model.loaded().filePath.isEmpty());
    QCOMPARE(model.dateCaption(), QStringLiteral(" 2009 May 05 Tuesday"));
    // The 368 documented items, then "1st Tuesday of Every Month" and "1st
    // Tuesday of May, Every Year".
    QCOMPARE(model.repeaterTexts().size(), 370);
    // Key 0 means no row has been written yet.
    QCOMPARE(model.rowKey(), qint64(0));

    // Saving what was loaded writes nothing.
    QCOMPARE(model.save(model.loaded()), EventEditorModel::SaveResult::Unchanged);
    QCOMPARE(countEvents(diary.db), qint64(0));
}

void tst_eventsEditorModel::newEventInsert_data()
{
    QTest::addColumn<bool>("remind");
    QTest::newRow("with a reminder") << true;
    QTest::newRow("without a reminder") << false;
}

void tst_eventsEditorModel::newEventInsert()
{
    QFETCH(bool, remind);
    TestDiary diary;
    prepare(diary);
    // A row with key 57 already exists, so the new event is expected to take 58.
    QVERIFY(diary.db.execute(QStringLiteral("INSERT INTO DailyEvents (EventPK,UserPK,YYYYMMDD,Description) "
                                            "VALUES (57,1,20090501,'older')")));

    EventValues values = reminder(QStringLiteral("Dentist"), 3, 5);
    values.remind = remind;
    values.value1 = QStringLiteral("Room 4");
    values.icon = 17;
    const qint64 key = saveNewEvent(diary, values);
    QCOMPARE(key, qint64(58));
    // Saving also makes the new event the session's current event.
    QCOMPARE(diary.session.currEventKey, qint64(58));

    const QVariantMap row = readEvent(diary.db, key);
    QCOMPARE(row["UserPK"].toLongLong(), qint64(1));
    QCOMPARE(row["YYYYMMDD"].toLongLong(), qint64(20090505));
    QCOMPARE(row["PositionValue"].toLongLong(), qint64(3));
    QCOMPARE(row["Description"].toString(), QStringLiteral("Dentist"));
    QCOMPARE(row["Value1"].toString(), QStringLiteral("Room 4"));
    QCOMPARE(row["Value2"].toString(), QString());
    QCOMPARE(row["EventIcon"].toLongLong(), qint64(17));
    QCOMPARE(row["FMEO"].toString(), QStringLiteral("N"));
    QCOMPARE(row["TemplatePK"].toLongLong(), qint64(0));
    // On this day choice 5 is stored as RemindRepeat 5 with a rule of OF_NameDay 3 and every other
    // field 0, and the criteria text names each field with its value.
    if (remind) {
        QCOMPARE(row["RemindDay"].toString(), QStringLiteral("3"));
        QCOMPARE(row["RemindRepeat"].toString(), QStringLiteral("5"));
        QCOMPARE(row["RemindCheck"].toString(), QStringLiteral("1"));
        QCOMPARE(row["RemindCriteria"].toString(),
                 QStringLiteral("REPEAT_Day[0] OF_Day[0] OF_NameDay[3] OF_Week[0] OF_Month[0] OF_Year[0]"));
        const QList<qint64> rule{row["REPEAT_Day"].toLongLong(), row["OF_Day"].toLongLong(),
                                 row["OF_NameDay"].toLongLong(), row["OF_Week"].toLongLong(),
                                 row["OF_Month"].toLongLong(), row["OF_Year"].toLongLong()};
        QCOMPARE(rule, (QList<qint64>{0, 0, 3, 0, 0, 0}));
    } else {
        // Without a tick nothing of the reminder is written: every reminder column stays NULL,
        // even though days and choice were set.
        for (const QString &column : reminderColumns())
            QVERIFY2(row[column].isNull(), qPrintable(column));
    }
}

void tst_eventsEditorModel::repeatedSavesUpdateOneRow()
{
    TestDiary diary;
    prepare(diary);
    EventEditorModel model(diary.session, EditorMode::NewEvent);
    model.load();
    EventValues values = model.loaded();
    values.description = QStringLiteral("First");
    QCOMPARE(model.save(values), EventEditorModel::SaveResult::Saved);
    const qint64 key = model.rowKey();

    values.description = QStringLiteral("Second");
    values.remind = true;
    values.repeatChoice = 2;
    // The model keeps the key from the first save, so later saves update that row instead of
    // inserting another.
    QCOMPARE(model.save(values), EventEditorModel::SaveResult::Saved);
    // The same values a second time match what was last saved, so nothing is written.
    QCOMPARE(model.save(values), EventEditorModel::SaveResult::Unchanged);
    values.value2 = QStringLiteral("more");
    QCOMPARE(model.save(values), EventEditorModel::SaveResult::Saved);

    QCOMPARE(countEvents(diary.db), qint64(1));
    const QVariantMap row = readEvent(diary.db, key);
    QCOMPARE(row["Description"].toString(), QStringLiteral("Second"));
    QCOMPARE(row["Value2"].toString(), QStringLiteral("more"));
    QCOMPARE(row["RemindCheck"].toString(), QStringLiteral("1"));
    // Choice 2 puts 5 in OF_Month, the month of the edited day.
    QCOMPARE(row["OF_Month"].toLongLong(), qint64(5));

    // Starting over makes a fresh event.
    model.forgetRow();
    model.load();
    values = model.loaded();
    values.description = QStringLiteral("Another");
    QCOMPARE(model.save(values), EventEditorModel::SaveResult::Saved);
    QCOMPARE(countEvents(diary.db), qint64(2));
    QVERIFY(model.rowKey() != key);
}

void tst_eventsEditorModel::newEventFromTemplate()
{
    TestDiary diary;
    prepare(diary);
    // The starter template "Birthday" (key 3, status red), shared by all users.
    diary.session.currTemplateKey = 3;
    EventEditorModel model(diary.session, EditorMode::NewEventFromTemplate);
    QVERIFY(model.load());
    QCOMPARE(model.loaded().description, QStringLiteral("Birthday of"));
    QCOMPARE(model.loaded().icon, 17);
    QVERIFY(!model.loaded().remind);

    // Made even without a change; only once.
    QCOMPARE(model.save(model.loaded()), EventEditorModel::SaveResult::Saved);
    QCOMPARE(model.save(model.loaded()), EventEditorModel::SaveResult::Unchanged);
    QCOMPARE(countEvents(diary.db), qint64(1));
    const QVariantMap row = readEvent(diary.db, model.rowKey());
    // The new event records its template key; its text and icon come from the template and its
    // date from the session.
    QCOMPARE(row["TemplatePK"].toLongLong(), qint64(3));
    QCOMPARE(row["Description"].toString(), QStringLiteral("Birthday of"));
    QCOMPARE(row["EventIcon"].toLongLong(), qint64(17));
    QCOMPARE(row["YYYYMMDD"].toLongLong(), qint64(20090505));

    // Another user's template is not offered.
    QVERIFY(diary.db.execute(QStringLiteral("INSERT INTO Templates (TempPK,UserPK,FolderPK,Description) "
                                            "VALUES (40,2,1,'theirs')")));
    // Template 40 belongs to user 2, so loading it fails for the logged-in user 1.
    diary.session.currTemplateKey = 40;
    EventEditorModel other(diary.session, EditorMode::NewEventFromTemplate);
    QVERIFY(!other.load());
}

void tst_eventsEditorModel::editWritesOnlyChanges()
{
    TestDiary diary;
    prepare(diary);
    const qint64 key = saveNewEvent(diary, reminder(QStringLiteral("Dentist"), 2, 1));
    diary.session.currEventKey = key;
    EventEditorModel model(diary.session, EditorMode::EditEvent);
    QVERIFY(model.load());
    EventValues values = model.loaded();
    // Right after load, the loaded values count as unchanged.
    QVERIFY(!model.isChanged(values));

    // Someone else changes the text meanwhile; a save of the icon alone
    // must not write the text this window loaded.
    QVERIFY(diary.db.execute(QStringLiteral("UPDATE DailyEvents SET Description='elsewhere' WHERE EventPK=?"), {key}));
    values.icon = 19;
    QCOMPARE(model.save(values), EventEditorModel::SaveResult::Saved);
    const QVariantMap row = readEvent(diary.db, key);
    QCOMPARE(row["EventIcon"].toLongLong(), qint64(19));
    QCOMPARE(row["Description"].toString(), QStringLiteral("elsewhere"));
    // The reminder fields stay as first saved; choice 1 on this day stored OF_Day 5, the day of
    // the edited date.
    QCOMPARE(row["RemindCheck"].toString(), QStringLiteral("1"));
    QCOMPARE(row["RemindDay"].toString(), QStringLiteral("2"));
    QCOMPARE(row["RemindRepeat"].toString(), QStringLiteral("1"));
    QCOMPARE(row["OF_Day"].toLongLong(), qint64(5));
    // After a save, the saved values become the new baseline for isChanged.
    QVERIFY(!model.isChanged(values));
}

void tst_eventsEditorModel::editReminder_data()
{
    QTest::addColumn<int>("choiceBefore");
    QTest::addColumn<bool>("remindBefore");
    QTest::addColumn<bool>("remindAfter");
    QTest::addColumn<int>("daysAfter");
    QTest::addColumn<int>("choiceAfter");

    // Unticking only switches the reminder off: days and rule stay.
    QTest::newRow("untick keeps days and rule") << 6 << true << false << 2 << 6;
    QTest::newRow("untick with other days") << 6 << true << false << 5 << 6;
    // The earlier event is saved unticked, so none of its reminder columns were written; ticking
    // later must write the whole rule.
    QTest::newRow("tick adds a reminder") << 6 << false << true << 4 << 153;
    QTest::newRow("other days and rule") << 6 << true << true << 7 << 3;
    // 5 May 2009 is the 1st Tuesday: 368 every month, 369 every May.
    QTest::newRow("to the 1st Tuesday of every month") << 6 << true << true << 2 << 368;
    // Moving between the two k-th weekday items, and from one back to a plain weekday item, must
    // rewrite OF_Ordinal as well as the other rule fields.
    QTest::newRow("between the k-th weekday kinds") << 368 << true << true << 2 << 369;
    QTest::newRow("from a k-th weekday to all Tuesdays") << 369 << true << true << 2 << 5;
}

void tst_eventsEditorModel::editReminder()
{
    QFETCH(int, choiceBefore);
    QFETCH(bool, remindBefore);
    QFETCH(bool, remindAfter);
    QFETCH(int, daysAfter);
    QFETCH(int, choiceAfter);

    TestDiary diary;
    prepare(diary);
    EventValues before = reminder(QStringLiteral("Rent"), 2, choiceBefore);
    before.remind = remindBefore;
    const qint64 key = saveNewEvent(diary, before);
    diary.session.currEventKey = key;
    EventEditorModel model(diary.session, EditorMode::EditEvent);
    QVERIFY(model.load());
    QCOMPARE(model.loaded().remind, remindBefore);

    EventValues after = model.loaded();
    after.remind = remindAfter;
    after.remindDays = daysAfter;
    after.repeatChoice = choiceAfter;
    QCOMPARE(model.save(after), EventEditorModel::SaveResult::Saved);

    const QVariantMap row = readEvent(diary.db, key);
    // The expected column values come from the model's own rule for the chosen item, so this
    // checks how a rule is stored, not the rule list itself.
    const RepeatRule rule = *model.rule(choiceAfter);
    QCOMPARE(row["RemindCheck"].toString(), remindAfter ? QStringLiteral("1") : QStringLiteral("0"));
    QCOMPARE(row["RemindDay"].toString(), QString::number(daysAfter));
    QCOMPARE(row["RemindRepeat"].toString(), QString::number(choiceAfter));
    QCOMPARE(row["RemindCriteria"].toString(), rule.criteriaText());
    QCOMPARE(row["REPEAT_Day"].toLongLong(), rule.repeatDay);
    QCOMPARE(row["OF_NameDay"].toLongLong(), rule.ofNameDay);
    QCOMPARE(row["OF_Week"].toLongLong(), rule.ofWeek);
    QCOMPARE(row["OF_Year"].toLongLong(), rule.ofYear);
    QCOMPARE(row["OF_Month"].toLongLong(), rule.ofMonth);
    QCOMPARE(row["OF_Ordinal"], rule.ordinalValue()); // Null unless a k-th weekday

    // Loaded again, the window offers what was saved; ticking the box
    // again brings the same days and rule back.
    EventEditorModel again(diary.session, EditorMode::EditEvent);
    QVERIFY(again.load());
    QCOMPARE(again.loaded().remind, remindAfter);
    QCOMPARE(again.loaded().remindDays, daysAfter);
    QCOMPARE(again.loaded().repeatChoice, choiceAfter);
}

void tst_eventsEditorModel::tickComesFromRemindCheck()
{
    TestDiary diary;
    prepare(diary);
    // Days and repeat choice kept from an earlier rule, but the box was
    // cleared: no reminder.
    QVERIFY(diary.db.execute(QStringLiteral("INSERT INTO DailyEvents (EventPK,UserPK,YYYYMMDD,Description,RemindDay,"
                                            "RemindRepeat,RemindCheck) VALUES (1,1,20090505,'x','4','12','0'),"
                                            "(2,1,20090505,'y','4','12','1'),(3,1,20090505,'z','','',NULL)")));
    // A k-th weekday rule selects its item by the rule it stores, whatever
    // place was stored with it: the 1st Tuesday of every month.
    QVERIFY(diary.db.execute(QStringLiteral("INSERT INTO DailyEvents (EventPK,UserPK,YYYYMMDD,Description,RemindDay,"
                                            "RemindRepeat,RemindCheck,REPEAT_Day,OF_Day,OF_NameDay,OF_Week,OF_Month,"
                                            "OF_Year,OF_Ordinal) VALUES (4,1,20090505,'w','0','369','1',0,0,3,0,0,0,1)")));
    // Row 1 has RemindCheck '0' and is unticked despite its stored days and choice; row 2 has '1'
    // and is ticked; row 3 reads empty texts as 0 and NULL as unticked; row 4 stores RemindRepeat
    // 369 but a rule with OF_Ordinal 1, and loads as item 368.
    const QList<std::tuple<qint64, bool, int, int>> expected{
        {1, false, 4, 12}, {2, true, 4, 12}, {3, false, 0, 0}, {4, true, 0, 368}};
    for (const auto &[key, remind, days, choice] : expected) {
        diary.session.currEventKey = key;
        EventEditorModel model(diary.session, EditorMode::EditEvent);
        QVERIFY(model.load());
        QCOMPARE(model.loaded().remind, remind);
        QCOMPARE(model.loaded().remindDays, days);
        QCOMPARE(model.loaded().repeatChoice, choice);
    }
}

void tst_eventsEditorModel::editTemplate()
{
    TestDiary diary;
    prepare(diary);
    // Template 4 starts with FMEO Y and holds N after the save, so a template save does not keep
    // the loaded Y.
    QVERIFY(diary.db.execute(QStringLiteral("UPDATE Templates SET FMEO='Y' WHERE TempPK=4")));
    diary.session.currTemplateKey = 4;
    EventEditorModel model(diary.session, EditorMode::EditTemplate);
    QVERIFY(model.load());
    QCOMPARE(model.dateCaption(), QStringLiteral(" Editing Template "));
    // With no event date, the first repeater item reads " Event Date".
    QCOMPARE(model.repeaterTexts().first(), QStringLiteral(" Event Date"));
    EventValues values = model.loaded();
    values.description = QStringLiteral("Meeting about ");
    values.value1 = QStringLiteral("agenda");
    QCOMPARE(model.save(values), EventEditorModel::SaveResult::Saved);

    const QVariantMap row = readTemplate(diary.db, 4);
    // The trailing blank typed after "Meeting about" is trimmed when the text is stored.
    QCOMPARE(row["Description"].toString(), QStringLiteral("Meeting about"));
    QCOMPARE(row["Value1"].toString(), QStringLiteral("agenda"));
    QCOMPARE(row["FMEO"].toString(), QStringLiteral("N"));
    // A template keeps no rule of its own.
    QCOMPARE(row["RemindDay"].toString(), QStringLiteral("0"));
    QCOMPARE(row["RemindRepeat"].toString(), QStringLiteral("0"));
    QCOMPARE(countEvents(diary.db), qint64(0));
    // Other templates are untouched.
    QCOMPARE(readTemplate(diary.db, 5)["Description"].toString(), QStringLiteral("Pay the bill:"));
}

void tst_eventsEditorModel::newTemplateWritesNothing()
{
    TestDiary diary;
    prepare(diary);
    diary.session.currTemplateKey = 4;
    const QVariantMap before = readTemplate(diary.db, 4);
    EventEditorModel model(diary.session, EditorMode::NewTemplate);
    QVERIFY(model.load());
    QCOMPARE(model.loaded().description, QStringLiteral("New Template Title\r\n"));
    QCOMPARE(model.dateCaption(), QStringLiteral(" Add New Template... "));
    EventValues values = model.loaded();
    values.description = QStringLiteral("Changed");
    QCOMPARE(model.save(values), EventEditorModel::SaveResult::Saved);
    // Saved is reported, yet template 4 reads back exactly as before and no event is made.
    QCOMPARE(readTemplate(diary.db, 4), before);
    QCOMPARE(countEvents(diary.db), qint64(0));
}

void tst_eventsEditorModel::lockedViewWritesNothing()
{
    TestDiary diary;
    prepare(diary);
    const qint64 key = saveNewEvent(diary, reminder(QStringLiteral("Look only"), 0, 0));
    diary.session.currEventKey = key;
    EventEditorModel model(diary.session, EditorMode::LockedView);
    QVERIFY(model.load());
    EventValues values = model.loaded();
    values.description = QStringLiteral("changed");
    // Locked view reports Unchanged for any edit, leaves the row as it was and refuses deletion.
    QCOMPARE(model.save(values), EventEditorModel::SaveResult::Unchanged);
    QCOMPARE(readEvent(diary.db, key)["Description"].toString(), QStringLiteral("Look only"));
    QVERIFY(!model.deleteEvent());
    QCOMPARE(countEvents(diary.db), qint64(1));
}

void tst_eventsEditorModel::textRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored"); // the description as the diary keeps it

    // Apostrophes are stored as the {aPoSTrAPHY} marker, while double quotes, percent signs,
    // underscores and asterisks are stored as typed.
    QTest::newRow("apostrophes") << "Bob's 'big' day" << "Bob{aPoSTrAPHY}s {aPoSTrAPHY}big{aPoSTrAPHY} day";
    QTest::newRow("quotes and percent") << "\"50%\" off; 100% sure_ *" << "\"50%\" off; 100% sure_ *";
    QTest::newRow("line breaks") << "Line one\r\nLine two\r\n\r\nLine four" << "Line one\r\nLine two\r\n\r\nLine four";
    // A bare line feed is stored as CR LF.
    QTest::newRow("bare line feeds") << "one\ntwo" << "one\r\ntwo";
    QTest::newRow("non-Latin letters") << QString::fromUtf8("Встреча — 会議 — اجتماع — Ärger") << QString::fromUtf8("Встреча — 会議 — اجتماع — Ärger");
    // Text that looks like SQL is stored as data, with its apostrophe turned into the marker like
    // any other.
    QTest::newRow("SQL-looking text") << "x'); DROP TABLE DailyEvents; --" << "x{aPoSTrAPHY}); DROP TABLE DailyEvents; --";
}

void tst_eventsEditorModel::textRoundTrip()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    TestDiary diary;
    prepare(diary);
    EventValues values;
    values.description = text;
    values.value1 = text.left(12);
    values.value2 = QStringLiteral("it's 5%");
    values.filePath = QStringLiteral("/home/o'brien/100% \"final\".doc");
    const qint64 key = saveNewEvent(diary, values);
    QVERIFY(key > 0);
    const QVariantMap row = readEvent(diary.db, key);
    QCOMPARE(row["Description"].toString(), stored);
    // The file path is stored unchanged, with its apostrophes, percent sign and quotes kept,
    // unlike the description.
    QCOMPARE(row["FileNamePath"].toString(), values.filePath);

    diary.session.currEventKey = key;
    EventEditorModel model(diary.session, EditorMode::EditEvent);
    QVERIFY(model.load());
    // Both sides pass through WithEditLineBreaks, so only the text is compared and not the form of
    // its line breaks.
    QCOMPARE(WithEditLineBreaks(model.loaded().description), WithEditLineBreaks(text));
    // Value1 comes back trimmed. For example, the first 12 characters of "Bob's 'big' day" end in
    // a blank, which the stored value drops.
    QCOMPARE(WithEditLineBreaks(model.loaded().value1), WithEditLineBreaks(text.left(12).trimmed()));
    QCOMPARE(model.loaded().value2, values.value2);
    QCOMPARE(model.loaded().filePath, values.filePath);
    QVERIFY(!model.isChanged(model.loaded()));

    // Renamed to the same text through an update: stored the same way.
    EventValues changed = model.loaded();
    changed.description = QStringLiteral("tmp");
    // Going through "tmp" first makes a real change, so the second save takes the update path with
    // the original text.
    QCOMPARE(model.save(changed), EventEditorModel::SaveResult::Saved);
    changed.description = text;
    QCOMPARE(model.save(changed), EventEditorModel::SaveResult::Saved);
    QCOMPARE(readEvent(diary.db, key)["Description"].toString(), stored);
    QCOMPARE(countEvents(diary.db), qint64(1));
}

void tst_eventsEditorModel::deleteEvent()
{
    TestDiary diary;
    prepare(diary);
    const qint64 key = saveNewEvent(diary, reminder(QStringLiteral("gone"), 0, 0));
    const qint64 other = saveNewEvent(diary, reminder(QStringLiteral("stays"), 0, 0));
    diary.session.currEventKey = key;
    EventEditorModel model(diary.session, EditorMode::EditEvent);
    QVERIFY(model.load());
    // Deleting clears both the model's key and the session's current event key; a second delete
    // finds nothing and returns false.
    QVERIFY(model.deleteEvent());
    QVERIFY(readEvent(diary.db, key).isEmpty());
    QVERIFY(!readEvent(diary.db, other).isEmpty());
    QCOMPARE(model.rowKey(), qint64(0));
    QCOMPARE(diary.session.currEventKey, qint64(0));
    QVERIFY(!model.deleteEvent());

    // The template modes never delete an event, whatever key is current.
    diary.session.currEventKey = other;
    diary.session.currTemplateKey = 4;
    EventEditorModel templates(diary.session, EditorMode::EditTemplate);
    QVERIFY(templates.load());
    QVERIFY(!templates.deleteEvent());
    QVERIFY(!readEvent(diary.db, other).isEmpty());
}

void tst_eventsEditorModel::failedSaveReported()
{
    TestDiary diary;
    prepare(diary);
    // The trigger aborts every insert into DailyEvents, so the save fails inside the database.
    QVERIFY(diary.db.executeScript(QStringLiteral("CREATE TRIGGER NoWrites BEFORE INSERT ON DailyEvents "
                                                  "BEGIN SELECT RAISE(ABORT, 'diary is read-only'); END;")));
    EventEditorModel model(diary.session, EditorMode::NewEvent);
    model.load();
    EventValues values = model.loaded();
    values.description = QStringLiteral("will fail");
    QCOMPARE(model.save(values), EventEditorModel::SaveResult::Failed);
    // The database's error text reaches lastError.
    QVERIFY(model.lastError().contains(QStringLiteral("read-only")));
    QCOMPARE(model.rowKey(), qint64(0));
    // Still changed: nothing was taken as saved.
    QVERIFY(model.isChanged(values));
    // The failed save leaves no transaction open.
    QVERIFY(!diary.db.inTransaction());
}

void tst_eventsEditorModel::storedNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("number");
    // StoredNumber skips leading blanks, reads the digits that follow and gives 0 for null, empty
    // or non-numeric text.
    QTest::newRow("null") << QString() << qint64(0);
    QTest::newRow("empty") << "" << qint64(0);
    QTest::newRow("digits") << "31" << qint64(31);
    QTest::newRow("leading blanks") << "  7 days" << qint64(7);
    QTest::newRow("text") << "abc" << qint64(0);
    QTest::newRow("first three of a choice") << "153" << qint64(153);
}

void tst_eventsEditorModel::storedNumber()
{
    QFETCH(QString, text);
    QFETCH(qint64, number);
    QCOMPARE(StoredNumber(text), number);
}

void tst_eventsEditorModel::titleCutRule_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // A first line longer than 15 characters is split after the 15th with a line feed, and any
    // later lines follow it. For example, "Meeting with the board" becomes "Meeting with th" and
    // "e board".
    QTest::newRow("empty") << "" << "";
    QTest::newRow("15 characters stay") << "123456789012345" << "123456789012345";
    QTest::newRow("16 characters") << "1234567890123456" << "123456789012345\n6";
    QTest::newRow("a long title") << "Meeting with the board" << "Meeting with th\ne board";
    QTest::newRow("later lines move down") << "Meeting with the board\nroom 4" << "Meeting with th\ne board\nroom 4";
}

void tst_eventsEditorModel::titleCutRule()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QCOMPARE(EditorInput::titleCut(before), after);
}

void tst_eventsEditorModel::remindDaysTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // Only ASCII digits are kept and leading zeros dropped, except for a lone 0. A value above 31
    // keeps only its last digit, so 32 gives 2 and 45 gives 5.
    QTest::newRow("empty") << "" << "";
    QTest::newRow("31 fits") << "31" << "31";
    QTest::newRow("32 keeps the 2") << "32" << "2";
    QTest::newRow("45 keeps the 5") << "45" << "5";
    QTest::newRow("letters are refused") << "a1-b2" << "12";
    QTest::newRow("leading zeros go") << "007" << "7";
    QTest::newRow("a lone zero stays") << "0" << "0";
    QTest::newRow("non-ASCII digits are refused") << QString::fromUtf8("\u0663\u0661") << "";
}

void tst_eventsEditorModel::remindDaysTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QCOMPARE(EditorInput::typedRemindDays(typed), kept);
}

void tst_eventsEditorModel::remindDaysStepped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("settled");
    // Stepping reads the text as a number, with empty reading as 0, adds the step and stays within
    // 0 to 31: "12 days" stepped down gives 11, and 31 stepped up stays 31.
    QTest::newRow("up from empty") << "" << 1 << 1 << "0";
    QTest::newRow("down stops at 0") << "0" << -1 << 0 << "0";
    QTest::newRow("up") << "7" << 1 << 8 << "7";
    QTest::newRow("up stops at a month") << "31" << 1 << 31 << "31";
    QTest::newRow("stray text reads as its number") << "12 days" << -1 << 11 << "12 days";
}

void tst_eventsEditorModel::remindDaysStepped()
{
    QFETCH(QString, text);
    QFETCH(int, step);
    QFETCH(int, days);
    QFETCH(QString, settled);
    QCOMPARE(EditorInput::steppedRemindDays(text, step), days);
    // Leaving the box: no number reads 0, a number stays as typed.
    QCOMPARE(EditorInput::settledRemindDays(text), settled);
}

void tst_eventsEditorModel::remindDayKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    // Digits and the editing or moving keys (backspace, arrows, tab) are accepted; letters, minus
    // and space are refused.
    QTest::newRow("digit") << int(Qt::Key_7) << "7" << true;
    QTest::newRow("letter") << int(Qt::Key_A) << "a" << false;
    QTest::newRow("minus") << int(Qt::Key_Minus) << "-" << false;
    QTest::newRow("blank") << int(Qt::Key_Space) << " " << false;
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << "\b" << true;
    QTest::newRow("arrow") << int(Qt::Key_Left) << "" << true;
    QTest::newRow("tab") << int(Qt::Key_Tab) << "\t" << true;
}

void tst_eventsEditorModel::remindDayKeys()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QCOMPARE(EditorInput::acceptsRemindDayKey(key, text), accepted);
}

void tst_eventsEditorModel::repositoryName_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("name");
    // The name is the date and time as fourteen digits followed by the source's file name, cut
    // after a separator of either kind.
    QTest::newRow("Windows path") << "C:\\docs\\report.doc" << "20090505143007report.doc";
    QTest::newRow("POSIX path") << "/home/ann/report.doc" << "20090505143007report.doc";
    QTest::newRow("bare name") << "report.doc" << "20090505143007report.doc";
    // Blanks and parentheses in the file name are kept as they are.
    QTest::newRow("name with blanks") << "/tmp/My Notes (1).txt" << "20090505143007My Notes (1).txt";
}

void tst_eventsEditorModel::repositoryName()
{
    QFETCH(QString, source);
    QFETCH(QString, name);
    QCOMPARE(AttachmentStore::repositoryFileName(2009, 5, 5, QTime(14, 30, 7), source), name);
}

void tst_eventsEditorModel::copyIntoRepository()
{
    QTemporaryDir app;
    QTemporaryDir elsewhere;
    const QString source = elsewhere.filePath(QStringLiteral("report.doc"));
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("contents");
    file.close();

    // The Repository folder is made when it is missing.
    const QString appFolder = app.path() + QLatin1Char('/');
    QVERIFY(!QFileInfo::exists(appFolder + QStringLiteral("Repository")));
    const AttachmentStore::CopyResult copy =
        AttachmentStore::copyIntoRepository(appFolder, source, 2009, 5, 5, QTime(14, 30, 7));
    // QVERIFY2 prints the copy's error text if it fails.
    QVERIFY2(copy.ok, qPrintable(copy.error));
    QCOMPARE(copy.path, appFolder + QStringLiteral("Repository/20090505143007report.doc"));
    QFile copied(copy.path);
    QVERIFY(copied.open(QIODevice::ReadOnly));
    QCOMPARE(copied.readAll(), QByteArray("contents"));
    // The source is copied, not moved.
    QVERIFY(QFileInfo::exists(source));
}

void tst_eventsEditorModel::copyFailures()
{
    QTemporaryDir app;
    const QString appFolder = app.path() + QLatin1Char('/');
    const QString source = app.filePath(QStringLiteral("a.txt"));
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("new");
    file.close();

    // A missing source.
    AttachmentStore::CopyResult copy =
        AttachmentStore::copyIntoRepository(appFolder, app.filePath(QStringLiteral("missing.txt")), 2009, 5, 5,
                                            QTime(1, 2, 3));
    QVERIFY(!copy.ok);
    QVERIFY(!copy.error.isEmpty());

    // A copy of the same name and second is never overwritten.
    QVERIFY(QDir(app.path()).mkdir(QStringLiteral("Repository")));
    QFile earlier(appFolder + QStringLiteral("Repository/20090505010203a.txt"));
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("old");
    earlier.close();
    copy = AttachmentStore::copyIntoRepository(appFolder, source, 2009, 5, 5, QTime(1, 2, 3));
    QVERIFY(!copy.ok);
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    // The earlier file still holds its old contents.
    QCOMPARE(earlier.readAll(), QByteArray("old"));
    earlier.close();

    // Nor is a dangling link at that name, and a failure removes nothing it
    // did not make.
    const QString link = appFolder + QStringLiteral("Repository/20090505010204a.txt");
    QVERIFY(QFile::link(app.filePath(QStringLiteral("gone.txt")), link));
    // One second later gives the name of the link, not that of the earlier file.
    copy = AttachmentStore::copyIntoRepository(appFolder, source, 2009, 5, 5, QTime(1, 2, 4));
    QVERIFY(!copy.ok);
    QVERIFY(!copy.error.isEmpty());
    QVERIFY(QFileInfo(link).isSymLink());

    // A Repository that cannot be a folder.
    QTemporaryDir other;
    QFile blocker(other.filePath(QStringLiteral("Repository")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    copy = AttachmentStore::copyIntoRepository(other.path() + QLatin1Char('/'), source, 2009, 5, 5, QTime(1, 2, 3));
    QVERIFY(!copy.ok);
    QVERIFY(!copy.error.isEmpty());
}

// None of these tests shows a window, so no display is needed.
QTEST_GUILESS_MAIN(tst_eventsEditorModel)
#include "tst_eventsEditorModel.moc"
