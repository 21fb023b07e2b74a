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
    // exists() follows links: a dangling link at that name counts as taken.
    const QFileInfo taken(target);
    if (taken.exists() || taken.isSymLink()) {
        result.error = tr("%1 already exists.").arg(QDir::toNativeSeparators(target));
        return result;
    }
    QFile in(sourcePath);
    if (!in.open(QIODevice::ReadOnly)) {
        result.error = in.errorString();
        return result;
    }
    // NewOnly refuses whatever appeared at the name meanwhile, so from here
    // on the file is this copy's own and only it is removed on a failure.
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        result.error = out.errorString();
        return result;
    }
    bool copied = true;
    while (copied && !in.atEnd()) {
        const QByteArray chunk = in.read(1 << 16);
        copied = !chunk.isEmpty() && out.write(chunk) == chunk.size();
    }
    copied = copied && out.flush();
    if (!copied) {
        result.error = out.error() != QFileDevice::NoError ? out.errorString() : in.errorString();
        out.close();
        out.remove(); // a partial copy is worth nothing
        return result;
    }
    out.close();
    result.ok = true;
    result.path = target;
    return result;
}
