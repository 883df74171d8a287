#pragma once

// Both real programs on the main road: the Marlbeck executable on a virtual display of its own, worked through X
// events as an operator works it, and the Tallisk executable on another, worked as a customer and an administrator
// at the workstation work it, its session ends a dry run. The client connects to the server's real port 3114 by
// address, as this machine; the server's table knows this machine as PC1 and another as PC2 (OTHERPC).
#include "tests/support/e2e/VirtualDisplay.h"
#include "tests/support/e2e/XSession.h"

#include "client/clsInfo.h"
#include "client/clsPassword.h"
#include "common/clsWinFunction.h"
#include "platform/data/Connection.h"
#include "platform/ini/Profile.h"
#include "platform/runtime/ProgramWide.h"
#include "server/foundation/DefaultData.h"
#include "tests/support/Screenshots.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace road {

constexpr int WorkstationPort = 3114;
constexpr int Wait = 20000; // ms: a cold start of a program on a loaded machine
using Window = e2e::XSession::Window;

// The workstation's local passwords, as its administrator set them.
inline const QString AdminPassword = QStringLiteral("Admin-1");
inline const QString RestartPassword = QStringLiteral("restart 2");
inline const QString ExitPassword = QStringLiteral("exit3!");

// Places on the client's 1280 x 800 screen, in pixels: the status light, the down (and up) arrow, a point of the
// administrator panel and its three password boxes; a point of the chat panel, its text box, Send (or Reply) and
// Cancel.
inline const QPoint Light{1108, 21};
inline const QPoint Arrow{1181, 45};
inline const QPoint AdminPanel{1181, 400};
inline const QPoint PasswordBox[3] = {{1181, 130}, {1181, 180}, {1181, 230}};
inline const QPoint ChatPanel{450, 212};
inline const QPoint ChatBox{300, 300};
inline const QPoint ChatSend{462, 400};
inline const QPoint ChatCancel{550, 400};
inline const QColor AdminColour{247, 247, 239}; // &HEFF7F7
inline const QColor ChatColour{198, 190, 181};  // &HB5BEC6

// Places in the server's windows: PC1's and PC2's icons in the monitor and a point of PC1's screen; the action
// panel's number box; the cashier's bottom-right button in a settlement; Reply (and Send) of the chat window.
inline const QPoint PC1{46, 42};
inline const QPoint PC2{126, 42};
inline const QPoint PC1Screen{37, 33};
inline const QPoint NumberBox{197, 296};
inline const QPoint SettlementButton{588, 505};
inline const QPoint ChatReply{229, 229};

// The command menu's entries, by the Down presses that reach them from a menu just shown.
enum class Command { Lock = 2, Unlock = 3, LogOff = 4, Restart = 5, ShutDown = 6 };

class MainRoad : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // ---- The server.
    void startServer();
    void killServer();
    void logIn();
    std::optional<Window> waitForWindow(const QString& title);
    QColor serverColourAt(const Window& w, QPoint at) { return xs.capture().copy(w.geometry).pixelColor(at); }
    // Clicks until what the click does shows.
    bool clickUntil(unsigned long window, QPoint at, const std::function<bool()>& done);
    // One key press once the window holds the keyboard focus, and its effect.
    bool pressUntil(unsigned long window, const QString& key, const std::function<bool()>& done);
    // Answers the message box of that title with its first button.
    void answer(const QString& title);
    // PC1's action panel and the number of an action with Enter, until `done`.
    void runAction(const QString& number, const std::function<bool()>& done);
    // A walk-in's session on PC1: LOG IN, Enter in the empty member ID box, OK.
    void openWalkIn();
    // A right click on an icon and one entry of its command menu.
    void command(QPoint icon, Command entry);
    // Whether PC1's icon shows a walk-in's session (orange).
    bool pc1InUse();
    QString recoveryStart() const;

    // ---- The client.
    void startClient();
    // The lock screen, shown over the whole screen; nullopt while it is hidden (the workstation in use). Each
    // activation pushes every titled window aside, its own too, which the next resize undoes: wait for it.
    std::optional<Window> lockScreen();
    std::optional<Window> waitLockScreen();
    bool waitLocked() { return waitLockScreen().has_value(); }
    bool waitUnlocked()
    {
        return QTest::qWaitFor([&] { return !lockScreen().has_value(); }, Wait);
    }
    QColor clientColourAt(QPoint at) { return xc.capture().pixelColor(at); }
    bool clientShows(QPoint at, const QColor& colour)
    {
        return QTest::qWaitFor([&] { return clientColourAt(at) == colour; }, Wait);
    }
    // The client's output so far (its dry runs report there).
    QString clientSaid();
    // Types a password into a box of the opened administrator panel and presses Enter.
    void typePassword(int box, const QString& text);
    QString clientSetting(const QString& key) const;
    void picture(e2e::XSession& x, const QString& name);

    QLockFile turn{QDir::temp().filePath(QStringLiteral("marlbeck-e2e-%1.lock").arg(WorkstationPort))};
    e2e::VirtualDisplay serverDisplay;
    e2e::VirtualDisplay clientDisplay;
    e2e::XSession xs{serverDisplay.name()};
    e2e::XSession xc{clientDisplay.name()};
    QTemporaryDir serverFolder;
    QTemporaryDir clientFolder;
    QProcess server;
    QProcess client;
    QByteArray clientOutput;
    std::optional<Window> monitor;
    std::optional<Window> panel;
    bool ready = false; // the port, both displays and both installed programs are at hand
};

} // namespace road
