// The monitor maximised over the main window by its own title-strip button and restored again, on the bare display
// and under a stock window manager, worked through X events: once restored, the screen shows what the two windows
// paint now, nothing left over from the maximised monitor. Pictures of each step go to <build>/screenshots/.
#include "tests/support/e2e/ServerTest.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/Screenshots.h"

#include <QRegion>
#include <QTest>

#include <optional>

namespace {

using e2e::Wait;

// The places in the monitor's title strip: Max at its design place, Min at the maximised window's right edge.
constexpr QPoint MaxButton{634, 9};
constexpr int MinButtonFromRight = 20;
constexpr int RestoredWidth = 653; // 9795 twips

class MonitorWindow : public e2e::ServerTest {
protected:
    virtual bool underWindowManager() const = 0;
    QString picture(const QString& step) const
    {
        return QStringLiteral("%1/e2e-%2-monitor-%3.png")
            .arg(testing_support::screenshotFolder(), underWindowManager() ? "openbox" : "bare", step);
    }
    QImage settledScreen(const QString& step)
    {
        QImage shown;
        EXPECT_TRUE(x.captureSettled(shown)) << step.toStdString();
        EXPECT_TRUE(shown.save(picture(step)));
        return shown;
    }
    bool monitorIs(const std::function<bool(const QRect&)>& placed)
    {
        const std::optional<Window> found = x.findWindow(QStringLiteral("Workstation"));
        return found && placed(found->geometry);
    }
    std::optional<Window> monitorWhere(const std::function<bool(const QRect&)>& placed)
    {
        if (!QTest::qWaitFor([&] { return monitorIs(placed); }, Wait))
            return std::nullopt;
        return x.findWindow(QStringLiteral("Workstation"));
    }
    // The points of an area where two pictures differ.
    static QList<QPoint> differences(const QImage& a, const QImage& b, const QRegion& area)
    {
        QList<QPoint> found;
        for (const QRect& r : area)
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (a.pixel(x, y) != b.pixel(x, y))
                        found << QPoint(x, y);
        return found;
    }
    static std::string describe(const QList<QPoint>& points)
    {
        if (points.isEmpty())
            return {};
        QRect box(points.first(), QSize(1, 1));
        for (const QPoint& p : points)
            box |= QRect(p, QSize(1, 1));
        return QStringLiteral("%1 pixels within %2,%3 %4x%5")
            .arg(points.size())
            .arg(box.x())
            .arg(box.y())
            .arg(box.width())
            .arg(box.height())
            .toStdString();
    }

    // The log-in, then the monitor with PC1's icon drawn. The monitor is looked for anew: a window manager puts it
    // in a frame of its own once it has appeared.
    void logInToTheMonitor()
    {
        ASSERT_TRUE(e2e::ServerProgram::logIn(x)) << "no log-in window, or it took no typing";
        const bool drawn = QTest::qWaitFor(
            [&] {
                monitor = x.findWindow(QStringLiteral("Workstation"));
                return monitor && drawnPicture(x.colourAt(*monitor, PC1Screen));
            },
            Wait);
        if (!drawn)
            settledScreen(QStringLiteral("without-its-icons"));
        ASSERT_TRUE(drawn) << "no monitor with its icons after the log-in";
    }

    std::optional<e2e::WindowManager> wm;
};

class MonitorMaximise : public MonitorWindow, public ::testing::WithParamInterface<bool> {
protected:
    bool underWindowManager() const override { return GetParam(); }
};

class MonitorUnderWindowManager : public MonitorWindow {
protected:
    bool underWindowManager() const override { return true; }
};

TEST_P(MonitorMaximise, RestoringLeavesNoStalePaintBetweenTheMonitorAndTheMainWindow)
{
    if (underWindowManager()) {
        wm.emplace(display.name());
        if (!wm->running())
            GTEST_SKIP() << "openbox is not installed";
    }
    server.addWorkstation(1, QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
    server.addWorkstation(2, QStringLiteral("WS2"), QStringLiteral("10.0.0.2"));
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logInToTheMonitor());
    const std::optional<Window> main = x.waitForWindow(QStringLiteral("Cordavel Server System"));
    ASSERT_TRUE(main) << "no main window";
    const QRect designed = monitor->geometry;
    const QImage before = settledScreen(QStringLiteral("before-maximise"));

    ASSERT_TRUE(x.clickUntil(monitor->id, MaxButton, [&] {
        return monitorIs([](const QRect& g) { return g.width() > RestoredWidth; });
    })) << "Max did not maximise the monitor";
    const std::optional<Window> big = monitorWhere([](const QRect& g) { return g.width() > RestoredWidth; });
    ASSERT_TRUE(big);
    EXPECT_TRUE(main->geometry.contains(big->geometry)) << "the maximised monitor overhangs the main window";
    settledScreen(QStringLiteral("maximised"));

    const QPoint minButton(big->geometry.width() - MinButtonFromRight, MaxButton.y());
    ASSERT_TRUE(x.clickUntil(big->id, minButton, [&] {
        return monitorIs([](const QRect& g) { return g.width() == RestoredWidth; });
    })) << "Min did not restore the monitor";
    const std::optional<Window> restored = monitorWhere([](const QRect& g) { return g.width() == RestoredWidth; });
    ASSERT_TRUE(restored);
    const QImage after = settledScreen(QStringLiteral("after-restore"));

    // Both windows painted again whole: what the screen showed after the restore is what they paint.
    x.exposeAgain(main->id);
    x.exposeAgain(restored->id);
    const QImage repainted = settledScreen(QStringLiteral("after-restore-repainted"));
    const QList<QPoint> stale = differences(after, repainted, QRegion(main->geometry));
    EXPECT_TRUE(stale.isEmpty()) << "stale paint after the restore: " << describe(stale);

    // The monitor stands again where the main window placed it, as it looked before: nothing of the main window
    // shows between the two.
    EXPECT_EQ(restored->geometry, designed);
    const QList<QPoint> changed = differences(before, after, QRegion(main->geometry));
    EXPECT_TRUE(changed.isEmpty()) << "the screen differs from the one before the maximise: " << describe(changed);
    EXPECT_EQ(server.state(), QProcess::Running);
}

// The window manager's own maximise (its window menu's entry) is not offered for the monitor: its size is its
// buttons' to change, so it never spreads over the whole screen and hides the main window's menus.
TEST_F(MonitorUnderWindowManager, TheWindowManagerLeavesTheMonitorsSizeToItsOwnButtons)
{
    wm.emplace(display.name());
    if (!wm->running())
        GTEST_SKIP() << "openbox is not installed";
    server.addWorkstation(1, QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logInToTheMonitor());
    const QRect designed = monitor->geometry;
    const QImage before = settledScreen(QStringLiteral("before-window-manager-maximise"));
    const unsigned long client = x.clientOf(monitor->id, QStringLiteral("Workstation"));
    ASSERT_NE(client, 0u);
    x.askWindowManager(client, "_NET_WM_STATE", 1, x.atom("_NET_WM_STATE_MAXIMIZED_VERT"),
                       x.atom("_NET_WM_STATE_MAXIMIZED_HORZ"));
    const QImage asked = settledScreen(QStringLiteral("after-window-manager-maximise"));
    EXPECT_EQ(x.findWindow(QStringLiteral("Workstation"))->geometry, designed);
    const QList<QPoint> changed = differences(before, asked, QRegion(before.rect()));
    EXPECT_TRUE(changed.isEmpty()) << "the screen changed: " << describe(changed);
}

INSTANTIATE_TEST_SUITE_P(Displays, MonitorMaximise, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("UnderOpenbox") : std::string("Bare");
                         });

} // namespace
