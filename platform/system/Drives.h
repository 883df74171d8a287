#pragma once

#include <QString>
#include <QStringList>

namespace platform::system {

// The drive letters of the system's paths. Drive A, the diskette, stands for a removable medium: the first one
// mounted for the user (a folder under /media/<user>/ or /run/media/<user>/).
class Drives {
public:
    virtual ~Drives() = default;
    // The folder of the medium that stands for drive A; empty when none is mounted.
    virtual QString removableMedium();
};

// The program-wide service; tests install their own (not owned) to point drive A at a folder, nullptr restores
// the real one.
Drives& drives();
void installDrives(Drives* service);

// Of the mount points, in mount order, the first that is a medium mounted for the user: a folder directly under
// /media/<user>/ or /run/media/<user>/. Empty when there is none.
QString firstUserMedium(const QStringList& mountPoints, const QString& user);

// A path of the system as a path here: "A:\NAME" lies on the removable medium (error 71, disk not ready, when
// none is mounted); any other path has its backslashes turned into slashes.
QString localPath(const QString& path);

// The runtime's file copy: the target is replaced, written whole or not at all. Error 53 when the source is
// missing, 71 when the target's drive has no medium, 75 when the copy cannot be made.
void FileCopy(const QString& source, const QString& destination);

} // namespace platform::system
