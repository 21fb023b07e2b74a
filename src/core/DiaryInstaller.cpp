/*
 * Sets up the application folder on first run and opens an existing diary, sorting open failures
 * into DiaryProblem causes. install builds the whole tree inside a hidden temporary folder beside
 * the target, Repository/ plus an encrypted database that createDiary fills with the schema, the
 * built-in user and a seeded template tree, then tightens permissions and renames it into place.
 * The QTemporaryDir deletes the half-built tree on any early return. openDiary opens, tells a
 * wrong key from damage using the file's header and an optional fingerprint, then checks version
 * and integrity and migrates. readSalt and fingerprint give the value a caller keeps from a good
 * open and passes back on later ones.
 */
#include "DiaryInstaller.h"

#include "AppPaths.h"
#include "Database.h"
#include "DiaryBackup.h"
#include "FilePrivacy.h"
#include "PasswordHash.h"
#include "Schema.h"
#include "TextHelpers.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

namespace {

// The leading dot hides staging folders; removeLeftovers finds them by this prefix.
const QString kStagingPrefix = QStringLiteral(".chronoleaf-install-");

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// `name` becomes the sample's folder name, `description` the template's text and `icon` its
// EventIcon value.
struct StarterTemplate
{
    const char *name;
    const char *description;
    int icon;
};

// A shared folder for the user's own templates, and a protected set of
// samples that show how templates work.
bool seedTemplateTree(Database &db)
{
    // Parameters in order: FolderPK, name, parent, KeyPrefix, open picture, closed picture; UserPK
    // and FMEO are fixed.
    const QString insertFolder = QStringLiteral(
        "INSERT INTO Folders (FolderPK,FolderName,FolderParent,KeyPrefix,UserPK,FMEO,OpenPic,ClosePic) "
        "VALUES (?,?,?,?,-1,'N',?,?)");
    const QString insertTemplate = QStringLiteral(
        "INSERT INTO Templates (TempPK,UserPK,FolderPK,Description,Value1,Value2,EventIcon,FMEO,RemindDay,"
        "RemindRepeat,FileNamePath) VALUES (?,-1,?,?,'','',?,'N','0','0','')");

    // Folder 1 sits at the root (parent 0).
    if (!db.execute(insertFolder, {1, EscapeText(QStringLiteral("My Templates")), 0, QStringLiteral("F"),
                                   QStringLiteral("FolderO"), QStringLiteral("FolderC")}))
        return false;
    const int samples = 2;
    if (!db.execute(insertFolder, {samples, EscapeText(QStringLiteral("Samples")), 0, QStringLiteral("Q"),
                                   QStringLiteral("FolderO"), QStringLiteral("FolderC")}))
        return false;

    static const StarterTemplate templates[] = {
        {"Birthday", "Birthday of ", 17},
        {"Meeting", "Meeting with ", 22},
        {"Bill Payment", "Pay the bill: ", 18},
        {"Appointment", "Appointment at ", 19},
    };
    // Keys run on from the Samples folder: the four samples get 3, 4, 5 and 6, and each template
    // row reuses its folder's key as TempPK.
    int key = samples;
    for (const StarterTemplate &t : templates) {
        ++key;
        if (!db.execute(insertFolder, {key, EscapeText(QString::fromUtf8(t.name)), samples, QStringLiteral("T"),
                                       QStringLiteral("Leaf"), QStringLiteral("Leaf")}))
            return false;
        if (!db.execute(insertTemplate, {key, samples, EscapeText(QString::fromUtf8(t.description)), t.icon}))
            return false;
    }
    return true;
}

} // namespace

bool DiaryInstaller::needsInstall(const QString &appFolder)
{
    const QString folder = QDir::cleanPath(appFolder);
    if (!QFileInfo::exists(folder))
        return true;
    // A path holding a file, or a folder with any entry, hidden and system ones included, is not
    // installed over.
    return QFileInfo(folder).isDir() && QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

bool DiaryInstaller::createDiary(Database &db, const QString &builtInPassword, QString *error)
{
    Transaction transaction(db);
    const QString hash = HashPassword(builtInPassword);
    const QDate today = QDate::currentDate();
    // Every step runs inside the transaction and the commit is the last, reached only when all
    // earlier ones succeeded; an empty hash also stops it.
    const bool ok = transaction.isActive() && CreateSchema(db) && !hash.isEmpty()
        && db.execute(QStringLiteral("INSERT INTO UserData (UserPK,UserFullName,UserName,UserPass,FMEOPass,"
                                     "CreateDate,UQuestion,UAnswer) VALUES (1,?,?,?,?,?,'','')"),
                      {EscapeText(builtInUserName()), builtInUserName(), hash, hash, DayKey(today)})
        && seedTemplateTree(db) && transaction.commit();
    if (!ok)
        setError(error, db.lastError());
    return ok;
}

bool DiaryInstaller::install(const QString &appFolder, const QByteArray &databaseKey,
                             const QString &builtInPassword, QString *error, const StarterFiles &starterFiles)
{
    // cleanPath drops a trailing separator, so absolutePath below yields the real parent.
    const QString target = QDir::cleanPath(appFolder);
    if (!needsInstall(target)) {
        setError(error, QStringLiteral("application folder exists already"));
        return false;
    }
    const QString parent = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(parent)) {
        setError(error, QStringLiteral("cannot create %1").arg(parent));
        return false;
    }
    // A temporary folder is private to its owner from the start.
    QTemporaryDir staging(parent + QLatin1Char('/') + kStagingPrefix + QStringLiteral("XXXXXX"));
    if (!staging.isValid()) {
        setError(error, staging.errorString());
        return false;
    }
    if (!QDir(staging.path()).mkdir(QStringLiteral("Repository"))) {
        setError(error, QStringLiteral("cannot create the Repository folder"));
        return false;
    }
    {
        // The database is scoped so it is closed before the folder is renamed.
        Database db;
        if (!db.open(DatabasePath(staging.path()), databaseKey, Database::Mode::CreateNew)) {
            setError(error, db.lastError());
            return false;
        }
        if (!createDiary(db, builtInPassword, error))
            return false;
    }
    if (starterFiles && !starterFiles(staging.path(), error))
        return false;
    // Besides the diary and subfolders, the top folder itself is set to owner read, write and
    // execute only.
    if (!makePrivate(staging.path()) || !QFile::setPermissions(staging.path(), QFileDevice::ReadOwner
                                                                  | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        setError(error, QStringLiteral("cannot make the new folder private"));
        return false;
    }
    // An existing folder is empty here; it gives way to the new one.
    if (QFileInfo::exists(target) && !QDir().rmdir(target)) {
        setError(error, QStringLiteral("cannot replace the empty folder %1").arg(target));
        return false;
    }
    if (!QDir().rename(staging.path(), target)) {
        setError(error, QStringLiteral("cannot move the new folder into place"));
        return false;
    }
    // After a successful rename the staging path no longer exists; auto-removal is switched off so
    // the destructor leaves the installed folder alone.
    staging.setAutoRemove(false);
    return true;
}

bool DiaryInstaller::openDiary(Database &db, const QString &appFolder, const QByteArray &databaseKey,
                               QString *error, DiaryProblem *problem, const QString &knownFingerprint)
{
    const QString path = DatabasePath(appFolder);
    // Every failure path goes through here, so a failed open always leaves `db` closed and
    // `problem` set.
    const auto fail = [&](DiaryProblem cause, const QString &detail) {
        setError(error, detail);
        if (problem)
            *problem = cause;
        db.close();
        return false;
    };
    if (problem)
        *problem = DiaryProblem::None;
    if (!db.open(path, databaseKey, Database::Mode::OpenExisting)) {
        switch (db.openFailure()) {
        case Database::OpenFailure::Missing:
            return fail(DiaryProblem::Missing, db.lastError());
        case Database::OpenFailure::Locked:
            return fail(DiaryProblem::Locked, db.lastError());
        case Database::OpenFailure::NotWritable:
            return fail(DiaryProblem::NotWritable, db.lastError());
        // Only this failure is looked into further; every other one maps straight to a cause.
        case Database::OpenFailure::NotADatabase:
            break;
        default:
            return fail(DiaryProblem::Damaged, db.lastError());
        }
        // The engine cannot tell a wrong key from a damaged first page; the
        // file and the fingerprint of the last good open can.
        QFile file(path);
        // 512 bytes cover the start of the first page; an unreadable file gives an empty head.
        const QByteArray head = file.open(QIODevice::ReadOnly) ? file.read(512) : QByteArray();
        if (head.startsWith(QByteArrayLiteral("SQLite format 3")))
            return fail(DiaryProblem::Damaged, QStringLiteral("an unencrypted database, not a diary"));
        // An encrypted page is never all printable text.
        const bool text = std::all_of(head.cbegin(), head.cend(), [](char c) {
            return (c >= 0x20 && c < 0x7f) || c == '\n' || c == '\r' || c == '\t';
        });
        if (text)
            return fail(DiaryProblem::Damaged, QStringLiteral("a text file, not a diary"));
        // A digest matching the last good open means the same file and key, so a failure now is
        // damage; otherwise the key differs.
        if (!knownFingerprint.isEmpty())
            return fail(fingerprint(head.left(16), databaseKey) == knownFingerprint ? DiaryProblem::Damaged
                                                                            : DiaryProblem::WrongKey,
                        db.lastError());
        // Without a fingerprint, whole pages suggest an intact file under another key: 40960 bytes
        // gives WrongKey, 40000 gives Damaged.
        const bool pageSized = file.size() % 1024 == 0;
        return fail(pageSized ? DiaryProblem::WrongKey : DiaryProblem::Damaged, db.lastError());
    }
    // A file that opens but holds no diary (an empty or foreign database),
    // a newer one than this program knows, or a damaged one is refused,
    // not rebuilt.
    const int version = db.userVersion();
    // The version is tested before quick_check, so a newer diary is refused without anything else
    // being run on it.
    if (version > kSchemaVersion)
        return fail(DiaryProblem::NewerVersion, QStringLiteral("diary version %1").arg(version));
    QString damage;
    if (!db.quickCheck(&damage))
        return fail(DiaryProblem::Damaged, damage);
    // Version 0 means the file opened but is an empty or foreign database.
    if (version < 1)
        return fail(DiaryProblem::Damaged, QStringLiteral("not a diary (version %1)").arg(version));
    QString migrationError;
    switch (MigrateSchema(db, &migrationError)) {
    case MigrationResult::UpToDate:
    case MigrationResult::Migrated:
        break;
    case MigrationResult::TooNew:
        return fail(DiaryProblem::NewerVersion, migrationError);
    case MigrationResult::NotADiary:
    case MigrationResult::Failed:
        return fail(DiaryProblem::Damaged, migrationError);
    }
    // Without them the diary still reads correctly, only slower.
    if (!AddMissingIndexes(db))
        qWarning("chronoleaf.db: cannot add the missing indexes: %s", qPrintable(db.lastError()));
    return true;
}

QString DiaryInstaller::describe(DiaryProblem problem)
{
    switch (problem) {
    case DiaryProblem::None:
        return {};
    case DiaryProblem::Missing:
        return QCoreApplication::translate("DiaryInstaller", "the diary file is missing");
    case DiaryProblem::Locked:
        return QCoreApplication::translate("DiaryInstaller", "another running copy of ChronoLeaf holds the diary");
    case DiaryProblem::WrongKey:
        return QCoreApplication::translate("DiaryInstaller",
                                           "the diary does not open with this installation's key (wrong key)");
    case DiaryProblem::Damaged:
        return QCoreApplication::translate("DiaryInstaller", "the diary file is damaged");
    case DiaryProblem::NotWritable:
        return QCoreApplication::translate("DiaryInstaller", "the application folder or the diary file is not writable");
    case DiaryProblem::NewerVersion:
        return QCoreApplication::translate("DiaryInstaller", "the diary was written by a newer version of ChronoLeaf");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

QByteArray DiaryInstaller::readSalt(const QString &diaryPath)
{
    QFile file(diaryPath);
    // A file shorter than 16 bytes gives a shorter salt, for which fingerprint returns empty.
    return file.open(QIODevice::ReadOnly) ? file.read(16) : QByteArray();
}

QString DiaryInstaller::fingerprint(const QByteArray &salt, const QByteArray &databaseKey)
{
    // Empty for a short salt, so no fingerprint is made from too little of the file.
    if (salt.size() < 16)
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // A fixed label goes first, ahead of the key and the salt.
    hash.addData(QByteArrayLiteral("chronoleaf-diary-fingerprint"));
    hash.addData(databaseKey);
    hash.addData(salt);
    // 32 hex characters, the first 16 bytes of the SHA-256 digest.
    return QString::fromLatin1(hash.result().toHex().left(32));
}

bool DiaryInstaller::isFolderWritable(const QString &appFolder)
{
    // Opening creates the probe file; QTemporaryFile deletes it again when it goes out of scope.
    QTemporaryFile probe(WithTrailingSeparator(appFolder) + QStringLiteral(".write-test-XXXXXX"));
    return probe.open();
}

void DiaryInstaller::removeLeftovers(const QString &appFolder)
{
    // Staging folders sit beside the application folder, so its parent is scanned.
    const QString target = QDir::cleanPath(appFolder);
    QDir parent(QFileInfo(target).absolutePath());
    for (const QString &name : parent.entryList({kStagingPrefix + QStringLiteral("*")}, QDir::Dirs | QDir::Hidden))
        QDir(parent.filePath(name)).removeRecursively();
    DiaryBackup::removeLeftovers(appFolder);
}

bool DiaryInstaller::makePrivate(const QString &appFolder)
{
    bool ok = true;
    const QString diary = DatabasePath(appFolder);
    if (QFileInfo(diary).isFile())
        ok = MakePrivateFile(diary) && ok;
    for (const QString &folder : {RepositoryPath(appFolder), BackupsPath(appFolder)}) {
        if (QFileInfo(folder).isDir())
            ok = MakePrivateFolder(folder) && ok;
    }
    return ok;
}
