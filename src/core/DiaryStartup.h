#pragma once

#include "DiaryInstaller.h"

#include <QDateTime>
#include <QString>

class Database;
class SettingsStore;

// What start-up found when it opened (or installed) the diary.
struct DiaryStartupResult
{
    bool ok = false;
    DiaryProblem problem = DiaryProblem::None;
    QString detail;     // the engine's words, for the log and standard error
    bool installed = false;
    bool rekeyed = false;
};

// Brings the diary into service at start-up: clears what an interrupted run
// left behind, installs a new or empty folder under a key of its own,
// checks that the folder can be written, opens the diary (integrity
// checked), makes its files private and moves a diary still on the legacy
// key to a new random key after a verified backup.
// `starterFiles` adds the starter files (the picture set) to a new folder.
DiaryStartupResult OpenOrInstallDiary(Database &db, SettingsStore &settings, const QString &appFolder,
                                      const QDateTime &now = QDateTime::currentDateTime(),
                                      const DiaryInstaller::StarterFiles &starterFiles = {});

// Re-keys the open diary: a verified backup under the new key first, then
// the engine's rekey. The new key is already in the settings store, so an
// interruption at any point leaves a diary that the next start opens
// (under the new key, or under the legacy one and re-keys again).
bool RekeyDiary(Database &db, const QString &appFolder, const QByteArray &newKey, const QDateTime &now,
                QString *error = nullptr);

// Replaces the diary by a backup (see DiaryBackup::restore) and records the
// new file's fingerprint, so that the next open knows it.
bool RestoreDiary(Database &db, SettingsStore &settings, const QString &appFolder, const QString &backupPath,
                  const QDateTime &now = QDateTime::currentDateTime(), QString *error = nullptr);

// Writes the standing cause of a failed open to standard error.
void ReportDiaryProblem(const QString &appFolder, const DiaryStartupResult &result);
