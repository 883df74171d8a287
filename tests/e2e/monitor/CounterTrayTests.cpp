// The Marlbeck executable on a desktop with a system tray (openbox and a tray strip of our own), worked through the
// X server's test extension as an operator's hand works it: the tray button takes the main window and the monitor
// into the tray, a double click on the tray icon brings both back, and a right click opens the tray's menu, whose
// first entry brings them back too; the same where the tray starts after the server (a desktop's panel that comes up
// late). Pictures of the screen go to <build>/screenshots/.
#include "tests/support/e2e/ServerTest.h"
#include "tests/support/e2e/SystemTray.h"

#include "tests/support/Screenshots.h"

#include <QTest>

namespace {

using e2e::Wait;

const QString MainTitle = QStringLiteral("Cordavel Server System");
const QString MonitorTitle = QStringLiteral("Workstation");
// The tray button at the right of the main window's tool bar, in the main window's pixels.
constexpr QPoint TrayButton{719, 16};

enum class TrayStarts { BeforeTheServer, AfterTheLogIn };

class CounterTray : public e2e::ServerTest, public ::testing::WithParamInterface<TrayStarts> {
protected:
    void startTray()
    {
        tray = std::make_unique<e2e::SystemTray>(display.name());
        ASSERT_TRUE(tray->running()) << "the display has no tray of ours";
    }
    void pictureTheScreen(const QString& name)
    {
        QImage shown;
        EXPECT_TRUE(x.captureSettled(shown));
        const QString when = GetParam() == TrayStarts::BeforeTheServer ? "first" : "late";
        EXPECT_TRUE(shown.save(testing_support::screenshotFolder() + "/e2e-tray-" + when + "-" + name + ".png"));
    }
    std::optional<QRect> trayIcon()
    {
        const std::vector<QRect> icons = tray->icons();
        return icons.empty() ? std::nullopt : std::optional<QRect>(icons.front());
    }
    // The topmost window at the monitor's middle is the monitor's own, its first icon drawn. It is looked for anew:
    // the window manager frames it once it has appeared.
    bool monitorInFront()
    {
        monitor = x.findWindow(MonitorTitle);
        const std::optional<Window> top = monitor ? x.windowAt(monitor->geometry.center()) : std::nullopt;
        return top && top->id == monitor->id && freePicture(x.colourAt(*monitor, PC1Screen));
    }
    bool bothShown() { return x.findWindow(MainTitle) && x.findWindow(MonitorTitle); }
    bool bothGone() { return !x.findWindow(MainTitle) && !x.findWindow(MonitorTitle); }
    void toTheTray()
    {
        const std::optional<Window> main = x.findWindow(MainTitle);
        ASSERT_TRUE(main) << "no main window";
        x.hardwareClick(main->geometry.topLeft() + TrayButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return bothGone(); }, Wait))
            << "the main window or the monitor is still on the desktop";
    }

    e2e::WindowManager wm{display.name()};
    std::unique_ptr<e2e::SystemTray> tray;
};

TEST_P(CounterTray, TheTrayButtonHidesTheCounterWithItsMonitorAndTheIconBringsThemBack)
{
    if (!wm.running())
        GTEST_SKIP() << "openbox is not installed";
    if (GetParam() == TrayStarts::BeforeTheServer) {
        ASSERT_NO_FATAL_FAILURE(startTray());
    }
    server.addWorkstation(1, QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_TRUE(e2e::ServerProgram::logIn(x)) << "no log-in window, or it took no typing";
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitorInFront(); }, Wait)) << "no monitor in front after the log-in";
    if (GetParam() == TrayStarts::AfterTheLogIn) {
        ASSERT_NO_FATAL_FAILURE(startTray());
    }
    std::optional<QRect> icon;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (icon = trayIcon()).has_value(); }, Wait)) << "no icon in the tray";
    pictureTheScreen(QStringLiteral("logged-in"));

    ASSERT_NO_FATAL_FAILURE(toTheTray());
    EXPECT_TRUE(trayIcon().has_value()) << "the icon left the tray with the window";
    pictureTheScreen(QStringLiteral("hidden"));

    // A double click on the icon: its first click opens no menu that would take the second.
    x.hardwareClick(icon->center());
    x.hardwareClick(icon->center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return bothShown(); }, Wait)) << "a double click on the icon restored nothing";
    EXPECT_TRUE(QTest::qWaitFor([&] { return monitorInFront(); }, Wait))
        << "the monitor came back behind the main window";
    pictureTheScreen(QStringLiteral("restored"));

    // A right click opens the tray's menu at the pointer; its first entry restores as well.
    ASSERT_NO_FATAL_FAILURE(toTheTray());
    std::optional<Window> menu;
    const QPoint overTheMenu = icon->center() - QPoint(20, 20); // at the screen's corner it opens up and left
    const auto menuShown = [&] {
        menu = x.windowAt(overTheMenu);
        return menu && !tray->geometry().contains(overTheMenu) && menu->geometry.height() < 200;
    };
    // A right click that comes while the icon is still taking the counter's going to the tray can be lost: it is
    // given again while no menu has shown.
    bool opened = false;
    for (int attempt = 0; attempt < 4 && !opened; ++attempt) {
        x.hardwareClick(icon->center(), 3);
        opened = QTest::qWaitFor(menuShown, Wait / 4);
    }
    ASSERT_TRUE(opened) << "a right click on the icon opened no menu";
    QImage shown;
    x.captureSettled(shown, menu->geometry);
    pictureTheScreen(QStringLiteral("menu"));
    x.hardwareClick(menu->geometry.topLeft() + QPoint(40, 12));
    EXPECT_TRUE(QTest::qWaitFor([&] { return bothShown(); }, Wait)) << "the menu's Restore restored nothing";
    EXPECT_EQ(server.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(Trays, CounterTray, ::testing::Values(TrayStarts::BeforeTheServer, TrayStarts::AfterTheLogIn),
                         [](const auto& info) {
                             return info.param == TrayStarts::BeforeTheServer ? "TrayFirst" : "TrayLate";
                         });

} // namespace
