// The Marlbeck executable on the desktop scripts/run-server makes, openbox with its panel, worked through the X
// server's test extension: the counter is one task in the panel's task list, the main window's, whatever windows it
// has open (data windows, the monitor, its dialogs and message boxes), and the windows it has to keep from the
// operator after a configuration are reached by no task. Pictures of the screen go to <build>/screenshots/.
#include "tests/support/e2e/MainToolbar.h"
#include "tests/support/e2e/Panel.h"
#include "tests/support/e2e/ServerTest.h"
#include "tests/support/e2e/ServerWindows.h"

#include <QTest>

namespace {

using e2e::Wait;

const QString CounterTask = QStringLiteral("Cordavel Server System");

class TaskList : public e2e::ServerTest {
protected:
    void SetUp() override
    {
        e2e::ServerTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_NO_FATAL_FAILURE(startWindowManager(wm));
        panel = std::make_unique<e2e::Panel>(display.name());
        ASSERT_TRUE(panel->running()) << "no panel on the desktop (scripts/install-deps installs tint2)";
        server.addWorkstation(1, QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
        server.addWorkstation(2, QStringLiteral("WS2"), QStringLiteral("10.0.0.2"));
    }

    // The windows named stand on the desktop, managed by the window manager, and the panel lists one task of the
    // counter's: the main window's.
    void expectTheCounterAsOneTask(const QStringList& shown)
    {
        for (const QString& title : shown)
            EXPECT_TRUE(x.managedTitles().contains(title)) << title.toStdString() << " is not on the desktop";
        EXPECT_EQ(panel->taskTitles().join(QStringLiteral(" | ")).toStdString(), CounterTask.toStdString())
            << x.describe().toStdString();
    }

    void pictureTheScreen(const QString& name)
    {
        QImage shown;
        EXPECT_TRUE(x.captureSettled(shown));
        saveScreenshot(shown, name);
    }

    std::unique_ptr<e2e::WindowManager> wm;
    std::unique_ptr<e2e::Panel> panel;
};

// Every kind of window the counter opens, up together: the data windows, the monitor and what it opens, a message
// box, the cashier's settlement and its payment.
TEST_F(TaskList, TheCounterIsOneTaskWhateverWindowsItHasOpen)
{
    ASSERT_TRUE(server.setOption(QStringLiteral("Debug"), QStringLiteral("EnableDebugger"), QStringLiteral("True")));
    ASSERT_TRUE(server.writeRecovery("[Status]\r\n1=|3|12/12/2026 9:05:07 AM|12:00:00 AM||0||\r\n"));
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn(walkInPicture));
    ASSERT_NO_FATAL_FAILURE(expectTheCounterAsOneTask({CounterTask, QStringLiteral("Workstation")}));

    // Two data windows, then the monitor in front of them again.
    ASSERT_TRUE(e2e::openFromTheMainWindow(x, 4, QStringLiteral("Stock")));
    ASSERT_TRUE(e2e::openFromTheMainWindow(x, 5, QStringLiteral("Member")));
    ASSERT_TRUE((monitor = e2e::openFromTheMainWindow(x, 3, QStringLiteral("Workstation"))));
    // The legend, the find dialog and the object viewer from the monitor.
    x.click(monitor->id, QPoint(12, 11));
    ASSERT_TRUE(x.waitForWindow(QStringLiteral("LEGEND")));
    ASSERT_TRUE(x.clickToFocus(monitor->id, PC2));
    x.hardwareKeys(QStringLiteral("ctrl+g"));
    ASSERT_TRUE(opened(QStringLiteral("Internal Debugger")));
    ASSERT_TRUE(x.clickToFocus(monitor->id, PC2));
    x.hardwareKeys(QStringLiteral("ctrl+f"));
    ASSERT_TRUE(opened(QStringLiteral("Find PC...")));
    x.hardwareKeys(QStringLiteral("Escape"));
    ASSERT_TRUE(x.waitForGone(QStringLiteral("Find PC...")));
    ASSERT_TRUE(x.clickToFocus(monitor->id, PC2));
    x.hardwareKeys(QStringLiteral("ctrl+f"));
    ASSERT_TRUE(opened(QStringLiteral("Find PC...")));
    ASSERT_NO_FATAL_FAILURE(
        expectTheCounterAsOneTask({QStringLiteral("Stock"), QStringLiteral("Member"), QStringLiteral("LEGEND"),
                                   QStringLiteral("Internal Debugger"), QStringLiteral("Find PC...")}));
    x.hardwareKeys(QStringLiteral("Escape"));
    ASSERT_TRUE(x.waitForGone(QStringLiteral("Find PC...")));

    // PC1 logged out: the question, then its settlement and the payment.
    ASSERT_NO_FATAL_FAILURE(runAction("0", [&] { return x.findWindow(QStringLiteral("LOG OUT")).has_value(); }));
    ASSERT_TRUE(opened(QStringLiteral("LOG OUT")));
    ASSERT_NO_FATAL_FAILURE(expectTheCounterAsOneTask({QStringLiteral("LOG OUT"), QStringLiteral("Workstation Menu")}));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("LOG OUT")));
    ASSERT_TRUE(opened(QStringLiteral("Cashier")));
    x.hardwareKeys(QStringLiteral("Return"));
    ASSERT_TRUE(opened(QStringLiteral("TOTAL :")));
    ASSERT_NO_FATAL_FAILURE(expectTheCounterAsOneTask({QStringLiteral("Cashier"), QStringLiteral("TOTAL :")}));
    pictureTheScreen(QStringLiteral("e2e-desktop-task-list-one-task.png"));
    EXPECT_EQ(server.state(), QProcess::Running);
}

// After the restart question of the configuration is answered Yes, every menu stays locked until the restart: no task
// of the panel, no restore of the counter through its task and no turn of the window manager's Alt+Tab brings back a
// window of another menu, the monitor the configuration stood over included.
TEST_F(TaskList, NoTaskAndNoTurnOfTheWindowManagerPassesTheConfigurationsLock)
{
    using namespace e2e::configuration;
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn(freePicture));
    std::optional<Window> config = e2e::openFromTheMainWindow(x, 7, QStringLiteral("PC Configuration"), 1);
    ASSERT_TRUE(config);
    ASSERT_TRUE(
        x.clickUntil(config->id, AddButton, [&] { return x.findWindow(QStringLiteral("Configuration")).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Configuration")));
    const std::optional<Window> entry = opened(QStringLiteral("PC Configuration"));
    ASSERT_TRUE(entry);
    x.click(entry->id, CancelButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return x.windowsTitled(QStringLiteral("PC Configuration")).size() == 1; }, Wait));
    ASSERT_TRUE((config = opened(QStringLiteral("PC Configuration"))));

    // The configuration stays in sight over the main window, whatever the operator turns to, and the monitor it
    // stood over is not on the desktop.
    const auto configurationInFront = [&](const std::string& after) {
        QImage settled;
        x.captureSettled(settled);
        EXPECT_FALSE(x.findWindow(QStringLiteral("Workstation")))
            << after << ": the monitor is back; " << x.describe().toStdString();
        const std::optional<Window> shown = x.findWindow(QStringLiteral("PC Configuration"));
        ASSERT_TRUE(shown) << after << ": " << x.describe().toStdString();
        const std::optional<Window> top = x.windowAt(shown->geometry.center());
        EXPECT_TRUE(top && top->id == shown->id) << after << ": " << x.describe().toStdString();
    };
    const QStringList tasks = panel->taskTitles();
    pictureTheScreen(QStringLiteral("e2e-desktop-task-list-locked.png"));
    for (const QString& title : tasks) {
        const std::optional<Window> w = x.findWindow(title);
        ASSERT_TRUE(w) << title.toStdString();
        const QRect task = panel->task(x.clientOf(w->id, title));
        ASSERT_FALSE(task.isEmpty()) << title.toStdString();
        x.hardwareClick(task.center());
        // A click on the task of the active program minimises it: the next brings it back.
        if (QTest::qWaitFor([&] { return !x.findWindow(QStringLiteral("PC Configuration")); }, Wait / 8)) {
            x.hardwareClick(task.center());
            ASSERT_TRUE(x.waitForWindow(QStringLiteral("PC Configuration")));
        }
        configurationInFront("a click on the task " + title.toStdString());
    }
    // Alt held through one turn of Tab, two, three: the window manager's turn ends as Alt is let go, once it holds
    // the keyboard for the turn.
    for (int turns = 1; turns <= 3; ++turns) {
        ASSERT_TRUE(x.waitForKeyboardFree());
        x.hardwareHold(QStringLiteral("alt"), true);
        for (int turn = 0; turn < turns; ++turn)
            x.hardwareKeys(QStringLiteral("Tab"));
        (void)QTest::qWaitFor([&] { return !x.waitForKeyboardFree(0); }, Wait / 4);
        x.hardwareHold(QStringLiteral("alt"), false);
        configurationInFront(std::to_string(turns) + " turns of Alt+Tab");
    }
    EXPECT_EQ(server.state(), QProcess::Running);
}

} // namespace
