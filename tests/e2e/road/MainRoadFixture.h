#pragma once

// Both real programs on the main road: the Marlbeck executable on a virtual display of its own, worked through X
// events as an operator works it, and the Tallisk executable on another, worked as a customer and an administrator
// at the workstation work it, its session ends a dry run. The client connects to the server's real port 3114 by
// address, as this machine; the server's table knows this machine as PC1 and another as PC2 (OTHERPC).
#include "tests/support/e2e/ClientProgram.h"
#include "tests/support/e2e/ServerTest.h"
#include "tests/support/e2e/ServerWindows.h"

#include "client/clsInfo.h"
#include "client/clsPassword.h"
#include "common/clsWinFunction.h"
#include "platform/ini/Profile.h"
#include "platform/runtime/ProgramWide.h"
#include "tests/support/Screenshots.h"

#include <QElapsedTimer>
#include <QTest>

namespace road {

using e2e::Wait;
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

// Places in the server's windows: the cashier's bottom-right button in a settlement; Reply (and Send) of the chat
// window.
inline const QPoint SettlementButton = e2e::cashier::SettlementButton;
inline const QPoint ChatReply{229, 229};

// The command menu's entries, by the Down presses that reach them from a menu just shown.
enum class Command { Lock = 2, Unlock = 3, LogOff = 4, Restart = 5, ShutDown = 6 };

// Both programs installed, each on a display of its own, and the steps that the tests take at either.
class MainRoadFixture : public e2e::ServerTest {
protected:
    void SetUp() override;
    // Whether the set-up gives the server's table this machine as PC1 and OTHERPC as PC2 (a road that adds its
    // workstations through the windows says no).
    virtual bool seedsTheTable() const { return true; }
    void TearDown() override;

    // ---- The server.
    void killServer();
    // A right click on an icon and one entry of its command menu.
    void command(QPoint icon, Command entry);
    // Whether PC1's icon shows a walk-in's session (orange).
    bool pc1InUse();
    // LOG OUT on a workstation's panel, Yes, the settlement paid at once; `paid` tells when the payment is done
    // (by default: the lock mode locks the workstation).
    void logOutAndPay(QPoint icon = PC1, const std::function<bool()>& paid = {});

    // ---- The client.
    void startClient();
    // The lock screen, shown over the whole screen; nullopt while it is hidden (the workstation in use). Each
    // activation pushes every titled window aside, its own too, which the next resize undoes: wait for it.
    std::optional<Window> waitLockScreen();
    bool waitLocked() { return waitLockScreen().has_value(); }
    bool waitUnlocked()
    {
        return QTest::qWaitFor([&] { return !e2e::ClientProgram::lockScreen(xc).has_value(); }, Wait);
    }
    QColor clientColourAt(QPoint at) { return xc.captureArea(QRect(at, QSize(1, 1))).pixelColor(0, 0); }
    bool clientShows(QPoint at, const QColor& colour)
    {
        return QTest::qWaitFor([&] { return clientColourAt(at) == colour; }, Wait);
    }
    bool clientHides(QPoint at, const QColor& colour)
    {
        return QTest::qWaitFor([&] { return clientColourAt(at) != colour; }, Wait);
    }
    // Types a password into a box of the opened administrator panel and presses Enter.
    void typePassword(int box, const QString& text);
    QString clientSetting(const QString& key) const;
    // The screen of either display once it has settled.
    void picture(e2e::XSession& session, const QString& name);

    e2e::VirtualDisplay clientDisplay;
    e2e::XSession xc{clientDisplay.name()};
    // Its settings file names the server by address, at its real port.
    e2e::ClientProgram client{"[Server]\r\nVersion=1.0.0\r\nPort=3114\r\nFirstRun=False\r\nConnectionType=0\r\n"
                              "ServerIP=127.0.0.1\r\n"};
};

} // namespace road
