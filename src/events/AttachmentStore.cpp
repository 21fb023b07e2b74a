#include "AttachmentStore.h"

#include "AppPaths.h"
#include "TextHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("AttachmentStore", text);
}

} // namespace

QString AttachmentStore::fileNameOfPath(const QString &path)
{
    const qsizetype slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return slash < 0 ? path : path.mid(slash + 1);
}

QString AttachmentStore::repositoryFileName(int year, int month, int day, const QTime &clock,
                                            const QString &sourcePath)
{
    return DayKeyText(year, month, day) + clock.toString(QStringLiteral("HHmmss")) + fileNameOfPath(sourcePath);
}

AttachmentStore::CopyResult AttachmentStore::copyIntoRepository(const QString &appFolder, const QString &sourcePath,
                                                                int year, int month, int day, const QTime &clock)
{
    CopyResult result;
    const QFileInfo source(sourcePath);
    if (!source.isFile()) {
        result.error = tr("The file does not exist.");
        return result;
    }
    const QString folder = RepositoryPath(appFolder);
    if (!QDir().mkpath(folder)) {
        result.error = tr("The folder %1 could not be made.").arg(QDir::toNativeSeparators(folder));
        return result;
    }
    const QString target = folder + repositoryFileName(year, month, day, clock, sourcePath);
    if (QFileInfo::exists(target)) {
        result.error = tr("%1 already exists.").arg(QDir::toNativeSeparators(target));
        return result;
    }
    QFile file(sourcePath);
    if (!file.copy(target)) {
        result.error = file.errorString();
        QFile::remove(target); // a partial copy is worth nothing
        return result;
    }
    result.ok = true;
    result.path = target;
    return result;
}
