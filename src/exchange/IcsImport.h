#pragma once

#include <QMap>
#include <QString>

class Session;

// What an import did. Every event of the file is counted once as added,
// updated, unchanged or skipped; notes say why, per kind, for the skipped
// ones and for those the diary holds differently from the file.
struct IcsImportResult
{
    enum class Note {
        NotAnEvent,       // VTODO, VJOURNAL: skipped
        NoDate,           // no readable start date: skipped
        ChangedOccurrence, // RECURRENCE-ID: skipped
        Duplicate,        // a UID seen before in the same file: skipped
        NewerInDiary,     // changed in the diary after the file was written: skipped
        FirstDateOnly,    // repeats in a way the diary cannot say: imported on its first date
        ExceptionsDropped, // EXDATEs: imported repeating on every date
    };

    bool ok = false;
    QString error; // why nothing was imported
    int added = 0;
    int updated = 0;
    int unchanged = 0;
    int skipped = 0;
    QMap<Note, int> notes;

    // "2 added, 1 updated, 0 unchanged, 1 skipped." and a line per note.
    QString summaryText() const;
};

namespace IcsImport {

// Reads a .ics file into the current user's diary in one transaction:
// events are matched by UID, so importing the same file twice changes
// nothing the second time and a newer export updates its events in place.
// A file that is not iCalendar, or is cut short, is refused whole.
IcsImportResult importFile(Session &session, const QString &file);
IcsImportResult importText(Session &session, const QByteArray &text);

} // namespace IcsImport
