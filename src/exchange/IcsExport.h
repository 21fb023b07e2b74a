#pragma once

#include <QDate>
#include <QList>
#include <QString>

class Session;

struct IcsExportResult
{
    bool ok = false;
    int count = 0;  // events written
    QString error;  // why nothing was written
};

// Writes the current user's events to one .ics file. Private (FMEO) events
// go only while private entries are shown, as CLASS:PRIVATE. The file is
// written under a temporary name and renamed into place, so a failure
// leaves an earlier file as it was.
namespace IcsExport {

// Every event, or those from `from` to `to` (an invalid date leaves that
// end open).
IcsExportResult exportRange(Session &session, const QString &file, const QDate &from = {}, const QDate &to = {});

// The events with these keys (the find window's checked rows); keys of
// other users' events, or of hidden private ones, are left out.
IcsExportResult exportEvents(Session &session, const QList<qint64> &eventKeys, const QString &file);

} // namespace IcsExport
