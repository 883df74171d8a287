// The Marlbeck executable under openbox, worked through the X server's test extension: PC1's settlement paid with an
// empty cash box (the bill to be booked at its Close), then another program holds Corda.mdb and the operator turns to
// another use of the cashier, by each opener in turn: the monitor's Space, the Cashier sub-menu, LOG OUT and Add
// Billing of PC2, and PC1's own action panel. The booking is tried, refused and told; the paid settlement stays in
// front, PC1's session still running in Recovery.log and nothing booked; once the hold has ended its Close books it
// once. Pictures of the screen after each refusal go to <build>/screenshots/e2e-paid-held-*.png.
#include "tests/support/e2e/MainToolbar.h"
#include "tests/support/e2e/ServerTest.h"
#include "tests/support/e2e/ServerWindows.h"

#include "tests/support/DatabaseHold.h"

#include <QTest>

#include <functional>

namespace {

using e2e::Wait;

class PaidSettlementHeld : public e2e::ServerTest, public ::testing::WithParamInterface<int> {
public:
    struct Opener {
        const char* name;
        std::function<void(PaidSettlementHeld&)> open;
    };
    static const std::vector<Opener>& openers();
    static std::string nameOf(const ::testing::TestParamInfo<int>& info) { return openers()[size_t(info.param)].name; }

protected:
    void SetUp() override
    {
        e2e::ServerTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        startWindowManager(wm);
        if (HasFatalFailure() || IsSkipped())
            return;
        server.addWorkstation(1, QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
        server.addWorkstation(2, QStringLiteral("WS2"), QStringLiteral("10.0.0.2"));
        ASSERT_TRUE(server.writeRecovery("[Status]\r\n1=|3|12/12/2026 9:05:07 AM|12:00:00 AM||0||\r\n"
                                         "2=|3|12/12/2026 9:10:00 AM|12:00:00 AM||0||\r\n"));
        ASSERT_NO_FATAL_FAILURE(startServer());
        ASSERT_NO_FATAL_FAILURE(logIn(walkInPicture));
    }

    // PC1 logged out and paid with an empty cash box: the cashier in its paid state, nothing booked yet.
    void payPC1WithAnEmptyCashBox()
    {
        ASSERT_NO_FATAL_FAILURE(runAction("0", [&] { return x.findWindow(QStringLiteral("LOG OUT")).has_value(); }));
        ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("LOG OUT")));
        std::optional<Window> cashier = opened(QStringLiteral("Cashier"));
        ASSERT_TRUE(cashier) << "no settlement";
        ASSERT_TRUE(x.clickUntil(cashier->id, e2e::cashier::SettlementButton,
                                 [&] { return x.findWindow(QStringLiteral("TOTAL :")).has_value(); }));
        ASSERT_TRUE(opened(QStringLiteral("TOTAL :")));
        x.hardwareKeys(QStringLiteral("ctrl+a"));
        x.hardwareKeys(QStringLiteral("BackSpace"));
        x.hardwareKeys(QStringLiteral("Return"));
        ASSERT_TRUE(x.waitForGone(QStringLiteral("TOTAL :"))) << "the empty cash box took no payment";
        EXPECT_TRUE(x.findWindow(QStringLiteral("Cashier"))) << "the paid settlement closed";
        EXPECT_TRUE(rows("SELECT [PC ID] FROM [Profit Services]").isEmpty());
    }

    std::unique_ptr<e2e::WindowManager> wm;
};

const std::vector<PaidSettlementHeld::Opener>& PaidSettlementHeld::openers()
{
    static const std::vector<Opener> table = {
        {"Space",
         [](PaidSettlementHeld& t) {
             ASSERT_TRUE(t.x.clickToFocus(t.monitor->id, QPoint(400, 300))) << "the monitor takes no keys";
             t.x.hardwareKeys(QStringLiteral("space"));
         }},
        {"CashierSubMenu",
         [](PaidSettlementHeld& t) {
             const std::optional<XSession::Window> main = t.x.findWindow(QStringLiteral("Cordavel Server System"));
             ASSERT_TRUE(main);
             t.x.click(main->id, e2e::toolbarButton(3));
             t.x.click(main->id, e2e::subMenuButton(1));
         }},
        {"LogOutOfAnother",
         [](PaidSettlementHeld& t) {
             ASSERT_NO_FATAL_FAILURE(t.openPanel(PC2));
             t.x.hardwareType(QStringLiteral("\n"));
         }},
        {"AddBillingOfAnother",
         [](PaidSettlementHeld& t) {
             ASSERT_NO_FATAL_FAILURE(t.openPanel(PC2));
             t.x.hardwareType(QStringLiteral("1\n"));
         }},
        {"ItsOwnPanel",
         [](PaidSettlementHeld& t) {
             ASSERT_NO_FATAL_FAILURE(t.openPanel(PC1));
             t.x.hardwareType(QStringLiteral("1\n"));
         }},
    };
    return table;
}

TEST_P(PaidSettlementHeld, TheRefusedBookingKeepsThePaidSettlementInFrontAndItIsBookedOnceAfter)
{
    const Opener& opener = openers()[size_t(GetParam())];
    ASSERT_NO_FATAL_FAILURE(payPC1WithAnEmptyCashBox());
    const QString start = server.walkInStart(1);
    ASSERT_FALSE(start.isEmpty());

    std::optional<testing_support::DatabaseHold> hold;
    ASSERT_TRUE(hold.emplace(server.dataPath() + QStringLiteral("/Corda.mdb")).holding());
    ASSERT_NO_FATAL_FAILURE(opener.open(*this));
    ASSERT_TRUE(x.waitForWindow(QStringLiteral("Update"))) << "the refused booking was not told";
    QImage told;
    x.captureSettled(told);
    saveScreenshot(told, QStringLiteral("e2e-paid-held-%1.png").arg(opener.name));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Update")));

    // The paid settlement in front, nothing else opened for the opener, PC1 still in its session and unbooked.
    const std::optional<Window> cashier = opened(QStringLiteral("Cashier"));
    ASSERT_TRUE(cashier) << "the paid settlement is not in front";
    EXPECT_EQ(x.windowsTitled(QStringLiteral("Cashier")).size(), 1u);
    EXPECT_FALSE(x.findWindow(QStringLiteral("LOG OUT")));
    EXPECT_FALSE(x.findWindow(QStringLiteral("Workstation Menu")));
    EXPECT_EQ(server.walkInStart(1), start) << "PC1's session left Recovery.log unbooked";
    EXPECT_FALSE(server.walkInStart(2).isEmpty());
    hold.reset();
    EXPECT_TRUE(rows("SELECT [PC ID] FROM [Profit Services]").isEmpty());

    // Its Close once the database is free: booked once, PC1 free.
    x.click(cashier->id, e2e::cashier::SettlementButton);
    ASSERT_TRUE(x.waitForGone(QStringLiteral("Cashier"))) << "Close did not book the paid settlement";
    EXPECT_TRUE(waitForQuery("SELECT [PC ID] FROM [Profit Services]", QStringLiteral("1")))
        << query("SELECT * FROM [Profit Services]").toStdString();
    EXPECT_TRUE(server.walkInStart(1).isEmpty());
    EXPECT_FALSE(server.walkInStart(2).isEmpty());
    EXPECT_EQ(server.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(UnderOpenbox, PaidSettlementHeld,
                         ::testing::Range(0, int(PaidSettlementHeld::openers().size())), PaidSettlementHeld::nameOf);

} // namespace
