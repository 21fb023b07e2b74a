#pragma once

#include <QDate>
#include <QList>

class QWidget;
class Session;

// The menu entries "Export to iCalendar..." and "Import from iCalendar...":
// each asks for the file, does the work and shows the outcome through the
// prompt service. They return true when something was written.
namespace IcsActions {

// Exports every event (or those from `from` to `to`).
bool ExportToICalendar(Session &session, QWidget *parent, const QDate &from = {}, const QDate &to = {});

// Exports the events with these keys (the find window's checked rows).
bool ExportEventsToICalendar(Session &session, QWidget *parent, const QList<qint64> &eventKeys);

// Imports a file; the caller redraws the month afterwards when true.
bool ImportFromICalendar(Session &session, QWidget *parent);

} // namespace IcsActions
