// The real Tallisk on a machine whose own name is in no hosts file or name service (a host name of its own, in a
// namespace of host names that the test makes for it; this machine's name is not touched), bare and under openbox: it
// is identified by that name at once, a walk-in's session unlocks it, and it is identified again after a restart of
// the server, which finds it bound. The message that its name does not resolve is shown once, over the lock screen,
// never a stack of them. Pictures go to <build>/screenshots/e2e-unresolved-*.
#include "tests/e2e/road/MainRoadFixture.h"

#include "tests/support/e2e/VirtualDisplay.h"

#include <QFile>

namespace road {

namespace {

class UnresolvedName : public MainRoadFixture, public ::testing::WithParamInterface<bool> {
public:
    static std::string name(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Openbox" : "Bare"; }

protected:
    static constexpr const char* HostName = "tallisk-nowhere";
    bool seedsTheTable() const override { return false; }
    void SetUp() override
    {
        MainRoadFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        if (!e2e::InstalledProgram::canNameAMachine())
            GTEST_SKIP() << "no namespace of host names can be made here";
        if (GetParam()) {
            serverManager = std::make_unique<e2e::WindowManager>(display.name());
            clientManager = std::make_unique<e2e::WindowManager>(clientDisplay.name());
            if (!serverManager->running() || !clientManager->running())
                GTEST_SKIP() << "openbox is not installed";
        }
    }
    QString suffix() const { return GetParam() ? QStringLiteral("-openbox.png") : QStringLiteral(".png"); }

    std::unique_ptr<e2e::WindowManager> serverManager, clientManager;
};

TEST_P(UnresolvedName, TheClientIsIdentifiedByItsNameAndUnlockedBySessions)
{
    server.addWorkstation(1, QStringLiteral("TALLISK-NOWHERE"), QStringLiteral("10.0.0.1"));
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn(freePicture));
    client.setHostName(QString::fromLatin1(HostName));
    ASSERT_NO_FATAL_FAILURE(startClient());
    ASSERT_TRUE(waitLocked()) << "no lock screen: " << client.said().toStdString();

    // The message, once, over the lock screen; answered.
    const std::optional<Window> told = xc.waitForFront(QStringLiteral("Tallisk"));
    ASSERT_TRUE(told) << "no message before the customer";
    ASSERT_TRUE(QTest::qWaitFor([&] { return xc.showsText(told->geometry); }, Wait));
    picture(xc, QStringLiteral("e2e-unresolved-message") + suffix());
    EXPECT_EQ(xc.windowsTitled(QStringLiteral("Tallisk")).size(), 1u);
    ASSERT_TRUE(xc.answer(QStringLiteral("Tallisk")));

    // A walk-in's session unlocks it: it was bound, and the operator is told nothing.
    ASSERT_NO_FATAL_FAILURE(openWalkIn());
    const bool unlocked = waitUnlocked();
    picture(x, QStringLiteral("e2e-unresolved-session-server") + suffix());
    picture(xc, QStringLiteral("e2e-unresolved-session-client") + suffix());
    ASSERT_TRUE(unlocked) << "the session did not unlock the workstation";
    EXPECT_FALSE(x.findWindow(QStringLiteral("Network")).has_value()) << "the operator was told to unlock it by hand";

    // The server started again: the client, locked without it, comes back, is bound again under its session and
    // takes the monitor's Lock; no second box.
    server.stop();
    ASSERT_TRUE(waitLocked()) << "the workstation did not lock itself";
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn(walkInPicture));
    ASSERT_TRUE(waitUnlocked()) << "the session was not handed back";
    ASSERT_NO_FATAL_FAILURE(command(PC1, Command::Lock));
    EXPECT_TRUE(waitLocked()) << "the monitor's Lock did not reach it";
    EXPECT_FALSE(x.findWindow(QStringLiteral("Network")).has_value()) << "the operator was told to lock it by hand";
    EXPECT_TRUE(xc.windowsTitled(QStringLiteral("Tallisk")).empty()) << "the message came again";
    picture(xc, QStringLiteral("e2e-unresolved-locked-after-the-restart") + suffix());
    QFile errors(server.dataPath() + "/Error.log");
    EXPECT_FALSE(errors.exists()) << (errors.open(QIODevice::ReadOnly) ? errors.readAll().toStdString() : "");
    EXPECT_EQ(client.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(Display, UnresolvedName, ::testing::Values(false, true), UnresolvedName::name);

} // namespace

} // namespace road
