/*
 * Builds the program's folder and file paths from an application folder that can be overridden,
 * each folder ending in '/'.
 */
#include "AppPaths.h"

#include <QStandardPaths>

QString WithTrailingSeparator(const QString &folder)
{
    // Whitespace is trimmed first, so " /data " becomes "/data/".
    const QString trimmed = folder.trimmed();
    return trimmed.endsWith(QLatin1Char('/')) ? trimmed : trimmed + QLatin1Char('/');
}

QString ApplicationFolder()
{
    // A blank or whitespace-only CHRONOLEAF_HOME counts as unset and falls back to the per-user
    // data location.
    const QString home = qEnvironmentVariable("CHRONOLEAF_HOME").trimmed();
    if (!home.isEmpty())
        return WithTrailingSeparator(home);
    return WithTrailingSeparator(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString DatabasePath(const QString &appFolder)
{
    return WithTrailingSeparator(appFolder) + QStringLiteral("ZarkMon.sym");
}

QString RepositoryPath(const QString &appFolder)
{
    return WithTrailingSeparator(appFolder) + QStringLiteral("Repository/");
}

QString BackupsPath(const QString &appFolder)
{
    return WithTrailingSeparator(appFolder) + QStringLiteral("Backups/");
}
