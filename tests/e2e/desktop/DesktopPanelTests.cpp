// The Marlbeck executable on the desktop scripts/run-server makes, openbox with its panel (a task list and a system
// tray), worked through the X server's test extension as a person's hand works it: the tray button takes the counter
// into the panel's tray and its icon brings it back; the counter's task in the task list minimises it with its windows
// and brings them back. Where the desktop has no tray, the tray button leaves the counter where a person finds it
// again. Pictures of the screen go to <build>/screenshots/.
#include "tests/support/e2e/MainToolbar.h"
#include "tests/support/e2e/Panel.h"
#include "tests/support/e2e/ServerTest.h"

#include <QTest>

namespace {

using e2e::Wait;

const QString CounterTitle = QStringLiteral("Cordavel Server System");
const QString MonitorCaption = QStringLiteral("Workstation");
// The tray button at the right of the main window's tool bar, in the main window's pixels.
constexpr QPoint PanelTrayButton{719, 16};

class DesktopPanel : public e2e::ServerTest {
protected:
    void SetUp() override
    {
        e2e::ServerTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_NO_FATAL_FAILURE(startWindowManager(wm));
        server.addWorkstation(1, QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
    }

    void startPanel()
    {
        panel = std::make_unique<e2e::Panel>(display.name());
        ASSERT_TRUE(panel->running()) << "no panel on the desktop (scripts/install-deps installs tint2)";
    }
    void startCounter()
    {
        ASSERT_NO_FATAL_FAILURE(startServer());
        ASSERT_NO_FATAL_FAILURE(logIn(freePicture));
        ASSERT_TRUE(QTest::qWaitFor([&] { return bothShown(); }, Wait));
    }
    void pictureTheScreen(const QString& name)
    {
        QImage shown;
        EXPECT_TRUE(x.captureSettled(shown));
        saveScreenshot(shown, name);
    }
    bool bothShown() { return x.findWindow(CounterTitle) && x.findWindow(MonitorCaption); }
    bool bothGone() { return !x.findWindow(CounterTitle) && !x.findWindow(MonitorCaption); }
    void trayButton()
    {
        const std::optional<Window> main = x.findWindow(CounterTitle);
        ASSERT_TRUE(main) << "no main window";
        x.hardwareClick(main->geometry.topLeft() + PanelTrayButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return bothGone(); }, Wait))
            << "the main window or the monitor is still on the desktop";
    }

    std::unique_ptr<e2e::WindowManager> wm;
    std::unique_ptr<e2e::Panel> panel;
};

TEST_F(DesktopPanel, ThePanelTrayButtonAndTheTaskListTakeTheCounterAwayAndBringItBack)
{
    ASSERT_NO_FATAL_FAILURE(startPanel());
    ASSERT_NO_FATAL_FAILURE(startCounter());
    std::vector<QRect> icons;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(icons = panel->trayIcons()).empty(); }, Wait))
        << "no icon in the panel's tray";
    pictureTheScreen(QStringLiteral("e2e-desktop-panel-logged-in.png"));

    // The tray button, and a double click on the icon.
    ASSERT_NO_FATAL_FAILURE(trayButton());
    pictureTheScreen(QStringLiteral("e2e-desktop-panel-in-the-tray.png"));
    x.hardwareClick(icons.front().center());
    x.hardwareClick(icons.front().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return bothShown(); }, Wait)) << "the tray's icon brought nothing back";
    pictureTheScreen(QStringLiteral("e2e-desktop-panel-back-from-the-tray.png"));

    // The counter's task: a click on it while the counter is the active program minimises it with its monitor, the
    // next brings both back.
    const std::optional<Window> main = x.findWindow(CounterTitle);
    ASSERT_TRUE(main) << "no main window";
    const unsigned long client = x.clientOf(main->id, CounterTitle);
    QRect taskPlace;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(taskPlace = panel->task(client)).isEmpty(); }, Wait))
        << "the counter has no task in the task list; " << x.describe().toStdString();
    const QPoint task = taskPlace.center();
    // The counter is the active program while one of its windows holds the keyboard: its one task stands for all.
    const auto counterActive = [&] {
        const unsigned long focus = x.focusedWindow();
        for (const QString& title : {CounterTitle, MonitorCaption})
            if (const std::optional<Window> shown = x.findWindow(title); shown && focus == shown->id)
                return true;
        return false;
    };
    // The panel learns which window is active from the window manager, after the display: on a loaded machine a
    // click can come before it has, and activates what it takes for inactive. A person clicks once more.
    bool gone = false;
    for (int round = 0; round < 4 && !gone; ++round) {
        bool active = counterActive();
        for (int click = 0; click < 4 && !active; ++click) {
            x.hardwareClick(task);
            active = QTest::qWaitFor(counterActive, Wait / 4);
        }
        ASSERT_TRUE(active) << "its task does not activate the counter; " << x.describe().toStdString();
        x.hardwareClick(task);
        gone = QTest::qWaitFor([&] { return bothGone(); }, Wait / 4);
    }
    ASSERT_TRUE(gone) << "the task list minimised nothing; its task at (" << task.x() << ", " << task.y() << "); "
                      << x.describe().toStdString();
    pictureTheScreen(QStringLiteral("e2e-desktop-panel-minimised.png"));
    x.hardwareClick(panel->task(client).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return bothShown(); }, Wait)) << "the task list brought nothing back";
    EXPECT_EQ(server.state(), QProcess::Running);
}

// Openbox alone has no tray, and no task list that would bring a minimised window back: the tray button leaves the
// counter and its monitor where they are.
TEST_F(DesktopPanel, WithoutATrayTheTrayButtonLeavesTheCounterOnTheScreen)
{
    ASSERT_NO_FATAL_FAILURE(startCounter());
    const std::optional<Window> main = x.findWindow(CounterTitle);
    ASSERT_TRUE(main);
    x.hardwareClick(main->geometry.topLeft() + PanelTrayButton);
    // The counter takes the next choice of its tool bar, handled after the tray button's: it is still there.
    ASSERT_TRUE(e2e::openFromMenu(x, main->id, 4, QStringLiteral("Stock")))
        << "the counter left the screen; " << x.describe().toStdString();
    EXPECT_TRUE(bothShown()) << x.describe().toStdString();
    pictureTheScreen(QStringLiteral("e2e-desktop-no-tray-button.png"));
    EXPECT_EQ(server.state(), QProcess::Running);
}

} // namespace
