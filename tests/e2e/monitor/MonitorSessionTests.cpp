// The Marlbeck executable on a virtual display of its own, bare and under openbox, worked through X events as an
// operator works it, with a simulated workstation on the workstations' port: a walk-in session opened on PC 1 unlocks
// that workstation and sends it the session status in a read of its own; the log-out opens the cashier. Pictures of the
// monitor (an icon in every state) and of the action panel go to <build>/screenshots/.
#include "tests/support/e2e/ServerTest.h"

#include "tools/wsim/Workstation.h"

#include <QRegularExpression>
#include <QTest>

namespace {

using e2e::Wait;

// The data folder with four workstations: PC1 and PC2 free, PC3 in a member's session (from the recovery file)
// and PC4 marked as damaged.
bool addFourWorkstations(const e2e::ServerProgram& server)
{
    for (int n = 1; n <= 4; ++n)
        server.addWorkstation(n, QStringLiteral("WS%1").arg(n), QStringLiteral("10.0.0.%1").arg(n), n == 4);
    return server.writeRecovery("[Status]\r\n3=|2|12/12/2026 9:05:07 AM|12:00:00 AM|M-0042|0||\r\n");
}

class MonitorSession : public e2e::ServerTestOnDisplays {
protected:
    // The workstation reads the unlock, and then, in a read of its own, its status with the start time that the
    // recovery file holds, byte for byte.
    void expectUnlockThenStatus(const wsim::Workstation& ws)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return ws.statuses().size() == 1; }, Wait)) << "no session status";
        const int unlock = int(ws.reads().indexOf(QStringLiteral("~#unlock#~")));
        ASSERT_GE(unlock, 0) << ws.reads().join(" / ").toStdString();
        ASSERT_EQ(ws.reads().size(), unlock + 2);
        const QString start = server.walkInStart(1);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{1,2}/\\d{1,2}/\\d{4} \\d{1,2}:\\d{2}:\\d{2} [AP]M$"))
                        .match(start)
                        .hasMatch())
            << start.toStdString();
        EXPECT_EQ(ws.reads().at(unlock + 1), "~#(CurrentInfo)|3|" + start + "|12:00:00 AM||#~");
    }

    // PC1 in a walk-in's session (orange), PC2 free (green), PC3 a member's (blue), PC4 damaged; a click beside
    // the icons takes the selection's tint off PC1 first.
    void pictureTheMonitor()
    {
        x.click(monitor->id, QPoint(400, 400));
        QImage shown;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                shown = x.captureArea(monitor->geometry);
                return walkInPicture(shown.pixelColor(PC1Screen));
            },
            Wait))
            << "PC1's icon did not turn to the walk-in's picture";
        saveScreenshot(shown, QStringLiteral("e2e-monitor-every-state.png"));
        saveScreenshot(x.capture(), QStringLiteral("e2e-monitor-screen.png"));
    }
};

TEST_P(MonitorSession, AWalkInOnPC1UnlocksItsWorkstationAndLogOutOpensTheCashier)
{
    ASSERT_TRUE(addFourWorkstations(server));
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn(freePicture));

    // The workstation of PC1 connects and identifies itself.
    wsim::Workstation ws(QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
    ws.connectTo(QStringLiteral("127.0.0.1"), e2e::ServerProgram::Port);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ws.identityRequests() >= 1 && ws.identificationsSent() >= 2; }, Wait));

    // LOG IN, Enter in the empty member ID box, OK to "Open this Workstation ?".
    ASSERT_NO_FATAL_FAILURE(openPanel());
    saveScreenshot(x.capture(panel->id), QStringLiteral("e2e-action-panel.png"));
    ASSERT_NO_FATAL_FAILURE(openWalkInOnPanel());
    ASSERT_NO_FATAL_FAILURE(expectUnlockThenStatus(ws));
    ASSERT_NO_FATAL_FAILURE(pictureTheMonitor());

    // LOG OUT and Yes to "Log Out PC1 ?": the cashier opens.
    ASSERT_NO_FATAL_FAILURE(runAction("0", [&] { return x.findWindow(QStringLiteral("LOG OUT")).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("LOG OUT")));
    EXPECT_TRUE(opened(QStringLiteral("Cashier")).has_value()) << "the cashier did not open";
    EXPECT_EQ(server.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(Display, MonitorSession, ::testing::Values(false, true), MonitorSession::displayName);

} // namespace
