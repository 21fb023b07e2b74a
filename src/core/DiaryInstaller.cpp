#include "DiaryInstaller.h"

#include "AppPaths.h"
#include "Database.h"
#include "PasswordHash.h"
#include "Schema.h"
#include "TextHelpers.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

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
    const QString insertFolder = QStringLiteral(
        "INSERT INTO Folders (FolderPK,FolderName,FolderParent,KeyPrefix,UserPK,FMEO,OpenPic,ClosePic) "
        "VALUES (?,?,?,?,-1,'N',?,?)");
    const QString insertTemplate = QStringLiteral(
        "INSERT INTO Templates (TempPK,UserPK,FolderPK,Description,Value1,Value2,EventIcon,FMEO,RemindDay,"
        "RemindRepeat,FileNamePath) VALUES (?,-1,?,?,'','',?,'N','0','0','')");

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
    return !QFileInfo::exists(QDir::cleanPath(appFolder));
}

bool DiaryInstaller::createDiary(Database &db, const QString &builtInPassword, QString *error)
{
    Transaction transaction(db);
    const QString hash = HashPassword(builtInPassword);
    const QDate today = QDate::currentDate();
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
    const QString target = QDir::cleanPath(appFolder);
    if (QFileInfo::exists(target)) {
        setError(error, QStringLiteral("application folder exists already"));
        return false;
    }
    const QString parent = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(parent)) {
        setError(error, QStringLiteral("cannot create %1").arg(parent));
        return false;
    }
    QTemporaryDir staging(parent + QStringLiteral("/.chronoleaf-install-XXXXXX"));
    if (!staging.isValid()) {
        setError(error, staging.errorString());
        return false;
    }
    if (!QDir(staging.path()).mkdir(QStringLiteral("Repository"))) {
        setError(error, QStringLiteral("cannot create the Repository folder"));
        return false;
    }
    {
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
    if (!QDir().rename(staging.path(), target)) {
        setError(error, QStringLiteral("cannot move the new folder into place"));
        return false;
    }
    staging.setAutoRemove(false);
    return true;
}

bool DiaryInstaller::openDiary(Database &db, const QString &appFolder, const QByteArray &databaseKey,
                               QString *error, bool *newerDiary)
{
    if (!db.open(DatabasePath(appFolder), databaseKey, Database::Mode::OpenExisting)) {
        setError(error, db.lastError());
        return false;
    }
    // A file that opens but holds no diary (an empty or foreign database)
    // or a newer one than this program knows is refused, not rebuilt; an
    // older one is migrated in one transaction.
    QString migrationError;
    const MigrationResult migration = MigrateSchema(db, &migrationError);
    if (migration == MigrationResult::UpToDate || migration == MigrationResult::Migrated) {
        // Without them the diary still reads correctly, only slower.
        if (!AddMissingIndexes(db))
            qWarning("chronoleaf.db: cannot add the missing indexes: %s", qPrintable(db.lastError()));
        return true;
    }
    setError(error, migrationError);
    if (newerDiary)
        *newerDiary = migration == MigrationResult::TooNew;
    db.close();
    return false;
}
