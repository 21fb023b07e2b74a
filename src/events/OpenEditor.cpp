#include "OpenEditor.h"

#include "EditorHost.h"
#include "Session.h"
#include "frmEventsTemplates.h"

#include <QApplication>

frmEventsTemplates *FindEditor()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *editor = qobject_cast<frmEventsTemplates *>(window);
        if (editor && !editor->isClosing())
            return editor;
    }
    return nullptr;
}

frmEventsTemplates *OpenEditor(Session &session, EditorHost *host, EditorOpener opener, EditorMode mode, bool modal)
{
    frmEventsTemplates *editor = FindEditor();
    if (!editor) {
        editor = new frmEventsTemplates(session, host, dynamic_cast<QWidget *>(host));
        editor->setAttribute(Qt::WA_DeleteOnClose);
    }
    editor->setEditorMode(mode);
    editor->setOpener(opener);
    editor->refreshForm();
    // Locked before it shows, so that a modal editor holds the lock for as
    // long as it is open; closing releases it.
    editor->lockHost();
    if (modal) {
        editor->setWindowModality(Qt::ApplicationModal);
        editor->exec();
        return nullptr;
    }
    editor->show();
    editor->raise();
    editor->activateWindow();
    return editor;
}
