/*
 * Tests for the stopped-alerts window. It lists catalogue messages for the session's user and
 * ticks those whose per-user setting holds "OK". Toggling a tick writes or removes that setting
 * and reports the change through the session's prompt, which the test diary records in asked.
 * Setting keys have the form "[user]number", and each list item carries "QP" plus the message
 * number in Qt::UserRole.
 */
#include "Messages.h"
#include "TestDiary.h"
#include "frmAlerts.h"

#include <QListWidget>
#include <QtTest>

class tst_eventsAlertsWindow : public QObject
{
    Q_OBJECT

private slots:
    void listsCatalogueWithStoppedTicks();
    void tickStopsAndClearRestores();
    void listFollowsResize();
};

namespace {

// Scans every item and returns null when none carries the key.
QListWidgetItem *lineOf(QListWidget *list, const QString &key)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->data(Qt::UserRole).toString() == key)
            return list->item(i);
    }
    return nullptr;
}

} // namespace

void tst_eventsAlertsWindow::listsCatalogueWithStoppedTicks()
{
    TestDiary diary;
    diary.user.key = 2;
    // Only this user's non-blank "OK" on a catalogue number may show as ticked; the three settings
    // below each break one of those conditions.
    diary.settings.setValue(QStringLiteral("[2]15"), QStringLiteral("OK"));
    diary.settings.setValue(QStringLiteral("[2]18"), QStringLiteral("  "));   // blank: not stopped
    diary.settings.setValue(QStringLiteral("[1]3"), QStringLiteral("OK"));    // another user's
    diary.settings.setValue(QStringLiteral("[2]1006"), QStringLiteral("OK")); // not a catalogue message
    frmAlerts window(diary.session);
    QCOMPARE(window.windowTitle(), QStringLiteral("ChronoLeaf - Stopped Alerts"));
    window.loadForm();
    auto *list = window.findChild<QListWidget *>(QStringLiteral("lstA"));
    QVERIFY(list);

    // The expected count comes from the catalogue itself (numbers 1 to 1100 that are catalogue
    // messages and have text), so the check follows catalogue changes.
    int catalogue = 0;
    for (int n = 1; n <= 1100; ++n)
        catalogue += IsCatalogueMessage(n) && !MessageText(n).isEmpty() ? 1 : 0;
    QCOMPARE(list->count(), catalogue);
    QVERIFY(!lineOf(list, QStringLiteral("QP1006")));

    QStringList ticked;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked)
            ticked.append(list->item(i)->data(Qt::UserRole).toString());
    }
    // Only QP15 is ticked: the blank [2]18, the other user's [1]3 and the non-catalogue 1006 all
    // stay unticked.
    QCOMPARE(ticked, QStringList{"QP15"});
    // Line breaks become two blanks.
    QVERIFY(lineOf(list, QStringLiteral("QP2"))->text().startsWith(
        QStringLiteral("Edit window will close now...  Press  'Cancel' to Return;")));
}

void tst_eventsAlertsWindow::tickStopsAndClearRestores()
{
    TestDiary diary;
    diary.user.key = 2;
    frmAlerts window(diary.session);
    window.loadForm();
    // Filling the list and setting its initial check states must not be reported as user changes.
    QVERIFY(diary.asked.isEmpty());
    auto *line = lineOf(window.findChild<QListWidget *>(QStringLiteral("lstA")), QStringLiteral("QP3"));
    QVERIFY(line);

    line->setCheckState(Qt::Checked);
    // Ticking writes "OK" under this user's key and reports message 1002 with the alert's own
    // text, with the stop box hidden.
    QCOMPARE(diary.settings.value(QStringLiteral("[2]3")), QStringLiteral("OK"));
    QCOMPARE(diary.asked.size(), 1);
    QCOMPARE(diary.asked.last().number, 1002);
    QCOMPARE(diary.asked.last().text, QStringLiteral("Alert Stopped:\n[Delete this Event?]"));
    QVERIFY(diary.asked.last().hideStopBox);

    // Unticking removes the key rather than blanking it, and reports message 1003.
    line->setCheckState(Qt::Unchecked);
    QVERIFY(!diary.settings.contains(QStringLiteral("[2]3")));
    QCOMPARE(diary.asked.size(), 2);
    QCOMPARE(diary.asked.last().number, 1003);
    QCOMPARE(diary.asked.last().text, QStringLiteral("Alert Reset to Show:\n[Delete this Event?]"));

    // A stopped message is what the prompt service then skips.
    line->setCheckState(Qt::Checked);
    diary.asked.clear();
    // Message 3 is now stopped for user 2, so the prompt shows nothing and records no ask.
    diary.session.ShowPrompt(3, QStringLiteral("OKCancel"));
    QVERIFY(diary.asked.isEmpty());
}

void tst_eventsAlertsWindow::listFollowsResize()
{
    TestDiary diary;
    frmAlerts window(diary.session);
    window.resize(600, 400);
    window.show();
    auto *list = window.findChild<QListWidget *>(QStringLiteral("lstA"));
    // The list fills the window less 12 pixels of width and 28 of height; QTRY_COMPARE keeps
    // retrying until the resize has been applied after show.
    QTRY_COMPARE(list->size(), QSize(600 - 12, 400 - 28));
}

QTEST_MAIN(tst_eventsAlertsWindow)
#include "tst_eventsAlertsWindow.moc"
