#pragma once

class Database;

// The diary's tables. The version is kept in PRAGMA user_version so that
// later versions of the program can migrate older files.
constexpr int kSchemaVersion = 1;

bool CreateSchema(Database &db);

// Indexes that later versions added without changing any table. Created
// when missing, at every open, so that older diaries gain them too.
bool AddMissingIndexes(Database &db);
