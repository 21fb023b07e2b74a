#pragma once

#include <QString>

class EditorHost;
class Session;
class frmEventsTemplates;

// Opens the one event and template editor (making it when there is none)
// in `mode` ("NEWEVENTO", "NEWEVENTFT", "EDITEVENT", "LOCKEDVIEW",
// "NEWTEMPLATE", "EDITTEMPLATE"), loads it from the session's current date,
// position and keys, and locks the host until the editor closes. The
// opener's name decides whom a save refreshes ("frmMonthView": the host's
// current day). A modal editor has closed when this returns (nullptr);
// otherwise the open editor is returned. An unknown mode opens nothing.
frmEventsTemplates *OpenEditor(Session &session, EditorHost *host, const QString &openerName, const QString &mode,
                               bool modal);

// The editor that is open now, if any.
frmEventsTemplates *FindEditor();
