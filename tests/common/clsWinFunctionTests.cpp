/*
 * Calls the system helper for ending sessions, naming the machine, blocking keys, raising windows,
 * copying files and waiting, and checks what reaches the services below it. Doubles stand in for
 * those services and record the calls or supply the answers; a double works while it is in scope,
 * so each is made before the helper call it serves. The session test and the last copy test use
 * the real service, the first with its command runner replaced. The error handler logs and shows,
 * so that a traced error would be noticed.
 */
#include "common/clsWinFunction.h"

#include "common/clsError.h"
#include "platform/runtime/Prompts.h"

#include "tests/support/FakeClock.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/RecordingSystem.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/EnvGuard.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

using namespace common;
using platform::system::SessionEnd;

namespace {

using testing_support::EnvGuard;

class WinHelperTest : public ::testing::Test {
protected:
    testing_support::ProgramFolder folder;
    testing_support::ScriptedPrompts prompts;

    void SetUp() override
    {
        ReleaseErrorHandler();
        ErrorHandler().setTraceMode(LogAndShow);
        ErrorHandler().setErrorPath(folder.file("Data/Error.log"));
    }
    void TearDown() override
    {
        ReleaseErrorHandler();
        setErrorLogPathValue(QString());
    }
};

// The real session service with its command runner replaced, so that nothing is ever started.
class GuardedSession : public platform::system::Session {
public:
    // Installs itself for as long as it lives, so it must be in scope around the ExitWindows
    // calls; the destructor takes it out again.
    GuardedSession() { platform::system::installSession(this); }
    ~GuardedSession() override { platform::system::installSession(nullptr); }
    QList<QStringList> ran;

protected:
    // Called only if the session decides to run a command. It notes the command and answers true,
    // as a successful run would.
    bool run(const QStringList& command) override
    {
        ran << command;
        return true;
    }
};

} // namespace

TEST_F(WinHelperTest, ExitWindowsReachesTheFourSessionEnds)
{
    testing_support::RecordingSession session;
    // 0 logs off, 1 shuts down, 2 restarts and 4 logs off by force; the list below has the same
    // order.
    for (int flags : {0, 1, 2, 4})
        WinHelper().ExitWindows(flags);
    EXPECT_EQ(session.ends, QList<SessionEnd>({SessionEnd::LogOff, SessionEnd::ShutDown, SessionEnd::Restart,
                                               SessionEnd::ForcedLogOff}));
}

TEST_F(WinHelperTest, UnderCiTheRealSessionEndOnlyReports)
{
    GuardedSession session;
    {
        EnvGuard ci("CI", QByteArray("true"));
        // With the dry-run variable unset, CI alone has to hold the command back. Both guards end
        // with the block, so the second call runs under the usual test environment.
        EnvGuard dry("CAFE_DRY_RUN", std::nullopt);
        WinHelper().ExitWindows(2);
        // The report names the command that would have run, which tells a restart from a shutdown
        // without starting either.
        EXPECT_TRUE(session.lastReport().contains("systemctl reboot")) << session.lastReport().toStdString();
    }
    WinHelper().ExitWindows(1); // and with CAFE_DRY_RUN=1, as every test runs
    EXPECT_TRUE(session.lastReport().contains("systemctl poweroff")) << session.lastReport().toStdString();
    // Covers both calls: neither got as far as the command runner.
    EXPECT_TRUE(session.ran.isEmpty());
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST_F(WinHelperTest, MachineNameAndAddress)
{
    testing_support::FakeHost host;
    // Blanks on both sides, to be trimmed before the name is returned or looked up.
    host.name = "  CAFE-PC07 ";
    host.resolved = {"192.168.1.20", "10.0.0.5"};
    EXPECT_EQ(WinHelper().MachineName(), "CAFE-PC07");
    EXPECT_EQ(host.lookedUp.last(), "CAFE-PC07");       // resolved without the blanks
    EXPECT_EQ(WinHelper().MachineIP(), "192.168.1.20"); // several addresses: the first only

    host.resolved = {"127.0.1.1"}; // Debian's entry for the host name
    host.local = {"127.0.0.1", "10.0.0.5"};
    EXPECT_EQ(WinHelper().MachineIP(), "10.0.0.5");
    EXPECT_TRUE(prompts.shown().isEmpty());
}

// A name that does not resolve is the machine's name all the same, without an address; a name that cannot be told is
// none. Neither lookup shows anything: what they found wrong is shown when asked, each text once.
TEST_F(WinHelperTest, AnUnresolvableNameIsKeptAndWhatWentWrongIsShownOnce)
{
    testing_support::FakeHost host;
    // The host still has its name, TESTPC, but no address for it.
    host.resolved.clear();
    for (int asked = 0; asked < 3; ++asked) {
        EXPECT_EQ(WinHelper().MachineName(), "TESTPC");
        EXPECT_EQ(WinHelper().MachineIP(), "");
        // In the first round nothing has been shown yet; from the second on there is the one box
        // from the first ShowNotice, and repeated failures with the same text add none.
        EXPECT_EQ(prompts.messages().size(), asked == 0 ? 0 : 1); // the lookups show nothing themselves
        WinHelper().ShowNotice();
    }
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].prompt, "Winsock.dll is not responding.");
    EXPECT_EQ(prompts.messages()[0].style, platform::Msg::OKOnly);

    prompts.clear();
    host.name.clear();
    // Now the name itself cannot be had; the number turns up in the notice text.
    host.nameError = 22;
    EXPECT_EQ(WinHelper().MachineName(), "");
    EXPECT_EQ(WinHelper().MachineIP(), "");
    WinHelper().ShowNotice();
    WinHelper().ShowNotice(); // nothing new looked up: nothing more to show
    // A new lookup that fails in the same way: its text was already shown, so the count below
    // stays at 1.
    EXPECT_EQ(WinHelper().MachineName(), "");
    WinHelper().ShowNotice();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].prompt, "Windows Sockets error 22");

    // A name that resolves again leaves nothing to show.
    prompts.clear();
    host.name = QStringLiteral("CAFE-PC07");
    host.resolved = {QStringLiteral("192.168.1.20")};
    // This lookup succeeds, so ShowNotice has nothing left to say.
    EXPECT_EQ(WinHelper().MachineIP(), "192.168.1.20");
    WinHelper().ShowNotice();
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_TRUE(folder.read("Data/Error.log").isEmpty()); // shown, not traced
}

TEST_F(WinHelperTest, KeysWindowsFilesAndWaiting)
{
    testing_support::RecordingKeyboard keyboard;
    WinHelper().DisabledCtrlAltDel(true);
    EXPECT_TRUE(keyboard.systemKeysBlocked());
    WinHelper().DisabledCtrlAltDel(false);
    // One call for each switch, in order, so blocking is not repeated or undone on the way.
    EXPECT_EQ(keyboard.calls, QList<bool>({true, false}));
    EXPECT_FALSE(keyboard.systemKeysBlocked());

    testing_support::RecordingWindowStack stack;
    QWidget window;
    WinHelper().OnTopMost(&window);
    ASSERT_EQ(stack.onTop.size(), 1);
    EXPECT_EQ(stack.onTop[0], &window);

    testing_support::RecordingFiles files;
    // Backslashes become slashes before the file service sees the paths; the drive letter and the
    // closing slash, which marks a folder as target, are kept.
    WinHelper().CopyFile("C:\\Cafe\\Data\\Corda.ini", "C:\\Cafe\\Backup\\");
    ASSERT_EQ(files.copies.size(), 1);
    EXPECT_EQ(files.copies[0], qMakePair(QString("C:/Cafe/Data/Corda.ini"), QString("C:/Cafe/Backup/")));

    testing_support::FakeClock clock;
    const platform::Date before = clock.now();
    WinHelper().Delay(1000);
    EXPECT_EQ(clock.sleeps(), 1);
    // Serials count days, so the difference times 86400 is in seconds: a delay of 1000 ms gives
    // 1.0. The tolerance takes up the rounding of a day fraction.
    EXPECT_NEAR((clock.now().serial() - before.serial()) * 86400.0, 1.0, 1e-6);
}

TEST_F(WinHelperTest, CopyFileThroughTheRealService)
{
    folder.write("Data/Corda.ini", "[Policies]\r\n");
    // No recording double is made here, so the copy really happens, again from paths with
    // backslashes.
    WinHelper().CopyFile(folder.path() + "\\Data\\Corda.ini", folder.path() + "\\Corda.bak");
    EXPECT_EQ(folder.read("Corda.bak"), "[Policies]\r\n");
}
