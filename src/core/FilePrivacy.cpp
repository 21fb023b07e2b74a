/*
 * Gives files and folders owner-only permissions, creating them when they are missing, and tests
 * whether any group or other permission bit is set.
 */
#include "FilePrivacy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// Folders also need the owner's execute bit, so the owner can enter them.
constexpr QFileDevice::Permissions kOwnerFolder = kOwnerFile | QFileDevice::ExeOwner;
// These are all the group and other bits; a path with any of them set is not private.
constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
    | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
} // namespace

bool MakePrivateFile(const QString &path)
{
    QFileInfo info(path);
    if (!info.exists()) {
        if (!QDir().mkpath(info.absolutePath()))
            return false;
        QFile file(path);
        // NewOnly together with the permission argument creates the file with owner-only rights
        // from the start. If creation fails because the file now exists, its rights are narrowed
        // anyway.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerFile))
            return QFileInfo::exists(path) && QFile::setPermissions(path, kOwnerFile);
    }
    return QFile::setPermissions(path, kOwnerFile);
}

bool MakePrivateFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        return false;
    return QFile::setPermissions(path, kOwnerFolder);
}

bool IsPrivate(const QString &path)
{
    // A missing path counts as not private.
    return QFileInfo::exists(path) && (QFileInfo(path).permissions() & kOthers) == 0;
}
