/*
 * Brings the diary into service at start-up, re-keys it, restores it from a backup and reports a
 * failed open. OpenOrInstallDiary runs a fixed sequence: it clears leftovers, makes the settings
 * private, and then installs a new folder or checks that the existing one is writable. It then
 * opens the diary with the stored key, retrying with the legacy key after a WrongKey failure. It
 * moves a diary still on the legacy key to a new key through RekeyDiary, and finally stores the
 * fingerprint of salt and key. RestoreDiary records that same fingerprint after a restore, so the
 * next start's open can check it.
 */
#include "DiaryStartup.h"

#include "AppPaths.h"
#include "Database.h"
#include "DiaryBackup.h"
#include "SettingsStore.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

bool RekeyDiary(Database &db, const QString &appFolder, const QByteArray &newKey, const QDateTime &now,
                QString *error)
{
    // The backup comes before the engine's rekey. An empty path from writeAutomatic means no
    // backup exists, so the function stops while the diary is still on its old key. The error text
    // is left to writeAutomatic.
    if (DiaryBackup::writeAutomatic(db, appFolder, newKey, now, error).isEmpty())
        return false;
    // Reached only with a backup under the new key in place; on failure the engine's own message
    // becomes the error.
    if (!db.rekey(newKey)) {
        if (error)
            *error = db.lastError();
        return false;
    }
    return true;
}

DiaryStartupResult OpenOrInstallDiary(Database &db, SettingsStore &settings, const QString &appFolder,
                                      const QDateTime &now, const DiaryInstaller::StarterFiles &starterFiles)
{
    DiaryStartupResult result;
    // Runs before the install check below, so that check sees the folder as it is once the
    // leftovers are gone.
    DiaryInstaller::removeLeftovers(appFolder);
    settings.makePrivate();

    if (DiaryInstaller::needsInstall(appFolder)) {
        // An empty key is how the settings store reports that it could not produce and keep one;
        // no folder is installed without a key.
        const QByteArray key = settings.newDatabaseKey();
        if (key.isEmpty()) {
            result.problem = DiaryProblem::NotWritable;
            result.detail = QStringLiteral("the settings store cannot be written");
            return result;
        }
        // The installer fills result.detail itself, so only the problem is set here.
        if (!DiaryInstaller::install(appFolder, key, settings.builtInPassword(), &result.detail, starterFiles)) {
            result.problem = DiaryProblem::NotWritable;
            return result;
        }
        // There is no early return here: a freshly installed folder goes through the same open,
        // re-key and fingerprint steps below as an existing one.
        result.installed = true;
    } else if (!DiaryInstaller::isFolderWritable(appFolder) && QFileInfo(appFolder).isDir()) {
        // Said now, not at the first save that fails.
        result.problem = DiaryProblem::NotWritable;
        result.detail = QStringLiteral("no file can be created in the application folder");
        return result;
    }

    // The salt is read before any re-key and is reused for the final fingerprint, whichever key
    // ends up in use.
    const QByteArray salt = DiaryInstaller::readSalt(DatabasePath(appFolder));
    // This is not const, because it ends up holding whichever key the diary is really on after the
    // re-key step: the new key or the legacy one.
    QByteArray key = settings.databaseKey();
    const QByteArray legacy = SettingsStore::legacyDatabaseKey();
    // Only this first attempt is checked against the stored fingerprint; the legacy fallback below
    // passes none.
    bool ok = DiaryInstaller::openDiary(db, appFolder, key, &result.detail, &result.problem,
                                        settings.diaryFingerprint());
    bool pendingRekey = false;
    // The fallback applies only to a WrongKey failure and only when the stored key differs from
    // the legacy one. Otherwise the second try would repeat the first.
    if (!ok && result.problem == DiaryProblem::WrongKey && key != legacy) {
        // A re-key that was interrupted after the new key was stored.
        QString detail;
        // The fallback's problem and detail go into locals, so a failed fallback leaves the first
        // attempt's cause in result for the caller to report.
        DiaryProblem problem = DiaryProblem::None;
        if (DiaryInstaller::openDiary(db, appFolder, legacy, &detail, &problem)) {
            ok = true;
            pendingRekey = true;
            // A successful fallback clears the first attempt's WrongKey cause, so the result reads
            // as a plain success.
            result.problem = DiaryProblem::None;
            result.detail.clear();
        }
    }
    // The returned result has ok still false, with the problem and detail from the first open
    // attempt.
    if (!ok)
        return result;

    DiaryInstaller::makePrivate(appFolder);
    // There are two cases. After the fallback, the stored key is already the target, so it is
    // reused. With the diary openly on the legacy key, the settings store is asked for a fresh
    // key.
    if (pendingRekey || key == legacy) {
        const QByteArray newKey = pendingRekey ? key : settings.newDatabaseKey();
        QString error;
        // An empty newKey (the settings could not store one) skips the re-key entirely and takes
        // the failure branch.
        if (!newKey.isEmpty() && RekeyDiary(db, appFolder, newKey, now, &error)) {
            key = newKey;
            result.rekeyed = true;
        } else {
            // The diary stays usable on the old key; the new one is stored
            // already, so the next start opens it by the fallback above and
            // re-keys then.
            qCWarning(lcDb).noquote() << "re-key failed:" << error;
            // The key is set back to legacy so that the fingerprint written below matches the key
            // the file is really on.
            key = legacy;
        }
    }
    // The engine's rekey keeps the salt.
    settings.setDiaryFingerprint(DiaryInstaller::fingerprint(salt, key));
    // The fingerprint is written out before ok is reported, so the next start's open can check it.
    settings.sync();
    result.ok = true;
    return result;
}

bool RestoreDiary(Database &db, SettingsStore &settings, const QString &appFolder, const QString &backupPath,
                  const QDateTime &now, QString *error)
{
    // The backup is restored under the key currently stored in the settings. DiaryBackup::restore
    // hands back the salt of the restored file through the last argument.
    const QByteArray key = settings.databaseKey();
    QByteArray salt;
    const bool ok = DiaryBackup::restore(db, appFolder, backupPath, key, now, error, &salt);
    // The fingerprint is changed only on success, so a failed restore leaves the previous
    // fingerprint in place.
    if (ok) {
        settings.setDiaryFingerprint(DiaryInstaller::fingerprint(salt, key));
        settings.sync();
    }
    return ok;
}

void ReportDiaryProblem(const QString &appFolder, const DiaryStartupResult &result)
{
    // The message has the form "chronoleaf: the diary <native path> could not be opened: <problem
    // description> (<engine detail>)". It is converted to the local 8-bit encoding for the
    // console.
    const QByteArray line = QStringLiteral("chronoleaf: the diary %1 could not be opened: %2 (%3)\n")
                                .arg(QDir::toNativeSeparators(DatabasePath(appFolder)),
                                     DiaryInstaller::describe(result.problem), result.detail)
                                .toLocal8Bit();
    std::fputs(line.constData(), stderr);
    // The output is flushed right away, so the message is not lost if the process ends soon after.
    std::fflush(stderr);
}
