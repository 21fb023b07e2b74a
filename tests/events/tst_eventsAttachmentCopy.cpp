/*
 * Tests the progress-dialog copy of a large attachment into the application's Repository folder,
 * once run to the end and once cancelled. initTestCase writes an 80 MiB source file once for the
 * run. Each data row then calls CopyIntoRepositoryWithProgress on a shown window. A zero-delay
 * timer, which can only run from the event loop the copy keeps turning, looks for the dialog and,
 * in the cancelled row, clicks its button.
 */
#include "AttachmentCopy.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

// A large attachment is copied on a worker thread while a progress dialog
// keeps the window alive; Cancel leaves nothing behind.
class EventsAttachmentCopyTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_large;

private slots:
    void initTestCase()
    {
        m_large = m_dir.filePath(QStringLiteral("film.mkv"));
        QFile file(m_large);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One MiB written 80 times gives 80 MiB, so the copy is still running when the timer
        // fires.
        const QByteArray block(1 << 20, 'f');
        for (int i = 0; i < 80; ++i)
            QVERIFY(file.write(block) == block.size());
    }

    void largeFileCopiesWithProgress_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("copied") << false;
        QTest::newRow("cancelled") << true;
    }
    void largeFileCopiesWithProgress()
    {
        QFETCH(bool, cancel);
        QTemporaryDir app;
        const QString appFolder = app.path() + QLatin1Char('/');
        QWidget window;
        window.show();
        bool dialogSeen = false;
        // The single-shot timer fires only once control reaches an event loop, here the one the
        // copy runs while its dialog is up; dialogSeen proves that the dialog existed at that
        // moment.
        QTimer::singleShot(0, [&] {
            auto *dialog = window.findChild<QProgressDialog *>(QStringLiteral("dlgAttachmentCopy"));
            dialogSeen = dialog != nullptr;
            auto *button = dialog ? dialog->findChild<QPushButton *>() : nullptr;
            if (button && cancel)
                button->click();
        });
        const AttachmentStore::CopyResult copy =
            CopyIntoRepositoryWithProgress(&window, appFolder, m_large, 2026, 3, 5, QTime(8, 0, 0));
        QVERIFY(dialogSeen);
        QCOMPARE(copy.ok, !cancel);
        const QStringList left = QDir(appFolder + QStringLiteral("Repository")).entryList(QDir::Files);
        if (cancel) {
            QVERIFY(left.isEmpty());
            // A cancelled copy reports failure with an error text and leaves no partial file in
            // Repository.
            QVERIFY(!copy.error.isEmpty());
        } else {
            // The stored name is the given year, month, day and time packed into fourteen digits,
            // followed by the source file name.
            QCOMPARE(left, QStringList{QStringLiteral("20260305080000film.mkv")});
            QCOMPARE(QFileInfo(copy.path).size(), QFileInfo(m_large).size());
        }
    }
};

QTEST_MAIN(EventsAttachmentCopyTest)
#include "tst_eventsAttachmentCopy.moc"
