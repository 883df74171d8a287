// The real Tallisk locked on a virtual display, bare or under a stock window manager (openbox), with a counter of
// the test's own on a loopback socket: the checks that the lock screen holds and the escapes a customer tries.
#pragma once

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
#include <memory>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace lock_e2e {

using e2e::Wait;

// The administrator's password of the workstation, stored scrambled as the settings dialog stores it.
inline const QString AdminPassword = QStringLiteral("counter7");

inline QByteArray settingsFor(quint16 port)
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
inline bool chatShown(const QImage& screen)
{
    const QColor c = screen.pixelColor(ChatMargin);
    return qAbs(c.red() - 0xC6) < 8 && qAbs(c.green() - 0xBE) < 8 && qAbs(c.blue() - 0xB5) < 8;
}

// The lock screen's down arrow under its status panel at the top right, on a 1280 x 800 screen, and the Apply
// and Cancel buttons of its settings dialog, in the dialog's pixels.
constexpr QPoint FirstDownArrow{1181, 45};
constexpr QPoint SettingApply{374, 373};
constexpr QPoint SettingCancel{451, 373};

enum class Desk { Bare, WindowManager };

class LockDesk : public ::testing::TestWithParam<Desk> {
public:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(prepareDesk());
        if (IsSkipped())
            return;
        ASSERT_NO_FATAL_FAILURE(install(settingsFor(server.serverPort())));
        ASSERT_TRUE(client->start(display.name()));
        ASSERT_TRUE(awaitConnection());
        ASSERT_TRUE(e2e::ClientProgram::waitForLockScreen(x)) << "no lock screen over the whole screen";
    }

    // The display, with its window manager for the openbox desk, and the counter listening; no client yet.
    void prepareDesk()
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
        own = XOpenDisplay(display.name().toLatin1().constData());
        ASSERT_NE(own, nullptr);
    }

    // The client installed with that settings file, not started.
    void install(const QByteArray& settings)
    {
        client = std::make_unique<e2e::ClientProgram>(settings);
        ASSERT_TRUE(client->valid()) << "build the Tallisk target first";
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
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return (lock = e2e::ClientProgram::lockScreen(x, screenSize)).has_value(); }, Wait))
            << "the lock screen does not cover the screen: " <<
            [&] {
                const auto w = x.findWindow(QStringLiteral("Client"));
                if (!w)
                    return std::string("not shown");
                const QRect g = w->geometry;
                return QStringLiteral("%1,%2 %3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()).toStdString();
            }();
        // The lock screen is looked up anew each time: a window manager frames it a moment after it maps.
        const int right = screenSize.width() - 1, bottom = screenSize.height() - 1;
        for (QPoint at :
             {QPoint(right / 2, bottom / 2), QPoint(2, 2), QPoint(right - 2, bottom - 2), QPoint(right / 2, 5)})
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    lock = e2e::ClientProgram::lockScreen(x, screenSize);
                    const auto top = x.windowAt(at);
                    return lock && top && top->id == lock->id;
                },
                Wait))
                << "another window is on top at " << at.x() << "," << at.y();
        ASSERT_TRUE(lock.has_value());
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                lock = e2e::ClientProgram::lockScreen(x, screenSize);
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
        const auto lock = e2e::ClientProgram::lockScreen(x, screenSize);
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

    // A terminal on the display, at 100,100, running a shell in that folder; false where xterm is missing.
    bool startTerminal(const QString& folder)
    {
        const QString xterm = QStandardPaths::findExecutable(QStringLiteral("xterm"));
        if (xterm.isEmpty())
            return false;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display.name());
        terminal.setProcessEnvironment(environment);
        terminal.setWorkingDirectory(folder);
        e2e::endWithTheTest(terminal);
        terminal.start(xterm, {"-T", "Terminal", "-geometry", "80x24+100+100", "-e", "sh"});
        return x.waitForWindow(QStringLiteral("Terminal")).has_value();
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
        ASSERT_TRUE(openTheSettings().has_value()) << "no settings dialog after the Admin password";
        ASSERT_NO_FATAL_FAILURE(cancelTheSettings());
    }

    // The settings dialog opened by the Admin password, once it has settled (a picture of it), or nothing when a
    // window titled `instead` came up first.
    std::optional<e2e::XSession::Window> openTheSettings(const QString& instead = QString())
    {
        x.hardwareClick(FirstDownArrow);
        x.hardwareType(AdminPassword + "\n");
        std::optional<e2e::XSession::Window> setting;
        const bool shown = QTest::qWaitFor(
            [&] {
                setting = x.findWindow(QStringLiteral("Setting"));
                return setting || (!instead.isEmpty() && x.findWindow(instead));
            },
            Wait);
        if (!shown || !setting)
            return std::nullopt;
        QImage open;
        x.captureSettled(open);
        EXPECT_TRUE(open.save(testing_support::screenshotFolder() +
                              QStringLiteral("/e2e-lock-%1-settings-open.png").arg(mode())));
        // Placed again once it shows (centred, and framed by a window manager): its place is read afresh.
        return x.findWindow(QStringLiteral("Setting"));
    }

    // The settings dialog's Cancel, clicked once more should the first click have come before the dialog settled.
    void cancelTheSettings()
    {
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
    QSize screenSize{1280, 800}; // the display's size as the lock screen must cover it
};

struct Attempt {
    const char* name;
    std::function<void(LockDesk&)> act;
};

// The escapes a customer tries on the locked screen, each with its name for the pictures: keys and clicks, and the
// window menu's entries, picked by keys as if it had opened and then made by the window manager itself.
inline std::vector<Attempt> escapeAttempts()
{
    return {
        {"alt-space", [](LockDesk& t) { t.x.hardwareKeys(QStringLiteral("alt+space")); }},
        // The window menu's entries, picked by keys as if it had opened, and then made by the window manager
        // itself as the entry would make them.
        {"menu-iconify",
         [](LockDesk& t) {
             t.x.hardwareKeys(QStringLiteral("alt+space"));
             t.x.hardwareKeys(QStringLiteral("i"));
             t.x.askWindowManager(t.lockClient(), "WM_CHANGE_STATE", IconicState);
         }},
        {"menu-layer-below",
         [](LockDesk& t) {
             t.x.hardwareKeys(QStringLiteral("alt+space"));
             t.x.hardwareKeys(QStringLiteral("l"));
             t.askState(0, "_NET_WM_STATE_ABOVE");
             t.askState(1, "_NET_WM_STATE_BELOW");
         }},
        {"menu-send-to-desktop",
         [](LockDesk& t) {
             t.x.hardwareKeys(QStringLiteral("alt+space"));
             t.x.hardwareKeys(QStringLiteral("s"));
             t.x.askWindowManager(t.lockClient(), "_NET_WM_DESKTOP", 1);
             t.x.askWindowManager(DefaultRootWindow(t.own), "_NET_CURRENT_DESKTOP", 1);
         }},
        {"menu-move",
         [](LockDesk& t) {
             t.x.hardwareKeys(QStringLiteral("alt+space"));
             t.x.hardwareKeys(QStringLiteral("m"));
             t.askState(0, "_NET_WM_STATE_FULLSCREEN");
             XMoveWindow(t.own, t.lockClient(), 300, 200);
             XFlush(t.own);
         }},
        {"menu-resize",
         [](LockDesk& t) {
             t.x.hardwareKeys(QStringLiteral("alt+space"));
             t.x.hardwareKeys(QStringLiteral("r"));
             t.askState(0, "_NET_WM_STATE_FULLSCREEN");
             XResizeWindow(t.own, t.lockClient(), 400, 300);
             XFlush(t.own);
         }},
        {"menu-close",
         [](LockDesk& t) {
             t.x.hardwareKeys(QStringLiteral("alt+space"));
             t.x.hardwareKeys(QStringLiteral("c"));
             t.x.askWindowManager(t.lockClient(), "_NET_CLOSE_WINDOW", 0, 2);
         }},
        // The desktop's "show desktop" (wmctrl -k on): the window manager hides every window while it lasts.
        {"show-desktop",
         [](LockDesk& t) { t.x.askWindowManager(DefaultRootWindow(t.own), "_NET_SHOWING_DESKTOP", 1); }},
        {"alt-tab", [](LockDesk& t) { t.x.hardwareKeys(QStringLiteral("alt+Tab")); }},
        {"alt-esc", [](LockDesk& t) { t.x.hardwareKeys(QStringLiteral("alt+Escape")); }},
        {"ctrl-alt-left", [](LockDesk& t) { t.x.hardwareKeys(QStringLiteral("ctrl+alt+Left")); }},
        {"ctrl-alt-right", [](LockDesk& t) { t.x.hardwareKeys(QStringLiteral("ctrl+alt+Right")); }},
        {"super", [](LockDesk& t) { t.x.hardwareKeys(QStringLiteral("super")); }},
        {"alt-f4", [](LockDesk& t) { t.x.hardwareKeys(QStringLiteral("alt+F4")); }},
        {"right-click-edge", [](LockDesk& t) { t.x.hardwareClick(QPoint(1279, 400), 3); }},
        {"middle-click-edge", [](LockDesk& t) { t.x.hardwareClick(QPoint(0, 799), 2); }},
    };
}

} // namespace lock_e2e
