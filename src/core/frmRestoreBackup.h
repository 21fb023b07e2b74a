#pragma once

#include "DiaryBackup.h"

#include <QDialog>

class QListWidget;
class QPushButton;

// Lists the backups in Backups/ (newest first) with their dates and event
// counts and lets the user pick one to restore. Backups that cannot be used
// are listed but cannot be picked.
class frmRestoreBackup : public QDialog
{
    Q_OBJECT

public:
    frmRestoreBackup(const QList<BackupInfo> &backups, QWidget *parent = nullptr);

    // The picked backup (valid after the dialog was accepted).
    BackupInfo selectedBackup() const;

    static QString describe(const BackupInfo &backup);

private:
    void updateButtons();

    QList<BackupInfo> m_backups;
    QListWidget *m_lstBackups = nullptr;
    QPushButton *m_cmdRestore = nullptr;
};
