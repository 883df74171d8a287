// The Marlbeck executable as a person starts it: on a fresh default data folder beside the program, on a virtual
// display of its own. It must reach its log-in window, take a log-in typed into its own widgets, show its main
// window and listen on the workstations' port. Pictures of both windows go to <build>/screenshots/.
#include "tests/support/e2e/ServerTest.h"

#include "tests/support/Screenshots.h"

#include <QTcpSocket>
#include <QTest>

namespace {

using e2e::Wait;

bool canConnect(int port)
{
    QTcpSocket client;
    client.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    return client.waitForConnected(500);
}

class ServerStart : public e2e::ServerTest {
protected:
    // What was typed shows: dark letters in the user name box and stars in the password box.
    void expectTheTypingShows(const Window& logIn)
    {
        QImage typed;
        const auto hasText = [&](const QRect& box) {
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int xx = box.left(); xx <= box.right(); ++xx)
                    if (qGray(typed.pixel(xx, y)) < 80)
                        return true;
            return false;
        };
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                typed = x.capture(logIn.id);
                return hasText(QRect(132, 108, 170, 16)) && hasText(QRect(132, 138, 170, 16));
            },
            Wait))
            << "the typing did not reach the log-in boxes";
        EXPECT_TRUE(typed.save(testing_support::screenshotFolder() + "/e2e-login-window.png"));
    }

    // The main window, with the monitor beside its menu column. On the screen: the menu head takes the monitor's
    // colour, and the monitor's title strip stands over the data area (the main window's inner area starts 3
    // pixels in, inside its dialog frame).
    void waitForTheMainWindowWithItsMonitor(QImage& shown)
    {
        std::optional<Window> main;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                main = x.findWindow(QStringLiteral("Cordavel Server System"));
                if (!main)
                    return false;
                shown = x.captureArea(main->geometry);
                return shown.pixelColor(3 + 66, 3 + 26) == QColor(41, 92, 91) &&
                       shown.pixelColor(400, 68) == QColor(41, 92, 91);
            },
            Wait))
            << "no main window with its monitor after the log-in";
    }
};

TEST_F(ServerStart, ReachesItsLogInWindowAndListensAfterALogIn)
{
    ASSERT_NO_FATAL_FAILURE(startServer());

    // The log-in window, drawn; nothing listens before a log-in.
    const std::optional<Window> logIn = e2e::ServerProgram::waitForLogInWindow(x);
    ASSERT_TRUE(logIn) << "no log-in window";
    EXPECT_FALSE(canConnect(e2e::ServerProgram::Port));
    EXPECT_EQ(logIn->geometry.size(), QSize(352, 220));

    // The default operator, typed into the user name and password boxes; then the Enter button.
    ASSERT_TRUE(e2e::ServerProgram::typeDefaultOperator(x, *logIn)) << "the log-in window is not active";
    expectTheTypingShows(*logIn);
    e2e::ServerProgram::enter(x, *logIn);

    // The main window with its monitor, and the port open for the workstations.
    QImage shown;
    ASSERT_NO_FATAL_FAILURE(waitForTheMainWindowWithItsMonitor(shown));
    EXPECT_FALSE(x.findWindow(QStringLiteral("LOG IN")).has_value());
    EXPECT_TRUE(QTest::qWaitFor([] { return canConnect(e2e::ServerProgram::Port); }, Wait)) << "not listening on 3114";
    EXPECT_EQ(server.state(), QProcess::Running);
    EXPECT_TRUE(shown.save(testing_support::screenshotFolder() + "/e2e-main-window.png"));
}

// The quick-function box, from the main window's button at its top right: centred over the main window, not over
// its menus at the screen's corner; any key closes it.
TEST_F(ServerStart, TheQuickFunctionBoxOpensCentredOverTheMainWindow)
{
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn());
    const std::optional<Window> main = x.waitForWindow(QStringLiteral("Cordavel Server System"));
    ASSERT_TRUE(main);
    const std::optional<Window> box = openQuickFunctions(*main);
    ASSERT_TRUE(box);
    EXPECT_LE((box->geometry.center() - main->geometry.center()).manhattanLength(), 2)
        << box->geometry.x() << "," << box->geometry.y();
    // Drawn (its dark title strip), then the whole screen for a person to look at.
    EXPECT_TRUE(QTest::qWaitFor([&] { return qGray(x.colourAt(*box, QPoint(3, 3)).rgb()) < 100; }, Wait));
    QImage screen;
    EXPECT_TRUE(x.captureSettled(screen));
    saveScreenshot(screen, QStringLiteral("e2e-quick-function.png"));
    // The main window taken again (a click on its menu panel, or its activation arriving late on a busy machine)
    // raises the window of the menu in force, the monitor here, and the box stays over it.
    x.click(main->id, QPoint(70, 400));
    ASSERT_TRUE(x.waitForFocus(main->id, Wait));
    EXPECT_TRUE(x.staysInFront(*box, 1500)) << "the box went under the window of the menu in force";
    // Clicked on its empty lower part, it takes the keyboard back; a key closes it.
    ASSERT_TRUE(x.clickToFocus(box->id, QPoint(box->geometry.width() / 2, box->geometry.height() - 20)));
    EXPECT_TRUE(x.press(box->id, QStringLiteral("Escape"),
                        [&] { return !x.findWindow(QStringLiteral("Quick Function")).has_value(); }));
}

} // namespace
