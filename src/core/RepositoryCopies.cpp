/*
 * Decides whether a path is an entry directly inside the Repository folder, and deletes such a
 * copy only after counting that no DailyEvents or Templates row names it. isInRepository is the
 * gate that removeIfUnused passes first; any path it rejects is left alone and reported as
 * success.
 */
#include "RepositoryCopies.h"

#include "AppPaths.h"
#include "Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool RepositoryCopies::isInRepository(const QString &appFolder, const QString &path)
{
    // Trimmed here because the count query compares against TRIM(FileNamePath), so both sides
    // match the same way.
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty() || !QDir::isAbsolutePath(trimmed))
        return false;
    // cleanPath folds "..", so "Repository/../x" is not taken for a copy.
    const QFileInfo entry(QDir::cleanPath(trimmed));
    // absolutePath() is the entry's parent folder, so only direct children match:
    // "<Repository>/a.txt" counts, "<Repository>/sub/a.txt" does not.
    return entry.absolutePath() == QDir::cleanPath(RepositoryPath(appFolder));
}

bool RepositoryCopies::removeIfUnused(Database &db, const QString &appFolder, const QString &path)
{
    const QString trimmed = path.trimmed();
    if (!isInRepository(appFolder, trimmed))
        return true;
    const QFileInfo entry(trimmed);
    // exists() follows links; a dangling link is an entry all the same.
    if (!entry.exists() && !entry.isSymLink())
        return true;
    // A folder in the Repository is never removed.
    if (entry.isDir())
        return true;
    bool ok = false;
    // One query sums both tables' counts, so a copy shared by an event and a template stays while
    // either still names it.
    const QVariant uses = db.selectValue(
        QStringLiteral("SELECT (SELECT COUNT(*) FROM DailyEvents WHERE TRIM(FileNamePath) = ?) "
                       "+ (SELECT COUNT(*) FROM Templates WHERE TRIM(FileNamePath) = ?)"),
        {trimmed, trimmed}, &ok);
    // An unreadable count keeps the file and reports false.
    if (!ok)
        return false;
    if (uses.toLongLong() > 0)
        return true;
    return QFile::remove(trimmed);
}
