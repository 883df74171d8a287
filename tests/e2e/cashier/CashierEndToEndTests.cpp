// The Marlbeck executable on a virtual display of its own, worked through X events as a new operator works it, with
// a simulated workstation on the workstations' port: a walk-in session opened on PC1, two goods billed to it, the
// session logged out and paid with change; the rows reach Corda.mdb, Recovery.log keeps nothing of PC1 and the
// workstation receives its lock command. Then a counter sale by the monitor's Space key. And a counter sale paid
// with an empty cash box: a line typed after it and a lost and regained activation change nothing, and Close books
// what was paid, once. Pictures of every step go to <build>/screenshots/.
#include "tests/support/e2e/ServerTest.h"

#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"
#include "platform/runtime/Currency.h"
#include "tests/support/DatabaseHold.h"
#include "tests/support/Screenshots.h"
#include "tools/wsim/Workstation.h"

#include <QFile>
#include <QTest>

namespace {

using e2e::Wait;

// The data folder with PC1, two products, and the lock screen as the workstations' lock mode.
bool addPC1AndTwoGoods(const e2e::ServerProgram& server)
{
    server.addWorkstation(1, QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
    platform::Connection db;
    db.Open(server.databaseConnection());
    db.Execute("INSERT INTO POS (Code, Description, CostPrice, SellingPrice) VALUES "
               "('A1', 'Cola can', 8000, 15000), ('B2', 'Chips', 21000, 35000)");
    return server.setOption(QStringLiteral("Workstation Options"), QStringLiteral("LockMode"), QStringLiteral("1"));
}

class CashierEndToEnd : public e2e::ServerTestOnDisplays {
protected:
    // Places in the cashier window, in pixels: its code box, its bottom-right button in a sale and in a
    // settlement.
    const QPoint codeBox{551, 384};
    const QPoint saleButton{588, 495};
    const QPoint settlementButton{588, 505};
    // PC1's workstation, connected by the tests that open a session on it.
    wsim::Workstation ws{QStringLiteral("WS1"), QStringLiteral("10.0.0.1")};

    // One line sold: the code and Enter, the units and Enter; done when the line stands in the recovery file,
    // so that the next line starts on a settled window.
    void sell(const e2e::XSession::Window& cashier, const QString& code, const QString& units, const QString& pc,
              int line)
    {
        ASSERT_TRUE(x.waitForFocus(cashier.id, Wait)) << "the cashier window is not active";
        x.click(cashier.id, codeBox);
        x.type(cashier.id, code);
        x.key(cashier.id, QStringLiteral("Return"));
        x.type(cashier.id, units);
        x.key(cashier.id, QStringLiteral("Return"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return recovery(pc, QString::number(line)).startsWith("|" + code); }, Wait))
            << "line " << line << " was not billed";
    }

    // The whole screen once it has settled.
    void screen(const char* name)
    {
        QImage shown;
        EXPECT_TRUE(x.captureSettled(shown));
        saveScreenshot(shown, QString::fromLatin1(name));
    }

    // PC1 and two goods, the server started and logged in, PC1's workstation connected and a walk-in's session
    // opened on it.
    void startWithAWalkInOnPC1()
    {
        ASSERT_TRUE(addPC1AndTwoGoods(server));
        ASSERT_NO_FATAL_FAILURE(startServer());
        ASSERT_NO_FATAL_FAILURE(logIn());
        ws.connectTo(QStringLiteral("127.0.0.1"), e2e::ServerProgram::Port);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ws.identityRequests() >= 1 && ws.identificationsSent() >= 2; }, Wait));
        ASSERT_NO_FATAL_FAILURE(openWalkIn());
        ASSERT_TRUE(QTest::qWaitFor([&] { return ws.statuses().size() == 1; }, Wait)) << "the session did not open";
    }

    QString recovery(const QString& section, const QString& key)
    {
        return server.recovery(section, key, QStringLiteral("<none>"));
    }
};

TEST_P(CashierEndToEnd, ASessionWithGoodsPaidThenACounterSaleBySpace)
{
    // A walk-in on PC1.
    ASSERT_NO_FATAL_FAILURE(startWithAWalkInOnPC1());

    // Add Billing: two goods on PC1's bill, then Close.
    std::optional<e2e::XSession::Window> cashier;
    ASSERT_NO_FATAL_FAILURE(
        runAction("1", [&] { return (cashier = x.findWindow(QStringLiteral("Cashier"))).has_value(); }));
    ASSERT_TRUE((cashier = opened(QStringLiteral("Cashier"))));
    sell(*cashier, QStringLiteral("A1"), QStringLiteral("2"), QStringLiteral("1"), 1);
    sell(*cashier, QStringLiteral("B2"), QStringLiteral("1"), QStringLiteral("1"), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return recovery("1", "Total") == "6.5"; }, Wait)) << "the goods were not billed";
    EXPECT_TRUE(recovery("1", "1").startsWith("|A1|Cola can|0.8|1.5|2"));
    picture(*cashier, "e2e-cashier-goods.png");
    x.click(cashier->id, saleButton);
    ASSERT_TRUE(x.waitForGone(QStringLiteral("Cashier")));

    // LOG OUT, Yes; Enter on the cashier; 20 in the payment dialog and Enter: the change shows.
    ASSERT_NO_FATAL_FAILURE(runAction("0", [&] { return x.findWindow(QStringLiteral("LOG OUT")).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("LOG OUT")));
    cashier = opened(QStringLiteral("Cashier"));
    ASSERT_TRUE(cashier) << "no settlement";
    picture(*cashier, "e2e-cashier-settlement.png");
    EXPECT_TRUE(x.capture().save(testing_support::screenshotFolder() + "/e2e-cashier-screen.png"));
    std::optional<e2e::XSession::Window> dialog;
    x.click(cashier->id, settlementButton);
    ASSERT_TRUE((dialog = opened(QStringLiteral("TOTAL :")))) << "no payment dialog";
    picture(*dialog, "e2e-cashier-payment.png");
    x.type(dialog->id, QStringLiteral("20"));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("TOTAL :")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ws.commands().contains("lock"); }, Wait)) << "no lock command";
    cashier = opened(QStringLiteral("Cashier"));
    ASSERT_TRUE(cashier) << "the cashier did not stay to show the change";
    picture(*cashier, "e2e-cashier-change.png");

    // One services row and the two sales rows; nothing of PC1 left in the recovery file.
    const QStringList services = rows("SELECT [PC ID], Purchase FROM [Profit Services]");
    EXPECT_EQ(services, QStringList{"1|6.5"});
    EXPECT_EQ(rows("SELECT [Product Code], Unit, [Selling Price] FROM [Profit Sales] ORDER BY rowid"),
              (QStringList{"A1|2|1.5", "B2|1|3.5"}));
    EXPECT_EQ(recovery("Status", "1"), "");
    EXPECT_EQ(recovery("1", "1"), "|||||||");
    EXPECT_EQ(recovery("1", "2"), "|||||||");
    EXPECT_EQ(recovery("1", "3"), "|||||||");
    EXPECT_EQ(recovery("1", "Total"), "0");
    EXPECT_EQ(ws.commands().count("lock"), 1);

    // The Close button; then Space in the monitor: a counter sale, paid at once with the amount asked.
    x.click(cashier->id, settlementButton);
    ASSERT_TRUE(x.waitForGone(QStringLiteral("Cashier")));
    x.click(monitor->id, QPoint(400, 400));
    ASSERT_TRUE(x.press(monitor->id, QStringLiteral("space"),
                        [&] { return (cashier = x.findWindow(QStringLiteral("Cashier"))).has_value(); }));
    ASSERT_TRUE((cashier = opened(QStringLiteral("Cashier"))));
    sell(*cashier, QStringLiteral("B2"), QStringLiteral("3"), QStringLiteral("0"), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return recovery("0", "Total") == "10.5"; }, Wait)) << "no counter line";
    picture(*cashier, "e2e-cashier-counter-sale.png");
    x.click(cashier->id, saleButton);
    ASSERT_TRUE((dialog = opened(QStringLiteral("TOTAL :")))) << "no payment dialog";
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("TOTAL :")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows("SELECT [PC ID] FROM [Profit Services]").size() == 2; }, Wait));
    EXPECT_EQ(rows("SELECT [PC ID], Purchase FROM [Profit Services] ORDER BY rowid DESC").first(), "0|10.5");
    EXPECT_EQ(ws.commands().count("lock"), 1); // a counter sale sends nothing
    EXPECT_EQ(server.state(), QProcess::Running);
}

TEST_P(CashierEndToEnd, ACounterSalePaidWithAnEmptyCashBoxBooksWhatWasPaidOnce)
{
    ASSERT_TRUE(addPC1AndTwoGoods(server));
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn());

    // Space in the monitor: two cans at 1.50, Enter; the cash box emptied and Enter: taken, to be booked at Close.
    std::optional<e2e::XSession::Window> cashier;
    x.click(monitor->id, QPoint(400, 400));
    ASSERT_TRUE(x.press(monitor->id, QStringLiteral("space"),
                        [&] { return (cashier = x.findWindow(QStringLiteral("Cashier"))).has_value(); }));
    ASSERT_TRUE((cashier = opened(QStringLiteral("Cashier"))));
    sell(*cashier, QStringLiteral("A1"), QStringLiteral("2"), QStringLiteral("0"), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return recovery("0", "Total") == "3"; }, Wait)) << "no counter line";
    x.click(cashier->id, saleButton);
    std::optional<e2e::XSession::Window> dialog;
    ASSERT_TRUE((dialog = opened(QStringLiteral("TOTAL :")))) << "no payment dialog";
    ASSERT_TRUE(x.waitForFocus(dialog->id, Wait));
    x.key(dialog->id, QStringLiteral("BackSpace")); // the amount asked stands selected in the cash box
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("TOTAL :")));
    picture(*cashier, "e2e-cashier-paid-empty-cash-box.png");

    // Another window takes the activation and the cashier gets it back; then ten packs of chips are typed.
    const QPoint side(monitor->geometry.left() - 60, monitor->geometry.top() + 400);
    const std::optional<e2e::XSession::Window> main = x.windowAt(side);
    ASSERT_TRUE(main && main->id != cashier->id) << "no main window beside the monitor";
    ASSERT_TRUE(x.clickToFocus(main->id, side - main->geometry.topLeft())) << "the main window took no activation";
    ASSERT_TRUE(x.clickToFocus(cashier->id, codeBox)) << "the cashier did not get the activation back";
    x.type(cashier->id, QStringLiteral("B2"));
    x.key(cashier->id, QStringLiteral("Return"));
    x.type(cashier->id, QStringLiteral("10"));
    x.key(cashier->id, QStringLiteral("Return"));
    picture(*cashier, "e2e-cashier-paid-line-refused.png");
    EXPECT_FALSE(x.findWindow(QStringLiteral("TOTAL :"))) << "the paid sale asks for its money again";

    // Close books the two cans, once, and nothing of the chips.
    x.click(cashier->id, saleButton);
    ASSERT_TRUE(x.waitForGone(QStringLiteral("Cashier"))) << "Close did not close the paid sale";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rows("SELECT [PC ID] FROM [Profit Services]").isEmpty(); }, Wait));
    EXPECT_EQ(rows("SELECT [PC ID], Purchase FROM [Profit Services]"), QStringList{"0|3"});
    EXPECT_EQ(rows("SELECT [Product Code], Unit, [Selling Price] FROM [Profit Sales]"), QStringList{"A1|2|1.5"});
    EXPECT_EQ(recovery("0", "1"), "|||||||");
    EXPECT_EQ(recovery("0", "2"), "<none>");
    EXPECT_EQ(server.state(), QProcess::Running);
}

// Another program holds Corda.mdb in an exclusive transaction while goods are billed to PC1 and while its session is
// paid: each refusal is told in front of the cashier, nothing is billed or booked, and the same keys work once the
// hold has ended.
TEST_P(CashierEndToEnd, ADatabaseHeldByAnotherProgramIsToldAndTheSameKeysWorkAfterTheHold)
{
    ASSERT_NO_FATAL_FAILURE(startWithAWalkInOnPC1());

    const QString database = server.dataPath() + QStringLiteral("/Corda.mdb");
    std::optional<testing_support::DatabaseHold> hold;
    const QString busy = QStringLiteral("Database");

    // Add Billing during the hold: the cashier says it cannot show its product list, and a code adds nothing.
    ASSERT_TRUE(hold.emplace(database).holding());
    ASSERT_NO_FATAL_FAILURE(runAction("1", [&] { return x.findWindow(busy).has_value(); }));
    screen("e2e-cashier-held-list.png");
    ASSERT_NO_FATAL_FAILURE(answer(busy));
    std::optional<e2e::XSession::Window> cashier = opened(QStringLiteral("Cashier"));
    ASSERT_TRUE(cashier) << "no cashier";
    EXPECT_FALSE(x.findWindow(busy)) << "told again after the answer";
    ASSERT_TRUE(x.waitForFocus(cashier->id, Wait));
    x.type(cashier->id, QStringLiteral("B2"));
    ASSERT_TRUE(x.press(cashier->id, QStringLiteral("Return"), [&] { return x.findWindow(busy).has_value(); }));
    screen("e2e-cashier-held-code.png");
    ASSERT_NO_FATAL_FAILURE(answer(busy));
    EXPECT_EQ(recovery("1", "1"), "<none>");

    // The hold ended: Enter on the code still selected, two units, and the line is billed.
    hold.reset();
    ASSERT_TRUE(x.waitForFocus(cashier->id, Wait));
    x.key(cashier->id, QStringLiteral("Return"));
    x.type(cashier->id, QStringLiteral("2"));
    x.key(cashier->id, QStringLiteral("Return"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return recovery("1", "1").startsWith("|B2|Chips"); }, Wait))
        << "the code was not billed after the hold";
    x.click(cashier->id, saleButton);
    ASSERT_TRUE(x.waitForGone(QStringLiteral("Cashier")));

    // LOG OUT during a hold: the settlement says so as it opens and shows the bill; its payment is refused and told,
    // and taken after.
    ASSERT_TRUE(hold.emplace(database).holding());
    ASSERT_NO_FATAL_FAILURE(runAction("0", [&] { return x.findWindow(QStringLiteral("LOG OUT")).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("LOG OUT")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return x.findWindow(busy).has_value(); }, Wait)) << "the hold was not told";
    screen("e2e-cashier-held-settlement-open.png");
    ASSERT_NO_FATAL_FAILURE(answer(busy));
    cashier = opened(QStringLiteral("Cashier"));
    ASSERT_TRUE(cashier) << "no settlement";
    picture(*cashier, "e2e-cashier-held-settlement.png");
    std::optional<e2e::XSession::Window> dialog;
    x.click(cashier->id, settlementButton);
    ASSERT_TRUE((dialog = opened(QStringLiteral("TOTAL :")))) << "no payment dialog";
    ASSERT_TRUE(x.waitForFocus(dialog->id, Wait));
    x.type(dialog->id, QStringLiteral("20"));
    ASSERT_TRUE(x.press(dialog->id, QStringLiteral("Return"),
                        [&] { return x.findWindow(QStringLiteral("Update")).has_value(); }));
    screen("e2e-cashier-held-payment.png");
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Update")));
    hold.reset();
    EXPECT_TRUE(rows("SELECT [PC ID] FROM [Profit Services]").isEmpty());
    ASSERT_TRUE(x.waitForFocus(dialog->id, Wait)) << "the payment dialog lost the keyboard";
    x.key(dialog->id, QStringLiteral("Return"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ws.commands().contains("lock"); }, Wait)) << "not booked after the hold";
    EXPECT_EQ(rows("SELECT [PC ID], Purchase FROM [Profit Services]"), QStringList{"1|7"});
    EXPECT_EQ(server.state(), QProcess::Running);
}

// A deposit and then cash that are no amount of money are told in front of their dialog, which stays with the text
// selected for the next keys; Return in the deposit's box adds it, and an empty cash box takes the payment with the
// cashier in front, to be booked by its Close button.
TEST_P(CashierEndToEnd, AmountsThatAreNoMoneyAreToldAndTheNextKeysReplaceThem)
{
    ASSERT_NO_FATAL_FAILURE(startWithAWalkInOnPC1());
    const QString invalid = QStringLiteral("Invalid");

    // Add Deposit: letters and Return are told; 5 typed over them and Return add 5.00 to the credit.
    std::optional<e2e::XSession::Window> deposit;
    ASSERT_NO_FATAL_FAILURE(
        runAction("2", [&] { return (deposit = x.findWindow(QStringLiteral("Add Deposit"))).has_value(); }));
    ASSERT_TRUE((deposit = opened(QStringLiteral("Add Deposit"))));
    x.type(deposit->id, QStringLiteral("abc"));
    ASSERT_TRUE(x.press(deposit->id, QStringLiteral("Return"), [&] { return x.findWindow(invalid).has_value(); }));
    screen("e2e-deposit-invalid.png");
    ASSERT_NO_FATAL_FAILURE(answer(invalid));
    ASSERT_TRUE(x.waitForFocus(deposit->id, Wait)) << "the deposit dialog lost the keyboard";
    x.type(deposit->id, QStringLiteral("5"));
    ASSERT_TRUE(x.press(deposit->id, QStringLiteral("Return"), [&] {
        return !x.findWindow(QStringLiteral("Add Deposit")).has_value();
    })) << "Return did not add the deposit";
    EXPECT_TRUE(QTest::qWaitFor([&] { return recovery("Status", "1").contains("||5||"); }, Wait))
        << recovery("Status", "1").toStdString();

    // LOG OUT and the payment dialog: letters are told, the dialog stays with them selected.
    ASSERT_NO_FATAL_FAILURE(runAction("0", [&] { return x.findWindow(QStringLiteral("LOG OUT")).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("LOG OUT")));
    std::optional<e2e::XSession::Window> cashier = opened(QStringLiteral("Cashier"));
    ASSERT_TRUE(cashier) << "no settlement";
    std::optional<e2e::XSession::Window> dialog;
    ASSERT_TRUE(x.clickUntil(cashier->id, settlementButton,
                             [&] { return (dialog = x.findWindow(QStringLiteral("TOTAL :"))).has_value(); }));
    ASSERT_TRUE((dialog = opened(QStringLiteral("TOTAL :"))));
    x.type(dialog->id, QStringLiteral("abc"));
    ASSERT_TRUE(x.press(dialog->id, QStringLiteral("Return"), [&] { return x.findWindow(invalid).has_value(); }));
    screen("e2e-cash-invalid.png");
    ASSERT_NO_FATAL_FAILURE(answer(invalid));
    ASSERT_TRUE(x.waitForFocus(dialog->id, Wait)) << "the payment dialog lost the keyboard";
    EXPECT_TRUE(x.findWindow(QStringLiteral("TOTAL :")));

    // The box emptied (the letters stand selected) and Enter: the payment is taken, the cashier in front.
    x.key(dialog->id, QStringLiteral("BackSpace"));
    ASSERT_TRUE(x.press(dialog->id, QStringLiteral("Return"),
                        [&] { return !x.findWindow(QStringLiteral("TOTAL :")).has_value(); }));
    EXPECT_TRUE(x.waitForFocus(cashier->id, Wait)) << "the paid cashier does not hold the keyboard";
    EXPECT_TRUE(x.staysInFront(*cashier, 1000)) << "the paid cashier went out of sight";
    screen("e2e-cash-empty-paid.png");
    x.click(cashier->id, settlementButton);
    ASSERT_TRUE(x.waitForGone(QStringLiteral("Cashier"))) << "Close did not book the paid settlement";
    ASSERT_TRUE(QTest::qWaitFor([&] { return ws.commands().contains("lock"); }, Wait)) << "no lock command";
    EXPECT_EQ(rows("SELECT [PC ID] FROM [Profit Services]"), QStringList{"1"});
    EXPECT_EQ(server.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(Display, CashierEndToEnd, ::testing::Values(false, true), CashierEndToEnd::displayName);

} // namespace
