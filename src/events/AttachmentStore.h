#pragma once

#include <QString>
#include <QTime>

#include <functional>

// Files attached to events: either linked where they lie or copied into the
// Repository folder of the application folder under a time-stamped name.
class AttachmentStore
{
public:
    // The part of a path after its last folder separator ("/" or "\"); the
    // whole path when it has none.
    static QString fileNameOfPath(const QString &path);

    // The name a copy gets: the editor's date as yyyymmdd, the clock as
    // hhmmss, then the file's own name (20090505143007report.doc).
    static QString repositoryFileName(int year, int month, int day, const QTime &clock, const QString &sourcePath);

    struct CopyResult
    {
        bool ok = false;
        QString path;  // the copy, when ok
        QString error; // why not, otherwise
    };

    // Told the bytes copied so far and the total; returning false cancels.
    // Called on the copying thread.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    // Copies the file into appFolder's Repository folder (made when it is
    // missing) under a temporary name, then renames it into place. Whatever
    // already lies at the copy's name (a file, even a dangling link) is
    // never overwritten nor removed; a failed copy removes only the partial
    // file it made itself. Touches no window, so it can run off the
    // interface thread.
    static CopyResult copyIntoRepository(const QString &appFolder, const QString &sourcePath, int year, int month,
                                         int day, const QTime &clock, const Progress &progress = {});
};
