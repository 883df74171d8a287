// Keys typed ahead at the monitor and its action panel: the Marlbeck executable on a virtual display of its own, bare
// and under openbox, worked as a fast operator works it. Each row is the key or click that opens a window and the
// text for it, sent at once from outside (the X server's test extension) with no wait and no key pressed twice; a
// question is answered, and the text after it typed at once, when it shows. Every key lands in the box the operator
// sees: what the road stores (the session, the bill, the deposit, the move) and what the workstation receives are
// what was typed.
#include "tests/support/e2e/RoadTable.h"

#include "platform/data/Connection.h"
#include "tools/wsim/Workstation.h"

#include <QDateTime>
#include <QTest>

namespace {

using e2e::Wait;

class PanelTypeAhead : public e2e::RoadsOnDisplays<PanelTypeAhead> {
public:
    enum class Start { PC1Free, PC1InSession };

    // PC1, PC2 and PC3 (machines WS1 to WS3), PC2 free, PC3 in a walk-in's session, a product P7 and a member M0001
    // whose membership runs; PC1 free or in a walk-in's session. The server started and logged in, WS1 and WS2
    // connected and bound, and the monitor holding the keyboard with PC1's icon selected.
    void start(Start pc1)
    {
        for (int n = 1; n <= 3; ++n)
            server.addWorkstation(n, QStringLiteral("WS%1").arg(n), QStringLiteral("10.0.0.%1").arg(n));
        {
            platform::Connection db;
            db.Open(server.databaseConnection());
            db.Execute(
                "INSERT INTO POS (Code, Description, CostPrice, SellingPrice) VALUES ('P7', 'Pretzel', 8000, 15000)");
            db.Execute("INSERT INTO Membership (MemberID, MemberName, RegisteredDate, ExpiredDate) VALUES ('M0001', "
                       "'Ann', '2026-01-05 00:00:00', '2099-01-05 00:00:00')");
        }
        QByteArray status = "[Status]\r\n3=|3|12/12/2026 9:05:07 AM|12:00:00 AM||0||\r\n";
        // PC1's session begun twenty minutes ago: a dollar's charge.
        if (pc1 == Start::PC1InSession)
            status += "1=|3|" +
                      QDateTime::currentDateTime().addSecs(-20 * 60).toString("M/d/yyyy h:mm:ss AP").toLatin1() +
                      "|12:00:00 AM||0||\r\n";
        ASSERT_TRUE(server.writeRecovery(status));
        ASSERT_NO_FATAL_FAILURE(startServer());
        ASSERT_NO_FATAL_FAILURE(logIn(pc1 == Start::PC1Free ? freePicture : walkInPicture));
        // WS1 and WS2 connected: a session opened or moved there is unlocked with no word to the operator.
        ws = std::make_unique<wsim::Workstation>(QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
        ws2 = std::make_unique<wsim::Workstation>(QStringLiteral("WS2"), QStringLiteral("10.0.0.2"));
        for (wsim::Workstation* w : {ws.get(), ws2.get()}) {
            w->connectTo(QStringLiteral("127.0.0.1"), e2e::ServerProgram::Port);
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return w->identityRequests() >= 1 && w->identificationsSent() >= 2; }, Wait))
                << w->machineName().toStdString() << " was not bound";
        }
        ASSERT_TRUE(x.clickToFocus(monitor->id, PC1Icon)) << "the monitor takes no keys";
    }

    // PC1's action panel: a double click on its icon, with nothing awaited.
    void openPanel() { x.doubleClick(monitor->id, PC1Icon); }

    // A workstation's session line in Recovery.log, by field: 1 its status, 4 its member, 5 its credit.
    QString sessionField(int pc, int field)
    {
        return server.recovery(QStringLiteral("Status"), QString::number(pc), QString()).split('|').value(field);
    }
    void expectSession(int pc, const QString& status, const QString& member)
    {
        expectThat([&] { return sessionField(pc, 1) == status && sessionField(pc, 4) == member; },
                   "no session of that status and member");
        EXPECT_EQ(sessionField(pc, 1), status);
        EXPECT_EQ(sessionField(pc, 4), member);
    }

    // PC1 booked once: its settlement paid with cash that covered it.
    void expectPaid() { expectStored(QStringLiteral("SELECT [PC ID] FROM [Profit Services]"), QStringLiteral("1")); }
    // A line of P7 in the counter sale.
    void expectCounterSale()
    {
        expectThat([&] { return server.recovery("0", "1", QString()) == "|P7|Pretzel|0.8|1.5|1||"; },
                   "no line of P7 in the counter sale");
    }

    static constexpr QPoint PC1Icon = ServerTest::PC1;
    std::unique_ptr<wsim::Workstation> ws, ws2;
};

const e2e::Road<PanelTypeAhead> PanelRoads[] = {
    // LOG IN, the member's ID and Enter: the member's session, after OK to its question.
    {"LogInAMember",
     [](PanelTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start(PanelTypeAhead::Start::PC1Free));
         t.openPanel();
         t.typeAhead(QStringLiteral("{Return}M0001{Return}"));
         ASSERT_NO_FATAL_FAILURE(t.answerTyped(QStringLiteral("Confirm..."), QStringLiteral("{Return}")));
         t.expectSession(1, QStringLiteral("2"), QStringLiteral("M0001"));
     }},
    // LOG IN and Enter in the empty member box: a walk-in's session, after OK to its question.
    {"LogInAWalkIn",
     [](PanelTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start(PanelTypeAhead::Start::PC1Free));
         t.openPanel();
         t.typeAhead(QStringLiteral("{Return}{Return}"));
         ASSERT_NO_FATAL_FAILURE(t.answerTyped(QStringLiteral("Confirm..."), QStringLiteral("{Return}")));
         t.expectSession(1, QStringLiteral("3"), QString());
     }},
    // An unknown member's ID: "Invalid Member ID"; its OK and the right ID typed at once go to the emptied box.
    {"AnUnknownMemberRetyped",
     [](PanelTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start(PanelTypeAhead::Start::PC1Free));
         t.openPanel();
         t.typeAhead(QStringLiteral("{Return}M9999{Return}"));
         ASSERT_NO_FATAL_FAILURE(t.answerTyped(QStringLiteral("Invalid"), QStringLiteral("{Return}M0001{Return}")));
         ASSERT_NO_FATAL_FAILURE(t.answerTyped(QStringLiteral("Confirm..."), QStringLiteral("{Return}")));
         t.expectSession(1, QStringLiteral("2"), QStringLiteral("M0001"));
     }},
    // An action refused before LOG IN: its OK, then LOG IN by its number and the member, typed at once.
    {"ARefusedActionThenLogIn",
     [](PanelTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start(PanelTypeAhead::Start::PC1Free));
         t.openPanel();
         t.typeAhead(QStringLiteral("2{Return}"));
         ASSERT_NO_FATAL_FAILURE(
             t.answerTyped(QStringLiteral("Log In"), QStringLiteral("{Return}0{Return}M0001{Return}")));
         ASSERT_NO_FATAL_FAILURE(t.answerTyped(QStringLiteral("Confirm..."), QStringLiteral("{Return}")));
         t.expectSession(1, QStringLiteral("2"), QStringLiteral("M0001"));
     }},
    // Add Billing by its number, a product's code, Enter, and Enter on the unit proposed: one line on the bill.
    {"AddBilling",
     [](PanelTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start(PanelTypeAhead::Start::PC1InSession));
         t.openPanel();
         t.typeAhead(QStringLiteral("1{Return}P7{Return}{Return}"));
         t.expectThat([&] { return t.server.recovery("1", "1", QString()) == "|P7|Pretzel|0.8|1.5|1||"; },
                      "no line of P7 on PC1's bill");
     }},
    // Add Deposit by its number, the amount and Enter: the credit.
    {"AddDeposit",
     [](PanelTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start(PanelTypeAhead::Start::PC1InSession));
         t.openPanel();
         t.typeAhead(QStringLiteral("2{Return}25{Return}"));
         t.expectThat([&] { return t.sessionField(1, 5) == "25"; }, "no deposit of 25 on PC1");
     }},
    // Change PC by its number, the next workstation in the list and Enter: the session moves there.
    {"ChangePC",
     [](PanelTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start(PanelTypeAhead::Start::PC1InSession));
         t.openPanel();
         t.typeAhead(QStringLiteral("3{Return}{Right}{Return}"));
         ASSERT_NO_FATAL_FAILURE(t.answerTyped(QStringLiteral("PC Changed"), QStringLiteral("{Return}")));
         t.expectSession(2, QStringLiteral("3"), QString());
         t.expectSession(1, QStringLiteral("0"), QString());
     }},
    // Message by its number, the text and Alt+S: the workstation receives the text as typed.
    {"Message",
     [](PanelTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start(PanelTypeAhead::Start::PC1InSession));
         t.openPanel();
         t.typeAhead(QStringLiteral("4{Return}Is it working now?{alt+s}"));
         t.expectThat([&] { return t.ws->chats().contains(QStringLiteral("Is it working now?")); },
                      "the workstation did not receive the text typed");
         EXPECT_EQ(t.ws->chats(), QStringList{QStringLiteral("Is it working now?")});
     }},
    // The same with the compact cashier of the panel itself (the option CashierMenu 0).
    {"AddBillingInTheCompactCashier",
     [](PanelTypeAhead& t) {
         ASSERT_TRUE(t.server.setOption("Workstation Options", "CashierMenu", "0"));
         ASSERT_NO_FATAL_FAILURE(t.start(PanelTypeAhead::Start::PC1InSession));
         t.openPanel();
         t.typeAhead(QStringLiteral("1{Return}P7{Return}{Return}"));
         t.expectThat([&] { return t.server.recovery("1", "1", QString()) == "|P7|Pretzel|0.8|1.5|1||"; },
                      "no line of P7 on PC1's bill");
     }},
    // F2 on PC1's icon, a new caption and Enter: the workstation's caption.
    {"RenameAnIcon",
     [](PanelTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start(PanelTypeAhead::Start::PC1Free));
         t.typeAhead(QStringLiteral("{F2}Bar 1{Return}"));
         t.expectStored(QStringLiteral("SELECT Caption FROM [SETTING Workstation] ORDER BY ID"),
                        QStringLiteral("Bar 1\nPC2\nPC3"));
     }},
    // Space at the monitor, a product's code, Enter and Enter: a line of the counter sale.
    {"CounterSale",
     [](PanelTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start(PanelTypeAhead::Start::PC1Free));
         t.typeAhead(QStringLiteral("{space}P7{Return}{Return}"));
         t.expectCounterSale();
     }},
    // LOG OUT's question answered by Enter, by its letter and by a click, and the cash with its Enter typed at once
    // after the answer: the settlement opens, its bill takes the first figure as the payment's, and the payment
    // takes the rest; "20" covers PC1's charge, where a "0" alone would not.
    {"LogOutAnsweredByEnterThenTheCash",
     [](PanelTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start(PanelTypeAhead::Start::PC1InSession));
         t.openPanel();
         t.typeAhead(QStringLiteral("{Return}"));
         ASSERT_NO_FATAL_FAILURE(t.answerTyped(QStringLiteral("LOG OUT"), QStringLiteral("{Return}20{Return}")));
         t.expectPaid();
     }},
    {"LogOutAnsweredByItsLetterThenTheCash",
     [](PanelTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start(PanelTypeAhead::Start::PC1InSession));
         t.openPanel();
         t.typeAhead(QStringLiteral("{Return}"));
         ASSERT_NO_FATAL_FAILURE(t.answerTyped(QStringLiteral("LOG OUT"), QStringLiteral("y20{Return}")));
         t.expectPaid();
     }},
    {"LogOutAnsweredByAClickThenTheCash",
     [](PanelTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start(PanelTypeAhead::Start::PC1InSession));
         t.openPanel();
         t.typeAhead(QStringLiteral("{Return}"));
         ASSERT_NO_FATAL_FAILURE(t.answerClicked(QStringLiteral("LOG OUT"), QStringLiteral("20{Return}")));
         t.expectPaid();
     }},
    // LOG IN's question answered by Enter and by a click, and a counter sale typed at once after it: the session
    // opens, and the sale's keys reach the monitor, then the cashier they open.
    {"ConfirmAnsweredByEnterThenACounterSale",
     [](PanelTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start(PanelTypeAhead::Start::PC1Free));
         t.openPanel();
         t.typeAhead(QStringLiteral("{Return}{Return}"));
         ASSERT_NO_FATAL_FAILURE(
             t.answerTyped(QStringLiteral("Confirm..."), QStringLiteral("{Return}{space}P7{Return}{Return}")));
         t.expectSession(1, QStringLiteral("3"), QString());
         t.expectCounterSale();
     }},
    {"ConfirmAnsweredByAClickThenACounterSale",
     [](PanelTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start(PanelTypeAhead::Start::PC1Free));
         t.openPanel();
         t.typeAhead(QStringLiteral("{Return}{Return}"));
         ASSERT_NO_FATAL_FAILURE(
             t.answerClicked(QStringLiteral("Confirm..."), QStringLiteral("{space}P7{Return}{Return}")));
         t.expectSession(1, QStringLiteral("3"), QString());
         t.expectCounterSale();
     }},
    // Ctrl+F, PC3's caption and Enter find it; Enter opens its panel, which takes a deposit.
    {"FindAWorkstationAndActOnIt",
     [](PanelTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start(PanelTypeAhead::Start::PC1Free));
         t.typeAhead(QStringLiteral("{ctrl+f}PC3{Return}{Return}2{Return}7{Return}"));
         t.expectThat([&] { return t.sessionField(3, 5) == "7"; }, "no deposit of 7 on PC3");
         EXPECT_EQ(t.sessionField(1, 5), QString());
     }},
};

TEST_P(PanelTypeAhead, EveryKeyLandsInTheBoxTheOperatorSees)
{
    walk();
    EXPECT_EQ(server.state(), QProcess::Running);
}

INSTANTIATE_ROADS(PanelTypeAhead, PanelRoads);

} // namespace
