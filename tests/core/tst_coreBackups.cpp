/*
 * Tests the two settings-menu actions, BackUpTo and RestoreFromBackup, on a TestDiary whose
 * settings hold the database key. DiaryBackup::verify and list then read the results with the same
 * key. Because the restore window runs modally inside RestoreFromBackup, whenShown queues the
 * test's steps on a zero-delay timer, which fires inside that window's event loop. TestDiary
 * records every prompt, so each test checks which message numbers were asked and in what order.
 */
#include "AppPaths.h"
#include "BackupActions.h"
#include "DiaryBackup.h"
#include "FilePrivacy.h"
#include "Messages.h"
#include "TestDiary.h"
#include "frmRestoreBackup.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

// The two settings-menu actions, driven through their window's controls.
class CoreBackupsTest : public QObject
{
    Q_OBJECT

    static int eventCount(Database &db)
    {
        // Counts every row, whatever the user or the day.
        return db.selectValue(QStringLiteral("SELECT COUNT(*) FROM DailyEvents")).toInt();
    }

    // The smallest row the test needs: only the key, user 1 and a fixed day.
    static void addEvent(Database &db, int key)
    {
        QVERIFY(db.execute(QStringLiteral("INSERT INTO DailyEvents (EventPK,UserPK,YYYYMMDD) VALUES (?,1,20260101)"),
                           {key}));
    }

    // Runs `act` on the restore window once it is shown.
    static void whenShown(const std::function<void(frmRestoreBackup *)> &act)
    {
        // Queued before the call that shows the window, so it first runs once that call's modal
        // loop is turning and the restore window is the active modal widget.
        QTimer::singleShot(0, [act] {
            auto *window = qobject_cast<frmRestoreBackup *>(QApplication::activeModalWidget());
            QVERIFY(window);
            act(window);
            // A failed check inside `act` must not leave the test waiting.
            if (window->isVisible())
                window->reject();
        });
    }

private slots:
    // The backup goes into a folder other than the diary's, under a name containing a blank. It
    // must open with the key, hold the one event and be private. A path below a plain file must
    // then fail.
    void backUpToWritesAVerifiedFile()
    {
        TestDiary diary;
        // The backup actions take the key from this setting, and it matches the key the diary was
        // created with.
        diary.settings.setValue(QStringLiteral("DatabaseKey"), QStringLiteral("test-key"));
        addEvent(diary.db, 1);
        const QString file = diary.dir.filePath(QStringLiteral("elsewhere/my backup.sym"));
        // The target folder is created here, because only writing the file is under test.
        QVERIFY(QDir().mkpath(diary.dir.filePath(QStringLiteral("elsewhere"))));
        QVERIFY(BackUpTo(diary.session, file));
        QCOMPARE(diary.askedNumbers(), QList<int>{Msg::BackupWritten});
        qint64 events = 0;
        QVERIFY(DiaryBackup::verify(file, "test-key", &events));
        QCOMPARE(events, 1);
        QVERIFY(IsPrivate(file));
        // A place that cannot be written is reported.
        const QString notAFolder = diary.dir.filePath(QStringLiteral("plain.txt"));
        QVERIFY(MakePrivateFile(notAFolder));
        QVERIFY(!BackUpTo(diary.session, notAFolder + QStringLiteral("/x.sym")));
        QCOMPARE(diary.askedNumbers().last(), int(Msg::BackupFailed));
    }

    void restoreListsBackupsAndReplacesAfterConfirmation_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("confirmed") << "OK";
        QTest::newRow("cancelled") << "Cancel";
    }
    void restoreListsBackupsAndReplacesAfterConfirmation()
    {
        QFETCH(QString, answer);
        TestDiary diary;
        diary.settings.setValue(QStringLiteral("DatabaseKey"), QStringLiteral("test-key"));
        // With no backups yet, the prompt NoBackups is the only thing shown and the call returns
        // false. whenShown is not queued until later, so no window is expected.
        QVERIFY(!RestoreFromBackup(diary.session, nullptr));
        QCOMPARE(diary.askedNumbers(), QList<int>{Msg::NoBackups});
        diary.asked.clear();

        // Two automatic backups one day apart, taken after the first and the second event. The
        // live diary then holds three events.
        const QDateTime first(QDate(2026, 2, 1), QTime(9, 30));
        addEvent(diary.db, 1);
        QVERIFY(!DiaryBackup::writeAutomatic(diary.db, diary.session.appFolder, "test-key", first).isEmpty());
        addEvent(diary.db, 2);
        QVERIFY(!DiaryBackup::writeAutomatic(diary.db, diary.session.appFolder, "test-key", first.addDays(1)).isEmpty());
        addEvent(diary.db, 3);
        // A backup that does not open is listed but cannot be picked.
        QFile broken(BackupsPath(diary.session.appFolder) + DiaryBackup::automaticName(first.addDays(2)));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write(QByteArray(4096, '\x5a'));
        broken.close();
        // The test's answer applies only from here on, after the no-backups step above.
        diary.answerAll(answer);

        QStringList shown;
        whenShown([&](frmRestoreBackup *window) {
            auto *list = window->findChild<QListWidget *>(QStringLiteral("lstBackups"));
            auto *restore = window->findChild<QPushButton *>(QStringLiteral("cmdRestore"));
            for (int row = 0; row < list->count(); ++row)
                shown.append(list->item(row)->text());
            QVERIFY(!restore->isEnabled());
            // The list shows the newest first: the broken file, then the backup with two events,
            // then the one with one event.
            list->setCurrentRow(0); // the unusable one: not taken
            QVERIFY(!restore->isEnabled());
            list->setCurrentRow(2); // the older sound one, one event
            QVERIFY(restore->isEnabled());
            restore->click();
        });
        const bool replaced = RestoreFromBackup(diary.session, nullptr);
        QCOMPARE(shown.size(), 3);
        QVERIFY(shown.at(0).contains(QStringLiteral("cannot be used")));
        QVERIFY(shown.at(1).contains(QStringLiteral("2 event")));
        QVERIFY(shown.at(2).contains(QStringLiteral("1 event")));
        // Restoring is confirmed first, with Cancel as the default answer.
        QCOMPARE(diary.askedNumbers().first(), int(Msg::ConfirmRestore));
        QCOMPARE(diary.asked.first().defaultAnswer, QStringLiteral("Cancel"));
        if (answer == QLatin1String("OK")) {
            QVERIFY(replaced);
            QCOMPARE(diary.askedNumbers().last(), int(Msg::DiaryRestored));
            // The diary now holds only the one event from the older backup.
            QCOMPARE(eventCount(diary.db), 1);
            // The replaced diary, with all three events, is offered next time.
            const QList<BackupInfo> backups = DiaryBackup::list(diary.session.appFolder, "test-key");
            // Before being replaced, the diary with all three events is kept as a backup that is
            // marked as replaced.
            QVERIFY(std::any_of(backups.cbegin(), backups.cend(),
                                [](const BackupInfo &b) { return b.replaced && b.eventCount == 3; }));
        } else {
            QVERIFY(!replaced);
            // Cancel ends after the confirmation, with no further prompt, and all three events are
            // still present.
            QCOMPARE(diary.askedNumbers().size(), 1);
            QCOMPARE(eventCount(diary.db), 3);
        }
    }
};

QTEST_MAIN(CoreBackupsTest)
#include "tst_coreBackups.moc"
