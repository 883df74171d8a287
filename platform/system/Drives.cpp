/*
 * Maps paths with a drive letter and backslashes to paths of this machine and copies files between
 * them. localPath asks the current Drives service for the medium on each drive A path, and
 * FileCopy sends both its paths through localPath before handing the copy to files().
 */
#include "platform/system/Drives.h"

#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include "platform/system/Services.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace platform::system {

namespace {
Drives* g_installed = nullptr;

QString userName()
{
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? QDir::home().dirName() : user;
}
} // namespace

QString Drives::removableMedium()
{
    QStringList mountPoints;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady())
            mountPoints << volume.rootPath();
    return firstUserMedium(mountPoints, userName());
}

Drives& drives()
{
    static Drives real;
    return g_installed ? *g_installed : real;
}

void installDrives(Drives* service)
{
    // Only the pointer is kept, so the service must outlive its installation.
    g_installed = service;
}

QString firstUserMedium(const QStringList& mountPoints, const QString& user)
{
    if (user.isEmpty())
        return QString();
    const QStringList folders = {QStringLiteral("/media/%1").arg(user), QStringLiteral("/run/media/%1").arg(user)};
    for (const QString& point : mountPoints) {
        // A trailing slash would make path() return the folder itself instead of its parent.
        const QString clean = QDir::cleanPath(point);
        // The parent must match exactly: for user ann, /media/ann/STICK qualifies, but /media/ann
        // and /media/ann/STICK/sub do not.
        if (folders.contains(QFileInfo(clean).path()))
            return clean;
    }
    return QString();
}

QString localPath(const QString& path)
{
    if (path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].toUpper() == QLatin1Char('A')) {
        const QString medium = drives().removableMedium();
        if (medium.isEmpty())
            Error::raise(ErrNo::DiskNotReady);
        // Dropping the leading slash keeps the name relative; QDir::filePath would return an
        // absolute one without the medium.
        return QDir(medium).filePath(
            nativePath(path.mid(2)).section(QLatin1Char('/'), 0, -1, QString::SectionSkipEmpty));
    }
    return nativePath(path);
}

void FileCopy(const QString& source, const QString& destination)
{
    const QString from = localPath(source);
    if (!QFileInfo(from).isFile())
        Error::raise(ErrNo::FileNotFound);
    if (!files().copy(from, localPath(destination)))
        Error::raise(ErrNo::PathFileAccessError);
}

} // namespace platform::system
