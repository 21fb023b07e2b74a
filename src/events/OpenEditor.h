#pragma once

#include "EditorMode.h"

class EditorHost;
class Session;
class frmEventsTemplates;

// Opens the one event and template editor (making it when there is none)
// in `mode`, loads it from the session's current date, position and keys,
// and locks the host until the editor closes. A modal editor has closed
// when this returns (nullptr); otherwise the open editor is returned.
frmEventsTemplates *OpenEditor(Session &session, EditorHost *host, EditorOpener opener, EditorMode mode,
                               bool modal);

// The editor that is open now, if any.
frmEventsTemplates *FindEditor();
