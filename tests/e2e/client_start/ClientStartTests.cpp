// The Tallisk executable as a workstation starts it, beside a settings file that names a counter of the test's
// own: offscreen it connects, identifies itself and reports the log-off it was told (a dry run); on a private
// Xvfb display it covers the screen, pushes a window aside, turns its light green and keeps a second start out.
// A picture of the lock screen goes to <build>/screenshots/.
#include "tests/support/e2e/ClientProgram.h"
#include "tests/support/e2e/VirtualDisplay.h"
#include "tests/support/e2e/XSession.h"

#include "tests/support/Screenshots.h"

#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace {

using e2e::Wait;
const QByteArray Identity = "~#|(MachineIdentity)|#~";

// The settings file of an installed workstation, connecting to the port by address.
QByteArray settingsFor(quint16 port)
{
    return QStringLiteral("[Server]\r\nVersion=1.0.0\r\nPort=%1\r\nFirstRun=False\r\nConnectionType=0\r\n"
                          "ServerIP=127.0.0.1\r\n")
        .arg(port)
        .toLatin1();
}

// The counter's side of one connection, listening on a port of its own: everything that arrived so far.
struct Counter {
    Counter() { server.listen(QHostAddress::LocalHost); }

    QTcpServer server;
    QTcpSocket* connection = nullptr;
    QByteArray received;

    bool accepted()
    {
        return QTest::qWaitFor(
            [&] {
                if (!connection && server.hasPendingConnections())
                    connection = server.nextPendingConnection();
                return connection != nullptr;
            },
            Wait);
    }
    int identifications()
    {
        received += connection->readAll();
        return int(received.count("~#(MachineInfo)|"));
    }
};

// The counter listening, and the client installed to connect to it; a display of its own for the tests that start
// the client on one (they are skipped where there is none).
class ClientStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(counter.server.isListening());
        ASSERT_TRUE(client.valid()) << "build the Tallisk target first";
    }

    e2e::VirtualDisplay display;
    e2e::XSession x{display.name()};
    Counter counter;
    e2e::ClientProgram client{settingsFor(counter.server.serverPort())};
};

TEST_F(ClientStart, OffscreenItConnectsIdentifiesAndReportsALogOff)
{
    ASSERT_TRUE(client.start(QString())); // offscreen

    ASSERT_TRUE(counter.accepted()) << client.said().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter.identifications() == 1; }, Wait));
    EXPECT_TRUE(counter.received.startsWith("~#(MachineInfo)|"));
    EXPECT_TRUE(counter.received.endsWith("|#~"));
    EXPECT_EQ(counter.received.count('|'), 3); // name and address

    counter.connection->write(Identity);
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter.identifications() == 2; }, Wait));

    counter.connection->write("~#logoff#~");
    EXPECT_TRUE(QTest::qWaitFor([&] { return client.said().contains("Dry run: log off"); }, Wait))
        << client.said().toStdString();
    EXPECT_EQ(client.state(), QProcess::Running);
}

TEST_F(ClientStart, OnADisplayItCoversTheScreenPushesWindowsAsideAndKeepsASecondStartOut)
{
    if (display.name().isEmpty())
        GTEST_SKIP() << "no virtual display (is Xvfb installed?)";
    ASSERT_TRUE(x.connected());
    // Another program's window, already on the screen.
    Display* own = XOpenDisplay(display.name().toLatin1().constData());
    ASSERT_NE(own, nullptr);
    auto closeOwn = qScopeGuard([&] {
        client.stop(); // before its neighbour's window goes
        XCloseDisplay(own);
    });
    const Window editor = XCreateSimpleWindow(own, DefaultRootWindow(own), 200, 150, 500, 400, 0, 0, 0xFFFFFF);
    XStoreName(own, editor, "Editor");
    XMapWindow(own, editor);
    XSync(own, False);

    ASSERT_TRUE(client.start(display.name()));

    ASSERT_TRUE(e2e::ClientProgram::waitForLockScreen(x)) << "no lock screen over the whole screen";
    ASSERT_TRUE(counter.accepted());
    // The status light at the top right turns green within a status tick of the connection.
    QImage screen;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            screen = x.capture();
            return screen.pixelColor(1108, 21) == QColor(0, 255, 0);
        },
        Wait))
        << "the status light is not green";
    // The editor was pushed into the corner at one pixel's size.
    Window root = 0;
    int left = -1, top = -1;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(own, editor, &root, &left, &top, &width, &height, &border, &depth);
    EXPECT_EQ(QRect(left, top, int(width), int(height)), QRect(0, 0, 1, 1));
    EXPECT_TRUE(screen.save(testing_support::screenshotFolder() + "/e2e-client-lock-screen.png"));

    // A second start ends by itself; the first goes on.
    QProcess second;
    client.startIn(second, display.name());
    EXPECT_TRUE(e2e::ended(second, Wait));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(client.state(), QProcess::Running);
}

TEST_F(ClientStart, UnlockedAndLockedAgainAtOnceTheLockScreenCoversTheWholeScreenEachTime)
{
    if (display.name().isEmpty())
        GTEST_SKIP() << "no virtual display (is Xvfb installed?)";
    ASSERT_TRUE(x.connected());
    ASSERT_TRUE(client.start(display.name()));
    ASSERT_TRUE(counter.accepted());
    ASSERT_TRUE(e2e::ClientProgram::waitForLockScreen(x)) << "no lock screen over the whole screen";

    // The lock comes while the unlock's slide is still under way: each time the lock screen shows, pushes the
    // other windows aside and covers the whole screen again, itself not pushed aside.
    for (int cycle = 0; cycle < 5; ++cycle) {
        counter.connection->write("~#unlock#~");
        ASSERT_TRUE(x.waitForGone(QStringLiteral("Client")));
        counter.connection->write("~#lock#~");
        if (!e2e::ClientProgram::waitForLockScreen(x)) {
            const std::optional<e2e::XSession::Window> lock = x.findWindow(QStringLiteral("Client"));
            ADD_FAILURE() << "cycle " << cycle << ": the lock screen is at " << (lock ? lock->geometry.width() : 0)
                          << " x " << (lock ? lock->geometry.height() : 0);
        }
    }
}

} // namespace
