#pragma once

#include <QString>

class QWidget;
class Session;

// The settings menu's "Back Up Now...": asks where, then writes a verified
// backup there and says where it went (or why it failed).
void BackUpNow(Session &session, QWidget *parent);
// The same without the file dialog.
bool BackUpTo(Session &session, const QString &file);

// The settings menu's "Restore from Backup...": lists the backups, asks for
// one confirmation and replaces the diary, keeping the replaced one. True
// when the diary was replaced: the caller then ends the run, since windows
// hold rows of the old diary.
bool RestoreFromBackup(Session &session, QWidget *parent);
