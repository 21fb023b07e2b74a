/*
 * Runs the command-line backup. It rejects a blank file name and refuses a folder that holds no
 * diary. It then opens the diary through the same start-up path the program uses and has
 * DiaryBackup write a snapshot with the settings' key. Problems go to standard error, and on
 * success the written path goes to standard output.
 */
#include "BackupCommand.h"

#include "AppPaths.h"
#include "Database.h"
#include "DiaryBackup.h"
#include "DiaryInstaller.h"
#include "DiaryStartup.h"
#include "SettingsStore.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

int RunBackupCommand(SettingsStore &settings, const QString &file)
{
    const QString appFolder = ApplicationFolder();
    // A blank or whitespace-only name is a usage error with exit code 2, reported before anything
    // on disk is touched.
    if (file.trimmed().isEmpty()) {
        std::fputs("chronoleaf: --backup needs the name of the file to write\n", stderr);
        return 2;
    }
    // This check comes first so that a folder without a diary is reported rather than handed to
    // OpenOrInstallDiary below.
    if (DiaryInstaller::needsInstall(appFolder)) {
        std::fprintf(stderr, "chronoleaf: there is no diary in %s\n", qPrintable(QDir::toNativeSeparators(appFolder)));
        return 1;
    }
    Database db;
    const DiaryStartupResult opened = OpenOrInstallDiary(db, settings, appFolder);
    if (!opened.ok) {
        ReportDiaryProblem(appFolder, opened);
        return 1;
    }
    // The path is made absolute so the success line and any error name the same file, whatever the
    // working directory.
    const QString target = QFileInfo(file).absoluteFilePath();
    QString error;
    if (!DiaryBackup::write(db, target, settings.databaseKey(), &error)) {
        std::fprintf(stderr, "chronoleaf: the backup could not be written to %s: %s\n",
                     qPrintable(QDir::toNativeSeparators(target)), qPrintable(error));
        return 1;
    }
    std::fprintf(stdout, "%s\n", qPrintable(QDir::toNativeSeparators(target)));
    return 0;
}
