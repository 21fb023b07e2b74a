#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

class Database;

// One backup file and what checking it found.
struct BackupInfo
{
    QString path;
    QDateTime taken;     // from the file name
    bool replaced = false; // a diary that a restore took out of service
    bool sound = false;  // opens with the installation's key and passes quick_check
    qint64 eventCount = -1;
};

// Backups of the diary: consistent encrypted snapshots written through the
// engine (never a copy of the live file), verified before they count, kept
// 7 days and 4 weeks back, and restored the same way.
class DiaryBackup
{
public:
    // Writes a snapshot of the open diary to `target` under a temporary name
    // beside it, verifies it (opens it with the key, quick_check) and renames
    // it into place, replacing an older file of that name. The file is
    // private to its owner. On failure nothing is left at `target`.
    static bool write(Database &db, const QString &target, const QByteArray &key, QString *error = nullptr);

    // A snapshot into the application's Backups/ folder, named by `now`,
    // then the retention rule. Returns the new file, or empty on failure.
    static QString writeAutomatic(Database &db, const QString &appFolder, const QByteArray &key,
                                  const QDateTime &now, QString *error = nullptr);
    // True when no automatic backup is younger than a day.
    static bool isDue(const QString &appFolder, const QDateTime &now);
    // Keeps the newest automatic backup of each of the last 7 days that have
    // one and of each of the last 4 weeks; removes the other automatic ones.
    // Diaries kept by a restore are never removed. Returns the removed files.
    static QStringList prune(const QString &appFolder);

    // Every backup in Backups/, newest first, each checked.
    static QList<BackupInfo> list(const QString &appFolder, const QByteArray &key);
    // The newest sound one (an invalid info, empty path, when none).
    static BackupInfo newestSound(const QString &appFolder, const QByteArray &key);
    // Opens the file with the key (or the legacy key), runs quick_check and
    // counts the events. `keyUsed` receives the key that opened it.
    static bool verify(const QString &path, const QByteArray &key, qint64 *eventCount = nullptr,
                       QByteArray *keyUsed = nullptr, QString *error = nullptr);

    // Replaces the diary by the backup: the backup is exported into a new
    // file under the installation's key and verified, the current diary
    // (open or not, sound or not) is moved into Backups/ as a replaced
    // diary, and the new file takes its place. `db` is closed during the
    // swap and reopened afterwards when it was open.
    // `newSalt` receives the new file's salt, read before anything opens it.
    static bool restore(Database &db, const QString &appFolder, const QString &backupPath, const QByteArray &key,
                        const QDateTime &now, QString *error = nullptr, QByteArray *newSalt = nullptr);

    // Removes what an interrupted backup or restore left behind.
    static void removeLeftovers(const QString &appFolder);

    static QString automaticName(const QDateTime &when);
    static QString replacedName(const QDateTime &when);
};
