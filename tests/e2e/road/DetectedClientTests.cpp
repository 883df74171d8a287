// The real Tallisk on this machine, whose name the server's table does not have, with the automatic detection on: it
// is listed in the "NEW PC" window, added there, and given a walk-in's session at once, with no restart of the server
// between: the session unlocks it. Pictures of the window and of both screens go to <build>/screenshots/e2e-detected-*.
#include "tests/e2e/road/MainRoadFixture.h"

#include <QFile>

namespace road {

namespace {

class DetectedClient : public MainRoadFixture {
protected:
    // The table knows only another machine, as PC1: the client's machine comes through the detection.
    bool seedsTheTable() const override { return false; }
};

TEST_F(DetectedClient, AddedFromTheNewPCWindowItTakesASessionAtOnce)
{
    server.addWorkstation(1, QStringLiteral("OTHERPC"), QStringLiteral("10.0.0.9"));
    ASSERT_TRUE(
        server.setOption(QStringLiteral("Setting Options"), QStringLiteral("AutoDetect"), QStringLiteral("True")));
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn(freePicture));
    ASSERT_NO_FATAL_FAILURE(startClient());
    ASSERT_TRUE(waitLocked()) << "no lock screen: " << client.said().toStdString();

    const std::optional<Window> detect = x.waitForWindow(QStringLiteral("NEW PC"));
    ASSERT_TRUE(detect) << "the client was not detected";
    e2e::ServerTest::picture(*detect, QStringLiteral("e2e-detected-new-pc.png"));
    ASSERT_TRUE(x.clickUntil(detect->id, e2e::configuration::AddNewPC,
                             [&] { return x.findWindow(QStringLiteral("Add...")).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Add...")));
    ASSERT_TRUE(x.waitForGone(QStringLiteral("NEW PC")));
    const QString machine = common::WinHelper().MachineName();
    ASSERT_TRUE(waitForQuery("SELECT Caption FROM [SETTING Workstation] WHERE ID = 2", machine.toUpper()));

    // At once, on its icon beside PC1's: the walk-in's session unlocks it, and no message says it is not connected.
    ASSERT_NO_FATAL_FAILURE(openWalkIn(PC2));
    const bool unlocked = waitUnlocked();
    picture(x, QStringLiteral("e2e-detected-session-server.png"));
    picture(xc, QStringLiteral("e2e-detected-session-client.png"));
    ASSERT_TRUE(unlocked) << "the session did not unlock the workstation";
    EXPECT_FALSE(x.findWindow(QStringLiteral("Network")).has_value()) << "the operator was told to unlock it by hand";
    EXPECT_FALSE(QFile::exists(server.dataPath() + "/Error.log"));
    EXPECT_EQ(client.state(), QProcess::Running);
}

} // namespace

} // namespace road
