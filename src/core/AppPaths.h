#pragma once

#include <QString>

// The application folder: $CHRONOLEAF_HOME when set, else the per-user data
// folder; always ending in the separator.
QString ApplicationFolder();
// Appends the separator unless the folder already ends with one.
QString WithTrailingSeparator(const QString &folder);
QString DatabasePath(const QString &appFolder);
QString RepositoryPath(const QString &appFolder);
// Automatic backups and the diaries a restore replaced.
QString BackupsPath(const QString &appFolder);
