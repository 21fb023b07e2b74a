/*
 * Copies a file into the repository through AttachmentStore. A small file is copied directly; a
 * large one is copied on a QThread while a window-modal progress dialog runs a local event loop.
 * The worker writes its byte count to an atomic that the dialog's 100 ms timer reads. Cancel sets
 * an atomic flag that makes the progress callback return false, so the copy stops and removes its
 * partial file.
 */
#include "AttachmentCopy.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <atomic>

AttachmentStore::CopyResult CopyIntoRepositoryWithProgress(QWidget *parent, const QString &appFolder,
                                                          const QString &sourcePath, int year, int month, int day,
                                                          const QTime &clock)
{
    // Files below this size copy faster than a dialog could be read.
    const qint64 largeFile = 64LL << 20;
    // 64 << 20 is 67,108,864 bytes; smaller files are copied on the calling thread with no dialog.
    if (QFileInfo(sourcePath).size() < largeFile)
        return AttachmentStore::copyIntoRepository(appFolder, sourcePath, year, month, day, clock);

    std::atomic<bool> cancelled{false};
    std::atomic<qint64> done{0};
    AttachmentStore::CopyResult result;
    // The lambdas capture locals by reference, which holds because this function waits for the
    // thread before returning.
    QThread *worker = QThread::create([&] {
        result = AttachmentStore::copyIntoRepository(appFolder, sourcePath, year, month, day, clock,
                                                     [&](qint64 copied, qint64) {
                                                         done = copied;
                                                         return !cancelled.load();
                                                     });
    });

    // Window-modal: the editor takes no input while its file is copied.
    QProgressDialog progress(QObject::tr("Copying %1 to the Repository folder...")
                                 .arg(AttachmentStore::fileNameOfPath(sourcePath)),
                             QObject::tr("Cancel"), 0, 1000, parent);
    progress.setObjectName(QStringLiteral("dlgAttachmentCopy"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setAutoReset(false);
    progress.setMinimumDuration(0);
    QObject::connect(&progress, &QProgressDialog::canceled, [&] { cancelled = true; });
    // Progress is scaled to 0..1000, and the floor of 1 avoids dividing by zero; a 200 MiB file
    // with 50 MiB done shows 250.
    const qint64 total = qMax<qint64>(1, QFileInfo(sourcePath).size());
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { progress.setValue(int(done.load() * 1000 / total)); });
    tick.start(100);
    progress.setValue(0);
    worker->start();
    loop.exec();
    // finished has already quit the loop; wait() ensures the thread has ended before it is deleted
    // and result is read.
    worker->wait();
    delete worker;
    return result;
}
