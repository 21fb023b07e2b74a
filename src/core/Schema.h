#pragma once

class Database;

#include <QString>

// The diary's tables. The version is kept in PRAGMA user_version so that
// later versions of the program can migrate older files.
//
// Version 2 gives every event a stable UID and a last-modified stamp (what
// calendar exchange and synchronisation key on), and the rule field of the
// "k-th weekday" repetition kinds (OF_Ordinal on events, OrdinalCount on
// day-highlight rules).
constexpr int kSchemaVersion = 2;

// Builds the current schema in an empty database: the first version's
// tables, then every migration, so a new diary and a migrated one are the
// same.
bool CreateSchema(Database &db);

enum class MigrationResult {
    UpToDate,  // already the current version
    Migrated,  // brought up to the current version
    NotADiary, // no version at all (an empty or foreign database)
    TooNew,    // made by a newer program; left untouched
    Failed,    // a step failed; everything was rolled back
};

// Brings an open diary up to kSchemaVersion inside one transaction: either
// every step is applied and the version raised, or nothing changes.
MigrationResult MigrateSchema(Database &db, QString *error = nullptr);

// Indexes that later versions added without changing any table. Created
// when missing, at every open, so that older diaries gain them too.
bool AddMissingIndexes(Database &db);

// A stored row's days in advance of its reminder as SQL: the number the
// text starts with, 0..31, as the editor reads it (SQLite's reading of a
// number agrees with the program's for every text the program writes). The reminder index is
// made on this expression, and only a query that spells it the same way
// can seek on it.
extern const char kRemindAdvanceSql[];
