/*
 * Drives the event and template editor window with Qt Test. Each slot builds a TestDiary with the
 * default user logged in and a FakeHost that counts lock calls, refreshes, password checks and
 * fills. It then opens the editor with open() and clicks or types into child controls looked up by
 * object name with control<>. Results are checked on the widgets, on the editor's own accessors,
 * and on rows read back with readEvent, readTemplate and countEvents. answerAll sets the reply to
 * every prompt the editor raises, and asked/askedNumbers record which prompts came up. cleanup()
 * deletes any editor still alive, so each test starts with FindEditor() finding none.
 */
#include "Controls.h"
#include "DiaryEvents.h"
#include "EventRows.h"
#include "FakeEditorHost.h"
#include "OpenEditor.h"
#include "TestDiary.h"
#include "frmEventsTemplates.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

// Shorthand for the toolbar buttons, which are found by object names such as "Red" or "Save", the
// same names toolbarLayout reads back.
QToolButton *button(QWidget *window, const QString &key)
{
    return control<QToolButton>(window, key);
}

} // namespace

// One slot per behaviour of the editor window; each slot ending in _data feeds rows to the slot of
// the same name, which QFETCHes them by column name.
class tst_eventsEditorWindow : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void opensNewEvent();
    void toolbarLayout();
    void okInsertsAndCloses();
    void saveTwiceKeepsOneRow();
    void escape_data();
    void escape();
    void ctrlEnter();
    void editEventShowsAndWrites();
    void kthWeekdayRoundTrip();
    void fmeoButton_data();
    void fmeoButton();
    void reminderControls();
    void remindDaysBox_data();
    void remindDaysBox();
    void remindDaysUpDown();
    void remindDaysOneRule_data();
    void remindDaysOneRule();
    void fileNameShown();
    void repositoryCopies_data();
    void repositoryCopies();
    void titleCut_data();
    void titleCut();
    void attachLinkOrCopy_data();
    void attachLinkOrCopy();
    void copyFailureKeepsFile();
    void openAndRemoveFile();
    void templateModes();
    void textRoundTrip();
    void failedSaveKeepsWindow();
    void deleteButton();
    void newButton();
    void lockedView();
    void refreshFailureReported();
    void modalEditor();

private:
    // Every test logs in on the same day, so the date caption, the YYYYMMDD of new rows and the
    // leading digits of repository copy names all follow from these arguments.
    static void prepare(TestDiary &diary)
    {
        diary.loginDefaultUserOn(2009, 5, 5, 1);
    }
    // Opens a non-modal editor as if from the month view. The same FakeHost is passed on every
    // call, so its counters keep adding up when a test reopens the editor.
    static frmEventsTemplates *open(TestDiary &diary, FakeHost &host, const QString &mode)
    {
        // An unknown mode word opens nothing.
        const std::optional<EditorMode> editorMode = EditorModes::fromText(mode);
        return editorMode ? OpenEditor(diary.session, &host, EditorOpener::MonthView, *editorMode, false) : nullptr;
    }
    // An event of the editor's day, with values and (if asked) a reminder.
    static qint64 insertEvent(TestDiary &diary, qint64 key, const QString &description, bool remind = false)
    {
        // The row takes the login day, user 1 and the given key; icon 20 is the one
        // editEventShowsAndWrites sees shown as LightsOn.
        DiaryEvent row(key, 20090505, 1, description);
        row.withValues(QStringLiteral("v1"), QStringLiteral("v2")).withIcon(20).withStoredFile(QString());
        if (remind)
            row.withReminder(QStringLiteral("4"), QStringLiteral("153"), QStringLiteral("1"));
        // Returns the key on success and 0 on failure, so callers can QVERIFY the result; a key of
        // 0 would therefore always read as a failure.
        return ::insertEvent(diary.db, row) ? key : 0;
    }
};

// Runs after every test function and every data row. The loop ends only when FindEditor finds
// nothing, so each pass must delete the editor it found.
void tst_eventsEditorWindow::cleanup()
{
    // No editor outlives its test.
    while (frmEventsTemplates *editor = FindEditor()) {
        // With delete-on-close off, the explicit delete below is the only thing that destroys the
        // editor.
        editor->setAttribute(Qt::WA_DeleteOnClose, false);
        delete editor;
    }
}

void tst_eventsEditorWindow::opensNewEvent()
{
    TestDiary diary;
    prepare(diary);
    FakeHost host(diary.session);
    // The word NEWEVENT yields no editor, unlike NEWEVENTO below, so no window exists before the
    // real open.
    QVERIFY(!open(diary, host, QStringLiteral("NEWEVENT")));

    frmEventsTemplates *editor = open(diary, host, QStringLiteral("NEWEVENTO"));
    QVERIFY(editor);
    QVERIFY(editor->windowFlags() & Qt::WindowStaysOnTopHint);
    // Opening locks the host once with true; closing later appends false, as okInsertsAndCloses
    // checks.
    QCOMPARE(host.lockCalls, QList<bool>{true});
    QVERIFY(diary.session.editorOpen);

    QCOMPARE(control<QLabel>(editor, "lblDateCaption")->text(), QStringLiteral(" 2009 May 05 Tuesday"));
    auto *memo = control<QPlainTextEdit>(editor, "txtMemo");
    QCOMPARE(memo->toPlainText(), QStringLiteral("New Event"));
    // The default text comes fully selected, so the first keystroke replaces it.
    QCOMPARE(memo->textCursor().selectedText(), QStringLiteral("New Event"));
    QCOMPARE(memo->toolTip(), QStringLiteral("[Ctrl + Enter] To Save and Close"));
    QCOMPARE(control<QLineEdit>(editor, "txtValue1")->toolTip(), QStringLiteral("Values to be kept as separate column"));
    // A new event starts on Normal Status, and New and Delete stay disabled until a row exists
    // (see saveTwiceKeepsOneRow).
    QVERIFY(button(editor, "Normal Status")->isChecked());
    QVERIFY(!button(editor, "New")->isEnabled());
    QVERIFY(!button(editor, "Delete")->isEnabled());

    auto *remind = control<QCheckBox>(editor, "chkRemindMe");
    QVERIFY(remind->isVisible());
    QVERIFY(!remind->isChecked());
    QCOMPARE(remind->toolTip(), QStringLiteral("Click to place a reminder"));
    QVERIFY(control<QLabel>(editor, "imgBell")->isVisible());
    // The reminder details stay hidden until chkRemindMe is checked; only the checkbox and the
    // bell show.
    for (const char *name : {"txtRemindDay", "updRemindDays", "lblDaysinadvance", "cboRemindRepeat"})
        QVERIFY2(!control<QWidget>(editor, name)->isVisible(), name);
    auto *repeater = control<QComboBox>(editor, "cboRemindRepeat");
    QCOMPARE(repeater->count(), 368 + 2); // the documented items, then the 1st Tuesday monthly and yearly
    QCOMPARE(repeater->itemText(3), QStringLiteral("Tuesdays, 2nd W, Every Month"));
    // No repeat rule is chosen at first: index 0 is current.
    QCOMPARE(repeater->currentIndex(), 0);
    QCOMPARE(repeater->toolTip(), QStringLiteral("Specify Repeater"));
    QCOMPARE(control<QLabel>(editor, "lblDaysinadvance")->text(), QStringLiteral("Alert              days before"));
    QCOMPARE(control<QLineEdit>(editor, "txtRemindDay")->toolTip(), QStringLiteral("Enter number of days"));

    // With no file attached, only Browse is enabled; attachLinkOrCopy checks the reverse once a
    // file is set.
    QVERIFY(button(editor, "Browse")->isEnabled());
    QVERIFY(!button(editor, "Open")->isEnabled());
    QVERIFY(!button(editor, "Remove")->isEnabled());
    QCOMPARE(button(editor, "Browse")->toolTip(), QStringLiteral("Add File"));
    QCOMPARE(control<QPushButton>(editor, "cmdOK")->toolTip(), QStringLiteral("Save and Close [Ctrl+Enter]"));
    QCOMPARE(control<QPushButton>(editor, "cmdEscape")->text(), QStringLiteral("Esc"));
    QCOMPARE(control<QPushButton>(editor, "cmdEscape")->toolTip(), QStringLiteral("Close [Escape]"));
    // A fresh editor counts as unchanged, which is why Esc on it asks nothing (first row of
    // escape_data).
    QVERIFY(!editor->isChanged());

    // There is only ever one editor.
    QCOMPARE(open(diary, host, QStringLiteral("NEWEVENTO")), editor);
}

void tst_eventsEditorWindow::toolbarLayout()
{
    TestDiary diary;
    prepare(diary);
    FakeHost host(diary.session);
    frmEventsTemplates *editor = open(diary, host, QStringLiteral("NEWEVENTO"));
    auto *toolbar = control<QToolBar>(editor, "tbrEventToolbar");
    QStringList layout;
    // Separators become "-" and every other action is named by its widget's object name, so the
    // expected list fixes both order and grouping.
    for (QAction *action : toolbar->actions())
        layout.append(action->isSeparator() ? QStringLiteral("-") : toolbar->widgetForAction(action)->objectName());
    QCOMPARE(layout, (QStringList{"New", "Save", "-", "-", "Delete", "-", "-", "TitleCut", "-", "-", "Cut", "Copy",
                                  "Paste", "-", "-", "FMEO", "Red", "Blue", "Green", "LightsOn", "LightsOff",
                                  "Normal Status"}));
    const QList<QPair<QString, QString>> tips{
        {"New", "New Entry"},           {"Save", "Save Entry"},          {"Delete", "Delete Entry"},
        {"TitleCut", "Place holder for next version!"}, {"Copy", "Copy Text"}, {"Paste", "Paste Text"},
        {"FMEO", "For My Eyes Only"},   {"Red", "Status Red"},           {"Blue", "Status Blue"},
        {"Green", "Status Green"},      {"LightsOn", "Feedback Awaited"}, {"LightsOff", "Feedback Recieved"},
        {"Normal Status", "Normal Entry"},
    };
    for (const auto &[key, tip] : tips)
        QCOMPARE(button(editor, key)->toolTip(), tip);
    // The status buttons and FMEO are checkable and each has an icon; the other buttons are not
    // checked for this.
    for (const char *key : {"FMEO", "Red", "Blue", "Green", "LightsOn", "LightsOff", "Normal Status"}) {
        QVERIFY(button(editor, key)->isCheckable());
        QVERIFY(!button(editor, key)->icon().isNull());
    }
}

void tst_eventsEditorWindow::okInsertsAndCloses()
{
    TestDiary diary;
    prepare(diary);
    FakeHost host(diary.session);
    // A QPointer is needed because the editor is destroyed after OK; it then reads null instead of
    // dangling.
    QPointer<frmEventsTemplates> editor = open(diary, host, QStringLiteral("NEWEVENTO"));
    control<QPlainTextEdit>(editor, "txtMemo")->setPlainText(QStringLiteral("Dentist"));
    control<QLineEdit>(editor, "txtValue2")->setText(QStringLiteral("10:30"));
    button(editor, "Red")->click();
    // Clicking the checkbox, not setChecked, runs the same path a user does, so the details become
    // visible.
    control<QCheckBox>(editor, "chkRemindMe")->click();
    QVERIFY(control<QComboBox>(editor, "cboRemindRepeat")->isVisible());
    control<QLineEdit>(editor, "txtRemindDay")->setText(QStringLiteral("3"));
    control<QComboBox>(editor, "cboRemindRepeat")->setCurrentIndex(5);
    // For repeat index 5 the criteria carry OF_NameDay[3] and zeros elsewhere; ruleColumnValues
    // lists the same six numbers in the same column order, and ruleAssignments pairs each with its
    // column name.
    QCOMPARE(editor->buildRemindCriteria(),
             QStringLiteral("REPEAT_Day[0] OF_Day[0] OF_NameDay[3] OF_Week[0] OF_Month[0] OF_Year[0]"));
    QCOMPARE(editor->ruleColumnValues(), QStringLiteral("0,0,3,0,0,0"));
    QCOMPARE(editor->ruleAssignments(),
             QStringLiteral("REPEAT_Day=0,OF_Day=0,OF_NameDay=3,OF_Week=0,OF_Month=0,OF_Year=0"));

    control<QPushButton>(editor, "cmdOK")->click();
    // The first insert into an empty table gets key 1, which readEvent uses below.
    QCOMPARE(countEvents(diary.db), qint64(1));
    const QVariantMap row = readEvent(diary.db, 1);
    QCOMPARE(row["Description"].toString(), QStringLiteral("Dentist"));
    QCOMPARE(row["Value2"].toString(), QStringLiteral("10:30"));
    // Red is stored as icon 17; PositionValue 1 comes from the position argument the editor was
    // opened with.
    QCOMPARE(row["EventIcon"].toLongLong(), qint64(17));
    QCOMPARE(row["PositionValue"].toLongLong(), qint64(1));
    QCOMPARE(row["RemindDay"].toString(), QStringLiteral("3"));
    // RemindRepeat holds the combo index as text, and RemindDay holds the typed day count as text.
    QCOMPARE(row["RemindRepeat"].toString(), QStringLiteral("5"));
    QCOMPARE(row["RemindCheck"].toString(), QStringLiteral("1"));
    // The rule columns are written beside the reminder, so OF_NameDay matches the 3 in the
    // criteria string.
    QCOMPARE(row["OF_NameDay"].toLongLong(), qint64(3));
    // One successful save gives exactly one host refresh.
    QCOMPARE(host.refreshes, 1);

    // QTRY_VERIFY keeps the event loop running until the editor is gone, so its destruction may be
    // deferred past the click.
    QTRY_VERIFY(editor.isNull());
    QCOMPARE(host.lockCalls, (QList<bool>{true, false}));
    QVERIFY(!diary.session.editorOpen);
    // A save and close with OK raises no prompt at all.
    QVERIFY(diary.asked.isEmpty());
}

void tst_eventsEditorWindow::saveTwiceKeepsOneRow()
{
    TestDiary diary;
    prepare(diary);
    FakeHost host(diary.session);
    frmEventsTemplates *editor = open(diary, host, QStringLiteral("NEWEVENTO"));
    auto *memo = control<QPlainTextEdit>(editor, "txtMemo");
    memo->setPlainText(QStringLiteral("one"));
    // The first Save inserts the row, and from then on New and Delete are enabled.
    button(editor, "Save")->click();
    QVERIFY(button(editor, "New")->isEnabled());
    QVERIFY(button(editor, "Delete")->isEnabled());
    memo->setPlainText(QStringLiteral("two"));
    // A Save, a repeat Save with nothing changed in between, and then OK on "three" all write to
    // the same row, so the count stays 1.
    button(editor, "Save")->click();
    button(editor, "Save")->click();
    control<QPlainTextEdit>(editor, "txtMemo")->setPlainText(QStringLiteral("three"));
    control<QPushButton>(editor, "cmdOK")->click();
    QCOMPARE(countEvents(diary.db), qint64(1));
    QCOMPARE(readEvent(diary.db, 1)["Description"].toString(), QStringLiteral("three"));
    // Four save actions give three refreshes; only the repeat Save follows no change.
    QCOMPARE(host.refreshes, 3);
}

void tst_eventsEditorWindow::escape_data()
{
    // change: whether the memo is edited; answer: the reply to the prompt; stays: whether the
    // window remains open; rows: expected stored events.
    QTest::addColumn<bool>("change");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("stays");
    QTest::addColumn<qint64>("rows");
    QTest::addColumn<bool>("titleBar");

    // Esc, and the title bar's close button (a close() from outside), ask
    // alike and then really close.
    for (const bool titleBar : {false, true}) {
        const char *how = titleBar ? " (title bar)" : "";
        // With no change no prompt is raised, so the answer in this row is never used.
        QTest::addRow("unchanged closes at once%s", how) << false << "OK" << false << qint64(0) << titleBar;
        QTest::addRow("Cancel returns%s", how) << true << "Cancel" << true << qint64(0) << titleBar;
        QTest::addRow("NO discards%s", how) << true << "NO" << false << qint64(0) << titleBar;
        QTest::addRow("OK saves%s", how) << true << "OK" << false << qint64(1) << titleBar;
        // An empty answer is a prompt dismissed without a choice: the window closes and nothing is
        // saved, as with NO.
        QTest::addRow("prompt closed without answer%s", how) << true << "" << false << qint64(0) << titleBar;
    }
}

void tst_eventsEditorWindow::escape()
{
    QFETCH(bool, change);
    QFETCH(QString, answer);
    QFETCH(bool, stays);
    QFETCH(qint64, rows);
    QFETCH(bool, titleBar);

    TestDiary diary;
    prepare(diary);
    diary.answerAll(answer);
    FakeHost host(diary.session);
    QPointer<frmEventsTemplates> editor = open(diary, host, QStringLiteral("NEWEVENTO"));
    if (change)
        control<QPlainTextEdit>(editor, "txtMemo")->setPlainText(QStringLiteral("Changed"));
    if (titleBar)
        QCOMPARE(editor->close(), !stays);
    else
        QTest::keyClick(control<QPlainTextEdit>(editor, "txtMemo"), Qt::Key_Escape);

    // Prompt 2 comes up only when something changed, and at most once per close attempt.
    QCOMPARE(diary.askedNumbers(), change ? QList<int>{2} : QList<int>{});
    if (change)
        QCOMPARE(diary.asked.first().buttons, QStringLiteral("OKNOCancel"));
    QCOMPARE(countEvents(diary.db), rows);
    if (stays) {
        // Cancel leaves the window visible, not closing, with the edited text still in place.
        QVERIFY(editor && editor->isVisible() && !editor->isClosing());
        QCOMPARE(control<QPlainTextEdit>(editor, "txtMemo")->toPlainText(), QStringLiteral("Changed"));
        QVERIFY(diary.session.editorOpen);
        // The Esc button asks the same.
        control<QPushButton>(editor, "cmdEscape")->click();
        QCOMPARE(diary.askedNumbers(), (QList<int>{2, 2}));
    } else {
        QTRY_VERIFY(editor.isNull());
        QVERIFY(!diary.session.editorOpen);
        QCOMPARE(host.lockCalls, (QList<bool>{true, false}));
    }
}

void tst_eventsEditorWindow::ctrlEnter()
{
    TestDiary diary;
    prepare(diary);
    FakeHost host(diary.session);
    QPointer<frmEventsTemplates> editor = open(diary, host, QStringLiteral("NEWEVENTO"));
    auto *memo = control<QPlainTextEdit>(editor, "txtMemo");

    // Nothing changed: nothing happens.
    QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(editor && !editor->isClosing());
    QCOMPARE(memo->toPlainText(), QStringLiteral("New Event"));

    // A plain Enter in a value box neither saves nor closes.
    auto *value = control<QLineEdit>(editor, "txtValue1");
    value->setText(QStringLiteral("x"));
    QTest::keyClick(value, Qt::Key_Return);
    QVERIFY(editor && !editor->isClosing());
    QCOMPARE(countEvents(diary.db), qint64(0));

    // Ctrl with keypad Enter counts as the save-and-close key too, and stores the value typed
    // before the plain Enter.
    QTest::keyClick(control<QLineEdit>(editor, "txtValue2"), Qt::Key_Enter,
                    Qt::ControlModifier | Qt::KeypadModifier);
    QCOMPARE(countEvents(diary.db), qint64(1));
    QCOMPARE(readEvent(diary.db, 1)["Value1"].toString(), QStringLiteral("x"));
    QTRY_VERIFY(editor.isNull());
}

void tst_eventsEditorWindow::editEventShowsAndWrites()
{
    TestDiary diary;
    prepare(diary);
    // Stored with CR LF line breaks; the memo shows only LF, and saving writes CR LF back (checked
    // below).
    QVERIFY(insertEvent(diary, 7, QStringLiteral("Rent\r\ndue"), true));
    diary.session.currEventKey = 7;
    FakeHost host(diary.session);
    QPointer<frmEventsTemplates> editor = open(diary, host, QStringLiteral("EDITEVENT"));
    QCOMPARE(control<QPlainTextEdit>(editor, "txtMemo")->toPlainText(), QStringLiteral("Rent\ndue"));
    QCOMPARE(control<QLineEdit>(editor, "txtValue1")->text(), QStringLiteral("v1"));
    QVERIFY(button(editor, "LightsOn")->isChecked());
    QVERIFY(control<QCheckBox>(editor, "chkRemindMe")->isChecked());
    QVERIFY(control<QComboBox>(editor, "cboRemindRepeat")->isVisible());
    QCOMPARE(control<QComboBox>(editor, "cboRemindRepeat")->currentIndex(), 153);
    QCOMPARE(control<QLineEdit>(editor, "txtRemindDay")->text(), QStringLiteral("4"));
    QVERIFY(button(editor, "Delete")->isEnabled());
    // Loading the stored values, including the reminder, is not counted as a change.
    QVERIFY(!editor->isChanged());

    button(editor, "Blue")->click();
    QVERIFY(editor->isChanged());
    control<QPushButton>(editor, "cmdOK")->click();
    const QVariantMap row = readEvent(diary.db, 7);
    // Blue is stored as icon 18, replacing the LightsOn icon 20.
    QCOMPARE(row["EventIcon"].toLongLong(), qint64(18));
    QCOMPARE(row["Description"].toString(), QStringLiteral("Rent\r\ndue"));
    QCOMPARE(row["RemindRepeat"].toString(), QStringLiteral("153"));
    // Saving recomputes the rule columns from the repeat index: index 153 gives REPEAT_Day 150.
    QCOMPARE(row["REPEAT_Day"].toLongLong(), qint64(150));
    QCOMPARE(countEvents(diary.db), qint64(1));
    QTRY_VERIFY(editor.isNull());
}

void tst_eventsEditorWindow::kthWeekdayRoundTrip()
{
    TestDiary diary;
    prepare(diary);
    // 25 May 2026 is the 4th and the last Monday of May.
    diary.session.currYear = 2026;
    diary.session.currMonth = 5;
    diary.session.currDay = 25;
    FakeHost host(diary.session);
    QPointer<frmEventsTemplates> editor = open(diary, host, QStringLiteral("NEWEVENTO"));
    control<QPlainTextEdit>(editor, "txtMemo")->setPlainText(QStringLiteral("Holiday"));
    control<QCheckBox>(editor, "chkRemindMe")->click();
    auto *repeater = control<QComboBox>(editor, "cboRemindRepeat");
    // Two more entries than in opensNewEvent: on this day the list also offers the last-weekday
    // items, with the one checked here at the very end.
    QCOMPARE(repeater->count(), 368 + 4);
    const QString item = QStringLiteral("Last Monday of May, Every Year");
    QCOMPARE(repeater->findText(item), 371);
    repeater->setCurrentIndex(371);
    // The last-weekday rule adds OF_Ordinal[-1]; the month 5 and the weekday 2 are stored as their
    // own columns below.
    QCOMPARE(editor->buildRemindCriteria(),
             QStringLiteral("REPEAT_Day[0] OF_Day[0] OF_NameDay[2] OF_Week[0] OF_Month[5] OF_Year[0] OF_Ordinal[-1]"));
    control<QPushButton>(editor, "cmdOK")->click();
    QTRY_VERIFY(editor.isNull());

    const QVariantMap row = readEvent(diary.db, 1);
    QCOMPARE(row["RemindRepeat"].toString(), QStringLiteral("371"));
    QCOMPARE(row["OF_NameDay"].toLongLong(), qint64(2));
    QCOMPARE(row["OF_Month"].toLongLong(), qint64(5));
    QCOMPARE(row["OF_Ordinal"].toLongLong(), qint64(-1));

    // Reopened, the same item is chosen and nothing counts as changed.
    diary.session.currEventKey = 1;
    // The session day is unchanged, so the list is built with the same items, and picking index
    // 371 while loading does not mark the editor changed.
    editor = open(diary, host, QStringLiteral("EDITEVENT"));
    repeater = control<QComboBox>(editor, "cboRemindRepeat");
    QCOMPARE(repeater->currentText(), item);
    QVERIFY(!editor->isChanged());
}

void tst_eventsEditorWindow::fmeoButton_data()
{
    // shownBefore: whether the session has already shown hidden entries; accepted: the host's
    // answer to the password check; asked: how many checks are expected.
    QTest::addColumn<bool>("shownBefore");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("asked");

    // Refused: the flag stays N and the icon stays Red's 17, with the Red button still checked.
    QTest::newRow("hidden, refused") << false << false << "N" << 17 << 1;
    QTest::newRow("hidden, accepted") << false << true << "Y" << 16 << 1;
    // Already shown: no password is asked and the mark is set at once.
    QTest::newRow("already shown") << true << false << "Y" << 16 << 0;
}

void tst_eventsEditorWindow::fmeoButton()
{
    QFETCH(bool, shownBefore);
    QFETCH(bool, accepted);
    QFETCH(QString, flag);
    QFETCH(int, icon);
    QFETCH(int, asked);

    TestDiary diary;
    prepare(diary);
    diary.session.fmeoShown = shownBefore;
    FakeHost host(diary.session);
    host.passwordAccepted = accepted;
    frmEventsTemplates *editor = open(diary, host, QStringLiteral("NEWEVENTO"));
    button(editor, "Red")->click();
    // Red is chosen first so the test can see FMEO replace the checked status, or leave it as it
    // was when refused.
    button(editor, "FMEO")->click();

    QCOMPARE(host.verifications, asked);
    QCOMPARE(editor->fmeoFlag(), flag);
    QCOMPARE(editor->statusIcon(), icon);
    QCOMPARE(button(editor, "FMEO")->isChecked(), flag == QLatin1String("Y"));
    QCOMPARE(button(editor, "Red")->isChecked(), flag == QLatin1String("N"));
    // The host is asked to fill once, and only when the mark is set.
    QCOMPARE(host.fills, flag == QLatin1String("Y") ? 1 : 0);

    // The mark stays when another status is chosen afterwards.
    button(editor, "Green")->click();
    QCOMPARE(editor->fmeoFlag(), flag);
    control<QPlainTextEdit>(editor, "txtMemo")->setPlainText(QStringLiteral("secret"));
    control<QPushButton>(editor, "cmdOK")->click();
    QCOMPARE(readEvent(diary.db, 1)["FMEO"].toString(), flag);
    QCOMPARE(readEvent(diary.db, 1)["EventIcon"].toLongLong(), qint64(19));
}

void tst_eventsEditorWindow::reminderControls()
{
    TestDiary diary;
    prepare(diary);
    FakeHost host(diary.session);
    frmEventsTemplates *editor = open(diary, host, QStringLiteral("NEWEVENTO"));
    auto *remind = control<QCheckBox>(editor, "chkRemindMe");
    const QList<QWidget *> details{control<QWidget>(editor, "txtRemindDay"), control<QWidget>(editor, "updRemindDays"),
                                   control<QWidget>(editor, "lblDaysinadvance"),
                                   control<QWidget>(editor, "cboRemindRepeat")};
    // One click shows all four detail widgets; a second click hides them again.
    remind->click();
    for (QWidget *w : details)
        QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
    remind->click();
    for (QWidget *w : details)
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
}

void tst_eventsEditorWindow::remindDaysBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    // Typing is filtered key by key. Only digits are kept, and a digit that would take the value
    // past 31 starts over from itself: "4" then "5" would give 45, so "5" is kept, while "07"
    // drops its leading zero.
    QTest::newRow("45 keeps the 5") << "45" << "5";
    QTest::newRow("31 fits") << "31" << "31";
    QTest::newRow("32 keeps the 2") << "32" << "2";
    QTest::newRow("letters are refused") << "a1-b2" << "12";
    QTest::newRow("leading zero goes") << "07" << "7";
}

void tst_eventsEditorWindow::remindDaysBox()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    TestDiary diary;
    prepare(diary);
    FakeHost host(diary.session);
    frmEventsTemplates *editor = open(diary, host, QStringLiteral("NEWEVENTO"));
    control<QCheckBox>(editor, "chkRemindMe")->click();
    auto *days = control<QLineEdit>(editor, "txtRemindDay");
    days->clear();
    QTest::keyClicks(days, typed);
    QCOMPARE(days->text(), shown);
    // After each filtered key the cursor sits at the end of the text.
    QCOMPARE(days->cursorPosition(), int(shown.size()));

    // Left empty, the box reads 0 again.
    days->clear();
    days->setFocus();
    // The focus-out event is sent directly, so the check does not depend on the window really
    // having focus.
    QEvent focusOut(QEvent::FocusOut);
    QCoreApplication::sendEvent(days, &focusOut);
    QCOMPARE(days->text(), QStringLiteral("0"));
}

void tst_eventsEditorWindow::remindDaysUpDown()
{
    TestDiary diary;
    prepare(diary);
    FakeHost host(diary.session);
    frmEventsTemplates *editor = open(diary, host, QStringLiteral("NEWEVENTO"));
    control<QCheckBox>(editor, "chkRemindMe")->click();
    auto *days = control<QLineEdit>(editor, "txtRemindDay");
    auto *up = control<QToolButton>(editor, "updRemindDaysUp");
    auto *down = control<QToolButton>(editor, "updRemindDaysDown");
    // Down at 0 stays at 0, and up stops at 31, so two clicks from 30 give 31.
    down->click();
    QCOMPARE(days->text(), QStringLiteral("0"));
    up->click();
    up->click();
    QCOMPARE(days->text(), QStringLiteral("2"));
    days->setText(QStringLiteral("30"));
    up->click();
    up->click();
    QCOMPARE(days->text(), QStringLiteral("31"));
    QCOMPARE(editor->currentValues().remindDays, 31);
}

void tst_eventsEditorWindow::remindDaysOneRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("days");

    // Loading and reading the box share one rule: 45 and 999 give 31, "12 days" gives its leading
    // 12, and empty gives 0.
    QTest::newRow("fits") << "7" << 7;
    QTest::newRow("a month") << "31" << 31;
    QTest::newRow("more than a month") << "45" << 31;
    QTest::newRow("three digits") << "999" << 31;
    QTest::newRow("stray text") << "12 days" << 12;
    QTest::newRow("empty") << "" << 0;
}

void tst_eventsEditorWindow::remindDaysOneRule()
{
    QFETCH(QString, text);
    QFETCH(int, days);

    // Stored or standing in the box, the same text means the same days.
    TestDiary diary;
    prepare(diary);
    QVERIFY(insertEvent(diary, 6, QStringLiteral("due"), true));
    // RemindDay is overwritten with raw text, bypassing the editor, so the load path has to parse
    // it.
    QVERIFY(diary.db.execute(QStringLiteral("UPDATE DailyEvents SET RemindDay=? WHERE EventPK=6"), {text}));
    diary.session.currEventKey = 6;
    FakeHost host(diary.session);
    frmEventsTemplates *editor = open(diary, host, QStringLiteral("EDITEVENT"));
    auto *box = control<QLineEdit>(editor, "txtRemindDay");
    QCOMPARE(editor->model().loaded().remindDays, days);
    QCOMPARE(box->text(), QString::number(days));

    // setText puts the raw text in the box; currentValues must read it with the same rule as the
    // load did.
    box->setText(text);
    QCOMPARE(editor->currentValues().remindDays, days);
}

void tst_eventsEditorWindow::fileNameShown()
{
    TestDiary diary;
    prepare(diary);
    const QString name = QStringLiteral("a-rather-long-file-name-for-the-minutes-of-the-annual-meeting-2009.txt");
    const QString path = QStringLiteral("/home/someone/documents/") + name;
    QVERIFY(insertEvent(diary, 3, QStringLiteral("has a file")));
    QVERIFY(diary.db.execute(QStringLiteral("UPDATE DailyEvents SET FileNamePath=? WHERE EventPK=3"), {path}));
    diary.session.currEventKey = 3;
    FakeHost host(diary.session);
    frmEventsTemplates *editor = open(diary, host, QStringLiteral("EDITEVENT"));
    // Shrinking to the minimum width makes the long name too wide for the label, forcing it to be
    // shortened.
    editor->resize(editor->minimumWidth(), editor->height());
    // Waiting for the window to be exposed gives the label its real geometry before its text is
    // measured.
    QVERIFY(QTest::qWaitForWindowExposed(editor));

    auto *label = control<QLabel>(editor, "lblFileName");
    QVERIFY(label->isVisible());
    // The tooltip keeps the full path in native separators, whatever the label shows.
    QCOMPARE(label->toolTip(), QDir::toNativeSeparators(path));
    // Too long for its place: both ends stay, the middle gives way.
    const QString shown = label->text();
    // U+2026 is the horizontal ellipsis that marks the cut.
    QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
    QVERIFY(shown.startsWith(name.left(3)));
    QVERIFY(shown.endsWith(QStringLiteral(".txt")));
    QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= label->contentsRect().width());

    // Removed, no name is left behind.
    diary.answerAll(QStringLiteral("OK"));
    button(editor, "Remove")->click();
    QVERIFY(label->text().isEmpty());
    QVERIFY(label->toolTip().isEmpty());
}

void tst_eventsEditorWindow::repositoryCopies_data()
{
    QTest::addColumn<QString>("ending");   // how the window is left after the copy
    QTest::addColumn<bool>("sharedCopy");  // another event names the copy too
    // Whether the repository copy still exists at the end.
    QTest::addColumn<bool>("kept");

    QTest::newRow("saved with OK") << "OK" << false << true;
    QTest::newRow("cancelled") << "discard" << false << false;
    QTest::newRow("deleted") << "delete" << false << false;
    // Deleting the event keeps the copy when another row still names it.
    QTest::newRow("deleted, named elsewhere") << "delete" << true << true;
    QTest::newRow("replaced and saved") << "replace" << false << false;
}

void tst_eventsEditorWindow::repositoryCopies()
{
    QFETCH(QString, ending);
    QFETCH(bool, sharedCopy);
    QFETCH(bool, kept);

    TestDiary diary;
    prepare(diary);
    QTemporaryDir elsewhere;
    const QString source = elsewhere.filePath(QStringLiteral("report.doc"));
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The copy is named Repository, then the login day's digits, then the clock's hhmmss, then the
    // original name: with the clock at 14:30:07 the middle reads 143007.
    const QString copy = diary.session.appFolder + QStringLiteral("Repository/20090505143007report.doc");

    QVERIFY(insertEvent(diary, 3, QStringLiteral("with a copy")));
    diary.session.currEventKey = 3;
    FakeHost host(diary.session);
    frmEventsTemplates *editor = open(diary, host, QStringLiteral("EDITEVENT"));
    // The chooser returns the prepared file without a dialog.
    editor->setFileChooser([&source](QWidget *) { return source; });
    int second = 7;
    // Each clock read is one second later, so a second Browse gets a different copy name (checked
    // below).
    editor->setClock([&second] { return QTime(14, 30, second++); });
    // OK to the link-or-copy prompt makes a repository copy (see attachLinkOrCopy).
    diary.answerAll(QStringLiteral("OK"));
    button(editor, "Browse")->click();
    QCOMPARE(editor->filePath(), copy);
    if (sharedCopy)
        QVERIFY(diary.db.execute(QStringLiteral("INSERT INTO DailyEvents (EventPK,UserPK,YYYYMMDD,FileNamePath) "
                                                "VALUES (8,1,20090506,?)"),
                                 {copy}));

    if (ending == QLatin1String("discard")) {
        // NO to the unsaved-changes prompt leaves without saving, and the copy goes too.
        diary.answerAll(QStringLiteral("NO"));
        control<QPushButton>(editor, "cmdEscape")->click();
    } else if (ending == QLatin1String("delete")) {
        button(editor, "Save")->click();
        button(editor, "Delete")->click();
    } else if (ending == QLatin1String("replace")) {
        button(editor, "Save")->click();
        button(editor, "Remove")->click();
        button(editor, "Browse")->click();
        QVERIFY(editor->filePath() != copy);
        button(editor, "Save")->click();
        // The new copy is the event's now and stays.
        QVERIFY(QFileInfo::exists(editor->filePath()));
        control<QPushButton>(editor, "cmdOK")->click();
    } else {
        control<QPushButton>(editor, "cmdOK")->click();
    }
    // Every ending leaves the editor closed.
    QVERIFY(!diary.session.editorOpen);
    QCOMPARE(QFileInfo::exists(copy), kept);
    // The chosen file itself is never touched.
    QVERIFY(QFileInfo::exists(source));
}

void tst_eventsEditorWindow::titleCut_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // Fifteen characters stay as they are; longer text gets a line break after the 15th character,
    // so "Meeting with th" ends the first line.
    QTest::newRow("15 characters") << "123456789012345" << "123456789012345";
    QTest::newRow("22 characters") << "Meeting with the board" << "Meeting with th\ne board";
}

void tst_eventsEditorWindow::titleCut()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    TestDiary diary;
    prepare(diary);
    FakeHost host(diary.session);
    frmEventsTemplates *editor = open(diary, host, QStringLiteral("NEWEVENTO"));
    auto *memo = control<QPlainTextEdit>(editor, "txtMemo");
    memo->setPlainText(before);
    button(editor, "TitleCut")->click();
    QCOMPARE(memo->toPlainText(), after);
}

void tst_eventsEditorWindow::attachLinkOrCopy_data()
{
    QTest::addColumn<QString>("answer");
    // NO links the chosen file in place, OK copies it into the repository, and Cancel attaches
    // nothing.
    QTest::newRow("link") << "NO";
    QTest::newRow("copy") << "OK";
    QTest::newRow("cancel") << "Cancel";
}

void tst_eventsEditorWindow::attachLinkOrCopy()
{
    QFETCH(QString, answer);
    TestDiary diary;
    prepare(diary);
    diary.answerAll(answer);
    QTemporaryDir elsewhere;
    const QString source = elsewhere.filePath(QStringLiteral("report.doc"));
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();

    FakeHost host(diary.session);
    frmEventsTemplates *editor = open(diary, host, QStringLiteral("NEWEVENTO"));
    editor->setFileChooser([&source](QWidget *) { return source; });
    editor->setClock([] { return QTime(14, 30, 7); });
    button(editor, "Browse")->click();
    // Browse raises prompt 22 once, with OK, NO and Cancel.
    QCOMPARE(diary.askedNumbers(), QList<int>{22});
    QCOMPARE(diary.asked.first().buttons, QStringLiteral("OKNOCancel"));

    // For Cancel expected stays empty: no path and no new file.
    QString expected;
    if (answer == QLatin1String("NO"))
        expected = source;
    else if (answer == QLatin1String("OK"))
        expected = diary.session.appFolder + QStringLiteral("Repository/20090505143007report.doc");
    QCOMPARE(editor->filePath(), expected);
    if (!expected.isEmpty())
        QVERIFY(QFileInfo::exists(expected));
    // Browse is enabled only while no file is attached; Open and Remove only while one is.
    QCOMPARE(button(editor, "Browse")->isEnabled(), expected.isEmpty());
    QCOMPARE(button(editor, "Open")->isEnabled(), !expected.isEmpty());
    QCOMPARE(button(editor, "Remove")->isEnabled(), !expected.isEmpty());

    control<QPlainTextEdit>(editor, "txtMemo")->setPlainText(QStringLiteral("with a file"));
    control<QPushButton>(editor, "cmdOK")->click();
    // The attached path, or none, is what gets stored on OK.
    QCOMPARE(readEvent(diary.db, 1)["FileNamePath"].toString(), expected);
}

void tst_eventsEditorWindow::copyFailureKeepsFile()
{
    TestDiary diary;
    prepare(diary);
    QVERIFY(insertEvent(diary, 3, QStringLiteral("has a file")));
    QVERIFY(diary.db.execute(QStringLiteral("UPDATE DailyEvents SET FileNamePath='/old/plan.txt' WHERE EventPK=3")));
    // A plain file where the Repository folder should be.
    QFile blocker(diary.session.appFolder + QStringLiteral("Repository"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString source = diary.dir.filePath(QStringLiteral("new.txt"));
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    diary.session.currEventKey = 3;
    FakeHost host(diary.session);
    frmEventsTemplates *editor = open(diary, host, QStringLiteral("EDITEVENT"));
    QCOMPARE(editor->filePath(), QStringLiteral("/old/plan.txt"));
    diary.answerAll(QStringLiteral("OK"));
    // The old file is removed first, because Browse is enabled only when no file is attached.
    button(editor, "Remove")->click();
    QVERIFY(editor->filePath().isEmpty());
    editor->setFileChooser([&source](QWidget *) { return source; });
    button(editor, "Browse")->click();
    // Prompt 1 confirms the removal, 22 asks link or copy, and 1082 reports the failed copy.
    QCOMPARE(diary.askedNumbers(), (QList<int>{1, 22, 1082}));
    QVERIFY(diary.asked.last().text.contains(QStringLiteral("Repository")));
    // Still what it had before the failed copy: none.
    QVERIFY(editor->filePath().isEmpty());
    // After the failure Browse is enabled again, so another file can be tried.
    QVERIFY(button(editor, "Browse")->isEnabled());
}

void tst_eventsEditorWindow::openAndRemoveFile()
{
    TestDiary diary;
    prepare(diary);
    const QString present = diary.dir.filePath(QStringLiteral("notes.txt"));
    QFile file(present);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(insertEvent(diary, 1, QStringLiteral("missing file")));
    QVERIFY(insertEvent(diary, 2, QStringLiteral("present file")));
    QVERIFY(diary.db.execute(QStringLiteral("UPDATE DailyEvents SET FileNamePath=? WHERE EventPK=1"),
                             {diary.dir.filePath(QStringLiteral("gone.txt"))}));
    QVERIFY(diary.db.execute(QStringLiteral("UPDATE DailyEvents SET FileNamePath=? WHERE EventPK=2"), {present}));

    FakeHost host(diary.session);
    QStringList opened;
    diary.session.currEventKey = 1;
    frmEventsTemplates *editor = open(diary, host, QStringLiteral("EDITEVENT"));
    // Records each path and reports success, so no file is opened during the test.
    editor->setFileOpener([&opened](const QString &path) {
        opened.append(path);
        return true;
    });
    // A missing file raises prompt 23 and the opener is never called.
    button(editor, "Open")->click();
    QCOMPARE(diary.askedNumbers(), QList<int>{23});
    QVERIFY(opened.isEmpty());

    diary.asked.clear();
    diary.session.currEventKey = 2;
    // refreshForm reloads the window from currEventKey, switching to event 2 without reopening.
    editor->refreshForm();
    button(editor, "Open")->click();
    // A present file raises prompt 24 and is then handed to the opener.
    QCOMPARE(diary.askedNumbers(), QList<int>{24});
    QCOMPARE(opened, QStringList{present});

    diary.asked.clear();
    diary.answerAll(QStringLiteral("Cancel"));
    // Cancel on the removal prompt keeps the path; OK clears it.
    button(editor, "Remove")->click();
    QCOMPARE(diary.askedNumbers(), QList<int>{1});
    QCOMPARE(editor->filePath(), present);
    diary.answerAll(QStringLiteral("OK"));
    button(editor, "Remove")->click();
    QVERIFY(editor->filePath().isEmpty());
    control<QPushButton>(editor, "cmdOK")->click();
    // The cleared path is stored as empty on OK.
    QCOMPARE(readEvent(diary.db, 2)["FileNamePath"].toString(), QString());
    // The file itself is left alone.
    QVERIFY(QFileInfo::exists(present));
}

void tst_eventsEditorWindow::templateModes()
{
    TestDiary diary;
    prepare(diary);
    FakeHost host(diary.session);
    diary.session.currTemplateKey = 5;
    // The session's template key 5 is used both for the new-template open here and for the edit
    // below.
    QPointer<frmEventsTemplates> editor = open(diary, host, QStringLiteral("NEWTEMPLATE"));
    QCOMPARE(control<QLabel>(editor, "lblDateCaption")->text(), QStringLiteral(" Add New Template... "));
    QCOMPARE(control<QPlainTextEdit>(editor, "txtMemo")->toPlainText(), QStringLiteral("New Template Title\n"));
    QVERIFY(!control<QCheckBox>(editor, "chkRemindMe")->isVisible());
    QVERIFY(!control<QLabel>(editor, "imgBell")->isVisible());
    // Template mode hides the reminder row and shows the memo on white.
    QCOMPARE(control<QPlainTextEdit>(editor, "txtMemo")->palette().color(QPalette::Base), QColor(Qt::white));
    const QVariantMap before = readTemplate(diary.db, 5);
    // OK with nothing changed still shows prompt 1004 and closes, but leaves template 5 exactly as
    // it was.
    editor->cmdOK_Click();
    QCOMPARE(diary.askedNumbers(), QList<int>{1004});
    QCOMPARE(diary.asked.first().text, QStringLiteral("Template Details Saved"));
    QCOMPARE(readTemplate(diary.db, 5), before);
    QTRY_VERIFY(editor.isNull());
    QVERIFY(!diary.session.editorOpen);

    diary.asked.clear();
    editor = open(diary, host, QStringLiteral("EDITTEMPLATE"));
    QCOMPARE(control<QLabel>(editor, "lblDateCaption")->text(), QStringLiteral(" Editing Template "));
    // Templates get their own repeat list, so item 5 differs from the event list.
    QCOMPARE(control<QComboBox>(editor, "cboRemindRepeat")->itemText(5), QStringLiteral(" Event week-days"));
    QCOMPARE(control<QPlainTextEdit>(editor, "txtMemo")->toPlainText(), QStringLiteral("Pay the bill:"));
    QVERIFY(button(editor, "Blue")->isChecked());
    // Templates open with Delete disabled.
    QVERIFY(!button(editor, "Delete")->isEnabled());
    control<QPlainTextEdit>(editor, "txtMemo")->setPlainText(QStringLiteral("Pay the phone bill"));
    control<QPushButton>(editor, "cmdOK")->click();
    QCOMPARE(diary.askedNumbers(), QList<int>{1004});
    // Editing a template writes to its row and creates no event.
    QCOMPARE(readTemplate(diary.db, 5)["Description"].toString(), QStringLiteral("Pay the phone bill"));
    QCOMPARE(countEvents(diary.db), qint64(0));
}

void tst_eventsEditorWindow::textRoundTrip()
{
    TestDiary diary;
    prepare(diary);
    FakeHost host(diary.session);
    // Apostrophes, double quotes, percent signs, a tab and non-Latin letters must all come back
    // unchanged.
    const QString text = QString::fromUtf8("O'Neil's \"100%\" plan\nЗавтра — 明日\n\tsecond line");
    const QString value = QString::fromUtf8("it's 50% «done»");
    frmEventsTemplates *editor = open(diary, host, QStringLiteral("NEWEVENTO"));
    control<QPlainTextEdit>(editor, "txtMemo")->setPlainText(text);
    control<QLineEdit>(editor, "txtValue1")->setText(value);
    control<QPushButton>(editor, "cmdOK")->click();
    // Waiting until the first editor is gone matters, since open() hands back an editor that still
    // exists instead of a new one.
    QTRY_VERIFY(!FindEditor());

    diary.session.currEventKey = 1;
    editor = open(diary, host, QStringLiteral("EDITEVENT"));
    QCOMPARE(control<QPlainTextEdit>(editor, "txtMemo")->toPlainText(), text);
    QCOMPARE(control<QLineEdit>(editor, "txtValue1")->text(), value);
    // Reloading the same text does not count as a change.
    QVERIFY(!editor->isChanged());
}

void tst_eventsEditorWindow::failedSaveKeepsWindow()
{
    TestDiary diary;
    prepare(diary);
    // The trigger makes every insert fail with a known message.
    QVERIFY(diary.db.executeScript(QStringLiteral("CREATE TRIGGER NoWrites BEFORE INSERT ON DailyEvents "
                                                  "BEGIN SELECT RAISE(ABORT, 'disk full'); END;")));
    FakeHost host(diary.session);
    QPointer<frmEventsTemplates> editor = open(diary, host, QStringLiteral("NEWEVENTO"));
    control<QPlainTextEdit>(editor, "txtMemo")->setPlainText(QStringLiteral("precious words"));
    control<QPushButton>(editor, "cmdOK")->click();
    // A failed write raises prompt 1080 carrying the database message.
    QCOMPARE(diary.askedNumbers(), QList<int>{1080});
    QVERIFY(diary.asked.first().text.contains(QStringLiteral("disk full")));
    // Lets any deferred close run, so the check below cannot pass merely because deletion has not
    // happened yet.
    QCoreApplication::processEvents();
    QVERIFY(editor && !editor->isClosing());
    QVERIFY(editor->isChanged());
    QVERIFY(diary.session.editorOpen);
    // The typed text is kept and still counts as changed; nothing was stored, so there is no
    // refresh.
    QCOMPARE(host.refreshes, 0);
}

void tst_eventsEditorWindow::deleteButton()
{
    TestDiary diary;
    prepare(diary);
    QVERIFY(insertEvent(diary, 4, QStringLiteral("doomed")));
    diary.session.currEventKey = 4;
    FakeHost host(diary.session);
    frmEventsTemplates *editor = open(diary, host, QStringLiteral("EDITEVENT"));

    diary.answerAll(QStringLiteral("Cancel"));
    button(editor, "Delete")->click();
    // Delete asks with prompt 3; Cancel leaves the row in place.
    QCOMPARE(diary.askedNumbers(), QList<int>{3});
    QCOMPARE(countEvents(diary.db), qint64(1));

    // Confirmed, the event goes, the day is refreshed and the window closes:
    // nothing typed afterwards could be stored anywhere.
    QPointer<frmEventsTemplates> window(editor);
    diary.answerAll(QStringLiteral("OK"));
    button(editor, "Delete")->click();
    QCOMPARE(countEvents(diary.db), qint64(0));
    // A confirmed delete clears currEventKey to 0 and refreshes the host once.
    QCOMPARE(diary.session.currEventKey, qint64(0));
    QCOMPARE(host.refreshes, 1);
    QVERIFY(!window || !window->isVisible());
    QVERIFY(!diary.session.editorOpen);
    QCOMPARE(diary.askedNumbers(), (QList<int>{3, 3}));
}

void tst_eventsEditorWindow::newButton()
{
    TestDiary diary;
    prepare(diary);
    FakeHost host(diary.session);
    frmEventsTemplates *editor = open(diary, host, QStringLiteral("NEWEVENTO"));
    auto *memo = control<QPlainTextEdit>(editor, "txtMemo");
    memo->setPlainText(QStringLiteral("first"));
    button(editor, "Save")->click();
    QVERIFY(button(editor, "New")->isEnabled());

    memo->setPlainText(QStringLiteral("first, edited"));
    diary.answerAll(QStringLiteral("OK"));
    // New with unsaved edits raises prompt 2; OK saves the edits first, then resets the memo to
    // the default text and disables New.
    button(editor, "New")->click();
    QCOMPARE(diary.askedNumbers(), QList<int>{2});
    QCOMPARE(readEvent(diary.db, 1)["Description"].toString(), QStringLiteral("first, edited"));
    QCOMPARE(memo->toPlainText(), QStringLiteral("New Event"));
    QVERIFY(!button(editor, "New")->isEnabled());

    memo->setPlainText(QStringLiteral("second"));
    button(editor, "Save")->click();
    // After New the next Save inserts a second row instead of updating the first.
    QCOMPARE(countEvents(diary.db), qint64(2));
}

void tst_eventsEditorWindow::lockedView()
{
    TestDiary diary;
    prepare(diary);
    QVERIFY(insertEvent(diary, 9, QStringLiteral("look")));
    diary.session.currEventKey = 9;
    FakeHost host(diary.session);
    QPointer<frmEventsTemplates> editor = open(diary, host, QStringLiteral("LOCKEDVIEW"));
    // In locked view the text fields are read-only and Delete is disabled.
    QVERIFY(control<QPlainTextEdit>(editor, "txtMemo")->isReadOnly());
    QVERIFY(control<QLineEdit>(editor, "txtValue1")->isReadOnly());
    QVERIFY(!button(editor, "Delete")->isEnabled());
    button(editor, "Green")->click();
    control<QPushButton>(editor, "cmdOK")->click();
    // Green and OK are clicked, yet the icon stays 20 as inserted, so no status change is written
    // in locked view.
    QCOMPARE(readEvent(diary.db, 9)["EventIcon"].toLongLong(), qint64(20));
    QTRY_VERIFY(editor.isNull());
}

void tst_eventsEditorWindow::refreshFailureReported()
{
    TestDiary diary;
    prepare(diary);
    FakeHost host(diary.session);
    host.refreshSucceeds = false;
    frmEventsTemplates *editor = open(diary, host, QStringLiteral("NEWEVENTO"));
    control<QPlainTextEdit>(editor, "txtMemo")->setPlainText(QStringLiteral("x"));
    button(editor, "Save")->click();
    // A save whose host refresh fails raises prompt 4.
    QCOMPARE(diary.askedNumbers(), QList<int>{4});

    // Another opener is not refreshed at all.
    diary.asked.clear();
    // Opened from the find list, a save does not refresh the host, so refreshes stays 1 and no
    // prompt comes up.
    editor->setOpener(EditorOpener::FindList);
    control<QPlainTextEdit>(editor, "txtMemo")->setPlainText(QStringLiteral("y"));
    button(editor, "Save")->click();
    QCOMPARE(host.refreshes, 1);
    QVERIFY(diary.asked.isEmpty());
}

void tst_eventsEditorWindow::modalEditor()
{
    TestDiary diary;
    prepare(diary);
    QVERIFY(insertEvent(diary, 6, QStringLiteral("due soon"), true));
    diary.session.currEventKey = 6;
    FakeHost host(diary.session);
    bool lockedWhileOpen = false;
    // Queued at zero delay so it runs inside the modal loop that OpenEditor starts below, while
    // the editor is open.
    QTimer::singleShot(0, this, [&] {
        frmEventsTemplates *editor = FindEditor();
        QVERIFY(editor);
        lockedWhileOpen = diary.session.editorOpen && editor->isModal();
        editor->findChild<QToolButton *>(QStringLiteral("Green"))->click();
        editor->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    // A modal open blocks until the editor closes and then returns null.
    QVERIFY(!OpenEditor(diary.session, &host, EditorOpener::Reminders, EditorMode::EditEvent, true));
    QVERIFY(lockedWhileOpen);
    QVERIFY(!diary.session.editorOpen);
    QCOMPARE(host.lockCalls, (QList<bool>{true, false}));
    // Green is stored as 19; opened from the reminders, the save does not refresh the host.
    QCOMPARE(readEvent(diary.db, 6)["EventIcon"].toLongLong(), qint64(19));
    QCOMPARE(host.refreshes, 0);
    QTRY_VERIFY(!FindEditor());
}

// QTEST_MAIN creates the application object the widgets need, and the moc include supplies the
// Q_OBJECT code of the class declared in this file.
QTEST_MAIN(tst_eventsEditorWindow)
#include "tst_eventsEditorWindow.moc"
