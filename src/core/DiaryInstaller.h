#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class Database;

// First-run set-up of the application folder and opening of the diary.
class DiaryInstaller
{
public:
    // The folder is installed only when it does not exist at all; an
    // existing folder is never touched.
    static bool needsInstall(const QString &appFolder);

    // Writes further starter files (the picture set) into the new folder.
    using StarterFiles = std::function<bool(const QString &folder, QString *error)>;

    // Builds the whole folder (Repository/, the encrypted database with the
    // schema, the built-in user and the starter template tree, and whatever
    // starterFiles writes) beside the target and moves it into place in one
    // step, so an interrupted first run leaves nothing half-made behind.
    static bool install(const QString &appFolder, const QByteArray &databaseKey, const QString &builtInPassword,
                        QString *error = nullptr, const StarterFiles &starterFiles = {});

    // Opens the diary exclusively and checks that it is one: a wrong key, a
    // damaged or foreign file, or a lock held by another process fail. A
    // diary of an older version is migrated; one made by a newer program
    // is refused untouched and reported through `newerDiary`.
    static bool openDiary(Database &db, const QString &appFolder, const QByteArray &databaseKey,
                          QString *error = nullptr, bool *newerDiary = nullptr);

    // Fills a new, empty database (used by install and by tests).
    static bool createDiary(Database &db, const QString &builtInPassword, QString *error = nullptr);

    static QString builtInUserName() { return QStringLiteral("Default User"); }
};
