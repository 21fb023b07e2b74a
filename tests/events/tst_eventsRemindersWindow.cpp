/*
 * Drives the reminders window and the tray notifier against a new test diary, logged in on 7 May
 * 2009, that holds three reminder events. FakeHost stands in for the main window. It counts how
 * often the day view is refilled and how often the private-entries password is checked, and it
 * writes its scripted answer into the shared Session, which the window also reads and writes. Each
 * test builds its own frmReminders or ReminderTray on that session. loadForm must run before the
 * list widget holds rows, and the tray's clock is replaced by a lambda so the test can move the
 * day.
 */
#include "EditorHost.h"
#include "OpenEditor.h"
#include "ReminderArt.h"
#include "ReminderTray.h"
#include "ReminderFixture.h"
#include "TestDiary.h"
#include "frmEventsTemplates.h"
#include "frmReminders.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

namespace {

// The main window as the reminders window sees it.
class FakeHost : public EditorHost
{
public:
    explicit FakeHost(Session &session)
        : session(session)
    {
    }
    void setEditorOpen(bool open) override { session.editorOpen = open; }
    bool refreshCurrDay() override { return true; }
    void fillDayEntries() override { ++fills; }
    // Each call counts once and copies the scripted answer into Session::fmeoShown, so tests can
    // check both that the window asked and what it was told.
    bool verifyFmeo() override
    {
        ++verifications;
        session.fmeoShown = passwordRight;
        return passwordRight;
    }

    // A reference to the test's session, so the window and the host change the same flags.
    Session &session;
    bool passwordRight = false;
    int fills = 0;
    int verifications = 0;
};

// Reads one column of all top-level rows, top to bottom; an empty list gives an empty QStringList.
QStringList column(QTreeWidget *list, int c)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts.append(list->topLevelItem(i)->text(c));
    return texts;
}

} // namespace

class tst_eventsRemindersWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void listsAndSlidesToCentre();
    void fmeoBox_data();
    void fmeoBox();
    void doubleClickOpensEditor();
    void trayAnnouncesOncePerDay();
    void bellArt();

private:
    std::unique_ptr<TestDiary> m_diary;
};

void tst_eventsRemindersWindow::init()
{
    // Dates in the list and in the tray texts are formatted through the default locale, so English
    // fixes month names such as "May" for the comparisons below.
    QLocale::setDefault(QLocale(QLocale::English));
    m_diary = std::make_unique<TestDiary>();
    // init runs before every test, so each test starts from 7 May 2009 in a fresh diary; the
    // second event is flagged "Y" and the tests expect it to stay out of lists until private
    // entries are shown.
    m_diary->loginDefaultUserOn(2009, 5, 7);
    QVERIFY(insertReminderEvent(m_diary->db, {1, QDate(2009, 5, 10), 0, "3", "1", "N", "Dentist", "", "", 1}));
    QVERIFY(insertReminderEvent(m_diary->db, {2, QDate(2009, 5, 7), 0, {}, "1", "Y", "Secret", "", "", 1}));
    QVERIFY(insertReminderEvent(m_diary->db, {3, QDate(2009, 4, 30), 10, {}, "1", "N", "Weekly", "a", "b", 1}));
}

void tst_eventsRemindersWindow::listsAndSlidesToCentre()
{
    frmReminders window(m_diary->session, nullptr);
    QCOMPARE(window.windowTitle(), QStringLiteral("ChronoLeaf  - Reminders"));
    // loadForm returns the number of rows it listed: Dentist and Weekly, but not the private
    // Secret.
    QCOMPARE(window.loadForm(), 2);
    auto *list = window.findChild<QTreeWidget *>(QStringLiteral("lstEntries"));
    QVERIFY(list);
    QCOMPARE(column(list, 0), (QStringList{"10 May 2009", "30 April 2009"}));
    // The second column joins the description with both values, so event 3 reads "Weekly a b".
    QCOMPARE(column(list, 1), (QStringList{"Dentist", "Weekly a b"}));
    QVERIFY(!window.findChild<QCheckBox *>(QStringLiteral("chkFMEO"))->isChecked());

    // It starts below the screen and rises to the centre, centred across.
    const QRect screen = window.screen()->geometry();
    // Before show() the frame's top sits one pixel below the screen's bottom edge, fully out of
    // view.
    QCOMPARE(window.frameGeometry().top(), screen.bottom() + 1);
    QVERIFY(window.isSliding());
    window.show();
    // QTRY_VERIFY keeps the event loop running until the slide has finished or the default timeout
    // expires.
    QTRY_VERIFY(!window.isSliding());
    const QRect frame = window.frameGeometry();
    const int centreTop = (screen.height() - frame.height()) / 2;
    // The rise may stop at the centre or up to 15 pixels above it; for example, a 768-pixel screen
    // and a 300-pixel frame give centreTop 234, so tops from 219 to 234 pass.
    QVERIFY2(frame.top() <= centreTop && frame.top() > centreTop - 16, qPrintable(QString::number(frame.top())));
    QCOMPARE(frame.left(), (screen.width() - frame.width()) / 2);

    // Another date from the picker.
    window.findChild<QDateEdit *>(QStringLiteral("dtpReminderDate"))->setDate(QDate(2009, 5, 14));
    // cmdFind reloads the list for the picker's date; 14 May is two weeks after Weekly's 30 April,
    // and Dentist's 10 May no longer shows.
    window.findChild<QPushButton *>(QStringLiteral("cmdFind"))->click();
    QCOMPARE(column(list, 1), QStringList{"Weekly a b"});
}

void tst_eventsRemindersWindow::fmeoBox_data()
{
    QTest::addColumn<bool>("passwordRight");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("right password") << true << QStringList{"Secret", "Weekly a b"};
    QTest::newRow("wrong password") << false << QStringList{"Weekly a b"};
}

void tst_eventsRemindersWindow::fmeoBox()
{
    QFETCH(bool, passwordRight);
    QFETCH(QStringList, entries);
    Session &s = m_diary->session;
    // Day 14 of the session month, the same day the picker reached in the previous test, with a
    // private event added on it.
    s.currDay = 14;
    QVERIFY(insertReminderEvent(m_diary->db, {4, QDate(2009, 5, 14), 0, {}, "1", "Y", "Secret", "", "", 1}));
    FakeHost host(s);
    host.passwordRight = passwordRight;
    frmReminders window(s, &host);
    QSignalSpy changed(&window, &frmReminders::fmeoShownChanged);
    window.loadForm();
    auto *box = window.findChild<QCheckBox *>(QStringLiteral("chkFMEO"));
    auto *list = window.findChild<QTreeWidget *>(QStringLiteral("lstEntries"));

    // Ticking asks the host exactly once. With a wrong password the box stays clear, yet the list
    // is still reloaded, the host is still refilled and fmeoShownChanged is still emitted once.
    box->click();
    QCOMPARE(host.verifications, 1);
    QCOMPARE(box->isChecked(), passwordRight);
    QCOMPARE(s.fmeoShown, passwordRight);
    QCOMPARE(column(list, 1), entries);
    QCOMPARE(host.fills, 1);
    QCOMPARE(changed.count(), 1);
    // Shown private rows carry the FMEO icon; QIcon has no equality, so the icons are compared as
    // 16-pixel images.
    if (passwordRight)
        QCOMPARE(list->topLevelItem(0)->icon(0).pixmap(16).toImage(),
                 DayEntryIcons().icon(DayEntryIcons::kFmeo).pixmap(16).toImage());

    // Clearing the box hides them again without asking.
    if (passwordRight) {
        box->click();
        QCOMPARE(host.verifications, 1);
        QVERIFY(!s.fmeoShown);
        QCOMPARE(column(list, 1), QStringList{"Weekly a b"});
        // Each toggle emits fmeoShownChanged once, so the spy now holds two signals.
        QCOMPARE(changed.count(), 2);
    }
}

void tst_eventsRemindersWindow::doubleClickOpensEditor()
{
    Session &s = m_diary->session;
    FakeHost host(s);
    frmReminders window(s, &host);
    window.loadForm();
    window.show();
    auto *list = window.findChild<QTreeWidget *>(QStringLiteral("lstEntries"));
    auto doubleClick = [list](int row) {
        const QRect rect = list->visualItemRect(list->topLevelItem(row));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    };

    // While the editor is open elsewhere, nothing happens.
    s.editorOpen = true;
    // A sentinel key shows whether the double-click touched the session at all.
    s.currEventKey = 99;
    doubleClick(1);
    QCOMPARE(s.currEventKey, qint64(99));
    QVERIFY(!FindEditor());
    s.editorOpen = false;

    qint64 keyInEditor = 0;
    bool lockedWhileOpen = false;
    EditorMode modeInEditor = EditorMode::NewEvent;
    // The editor is modal: look at it (and close it) once it has opened.
    QTimer watch;
    // A double-click on a row opens a modal editor, and doubleClick below does not return while it
    // is open. This timer polls every 10 ms from the dialog's nested event loop, records what the
    // editor and the session hold, then stops itself so the dialog is read only once.
    connect(&watch, &QTimer::timeout, this, [&] {
        frmEventsTemplates *editor = FindEditor();
        if (!editor || !editor->isVisible())
            return;
        watch.stop();
        modeInEditor = editor->editorMode();
        keyInEditor = s.currEventKey;
        lockedWhileOpen = s.editorOpen;
        editor->reject(); // Esc
    });
    watch.start(10);
    // Row 1 is Weekly, event key 3, listed after Dentist.
    doubleClick(1);
    QCOMPARE(keyInEditor, qint64(3));
    QCOMPARE(modeInEditor, EditorMode::EditEvent);
    QVERIFY(lockedWhileOpen);
    // Once the editor is rejected, the window must clear the editor lock and reset the day-view
    // selection to 0.
    QVERIFY(!s.editorOpen);
    QCOMPARE(s.selectedCell, 0);
    QCOMPARE(s.selectedPosition, 0);
}

void tst_eventsRemindersWindow::trayAnnouncesOncePerDay()
{
    QDate today(2009, 5, 7);
    // The tray reads the same session; setClock replaces the current date, so the test can step
    // through days.
    ReminderTray tray(m_diary->session);
    tray.setClock([&today] { return today; });
    QSignalSpy announced(&tray, &ReminderTray::announced);

    // Without a tray or a notification service nothing fails.
    tray.start();
    QCOMPARE(tray.dueToday(), 2); // the private entry is not counted
    QCOMPARE(announced.count(), 1);
    QCOMPARE(announced.last().at(0).toString(), QStringLiteral("ChronoLeaf: 2 reminders due today"));
    // The body has one line per due entry, with the date and the text separated by two spaces, in
    // list order.
    QCOMPARE(announced.last().at(1).toString(), QStringLiteral("10 May 2009  Dentist\n30 April 2009  Weekly a b"));

    // A second check on the same day stays silent.
    tray.checkToday();
    QCOMPARE(announced.count(), 1);

    today = QDate(2009, 5, 8);
    // A new day with nothing due announces nothing.
    tray.checkToday();
    QCOMPARE(tray.dueToday(), 0);
    QCOMPARE(announced.count(), 1);
    today = QDate(2009, 5, 14);
    // 14 May has one due entry, so the new day is announced; a count of one switches the wording
    // to "reminder".
    tray.checkToday();
    QCOMPARE(tray.dueToday(), 1);
    QCOMPARE(announced.count(), 2);
    QCOMPARE(tray.toolTip(), QStringLiteral("ChronoLeaf: 1 reminder due today"));
}

void tst_eventsRemindersWindow::bellArt()
{
    // Nothing due: the tray shows the plain bell, without a badge.
    QCOMPARE(ReminderArt::bellWithCount(24, 0).toImage(), ReminderArt::bell(24).toImage());
    // Any positive count must change the image.
    QVERIFY(ReminderArt::bellWithCount(24, 3).toImage() != ReminderArt::bell(24).toImage());
}

QTEST_MAIN(tst_eventsRemindersWindow)
#include "tst_eventsRemindersWindow.moc"
