// The Marlbeck executable on a virtual display of its own, bare and under openbox, with the compact cashier
// (CashierMenu 0), worked through X events as an operator works it: PC1's running session gets goods in the action
// panel and a deposit, and moves to PC2; the program is started again and finds the session, its credit and its bill on
// PC2 and PC1 free. Pictures of the compact cashier, the deposit dialog, the change of workstation and the monitor go
// to <build>/screenshots/.
#include "tests/support/e2e/ServerTest.h"

#include "platform/data/Connection.h"
#include "tools/wsim/Workstation.h"

#include <QTest>

namespace {

using e2e::Wait;

// The data folder with PC1 (a walk-in's session in the recovery file), PC2 and PC3 free, one product, and the
// compact cashier chosen in the options.
bool addThreeWorkstationsAndAProduct(const e2e::ServerProgram& server)
{
    for (int n = 1; n <= 3; ++n)
        server.addWorkstation(n, QStringLiteral("WS%1").arg(n), QStringLiteral("10.0.0.%1").arg(n));
    platform::Connection db;
    db.Open(server.databaseConnection());
    db.Execute("INSERT INTO POS (Code, Description, CostPrice, SellingPrice) VALUES ('A1', 'Cola can', 8000, 15000)");
    return server.setOption(QStringLiteral("Workstation Options"), QStringLiteral("CashierMenu"),
                            QStringLiteral("0")) &&
           server.writeRecovery("[Status]\r\n1=|3|12/12/2026 9:05:07 AM|12:00:00 AM||0||\r\n");
}

class SessionMove : public e2e::ServerTestOnDisplays {
protected:
    // Places in pixels: the action panel's product box, the deposit dialog's amount box and Enter button, PC2 in
    // the list of the change of workstation.
    const QPoint productBox{102, 106};
    const QPoint amountBox{200, 102}, enterButton{244, 136};
    const QPoint pc2InList{406, 72};
    // The title strip of the monitor's dialogs, once drawn.
    const QColor strip{41, 92, 91};

    QString recovery(const QString& section, const QString& key) const
    {
        return server.recovery(section, key, QStringLiteral("(none)"));
    }
    // Answers the message box of that title shown now and waits for that box to go: another of the title may follow.
    void answerOne(const QString& title)
    {
        const std::optional<e2e::XSession::Window> box = x.waitForFront(title);
        ASSERT_TRUE(box) << "no message " << title.toStdString() << " before the operator";
        x.readingPause();
        ASSERT_TRUE(x.press(box->id, QStringLiteral("Return"), [&] {
            const std::optional<e2e::XSession::Window> now = x.findWindow(title);
            return !now || now->id != box->id;
        }));
    }
    void save(const QImage& picture, const char* name) { saveScreenshot(picture, QString::fromLatin1(name)); }
};

TEST_P(SessionMove, GoodsAndADepositThenAMoveSurviveARestartOnTheTarget)
{
    ASSERT_TRUE(addThreeWorkstationsAndAProduct(server));
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn(walkInPicture));

    // Add Billing: the compact cashier in the panel; A1, Enter, Enter bills one unit; Enter on "OK !" closes.
    ASSERT_NO_FATAL_FAILURE(runAction("1", [&] { return x.colourAt(*panel, productBox) == QColor(Qt::white); }));
    x.type(panel->id, QStringLiteral("A1"));
    x.key(panel->id, QStringLiteral("Return"));
    ASSERT_TRUE(x.press(panel->id, QStringLiteral("Return"), [&] { return recovery("1", "1") != "(none)"; }));
    EXPECT_EQ(recovery("1", "1"), "|A1|Cola can|0.8|1.5|1||");
    EXPECT_EQ(recovery("1", "Total"), "1.5");
    save(x.capture(panel->id), "e2e-compact-cashier.png");
    ASSERT_TRUE(x.press(panel->id, QStringLiteral("Return"), [&] {
        return !x.findWindow(QStringLiteral("Workstation Menu"));
    })) << "Enter on OK ! did not close the panel";

    // Add Deposit: 5 typed and Enter clicked.
    ASSERT_NO_FATAL_FAILURE(runAction("2", [&] { return x.findWindow(QStringLiteral("Add Deposit")).has_value(); }));
    std::optional<e2e::XSession::Window> deposit = x.waitForDrawn(QStringLiteral("Add Deposit"), QPoint(150, 5), strip);
    ASSERT_TRUE(deposit);
    ASSERT_TRUE((deposit = opened(QStringLiteral("Add Deposit"))));
    x.click(deposit->id, amountBox);
    x.type(deposit->id, QStringLiteral("5"));
    save(x.capture(deposit->id), "e2e-deposit.png");
    x.click(deposit->id, enterButton);
    ASSERT_TRUE(x.waitForGone(QStringLiteral("Add Deposit")));
    EXPECT_EQ(recovery("Status", "1"), "|3|12/12/2026 9:05:07 AM|12:00:00 AM||5||");

    // Change PC: PC2 double-clicked in the list; OK to the message.
    ASSERT_NO_FATAL_FAILURE(runAction("3", [&] { return x.findWindow(QStringLiteral("Change PC")).has_value(); }));
    std::optional<e2e::XSession::Window> change = x.waitForDrawn(QStringLiteral("Change PC"), QPoint(200, 5), strip);
    ASSERT_TRUE(change);
    ASSERT_TRUE((change = opened(QStringLiteral("Change PC"))));
    save(x.capture(change->id), "e2e-change-pc.png");
    x.doubleClick(change->id, pc2InList);
    // No client is connected: the operator is told to unlock PC2 and to lock PC1 by hand.
    ASSERT_NO_FATAL_FAILURE(answerOne(QStringLiteral("Network")));
    ASSERT_NO_FATAL_FAILURE(answerOne(QStringLiteral("Network")));
    std::optional<e2e::XSession::Window> done = x.waitForFront(QStringLiteral("PC Changed"));
    ASSERT_TRUE(done) << "no message of the move before the operator";
    save(x.capture(), "e2e-pc-changed.png");
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("PC Changed")));
    x.click(monitor->id, QPoint(400, 400)); // beside the icons: the selection's tint off PC1
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return walkInPicture(x.colourAt(*monitor, PC2Screen)) && freePicture(x.colourAt(*monitor, PC1Screen)); },
        Wait))
        << "the icons did not change";
    EXPECT_EQ(recovery("Status", "2"), "|3|12/12/2026 9:05:07 AM|12:00:00 AM||5||");
    EXPECT_EQ(recovery("2", "1"), "|A1|Cola can|0.8|1.5|1||");
    EXPECT_EQ(recovery("Status", "1"), "|0|12:00:00 AM|12:00:00 AM||0||");

    // The program started again: PC1 free, PC2 in the session with its credit and bill.
    server.stop();
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn(freePicture));
    EXPECT_TRUE(QTest::qWaitFor([&] { return walkInPicture(x.colourAt(*monitor, PC2Screen)); }, Wait))
        << "PC2 does not show the session after the restart";
    save(x.capture(monitor->id), "e2e-monitor-after-the-move.png");
    EXPECT_EQ(recovery("Status", "2"), "|3|12/12/2026 9:05:07 AM|12:00:00 AM||5||");
    EXPECT_EQ(recovery("2", "Total"), "1.5");
    EXPECT_EQ(recovery("2", "1"), "|A1|Cola can|0.8|1.5|1||");
    EXPECT_EQ(recovery("1", "1"), "");

    // PC2's compact cashier shows the bill's line, read back from the file by the new run.
    ASSERT_NO_FATAL_FAILURE(runAction(
        "1", [&] { return x.colourAt(*panel, productBox) == QColor(Qt::white); }, PC2));
    const QImage bill = x.capture(panel->id);
    save(bill, "e2e-bill-after-the-restart.png");
    bool text = false;
    for (int px = 44; px < 120 && !text; ++px)
        for (int py = 146; py < 162 && !text; ++py)
            text = bill.pixelColor(px, py).lightness() < 100;
    EXPECT_TRUE(text) << "no line in the bill grid";
    ASSERT_TRUE(x.press(panel->id, QStringLiteral("Escape"),
                        [&] { return !x.findWindow(QStringLiteral("Workstation Menu")); }));
    EXPECT_EQ(server.state(), QProcess::Running);
}

// PC1's session moves to PC2, whose client is connected while PC1's is not: the customer at PC2 is unlocked and told
// the session while the message that PC1 must be locked by hand is before the operator, not once he has closed it.
TEST_P(SessionMove, FromASourceNotConnectedTheTargetIsUnlockedBeforeTheMessage)
{
    ASSERT_TRUE(addThreeWorkstationsAndAProduct(server));
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn(walkInPicture));
    wsim::Workstation target(QStringLiteral("WS2"), QStringLiteral("10.0.0.2"));
    target.connectTo(QStringLiteral("127.0.0.1"), e2e::ServerProgram::Port);
    ASSERT_TRUE(QTest::qWaitFor([&] { return target.identificationsSent() == 2; }, Wait));

    ASSERT_NO_FATAL_FAILURE(runAction("3", [&] { return x.findWindow(QStringLiteral("Change PC")).has_value(); }));
    std::optional<e2e::XSession::Window> change = x.waitForDrawn(QStringLiteral("Change PC"), QPoint(200, 5), strip);
    ASSERT_TRUE(change);
    ASSERT_TRUE((change = opened(QStringLiteral("Change PC"))));
    x.doubleClick(change->id, pc2InList);
    ASSERT_TRUE(x.waitForFront(QStringLiteral("Network"))) << "no message that PC1 must be locked by hand";
    EXPECT_TRUE(QTest::qWaitFor([&] { return target.statuses().size() == 1; }, Wait))
        << "PC2 was not unlocked while the message was open: " << target.received().join(' ').toStdString();
    EXPECT_EQ(target.commands(), QStringList{"unlock"});
    save(x.capture(), "e2e-change-pc-source-not-connected.png");
    ASSERT_NO_FATAL_FAILURE(answerOne(QStringLiteral("Network")));
    ASSERT_TRUE(x.waitForFront(QStringLiteral("PC Changed"))) << "no message of the move before the operator";
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("PC Changed")));
    EXPECT_EQ(recovery("Status", "2"), "|3|12/12/2026 9:05:07 AM|12:00:00 AM||0||");
    EXPECT_EQ(server.state(), QProcess::Running);
}

// The mirror case: PC1's client is connected and PC2's is not. The customer at PC1 is locked out while the message
// that PC2 must be unlocked by hand is before the operator, not once he has closed it.
TEST_P(SessionMove, ToATargetNotConnectedTheSourceIsLockedBeforeTheMessage)
{
    ASSERT_TRUE(addThreeWorkstationsAndAProduct(server));
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn(walkInPicture));
    wsim::Workstation source(QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
    source.connectTo(QStringLiteral("127.0.0.1"), e2e::ServerProgram::Port);
    // Its running session handed back to it first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return source.statuses().size() == 1; }, Wait));
    source.clearReceived();

    ASSERT_NO_FATAL_FAILURE(runAction("3", [&] { return x.findWindow(QStringLiteral("Change PC")).has_value(); }));
    std::optional<e2e::XSession::Window> change = x.waitForDrawn(QStringLiteral("Change PC"), QPoint(200, 5), strip);
    ASSERT_TRUE(change);
    ASSERT_TRUE((change = opened(QStringLiteral("Change PC"))));
    x.doubleClick(change->id, pc2InList);
    ASSERT_TRUE(x.waitForFront(QStringLiteral("Network"))) << "no message that PC2 must be unlocked by hand";
    EXPECT_TRUE(QTest::qWaitFor([&] { return source.commands() == QStringList{"lock"}; }, Wait))
        << "PC1 was not locked while the message was open: " << source.received().join(' ').toStdString();
    save(x.capture(), "e2e-change-pc-target-not-connected.png");
    ASSERT_NO_FATAL_FAILURE(answerOne(QStringLiteral("Network")));
    ASSERT_TRUE(x.waitForFront(QStringLiteral("PC Changed"))) << "no message of the move before the operator";
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("PC Changed")));
    EXPECT_EQ(source.commands(), QStringList{"lock"});
    EXPECT_EQ(recovery("Status", "2"), "|3|12/12/2026 9:05:07 AM|12:00:00 AM||0||");
    EXPECT_EQ(server.state(), QProcess::Running);
}

// Both clients connected: the customer at PC1 is locked out as the one at PC2 is let in, not a second later, and never
// are both in; PC2 is told the session after the second the opening of a session waits. Timed as the clients see them
// (the source connected first, so that a client side that falls behind still reads the source's first).
TEST_P(SessionMove, BothConnectedTheSourceIsLockedAsTheTargetIsUnlocked)
{
    ASSERT_TRUE(addThreeWorkstationsAndAProduct(server));
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn(walkInPicture));
    wsim::Workstation source(QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
    wsim::Workstation target(QStringLiteral("WS2"), QStringLiteral("10.0.0.2"));
    source.connectTo(QStringLiteral("127.0.0.1"), e2e::ServerProgram::Port);
    target.connectTo(QStringLiteral("127.0.0.1"), e2e::ServerProgram::Port);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return source.statuses().size() == 1 && target.identificationsSent() == 2; }, Wait));
    const wsim::UnlockedWatch watch{&source, &target};
    source.clearReceived();

    ASSERT_NO_FATAL_FAILURE(runAction("3", [&] { return x.findWindow(QStringLiteral("Change PC")).has_value(); }));
    std::optional<e2e::XSession::Window> change = x.waitForDrawn(QStringLiteral("Change PC"), QPoint(200, 5), strip);
    ASSERT_TRUE(change);
    ASSERT_TRUE((change = opened(QStringLiteral("Change PC"))));
    x.doubleClick(change->id, pc2InList);
    ASSERT_TRUE(QTest::qWaitFor([&] { return target.statuses().size() == 1 && source.locked(); }, Wait))
        << source.received().join(' ').toStdString() << " / " << target.received().join(' ').toStdString();
    const qint64 unlocked = target.arrivalOf(QStringLiteral("unlock")),
                 locked = source.arrivalOf(QStringLiteral("lock")),
                 told = target.arrivalOf(QStringLiteral("CurrentInfo"));
    std::printf("from the source's lock: the target's unlock %lld ms, the target's status %lld ms\n",
                static_cast<long long>(unlocked - locked), static_cast<long long>(told - locked));
    EXPECT_EQ(source.commands(), QStringList{"lock"});
    EXPECT_EQ(target.commands(), QStringList{"unlock"});
    EXPECT_LE(locked, told) << "the source was locked only after the target's second";
    EXPECT_EQ(watch.most(), 1) << "both were unlocked at once";
    ASSERT_TRUE(x.waitForFront(QStringLiteral("PC Changed"))) << "no message of the move before the operator";
    save(x.capture(), "e2e-change-pc-both-connected.png");
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("PC Changed")));
    EXPECT_EQ(server.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(Display, SessionMove, ::testing::Values(false, true), SessionMove::displayName);

} // namespace
