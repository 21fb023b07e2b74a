#pragma once

class Database;

// The diary's tables. The version is kept in PRAGMA user_version so that
// later versions of the program can migrate older files.
constexpr int kSchemaVersion = 1;

bool CreateSchema(Database &db);
