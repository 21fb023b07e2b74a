#pragma once

#include <QString>

// Files and folders that hold the diary or its key are readable by their
// owner only (0600 / 0700), whatever the umask says.

// Creates the file empty when missing (never readable by others, not even
// for a moment), else narrows its permissions.
bool MakePrivateFile(const QString &path);
// Creates the folder when missing, then narrows its permissions.
bool MakePrivateFolder(const QString &path);
// True when neither the group nor others may read, write or enter it.
bool IsPrivate(const QString &path);
