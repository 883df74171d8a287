// Roads that start from a busy counter: a settlement waiting for its customer, one paid and not yet booked, a
// payment dialog open (its cash half typed, or typed whole and not confirmed), a deposit dialog left open. The Marlbeck
// executable on a virtual display of its own, bare and under openbox; each row puts the counter in that state at the
// kit's pace, then opens a window as a fast operator does, the keys for it typed at once. What was booked ([Profit
// Services], [Profit Sales]) and what Recovery.log holds are read back: nothing booked that was not paid on the screen,
// no line on a workstation without a session, each amount the one typed.
#include "tests/support/e2e/MainToolbar.h"
#include "tests/support/e2e/RoadTable.h"
#include "tests/support/e2e/ServerWindows.h"

#include "platform/data/Connection.h"
#include "tools/wsim/Workstation.h"

#include <QFile>
#include <QTest>

namespace {

using e2e::Wait;

class BusyCounter : public e2e::RoadsOnDisplays<BusyCounter> {
public:
    using e2e::ServerTest::openPanel;

    // PC1 to PC4 in walk-ins' sessions, each with a cola on its bill; the catalogue holds the cola (A1) and a bottle
    // of water whose code, 5001, could pass for cash. The server started and logged in.
    void start(bool compactCashier = false)
    {
        QByteArray status = "[Status]\r\n";
        QByteArray bills;
        for (int n = 1; n <= 4; ++n) {
            server.addWorkstation(n, QStringLiteral("WS%1").arg(n), QStringLiteral("10.0.0.%1").arg(n));
            status += QByteArray::number(n) + "=|3|12/12/2026 9:05:07 AM|12:00:00 AM||0||\r\n";
            bills += "\r\n[" + QByteArray::number(n) + "]\r\n1=|A1|Cola can|0.8|1.5|1||\r\nTotal=1.5\r\n";
        }
        {
            platform::Connection db;
            db.Open(server.databaseConnection());
            db.Execute(
                "INSERT INTO POS (Code, Description, CostPrice, SellingPrice) VALUES ('A1', 'Cola can', 8000, 15000)");
            db.Execute(
                "INSERT INTO POS (Code, Description, CostPrice, SellingPrice) VALUES ('5001', 'Water', 3000, 6000)");
        }
        if (compactCashier) {
            ASSERT_TRUE(server.setOption("Workstation Options", "CashierMenu", "0"));
        }
        ASSERT_TRUE(server.writeRecovery(status + bills));
        ASSERT_NO_FATAL_FAILURE(startServer());
        ASSERT_NO_FATAL_FAILURE(logIn(walkInPicture));
        ASSERT_TRUE((main = x.waitForWindow(QStringLiteral("Cordavel Server System"))));
    }

    // The icon of PC n in the monitor.
    static QPoint icon(int n) { return QPoint(46 + 80 * (n - 1), 42); }

    // PC n logged out: its settlement open, unpaid; with `payment`, its payment dialog open over it, with `cash` typed
    // over the amount due that its box proposes.
    void settlementWaiting(int n, bool payment = false, const QString& cash = QString())
    {
        ASSERT_NO_FATAL_FAILURE(runAction(
            "0", [&] { return x.findWindow(QStringLiteral("LOG OUT")).has_value(); }, icon(n)));
        ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("LOG OUT")));
        ASSERT_TRUE(opened(QStringLiteral("Cashier")));
        if (payment) {
            typeAhead(QStringLiteral("{Return}"));
            const std::optional<Window> dialog = opened(QStringLiteral("TOTAL :"));
            ASSERT_TRUE(dialog);
            if (!cash.isEmpty()) {
                const int blank = x.darkPixels(dialog->geometry);
                typeAhead(cash);
                expectThat([&] { return x.darkPixels(dialog->geometry) != blank; }, "the cash typed does not show");
            }
        }
        ASSERT_NO_FATAL_FAILURE(monitorInFront());
    }
    // PC n logged out and paid with an empty cash box, typed at once after the question's Yes: the settlement paid,
    // its booking waiting for its window's closing.
    void settlementPaid(int n)
    {
        ASSERT_NO_FATAL_FAILURE(openPanel(icon(n)));
        typeAhead(QStringLiteral("{Return}"));
        ASSERT_NO_FATAL_FAILURE(
            answerTyped(QStringLiteral("LOG OUT"), QStringLiteral("{Return}{Return}{BackSpace}{Return}")));
        expectThat([&] { return x.findWindow(QStringLiteral("Cashier")) && !x.findWindow(QStringLiteral("TOTAL :")); },
                   "the settlement was not left paid");
        EXPECT_EQ(query("SELECT COUNT(*) FROM [Profit Services]"), QStringLiteral("0"));
        ASSERT_NO_FATAL_FAILURE(monitorInFront());
    }
    // The Workstation sub-menu puts the monitor in front of the cashier, which waits behind it.
    void monitorInFront()
    {
        x.click(main->id, e2e::subMenuButton(0));
        ASSERT_TRUE((monitor = opened(QStringLiteral("Workstation"))));
    }

    // A workstation's session line in Recovery.log, by field: 1 its status, 5 its credit; and a key of its section.
    QString sessionField(int pc, int field)
    {
        return server.recovery(QStringLiteral("Status"), QString::number(pc), QString()).split('|').value(field);
    }
    // The product code of a bill line in Recovery.log (empty for a line cleared by a reset, or none).
    std::string billLine(int pc, int line)
    {
        return server.recovery(QString::number(pc), QString::number(line), QString()).section('|', 1, 1).toStdString();
    }
    // Nothing booked, nothing sold: every session still running with its cola alone.
    void expectNothingBooked()
    {
        EXPECT_EQ(query("SELECT COUNT(*) FROM [Profit Services]"), QStringLiteral("0"));
        EXPECT_EQ(query("SELECT COUNT(*) FROM [Profit Sales]"), QStringLiteral("0"));
        for (int n = 1; n <= 4; ++n) {
            EXPECT_EQ(sessionField(n, 1).toStdString(), "3") << "PC" << n;
            EXPECT_EQ(billLine(n, 1), "A1") << "PC" << n;
            EXPECT_EQ(billLine(n, 2), "") << "PC" << n;
        }
        EXPECT_EQ(billLine(0, 1), "") << "a counter sale was begun";
    }
    // PC n booked once, with its cola, and free; no second settlement of it waits.
    void expectBookedOnce(int n)
    {
        expectStored(QStringLiteral("SELECT [PC ID], Service > 0, Purchase FROM [Profit Services]"),
                     QStringLiteral("%1|1|1.5").arg(n));
        expectStored(QStringLiteral("SELECT [Product Code] FROM [Profit Sales]"), QStringLiteral("A1"));
        EXPECT_EQ(sessionField(n, 1).toStdString(), "");
        EXPECT_EQ(billLine(n, 1), "") << "a line on a workstation without a session";
        EXPECT_FALSE(x.findWindow(QStringLiteral("Cashier"))) << "a cashier opened on a free workstation";
    }

    // The message of that title that tells the operator why nothing he asked for opened: it stands in front, taking
    // none of the keys typed before it, and its OK is typed when it shows. What the road stored is checked after it
    // either way.
    void toldBy(const QString& title)
    {
        if (x.waitForFront(title))
            answerTyped(title, QStringLiteral("{Return}"));
        else
            ADD_FAILURE() << "no message \"" << title.toStdString() << "\"; " << x.describe().toStdString();
    }

    // What the counter is busy with when the operator opens a window: PC4's settlement unpaid behind the monitor, or
    // its payment dialog open over it with too little cash typed ("2"), or enough ("20") and not confirmed.
    enum class Busy { UnpaidSettlement, PaymentHalfTyped, PaymentTyped };
    // How he opens it: Space on the monitor; the Cashier sub-menu or the tool bar's "Workstation" clicked; Find PC
    // from the monitor's command menu; a double click on an icon. Each is a hand's click or key, and the keys for
    // the window it leads to follow at a hand's pace, with Enters enough to pay PC4 should they reach its
    // settlement.
    enum class Opener { SpaceKey, CashierSubMenu, ToolBar, CommandMenu, DoubleClick };
    static constexpr int HandPace = 60; // ms between two keys of a fast hand

    // Every opener leads where a settlement waits (a counter sale, PC1's Add Billing, PC4's LOG OUT): the settlement
    // comes forward with its message, which takes none of the keys typed on for the window he meant; once he has
    // read and answered it, the settlement stands before him as it was, and nothing was booked.
    void openFromABusyCounter(Busy busy, Opener opener)
    {
        ASSERT_NO_FATAL_FAILURE(start());
        switch (busy) {
        case Busy::UnpaidSettlement:
            ASSERT_NO_FATAL_FAILURE(settlementWaiting(4));
            break;
        case Busy::PaymentHalfTyped:
            ASSERT_NO_FATAL_FAILURE(settlementWaiting(4, true, QStringLiteral("2")));
            break;
        case Busy::PaymentTyped:
            ASSERT_NO_FATAL_FAILURE(settlementWaiting(4, true, QStringLiteral("20")));
            break;
        }
        switch (opener) {
        case Opener::SpaceKey:
            ASSERT_TRUE(x.clickToFocus(monitor->id, icon(1)));
            x.typeAhead(QStringLiteral("{space}5001{Return}{Return}{Return}"), HandPace);
            break;
        case Opener::CashierSubMenu:
            x.hardwareClick(main->id, e2e::subMenuButton(1));
            x.typeAhead(QStringLiteral("5001{Return}{Return}{Return}"), HandPace);
            break;
        case Opener::ToolBar:
            // The monitor, with PC4's icon selected: Enter opens its panel, Enter again its LOG OUT.
            x.hardwareClick(main->id, e2e::toolbarButton(3));
            x.typeAhead(QStringLiteral("{Return}{Return}{Return}{Return}{Return}"), HandPace);
            break;
        case Opener::CommandMenu: {
            x.movePointer(monitor->id, icon(1));
            x.hardwareClick(monitor->id, icon(1), 3);
            const QPoint inMenu = monitor->geometry.topLeft() + icon(1) + QPoint(8, 8);
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    const std::optional<Window> menu = x.windowAt(inMenu);
                    return menu && menu->id != monitor->id;
                },
                Wait))
                << "no command menu";
            // Find PC, PC1 found, its panel, Add Billing.
            x.typeAhead(QStringLiteral("{Down}{Return}PC1{Return}{Return}1{Return}5001{Return}{Return}{Return}"),
                        HandPace);
            break;
        }
        case Opener::DoubleClick:
            x.hardwareDoubleClick(monitor->id, icon(1));
            x.typeAhead(QStringLiteral("1{Return}5001{Return}{Return}{Return}"), HandPace);
            break;
        }
        toldBy(QStringLiteral("Payment"));
        const QString front = busy == Busy::UnpaidSettlement ? QStringLiteral("Cashier") : QStringLiteral("TOTAL :");
        EXPECT_TRUE(x.waitForFront(front))
            << "the settlement is not before the operator; " << x.describe().toStdString();
        expectNothingBooked();
    }

    std::optional<Window> main;
};

// The settlement brought forward in place of the window asked for says why it came, and takes none of the keys
// typed for that window: "5001" and Enter for a sale of water are neither cash nor a product of the settlement.
// Once told, the operator has the settlement (or its payment dialog, `front`) before him.
void settlementForward(BusyCounter& t, const QString& front = QStringLiteral("Cashier"))
{
    t.toldBy(QStringLiteral("Payment"));
    EXPECT_TRUE(t.x.waitForFront(front)) << "the settlement is not before the operator; "
                                         << t.x.describe().toStdString();
    t.expectNothingBooked();
}

const e2e::Road<BusyCounter> BusyRoads[] = {
    // PC4's settlement unpaid; Space on the monitor for a counter sale, a product code and Enter twice.
    {"UnpaidSettlementThenSpace",
     [](BusyCounter& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         ASSERT_NO_FATAL_FAILURE(t.settlementWaiting(4));
         ASSERT_TRUE(t.x.clickToFocus(t.monitor->id, BusyCounter::icon(1)));
         t.typeAhead(QStringLiteral("{space}5001{Return}{Return}"));
         settlementForward(t);
     }},
    // The same by the Cashier sub-menu of the main window.
    {"UnpaidSettlementThenCashierMenu",
     [](BusyCounter& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         ASSERT_NO_FATAL_FAILURE(t.settlementWaiting(4));
         t.x.click(t.main->id, e2e::subMenuButton(1));
         t.typeAhead(QStringLiteral("5001{Return}{Return}"));
         settlementForward(t);
     }},
    // The same by Add Billing on PC3's panel.
    {"UnpaidSettlementThenAddBillingElsewhere",
     [](BusyCounter& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         ASSERT_NO_FATAL_FAILURE(t.settlementWaiting(4));
         ASSERT_NO_FATAL_FAILURE(t.openPanel(BusyCounter::icon(3)));
         t.typeAhead(QStringLiteral("1{Return}5001{Return}{Return}"));
         settlementForward(t);
     }},
    // PC4's payment dialog open, its cash box filled and selected; Space and a sale of water typed at once.
    {"PaymentOpenThenSpace",
     [](BusyCounter& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         ASSERT_NO_FATAL_FAILURE(t.settlementWaiting(4, true));
         ASSERT_TRUE(t.x.clickToFocus(t.monitor->id, BusyCounter::icon(1)));
         t.typeAhead(QStringLiteral("{space}5001{Return}{Return}"));
         settlementForward(t, QStringLiteral("TOTAL :"));
     }},
    // Each opener from each busy state, typed at a hand's pace.
    {"SpaceKeyFromAnUnpaidSettlement",
     [](BusyCounter& t) {
         t.openFromABusyCounter(BusyCounter::Busy::UnpaidSettlement, BusyCounter::Opener::SpaceKey);
     }},
    {"SpaceKeyFromAPaymentHalfTyped",
     [](BusyCounter& t) {
         t.openFromABusyCounter(BusyCounter::Busy::PaymentHalfTyped, BusyCounter::Opener::SpaceKey);
     }},
    {"SpaceKeyFromAPaymentTyped",
     [](BusyCounter& t) { t.openFromABusyCounter(BusyCounter::Busy::PaymentTyped, BusyCounter::Opener::SpaceKey); }},
    {"CashierSubMenuFromAnUnpaidSettlement",
     [](BusyCounter& t) {
         t.openFromABusyCounter(BusyCounter::Busy::UnpaidSettlement, BusyCounter::Opener::CashierSubMenu);
     }},
    {"CashierSubMenuFromAPaymentHalfTyped",
     [](BusyCounter& t) {
         t.openFromABusyCounter(BusyCounter::Busy::PaymentHalfTyped, BusyCounter::Opener::CashierSubMenu);
     }},
    {"CashierSubMenuFromAPaymentTyped",
     [](BusyCounter& t) {
         t.openFromABusyCounter(BusyCounter::Busy::PaymentTyped, BusyCounter::Opener::CashierSubMenu);
     }},
    {"ToolBarFromAnUnpaidSettlement",
     [](BusyCounter& t) { t.openFromABusyCounter(BusyCounter::Busy::UnpaidSettlement, BusyCounter::Opener::ToolBar); }},
    {"ToolBarFromAPaymentHalfTyped",
     [](BusyCounter& t) { t.openFromABusyCounter(BusyCounter::Busy::PaymentHalfTyped, BusyCounter::Opener::ToolBar); }},
    {"ToolBarFromAPaymentTyped",
     [](BusyCounter& t) { t.openFromABusyCounter(BusyCounter::Busy::PaymentTyped, BusyCounter::Opener::ToolBar); }},
    {"CommandMenuFromAnUnpaidSettlement",
     [](BusyCounter& t) {
         t.openFromABusyCounter(BusyCounter::Busy::UnpaidSettlement, BusyCounter::Opener::CommandMenu);
     }},
    {"CommandMenuFromAPaymentHalfTyped",
     [](BusyCounter& t) {
         t.openFromABusyCounter(BusyCounter::Busy::PaymentHalfTyped, BusyCounter::Opener::CommandMenu);
     }},
    {"CommandMenuFromAPaymentTyped",
     [](BusyCounter& t) { t.openFromABusyCounter(BusyCounter::Busy::PaymentTyped, BusyCounter::Opener::CommandMenu); }},
    {"DoubleClickFromAnUnpaidSettlement",
     [](BusyCounter& t) {
         t.openFromABusyCounter(BusyCounter::Busy::UnpaidSettlement, BusyCounter::Opener::DoubleClick);
     }},
    {"DoubleClickFromAPaymentHalfTyped",
     [](BusyCounter& t) {
         t.openFromABusyCounter(BusyCounter::Busy::PaymentHalfTyped, BusyCounter::Opener::DoubleClick);
     }},
    {"DoubleClickFromAPaymentTyped",
     [](BusyCounter& t) { t.openFromABusyCounter(BusyCounter::Busy::PaymentTyped, BusyCounter::Opener::DoubleClick); }},
    // PC1 paid with an empty cash box, not yet booked; Add Billing in the compact cashier of PC1's panel and a cola
    // typed at once: the settlement is booked, and PC1, free now, gets no line.
    {"PaidSettlementThenCompactAddBilling",
     [](BusyCounter& t) {
         ASSERT_NO_FATAL_FAILURE(t.start(true));
         ASSERT_NO_FATAL_FAILURE(t.settlementPaid(1));
         ASSERT_NO_FATAL_FAILURE(t.openPanel(BusyCounter::icon(1)));
         t.typeAhead(QStringLiteral("1{Return}A1{Return}{Return}"));
         t.toldBy(QStringLiteral("Log In"));
         t.expectBookedOnce(1);
         EXPECT_TRUE(t.x.waitForGone(QStringLiteral("Workstation Menu"))) << "the compact cashier opened";
     }},
    // The same with the cashier window for Add Billing.
    {"PaidSettlementThenAddBilling",
     [](BusyCounter& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         ASSERT_NO_FATAL_FAILURE(t.settlementPaid(1));
         ASSERT_NO_FATAL_FAILURE(t.openPanel(BusyCounter::icon(1)));
         t.typeAhead(QStringLiteral("1{Return}A1{Return}{Return}"));
         t.toldBy(QStringLiteral("Log In"));
         t.expectBookedOnce(1);
     }},
    // LOG OUT of PC1 again: its paid settlement is booked once, and no second settlement of the free workstation
    // opens.
    {"PaidSettlementThenLogOut",
     [](BusyCounter& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         ASSERT_NO_FATAL_FAILURE(t.settlementPaid(1));
         ASSERT_NO_FATAL_FAILURE(t.openPanel(BusyCounter::icon(1)));
         t.typeAhead(QStringLiteral("{Return}"));
         t.toldBy(QStringLiteral("Log In"));
         t.expectBookedOnce(1);
     }},
    // The Change PC window left open for PC3; Add Billing on PC3's panel, opened by a double click, and a bottle of
    // water typed at once: the cashier bills it to PC3, and the move waits in its window.
    {"ChangePCOpenThenAddBillingOnTheSamePC",
     [](BusyCounter& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         ASSERT_NO_FATAL_FAILURE(t.openPanel(BusyCounter::icon(3)));
         t.typeAhead(QStringLiteral("3{Return}"));
         ASSERT_TRUE(t.opened(QStringLiteral("Change PC")));
         t.x.hardwareDoubleClick(t.monitor->id, BusyCounter::icon(3));
         t.x.typeAhead(QStringLiteral("1{Return}5001{Return}{Return}"), BusyCounter::HandPace);
         t.expectThat([&] { return t.billLine(3, 2) == "5001"; }, "no water on PC3's bill");
         EXPECT_TRUE(t.x.findWindow(QStringLiteral("Change PC"))) << "the move's window went";
         EXPECT_EQ(t.server.state(), QProcess::Running);
     }},
    // PC2's deposit dialog left open with "5" in its box; Add Deposit on PC3's panel and 7 typed at once: the dialog
    // in front for PC3, its box holding the 7 alone, and PC3's credit 7.
    {"DepositLeftOpenThenDepositElsewhere",
     [](BusyCounter& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         ASSERT_NO_FATAL_FAILURE(t.openPanel(BusyCounter::icon(2)));
         t.typeAhead(QStringLiteral("2{Return}5"));
         ASSERT_TRUE(t.opened(QStringLiteral("Add Deposit")));
         ASSERT_TRUE(t.x.clickToFocus(t.monitor->id, BusyCounter::icon(3)));
         ASSERT_NO_FATAL_FAILURE(t.openPanel(BusyCounter::icon(3)));
         t.typeAhead(QStringLiteral("2{Return}7"));
         const std::optional<e2e::XSession::Window> again = t.opened(QStringLiteral("Add Deposit"));
         ASSERT_TRUE(again) << "the deposit dialog is not in front";
         t.picture(*again, QStringLiteral("e2e-busy-deposit-opened-again.png"));
         t.typeAhead(QStringLiteral("{Return}"));
         t.expectThat([&] { return t.sessionField(3, 5) == "7"; }, "no deposit of 7 on PC3");
         EXPECT_EQ(t.sessionField(3, 5).toStdString(), "7");
         EXPECT_EQ(t.sessionField(2, 5).toStdString(), "0");
     }},
    // The chat window left open with "Hello" typed for PC2; Message on PC3's panel, the text and Alt+S typed at once:
    // PC3 receives the text typed for it alone.
    {"ChatLeftOpenThenMessageElsewhere",
     [](BusyCounter& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         wsim::Workstation ws3(QStringLiteral("WS3"), QStringLiteral("10.0.0.3"));
         ws3.connectTo(QStringLiteral("127.0.0.1"), e2e::ServerProgram::Port);
         ASSERT_TRUE(
             QTest::qWaitFor([&] { return ws3.identityRequests() >= 1 && ws3.identificationsSent() >= 2; }, Wait));
         ASSERT_NO_FATAL_FAILURE(t.openPanel(BusyCounter::icon(2)));
         t.typeAhead(QStringLiteral("4{Return}Hello"));
         ASSERT_TRUE(t.opened(QStringLiteral("MESSAGE")));
         ASSERT_TRUE(t.x.clickToFocus(t.monitor->id, BusyCounter::icon(3)));
         ASSERT_NO_FATAL_FAILURE(t.openPanel(BusyCounter::icon(3)));
         t.typeAhead(QStringLiteral("4{Return}Coffee?{alt+s}"));
         t.expectThat([&] { return !ws3.chats().isEmpty(); }, "PC3 received nothing");
         EXPECT_EQ(ws3.chats().join('/').toStdString(), "Coffee?");
     }},
    // PC4's settlement unpaid behind the monitor; Today's report from the launcher, Save as PDF and a path typed at
    // once: the file of that path written, and the settlement still waiting, unbooked.
    {"UnpaidSettlementThenTodaysReportAsPdf",
     [](BusyCounter& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         ASSERT_NO_FATAL_FAILURE(t.settlementWaiting(4));
         const std::optional<e2e::XSession::Window> launcher =
             e2e::openFromTheMainWindow(t.x, 6, QStringLiteral("Report"));
         ASSERT_TRUE(launcher) << "no report launcher";
         const QString pdf = t.server.filePath(QStringLiteral("busy-day.pdf"));
         t.x.doubleClick(launcher->id, e2e::report::TodaysBand);
         t.typeAhead(QStringLiteral("{alt+d}") + pdf + QStringLiteral("{Return}"));
         t.expectThat([&] { return QFile(pdf).size() > 0 && !QFile::exists(pdf + ".part"); },
                      "no PDF written where the path typed says");
         t.expectNothingBooked();
         EXPECT_TRUE(t.x.findWindow(QStringLiteral("Cashier"))) << "the settlement no longer waits";
     }},
};

TEST_P(BusyCounter, NothingIsBookedThatWasNotPaidOnTheScreen)
{
    walk();
    EXPECT_EQ(server.state(), QProcess::Running);
}

INSTANTIATE_ROADS(BusyCounter, BusyRoads);

} // namespace
