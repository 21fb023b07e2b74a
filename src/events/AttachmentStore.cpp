/*
 * Copies a source file into the application folder's repository under a name built from a date, a
 * time and the file's own name. The copy is written to a ".part" file opened NewOnly, in 1 MiB
 * chunks with an optional progress check after each. It is renamed to its final name only after a
 * successful flush, and each failure records its reason in CopyResult.error.
 */
#include "AttachmentStore.h"

#include "AppPaths.h"
#include "FilePrivacy.h"
#include "TextHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The class is not a QObject, so this wrapper gives its strings the translation context
// "AttachmentStore".
QString tr(const char *text)
{
    return QCoreApplication::translate("AttachmentStore", text);
}

} // namespace

QString AttachmentStore::fileNameOfPath(const QString &path)
{
    // Whichever separator comes last wins, so mixed paths work: "C:\docs/a\report.doc" gives
    // "report.doc", and a name with neither separator comes back whole.
    const qsizetype slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return slash < 0 ? path : path.mid(slash + 1);
}

QString AttachmentStore::repositoryFileName(int year, int month, int day, const QTime &clock,
                                            const QString &sourcePath)
{
    return DayKeyText(year, month, day) + clock.toString(QStringLiteral("HHmmss")) + fileNameOfPath(sourcePath);
}

AttachmentStore::CopyResult AttachmentStore::copyIntoRepository(const QString &appFolder, const QString &sourcePath,
                                                                int year, int month, int day, const QTime &clock,
                                                                const Progress &progress)
{
    CopyResult result;
    const QFileInfo source(sourcePath);
    if (!source.isFile()) {
        result.error = tr("The file does not exist.");
        return result;
    }
    const QString folder = RepositoryPath(appFolder);
    if (!MakePrivateFolder(folder)) {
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
    QFile out(target + QStringLiteral(".part"));
    const auto failWith = [&](const QString &error) {
        result.error = error;
        out.close();
        out.remove(); // a partial copy is worth nothing
        return result;
    };
    // NewOnly refuses whatever lies at the temporary name, so the file
    // removed on a failure is always this copy's own; the rename never
    // replaces a file at the copy's name either.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        result.error = out.errorString();
        return result;
    }
    const qint64 total = in.size();
    qint64 done = 0;
    // Left uninitialised because only the bytes actually read are ever written out.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 read = in.read(buffer.data(), buffer.size());
        if (read < 0)
            return failWith(in.errorString());
        if (read == 0)
            break;
        if (out.write(buffer.constData(), read) != read)
            return failWith(out.errorString());
        done += read;
        // Called once per chunk, so a 3.5 MiB file reports at 1, 2, 3 and 3.5 MiB. An empty file
        // reads 0 at once, never calls it, and yields an empty copy.
        if (progress && !progress(done, total))
            return failWith(tr("The copy was cancelled."));
    }
    // Flushing before close makes a late write error fail the copy instead of being lost at close.
    if (!out.flush())
        return failWith(out.errorString());
    out.close();
    // QFile::rename does not replace an existing file, so a file that appeared at target after the
    // check makes this fail, and the .part is removed.
    if (!out.rename(target))
        return failWith(out.errorString());
    result.ok = true;
    result.path = target;
    return result;
}
