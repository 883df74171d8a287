/*
 * Exercises the session, window, keyboard, host, pointer, file copy and single-instance services,
 * mostly against real widgets, files and the host's own name. Ending the session is the exception:
 * a subclass records the commands instead of starting them, so both the dry run and the real path
 * can be walked. Environment variables are set through guards scoped to a block, because the
 * session's decisions and its session id come from them. Window tests first wait until the window
 * is exposed or active, since they then look at state that depends on the window system.
 */
#include "platform/system/Services.h"
#include "platform/system/WindowServices.h"

#include "tests/support/ProgramFolder.h"
#include "tests/support/EnvGuard.h"

#include <QCursor>
#include <QDialog>
#include <QHostInfo>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <optional>

using namespace platform::system;

namespace {

using testing_support::EnvGuard;

// The real session service with its command runner replaced: whatever the test does, nothing is started.
class GuardedSession : public Session {
public:
    // Left empty, the decision stays with Session and so with the environment; a value overrides
    // it.
    std::optional<bool> forcedDryRun;
    QList<QStringList> ran;

    bool dryRun() const override { return forcedDryRun ? *forcedDryRun : Session::dryRun(); }

protected:
    // Takes the place of the step that would start a process. It returns true so that end() sees a
    // command that succeeded, and keeps the commands in call order.
    bool run(const QStringList& command) override
    {
        ran << command;
        return true;
    }
};

} // namespace

TEST(SessionTest, DryRunWheneverCiIsSetOrCafeDryRunIsOn)
{
    struct Case {
        // nullopt leaves the variable unset, which is not the same as empty: an empty CI still
        // means a dry run.
        std::optional<QByteArray> ci, dry;
        bool expected;
    };
    const Case cases[] = {
        {std::nullopt, QByteArray("1"), true},   {QByteArray("true"), std::nullopt, true},
        {QByteArray(""), std::nullopt, true},    {QByteArray("false"), QByteArray("0"), true}, // CI set at all
        {std::nullopt, QByteArray("yes"), true}, {std::nullopt, QByteArray("0"), false},
        {std::nullopt, std::nullopt, false},
    };
    Session real;
    for (const Case& c : cases) {
        // One Session serves all cases, so dryRun() has to look at the environment on each call
        // and not once at construction. Both guards must be in place before it is asked.
        EnvGuard ci("CI", c.ci);
        EnvGuard dry("CAFE_DRY_RUN", c.dry);
        EXPECT_EQ(real.dryRun(), c.expected) << "CI=" << c.ci.value_or("<unset>").constData()
                                             << " CAFE_DRY_RUN=" << c.dry.value_or("<unset>").constData();
    }
}

TEST(SessionTest, DryRunOnlyReportsEachWayOfEnding)
{
    // The tests run with CAFE_DRY_RUN=1: the real decision, not a forced one.
    GuardedSession session;
    ASSERT_TRUE(session.dryRun());
    const struct {
        SessionEnd how;
        const char* command;
    } cases[] = {{SessionEnd::LogOff, "loginctl terminate-session"},
                 {SessionEnd::ShutDown, "systemctl poweroff"},
                 {SessionEnd::Restart, "systemctl reboot"},
                 {SessionEnd::ForcedLogOff, "loginctl kill-session"}};
    // A dry run counts as success: end() returns true and the command it would have used appears
    // in the report.
    for (const auto& c : cases) {
        EXPECT_TRUE(session.end(c.how));
        EXPECT_TRUE(session.lastReport().startsWith("Dry run: ")) << session.lastReport().toStdString();
        EXPECT_TRUE(session.lastReport().contains(c.command)) << session.lastReport().toStdString();
    }
    // The override was never reached, so a dry run stops before run().
    EXPECT_TRUE(session.ran.isEmpty());
}

TEST(SessionTest, OutsideADryRunTheCommandsEndThisSession)
{
    GuardedSession session;
    // Must come before the first end(), or the environment would decide and nothing would be
    // recorded.
    session.forcedDryRun = false;
    {
        // Both ways of logging off name the session from this variable, hence c7 in the first two
        // expected commands.
        EnvGuard id("XDG_SESSION_ID", QByteArray("c7"));
        session.end(SessionEnd::LogOff);
        session.end(SessionEnd::ForcedLogOff);
    }
    {
        // With no session id the command falls back to the word auto.
        EnvGuard id("XDG_SESSION_ID", std::nullopt);
        session.end(SessionEnd::LogOff);
    }
    session.end(SessionEnd::ShutDown);
    session.end(SessionEnd::Restart);
    const QList<QStringList> expected = {
        {"loginctl", "terminate-session", "c7"},
        {"loginctl", "kill-session", "c7", "--signal=SIGKILL"},
        {"loginctl", "terminate-session", "auto"},
        {"systemctl", "poweroff"},
        {"systemctl", "reboot"},
    };
    EXPECT_EQ(session.ran, expected);
    // Only a dry run leaves a report.
    EXPECT_TRUE(session.lastReport().isEmpty());
}

TEST(WindowStackTest, KeepsAWindowOnTopWhereItIs)
{
    QWidget window;
    auto* label = new QLabel("x", &window);
    window.setGeometry(100, 120, 300, 200);
    window.show();
    // windowHandle() is null until the native window exists, and the geometry is compared only
    // once the window is up.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect before = window.geometry();

    WindowStack().keepOnTop(label); // a control's window is its top-level window
    // The native window and the widget must agree on the flag. Changing the flags through
    // QWidget::setWindowFlags hides a shown window, which is why visibility and geometry are
    // checked as well.
    EXPECT_TRUE(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), before);
    WindowStack().keepOnTop(nullptr); // nothing to do

    QWidget later; // not shown yet: it comes up on top
    WindowStack().keepOnTop(&later);
    EXPECT_TRUE(later.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(later.isVisible());
}

TEST(WindowStackTest, AModalDialogStaysOpen)
{
    QDialog dialog;
    bool visibleAfter = false;
    // exec() blocks, so the check is queued first and runs inside the dialog's own event loop.
    // Hiding a modal dialog would end that loop. visibleAfter has to be taken before accept(),
    // which hides the dialog itself.
    QTimer::singleShot(0, &dialog, [&] {
        WindowStack().keepOnTop(&dialog);
        visibleAfter = dialog.isVisible();
        dialog.accept();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(visibleAfter);
}

TEST(KeyboardTest, BlockAndReleaseWithoutAnX11Display)
{
    Keyboard keyboard;
    keyboard.blockSystemKeys(true);
    EXPECT_TRUE(keyboard.systemKeysBlocked());
    keyboard.blockSystemKeys(true); // again: still one set of grabs
    // Blocking is a state and not a count: one release undoes two calls to block.
    keyboard.blockSystemKeys(false);
    EXPECT_FALSE(keyboard.systemKeysBlocked());
}

TEST(HostTest, FirstAddressThatIsNotALoopback)
{
    const struct {
        QStringList resolved, local;
        QString expected;
    } cases[] = {
        {{"192.168.1.20", "10.0.0.5"}, {"10.0.0.5"}, "192.168.1.20"},           // several: the first only
        {{"127.0.1.1"}, {"127.0.0.1", "10.0.0.5", "192.168.1.20"}, "10.0.0.5"}, // Debian's name entry
        {{"127.0.1.1"}, {"127.0.0.1"}, "127.0.1.1"},                            // no network at all
        {{}, {"10.0.0.5"}, "10.0.0.5"},
        {{}, {}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(firstNonLoopbackIPv4(c.resolved, c.local), c.expected) << c.resolved.join(',').toStdString();
}

TEST(HostTest, RealNameAndAddresses)
{
    Host host;
    // Starts at a value other than 0, so the check below proves that hostName() wrote to it.
    int error = -1;
    EXPECT_EQ(host.hostName(&error), QHostInfo::localHostName());
    EXPECT_EQ(error, 0);
    EXPECT_EQ(host.addressesOf("127.0.0.1"), QStringList{"127.0.0.1"});
    EXPECT_TRUE(host.addressesOf("").isEmpty());
    for (const QString& a : host.localAddresses())
        EXPECT_EQ(a.count('.'), 3) << a.toStdString(); // IPv4 only
}

TEST(DesktopTest, PointerWindowUnderItAndActiveWindow)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel("label", &window);
    layout->addWidget(label);
    window.setGeometry(50, 60, 200, 100);
    window.show();
    window.activateWindow();
    // Activation is asynchronous; without the wait activeWindow() could still report another
    // window or none.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    Desktop desktop;
    // The pointer and windowAt() work in screen coordinates, so the label's centre is mapped
    // first.
    const QPoint onLabel = label->mapToGlobal(label->rect().center());
    QCursor::setPos(onLabel);
    EXPECT_EQ(desktop.cursorPos(), onLabel);
    EXPECT_EQ(desktop.windowAt(onLabel), label); // the innermost window, not its parent
    EXPECT_EQ(desktop.activeWindow(), &window);
}

TEST(FilesTest, CopiesReplacesAndCopiesIntoAFolder)
{
    testing_support::ProgramFolder folder;
    folder.write("a.txt", "first");
    Files files;
    EXPECT_TRUE(files.copy(folder.file("a.txt"), folder.file("b.txt")));
    EXPECT_EQ(folder.read("b.txt"), "first");

    // The new content differs from the old, so a target left as it was would show.
    folder.write("a.txt", "second");
    EXPECT_TRUE(files.copy(folder.file("a.txt"), folder.file("b.txt")));
    EXPECT_EQ(folder.read("b.txt"), "second");

    // A target that is a folder receives the file under its source name.
    EXPECT_TRUE(files.copy(folder.file("a.txt"), folder.file("Data")));
    EXPECT_EQ(folder.read("Data/a.txt"), "second");

    // Copying a file onto itself succeeds and keeps its content; clearing the target first would
    // destroy the source.
    EXPECT_TRUE(files.copy(folder.file("a.txt"), folder.file("a.txt")));
    EXPECT_EQ(folder.read("a.txt"), "second");
}

TEST(FilesTest, AFailedCopyLeavesTheTargetAlone)
{
    testing_support::ProgramFolder folder;
    folder.write("b.txt", "kept");
    Files files;
    // The source has to prove readable before the target is touched, or b.txt would be lost.
    EXPECT_FALSE(files.copy(folder.file("missing.txt"), folder.file("b.txt")));
    EXPECT_FALSE(files.copy(folder.file("Data"), folder.file("b.txt"))); // a folder is not a file
    EXPECT_EQ(folder.read("b.txt"), "kept");
    folder.write("a.txt", "x");
    // Missing folders on the way to the target are not created.
    EXPECT_FALSE(files.copy(folder.file("a.txt"), folder.file("no/such/folder/b.txt")));
}

TEST(InstanceTest, OneInstanceAndTheSecondStartActivatesIt)
{
    // A fresh key for each run keeps the test apart from other instances on the same machine.
    const QString key = "test-" + QUuid::createUuid().toString(QUuid::Id128);
    Instance first, second;
    int activations = 0;
    first.setActivationHandler([&] { ++activations; });

    EXPECT_FALSE(second.activateRunning(key)); // nobody runs yet
    ASSERT_TRUE(first.claim(key));
    EXPECT_TRUE(first.claim(key)); // it holds it already
    EXPECT_FALSE(second.claim(key));

    EXPECT_TRUE(second.activateRunning(key));
    // activateRunning() may return before the first instance has handled the request, so the event
    // loop runs until the handler has been called, for at most five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return activations == 1; }, 5000));

    // Releasing frees the key for the other instance, and the former holder is then refused like
    // anyone else.
    first.release();
    EXPECT_TRUE(second.claim(key));
    EXPECT_FALSE(first.claim(key));
    second.release();
}
