/*
 * Tests frmCalendar, the editor for calendar schemes (CalSetup rows) and their day-highlight rules
 * (CalEntry rows), and how frmMonthView's day strips follow it. Each test builds its own TestDiary
 * logged in on 5 March 2008 and seeds rows through HighlightFixture. It then drives the editor's
 * named controls and checks both the widgets and the stored rows. Questions are answered through
 * the diary's answerAll and logged in asked, so tests can assert message numbers. The colour
 * chooser and password check are swapped for setter-injected stubs, and settle() must follow
 * list-item edits before rows are read back.
 */
#include "Controls.h"
#include "DayHighlightsInstaller.h"
#include "HighlightFixture.h"
#include "TestDiary.h"
#include "frmCalendar.h"
#include "frmMonthView.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

// Lines keyed "N" are the trailing new items, and "B" plus a database key marks a stored row, as
// the expected values show.
QStringList keys(const QListWidget *list)
{
    return lineData(list, frmCalendar::KeyRole);
}

// Separators become "-", so a menu's whole layout compares as one list.
QStringList captions(const QMenu *menu)
{
    QStringList result;
    for (const QAction *action : menu->actions())
        result.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return result;
}

// Sends only a key press, with no release, straight to the widget regardless of focus.
void pressKey(QWidget *widget, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}

// A logged-in diary on 5 March 2008 (a Wednesday in the 2nd week).
void prepare(TestDiary &diary)
{
    diary.loginDefaultUserOn(2008, 3, 5);
}

// The editor's list changes are handled once the view is done with them.
void settle()
{
    // Two passes are made so that work the editor queues from its item-change handling has run
    // before the test reads rows back.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Returns name, priority, Applied and FMEO for one scheme, or an empty list when the key is
// absent. Callers that use first() or at() assume the row exists.
QVariantList schemeRow(Database &db, qint64 key)
{
    const QList<QVariantList> rows = db.selectRows(
        QStringLiteral("SELECT CalSetupName,Priority,Applied,FMEO FROM CalSetup WHERE CalSetupPK = ?"), {key});
    return rows.isEmpty() ? QVariantList() : rows.first();
}

} // namespace

class tst_highlightsEditor : public QObject
{
    Q_OBJECT

private slots:
    void controls();
    void createAndRename();
    void tickAndUntick();
    void saveRule_data();
    void saveRule();
    void editRule();
    void ordinalRuleFoundByItsRule();
    void saveNeedsSchemeAndRepeater();
    void deleteRuleAndScheme();
    void moveUpAndDown();
    void schemeMenu();
    void fmeoButton();
    void failedWriteReported();
    void monthViewFollows();
};

// With no stored schemes, the editor shows a selected "New Calendar scheme" item, a "New
// Day-highlight" item, the session day as anchor and no repeater chosen. Save stays disabled until
// a scheme and a repeater are chosen.
void tst_highlightsEditor::controls()
{
    TestDiary diary;
    prepare(diary);
    frmCalendar editor(diary.session);
    QCOMPARE(editor.windowTitle(), QStringLiteral(" Calendar Schemes"));
    QVERIFY(editor.windowFlags() & Qt::WindowStaysOnTopHint);

    auto *schemes = control<QListWidget>(editor, "lstCalSetup");
    auto *rules = control<QListWidget>(editor, "lstCalEntries");
    QCOMPARE(lineTexts(schemes), QStringList{"New Calendar scheme"});
    QCOMPARE(keys(schemes), QStringList{"N"});
    QCOMPARE(schemes->currentRow(), 0);
    QCOMPARE(lineTexts(rules), QStringList{"New Day-highlight"});

    QCOMPARE(control<QLineEdit>(editor, "txtCalEntryDesc")->text(), QStringLiteral("Day Description"));
    auto *anchor = control<QDateEdit>(editor, "dtpCalEntry");
    QCOMPARE(anchor->date(), QDate(2008, 3, 5));
    QCOMPARE(anchor->displayFormat(), QStringLiteral("dd MMM yyyy"));
    auto *repeater = control<QComboBox>(editor, "cboDayRepeat");
    // The 368 documented items, then "1st Wednesday of Every Month" and
    // "1st Wednesday of March, Every Year".
    QCOMPARE(repeater->count(), 370);
    QCOMPARE(repeater->currentIndex(), -1);
    QCOMPARE(repeater->placeholderText(), QStringLiteral("Specify Repeater"));
    QCOMPARE(repeater->itemText(5), RepeaterItems::texts(QDate(2008, 3, 5)).at(5));
    QCOMPARE(control<QRadioButton>(editor, "optInExclude_0")->text(), QStringLiteral("Include"));
    QCOMPARE(control<QRadioButton>(editor, "optInExclude_1")->text(), QStringLiteral("Exclude"));
    QVERIFY(control<QRadioButton>(editor, "optInExclude_0")->isChecked());
    auto *color = control<QPushButton>(editor, "cmdColor");
    QCOMPARE(color->text(), QStringLiteral("Highlight Colour"));
    QCOMPARE(color->palette().color(QPalette::Button), QColor(0xE0, 0xE0, 0xE0));
    QCOMPARE(control<QPushButton>(editor, "cmdSave")->text(), QStringLiteral("Save"));
    QVERIFY(!control<QPushButton>(editor, "cmdSave")->isEnabled());

    auto *toolbar = control<QToolBar>(editor, "tbrFile");
    QVERIFY(toolbar);
    for (const char *key : {"New", "FMEO", "Up", "Down"})
        QVERIFY2(toolbar->findChild<QToolButton *>(key), key);
    QVERIFY(toolbar->findChild<QToolButton *>("FMEO")->isCheckable());
    // "New" is disabled because the current item is itself the new-scheme item; it becomes enabled
    // once a real scheme is current.
    QVERIFY(!toolbar->findChild<QToolButton *>("New")->isEnabled());

    auto *menu = control<QMenu>(editor, "mnuCalendarSetup");
    QCOMPARE(menu->title(), QStringLiteral("CalendarSetup"));
    // Captions are compared verbatim, spelling included.
    QCOMPARE(captions(menu),
             (QStringList{"New Celndar Scheme", "-", "Set For My Eyes Only", "Select to Apply", "Move Up in List",
                          "Move Down in List", "-", "Rename Calendar Scheme", "-", "Delete Calendar Scheme"}));
    for (const char *name : {"mnuNewScheme", "mnuForMyEyesOnly", "mnuApply", "mnuMoveUP", "mnuMoveDown",
                             "mnuRenameCalSetup", "mnuDeleteScheme"})
        QVERIFY2(menu->findChild<QAction *>(name), name);
}

void tst_highlightsEditor::createAndRename()
{
    TestDiary diary;
    prepare(diary);
    // A scheme owned by user -1 is listed for the logged-in user ahead of the new item, keyed B5.
    QVERIFY(insertScheme(diary.db, 5, {"Shared", 1, false, false, -1}));
    frmCalendar editor(diary.session);
    editor.show();
    auto *schemes = control<QListWidget>(editor, "lstCalSetup");
    QCOMPARE(lineTexts(schemes), (QStringList{"Shared", "New Calendar scheme"}));
    QCOMPARE(keys(schemes), (QStringList{"B5", "N"}));

    // Typing a name over the "New" item creates the scheme at its place.
    schemes->setCurrentRow(1);
    QCOMPARE(editor.currentSchemeKey(), 0);
    // The new item at row 1 reports key 0 and position 2. That position becomes the created
    // scheme's priority: Family is stored with priority 2 and the next key, 6.
    QCOMPARE(editor.currentSchemePosition(), 2);
    schemes->editItem(schemes->item(1));
    auto *nameBox = schemes->viewport()->findChild<QLineEdit *>();
    QVERIFY(nameBox);
    nameBox->setText(QStringLiteral("Family"));
    QTest::keyClick(nameBox, Qt::Key_Return);
    settle();
    QCOMPARE(schemeRow(diary.db, 6), (QVariantList{"Family", 2LL, "N", "N"}));
    QCOMPARE(lineTexts(schemes), (QStringList{"Shared", "Family", "New Calendar scheme"}));
    QCOMPARE(editor.currentSchemeKey(), 6);
    QCOMPARE(schemes->currentRow(), 1);
    QVERIFY(control<QToolButton>(editor, "New")->isEnabled());

    // Renaming: an empty name is refused and the old one stays.
    schemes->item(1)->setText(QStringLiteral("   "));
    settle();
    QCOMPARE(schemeRow(diary.db, 6).first(), QVariant("Family"));
    QCOMPARE(schemes->item(1)->text(), QStringLiteral("Family"));
    schemes->item(1)->setText(QStringLiteral("Mum's"));
    settle();
    // The apostrophe is stored in the escaped form EscapeText produces but shown unescaped in the
    // list.
    QCOMPARE(schemeRow(diary.db, 6).first(), QVariant("Mum{aPoSTrAPHY}s"));
    QCOMPARE(schemes->item(1)->text(), QStringLiteral("Mum's"));
    // A shared scheme can be renamed by any user.
    schemes->item(0)->setText(QStringLiteral("Holidays"));
    settle();
    QCOMPARE(schemeRow(diary.db, 5).first(), QVariant("Holidays"));

    // While private entries are shown, a new scheme is private.
    diary.session.fmeoShown = true;
    schemes->item(schemes->count() - 1)->setText(QStringLiteral("Secret"));
    settle();
    // Secret gets key 7 and priority 3 from position 3, and FMEO is "Y" because fmeoShown was set.
    QCOMPARE(schemeRow(diary.db, 7), (QVariantList{"Secret", 3LL, "N", "Y"}));
    // The icon values distinguish the private scheme (1), an ordinary scheme (2) and the new item
    // (3) at rows 2, 1 and 3.
    QCOMPARE(schemes->item(2)->data(frmCalendar::IconRole).toInt(), 1);
    QCOMPARE(schemes->item(1)->data(frmCalendar::IconRole).toInt(), 2);
    QCOMPARE(schemes->item(3)->data(frmCalendar::IconRole).toInt(), 3);

    // The toolbar's "New" ticks the scheme on the screen and edits its name.
    schemes->setCurrentRow(1);
    // "New" ticks the current scheme and opens its name editor. Escape cancels the edit and undoes
    // the tick, so Applied stays "N".
    control<QToolButton>(editor, "New")->click();
    QCOMPARE(schemes->item(1)->checkState(), Qt::Checked);
    QVERIFY(schemes->viewport()->findChild<QLineEdit *>());
    QTest::keyClick(schemes->viewport()->findChild<QLineEdit *>(), Qt::Key_Escape);
    settle();
    QCOMPARE(schemes->item(1)->checkState(), Qt::Unchecked);
    QCOMPARE(schemeRow(diary.db, 6).at(2), QVariant("N"));
}

void tst_highlightsEditor::tickAndUntick()
{
    TestDiary diary;
    prepare(diary);
    QVERIFY(insertScheme(diary.db, 1, {"Family", 1, false}));
    frmCalendar editor(diary.session);
    QSignalSpy changed(&editor, &frmCalendar::highlightsChanged);
    auto *schemes = control<QListWidget>(editor, "lstCalSetup");

    // Ticking writes Applied "Y" and emits highlightsChanged once, without asking anything.
    schemes->item(0)->setCheckState(Qt::Checked);
    settle();
    QCOMPARE(schemeRow(diary.db, 1).at(2), QVariant("Y"));
    QCOMPARE(changed.count(), 1);
    QVERIFY(diary.asked.isEmpty());

    // Unticking asks first; "Cancel" keeps the scheme applied.
    diary.answerAll(QStringLiteral("Cancel"));
    // Unticking asks question 28 with OK and Cancel. On Cancel the tick is restored, nothing is
    // written and no signal is sent.
    schemes->item(0)->setCheckState(Qt::Unchecked);
    settle();
    QCOMPARE(diary.askedNumbers(), QList<int>{28});
    QCOMPARE(diary.asked.last().buttons, QStringLiteral("OKCancel"));
    QCOMPARE(diary.asked.last().text,
             QStringLiteral("This calendar setup will remain not applicable until it is selected again!"));
    QCOMPARE(schemes->item(0)->checkState(), Qt::Checked);
    QCOMPARE(schemeRow(diary.db, 1).at(2), QVariant("Y"));
    QCOMPARE(changed.count(), 1);

    diary.answerAll(QStringLiteral("OK"));
    schemes->item(0)->setCheckState(Qt::Unchecked);
    settle();
    QCOMPARE(schemeRow(diary.db, 1).at(2), QVariant("N"));
    QCOMPARE(changed.count(), 2);
}

// Each row feeds an anchor, a repeater index, exclusion and the scheme's Applied flag, and gives
// the fields expected in CalEntry. Index 368 is the first ordinal item and 371 the fourth, since
// kFirstOrdinal + 3 names 371 in ordinalRuleFoundByItsRule. OrdinalCount -1 marks "last".
void tst_highlightsEditor::saveRule_data()
{
    QTest::addColumn<QDate>("anchor");
    QTest::addColumn<int>("repeater");
    QTest::addColumn<bool>("exclude");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<QVariantList>("stored");

    // NameDay, DayCount, WeekCount, MonthCount, YearCount, IncExec, RepeatDay, ComboList, YYYYMMDD, OrdinalCount
    QTest::newRow("this date") << QDate(2008, 3, 5) << 0 << false << true
                               << QVariantList{0LL, 5LL, 2LL, 3LL, 2008LL, 0LL, 0LL, 0LL, "20080305", 0LL};
    QTest::newRow("weekday of week, excluded")
        << QDate(2008, 3, 5) << 3 << true << true
        << QVariantList{4LL, 0LL, 2LL, 0LL, 0LL, 1LL, 0LL, 3LL, "20080305", 0LL};
    QTest::newRow("every 120th day, scheme not applied")
        << QDate(2009, 12, 31) << 123 << false << false
        << QVariantList{0LL, 0LL, 0LL, 0LL, 0LL, 0LL, 120LL, 123LL, "20091231", 0LL};
    QTest::newRow("2nd Tuesday of every month")
        << QDate(2027, 1, 12) << 368 << false << true
        << QVariantList{3LL, 0LL, 0LL, 0LL, 0LL, 0LL, 0LL, 368LL, "20270112", 2LL};
    QTest::newRow("last Monday of May, every year")
        << QDate(2026, 5, 25) << 371 << false << true
        << QVariantList{2LL, 0LL, 0LL, 5LL, 0LL, 0LL, 0LL, 371LL, "20260525", -1LL};
}

void tst_highlightsEditor::saveRule()
{
    QFETCH(QDate, anchor);
    QFETCH(int, repeater);
    QFETCH(bool, exclude);
    QFETCH(bool, applied);
    QFETCH(QVariantList, stored);

    TestDiary diary;
    prepare(diary);
    QVERIFY(insertScheme(diary.db, 1, {"Family", 1, applied}));
    frmCalendar editor(diary.session);
    // The stub returns orange only when called with the default grey, so the click also proves the
    // button starts grey. Any other start colour yields no choice.
    editor.setColorChooser([](const QColor &initial, QWidget *) {
        return initial == QColor(0xE0, 0xE0, 0xE0) ? std::optional<QColor>(QColor(255, 128, 0)) : std::nullopt;
    });
    QSignalSpy changed(&editor, &frmCalendar::highlightsChanged);
    QCOMPARE(editor.currentSchemeKey(), 1);
    QCOMPARE(editor.currentEntryKey(), 0);

    control<QLineEdit>(editor, "txtCalEntryDesc")->setText(QStringLiteral("Club's night"));
    control<QDateEdit>(editor, "dtpCalEntry")->setDate(anchor);
    auto *repeaterBox = control<QComboBox>(editor, "cboDayRepeat");
    QCOMPARE(repeaterBox->itemText(0), RepeaterItems::texts(anchor).at(0));
    repeaterBox->setCurrentIndex(repeater);
    if (exclude)
        control<QRadioButton>(editor, "optInExclude_1")->setChecked(true);
    control<QPushButton>(editor, "cmdColor")->click();
    QCOMPARE(control<QPushButton>(editor, "cmdColor")->palette().color(QPalette::Button), QColor(255, 128, 0));
    QVERIFY(control<QPushButton>(editor, "cmdSave")->isEnabled());
    control<QPushButton>(editor, "cmdSave")->click();

    // BkColorSpec 0x0080FF is orange (255,128,0) with red in the low byte: 0xFF + 0x80·256.
    // ColorSpec is always 128 here, and the description is stored escaped.
    QVariantList expected{1LL, "Club{aPoSTrAPHY}s night", 128LL, 0x0080FFLL};
    expected.append(stored);
    QCOMPARE(diary.db.selectRows(QStringLiteral(
                 "SELECT CalSetupPK,Description,ColorSpec,BkColorSpec,NameDay,DayCount,WeekCount,MonthCount,"
                 "YearCount,IncExec,RepeatDay,ComboList,YYYYMMDD,OrdinalCount FROM CalEntry WHERE CalEntryPK = 1")),
             QList<QVariantList>{expected});
    QCOMPARE(changed.count(), 1);
    if (applied) {
        QVERIFY(diary.asked.isEmpty());
    } else {
        // When the scheme is not applied, the save succeeds and then warns with message 1005.
        QCOMPARE(diary.askedNumbers(), QList<int>{1005});
        QCOMPARE(diary.asked.last().text,
                 QStringLiteral("Data saved.  But the calendar scheme is not selected to apply.  Please tick the "
                                "check box against the calendar scheme to apply"));
    }

    // The saved rule is listed in its colour and stays in the editor.
    auto *rules = control<QListWidget>(editor, "lstCalEntries");
    // The saved rule stays selected as B1 with its controls unchanged, and is drawn in its chosen
    // colour.
    QCOMPARE(lineTexts(rules), (QStringList{"Club's night", "New Day-highlight"}));
    QCOMPARE(keys(rules), (QStringList{"B1", "N"}));
    QCOMPARE(rules->item(0)->foreground().color(), QColor(255, 128, 0));
    QCOMPARE(rules->currentRow(), 0);
    QCOMPARE(editor.currentEntryKey(), 1);
    QCOMPARE(repeaterBox->currentIndex(), repeater);
    QCOMPARE(control<QDateEdit>(editor, "dtpCalEntry")->date(), anchor);
    QCOMPARE(control<QRadioButton>(editor, "optInExclude_1")->isChecked(), exclude);
}

void tst_highlightsEditor::editRule()
{
    TestDiary diary;
    prepare(diary);
    QVERIFY(insertAll(diary.db, {{"Family", 1}, {"Work", 2}},
                      {{0, 3, QDate(2008, 3, 5), kGreen, "Club night"}, {1, 1, QDate(2008, 3, 9), kRed, "Pay"}}));
    frmCalendar editor(diary.session);
    auto *rules = control<QListWidget>(editor, "lstCalEntries");
    QCOMPARE(lineTexts(rules), (QStringList{"Club night", "New Day-highlight"}));

    rules->setCurrentRow(0);
    QCOMPARE(editor.currentEntryKey(), 1);
    QCOMPARE(control<QLineEdit>(editor, "txtCalEntryDesc")->text(), QStringLiteral("Club night"));
    // The repeater index is restored from the stored ComboList, 3, and the button from green
    // stored with red in the low byte.
    QCOMPARE(control<QComboBox>(editor, "cboDayRepeat")->currentIndex(), 3);
    QCOMPARE(control<QPushButton>(editor, "cmdColor")->palette().color(QPalette::Button), QColor(0, 255, 0));

    // Enter in the scheme list loads the selected rule again.
    control<QLineEdit>(editor, "txtCalEntryDesc")->setText(QStringLiteral("scribble"));
    // Enter in the scheme list reloads the selected rule, discarding the typed "scribble".
    pressKey(control<QListWidget>(editor, "lstCalSetup"), Qt::Key_Return);
    QCOMPARE(control<QLineEdit>(editor, "txtCalEntryDesc")->text(), QStringLiteral("Club night"));

    // Moving the date keeps the kind of repeater, now for the new date.
    control<QDateEdit>(editor, "dtpCalEntry")->setDate(QDate(2008, 3, 12));
    // Moving the anchor keeps index 3, whose text is rebuilt for 12 March.
    QCOMPARE(control<QComboBox>(editor, "cboDayRepeat")->currentIndex(), 3);
    QCOMPARE(control<QComboBox>(editor, "cboDayRepeat")->itemText(3), RepeaterItems::texts(QDate(2008, 3, 12)).at(3));

    // From a week-based repeater to every weekday: the week is cleared.
    control<QComboBox>(editor, "cboDayRepeat")->setCurrentIndex(5);
    // Saving the index-5 repeater gives NameDay 4 with WeekCount cleared to 0 and the new date.
    // Rule 2 in the other scheme is untouched.
    QVERIFY(editor.saveRule());
    QCOMPARE(diary.db.selectRows(QStringLiteral("SELECT CalEntryPK,CalSetupPK,NameDay,WeekCount,ComboList,YYYYMMDD "
                                                "FROM CalEntry ORDER BY CalEntryPK")),
             (QList<QVariantList>{{1LL, 1LL, 4LL, 0LL, 5LL, "20080312"}, {2LL, 2LL, 0LL, 0LL, 1LL, "20080309"}}));

    // Another scheme's list never leaves this rule in the editor.
    control<QListWidget>(editor, "lstCalSetup")->setCurrentRow(1);
    // Selecting another scheme clears the editor to key 0 and the default description, and lists
    // only that scheme's rules.
    QCOMPARE(editor.currentEntryKey(), 0);
    QCOMPARE(control<QLineEdit>(editor, "txtCalEntryDesc")->text(), QStringLiteral("Day Description"));
    QCOMPARE(lineTexts(rules), (QStringList{"Pay", "New Day-highlight"}));

    // A new rule after an existing one starts afresh.
    rules->setCurrentRow(0);
    rules->setCurrentRow(1);
    QCOMPARE(editor.currentEntryKey(), 0);
    // Choosing the new item after a stored rule resets the repeater to none and the date to the
    // session day.
    QCOMPARE(control<QComboBox>(editor, "cboDayRepeat")->currentIndex(), -1);
    QCOMPARE(control<QDateEdit>(editor, "dtpCalEntry")->date(), QDate(2008, 3, 5));
}

void tst_highlightsEditor::ordinalRuleFoundByItsRule()
{
    TestDiary diary;
    prepare(diary);
    const int lastOfMayYearly = RepeaterItems::kFirstOrdinal + 3;
    QVERIFY(insertAll(diary.db, {{"Family", 1}}, {{0, lastOfMayYearly, QDate(2026, 5, 25), kRed, "Holiday"}}));
    // The stored place of the item is not what finds it: the rule is.
    QVERIFY(diary.db.execute(QStringLiteral("UPDATE CalEntry SET ComboList = 368")));
    frmCalendar editor(diary.session);
    control<QListWidget>(editor, "lstCalEntries")->setCurrentRow(0);
    auto *repeater = control<QComboBox>(editor, "cboDayRepeat");
    auto *anchor = control<QDateEdit>(editor, "dtpCalEntry");
    QCOMPARE(anchor->date(), QDate(2026, 5, 25));
    QCOMPARE(repeater->currentIndex(), lastOfMayYearly);

    // Moving the date keeps a yearly k-th weekday item, the last one where
    // the new date is a last weekday.
    const auto itemOn = [](const QDate &date, int index) { return RepeaterItems::texts(date).at(index); };
    anchor->setDate(QDate(2027, 1, 12)); // the 2nd Tuesday only
    // Items are compared by text because the item list is rebuilt for each anchor. 12 January 2027
    // is a 2nd Tuesday and 31 March 2026 a 5th Tuesday; both land on kFirstOrdinal + 1.
    QCOMPARE(repeater->currentText(), itemOn(QDate(2027, 1, 12), RepeaterItems::kFirstOrdinal + 1));
    anchor->setDate(QDate(2026, 3, 31)); // the 5th Tuesday: only the last
    QCOMPARE(repeater->currentText(), itemOn(QDate(2026, 3, 31), RepeaterItems::kFirstOrdinal + 1));
    anchor->setDate(QDate(2026, 5, 25));
    QCOMPARE(repeater->currentIndex(), lastOfMayYearly);
}

void tst_highlightsEditor::saveNeedsSchemeAndRepeater()
{
    TestDiary diary;
    prepare(diary);
    QVERIFY(insertScheme(diary.db, 1, {"Family", 1}));
    frmCalendar editor(diary.session);
    auto *save = control<QPushButton>(editor, "cmdSave");
    auto *repeater = control<QComboBox>(editor, "cboDayRepeat");
    QVERIFY(!save->isEnabled());
    repeater->setCurrentIndex(1);
    // Save becomes enabled once a repeater is chosen while a stored scheme is current.
    QVERIFY(save->isEnabled());

    // On the "New Calendar scheme" item there is no scheme to save into.
    control<QListWidget>(editor, "lstCalSetup")->setCurrentRow(1);
    repeater->setCurrentIndex(1);
    QVERIFY(!save->isEnabled());
    // On the new-scheme item Save stays disabled, saveRule returns false and no CalEntry row is
    // written.
    QVERIFY(!editor.saveRule());
    QCOMPARE(diary.db.selectValue(QStringLiteral("SELECT COUNT(*) FROM CalEntry")).toInt(), 0);
}

void tst_highlightsEditor::deleteRuleAndScheme()
{
    TestDiary diary;
    prepare(diary);
    QVERIFY(insertAll(diary.db, {{"Family", 1}, {"Work", 2}},
                      {{0, 1, QDate(2008, 3, 5), kGreen, "Fifth"}, {0, 1, QDate(2008, 3, 6), kRed, "Sixth"}}));
    frmCalendar editor(diary.session);
    QSignalSpy changed(&editor, &frmCalendar::highlightsChanged);
    auto *rules = control<QListWidget>(editor, "lstCalEntries");
    auto *schemes = control<QListWidget>(editor, "lstCalSetup");

    rules->setCurrentRow(0);
    diary.answerAll(QStringLiteral("Cancel"));
    // Delete asks question 1055 with DELETE as default and the stop box hidden. Cancel keeps both
    // rules, so three lines remain with the new item.
    pressKey(rules, Qt::Key_Delete);
    QCOMPARE(diary.askedNumbers(), QList<int>{1055});
    QCOMPARE(diary.asked.last().text, QStringLiteral("Do you want to delete this day highlight?"));
    QCOMPARE(diary.asked.last().defaultAnswer, QStringLiteral("DELETE"));
    QVERIFY(diary.asked.last().hideStopBox);
    QCOMPARE(lineTexts(rules).size(), 3);

    diary.answerAll(QStringLiteral("OK"));
    // OK removes "Fifth", resets the editor to key 0 and emits highlightsChanged once.
    pressKey(rules, Qt::Key_Delete);
    QCOMPARE(lineTexts(rules), (QStringList{"Sixth", "New Day-highlight"}));
    QCOMPARE(editor.currentEntryKey(), 0);
    QCOMPARE(changed.count(), 1);

    // Nothing to delete behind the "New" item: no question either.
    rules->setCurrentRow(1);
    diary.asked.clear();
    pressKey(rules, Qt::Key_Delete);
    QVERIFY(diary.asked.isEmpty());

    schemes->setCurrentRow(0);
    // Deleting a scheme asks question 1057, answered OK here. "Work" becomes current with key 2,
    // while scheme 1's remaining rule "Sixth" stays stored.
    pressKey(schemes, Qt::Key_Delete);
    QCOMPARE(diary.askedNumbers(), QList<int>{1057});
    QCOMPARE(diary.asked.last().text, QStringLiteral("Delete selected calendar scheme?"));
    QCOMPARE(lineTexts(schemes), (QStringList{"Work", "New Calendar scheme"}));
    QCOMPARE(editor.currentSchemeKey(), 2);
    QCOMPARE(changed.count(), 2);
    // The rules of a deleted scheme stay in the diary.
    QCOMPARE(diary.db.selectValue(QStringLiteral("SELECT COUNT(*) FROM CalEntry WHERE CalSetupPK = 1")).toInt(), 1);
}

void tst_highlightsEditor::moveUpAndDown()
{
    TestDiary diary;
    prepare(diary);
    QVERIFY(insertAll(diary.db, {{"A", 1}, {"B", 2}, {"C", 3}}, {}));
    frmCalendar editor(diary.session);
    QSignalSpy changed(&editor, &frmCalendar::highlightsChanged);
    auto *schemes = control<QListWidget>(editor, "lstCalSetup");
    auto *up = control<QToolButton>(editor, "Up");
    auto *down = control<QToolButton>(editor, "Down");
    // Up is disabled on the first row; Down is enabled while a scheme follows.
    QVERIFY(!up->isEnabled());
    QVERIFY(down->isEnabled());

    schemes->setCurrentRow(2);
    QVERIFY(!down->isEnabled()); // the "New" item stays last
    // Moving C up swaps the stored priorities of C and B (3↔2), keeps C selected at position 2 and
    // emits one change.
    up->click();
    QCOMPARE(lineTexts(schemes), (QStringList{"A", "C", "B", "New Calendar scheme"}));
    QCOMPARE(schemes->currentRow(), 1);
    QCOMPARE(editor.currentSchemeKey(), 3);
    QCOMPARE(editor.currentSchemePosition(), 2);
    QCOMPARE(schemeRow(diary.db, 3).at(1), QVariant(2LL));
    QCOMPARE(schemeRow(diary.db, 2).at(1), QVariant(3LL));
    QCOMPARE(changed.count(), 1);

    schemes->setCurrentRow(0);
    // The menu entries move the current scheme like the buttons: A moves below C, then back above
    // it.
    control<QMenu>(editor, "mnuCalendarSetup")->findChild<QAction *>("mnuMoveDown")->trigger();
    QCOMPARE(lineTexts(schemes), (QStringList{"C", "A", "B", "New Calendar scheme"}));
    QCOMPARE(schemes->currentRow(), 1);

    control<QMenu>(editor, "mnuCalendarSetup")->findChild<QAction *>("mnuMoveUP")->trigger();
    QCOMPARE(lineTexts(schemes), (QStringList{"A", "C", "B", "New Calendar scheme"}));
}

void tst_highlightsEditor::schemeMenu()
{
    TestDiary diary;
    prepare(diary);
    QVERIFY(insertAll(diary.db, {{"Family", 1, false}, {"Work", 2, true}}, {}));
    frmCalendar editor(diary.session);
    editor.show();
    // The context menu pops up as a real window, so the editor must be exposed first. QTRY_VERIFY
    // waits for the popup to become visible.
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    auto *schemes = control<QListWidget>(editor, "lstCalSetup");
    auto *menu = control<QMenu>(editor, "mnuCalendarSetup");
    auto *apply = menu->findChild<QAction *>("mnuApply");
    auto *fmeo = menu->findChild<QAction *>("mnuForMyEyesOnly");

    const auto rightClick = [&](int row) {
        const QPoint pos = schemes->visualItemRect(schemes->item(row)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, schemes->viewport()->mapToGlobal(pos));
        QCoreApplication::sendEvent(schemes->viewport(), &event);
        QTRY_VERIFY(menu->isVisible());
        menu->hide();
    };

    // A right-click selects the row under the pointer before the menu shows. The Apply caption
    // then follows that scheme's Applied flag.
    rightClick(1);
    QCOMPARE(schemes->currentRow(), 1);
    QCOMPARE(editor.currentSchemeKey(), 2);
    QCOMPARE(apply->text(), QStringLiteral("Do Not Apply"));
    QVERIFY(!fmeo->isVisible()); // private entries are not shown
    apply->trigger();
    QCOMPARE(schemeRow(diary.db, 2).at(2), QVariant("N"));
    // While private entries are hidden the FMEO action is invisible, and triggering it leaves FMEO
    // at "N".
    fmeo->trigger();
    QCOMPARE(schemeRow(diary.db, 2).at(3), QVariant("N"));

    rightClick(0);
    QCOMPARE(apply->text(), QStringLiteral("Apply Scheme"));
    apply->trigger();
    QCOMPARE(schemeRow(diary.db, 1).at(2), QVariant("Y"));
    QCOMPARE(schemes->item(0)->checkState(), Qt::Checked);

    diary.session.fmeoShown = true;
    rightClick(0);
    QVERIFY(fmeo->isVisible());
    // With fmeoShown set, the action shows and toggles between "Set FMEO" and "Remove FMEO"
    // according to the stored flag.
    QCOMPARE(fmeo->text(), QStringLiteral("Set FMEO"));
    fmeo->trigger();
    QCOMPARE(schemeRow(diary.db, 1).at(3), QVariant("Y"));
    rightClick(0);
    QCOMPARE(fmeo->text(), QStringLiteral("Remove FMEO"));
    fmeo->trigger();
    QCOMPARE(schemeRow(diary.db, 1).at(3), QVariant("N"));

    // On the "New" item only naming makes sense.
    rightClick(2);
    // On the new item Apply and Delete are disabled, and Rename opens the name editor that creates
    // the scheme.
    QVERIFY(!apply->isEnabled());
    QVERIFY(!menu->findChild<QAction *>("mnuDeleteScheme")->isEnabled());
    menu->findChild<QAction *>("mnuRenameCalSetup")->trigger();
    auto *nameBox = schemes->viewport()->findChild<QLineEdit *>();
    QVERIFY(nameBox);
    nameBox->setText(QStringLiteral("Birthdays"));
    QTest::keyClick(nameBox, Qt::Key_Return);
    settle();
    QCOMPARE(lineTexts(schemes), (QStringList{"Family", "Work", "Birthdays", "New Calendar scheme"}));

    // The menu's delete asks like the Delete key.
    rightClick(2);
    // The menu's delete asks question 1057, answered OK, and removes "Birthdays".
    menu->findChild<QAction *>("mnuDeleteScheme")->trigger();
    QCOMPARE(diary.asked.last().number, 1057);
    QCOMPARE(lineTexts(schemes), (QStringList{"Family", "Work", "New Calendar scheme"}));
}

void tst_highlightsEditor::fmeoButton()
{
    TestDiary diary;
    prepare(diary);
    QVERIFY(insertAll(diary.db, {{"Family", 1}, {"Hidden", 2, true, true}}, {}));
    frmCalendar editor(diary.session);
    QSignalSpy entries(&editor, &frmCalendar::dayEntriesChanged);
    auto *schemes = control<QListWidget>(editor, "lstCalSetup");
    auto *button = control<QToolButton>(editor, "FMEO");
    // The private scheme "Hidden" is not listed while fmeoShown is false.
    QCOMPARE(lineTexts(schemes), (QStringList{"Family", "New Calendar scheme"}));

    // A wrong password leaves everything as it was.
    int asked = 0;
    editor.setFmeoVerifier([&asked] {
        ++asked;
        return false;
    });
    // A failing verifier leaves the button unchecked, FMEO unchanged and dayEntriesChanged silent.
    button->click();
    QCOMPARE(asked, 1);
    QVERIFY(!button->isChecked());
    QCOMPARE(schemeRow(diary.db, 1).at(3), QVariant("N"));
    QCOMPARE(entries.count(), 0);

    editor.setFmeoVerifier([&diary, &asked] {
        ++asked;
        diary.session.fmeoShown = true;
        return true;
    });
    // A passing verifier makes the current scheme private, checks the button, emits
    // dayEntriesChanged once and relists with "Hidden". Family's icon becomes 1.
    button->click();
    QCOMPARE(asked, 2);
    QCOMPARE(schemeRow(diary.db, 1).at(3), QVariant("Y"));
    QVERIFY(button->isChecked());
    QCOMPARE(entries.count(), 1);
    QCOMPARE(lineTexts(schemes), (QStringList{"Family", "Hidden", "New Calendar scheme"}));
    QCOMPARE(schemes->item(0)->data(frmCalendar::IconRole).toInt(), 1);

    // Released: the scheme is no longer private; no password is asked.
    button->click();
    QCOMPARE(asked, 2);
    QCOMPARE(schemeRow(diary.db, 1).at(3), QVariant("N"));
    QVERIFY(!button->isChecked());

    // The button follows the selected scheme.
    schemes->setCurrentRow(1);
    // Selecting "Hidden", whose FMEO is "Y", checks the button.
    QVERIFY(button->isChecked());
}

void tst_highlightsEditor::failedWriteReported()
{
    TestDiary diary;
    prepare(diary);
    QVERIFY(insertAll(diary.db, {{"Family", 1}}, {{0, 1, QDate(2008, 3, 5), kGreen, "Fifth"}}));
    frmCalendar editor(diary.session);
    QSignalSpy changed(&editor, &frmCalendar::highlightsChanged);
    // The triggers make SQLite abort every CalEntry insert and CalSetup update, each with its own
    // message.
    QVERIFY(diary.db.executeScript(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON CalEntry BEGIN SELECT RAISE(ABORT, 'no room'); END;"
        "CREATE TRIGGER refuseScheme BEFORE UPDATE ON CalSetup BEGIN SELECT RAISE(ABORT, 'locked'); END")));

    auto *rules = control<QListWidget>(editor, "lstCalEntries");
    rules->setCurrentRow(1);
    control<QLineEdit>(editor, "txtCalEntryDesc")->setText(QStringLiteral("Lost"));
    control<QComboBox>(editor, "cboDayRepeat")->setCurrentIndex(2);
    // The refused insert is reported as message 1400 carrying the database text. The editor stays
    // on the new rule and keeps the typed description.
    QVERIFY(!editor.saveRule());
    QCOMPARE(diary.askedNumbers(), QList<int>{1400});
    QVERIFY(diary.asked.last().text.contains(QStringLiteral("no room")));
    QCOMPARE(editor.currentEntryKey(), 0);
    QCOMPARE(lineTexts(rules), (QStringList{"Fifth", "New Day-highlight"}));
    // What was typed is still there to try again.
    QCOMPARE(control<QLineEdit>(editor, "txtCalEntryDesc")->text(), QStringLiteral("Lost"));

    auto *schemes = control<QListWidget>(editor, "lstCalSetup");
    schemes->item(0)->setText(QStringLiteral("Renamed"));
    settle();
    // The refused rename is also reported as 1400. The item text reverts to "Family" and no
    // highlightsChanged is emitted.
    QCOMPARE(diary.askedNumbers(), (QList<int>{1400, 1400}));
    QVERIFY(diary.asked.last().text.contains(QStringLiteral("locked")));
    QCOMPARE(lineTexts(schemes), (QStringList{"Family", "New Calendar scheme"}));
    QCOMPARE(changed.count(), 0);
}

void tst_highlightsEditor::monthViewFollows()
{
    TestDiary diary;
    prepare(diary);
    QVERIFY(insertAll(diary.db, {{"Family", 1, false}}, {{0, 5, QDate(2008, 3, 5), kGreen, "Club night"}}));
    frmMonthView view(diary.session);
    InstallDayHighlights(diary.session, view);
    view.resize(1280, 800);
    view.redrawfrmMonthView();
    auto *strip5 = control<QLabel>(view, "lblDayEntries_5");
    auto *strip7 = control<QLabel>(view, "lblDayEntries_7");
    // Scheme not applied yet, so the strip for the 5th keeps the default grey.
    QCOMPARE(strip5->palette().color(QPalette::Window), QColor(0xE0, 0xE0, 0xE0));

    // The day strip's menu opens the editor; ticking the scheme colours the
    // strips at once, with the editor still open.
    control<QMenu>(view, "mnuDayLabel")->findChild<QAction *>("mnuEditDayHiglights")->trigger();
    auto *editor = view.findChild<frmCalendar *>();
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    // Ticking the scheme recolours strips while the editor stays open. The every-Wednesday rule
    // marks the 5th and the 12th, and text colour 128 in the red byte gives (128,0,0).
    control<QListWidget>(*editor, "lstCalSetup")->item(0)->setCheckState(Qt::Checked);
    settle();
    QCOMPARE(strip5->palette().color(QPalette::Window), QColor(0, 255, 0));
    QCOMPARE(strip5->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    QCOMPARE(strip5->toolTip(), QStringLiteral("Club night [Family]"));
    QCOMPARE(control<QLabel>(view, "lblDayEntries_12")->toolTip(), QStringLiteral("Club night [Family]"));

    // A new rule shows as soon as it is saved.
    editor->setColorChooser([](const QColor &, QWidget *) { return std::optional<QColor>(QColor(0, 0, 255)); });
    control<QLineEdit>(*editor, "txtCalEntryDesc")->setText(QStringLiteral("Payday"));
    control<QDateEdit>(*editor, "dtpCalEntry")->setDate(QDate(2008, 3, 7));
    control<QComboBox>(*editor, "cboDayRepeat")->setCurrentIndex(1);
    control<QPushButton>(*editor, "cmdColor")->click();
    // The saved blue rule on the 7th shows at once, and the editor stays visible.
    control<QPushButton>(*editor, "cmdSave")->click();
    QVERIFY(editor->isVisible());
    QCOMPARE(strip7->palette().color(QPalette::Window), QColor(0, 0, 255));
    QCOMPARE(strip7->toolTip(), QStringLiteral("Payday [Family]"));

    // The strip tells what the day is highlighted as.
    QTest::mouseDClick(strip5, Qt::LeftButton);
    QCOMPARE(diary.asked.last().number, 1006);
    QVERIFY(diary.asked.last().text.startsWith(QStringLiteral("The day is highlighted as:\nClub night [Family]")));
    view.selectDay(7);
    control<QMenu>(view, "mnuDayLabel")->findChild<QAction *>("mnuDayHighlights")->trigger();
    QCOMPARE(diary.asked.last().number, 1008);
    QCOMPARE(diary.asked.last().text, QStringLiteral("The day is marked in the calendar as:\nPayday [Family]"));

    // The settings entry brings the same window back; a closed one is
    // opened afresh.
    control<QMenu>(view, "mnuChronoLeafSettings")->findChild<QAction *>("Calendar")->trigger();
    QCOMPARE(view.findChildren<frmCalendar *>().size(), 1);
    QCOMPARE(view.findChild<frmCalendar *>(), editor);
    editor->close();
    control<QMenu>(view, "mnuDayLabel")->findChild<QAction *>("mnuEditDayHiglights")->trigger();
    QCOMPARE(view.findChildren<frmCalendar *>().size(), 1);
    QVERIFY(view.findChild<frmCalendar *>()->isVisible());
}

QTEST_MAIN(tst_highlightsEditor)
#include "tst_highlightsEditor.moc"
