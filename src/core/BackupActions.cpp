/*
 * Carries out the settings menu's backup and restore actions for a Session. Backing up writes the
 * diary through DiaryBackup. Restoring lists backups, lets the user pick and confirm one, then
 * applies it through RestoreDiary. Successes and failures are reported with numbered prompts
 * through the session, while a cancelled dialog returns quietly.
 */
#include "BackupActions.h"

#include "DiaryBackup.h"
#include "DiaryStartup.h"
#include "Messages.h"
#include "Session.h"
#include "SettingsStore.h"
#include "frmRestoreBackup.h"

#include <QDir>
#include <QFileDialog>
#include <QLocale>

void BackUpNow(Session &session, QWidget *parent)
{
    // The suggested file sits in the home folder, named by DiaryBackup's automatic naming for the
    // current time.
    const QString suggested = QDir::home().filePath(DiaryBackup::automaticName(QDateTime::currentDateTime()));
    const QString file = QFileDialog::getSaveFileName(parent, QObject::tr("Back Up Now"), suggested,
                                                      QObject::tr("ChronoLeaf backups (*.sym)"));
    // An empty name means the dialog was cancelled, so nothing is written or shown.
    if (!file.isEmpty())
        BackUpTo(session, file);
}

bool BackUpTo(Session &session, const QString &file)
{
    QString error;
    if (!DiaryBackup::write(session.db, file, session.settings.databaseKey(), &error)) {
        session.ShowPrompt(Prompt{.number = Msg::BackupFailed, .text = MessageText(Msg::BackupFailed).arg(error)});
        return false;
    }
    session.ShowPrompt(Prompt{.number = Msg::BackupWritten,
                              .text = MessageText(Msg::BackupWritten).arg(QDir::toNativeSeparators(file))});
    return true;
}

bool RestoreFromBackup(Session &session, QWidget *parent)
{
    const QList<BackupInfo> backups = DiaryBackup::list(session.appFolder, session.settings.databaseKey());
    if (backups.isEmpty()) {
        session.ShowPrompt(Prompt{.number = Msg::NoBackups});
        return false;
    }
    frmRestoreBackup window(backups, parent);
    if (window.exec() != QDialog::Accepted)
        return false;
    const BackupInfo backup = window.selectedBackup();
    if (backup.path.isEmpty()) {
        session.ShowPrompt(Prompt{.number = Msg::BackupUnusable});
        return false;
    }
    // The backup's time, in the user's short locale format, appears in both the confirmation and
    // the success message.
    const QString when = QLocale().toString(backup.taken, QLocale::ShortFormat);
    // The confirmation text is filled with the backup's time first and its event count second.
    const PromptAnswer answer = session.ShowPrompt(
        Prompt{.number = Msg::ConfirmRestore,
               .buttons = PromptButtons::OkCancel,
               .text = MessageText(Msg::ConfirmRestore).arg(when).arg(backup.eventCount),
               .focus = PromptFocus::Cancel});
    if (answer != PromptAnswer::Ok)
        return false;
    QString error;
    // The current time is passed along with the backup path; on failure the returned error text is
    // shown inside the RestoreFailed prompt.
    if (!RestoreDiary(session.db, session.settings, session.appFolder, backup.path, QDateTime::currentDateTime(),
                      &error)) {
        session.ShowPrompt(Prompt{.number = Msg::RestoreFailed, .text = MessageText(Msg::RestoreFailed).arg(error)});
        return false;
    }
    session.ShowPrompt(Prompt{.number = Msg::DiaryRestored, .text = MessageText(Msg::DiaryRestored).arg(when)});
    return true;
}
