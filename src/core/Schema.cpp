#include "Schema.h"

#include "Database.h"

#include <QString>

#include <iterator>

namespace {

// The first version's tables, exactly as that version made them.
bool createVersion1(Database &db)
{
    // Events are stored in the order the month grid reads them (user, day),
    // so a month is a handful of neighbouring pages however large the diary
    // grows; the event key stays unique through its own index. Positions
    // may be missing, so they are sorted per month, not part of the key.
    // Column types follow the stored data: "number" columns are INTEGER (so
    // a number sent as quoted text is still stored as a number), text and
    // flags are TEXT. Every FMEO flag defaults to 'N'.
    static const char *const script = R"SQL(
CREATE TABLE DailyEvents (
    EventPK INTEGER NOT NULL,
    UserPK INTEGER NOT NULL,
    YYYYMMDD INTEGER NOT NULL,
    PositionValue INTEGER,
    Description TEXT,
    Value1 TEXT,
    Value2 TEXT,
    EventIcon INTEGER,
    FMEO TEXT DEFAULT 'N',
    TemplatePK INTEGER DEFAULT 0,
    FileNamePath TEXT,
    RemindDay TEXT,
    RemindRepeat TEXT,
    RemindCheck TEXT,
    RemindCriteria TEXT,
    REPEAT_Day INTEGER,
    OF_Day INTEGER,
    OF_NameDay INTEGER,
    OF_Week INTEGER,
    OF_Month INTEGER,
    OF_Year INTEGER,
    PRIMARY KEY (UserPK, YYYYMMDD, EventPK)
) WITHOUT ROWID;
CREATE UNIQUE INDEX DailyEventsByKey ON DailyEvents (EventPK);

CREATE TABLE Templates (
    TempPK INTEGER PRIMARY KEY,
    UserPK INTEGER NOT NULL,
    FolderPK INTEGER,
    Description TEXT,
    Value1 TEXT,
    Value2 TEXT,
    EventIcon INTEGER,
    FMEO TEXT DEFAULT 'N',
    RemindDay TEXT,
    RemindRepeat TEXT,
    FileNamePath TEXT
);

CREATE TABLE Folders (
    FolderPK INTEGER PRIMARY KEY,
    FolderName TEXT,
    FolderParent INTEGER NOT NULL DEFAULT 0,
    KeyPrefix TEXT,
    UserPK INTEGER NOT NULL,
    FMEO TEXT DEFAULT 'N',
    OpenPic TEXT,
    ClosePic TEXT
);
CREATE INDEX FoldersByParent ON Folders (FolderParent, UserPK, KeyPrefix, FolderName);

CREATE TABLE UserData (
    UserPK INTEGER PRIMARY KEY,
    UserFullName TEXT,
    UserName TEXT,
    UserPass TEXT,
    FMEOPass TEXT,
    CreateDate INTEGER,
    UQuestion TEXT,
    UAnswer TEXT
);

CREATE TABLE CalSetup (
    CalSetupPK INTEGER PRIMARY KEY,
    UserPK INTEGER NOT NULL,
    CalSetupName TEXT DEFAULT 'New Calendar scheme',
    Priority INTEGER,
    Applied TEXT DEFAULT 'N',
    FMEO TEXT DEFAULT 'N'
);
CREATE INDEX CalSetupByUser ON CalSetup (UserPK, Applied, Priority);

CREATE TABLE CalEntry (
    CalEntryPK INTEGER PRIMARY KEY,
    CalSetupPK INTEGER NOT NULL,
    NameDay INTEGER,
    DayCount INTEGER,
    WeekCount INTEGER,
    MonthCount INTEGER,
    YearCount INTEGER,
    Description TEXT,
    ColorSpec INTEGER,
    BkColorSpec INTEGER,
    IncExec INTEGER,
    RepeatDay INTEGER,
    ComboList INTEGER,
    YYYYMMDD TEXT,
    EntryPriority INTEGER DEFAULT 0
);
CREATE INDEX CalEntryBySetup ON CalEntry (CalSetupPK, EntryPriority);
)SQL";
    return db.executeScript(QString::fromUtf8(script));
}

// Version 1 -> 2. Existing events get a UID and a stamp of the migration
// time. Two triggers keep both up to date whatever writes an event: an
// insert without a UID gets one (and a stamp), and an update that does not
// set the stamp itself moves it to the time of the change; an import that
// copies another calendar's stamp sets it explicitly and keeps it.
const char *const kToVersion2 = R"SQL(
ALTER TABLE DailyEvents ADD COLUMN EventUID TEXT;
ALTER TABLE DailyEvents ADD COLUMN LastModified INTEGER;
ALTER TABLE DailyEvents ADD COLUMN OF_Ordinal INTEGER;
ALTER TABLE CalEntry ADD COLUMN OrdinalCount INTEGER DEFAULT 0;
UPDATE DailyEvents SET EventUID = lower(hex(randomblob(16))) || '@chronoleaf' WHERE EventUID IS NULL;
UPDATE DailyEvents SET LastModified = CAST(strftime('%s','now') AS INTEGER) WHERE LastModified IS NULL;
CREATE UNIQUE INDEX DailyEventsByUID ON DailyEvents (UserPK, EventUID);
CREATE TRIGGER DailyEventsStamped AFTER INSERT ON DailyEvents
WHEN NEW.EventUID IS NULL OR NEW.LastModified IS NULL
BEGIN
    UPDATE DailyEvents
    SET EventUID = COALESCE(NEW.EventUID, lower(hex(randomblob(16))) || '@chronoleaf'),
        LastModified = COALESCE(NEW.LastModified, CAST(strftime('%s','now') AS INTEGER))
    WHERE EventPK = NEW.EventPK;
END;
CREATE TRIGGER DailyEventsTouched AFTER UPDATE ON DailyEvents
WHEN NEW.LastModified IS OLD.LastModified AND OLD.EventUID IS NOT NULL
BEGIN
    UPDATE DailyEvents SET LastModified = CAST(strftime('%s','now') AS INTEGER) WHERE EventPK = NEW.EventPK;
END;
)SQL";

// Migration i takes version i + 1 to version i + 2.
const char *const kMigrations[] = {kToVersion2};
static_assert(std::size(kMigrations) == kSchemaVersion - 1);

bool setVersion(Database &db, int version)
{
    return db.executeScript(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

bool migrateFrom(Database &db, int version)
{
    for (int v = version; v < kSchemaVersion; ++v) {
        if (!db.executeScript(QString::fromUtf8(kMigrations[v - 1])) || !setVersion(db, v + 1))
            return false;
    }
    return true;
}

} // namespace

bool CreateSchema(Database &db)
{
    Transaction transaction(db);
    return transaction.isActive() && createVersion1(db) && setVersion(db, 1) && migrateFrom(db, 1)
        && AddMissingIndexes(db) && transaction.commit();
}

MigrationResult MigrateSchema(Database &db, QString *error)
{
    auto fail = [&db, error](MigrationResult result, const QString &text) {
        if (error)
            *error = text.isEmpty() ? db.lastError() : text;
        return result;
    };
    int version = 0;
    {
        Statement read(db, QStringLiteral("PRAGMA user_version"));
        if (!read.next())
            return fail(MigrationResult::Failed, read.error());
        version = read.integer(0);
    }
    if (version == kSchemaVersion)
        return MigrationResult::UpToDate;
    if (version < 1)
        return fail(MigrationResult::NotADiary, QStringLiteral("not a diary (version %1)").arg(version));
    if (version > kSchemaVersion)
        return fail(MigrationResult::TooNew,
                    QStringLiteral("diary version %1 is newer than this program's %2").arg(version).arg(kSchemaVersion));

    Transaction transaction(db);
    if (!transaction.isActive() || !migrateFrom(db, version) || !transaction.commit())
        return fail(MigrationResult::Failed, QString());
    return MigrationResult::Migrated;
}

const char kRemindAdvanceSql[] = "MIN(MAX(IFNULL(CAST(RemindDay AS INTEGER), 0), 0), 31)";

bool AddMissingIndexes(Database &db)
{
    // The reminder scan reads only events whose reminder is ticked. Their
    // rows lie scattered over all of a user's pages; these two small
    // indexes hold everything the scan reads, texts included, so it reads
    // a few neighbouring pages instead of decrypting the whole user (and
    // one random page per due event).
    //
    // Rules tied to dates are keyed by the days in advance and by the day
    // of the month and the weekday they ask for (0 for any), so that for
    // each of the 32 dates a reminder can look at, the scan seeks straight
    // to the rules that can fall on it. Interval rules can fall on any date
    // and are all read.
    //
    // Queries must name the conditions (RemindCheck = '1', the REPEAT_Day
    // test) literally for SQLite to use an index; every column a query
    // reads is in the index as it is, or this SQLite version would still
    // visit the table for it. An index keeps the columns it was made with,
    // so when the scan reads a new column the index gets a new name and the
    // old one goes.
    const QString script = QStringLiteral(R"SQL(
DROP INDEX IF EXISTS DailyEventsReminderRows;
DROP INDEX IF EXISTS DailyEventsReminderRules;
CREATE INDEX IF NOT EXISTS DailyEventsReminderDates ON DailyEvents (
    UserPK, %1, IFNULL(OF_Day, 0), IFNULL(OF_NameDay, 0), OF_Day, OF_NameDay, OF_Week, OF_Month, OF_Year,
    OF_Ordinal, YYYYMMDD, EventPK, FMEO, EventIcon, RemindDay, REPEAT_Day, RemindCheck, Description
) WHERE RemindCheck = '1' AND REPEAT_Day = 0;
CREATE INDEX IF NOT EXISTS DailyEventsReminderIntervals ON DailyEvents (
    UserPK, REPEAT_Day, YYYYMMDD, EventPK, FMEO, EventIcon, RemindDay, RemindCheck, Description, Value1, Value2
) WHERE RemindCheck = '1' AND REPEAT_Day > 0;
)SQL").arg(QLatin1String(kRemindAdvanceSql));
    return db.executeScript(script);
}
