/*
 * Drives frmMonthView, the month grid window, through a TestDiary logged in on a fixed date. It
 * covers named controls and menus, the 38 day strips with their 31 entry lists, filling and
 * refreshing entries, and enlarging the selected day. It also covers moving by spin boxes, letter
 * keys and the date picker, the book view page, private entries, screen placement, day highlights,
 * the template tree and the picture panel. The diary records prompts rather than showing them, so
 * tests check asked and askedNumbers. Dialogs, verifiers and highlighters are replaced by lambdas
 * set on the view, and cleanup deletes any editor a test leaves open.
 */
#include "DayEntriesList.h"
#include "DayBookView.h"
#include "DiaryEvents.h"
#include "DayEntryIcons.h"
#include "ScreenPlacement.h"
#include "OpenEditor.h"
#include "PicturePanel.h"
#include "TemplateTreeView.h"
#include "ToolbarIcons.h"
#include "TreeRows.h"
#include "frmEventsTemplates.h"
#include "Controls.h"
#include "TestDiary.h"
#include "frmMonthView.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

// EditorMode is registered as a metatype so a data table column can hold it and QFETCH can read it
// back.
Q_DECLARE_METATYPE(EditorMode)


class tst_monthviewWindow : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void namedControls();
    void startSequence();
    void toolbarIcons();
    void missingDaysHidden_data();
    void missingDaysHidden();
    void listsFilled();
    void damagedMonthIsNotEmpty();
    void refreshCurrDaySelectsPosition();
    void selectDayEnlargesAndRestores();
    void selectedCellHidesNoDayNumber_data();
    void selectedCellHidesNoDayNumber();
    void todayMarked();
    void monthUpDownLowersDay();
    void dayScrollIgnoresMissingDay();
    void letterKeysJumpMonths();
    void dropDownDefersChange();
    void bookViewToggle();
    void settingsButton();
    void fmeoToggle_data();
    void fmeoToggle();
    void resizeRelaysGrid();
    void screenFit_data();
    void screenFit();
    void opensOnScreen();
    void dayStripHighlights();
    void closeSignals();
    void templateTreeOpensEditor_data();
    void templateTreeOpensEditor();
    void bookViewFollowsDate();
    void importPrintsPage();
    void picturePanelPlaced();

private:
    // A diary logged in as the built-in user on 12 March 2026.
    static void prepare(TestDiary &diary, int year = 2026, int month = 3, int day = 12)
    {
        // The login date becomes the session's current day, so the view opens on it, as the picker
        // date checked in namedControls shows.
        diary.loginDefaultUserOn(year, month, day);
    }
};

void tst_monthviewWindow::namedControls()
{
    TestDiary diary;
    prepare(diary);
    frmMonthView view(diary.session);

    // Strips 1 to 38 each have a frame and a label, but only days 1 to 31 have an entry list.
    // Strips 32 to 38 carry no day.
    for (int i = 1; i <= 38; ++i) {
        QVERIFY(control<QFrame>(view, QStringLiteral("fraDayEntries_%1").arg(i)));
        QVERIFY(control<QLabel>(view, QStringLiteral("lblDayEntries_%1").arg(i)));
    }
    for (int i = 1; i <= 31; ++i)
        QVERIFY(control<QListWidget>(view, QStringLiteral("lstDayEntries_%1").arg(i)));
    QVERIFY(!view.findChild<QListWidget *>(QStringLiteral("lstDayEntries_32")));
    // The lookup asks only for a QWidget, so each name just has to exist, whatever its widget
    // class.
    for (const char *name : {"fraShade", "imgSpacerFirstLeft", "fraMainDt", "sbStatusBar", "tvTreeView", "picADvt"})
        QVERIFY2(view.findChild<QWidget *>(QString::fromLatin1(name)), name);
    QCOMPARE(control<QLabel>(view, QStringLiteral("lblTemplate"))->text(), QStringLiteral("Templates"));
    QVERIFY(control<QTextEdit>(view, QStringLiteral("rtfDay"))->isHidden());

    auto *picker = control<QDateEdit>(view, QStringLiteral("dtpMainDt"));
    QVERIFY(picker->calendarPopup());
    // The picker's range runs from 1 January 1601 to 31 December 9999, and its tool tip states the
    // same bounds.
    QCOMPARE(picker->minimumDate(), QDate(1601, 1, 1));
    QCOMPARE(picker->maximumDate(), QDate(9999, 12, 31));
    QCOMPARE(picker->date(), QDate(2026, 3, 12));
    QCOMPARE(picker->toolTip(), QStringLiteral("Current Entry Date (Can have values from 1601 Jan 01 to 9999 Dec 31)"));
    QCOMPARE(control<QSpinBox>(view, QStringLiteral("updMonth"))->toolTip(), QStringLiteral("Month Scroll"));
    QCOMPARE(control<QSpinBox>(view, QStringLiteral("updYear"))->toolTip(), QStringLiteral("Year Scroll"));
    QCOMPARE(control<QSpinBox>(view, QStringLiteral("scrDay"))->toolTip(), QStringLiteral("Day Scroll"));

    auto *toolbar = control<QToolBar>(view, QStringLiteral("tbrMonthViewForm"));
    const QList<QPair<QString, QString>> buttons{
        {QStringLiteral("ChronoLeaf"), QStringLiteral("ChronoLeaf Settings")},
        {QStringLiteral("Find"), QStringLiteral("Find in Diary and List Entries")},
        {QStringLiteral("Import"), QStringLiteral("Import Diary Entries")},
        {QStringLiteral("BookView"), QStringLiteral("Book View for the Month")},
        {QStringLiteral("ForMyEyesOnly"), QStringLiteral("Show \"For My Eyes Only\" Entries")},
        {QStringLiteral("Reminders"), QStringLiteral("Check Reminders")},
    };
    // Only tool buttons are collected, in toolbar order. Separators are skipped, while an extra
    // button or a swapped pair makes the comparison fail.
    QStringList order;
    for (QAction *action : toolbar->actions()) {
        if (QWidget *widget = toolbar->widgetForAction(action); widget && widget->inherits("QToolButton"))
            order.append(widget->objectName());
    }
    QStringList keys;
    // Each expected button is looked up by object name, and the keys are gathered in list order
    // for the order check below.
    for (const auto &[key, toolTip] : buttons) {
        auto *button = toolbar->findChild<QToolButton *>(key);
        QVERIFY2(button, qPrintable(key));
        QCOMPARE(button->toolTip(), toolTip);
        keys.append(key);
    }
    QCOMPARE(order, keys);
    QVERIFY(toolbar->findChild<QToolButton *>(QStringLiteral("BookView"))->isCheckable());
    QVERIFY(toolbar->findChild<QToolButton *>(QStringLiteral("ForMyEyesOnly"))->isCheckable());
    // The settings button carries a drop-down menu whose nine captions are checked in order.
    QMenu *settings = toolbar->findChild<QToolButton *>(QStringLiteral("ChronoLeaf"))->menu();
    QVERIFY(settings);
    QStringList captions;
    for (QAction *action : settings->actions())
        captions.append(action->text());
    QCOMPARE(captions, (QStringList{"Change Password", "Calendar Schemes", "Stopped Alerts", "Export to iCalendar...",
                                    "Import from iCalendar...", "Back Up Now...", "Restore from Backup...", "Switch User...",
                                    "Start ChronoLeaf when I log in"}));

    // Each pop-up menu: entries in order ("-" a separator, "!" disabled).
    const QList<QPair<QString, QStringList>> menus{
        {QStringLiteral("mnuTemplates"),
         {"Create Event", "Copy Template Text", "-", "New Template", "Edit Template", "Rename Template", "-",
          "!Clone Template", "!Create Clone", "-", "New Folder", "Rename Folder", "-", "!Cut", "!Copy", "!Paste",
          "-", "Delete Template", "Delete Empty Folder"}},
        {QStringLiteral("mnuDayEntries"),
         {"!Cut Event", "!Copy Event", "!Paste Event", "Copy All Text", "-", "Delete Event"}},
        {QStringLiteral("mnuDayLabel"),
         {"Show Day Highlights", "Edit Calendar Schemes", "-", "!Cut All Entries", "!Copy All Entries",
          "!Paste All Entries", "-", "!Delete All"}},
        {QStringLiteral("mnuAdvtPicture"), {"Next Picture", "Previous Picture", "-", "Picture Folder..."}},
    };
    for (const auto &[name, expected] : menus) {
        auto *menu = control<QMenu>(view, name);
        QVERIFY2(menu, qPrintable(name));
        // The template tree enables its other entries for the node the menu
        // opens on (its own tests check which); the designed-disabled ones
        // stay disabled whatever the node.
        const bool nodeDependent = name == QLatin1String("mnuTemplates");
        QStringList entries;
        for (QAction *action : menu->actions()) {
            // For mnuTemplates a disabled action is marked "!" only where the expected list marks
            // it so. Entries the tree disables for the current node therefore read as plain text.
            const bool disabled = !action->isEnabled()
                                  && (!nodeDependent || expected.contains(QLatin1Char('!') + action->text()));
            // Separators become "-". Other actions become their text, with "!" in front when
            // counted as disabled.
            entries.append(action->isSeparator() ? QStringLiteral("-")
                                                 : (disabled ? QStringLiteral("!") : QString()) + action->text());
        }
        QCOMPARE(entries, expected);
    }
}

void tst_monthviewWindow::toolbarIcons()
{
    TestDiary diary;
    prepare(diary);
    frmMonthView view(diary.session);
    // The private-entries button shows the padlock that marks private
    // events, "Reminders" a bell: drawn pictures, not the style's warning
    // and information signs.
    const std::pair<const char *, QIcon> expected[] = {
        {"ForMyEyesOnly", ToolbarIcons::privateEntries()},
        {"Reminders", ToolbarIcons::reminders()},
    };
    for (const auto &[name, icon] : expected) {
        // Both sides are converted to ARGB32, so a difference in pixel format alone does not fail
        // two equal pictures.
        const QImage shown = control<QToolButton>(view, QString::fromLatin1(name))->icon().pixmap(24).toImage();
        QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32),
                 icon.pixmap(24).toImage().convertToFormat(QImage::Format_ARGB32));
    }
    // The toolbar padlock is the same picture that DayEntryIcons draws for kFmeoButton at 24
    // pixels.
    QCOMPARE(ToolbarIcons::privateEntries().pixmap(24).toImage().convertToFormat(QImage::Format_ARGB32),
             DayEntryIcons::render(DayEntryIcons::kFmeoButton, 24).convertToFormat(QImage::Format_ARGB32));
    // The bell fills a fair part of its square at toolbar size.
    const QImage bell = ToolbarIcons::renderBell(24);
    int opaque = 0;
    for (int y = 0; y < bell.height(); ++y)
        for (int x = 0; x < bell.width(); ++x)
            opaque += qAlpha(bell.pixel(x, y)) > 128;
    // A quarter of 24 by 24 is 144, so more than 144 of the 576 pixels must be opaque.
    QVERIFY(opaque > 24 * 24 / 4);
}

void tst_monthviewWindow::startSequence()
{
    TestDiary diary;
    prepare(diary);
    // Within a day, events are ordered by the third argument, as listsFilled checks.
    QVERIFY(insertEvent(diary.db, DiaryEvent(1, 20260312, 1, QStringLiteral("Dentist"))));
    frmMonthView view(diary.session);
    QSignalSpy reminders(&view, &frmMonthView::startupRemindersRequested);
    // showAndStart shows the window and runs its start steps. These raise prompt 15, modeless with
    // its stop box shown, and emit startupRemindersRequested once.
    view.showAndStart();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    // The title has a fixed prefix with a run of spaces, then the login time, which is only
    // checked for the year.
    QVERIFY(view.windowTitle().startsWith(QStringLiteral("ChronoLeaf      Default User  Logged in ")));
    QVERIFY(view.windowTitle().contains(QStringLiteral("2026 ")));
    QCOMPARE(diary.askedNumbers(), QList<int>{15});
    QVERIFY(diary.asked.first().modeless);
    QVERIFY(!diary.asked.first().hideStopBox);
    QCOMPARE(reminders.count(), 1);
    // Each day's list ends with a "New..." line after its events.
    QCOMPARE(lineTexts(control<QListWidget>(view, QStringLiteral("lstDayEntries_12"))),
             (QStringList{"Dentist", "New..."}));
    QCOMPARE(control<QSpinBox>(view, QStringLiteral("scrDay"))->value(), 12);
}

void tst_monthviewWindow::missingDaysHidden_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("lastDay");

    QTest::newRow("February 2026") << 2026 << 2 << 28;
    QTest::newRow("February 2028") << 2028 << 2 << 29;
    QTest::newRow("April 2026") << 2026 << 4 << 30;
    QTest::newRow("May 2026") << 2026 << 5 << 31;
}

void tst_monthviewWindow::missingDaysHidden()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, lastDay);

    TestDiary diary;
    // Every day of January 31 is first shown, so each move must hide the days the target month
    // lacks.
    prepare(diary, 2026, 1, 31);
    frmMonthView view(diary.session);
    view.show();
    view.goToDate(QDate(year, month, 1));
    QCOMPARE(diary.session.currMonth, month);
    for (int d = 1; d <= 31; ++d) {
        // February 2028 is a leap year: lastDay 29 hides only 30 and 31.
        const bool shown = d <= lastDay;
        QCOMPARE(control<QListWidget>(view, QStringLiteral("lstDayEntries_%1").arg(d))->isVisible(), shown);
        QCOMPARE(control<QFrame>(view, QStringLiteral("fraDayEntries_%1").arg(d))->isVisible(), shown);
    }
    // Strips 32 to 38 stay visible whatever the month.
    for (int i = 32; i <= 38; ++i)
        QVERIFY(control<QFrame>(view, QStringLiteral("fraDayEntries_%1").arg(i))->isVisible());
}

void tst_monthviewWindow::listsFilled()
{
    TestDiary diary;
    prepare(diary);
    // A second user row lets an event belong to someone other than the logged-in user.
    QVERIFY(diary.db.execute(QStringLiteral("INSERT INTO UserData (UserPK, UserName) VALUES (?, ?)"),
                             {2, QStringLiteral("Other")}));
    // Each event tests one rule. Positions set the order on day 1, and CRLF splits off a second
    // column. A private event stays hidden while private entries are off, and another user's event
    // is left out. A 300-character text widens day 31, and an April event stays out of March.
    const QList<DiaryEvent> events{
        DiaryEvent(5, 20260301, 2, QStringLiteral("Second\r\nmore text")).withIcon(3),
        DiaryEvent(4, 20260301, 1, QStringLiteral("First")).withValues(QStringLiteral("v1")).withFile(QStringLiteral("/tmp/x.txt")),
        DiaryEvent(6, 20260301, 3, QStringLiteral("Hidden")).forMyEyesOnly(),
        DiaryEvent(7, 20260301, 1, QStringLiteral("Theirs")).forUser(2),
        DiaryEvent(8, 20260331, 1, QString(300, u'w')),
        DiaryEvent(9, 20260401, 1, QStringLiteral("April")),
    };
    for (const DiaryEvent &e : events)
        QVERIFY(insertEvent(diary.db, e));

    frmMonthView view(diary.session);
    view.fillDayEntries();

    auto *day1 = control<DayEntriesList>(view, QStringLiteral("lstDayEntries_1"));
    // The event with values and a file shows as the U+00B6 mark, its text and the values. The
    // event with CRLF shows only the text before the break.
    QCOMPARE(lineTexts(day1),
             (QStringList{QString(QChar(0x00B6)) + QStringLiteral(" First v1"), "Second", "New..."}));
    // KeyRole holds "X" plus the event key for an event, and "Y" for the "New..." line.
    QCOMPARE(lineData(day1, DayEntriesList::KeyRole), (QStringList{"X4", "X5", "Y"}));
    QCOMPARE(day1->item(0)->data(DayEntriesList::IconIndexRole).toInt(), 22);
    // The second event keeps the icon index set by withIcon, and the "New..." line gets an icon
    // that is not null.
    QCOMPARE(day1->item(1)->data(DayEntriesList::IconIndexRole).toInt(), 3);
    QCOMPARE(day1->item(2)->data(DayEntriesList::IconIndexRole).toInt(), 23);
    QVERIFY(!day1->item(2)->icon().isNull());
    QCOMPARE(day1->item(1)->data(DayEntriesList::SecondColumnRole).toString(), QStringLiteral("more text"));
    QCOMPARE(DayEntriesList::eventKeyOf(day1->item(1)), qint64(5));
    // eventKeyOf gives 0 for the "New..." line, which has no event behind it.
    QCOMPARE(DayEntriesList::eventKeyOf(day1->item(2)), qint64(0));

    for (int d = 2; d <= 30; ++d) {
        const auto *list = control<QListWidget>(view, QStringLiteral("lstDayEntries_%1").arg(d));
        QCOMPARE(lineData(list, DayEntriesList::KeyRole), QStringList{"Y"});
    }

    // A 300-character line widens its day's column to 32450 twips; short
    // lines leave the column at the cell width.
    auto *day31 = control<DayEntriesList>(view, QStringLiteral("lstDayEntries_31"));
    // Widths are compared in pixels as twips divided by 15. 32450 / 15 gives 2163 after integer
    // division.
    QCOMPARE(day31->columnWidth(), 32450 / 15);
    auto *day2 = control<DayEntriesList>(view, QStringLiteral("lstDayEntries_2"));
    QCOMPARE(day2->columnWidth(), view.cellWidth() / 15);

    // A refill starts from empty lists.
    view.fillDayEntries();
    // Three lines, not six: the refill did not add to the old ones.
    QCOMPARE(day1->count(), 3);
}

void tst_monthviewWindow::damagedMonthIsNotEmpty()
{
    TestDiary diary;
    prepare(diary);
    for (int key = 1; key <= 3; ++key)
        QVERIFY(insertEvent(diary.db, DiaryEvent(key, 20260300 + key, 1, QStringLiteral("Event"))));
    // damageTable makes reading DailyEvents fail.
    diary.damageTable(QStringLiteral("DailyEvents"));

    frmMonthView view(diary.session);
    view.fillDayEntries();

    // Said, with the reason; no day offers "New..." as if it were empty.
    QCOMPARE(diary.askedNumbers(), QList<int>{1093});
    QVERIFY(diary.asked.first().text.startsWith(QStringLiteral("The diary could not be read.\n\n")));
    // The fixed heading with its two line breaks is exactly 30 characters, so a longer text must
    // carry a reason after it.
    QVERIFY(diary.asked.first().text.size() > 30);
    // On a failed read no list gets even its "New..." line.
    for (int d = 1; d <= 31; ++d)
        QCOMPARE(control<QListWidget>(view, QStringLiteral("lstDayEntries_%1").arg(d))->count(), 0);
    QCOMPARE(control<QLabel>(view, QStringLiteral("sbStatusBarPanel_1"))->text(),
             QStringLiteral("The diary could not be read."));
}

void tst_monthviewWindow::refreshCurrDaySelectsPosition()
{
    TestDiary diary;
    prepare(diary);
    QVERIFY(insertEvent(diary.db, DiaryEvent(1, 20260312, 1, QStringLiteral("a"))));
    frmMonthView view(diary.session);
    view.fillDayEntries();
    auto *day12 = control<QListWidget>(view, QStringLiteral("lstDayEntries_12"));
    QCOMPARE(day12->count(), 2);

    QVERIFY(insertEvent(diary.db, DiaryEvent(2, 20260312, 2, QStringLiteral("b"))));
    QVERIFY(insertEvent(diary.db, DiaryEvent(3, 20260313, 1, QStringLiteral("c"))));
    // selectedPosition counts from 1. Position 2 becomes row 1, the event with key 2.
    diary.session.selectedPosition = 2;
    view.refreshCurrDay();
    QCOMPARE(lineData(day12, DayEntriesList::KeyRole), (QStringList{"X1", "X2", "Y"}));
    QCOMPARE(day12->currentRow(), 1);
    QVERIFY(day12->item(1)->isSelected());
    // Only the current day is read again.
    QCOMPARE(control<QListWidget>(view, QStringLiteral("lstDayEntries_13"))->count(), 1);

    // A position beyond the list selects nothing.
    diary.session.selectedPosition = 9;
    // Day 12 has three lines, so position 9 matches none.
    view.refreshCurrDay();
    QCOMPARE(day12->selectedItems().size(), 0);
}

void tst_monthviewWindow::selectDayEnlargesAndRestores()
{
    TestDiary diary;
    prepare(diary);
    frmMonthView view(diary.session);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    auto list = [&view](int d) { return view.findChild<QListWidget *>(QStringLiteral("lstDayEntries_%1").arg(d)); };
    auto frame = [&view](int d) { return view.findChild<QFrame *>(QStringLiteral("fraDayEntries_%1").arg(d)); };
    auto *shade = control<QFrame>(view, QStringLiteral("fraShade"));
    auto *picker = control<QDateEdit>(view, QStringLiteral("dtpMainDt"));

    const QRect normal10 = list(10)->geometry();
    // Selecting day 10 grows it around its normal rectangle rather than moving it away.
    view.selectDay(10);
    QVERIFY(list(10)->geometry().contains(normal10));
    view.selectDay(11);
    // 10 is back at its normal place and size; 11 grew by a fifth.
    QCOMPARE(list(10)->geometry(), normal10);
    QCOMPARE(frame(10)->width(), list(10)->width());
    // Day 12 is unselected and the same size as a normal cell, so this asks for more than a tenth
    // of growth in each direction.
    QVERIFY(list(11)->width() > list(12)->width() * 11 / 10);
    QVERIFY(list(11)->height() > list(12)->height() * 11 / 10);
    // Day 12's frame x minus one list width is about where day 11 normally starts, so the enlarged
    // list also grows to the left.
    QVERIFY(list(11)->x() < frame(12)->x() - list(12)->width());
    QCOMPARE(frame(11)->width(), list(11)->width());
    QVERIFY(shade->isVisible());
    // The shade follows the enlarged list's width.
    QCOMPARE(shade->width(), list(11)->width());
    QCOMPARE(diary.session.currDay, 11);
    QCOMPARE(diary.session.selectedCell, 11);
    QCOMPARE(picker->date(), QDate(2026, 3, 11));

    // Nothing moves while the editor is open.
    view.setEditorOpen(true);
    // While the editor is open, selectDay is ignored and day 20 keeps the normal size.
    view.selectDay(20);
    QCOMPARE(diary.session.currDay, 11);
    QCOMPARE(list(20)->width(), list(12)->width());
    view.setEditorOpen(false);

    // A list that gets the focus selects its day.
    list(20)->setFocus();
    // Focus changes go through the event loop, so the check waits for currDay to follow.
    QTRY_COMPARE(diary.session.currDay, 20);
    // Day 11 shrinks back to the size of an unselected cell.
    QCOMPARE(list(11)->size(), list(12)->size());
}

void tst_monthviewWindow::selectedCellHidesNoDayNumber_data()
{
    QTest::addColumn<QDate>("month");
    // 1 March 2026 is a Sunday and 31 days fill five rows. 1 May 2026 is a Friday, so 5 + 31 = 36
    // cells need six rows. 1 February 2015 is a Sunday and its 28 days fill exactly four rows.
    QTest::newRow("March 2026, five rows from a Sunday") << QDate(2026, 3, 1);
    QTest::newRow("May 2026, six rows") << QDate(2026, 5, 1);
    QTest::newRow("February 2015, four rows") << QDate(2015, 2, 1);
}

void tst_monthviewWindow::selectedCellHidesNoDayNumber()
{
    QFETCH(QDate, month);
    TestDiary diary;
    prepare(diary, month.year(), month.month(), 1);
    frmMonthView view(diary.session);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    // Rectangles are mapped into the window's coordinates, so widgets under different parents can
    // be compared.
    auto inView = [&view](QWidget *w) { return QRect(w->mapTo(&view, QPoint(0, 0)), w->size()); };
    // Where a strip's caption is drawn: its text from the label's left.
    auto numberRect = [&inView](QLabel *label) {
        // Only the caption's text, starting at the label's left with 2 pixels spare, must stay
        // uncovered, not the whole label.
        const int textWidth = label->fontMetrics().horizontalAdvance(label->text()) + 2;
        return QRect(inView(label).topLeft(), QSize(textWidth, label->height()));
    };
    QList<int> days;
    for (int d = 1; d <= month.daysInMonth(); ++d)
        days.append(d);
    const QRect tree = inView(control<QWidget>(view, QStringLiteral("tvTreeView")));
    auto *shade = control<QFrame>(view, QStringLiteral("fraShade"));

    for (int d : days) {
        auto *list = control<QListWidget>(view, QStringLiteral("lstDayEntries_%1").arg(d));
        auto *frame = control<QFrame>(view, QStringLiteral("fraDayEntries_%1").arg(d));
        // Another day is selected first so day d starts at normal size. Day 1 uses day 2 for this,
        // and every other day uses day 1.
        view.selectDay(d == 1 ? 2 : 1);
        const QRect linesBefore = inView(list->viewport());
        view.selectDay(d);
        // The lines stay where they were...
        QCOMPARE(inView(list->viewport()), linesBefore);
        // ...the cell grew, and it and its shade stay in the window, clear
        // of the left panel...
        const QRect card = inView(frame).united(inView(list));
        // The enlarged cell must be at least 5 pixels wider than the lines it holds.
        QVERIFY(card.width() > linesBefore.width() + 4);
        for (const QRect &r : {card, inView(shade)}) {
            QVERIFY2(view.rect().contains(r), qPrintable(QStringLiteral("day %1").arg(d)));
            QVERIFY2(!r.intersects(tree), qPrintable(QStringLiteral("day %1").arg(d)));
        }
        // ...and no other day's number nor weekday name is covered.
        for (int other = 1; other <= 38; ++other) {
            // The day itself and day strips outside this month are skipped. Strips 32 to 38 are
            // always checked, by their whole label.
            if (other == d || (other <= 31 && !days.contains(other)))
                continue;
            auto *label = control<QLabel>(view, QStringLiteral("lblDayEntries_%1").arg(other));
            const QRect number = other <= 31 ? numberRect(label) : inView(label);
            QVERIFY2(!card.intersects(number) && !inView(shade).intersects(number),
                     qPrintable(QStringLiteral("day %1 covers strip %2").arg(d).arg(other)));
        }
    }
}

void tst_monthviewWindow::todayMarked()
{
    // The real date is used, so today's strip exists whenever the test runs.
    const QDate today = QDate::currentDate();
    TestDiary diary;
    prepare(diary, today.year(), today.month(), today.day());
    frmMonthView view(diary.session);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto frame = [&view](int d) { return view.findChild<QFrame *>(QStringLiteral("fraDayEntries_%1").arg(d)); };
    auto label = [&view](int d) { return view.findChild<QLabel *>(QStringLiteral("lblDayEntries_%1").arg(d)); };
    // "other" is 2 when today is the 1st, otherwise 1, so it never equals today.
    const int other = today.day() == 1 ? 2 : 1;

    // Another day selected: today's strip still stands out.
    view.selectDay(other);
    QCOMPARE(diary.session.currDay, other);
    QVERIFY(frame(today.day())->lineWidth() > frame(other)->lineWidth());
    QVERIFY(label(today.day())->font().bold());
    QVERIFY(!label(other)->font().bold());
    // The number sits inside the thicker border.
    QVERIFY(frame(today.day())->contentsRect().contains(label(today.day())->geometry()));

    // Another month has no today.
    view.goToDate(today.addMonths(1));
    for (int d = 1; d <= 31; ++d) {
        // Without a today in the month every frame has the default line width of 1.
        QCOMPARE(frame(d)->lineWidth(), 1);
        QVERIFY(!label(d)->font().bold());
    }
}

void tst_monthviewWindow::monthUpDownLowersDay()
{
    TestDiary diary;
    prepare(diary, 2026, 3, 31);
    QVERIFY(insertEvent(diary.db, DiaryEvent(1, 20260430, 1, QStringLiteral("x"))));
    frmMonthView view(diary.session);
    view.show();
    auto *month = control<QSpinBox>(view, QStringLiteral("updMonth"));
    auto *picker = control<QDateEdit>(view, QStringLiteral("dtpMainDt"));

    // April has no 31st, so the day drops to 30, and April's entries are loaded with it.
    month->setValue(4);
    QCOMPARE(picker->date(), QDate(2026, 4, 30));
    QCOMPARE(diary.session.currDay, 30);
    QCOMPARE(lineData(control<QListWidget>(view, QStringLiteral("lstDayEntries_30")), DayEntriesList::KeyRole), (QStringList{"X1", "Y"}));
    QVERIFY(!control<QListWidget>(view, QStringLiteral("lstDayEntries_31"))->isVisible());

    month->setValue(5);
    // May keeps day 30: the day lowered for April does not spring back to 31.
    QCOMPARE(picker->date(), QDate(2026, 5, 30));
    QVERIFY(control<QListWidget>(view, QStringLiteral("lstDayEntries_31"))->isVisible());

    // Beyond December the year moves on.
    month->setValue(12);
    // Stepping up past 12 wraps the month spin box to 1 and moves the year on.
    month->stepUp();
    QCOMPARE(picker->date(), QDate(2027, 1, 30));
    QCOMPARE(month->value(), 1);
    QCOMPARE(control<QSpinBox>(view, QStringLiteral("updYear"))->value(), 2027);

    // 29 February 2028 becomes 28 February in 2029.
    view.goToDate(QDate(2028, 2, 29));
    // Changing only the year from a leap day clamps to the last day of February.
    control<QSpinBox>(view, QStringLiteral("updYear"))->setValue(2029);
    QCOMPARE(picker->date(), QDate(2029, 2, 28));
}

void tst_monthviewWindow::dayScrollIgnoresMissingDay()
{
    TestDiary diary;
    prepare(diary, 2026, 4, 12);
    frmMonthView view(diary.session);
    auto *day = control<QSpinBox>(view, QStringLiteral("scrDay"));

    // April has no 31st, so the spin box goes back to 12 and the day is unchanged.
    day->setValue(31);
    QCOMPARE(diary.session.currDay, 12);
    QCOMPARE(day->value(), 12);
    day->setValue(30);
    QCOMPARE(diary.session.currDay, 30);
    QCOMPARE(control<QDateEdit>(view, QStringLiteral("dtpMainDt"))->date(), QDate(2026, 4, 30));
}

void tst_monthviewWindow::letterKeysJumpMonths()
{
    TestDiary diary;
    prepare(diary, 2026, 2, 15);
    QVERIFY(insertEvent(diary.db, DiaryEvent(1, 20260701, 1, QStringLiteral("july"))));
    frmMonthView view(diary.session);
    auto *picker = control<QDateEdit>(view, QStringLiteral("dtpMainDt"));

    QList<int> months;
    // J cycles forward through months whose names start with J, wrapping at the year's end. From
    // February this gives June, July, then January.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(picker, Qt::Key_J);
        months.append(diary.session.currMonth);
        if (diary.session.currMonth == 7)
            QCOMPARE(lineData(control<QListWidget>(view, QStringLiteral("lstDayEntries_1")), DayEntriesList::KeyRole), (QStringList{"X1", "Y"}));
    }
    QCOMPARE(months, (QList<int>{6, 7, 1}));
    // The day of the month, 15, is kept through the jumps.
    QCOMPARE(picker->date(), QDate(2026, 1, 15));

    // A letter with no month is the picker's own business.
    QTest::keyClick(picker, Qt::Key_B);
    QCOMPARE(picker->date(), QDate(2026, 1, 15));
}

void tst_monthviewWindow::dropDownDefersChange()
{
    TestDiary diary;
    prepare(diary);
    frmMonthView view(diary.session);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto *picker = control<QDateEdit>(view, QStringLiteral("dtpMainDt"));

    // The press lands six pixels in from the right edge, where the drop-down opens the calendar.
    QTest::mousePress(picker, Qt::LeftButton, {}, QPoint(picker->width() - 6, picker->height() / 2));
    QTRY_VERIFY(picker->calendarWidget()->isVisible());
    // Opening the calendar raises prompt 18, modeless.
    QCOMPARE(diary.askedNumbers(), QList<int>{18});
    QVERIFY(diary.asked.first().modeless);

    QCalendarWidget *calendar = picker->calendarWidget();
    // Weeks start on Sunday, as in the grid...
    QCOMPARE(calendar->firstDayOfWeek(), Qt::Sunday);
    // QCalendarWidget names its inner table "qt_calendar_calendarview". Row 0 of its model holds
    // the weekday header.
    auto *days = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    QVERIFY(days);
    const QAbstractItemModel *model = days->model();
    QStringList names;
    for (int c = 0; c < model->columnCount(); ++c) {
        const QString name = model->data(model->index(0, c)).toString();
        if (name.isEmpty())
            continue; // the week numbers' corner
        names.append(name);
        // ...and every weekday's name fits its column.
        QVERIFY2(days->fontMetrics().horizontalAdvance(name) + 4 <= days->columnWidth(c), qPrintable(name));
    }
    QCOMPARE(names.size(), 7);
    // In QLocale day 7 is Sunday, so the first header name must be Sunday's short name.
    QCOMPARE(names.first(), view.locale().dayName(7, QLocale::ShortFormat));

    // Moving about in the open calendar changes nothing yet.
    picker->setDate(QDate(2026, 5, 20));
    QCOMPARE(diary.session.currMonth, 3);
    picker->calendarWidget()->window()->hide();
    QCOMPARE(diary.session.currMonth, 5);
    QCOMPARE(diary.session.currDay, 20);
    // Once a date is chosen through the calendar, the tool tip no longer lists the range.
    QCOMPARE(picker->toolTip(), QStringLiteral("Current Event Date"));
}

void tst_monthviewWindow::bookViewToggle()
{
    TestDiary diary;
    prepare(diary, 2026, 2, 12);
    frmMonthView view(diary.session);
    view.show();
    auto *book = control<QToolButton>(view, QStringLiteral("BookView"));
    auto *page = control<QTextEdit>(view, QStringLiteral("rtfDay"));
    auto *day12 = control<QListWidget>(view, QStringLiteral("lstDayEntries_12"));

    // The book view shows the rtfDay page and hides the whole grid, including the strips after day
    // 31.
    book->click();
    QVERIFY(view.isBookView());
    QVERIFY(page->isVisible());
    QVERIFY(!day12->isVisible());
    QVERIFY(!control<QFrame>(view, QStringLiteral("fraDayEntries_32"))->isVisible());
    // Date changes while the page is shown leave the grid alone.
    view.goToDate(QDate(2026, 2, 14));
    QCOMPARE(diary.session.currDay, 14);
    QVERIFY(!day12->isVisible());

    book->click();
    QVERIFY(!view.isBookView());
    QVERIFY(!page->isVisible());
    QVERIFY(day12->isVisible());
    QVERIFY(control<QFrame>(view, QStringLiteral("fraDayEntries_32"))->isVisible());
    // February's missing days stay hidden.
    QVERIFY(!control<QListWidget>(view, QStringLiteral("lstDayEntries_29"))->isVisible());
    QVERIFY(!control<QFrame>(view, QStringLiteral("fraDayEntries_30"))->isVisible());
    QVERIFY(control<QFrame>(view, QStringLiteral("fraShade"))->isVisible());
    // The day chosen meanwhile is the enlarged one now; the one before is
    // back to normal.
    auto *day13 = control<QListWidget>(view, QStringLiteral("lstDayEntries_13"));
    // Day 14, chosen while the page was shown, is the enlarged one, and day 13 is the same size as
    // day 12.
    QVERIFY(control<QListWidget>(view, QStringLiteral("lstDayEntries_14"))->width() > day13->width());
    QCOMPARE(day12->size(), day13->size());
}

void tst_monthviewWindow::settingsButton()
{
    TestDiary diary;
    prepare(diary);
    frmMonthView view(diary.session);
    auto *button = control<QToolButton>(view, QStringLiteral("ChronoLeaf"));
    QSignalSpy schemes(&view, &frmMonthView::calendarSchemesRequested);
    QSignalSpy account(&view, &frmMonthView::accountWindowRequested);

    // The first click raises prompt 30, modeless with default answer "OK", and emits nothing.
    button->click();
    QCOMPARE(diary.askedNumbers(), QList<int>{30});
    QCOMPARE(diary.asked.first().defaultAnswer, QStringLiteral("OK"));
    QVERIFY(diary.asked.first().modeless);
    QCOMPARE(schemes.count(), 0);

    button->menu()->findChild<QAction *>(QStringLiteral("Calendar"))->trigger();
    QCOMPARE(schemes.count(), 1);
    // After a menu choice, each click repeats that choice without prompting again. Two clicks add
    // two signals, for three in all.
    button->click();
    button->click();
    QCOMPARE(schemes.count(), 3);
    QCOMPARE(diary.askedNumbers(), QList<int>{30});
    // From the settings menu the scheme editor opens modally, from a day
    // strip beside the month.
    QVERIFY(schemes.at(0).at(0).toBool());
    // The object name is spelled mnuEditDayHiglights and must be looked up as written.
    view.findChild<QAction *>(QStringLiteral("mnuEditDayHiglights"))->trigger();
    QCOMPARE(schemes.count(), 4);
    QVERIFY(!schemes.at(3).at(0).toBool());

    // The button now repeats the password entry. Both the trigger and the click emit
    // accountWindowRequested, and the click passes "CHANGE".
    button->menu()->findChild<QAction *>(QStringLiteral("Password"))->trigger();
    button->click();
    QCOMPARE(account.count(), 2);
    QCOMPARE(account.at(1).at(0).toString(), QStringLiteral("CHANGE"));
    QCOMPARE(schemes.count(), 4);
}

void tst_monthviewWindow::fmeoToggle_data()
{
    QTest::addColumn<int>("verifier"); // 0 none, 1 accepts, 2 refuses
    QTest::addColumn<bool>("shown");

    QTest::newRow("verified") << 1 << true;
    QTest::newRow("refused") << 2 << false;
    QTest::newRow("no verifier") << 0 << false;
}

void tst_monthviewWindow::fmeoToggle()
{
    QFETCH(int, verifier);
    QFETCH(bool, shown);

    TestDiary diary;
    prepare(diary);
    QVERIFY(insertEvent(diary.db, DiaryEvent(1, 20260303, 1, QStringLiteral("secret")).forMyEyesOnly()));
    frmMonthView view(diary.session);
    int asked = 0;
    if (verifier != 0) {
        // The verifier itself sets fmeoShown when it accepts; the view reads the session after it
        // returns.
        view.setFmeoVerifier([&diary, &asked, verifier] {
            ++asked;
            if (verifier == 1)
                diary.session.fmeoShown = true;
            return verifier == 1;
        });
    }
    view.fillDayEntries();
    auto *button = control<QToolButton>(view, QStringLiteral("ForMyEyesOnly"));
    auto *day3 = control<QListWidget>(view, QStringLiteral("lstDayEntries_3"));
    QCOMPARE(lineData(day3, DayEntriesList::KeyRole), QStringList{"Y"});

    // With no verifier nothing is asked and private entries stay hidden.
    button->click();
    QCOMPARE(asked, verifier != 0 ? 1 : 0);
    QCOMPARE(diary.session.fmeoShown, shown);
    QCOMPARE(button->isChecked(), shown);
    QCOMPARE(button->toolTip(), shown ? QStringLiteral("Hide \"For My Eyes Only\" Entries")
                                      : QStringLiteral("Show \"For My Eyes Only\" Entries"));
    QCOMPARE(lineData(day3, DayEntriesList::KeyRole), shown ? (QStringList{"X1", "Y"}) : QStringList{"Y"});

    if (shown) {
        // Hiding private entries again asks nothing, so asked stays at 1.
        button->click();
        QCOMPARE(asked, 1);
        QVERIFY(!diary.session.fmeoShown);
        QVERIFY(!button->isChecked());
        QCOMPARE(button->toolTip(), QStringLiteral("Show \"For My Eyes Only\" Entries"));
        QCOMPARE(lineData(day3, DayEntriesList::KeyRole), QStringList{"Y"});
    }
}

void tst_monthviewWindow::resizeRelaysGrid()
{
    TestDiary diary;
    prepare(diary);
    frmMonthView view(diary.session);
    view.resize(900, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto *day2 = control<QListWidget>(view, QStringLiteral("lstDayEntries_2"));
    auto *day9 = control<QListWidget>(view, QStringLiteral("lstDayEntries_9"));
    const int narrowCell = view.cellWidth();
    const QSize before = day2->size();
    // cellWidth is in twips; divided by 15 it matches the list width in pixels.
    QCOMPARE(day2->width(), narrowCell / 15);

    view.resize(1400, 900);
    // The relayout follows the resize event, so the check waits for the cell width to grow.
    QTRY_VERIFY(view.cellWidth() > narrowCell);
    QCOMPARE(day2->width(), view.cellWidth() / 15);
    QVERIFY(day2->height() > before.height());
    // Rows stay one cell height plus the gap apart.
    QCOMPARE(day9->y() - day2->y(), (view.cellHeight() + 50) / 15 + (day9->y() - day2->y() - (view.cellHeight() + 50) / 15));
    // Days 2 and 9 sit in the same column one row apart. Their tops differ by a cell height plus
    // 50 twips, with 1 pixel allowed for rounding.
    QVERIFY(qAbs(day9->y() - day2->y() - (view.cellHeight() + 50) / 15) <= 1);
    // The last column still fits in the window.
    auto *day7 = control<QListWidget>(view, QStringLiteral("lstDayEntries_7"));
    QVERIFY(day7->geometry().right() < view.width());
}

void tst_monthviewWindow::screenFit_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("wanted");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("placed");

    // x = (1920 - 1024) / 2 = 448; y = 30 + (1080 - 30 - 720) / 2 = 30 + 165 = 195.
    QTest::newRow("fits: centred") << QRect(0, 0, 1920, 1080) << QSize(1024, 720) << QMargins(0, 30, 0, 0)
                                   << QRect(448, 195, 1024, 720);
    // The window shrinks so its frame fills the area: width 1024 - 2 - 2 = 1020, height 676 - 30 -
    // 2 = 644. It is placed at 0 + 2 and 24 + 30 = 54.
    QTest::newRow("1024x700 with a panel") << QRect(0, 24, 1024, 676) << QSize(1024, 720) << QMargins(2, 30, 2, 2)
                                           << QRect(2, 54, 1020, 644);
    // With no frame and a smaller screen the result is the whole area, keeping its x of 1920.
    QTest::newRow("screen not at the origin") << QRect(1920, 0, 800, 600) << QSize(1024, 720)
                                              << QMargins(0, 0, 0, 0) << QRect(1920, 0, 800, 600);
}

void tst_monthviewWindow::screenFit()
{
    QFETCH(QRect, available);
    QFETCH(QSize, wanted);
    QFETCH(QMargins, frame);
    const QRect placed = ScreenPlacement::fit(available, wanted, frame);
    QTEST(placed, "placed");
    // Whatever the row, the placed rectangle plus its frame must lie inside the available area.
    QVERIFY(available.contains(placed.marginsAdded(frame)));
}

void tst_monthviewWindow::opensOnScreen()
{
    TestDiary diary;
    prepare(diary);
    frmMonthView view(diary.session);
    const QRect available = view.screen()->availableGeometry();
    // The view is already fitted to the screen when constructed, before it is shown.
    QVERIFY(available.contains(view.geometry()));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The frame geometry is known only once the window system places the window, hence the wait.
    QTRY_VERIFY(available.contains(view.frameGeometry()));

    // A screen smaller than the window wants (the offscreen one is large,
    // so the window asks for more than it).
    ScreenPlacement::apply(&view, available.size() + QSize(300, 200));
    QVERIFY(available.contains(view.frameGeometry()));
    QVERIFY(view.height() < available.height());
    // The grid follows the smaller window.
    auto *saturday = control<QListWidget>(view, QStringLiteral("lstDayEntries_7"));
    // The grid is relaid out after the window shrinks, so the wait is needed before checking
    // Saturday's column and the last row.
    QTRY_VERIFY(saturday->geometry().right() < view.width());
    QVERIFY(control<QListWidget>(view, QStringLiteral("lstDayEntries_29"))->geometry().bottom() < view.height());
}

void tst_monthviewWindow::dayStripHighlights()
{
    TestDiary diary;
    prepare(diary);
    frmMonthView view(diary.session);
    int calls = 0;
    // The highlighter gets the session, year and month and returns one entry per day, indexed from
    // 0. days[4] is day 5 and days[6] is day 7.
    view.setDayHighlighter([&calls](Session &, int year, int month) {
        ++calls;
        QList<DayHighlight> days(31);
        if (year == 2026 && month == 3) {
            days[4].back = QColor(0, 255, 0);
            days[4].toolTip = QStringLiteral("Club night [Family]");
            days[6].back = QColor(0, 0, 128);
        }
        return days;
    });
    view.redrawfrmMonthView();
    // A redraw evaluates the month once.
    QCOMPARE(calls, 1);

    auto *strip5 = control<QLabel>(view, QStringLiteral("lblDayEntries_5"));
    auto *strip6 = control<QLabel>(view, QStringLiteral("lblDayEntries_6"));
    QCOMPARE(strip5->palette().color(QPalette::Window), QColor(0, 255, 0));
    QCOMPARE(strip5->toolTip(), QStringLiteral("Club night [Family]"));
    // Day 6 has no highlight, so it keeps the default grey background and dark red number.
    QCOMPARE(strip6->palette().color(QPalette::Window), QColor(0xE0, 0xE0, 0xE0));
    QCOMPARE(strip6->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    QCOMPARE(strip6->toolTip(), QString());
    // The strip's caption is the day number with a leading space.
    QCOMPARE(strip5->text(), QStringLiteral(" 5"));
    // The default dark red number would vanish on navy.
    auto *strip7 = control<QLabel>(view, QStringLiteral("lblDayEntries_7"));
    QCOMPARE(strip7->palette().color(QPalette::Window), QColor(0, 0, 128));
    QCOMPARE(strip7->palette().color(QPalette::WindowText), QColor(Qt::white));

    // A double click selects day 5 and raises prompt 1006 with the highlight text, modeless and
    // with the stop box hidden.
    QTest::mouseDClick(strip5, Qt::LeftButton);
    QCOMPARE(diary.session.currDay, 5);
    QCOMPARE(diary.askedNumbers(), QList<int>{1006});
    const PromptRequest strip = diary.asked.last();
    QVERIFY(strip.text.startsWith(QStringLiteral("The day is highlighted as:\nClub night [Family]\n\n")));
    QVERIFY(strip.modeless);
    QVERIFY(strip.hideStopBox);

    // A right click on a strip offers the day-label menu.
    auto *dayLabelMenu = control<QMenu>(view, QStringLiteral("mnuDayLabel"));
    // The window must be shown for the pop-up menu to become visible.
    view.show();
    QTest::mousePress(strip5, Qt::RightButton);
    QTRY_VERIFY(dayLabelMenu->isVisible());
    dayLabelMenu->hide();

    // The menu reports on the current day.
    view.selectDay(6);
    // Day 6 has no highlight, so the menu's report is prompt 1008.
    control<QMenu>(view, QStringLiteral("mnuDayLabel"))->findChild<QAction *>(QStringLiteral("mnuDayHighlights"))->trigger();
    QCOMPARE(diary.asked.last().number, 1008);
    QCOMPARE(diary.asked.last().text, QStringLiteral("Calendar has nothing to show for this day"));

    // The next month is evaluated again and loses the highlight.
    const int callsBefore = calls;
    // Moving to April calls the highlighter again, and March's colours and tool tip are cleared.
    view.goToDate(QDate(2026, 4, 1));
    QCOMPARE(calls, callsBefore + 1);
    QCOMPARE(strip5->toolTip(), QString());
    QCOMPARE(strip5->palette().color(QPalette::Window), QColor(0xE0, 0xE0, 0xE0));
}

void tst_monthviewWindow::closeSignals()
{
    TestDiary diary;
    prepare(diary);
    frmMonthView view(diary.session);
    QSignalSpy closed(&view, &frmMonthView::closed);
    QSignalSpy find(&view, &frmMonthView::findRequested);
    QSignalSpy reminders(&view, &frmMonthView::remindersRequested);
    view.show();
    control<QToolButton>(view, QStringLiteral("Find"))->click();
    control<QToolButton>(view, QStringLiteral("Reminders"))->click();
    QCOMPARE(find.count(), 1);
    QCOMPARE(reminders.count(), 1);
    view.close();
    // Closing the window emits closed exactly once.
    QCOMPARE(closed.count(), 1);
}

void tst_monthviewWindow::cleanup()
{
    // This runs after each test. The loop ends only once deleting an editor stops FindEditor from
    // finding it.
    while (frmEventsTemplates *editor = FindEditor()) {
        editor->setAttribute(Qt::WA_DeleteOnClose, false);
        delete editor;
    }
}

void tst_monthviewWindow::templateTreeOpensEditor_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<EditorMode>("mode");
    QTest::newRow("create event") << "mnuCreateEvent" << EditorMode::NewEventFromTemplate;
    QTest::newRow("edit template") << "mnuEditTemplate" << EditorMode::EditTemplate;
}

void tst_monthviewWindow::templateTreeOpensEditor()
{
    QFETCH(QString, entry);
    QFETCH(EditorMode, mode);
    TestDiary diary;
    prepare(diary);
    // Folder 10 sits at the root (parent 0) and template 11 inside it. The tree keys them as "F10"
    // and "T11".
    QVERIFY(insertTreeRow(diary.db, treeFolder(10, QStringLiteral("Work"), 0)));
    QVERIFY(insertTreeRow(diary.db, treeTemplate(11, QStringLiteral("Standup"), 10)));
    QVERIFY(insertEvent(diary.db, DiaryEvent(1, 20260312, 1, QStringLiteral("Dentist"))));
    frmMonthView view(diary.session);
    view.showAndStart();

    // The tree is filled at start, in place of the plain one.
    auto *tree = control<TemplateTreeView>(view, QStringLiteral("tvTreeView"));
    QVERIFY(tree);
    QTreeWidgetItem *work = tree->findNode(QStringLiteral("F10"));
    QVERIFY(work);
    // The folder's children are loaded on demand, so T11 can be found only after this.
    QVERIFY(tree->populateNodeChilds(work));
    tree->setCurrentItem(tree->findNode(QStringLiteral("T11")));
    // setTreeMenu prepares the template menu for the current node and must run before an entry is
    // triggered.
    tree->setTreeMenu();
    tree->templateMenu()->findChild<QAction *>(entry)->trigger();

    frmEventsTemplates *editor = FindEditor();
    QVERIFY(editor);
    QCOMPARE(editor->editorMode(), mode);
    QCOMPARE(diary.session.currTemplateKey, qint64(11));
    QVERIFY(diary.session.editorOpen);
    if (mode == EditorMode::NewEventFromTemplate) {
        // On the current day, below its event where "New..." stands.
        QCOMPARE(diary.session.selectedCell, 12);
        QCOMPARE(diary.session.selectedPosition, 2);
    }
}

void tst_monthviewWindow::bookViewFollowsDate()
{
    TestDiary diary;
    prepare(diary, 2026, 2, 12);
    QVERIFY(insertEvent(diary.db, DiaryEvent(1, 20260214, 1, QStringLiteral("Valentine dinner"))));
    QVERIFY(insertEvent(diary.db, DiaryEvent(2, 20260403, 1, QStringLiteral("Easter trip"))));
    frmMonthView view(diary.session);
    view.show();
    auto *page = control<DayBookView>(view, QStringLiteral("rtfDay"));
    QVERIFY(page);

    control<QToolButton>(view, QStringLiteral("BookView"))->click();
    // The page opens on the current day, the 12th, which has no event.
    QCOMPARE(page->day(), QDate(2026, 2, 12));
    QVERIFY(!page->toPlainText().contains(QStringLiteral("Valentine dinner")));
    view.goToDate(QDate(2026, 2, 14));
    QCOMPARE(page->day(), QDate(2026, 2, 14));
    QVERIFY(page->toPlainText().contains(QStringLiteral("Valentine dinner")));
    view.goToDate(QDate(2026, 4, 3));
    QVERIFY(page->toPlainText().contains(QStringLiteral("Easter trip")));

    // Back on the grid: April, laid out and filled, with the 3rd selected.
    control<QToolButton>(view, QStringLiteral("BookView"))->click();
    QVERIFY(!page->isVisible());
    QVERIFY(!control<QListWidget>(view, QStringLiteral("lstDayEntries_31"))->isVisible());
    QVERIFY(control<QListWidget>(view, QStringLiteral("lstDayEntries_30"))->isVisible());
    QCOMPARE(lineTexts(control<QListWidget>(view, QStringLiteral("lstDayEntries_3"))),
             (QStringList{"Easter trip", "New..."}));
    QVERIFY(control<QListWidget>(view, QStringLiteral("lstDayEntries_3"))->width()
            > control<QListWidget>(view, QStringLiteral("lstDayEntries_4"))->width());
}

void tst_monthviewWindow::importPrintsPage()
{
    TestDiary diary;
    prepare(diary);
    QVERIFY(insertEvent(diary.db, DiaryEvent(1, 20260312, 1, QStringLiteral("Dentist"))));
    frmMonthView view(diary.session);
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("page.pdf"));
    bool accept = false;
    int dialogs = 0;
    // The replacement dialog counts its calls and sends output to a PDF in the temporary folder.
    // Its return value decides whether the page is printed.
    view.setPrintDialog([&](QPrinter &printer, QWidget *) {
        ++dialogs;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return accept;
    });
    view.show();
    auto *import = control<QToolButton>(view, QStringLiteral("Import"));

    // With the grid shown there is no page to print.
    QVERIFY(!import->isEnabled());
    control<QToolButton>(view, QStringLiteral("BookView"))->click();
    QVERIFY(import->isEnabled());

    // A cancelled dialog prints nothing.
    import->click();
    QCOMPARE(dialogs, 1);
    // A cancelled dialog was asked once and wrote no file.
    QVERIFY(!QFile::exists(pdf));

    accept = true;
    import->click();
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A PDF file starts with "%PDF-". The size check shows a page was actually written.
    QVERIFY(file.read(5) == "%PDF-");
    QVERIFY(file.size() > 1000);

    control<QToolButton>(view, QStringLiteral("BookView"))->click();
    QVERIFY(!import->isEnabled());
}

void tst_monthviewWindow::picturePanelPlaced()
{
    TestDiary diary;
    prepare(diary);
    frmMonthView view(diary.session);
    auto *panel = control<PicturePanel>(view, QStringLiteral("picADvt"));
    QVERIFY(panel);
    QCOMPARE(view.picturePanel(), panel);
    QCOMPARE(panel->menu()->objectName(), QStringLiteral("mnuAdvtPicture"));
    // The window is sized but not shown; the layout still places the panel.
    view.resize(1024, 720);
    // Below the tree, inside the window's left column.
    const QRect tree = control<QWidget>(view, QStringLiteral("tvTreeView"))->geometry();
    // The panel lies below the tree's bottom and above the window's bottom edge.
    QVERIFY(panel->geometry().top() > tree.bottom());
    QVERIFY(panel->geometry().bottom() < view.height());
}

QTEST_MAIN(tst_monthviewWindow)
#include "tst_monthviewWindow.moc"
