/*
 * Writes, checks, thins out and restores encrypted snapshots of the diary in the Backups folder. A
 * snapshot is exported through the Database into a hidden temporary beside its target, reopened to
 * verify it, then renamed over the target. Names carry a prefix and a timestamp, which backupFiles
 * parses back to order files newest first for isDue, prune, list and newestSound. Automatic files
 * are thinned by day and week, while "Replaced-" files, made when restore moves the current diary
 * aside, are skipped by prune and isDue. removeLeftovers deletes temporaries and the staging file
 * an interrupted run left.
 */
#include "DiaryBackup.h"

#include "AppPaths.h"
#include "Database.h"
#include "DiaryInstaller.h"
#include "FilePrivacy.h"
#include "Schema.h"
#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <filesystem>
#include <system_error>

namespace {

const QString kAutomaticPrefix = QStringLiteral("ZarkMon-");
const QString kReplacedPrefix = QStringLiteral("Replaced-");
const QString kSuffix = QStringLiteral(".sym");
// Second resolution: two backups in the same second share a name, and the later rename replaces
// the earlier file.
const QString kStamp = QStringLiteral("yyyy-MM-dd-HHmmss");
// removeLeftovers finds interrupted snapshots by this marker.
const QString kPartMarker = QStringLiteral(".part-");
const QString kRestoreStaging = QStringLiteral("ZarkMon.sym.restoring");

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Replaces `to` in one step where the platform allows it.
bool renameOver(const QString &from, const QString &to)
{
    std::error_code ec;
    // The error_code overload reports failure through `ec` instead of throwing.
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()),
                            ec);
    return !ec;
}

// Gives an invalid QDateTime when the prefix or suffix is absent or the stamp does not parse,
// which backupFiles uses to skip unrelated files.
QDateTime takenFromName(const QString &fileName, const QString &prefix)
{
    if (!fileName.startsWith(prefix) || !fileName.endsWith(kSuffix))
        return {};
    const QString stamp = fileName.mid(prefix.size(), fileName.size() - prefix.size() - kSuffix.size());
    return QDateTime::fromString(stamp, kStamp);
}

struct Named
{
    QString path;
    QDateTime taken;
    bool replaced;
};

// Backup files by their names, newest first.
QList<Named> backupFiles(const QString &appFolder)
{
    QList<Named> files;
    const QDir dir(BackupsPath(appFolder));
    // Only the suffix filters here; each name is tried as automatic first, then as replaced.
    for (const QString &name : dir.entryList({QStringLiteral("*") + kSuffix}, QDir::Files)) {
        QDateTime taken = takenFromName(name, kAutomaticPrefix);
        bool replaced = false;
        if (!taken.isValid()) {
            taken = takenFromName(name, kReplacedPrefix);
            replaced = true;
        }
        if (taken.isValid())
            files.append({dir.filePath(name), taken, replaced});
    }
    // Newest first; isDue, prune and newestSound stop at or count from the front of this order.
    std::sort(files.begin(), files.end(), [](const Named &a, const Named &b) { return a.taken > b.taken; });
    return files;
}

// Same folder as the target, so the final rename stays on one file system; the leading dot hides
// it and the base-36 random number keeps concurrent names apart.
QString uniqueTemporaryName(const QString &target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QLatin1String("/.") + info.fileName() + kPartMarker
        + QString::number(QRandomGenerator::global()->generate(), 36);
}

} // namespace

QString DiaryBackup::automaticName(const QDateTime &when)
{
    return kAutomaticPrefix + when.toString(kStamp) + kSuffix;
}

QString DiaryBackup::replacedName(const QDateTime &when)
{
    return kReplacedPrefix + when.toString(kStamp) + kSuffix;
}

bool DiaryBackup::verify(const QString &path, const QByteArray &key, qint64 *eventCount, QByteArray *keyUsed,
                         QString *error)
{
    // The legacy key is tried second and only when it differs from the given one.
    QList<QByteArray> keys{key};
    if (key != SettingsStore::legacyDatabaseKey())
        keys.append(SettingsStore::legacyDatabaseKey());
    Database db;
    QByteArray opened;
    for (const QByteArray &candidate : keys) {
        if (db.open(path, candidate)) {
            opened = candidate;
            break;
        }
        // Only NotADatabase can mean the wrong key, so any other failure ends the search at once.
        if (db.openFailure() != Database::OpenFailure::NotADatabase)
            break;
    }
    if (!db.isOpen()) {
        setError(error, db.lastError());
        return false;
    }
    QString problem;
    if (!db.quickCheck(&problem)) {
        setError(error, problem);
        return false;
    }
    const int version = db.userVersion();
    // Version 0 is an empty or foreign database; above kSchemaVersion is one this program cannot
    // read.
    if (version < 1 || version > kSchemaVersion) {
        setError(error, QStringLiteral("not a diary of this version (version %1)").arg(version));
        return false;
    }
    // Counting also proves the DailyEvents table exists and is readable.
    Statement count(db, QStringLiteral("SELECT COUNT(*) FROM DailyEvents"));
    if (!count.next()) {
        setError(error, count.error());
        return false;
    }
    if (eventCount)
        *eventCount = count.int64(0);
    if (keyUsed)
        *keyUsed = opened;
    return true;
}

bool DiaryBackup::write(Database &db, const QString &target, const QByteArray &key, QString *error)
{
    const QString temporary = uniqueTemporaryName(target);
    // Created empty and private first: the engine keeps a file's
    // permissions, so the snapshot is never readable by others.
    if (!MakePrivateFile(temporary)) {
        setError(error, QStringLiteral("cannot create %1").arg(temporary));
        return false;
    }
    QString problem;
    // Each later step runs only while ok holds, and `problem` keeps the first failure's text.
    bool ok = db.exportTo(temporary, key);
    if (!ok)
        problem = db.lastError();
    if (ok && !verify(temporary, key, nullptr, nullptr, &problem))
        ok = false;
    if (ok && !renameOver(temporary, target)) {
        problem = QStringLiteral("cannot rename the backup into place");
        ok = false;
    }
    if (!ok) {
        // The journal is removed too, in case the export left one beside the temporary.
        QFile::remove(temporary);
        QFile::remove(temporary + QStringLiteral("-journal"));
        setError(error, problem);
        qCWarning(lcDb).noquote() << "backup failed:" << problem;
    }
    return ok;
}

QString DiaryBackup::writeAutomatic(Database &db, const QString &appFolder, const QByteArray &key,
                                   const QDateTime &now, QString *error)
{
    const QString folder = BackupsPath(appFolder);
    if (!MakePrivateFolder(folder)) {
        setError(error, QStringLiteral("cannot create %1").arg(folder));
        return {};
    }
    const QString target = folder + automaticName(now);
    if (!write(db, target, key, error))
        return {};
    // Pruning after the write means the new file is already the newest of its day and week.
    prune(appFolder);
    return target;
}

bool DiaryBackup::isDue(const QString &appFolder, const QDateTime &now)
{
    for (const Named &file : backupFiles(appFolder)) {
        if (!file.replaced)
            return file.taken.secsTo(now) >= 24 * 60 * 60;
    }
    // No automatic backup at all, even with replaced diaries present.
    return true;
}

QStringList DiaryBackup::prune(const QString &appFolder)
{
    const int keptDays = 7;
    const int keptWeeks = 4;
    QSet<QDate> days;
    QSet<int> weeks;
    QStringList removed;
    for (const Named &file : backupFiles(appFolder)) {
        if (file.replaced)
            continue;
        const QDate day = file.taken.date();
        int weekYear = 0;
        // Joining the week-year keeps ISO weeks of different years apart: week 52 of week-year Y
        // becomes Y * 100 + 52.
        const int week = day.weekNumber(&weekYear) + weekYear * 100;
        bool keep = false;
        // Newest first: the first file of a day or a week is its newest.
        if (!days.contains(day) && days.size() < keptDays) {
            days.insert(day);
            keep = true;
        }
        if (!weeks.contains(week) && weeks.size() < keptWeeks) {
            weeks.insert(week);
            keep = true;
        }
        // A day or week already counted still blocks later files of it.
        days.insert(day);
        weeks.insert(week);
        // Only files actually deleted are reported.
        if (!keep && QFile::remove(file.path))
            removed.append(file.path);
    }
    return removed;
}

QList<BackupInfo> DiaryBackup::list(const QString &appFolder, const QByteArray &key)
{
    QList<BackupInfo> infos;
    for (const Named &file : backupFiles(appFolder)) {
        BackupInfo info;
        info.path = file.path;
        info.taken = file.taken;
        info.replaced = file.replaced;
        // On failure verify leaves eventCount at the default -1 and `sound` false.
        info.sound = verify(file.path, key, &info.eventCount);
        infos.append(info);
    }
    return infos;
}

BackupInfo DiaryBackup::newestSound(const QString &appFolder, const QByteArray &key)
{
    for (const Named &file : backupFiles(appFolder)) {
        BackupInfo info;
        // Replaced diaries count too: the first one that verifies in newest-first order wins.
        if (verify(file.path, key, &info.eventCount)) {
            info.path = file.path;
            info.taken = file.taken;
            info.replaced = file.replaced;
            info.sound = true;
            return info;
        }
    }
    return {};
}

bool DiaryBackup::restore(Database &db, const QString &appFolder, const QString &backupPath, const QByteArray &key,
                          const QDateTime &now, QString *error, QByteArray *newSalt)
{
    QByteArray backupKey;
    QString problem;
    // backupKey may be the legacy key; the export below re-encrypts with `key`.
    if (!verify(backupPath, key, nullptr, &backupKey, &problem)) {
        setError(error, QStringLiteral("the backup cannot be used: %1").arg(problem));
        return false;
    }
    const QString diary = DatabasePath(appFolder);
    const QString staging = WithTrailingSeparator(appFolder) + kRestoreStaging;
    // Clears a staging file from an earlier interrupted restore before building a new one.
    QFile::remove(staging);
    QFile::remove(staging + QStringLiteral("-journal"));
    {
        // The backup becomes a new file under this installation's key.
        Database source;
        // The short-circuit order creates the private file before the export writes into it;
        // `source` is scoped so it is closed before the swap.
        const bool ok = MakePrivateFile(staging) && source.open(backupPath, backupKey)
            && source.exportTo(staging, key);
        if (!ok || !verify(staging, key, nullptr, nullptr, &problem)) {
            // A verify failure keeps verify's own text; only an open or export failure takes the
            // engine's error.
            if (!ok)
                problem = source.lastError();
            QFile::remove(staging);
            setError(error, problem);
            return false;
        }
    }
    if (newSalt)
        *newSalt = DiaryInstaller::readSalt(staging);

    const bool wasOpen = db.isOpen();
    // The live file must be closed before it can be renamed away.
    db.close();
    const QString folder = BackupsPath(appFolder);
    const QString kept = folder + replacedName(now);
    const bool hadDiary = QFileInfo::exists(diary);
    // The replaced diary is moved, not copied: its bytes stay exactly as
    // they were, damaged or not. A journal goes with it, so that it can
    // never be played back into the restored file.
    bool ok = MakePrivateFolder(folder) && (!hadDiary || renameOver(diary, kept));
    if (ok && QFileInfo::exists(diary + QStringLiteral("-journal")))
        ok = renameOver(diary + QStringLiteral("-journal"), kept + QStringLiteral("-journal"));
    if (ok && !renameOver(staging, diary)) {
        // When the new file cannot take its place, the old diary is moved back.
        if (hadDiary)
            renameOver(kept, diary);
        ok = false;
    }
    if (!ok) {
        QFile::remove(staging);
        setError(error, QStringLiteral("the diary could not be replaced"));
    }
    // The reopen runs whether or not the swap worked, and an open failure replaces any earlier
    // error text.
    if (wasOpen && !db.open(diary, key)) {
        setError(error, db.lastError());
        return false;
    }
    return ok;
}

void DiaryBackup::removeLeftovers(const QString &appFolder)
{
    const QDir backups(BackupsPath(appFolder));
    // QDir::Hidden is needed because the temporaries' names begin with a dot.
    for (const QString &name : backups.entryList({QStringLiteral(".*") + kPartMarker + QStringLiteral("*")},
                                                 QDir::Files | QDir::Hidden))
        QFile::remove(backups.filePath(name));
    const QString staging = WithTrailingSeparator(appFolder) + kRestoreStaging;
    QFile::remove(staging);
    QFile::remove(staging + QStringLiteral("-journal"));
}
