// Drive A as a removable medium mounted for the user, and the file copy onto it.
#include "platform/runtime/Error.h"
#include "platform/system/Drives.h"
#include "tests/support/FakeDrives.h"
#include "tests/support/ErrorOf.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sys = platform::system;

namespace {

using testing_support::errorOf;

// The helper returns void because ASSERT_TRUE needs that. A failed open is reported as a fatal
// failure, but it ends only this helper and the calling test goes on. The file closes when f goes
// out of scope, so the bytes are on disk once the call returns.
void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened reads as empty, so comparing with non-empty bytes also catches a
// missing file.
QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(DrivesTest, DriveAIsTheFirstMediumMountedForTheUser)
{
    struct Case {
        QStringList mounts;
        const char* medium;
    };
    // A match lies exactly one folder below /media/ann or /run/media/ann. In the third case
    // /media/ann is too shallow, /media/ann/a/b too deep, and the others belong elsewhere. The
    // last case drops the trailing slash.
    const Case cases[] = {
        {{"/", "/home", "/media/ann/USB STICK", "/run/media/ann/CARD"}, "/media/ann/USB STICK"},
        {{"/", "/run/media/ann/CARD", "/media/ann/USB STICK"}, "/run/media/ann/CARD"}, // mount order counts
        {{"/", "/media/bob/DISK", "/media/ann", "/media/ann/a/b", "/mnt/ann/X"}, ""},  // not the user's media
        {{"/media/ann/DISK/"}, "/media/ann/DISK"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sys::firstUserMedium(c.mounts, QStringLiteral("ann")), QString::fromLatin1(c.medium))
            << c.mounts.join(',').toStdString();
    // Without a user name nothing matches, even with a medium mounted.
    EXPECT_EQ(sys::firstUserMedium({"/media/ann/DISK"}, QString()), QString());
}

TEST(DrivesTest, APathOnDriveALiesOnTheMediumAndWithoutOneTheDiskIsNotReady)
{
    testing_support::FakeDrives drives;
    EXPECT_EQ(errorOf([] { sys::localPath(QStringLiteral("A:\\CLIENT.INF")); }), platform::ErrNo::DiskNotReady);
    drives.medium = QStringLiteral("/media/ann/STICK");
    EXPECT_EQ(sys::localPath(QStringLiteral("A:\\CLIENT.INF")), QStringLiteral("/media/ann/STICK/CLIENT.INF"));
    // The drive letter matches in either case, while the rest of the path keeps its spelling.
    EXPECT_EQ(sys::localPath(QStringLiteral("a:\\Sub\\x.txt")), QStringLiteral("/media/ann/STICK/Sub/x.txt"));
    // A path without a drive letter needs no medium; only its backslashes are turned.
    EXPECT_EQ(sys::localPath(QStringLiteral("/opt/Client\\Data\\Client.inf")),
              QStringLiteral("/opt/Client/Data/Client.inf"));
}

TEST(DrivesTest, FileCopyReplacesTheTargetAndNamesEachFailure)
{
    QTemporaryDir program, medium;
    testing_support::FakeDrives drives;
    const QString source = program.filePath(QStringLiteral("Client.inf"));
    write(source, "[Server]\r\nPort=3114\r\n");

    EXPECT_EQ(errorOf([&] { sys::FileCopy(source, QStringLiteral("A:\\CLIENT.INF")); }), platform::ErrNo::DiskNotReady);
    drives.medium = medium.path();
    // The target exists with other content, so the copy has to replace it.
    write(medium.filePath(QStringLiteral("CLIENT.INF")), "old");
    EXPECT_EQ(errorOf([&] { sys::FileCopy(source, QStringLiteral("A:\\CLIENT.INF")); }), 0);
    EXPECT_EQ(read(medium.filePath(QStringLiteral("CLIENT.INF"))), QByteArray("[Server]\r\nPort=3114\r\n"));

    EXPECT_EQ(errorOf([&] { sys::FileCopy(source + "x", QStringLiteral("A:\\CLIENT.INF")); }),
              platform::ErrNo::FileNotFound);
    // A medium is set this time, but its folder does not exist, so the error comes from the target
    // path and not from the drive.
    drives.medium = medium.filePath(QStringLiteral("gone"));
    EXPECT_EQ(errorOf([&] { sys::FileCopy(source, QStringLiteral("A:\\CLIENT.INF")); }),
              platform::ErrNo::PathFileAccessError);
}

} // namespace
