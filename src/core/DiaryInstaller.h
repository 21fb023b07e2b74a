#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class Database;

// Why the diary could not be opened, in the terms a user can act on.
enum class DiaryProblem { None, Missing, Locked, WrongKey, Damaged, NotWritable, NewerVersion };

// First-run set-up of the application folder and opening of the diary.
class DiaryInstaller
{
public:
    // The folder is installed when it does not exist or is empty; a folder
    // with anything in it is never touched.
    static bool needsInstall(const QString &appFolder);

    // Writes further starter files (the picture set) into the new folder.
    using StarterFiles = std::function<bool(const QString &folder, QString *error)>;

    // Builds the whole folder (Repository/, the encrypted database with the
    // schema, the built-in user and the starter template tree, and whatever
    // starterFiles writes) beside the target and moves it into place in one
    // step, so an interrupted first run leaves nothing half-made behind.
    static bool install(const QString &appFolder, const QByteArray &databaseKey, const QString &builtInPassword,
                        QString *error = nullptr, const StarterFiles &starterFiles = {});

    // Opens the diary exclusively and checks that it is one (quick_check,
    // a known version): a wrong key, a damaged or foreign file, or a lock
    // held by another process fail, with the cause in `problem`. The file
    // is never changed by a failed open. A diary of an older version is
    // migrated in one transaction; one made by a newer program is refused
    // untouched (NewerVersion). `knownFingerprint` (see
    // fingerprint) tells a wrong key from a damaged first page.
    static bool openDiary(Database &db, const QString &appFolder, const QByteArray &databaseKey,
                          QString *error = nullptr, DiaryProblem *problem = nullptr,
                          const QString &knownFingerprint = {});
    // The cause in plain words, to follow "could not be opened: ".
    static QString describe(DiaryProblem problem);

    // A digest of the key and the file's salt (its first 16 bytes): equal
    // for the same diary and key, so a later failure to open the file with
    // that key means damage, not a wrong key. Reveals nothing the settings
    // store holding the key does not.
    static QString fingerprint(const QByteArray &salt, const QByteArray &databaseKey);
    // Read before the diary is opened: closing any other handle on the
    // file would drop the process's lock on it.
    static QByteArray readSalt(const QString &diaryPath);

    // Whether a file can be created in the folder.
    static bool isFolderWritable(const QString &appFolder);
    // Removes what an interrupted first run, backup or restore left behind.
    static void removeLeftovers(const QString &appFolder);
    // The diary, Repository/ and Backups/ become readable by their owner only.
    static bool makePrivate(const QString &appFolder);

    // Fills a new, empty database (used by install and by tests).
    static bool createDiary(Database &db, const QString &builtInPassword, QString *error = nullptr);

    static QString builtInUserName() { return QStringLiteral("Default User"); }
};
