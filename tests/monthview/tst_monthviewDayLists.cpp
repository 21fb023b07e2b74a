/*
 * Drives the month view's per-day entry lists through keys, mouse clicks, context menus and
 * drag-and-drop, then checks the diary database, the shared session fields and the texts the lists
 * show. Each test builds a fresh TestDiary, seeds it with prepare, constructs an frmMonthView on
 * that diary's session and shows it, so the lists are filled and laid out before any input is
 * sent. A day's list is found by the object name lstDayEntries_ plus the day number, and an open
 * events editor is found with FindEditor. cleanup deletes any editor a test left open, so each
 * test starts with none.
 */
#include "Controls.h"
#include "DayEntriesList.h"
#include "DiaryEvents.h"
#include "OpenEditor.h"
#include "StoredNumber.h"
#include "TemplateDrag.h"
#include "TestDiary.h"
#include "frmEventsTemplates.h"
#include "frmMonthView.h"

#include <QClipboard>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QtTest>

namespace {

// Reads one event's stored Description by key; callers compare the raw text, so stored tokens such
// as {aPoSTrAPHY} appear unconverted.
QString description(TestDiary &diary, qint64 key)
{
    return diary.db.selectValue(QStringLiteral("SELECT Description FROM DailyEvents WHERE EventPK=?"), {key})
        .toString();
}

// Counts every row in DailyEvents, which lets a test prove that an action added or removed
// nothing.
qint64 eventCount(TestDiary &diary)
{
    return diary.db.selectValue(QStringLiteral("SELECT COUNT(*) FROM DailyEvents")).toLongLong();
}

} // namespace

// QtTest runs these slots in declaration order; each *_data slot feeds rows to the slot of the
// same name, and cleanup runs after each test function.
class tst_monthviewDayLists : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void typeOverNewLine();
    void renameInPlace();
    void emptiedLine_data();
    void emptiedLine();
    void openLine_data();
    void openLine();
    void doubleClickUnselectedDay_data();
    void doubleClickUnselectedDay();
    void oneSelectionAtATime();
    void editorSaveShowsLine();
    void editorOpenLocksLists();
    void deleteKey_data();
    void deleteKey();
    void menus();
    void copyAllText();
    void templateDrop();
    void templateDropWhileEditing_data();
    void templateDropWhileEditing();

private:
    // The built-in user on 5 March 2007; day 5 holds "first" and
    // "second" (with a file and values).
    static void prepare(TestDiary &diary)
    {
        // Sets the current day to 5, which doubleClickUnselectedDay reads back as currDay before
        // any click.
        diary.loginDefaultUserOn(2007, 3, 5);
        // Keys 1 and 2 take positions 1 and 2, so the next event made on day 5 gets key 3 and
        // position 3, as typeOverNewLine and editorSaveShowsLine check.
        QVERIFY(insertEvent(diary.db, DiaryEvent(1, 20070305, 1, QStringLiteral("first"))));
        // The values and the file make this line show as the mark, the text and v1; each lineTexts
        // comparison on day 5 expects exactly that form.
        QVERIFY(insertEvent(diary.db, DiaryEvent(2, 20070305, 2, QStringLiteral("second"))
                                          .withValues(QStringLiteral("v1"))
                                          .withFile(QStringLiteral("/tmp/plan.txt"))));
    }
    static DayEntriesList *list(frmMonthView &view, int day)
    {
        // Returns null when no list has that name; callers use the result directly, so day must be
        // one the shown month holds.
        return view.findChild<DayEntriesList *>(QStringLiteral("lstDayEntries_%1").arg(day));
    }
    static void show(frmMonthView &view)
    {
        view.show();
        // Waiting for exposure before filling means item rects are laid out by the time tests
        // click on them.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.fillDayEntries();
    }
    // Starts the in-place edit of a line; the editor, if one opened.
    static QLineEdit *editLine(DayEntriesList *list, int row)
    {
        // Focus and current row are set first so the list's edit checks apply to the intended
        // line; null comes back when the list refuses to edit, which editorOpenLocksLists relies
        // on.
        list->setFocus();
        list->setCurrentRow(row);
        list->editItem(list->item(row));
        return list->findChild<QLineEdit *>();
    }
    // A drag entering a list and moving on it, then (for a drop) let go.
    static void sendDrag(QWidget *viewport, QEvent::Type type, const QMimeData *data)
    {
        // One fixed point near the top-left of the viewport, so the drag lands on whatever lies
        // there.
        const QPoint at(5, 5);
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &enter);
        // As in a real drag, an enter that is not accepted gets no move or drop after it, which is
        // how plain text dragged onto a day ends up changing nothing.
        if (!enter.isAccepted())
            return;
        if (type == QEvent::Drop) {
            QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &drop);
        } else {
            QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &move);
        }
    }
};

void tst_monthviewDayLists::cleanup()
{
    // Deletes each editor still open straight away with delete-on-close turned off, repeating
    // until FindEditor returns null.
    while (frmEventsTemplates *editor = FindEditor()) {
        editor->setAttribute(Qt::WA_DeleteOnClose, false);
        delete editor;
    }
}

void tst_monthviewDayLists::typeOverNewLine()
{
    TestDiary diary;
    prepare(diary);
    frmMonthView view(diary.session);
    show(view);
    DayEntriesList *day5 = list(view, 5);
    day5->setFocus();
    // Row 2 is the New... line after the two prepared events; typing a letter there starts an edit
    // that already holds that letter.
    day5->setCurrentRow(2);
    QTest::keyClick(day5, 'C');
    auto *editor = day5->findChild<QLineEdit *>();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("C"));
    // No event exists yet, so the key is 0, while position 3 is the next slot after positions 1
    // and 2.
    QCOMPARE(diary.session.currEventKey, qint64(0));
    QCOMPARE(diary.session.selectedPosition, 3);
    QTest::keyClicks(editor, QStringLiteral("all Bob"));
    QTest::keyClick(editor, Qt::Key_Return);

    // The delegate commits on the next turn of the event loop.
    QTRY_COMPARE(eventCount(diary), qint64(3));
    const auto row = diary.db.selectRows(
        QStringLiteral("SELECT PositionValue, EventIcon, Description, YYYYMMDD FROM DailyEvents WHERE EventPK=3"));
    // The new event gets key 3, position 3, the date of day 5 and the icon value 22 the test
    // expects for a typed line.
    QCOMPARE(row.first(), (QVariantList{qint64(3), qint64(22), QStringLiteral("Call Bob"), qint64(20070305)}));
    // The new line sits just before New..., and the current row stays on it.
    QCOMPARE(lineTexts(day5),
             (QStringList{"first", QString(QChar(0x00B6)) + " second v1", "Call Bob", "New..."}));
    QCOMPARE(day5->currentRow(), 2);
}

void tst_monthviewDayLists::renameInPlace()
{
    TestDiary diary;
    prepare(diary);
    // Event 3 has a three-line description with CRLF breaks and two values, to show that editing
    // the first line keeps the rest.
    QVERIFY(insertEvent(diary.db, DiaryEvent(3, 20070305, 3, QStringLiteral("Lunch\r\nwith Ann\r\nat noon"))
                                      .withValues(QStringLiteral("A"), QStringLiteral("B"))));
    frmMonthView view(diary.session);
    show(view);
    DayEntriesList *day5 = list(view, 5);

    // Only the description's first line is edited: neither the file mark
    // nor the values shown beside it.
    QLineEdit *editor = editLine(day5, 1);
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("second"));
    // Opening the edit already makes event 2 the current event and day 5 the selected cell.
    QCOMPARE(diary.session.currEventKey, qint64(2));
    QCOMPARE(diary.session.selectedCell, 5);
    // Apostrophe, quotes, percent sign and Cyrillic letters test how typed text is stored.
    editor->setText(QStringLiteral("Bob's \"50%\" Встреча"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The apostrophe is stored as the {aPoSTrAPHY} token while the other characters are stored as
    // typed; the line shows the apostrophe again, with the mark and v1 kept.
    QTRY_COMPARE(description(diary, 2), QStringLiteral("Bob{aPoSTrAPHY}s \"50%\" Встреча"));
    QCOMPARE(day5->item(1)->text(), QString(QChar(0x00B6)) + QStringLiteral(" Bob's \"50%\" Встреча v1"));

    // F2 on a line with more lines and values; the later lines and both
    // values stay as stored.
    day5->setFocus();
    day5->setCurrentRow(2);
    QTest::keyClick(day5, Qt::Key_F2);
    editor = day5->findChild<QLineEdit *>();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("Lunch"));
    // end(false) moves the cursor to the end without selecting, so the typed suffix is appended
    // instead of replacing selected text.
    editor->end(false);
    QTest::keyClicks(editor, QStringLiteral(" (renamed)"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(description(diary, 3), QStringLiteral("Lunch (renamed)\r\nwith Ann\r\nat noon"));
    const auto values = diary.db.selectRows(QStringLiteral("SELECT Value1, Value2 FROM DailyEvents WHERE EventPK=3"));
    QCOMPARE(values.first(), (QVariantList{QStringLiteral("A"), QStringLiteral("B")}));
    // Only the first description line is shown; unlike event 2's line, no values are appended
    // here.
    QCOMPARE(day5->item(2)->text(), QStringLiteral("Lunch (renamed)"));

    // Esc leaves everything as it was.
    editor = editLine(day5, 0);
    QVERIFY(editor);
    editor->setText(QStringLiteral("discarded"));
    QTest::keyClick(editor, Qt::Key_Escape);
    // After Esc the editor may be destroyed or only hidden, and either counts as closed.
    QTRY_VERIFY(!day5->findChild<QLineEdit *>() || !day5->findChild<QLineEdit *>()->isVisible());
    QCOMPARE(description(diary, 1), QStringLiteral("first"));
    QCOMPARE(day5->item(0)->text(), QStringLiteral("first"));
}

void tst_monthviewDayLists::emptiedLine_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("lines");
    // OK confirms deleting event 1, so its line disappears; Cancel keeps the line with its old
    // text.
    QTest::newRow("OK deletes") << "OK" << QStringList{QString(QChar(0x00B6)) + " second v1", "New..."};
    QTest::newRow("Cancel restores the text")
        << "Cancel" << QStringList{"first", QString(QChar(0x00B6)) + " second v1", "New..."};
}

void tst_monthviewDayLists::emptiedLine()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, lines);
    TestDiary diary;
    prepare(diary);
    diary.answerAll(answer);
    frmMonthView view(diary.session);
    show(view);
    DayEntriesList *day5 = list(view, 5);
    QLineEdit *editor = editLine(day5, 0);
    QVERIFY(editor);
    editor->clear();
    QTest::keyClick(editor, Qt::Key_Return);
    // Committing an empty line raises prompt 21 exactly once; QTRY waits because the delegate
    // commits later.
    QTRY_COMPARE(diary.askedNumbers(), QList<int>{21});
    QCOMPARE(lineTexts(day5), lines);
    // The stored text is checked only on Cancel, since on OK the row is gone.
    if (answer != QLatin1String("OK"))
        QCOMPARE(description(diary, 1), QStringLiteral("first"));

    // Emptying "New..." asks nothing and adds nothing.
    diary.asked.clear();
    const qint64 before = eventCount(diary);
    // The last row is always New... here.
    editor = editLine(day5, day5->count() - 1);
    QVERIFY(editor);
    editor->clear();
    QTest::keyClick(editor, Qt::Key_Return);
    // There is nothing to poll for, so a short fixed wait gives a late commit the chance to show
    // up as a prompt or a new row.
    QTest::qWait(20);
    QVERIFY(diary.asked.isEmpty());
    QCOMPARE(eventCount(diary), before);
}

void tst_monthviewDayLists::openLine_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("how"); // 0 Enter, 1 Space, 2 double click
    QTest::addColumn<QString>("mode");
    QTest::addColumn<qint64>("eventKey");

    // Row 2 is New..., which opens a new-event editor with key 0; rows 0 and 1 open events 1 and 2
    // for editing.
    QTest::newRow("Enter on New...") << 2 << 0 << "NEWEVENTO" << qint64(0);
    QTest::newRow("Enter on an event") << 1 << 0 << "EDITEVENT" << qint64(2);
    QTest::newRow("Space on an event") << 0 << 1 << "EDITEVENT" << qint64(1);
    QTest::newRow("double click on New...") << 2 << 2 << "NEWEVENTO" << qint64(0);
    QTest::newRow("double click on an event") << 1 << 2 << "EDITEVENT" << qint64(2);
}

void tst_monthviewDayLists::openLine()
{
    QFETCH(int, row);
    QFETCH(int, how);
    QFETCH(QString, mode);
    QFETCH(qint64, eventKey);

    TestDiary diary;
    prepare(diary);
    frmMonthView view(diary.session);
    show(view);
    DayEntriesList *day5 = list(view, 5);
    day5->setFocus();
    day5->setCurrentRow(row);
    if (how == 0)
        QTest::keyClick(day5, Qt::Key_Return);
    else if (how == 1)
        QTest::keyClick(day5, Qt::Key_Space);
    else
        QTest::mouseDClick(day5->viewport(), Qt::LeftButton, {}, day5->visualItemRect(day5->item(row)).center());

    QPointer<frmEventsTemplates> editor = FindEditor();
    QVERIFY(editor);
    // The mode text is mapped to its enum and dereferenced, so each data row must name a known
    // mode.
    QCOMPARE(editor->editorMode(), *EditorModes::fromText(mode));
    QCOMPARE(editor->opener(), EditorOpener::MonthView);
    QCOMPARE(diary.session.currEventKey, eventKey);
    QCOMPARE(diary.session.selectedCell, 5);
    // Positions are one-based: row 0 is position 1.
    QCOMPARE(diary.session.selectedPosition, row + 1);
    QCOMPARE(editor->model().date(), QDate(2007, 3, 5));
    // For an existing event, the editor's description, converted back by WithEditLineBreaks, must
    // equal the stored text exactly.
    if (eventKey > 0)
        QCOMPARE(WithEditLineBreaks(editor->currentValues().description), description(diary, eventKey));

    // The month view is locked while the editor is open...
    QVERIFY(diary.session.editorOpen);
    QVERIFY(!view.findChild<QToolBar *>(QStringLiteral("tbrMonthViewForm"))->isEnabled());
    QVERIFY(!view.findChild<QDateEdit *>(QStringLiteral("dtpMainDt"))->isEnabled());
    // ...and free again when it closes.
    editor->findChild<QPushButton *>(QStringLiteral("cmdEscape"))->click();
    QTRY_VERIFY(editor.isNull());
    QVERIFY(!diary.session.editorOpen);
    QVERIFY(view.findChild<QDateEdit *>(QStringLiteral("dtpMainDt"))->isEnabled());
}

void tst_monthviewDayLists::doubleClickUnselectedDay_data()
{
    QTest::addColumn<int>("day"); // March 2007: the 1st is a Thursday
    QTest::addColumn<int>("row");
    QTest::addColumn<qint64>("eventKey");

    // Days 10 and 11 are the weekend of the second week, and day 1 lies in the month's first week.
    QTest::newRow("event line of a weekday") << 6 << 0 << qint64(3);
    QTest::newRow("New... of a weekday") << 6 << 1 << qint64(0);
    QTest::newRow("event line of a Saturday") << 10 << 0 << qint64(4);
    QTest::newRow("event line of a Sunday") << 11 << 0 << qint64(5);
    QTest::newRow("event line in the first week") << 1 << 0 << qint64(6);
}

void tst_monthviewDayLists::doubleClickUnselectedDay()
{
    QFETCH(int, day);
    QFETCH(int, row);
    QFETCH(qint64, eventKey);
    TestDiary diary;
    prepare(diary);
    qint64 key = 3;
    // key++ hands out keys in loop order: day 6 gets 3, day 10 gets 4, day 11 gets 5 and day 1
    // gets 6, matching the data rows.
    for (int d : {6, 10, 11, 1})
        QVERIFY(insertEvent(diary.db, DiaryEvent(key++, 20070300 + d, 1, QStringLiteral("on %1").arg(d))));
    frmMonthView view(diary.session);
    show(view);
    // An active window is needed so clicks change focus and selection as they would for a user.
    QVERIFY(QTest::qWaitForWindowActive(&view));
    DayEntriesList *target = list(view, day);
    QCOMPARE(diary.session.currDay, 5);

    // The pointer stays at one spot of the window, near the lower edge of
    // the line; each event goes to whatever lies under it at that moment.
    const QRect line = target->visualItemRect(target->item(row));
    // The spot is kept in window coordinates and local() maps it again for each event, since
    // selecting the day can move or resize its list; templateDrop shows the selected list is
    // wider.
    const QPoint spot = target->viewport()->mapTo(&view, QPoint(line.center().x(), line.bottom() - 2));
    auto local = [&] { return target->viewport()->mapFrom(&view, spot); };
    QTest::mouseClick(target->viewport(), Qt::LeftButton, {}, local());
    // The first click must select the day and still leave the spot over the same line, or the
    // double click would open a different row.
    QCOMPARE(diary.session.currDay, day);
    QCOMPARE(view.childAt(spot), target->viewport());
    QCOMPARE(target->indexAt(local()).row(), row);

    QTest::mouseDClick(target->viewport(), Qt::LeftButton, {}, local());
    QPointer<frmEventsTemplates> editor = FindEditor();
    QVERIFY(editor);
    QCOMPARE(diary.session.currEventKey, eventKey);
    QCOMPARE(diary.session.selectedCell, day);
    QCOMPARE(diary.session.selectedPosition, row + 1);
    QCOMPARE(editor->editorMode(),
             *EditorModes::fromText(eventKey > 0 ? QStringLiteral("EDITEVENT") : QStringLiteral("NEWEVENTO")));
}

void tst_monthviewDayLists::oneSelectionAtATime()
{
    TestDiary diary;
    prepare(diary);
    // Day 6 needs a line of its own to click on.
    QVERIFY(insertEvent(diary.db, DiaryEvent(3, 20070306, 1, QStringLiteral("Tuesday"))));
    frmMonthView view(diary.session);
    show(view);
    QVERIFY(QTest::qWaitForWindowActive(&view));
    DayEntriesList *day5 = list(view, 5);
    DayEntriesList *day6 = list(view, 6);
    QTest::mouseClick(day5->viewport(), Qt::LeftButton, {}, day5->visualItemRect(day5->item(0)).center());
    QCOMPARE(day5->selectedItems().size(), 1);
    QTest::mouseClick(day6->viewport(), Qt::LeftButton, {}, day6->visualItemRect(day6->item(0)).center());
    QCOMPARE(diary.session.currDay, 6);
    QCOMPARE(day6->selectedItems().size(), 1);
    // Selecting in day 6 cleared the selection left in day 5's list.
    QVERIFY(day5->selectedItems().isEmpty());
    // Choosing the day from the date controls clears it as well.
    view.selectDay(7);
    QVERIFY(day6->selectedItems().isEmpty());
}

void tst_monthviewDayLists::editorSaveShowsLine()
{
    TestDiary diary;
    prepare(diary);
    frmMonthView view(diary.session);
    show(view);
    DayEntriesList *day5 = list(view, 5);
    day5->setFocus();
    // Enter on New... opens a new-event editor for day 5.
    day5->setCurrentRow(2);
    QTest::keyClick(day5, Qt::Key_Return);
    frmEventsTemplates *editor = FindEditor();
    QVERIFY(editor);
    editor->findChild<QPlainTextEdit *>(QStringLiteral("txtMemo"))->setPlainText(QStringLiteral("Lunch\nwith Ann"));
    // cmdOK saves and refills the list at once, so the new line is checked without waiting.
    editor->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    QCOMPARE(lineTexts(day5),
             (QStringList{"first", QString(QChar(0x00B6)) + " second v1", "Lunch", "New..."}));
    // The description's second line is kept in SecondColumnRole, not in the line text.
    QCOMPARE(day5->item(2)->data(DayEntriesList::SecondColumnRole).toString(), QStringLiteral("with Ann"));
    // Saved at position 3, after the two prepared events.
    QCOMPARE(diary.db.selectValue(QStringLiteral("SELECT PositionValue FROM DailyEvents WHERE EventPK=3")).toInt(), 3);
}

void tst_monthviewDayLists::editorOpenLocksLists()
{
    TestDiary diary;
    prepare(diary);
    frmMonthView view(diary.session);
    show(view);
    DayEntriesList *day5 = list(view, 5);
    // Sets the locked state directly, without opening any editor.
    view.setEditorOpen(true);

    // While locked, in-place edit, Enter, Delete and double click each do nothing: no editor, no
    // prompt and no row removed.
    QVERIFY(!editLine(day5, 0));
    day5->setCurrentRow(0);
    QTest::keyClick(day5, Qt::Key_Return);
    QTest::keyClick(day5, Qt::Key_Delete);
    QTest::mouseDClick(day5->viewport(), Qt::LeftButton, {}, day5->visualItemRect(day5->item(0)).center());
    QVERIFY(!FindEditor());
    QVERIFY(diary.asked.isEmpty());
    QCOMPARE(eventCount(diary), qint64(2));
    // The arrow keys still move along the list.
    QTest::keyClick(day5, Qt::Key_Down);
    QCOMPARE(day5->currentRow(), 1);

    view.setEditorOpen(false);
    // Unlocking lets in-place editing start again.
    QVERIFY(editLine(day5, 0));
}

void tst_monthviewDayLists::deleteKey_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("OK") << "OK" << QStringList{"first", "New..."};
    QTest::newRow("Cancel") << "Cancel" << QStringList{"first", QString(QChar(0x00B6)) + " second v1", "New..."};
}

void tst_monthviewDayLists::deleteKey()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, lines);
    TestDiary diary;
    prepare(diary);
    diary.answerAll(answer);
    frmMonthView view(diary.session);
    show(view);
    DayEntriesList *day5 = list(view, 5);
    day5->setFocus();
    day5->setCurrentRow(1);
    QTest::keyClick(day5, Qt::Key_Delete);
    // Delete on event 2 asks prompt 16 once, with OK and Cancel buttons, DELETE as the default
    // answer and the stop box hidden.
    QCOMPARE(diary.askedNumbers(), QList<int>{16});
    const PromptRequest &asked = diary.asked.first();
    QCOMPARE(asked.buttons, QStringLiteral("OKCancel"));
    QCOMPARE(asked.defaultAnswer, QStringLiteral("DELETE"));
    QVERIFY(asked.hideStopBox);
    QCOMPARE(lineTexts(day5), lines);

    // "New..." holds nothing to delete.
    diary.asked.clear();
    // New... is the last row; Delete there asks nothing.
    day5->setCurrentRow(day5->count() - 1);
    QTest::keyClick(day5, Qt::Key_Delete);
    QVERIFY(diary.asked.isEmpty());
}

void tst_monthviewDayLists::menus()
{
    TestDiary diary;
    prepare(diary);
    frmMonthView view(diary.session);
    show(view);
    DayEntriesList *day5 = list(view, 5);
    auto *entriesMenu = view.findChild<QMenu *>(QStringLiteral("mnuDayEntries"));
    auto *labelMenu = view.findChild<QMenu *>(QStringLiteral("mnuDayLabel"));
    day5->setFocus();

    // Right button on a line: it becomes the selected one and gets the
    // day-entries menu.
    const QPoint onLine = day5->visualItemRect(day5->item(1)).center();
    QTest::mousePress(day5->viewport(), Qt::RightButton, {}, onLine);
    QContextMenuEvent onLineEvent(QContextMenuEvent::Mouse, onLine, day5->viewport()->mapToGlobal(onLine));
    QCoreApplication::sendEvent(day5->viewport(), &onLineEvent);
    QTRY_VERIFY(entriesMenu->isVisible());
    // clickedEventKey records the event under the right click.
    QCOMPARE(view.clickedEventKey(), qint64(2));
    entriesMenu->hide();

    // Off the lines: the day-label menu.
    day5->clearSelection();
    // Three pixels above the viewport's bottom edge lies below the three lines, where the
    // day-label menu is shown.
    const QPoint below(5, day5->viewport()->height() - 3);
    QContextMenuEvent offLines(QContextMenuEvent::Mouse, below, day5->viewport()->mapToGlobal(below));
    QCoreApplication::sendEvent(day5->viewport(), &offLines);
    QTRY_VERIFY(labelMenu->isVisible());
    labelMenu->hide();

    // "Delete Event" works on the current day's selected line.
    day5->setCurrentRow(0);
    // Triggering the action directly deletes row 0, event 1, after prompt 16, leaving event 2 and
    // New....
    entriesMenu->findChild<QAction *>(QStringLiteral("mnuDeleteEvent"))->trigger();
    QCOMPARE(diary.askedNumbers(), QList<int>{16});
    QCOMPARE(lineTexts(day5), (QStringList{QString(QChar(0x00B6)) + " second v1", "New..."}));
}

void tst_monthviewDayLists::copyAllText()
{
    TestDiary diary;
    prepare(diary);
    // A description with the apostrophe token and a CRLF break shows that copying restores the
    // apostrophe and keeps the break.
    QVERIFY(diary.db.execute(QStringLiteral("UPDATE DailyEvents SET Description=? WHERE EventPK=2"),
                             {QStringLiteral("Plan{aPoSTrAPHY}s outline\r\nsecond line")}));
    frmMonthView view(diary.session);
    show(view);
    DayEntriesList *day5 = list(view, 5);
    QAction *copy = view.findChild<QMenu *>(QStringLiteral("mnuDayEntries"))
                        ->findChild<QAction *>(QStringLiteral("mnuCopyAllTextEvent"));
    QClipboard *clipboard = QGuiApplication::clipboard();

    // A left click alone sets the clicked event to 2 and the position to 2.
    QTest::mouseClick(day5->viewport(), Qt::LeftButton, {}, day5->visualItemRect(day5->item(1)).center());
    QCOMPARE(view.clickedEventKey(), qint64(2));
    QCOMPARE(diary.session.selectedPosition, 2);
    copy->trigger();
    QCOMPARE(clipboard->text(), QStringLiteral("Plan's outline\r\nsecond line"));

    // An event that has gone leaves the clipboard empty.
    QVERIFY(diary.session.DeleteEvent(2));
    copy->trigger();
    QVERIFY(clipboard->text().isEmpty());
}

void tst_monthviewDayLists::templateDrop()
{
    TestDiary diary;
    prepare(diary);
    frmMonthView view(diary.session);
    show(view);
    // Mime data for template key 3; the unique_ptr owns it, since sendDrag only reads the data.
    std::unique_ptr<QMimeData> birthday(TemplateDrag::mimeData(3));
    QMimeData plainText;
    plainText.setText(QStringLiteral("not a template"));

    // Something else dragged over a day changes nothing.
    sendDrag(list(view, 9)->viewport(), QEvent::DragMove, &plainText);
    QCOMPARE(diary.session.currDay, 5);

    // Dragging across days selects each in turn.
    for (int day : {6, 13, 7}) {
        sendDrag(list(view, day)->viewport(), QEvent::DragMove, birthday.get());
        QCOMPARE(diary.session.currDay, day);
        QCOMPARE(diary.session.selectedCell, day);
    }
    // Day 7, the last one dragged over, is drawn wider than day 8 in the same week.
    QVERIFY(list(view, 7)->width() > list(view, 8)->width());

    sendDrag(list(view, 7)->viewport(), QEvent::Drop, birthday.get());
    frmEventsTemplates *editor = FindEditor();
    QVERIFY(editor);
    // Dropping opens a new-from-template editor for template 3, dated day 7 and filled with the
    // template's text.
    QCOMPARE(editor->editorMode(), EditorMode::NewEventFromTemplate);
    QCOMPARE(diary.session.currTemplateKey, qint64(3));
    QCOMPARE(editor->model().date(), QDate(2007, 3, 7));
    QCOMPARE(editor->findChild<QPlainTextEdit *>(QStringLiteral("txtMemo"))->toPlainText(),
             QStringLiteral("Birthday of"));
    editor->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();

    const auto made = diary.db.selectRows(
        QStringLiteral("SELECT YYYYMMDD, TemplatePK, EventIcon, PositionValue FROM DailyEvents WHERE EventPK=3"));
    // The saved event is key 3 on 7 March, linked to template 3, with icon value 17, at position 1
    // as the day's first event.
    QCOMPARE(made.first(), (QVariantList{qint64(20070307), qint64(3), qint64(17), qint64(1)}));
    QCOMPARE(lineTexts(list(view, 7)), (QStringList{"Birthday of", "New..."}));
}

void tst_monthviewDayLists::templateDropWhileEditing_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("OK takes the template") << "OK" << true;
    QTest::newRow("Cancel keeps the entry") << "Cancel" << false;
}

void tst_monthviewDayLists::templateDropWhileEditing()
{
    QFETCH(QString, answer);
    QFETCH(bool, replaced);
    TestDiary diary;
    prepare(diary);
    diary.answerAll(answer);
    frmMonthView view(diary.session);
    show(view);
    DayEntriesList *day5 = list(view, 5);
    day5->setFocus();
    day5->setCurrentRow(0);
    // Enter on event 1 opens it for editing before the drop.
    QTest::keyClick(day5, Qt::Key_Return);
    frmEventsTemplates *editor = FindEditor();
    QVERIFY(editor);

    std::unique_ptr<QMimeData> meeting(TemplateDrag::mimeData(4));
    // A drop while an editor is open asks prompt 20; OK reloads that same editor from template 4,
    // and Cancel keeps editing event 1.
    sendDrag(day5->viewport(), QEvent::Drop, meeting.get());
    QCOMPARE(diary.askedNumbers(), QList<int>{20});
    QCOMPARE(FindEditor(), editor);
    QCOMPARE(editor->editorMode(), replaced ? EditorMode::NewEventFromTemplate : EditorMode::EditEvent);
    QCOMPARE(editor->findChild<QPlainTextEdit *>(QStringLiteral("txtMemo"))->toPlainText(),
             replaced ? QStringLiteral("Meeting with") : QStringLiteral("first"));
    // Either way the editor stays open and the session stays locked.
    QVERIFY(diary.session.editorOpen);
}

// QTEST_MAIN creates the application and runs the slots; the moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_monthviewDayLists)
#include "tst_monthviewDayLists.moc"
