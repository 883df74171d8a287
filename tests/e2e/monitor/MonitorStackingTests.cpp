// The Marlbeck executable under a stock window manager (openbox), worked through the X server's test extension as
// an operator's hand works it: after the log-in the monitor stands in front of the main window with its icons, and
// clicks on the main window's side area leave it there. Pictures of the screen go to <build>/screenshots/.
#include "tests/support/e2e/ServerTest.h"

#include "tests/support/Screenshots.h"

#include <QTest>

namespace {

using e2e::Wait;

class MonitorStacking : public e2e::ServerTest {
protected:
    // The topmost window at the monitor's middle is the monitor's own, and its first icon is drawn. The monitor is
    // looked for anew: the window manager puts it in a frame of its own once it has appeared.
    bool monitorInFront()
    {
        monitor = x.findWindow(QStringLiteral("Workstation"));
        if (!monitor)
            return false;
        const std::optional<Window> top = x.windowAt(monitor->geometry.center());
        return top && top->id == monitor->id && freePicture(x.colourAt(*monitor, PC1Screen));
    }
    void pictureTheScreen(const QString& name)
    {
        QImage shown;
        EXPECT_TRUE(x.captureSettled(shown));
        EXPECT_TRUE(shown.save(testing_support::screenshotFolder() + "/" + name));
    }

    e2e::WindowManager wm{display.name()};
};

TEST_F(MonitorStacking, TheMonitorStaysInFrontOfTheMainWindowUnderAWindowManager)
{
    if (!wm.running())
        GTEST_SKIP() << "openbox is not installed";
    server.addWorkstation(1, QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
    server.addWorkstation(2, QStringLiteral("WS2"), QStringLiteral("10.0.0.2"));
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_TRUE(e2e::ServerProgram::logIn(x)) << "no log-in window, or it took no typing";
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitorInFront(); }, Wait)) << "the monitor is behind the main window";
    pictureTheScreen(QStringLiteral("e2e-openbox-monitor-after-log-in.png"));

    // Clicks on the main window's menu column and on its tool bar.
    const std::optional<Window> main = x.waitForWindow(QStringLiteral("Cordavel Server System"));
    ASSERT_TRUE(main) << "no main window";
    for (const QPoint at : {QPoint(monitor->geometry.left() - 60, monitor->geometry.top() + 400),
                            QPoint(monitor->geometry.left() - 60, monitor->geometry.bottom() - 20),
                            QPoint(main->geometry.left() + 100, main->geometry.top() + 40)}) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(at.x()).arg(at.y()).toStdString());
        ASSERT_TRUE(main->geometry.contains(at) && !monitor->geometry.contains(at));
        x.hardwareClick(at);
        QImage shown;
        x.captureSettled(shown);
        EXPECT_TRUE(monitorInFront()) << "a click on the main window buried the monitor";
    }
    pictureTheScreen(QStringLiteral("e2e-openbox-monitor-after-clicks.png"));

    // The monitor still takes its own clicks: a double click opens PC2's action panel in front of it.
    x.doubleClick(monitor->id, PC2);
    EXPECT_TRUE(opened(QStringLiteral("Workstation Menu")).has_value()) << "no action panel";
    EXPECT_EQ(server.state(), QProcess::Running);
}

} // namespace
