#pragma once

#include <QString>
#include <QTime>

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

    // Copies the file into appFolder's Repository folder (made when it is
    // missing). Whatever already lies at the copy's name (a file, even a
    // dangling link) is never overwritten nor removed; a failed copy
    // removes only the partial file it made itself.
    static CopyResult copyIntoRepository(const QString &appFolder, const QString &sourcePath, int year, int month,
                                         int day, const QTime &clock);
};
