#pragma once

#include <QString>

class Database;

// Copies in the Repository folder belong to the events (and templates) that
// name them. Once nothing names a copy any more it is removed; a file
// outside the folder, or one that any row still names, is never touched.
class RepositoryCopies
{
public:
    // True when `path` names an entry directly inside appFolder's
    // Repository folder.
    static bool isInRepository(const QString &appFolder, const QString &path);

    // Removes `path` when it is a copy in the Repository folder that no
    // event or template names. A copy still named, or any other file, stays.
    // When the rows cannot be read the copy stays as well, and false tells
    // so; a removal that fails also gives false.
    static bool removeIfUnused(Database &db, const QString &appFolder, const QString &path);
};
