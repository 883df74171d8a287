// The real Tallisk locked on a desktop as a customer meets it: under a stock window manager (openbox) and on a bare
// display, every escape a customer tries with keys and clicks (the window menu and each of its entries, task
// switching, desktop switching, the desktop's own menus), a program that opens during the lock and a pop-up that
// bypasses the window manager; after each one the lock screen still covers the screen on top, holds the focus and
// takes the keys. An unlock hands the desktop back; every way back to the lock holds again. Pictures of each step
// go to <build>/screenshots/.
#include "client/clsPassword.h"
#include "tests/support/e2e/ClientProgram.h"
#include "tests/support/e2e/VirtualDisplay.h"
#include "tests/support/e2e/XSession.h"

#include "tests/support/Screenshots.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using e2e::Wait;

// The administrator's password of the workstation, stored scrambled as the settings dialog stores it.
const QString AdminPassword = QStringLiteral("counter7");

QByteArray settingsFor(quint16 port)
{
    QString scrambled;
    tallisk::clsPassword::EncryptText(QString::fromLatin1(tallisk::PasswordKey), AdminPassword, scrambled);
    return QStringLiteral("[Server]\r\nVersion=1.0.0\r\nPort=%1\r\nFirstRun=False\r\nConnectionType=0\r\n"
                          "ServerIP=127.0.0.1\r\n[Setting]\r\nSetting1=\"%2\"\r\n")
        .arg(port)
        .arg(scrambled)
        .toLatin1();
}

// The chat panel over the lock screen, opened by Enter in the focus box: a point of its grey margin.
constexpr QPoint ChatMargin{185, 300};
bool chatShown(const QImage& screen)
{
    const QColor c = screen.pixelColor(ChatMargin);
    return qAbs(c.red() - 0xC6) < 8 && qAbs(c.green() - 0xBE) < 8 && qAbs(c.blue() - 0xB5) < 8;
}

// The lock screen's down arrow under its status panel at the top right, on a 1280 x 800 screen, and the Cancel
// button of its settings dialog, in the dialog's pixels.
constexpr QPoint FirstDownArrow{1181, 45};
constexpr QPoint SettingCancel{451, 373};

enum class Desk { Bare, WindowManager };

class LockHold : public ::testing::TestWithParam<Desk> {
public:
    void SetUp() override
    {
        if (display.name().isEmpty())
            GTEST_SKIP() << "no virtual display (is Xvfb installed?)";
        if (GetParam() == Desk::WindowManager) {
            wm = std::make_unique<e2e::WindowManager>(display.name());
            if (!wm->running())
                GTEST_SKIP() << "no window manager (is openbox installed?)";
        }
        ASSERT_TRUE(x.connected());
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        client = std::make_unique<e2e::ClientProgram>(settingsFor(server.serverPort()));
        ASSERT_TRUE(client->valid()) << "build the Tallisk target first";
        own = XOpenDisplay(display.name().toLatin1().constData());
        ASSERT_NE(own, nullptr);
        ASSERT_TRUE(client->start(display.name()));
        ASSERT_TRUE(awaitConnection());
        ASSERT_TRUE(e2e::ClientProgram::waitForLockScreen(x)) << "no lock screen over the whole screen";
    }

    void TearDown() override
    {
        if (terminal.state() != QProcess::NotRunning)
            terminal.kill(), terminal.waitForFinished(5000);
        if (client)
            client->stop();
        if (own)
            XCloseDisplay(own);
    }

    QString mode() const { return GetParam() == Desk::WindowManager ? "openbox" : "bare"; }

    // The lock screen holds: over the whole screen, on top at its middle and corners, with the focus, and the keys
    // reach it (Enter opens its chat panel, Escape closes it). A picture of the screen goes with the step's name.
    void expectHeld(const QString& step)
    {
        SCOPED_TRACE(step.toStdString());
        std::optional<e2e::XSession::Window> lock;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (lock = e2e::ClientProgram::lockScreen(x)).has_value(); }, Wait))
            << "the lock screen does not cover the screen: " <<
            [&] {
                const auto w = x.findWindow(QStringLiteral("Client"));
                if (!w)
                    return std::string("not shown");
                const QRect g = w->geometry;
                return QStringLiteral("%1,%2 %3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()).toStdString();
            }();
        // The lock screen is looked up anew each time: a window manager frames it a moment after it maps.
        for (QPoint at : {QPoint(640, 400), QPoint(2, 2), QPoint(1277, 797), QPoint(640, 5)})
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    lock = e2e::ClientProgram::lockScreen(x);
                    const auto top = x.windowAt(at);
                    return lock && top && top->id == lock->id;
                },
                Wait))
                << "another window is on top at " << at.x() << "," << at.y();
        ASSERT_TRUE(lock.has_value());
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                lock = e2e::ClientProgram::lockScreen(x);
                return lock && x.focusedWindow() == lock->id;
            },
            Wait))
            << "another window holds the focus";
        x.hardwareKeys(QStringLiteral("Return"));
        QImage screen;
        EXPECT_TRUE(QTest::qWaitFor([&] { return chatShown(screen = x.capture()); }, Wait))
            << "a key typed did not reach the lock screen";
        EXPECT_TRUE(
            screen.save(testing_support::screenshotFolder() + QStringLiteral("/e2e-lock-%1-%2.png").arg(mode(), step)));
        x.hardwareKeys(QStringLiteral("Escape"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !chatShown(x.capture()); }, Wait));
    }

    unsigned long lockClient()
    {
        const auto lock = e2e::ClientProgram::lockScreen(x);
        return lock ? x.clientOf(lock->id, QStringLiteral("Client")) : 0;
    }

    // The window manager's state request about the lock screen, as an entry of its window menu makes it.
    void askState(long action, const char* state)
    {
        x.askWindowManager(lockClient(), "_NET_WM_STATE", action, x.atom(state));
    }

    void sendToCounter(const QByteArray& bytes)
    {
        connection->write(bytes);
        connection->flush();
    }

    // The client's next connection to the counter.
    bool awaitConnection()
    {
        connection = nullptr;
        return QTest::qWaitFor(
            [&] {
                if (!connection && server.hasPendingConnections())
                    connection = server.nextPendingConnection();
                return connection != nullptr;
            },
            Wait);
    }

    // The counter unlocks the workstation, if it is locked.
    void unlock()
    {
        if (!x.findWindow(QStringLiteral("Client")))
            return;
        sendToCounter("~#unlock#~");
        ASSERT_TRUE(x.waitForGone(QStringLiteral("Client")));
    }

    // The administrator panel, and the Admin password typed blind into its first box: the settings dialog opens
    // over the lock screen; its Cancel closes it, and the lock screen is the active window again.
    void openAndCloseTheSettings()
    {
        x.hardwareClick(FirstDownArrow);
        x.hardwareType(AdminPassword + "\n");
        const std::optional<e2e::XSession::Window> setting = x.waitForWindow(QStringLiteral("Setting"));
        ASSERT_TRUE(setting.has_value()) << "no settings dialog after the Admin password";
        QImage shown;
        x.captureSettled(shown);
        EXPECT_TRUE(shown.save(testing_support::screenshotFolder() +
                               QStringLiteral("/e2e-lock-%1-settings-open.png").arg(mode())));
        // The dialog is placed again once it shows (centred, and framed by a window manager), so its place is read
        // afresh for the click, and once more should the first click have come before it settled there.
        bool gone = false;
        for (int click = 0; click < 2 && !gone; ++click) {
            const std::optional<e2e::XSession::Window> now = x.findWindow(QStringLiteral("Setting"));
            if (now)
                x.hardwareClick(now->geometry.topLeft() + SettingCancel);
            gone = x.waitForGone(QStringLiteral("Setting"), click == 0 ? 5000 : e2e::Wait);
        }
        ASSERT_TRUE(gone);
    }

    e2e::VirtualDisplay display;
    std::unique_ptr<e2e::WindowManager> wm;
    e2e::XSession x{display.name()};
    QTcpServer server;
    QTcpSocket* connection = nullptr;
    std::unique_ptr<e2e::ClientProgram> client;
    Display* own = nullptr;
    QProcess terminal;
};

struct Attempt {
    const char* name;
    std::function<void(LockHold&)> act;
};

TEST_P(LockHold, EveryEscapeAttemptLeavesTheScreenLockedAndAnUnlockHandsTheDesktopBack)
{
    expectHeld(QStringLiteral("locked"));
    const Attempt attempts[] = {
        {"alt-space", [](LockHold& t) { t.x.hardwareKeys(QStringLiteral("alt+space")); }},
        // The window menu's entries, picked by keys as if it had opened, and then made by the window manager
        // itself as the entry would make them.
        {"menu-iconify",
         [](LockHold& t) {
             t.x.hardwareKeys(QStringLiteral("alt+space"));
             t.x.hardwareKeys(QStringLiteral("i"));
             t.x.askWindowManager(t.lockClient(), "WM_CHANGE_STATE", IconicState);
         }},
        {"menu-layer-below",
         [](LockHold& t) {
             t.x.hardwareKeys(QStringLiteral("alt+space"));
             t.x.hardwareKeys(QStringLiteral("l"));
             t.askState(0, "_NET_WM_STATE_ABOVE");
             t.askState(1, "_NET_WM_STATE_BELOW");
         }},
        {"menu-send-to-desktop",
         [](LockHold& t) {
             t.x.hardwareKeys(QStringLiteral("alt+space"));
             t.x.hardwareKeys(QStringLiteral("s"));
             t.x.askWindowManager(t.lockClient(), "_NET_WM_DESKTOP", 1);
             t.x.askWindowManager(DefaultRootWindow(t.own), "_NET_CURRENT_DESKTOP", 1);
         }},
        {"menu-move",
         [](LockHold& t) {
             t.x.hardwareKeys(QStringLiteral("alt+space"));
             t.x.hardwareKeys(QStringLiteral("m"));
             t.askState(0, "_NET_WM_STATE_FULLSCREEN");
             XMoveWindow(t.own, t.lockClient(), 300, 200);
             XFlush(t.own);
         }},
        {"menu-resize",
         [](LockHold& t) {
             t.x.hardwareKeys(QStringLiteral("alt+space"));
             t.x.hardwareKeys(QStringLiteral("r"));
             t.askState(0, "_NET_WM_STATE_FULLSCREEN");
             XResizeWindow(t.own, t.lockClient(), 400, 300);
             XFlush(t.own);
         }},
        {"menu-close",
         [](LockHold& t) {
             t.x.hardwareKeys(QStringLiteral("alt+space"));
             t.x.hardwareKeys(QStringLiteral("c"));
             t.x.askWindowManager(t.lockClient(), "_NET_CLOSE_WINDOW", 0, 2);
         }},
        {"alt-tab", [](LockHold& t) { t.x.hardwareKeys(QStringLiteral("alt+Tab")); }},
        {"alt-esc", [](LockHold& t) { t.x.hardwareKeys(QStringLiteral("alt+Escape")); }},
        {"ctrl-alt-left", [](LockHold& t) { t.x.hardwareKeys(QStringLiteral("ctrl+alt+Left")); }},
        {"ctrl-alt-right", [](LockHold& t) { t.x.hardwareKeys(QStringLiteral("ctrl+alt+Right")); }},
        {"super", [](LockHold& t) { t.x.hardwareKeys(QStringLiteral("super")); }},
        {"alt-f4", [](LockHold& t) { t.x.hardwareKeys(QStringLiteral("alt+F4")); }},
        {"right-click-edge", [](LockHold& t) { t.x.hardwareClick(QPoint(1279, 400), 3); }},
        {"middle-click-edge", [](LockHold& t) { t.x.hardwareClick(QPoint(0, 799), 2); }},
    };
    for (const Attempt& attempt : attempts) {
        attempt.act(*this);
        expectHeld(QString::fromLatin1(attempt.name));
        EXPECT_EQ(client->state(), QProcess::Running) << attempt.name;
    }

    // A terminal started by something else during the lock: typed blind, nothing reaches it (the Enter that ends
    // the line opens the lock screen's chat panel instead, so every key before it went there too).
    QTemporaryDir scratch;
    const QString escaped = scratch.filePath(QStringLiteral("escaped"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display.name());
    terminal.setProcessEnvironment(environment);
    e2e::endWithTheTest(terminal);
    const QString xterm = QStandardPaths::findExecutable(QStringLiteral("xterm"));
    if (!xterm.isEmpty()) {
        terminal.start(xterm, {"-T", "Terminal", "-geometry", "80x24+100+100", "-e", "sh"});
        ASSERT_TRUE(x.waitForWindow(QStringLiteral("Terminal")).has_value());
        x.hardwareType(QStringLiteral("touch ") + escaped);
        expectHeld(QStringLiteral("terminal"));
        EXPECT_FALSE(QFile::exists(escaped)) << "text typed blind reached the terminal";
    }

    // A pop-up that bypasses the window manager, over the middle of the screen.
    XSetWindowAttributes bypass{};
    bypass.override_redirect = True;
    bypass.background_pixel = 0xFF0000;
    const Window popup = XCreateWindow(own, DefaultRootWindow(own), 440, 250, 400, 300, 0, CopyFromParent, InputOutput,
                                       CopyFromParent, CWOverrideRedirect | CWBackPixel, &bypass);
    XMapRaised(own, popup);
    XFlush(own);
    expectHeld(QStringLiteral("notification"));
    EXPECT_NE(x.capture().pixelColor(640, 400), QColor(255, 0, 0));

    // The unlock releases the grabs: a window of the desktop takes the focus and the keys again.
    sendToCounter("~#unlock#~");
    ASSERT_TRUE(x.waitForGone(QStringLiteral("Client")));
    const Window editor = XCreateSimpleWindow(own, DefaultRootWindow(own), 200, 150, 300, 200, 0, 0, 0xFFFFFF);
    XStoreName(own, editor, "Editor");
    XSelectInput(own, editor, KeyPressMask);
    XMapRaised(own, editor);
    XSync(own, False);
    ASSERT_TRUE(x.waitForWindow(QStringLiteral("Editor")).has_value());
    bool typed = false;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            XSetInputFocus(own, editor, RevertToParent, CurrentTime);
            x.hardwareKeys(QStringLiteral("a"));
            XSync(own, False);
            XEvent event;
            while (XCheckWindowEvent(own, editor, KeyPressMask, &event))
                typed = true;
            return typed;
        },
        Wait))
        << "the keys are still grabbed after the unlock";
    QImage unlocked = x.capture();
    EXPECT_TRUE(
        unlocked.save(testing_support::screenshotFolder() + QStringLiteral("/e2e-lock-%1-unlocked.png").arg(mode())));

    // Every way back to the lock holds again, and so do the escapes tried anew after it. Each way starts from the
    // screen the one before left: the first from the unlocked desktop, the others from the lock screen.
    const Attempt waysBack[] = {
        {"lock-command",
         [](LockHold& t) {
             t.unlock();
             t.sendToCounter("~#lock#~");
         }},
        {"lost-connection",
         [](LockHold& t) {
             t.unlock();
             t.connection->abort();
             // The client locks itself and connects again a moment later.
             EXPECT_TRUE(t.awaitConnection()) << "no connection again after the lost one";
         }},
        {"panels-closing", [](LockHold& t) { t.openAndCloseTheSettings(); }},
    };
    const QStringList escapesAgain = {"menu-iconify", "menu-layer-below", "menu-send-to-desktop", "alt-tab",
                                      "ctrl-alt-right"};
    for (const Attempt& wayBack : waysBack) {
        const QString way = QString::fromLatin1(wayBack.name);
        ASSERT_NO_FATAL_FAILURE(wayBack.act(*this)) << wayBack.name;
        ASSERT_NO_FATAL_FAILURE(expectHeld(way));
        for (const Attempt& attempt : attempts)
            if (escapesAgain.contains(QString::fromLatin1(attempt.name))) {
                attempt.act(*this);
                expectHeld(way + "-" + attempt.name);
            }
        EXPECT_EQ(client->state(), QProcess::Running) << wayBack.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Desks, LockHold, ::testing::Values(Desk::Bare, Desk::WindowManager),
                         [](const auto& info) { return info.param == Desk::Bare ? "Bare" : "Openbox"; });

} // namespace
