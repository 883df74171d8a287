// The Marlbeck executable on a virtual display of its own, worked through X events: with the debugger option on,
// Ctrl+G in the monitor opens the object viewer over three workstations, one in a session with goods; the
// back-quote in the main window brings the echo console down from above the screen, it echoes the lines typed,
// and the back-quote typed there takes it up and away. Pictures go to <build>/screenshots/.
#include "tests/support/e2e/ServerTest.h"

#include "tests/support/Screenshots.h"

#include <QTest>

namespace {

using e2e::Wait;

constexpr int ConsoleHeight = 304; // 4560 twips

class ObjectViewerConsole : public e2e::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        if (IsSkipped())
            return;
        for (int n = 1; n <= 3; ++n)
            server.addWorkstation(n, QStringLiteral("WS%1").arg(n), QStringLiteral("10.0.0.%1").arg(n));
        ASSERT_TRUE(server.writeRecovery("[Status]\r\n2=|2|12/12/2026 9:05:07 AM|12:00:00 AM|M-0042|12.5||\r\n"
                                         "[2]\r\n1=|P001|Cola, can|0.45|1.25|2||\r\n2=|P002|Chips|0.3|0.9|1||\r\n"
                                         "Total=3.4\r\n"));
        ASSERT_TRUE(
            server.setOption(QStringLiteral("Debug"), QStringLiteral("EnableDebugger"), QStringLiteral("True")));
    }

    // The console: the untitled window at the screen's top left, as tall as the console.
    std::optional<Window> console()
    {
        std::optional<Window> w = x.windowAt(QPoint(200, 2));
        if (w && w->geometry.height() == ConsoleHeight)
            return w;
        return std::nullopt;
    }
};

TEST_F(ObjectViewerConsole, CtrlGShowsTheRecordsAndTheBackQuoteSlidesTheConsole)
{
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn());

    ASSERT_TRUE(x.clickToFocus(monitor->id, PC1));
    x.key(monitor->id, QStringLiteral("g"), true);
    std::optional<Window> viewer =
        x.waitForDrawn(QStringLiteral("Internal Debugger"), QPoint(200, 5), QColor(41, 92, 91));
    ASSERT_TRUE(viewer) << "no object viewer";
    ASSERT_TRUE((viewer = opened(QStringLiteral("Internal Debugger"))));
    // PC2 opened with a double click on its node (the second row of the tree).
    x.doubleClick(viewer->id, QPoint(40, 58));
    QImage shown;
    x.captureSettled(shown, viewer->geometry);
    EXPECT_TRUE(shown.save(testing_support::screenshotFolder() + "/e2e-object-viewer.png"));
    ASSERT_TRUE(x.clickUntil(viewer->id, QPoint(451, 13), [&] {
        return !x.findWindow(QStringLiteral("Internal Debugger")).has_value();
    })) << "the close box left the viewer open";

    // The keyboard went back to the monitor in front with the viewer's close: the hand gives it to the main window,
    // on its menu column.
    const std::optional<Window> main = x.waitForWindow(QStringLiteral("Cordavel Server System"));
    ASSERT_TRUE(main);
    ASSERT_TRUE(x.clickToFocus(main->id, QPoint(70, 400)));
    x.type(main->id, QStringLiteral("`"));
    std::optional<Window> down;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            down = console();
            return down && down->geometry.top() == 0;
        },
        Wait))
        << "the console did not come down";
    ASSERT_TRUE(x.waitForFocus(down->id, Wait));
    x.type(down->id, QStringLiteral("hello"));
    x.key(down->id, QStringLiteral("Return"));
    x.type(down->id, QStringLiteral("echo 42"));
    x.key(down->id, QStringLiteral("Return"));
    // Two lines echoed: white text in the first two rows of the list.
    const auto written = [&](const QImage& picture, int top) {
        for (int py = top; py < top + 16; ++py)
            for (int px = 20; px < 80; ++px)
                if (qGray(picture.pixel(px, py)) > 160)
                    return true;
        return false;
    };
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            shown = x.captureArea(down->geometry);
            return written(shown, 4) && written(shown, 23);
        },
        Wait))
        << "the typed lines were not echoed";
    EXPECT_TRUE(shown.save(testing_support::screenshotFolder() + "/e2e-echo-console.png"));

    x.type(down->id, QStringLiteral("`"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !console().has_value(); }, Wait)) << "the console did not go up";
    EXPECT_EQ(server.state(), QProcess::Running);
}

} // namespace
