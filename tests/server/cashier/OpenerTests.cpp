// The cashier as the monitor's openers open it: the Space key, Add Billing and LOG OUT of the action panel each
// give their use a window of its own; an open cashier ends its use first, by its own closing rules, but a settlement
// still to be paid comes to the front instead.
#include "tests/server/monitor/MonitorFixture.h"

#include "controls/advCommandButton.h"
#include "server/cashier/frmCashier.h"
#include "server/cashier/frmCashierChange.h"
#include "platform/data/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "server/foundation/ProgramPaths.h"
#include "server/foundation/clsDBFunction.h"
#include "server/monitor/clsRecovery.h"
#include "server/shell/frmContainer.h"
#include "tests/support/DatabaseHold.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

using namespace marlbeck;
using namespace monitor_tests;

namespace {

class CashierOpeners : public MonitorFixture {
protected:
    void SetUp() override
    {
        rows(2);
        data.exec("INSERT INTO POS (Code, Description, CostPrice, SellingPrice) VALUES "
                  "('A1', 'Cola can', 8000, 15000), ('B2', 'Chips', 21000, 35000)");
        start();
    }

    // The cashier of the latest opener, once its activation has set it up.
    frmCashier& opened()
    {
        frmCashier* w = forms::Loaded<frmCashier>();
        EXPECT_NE(w, nullptr);
        EXPECT_TRUE(waitFor([&] { return platform::Form::activeForm() == w; }));
        return *w;
    }
    static void sell(frmCashier& w, const QString& code)
    {
        w.txtCode->setFocus();
        QTest::keyClicks(w.txtCode, code);
        QTest::keyClick(w.txtCode, Qt::Key_Return);
        QTest::keyClick(w.txtUnit, Qt::Key_Return);
    }
};

TEST_F(CashierOpeners, EachOpenerGetsAWindowOfItsOwn)
{
    // A walk-in on PC1 (the confirmation takes its first button).
    withPanel([](frmWorkstationMenu& panel) {
        runAction(panel, "0");
        QTest::keyClick(&panel.txtLogin(0), Qt::Key_Return);
    });
    doubleClick(1);
    ASSERT_EQ(record(1)->Status(), pcInUseNonMember);

    // Space: a counter sale.
    key(Qt::Key_Space);
    QPointer<frmCashier> counter = &opened();
    EXPECT_EQ(counter->ServedPC(), 0);
    sell(*counter, "A1");
    EXPECT_EQ(record(0)->BillingCount(), 1);

    // Add Billing on PC1: the counter sale ends its use (its bill stays for the next one), a new window bills PC1.
    withPanel([](frmWorkstationMenu& panel) { runAction(panel, "1"); });
    doubleClick(1);
    EXPECT_TRUE(!counter || !counter->isLoaded());
    QPointer<frmCashier> billing = &opened();
    EXPECT_EQ(billing->ServedPC(), 1);
    EXPECT_EQ(billing->lblCompName->text(), "PC1");
    sell(*billing, "B2");
    EXPECT_EQ(record(1)->BillingCount(), 1);
    EXPECT_EQ(record(0)->BillingCount(), 1);
    EXPECT_EQ(clsRecovery().TOTAL(0), *platform::Currency::fromDecimal("1.5"));

    // LOG OUT of PC1: a settlement set up in a window of its own, with the goods and the usage line.
    clock.advanceMinutes(40);
    withPanel([](frmWorkstationMenu& panel) { runAction(panel, "0"); });
    doubleClick(1);
    EXPECT_TRUE(!billing || !billing->isLoaded());
    QPointer<frmCashier> settlement = &opened();
    EXPECT_EQ(settlement->CashierStatus(), csSettlementPending);
    EXPECT_EQ(settlement->Settlement().TotalRowInGrid(), 2);
    EXPECT_EQ(record(1)->BillingCount(), 2);

    // Space, Add Billing and LOG OUT again during the settlement: it is never dropped, it comes to the front as it
    // stands, its usage line once.
    const auto stillTheSettlement = [&](const char* opener) {
        SCOPED_TRACE(opener);
        ASSERT_TRUE(settlement && settlement->isLoaded());
        EXPECT_EQ(&opened(), settlement.data());
        EXPECT_EQ(settlement->CashierStatus(), csSettlementPending);
        EXPECT_EQ(record(1)->BillingCount(), 2);
        EXPECT_FALSE(forms::Loaded<frmWorkstationMenu>());
    };
    monitor().activateWindow();
    ASSERT_TRUE(waitFor([&] { return platform::Form::activeForm() == &monitor(); }));
    key(Qt::Key_Space);
    stillTheSettlement("Space");
    for (const char* action : {"1", "0"}) {
        withPanel([action](frmWorkstationMenu& panel) { runAction(panel, action); });
        doubleClick(1);
        stillTheSettlement(action);
    }
    EXPECT_EQ(data.scalar("SELECT COUNT(*) FROM [Profit Services]").toLong(), 0);
}

// A settlement opens with the keyboard in its bill: a letter typed at once opens the payment dialog, and neither
// it nor Enter closes the window unpaid.
TEST_F(CashierOpeners, ASettlementTakesTheKeysInItsBill)
{
    withPanel([](frmWorkstationMenu& panel) {
        runAction(panel, "0");
        QTest::keyClick(&panel.txtLogin(0), Qt::Key_Return);
    });
    doubleClick(1);
    withPanel([](frmWorkstationMenu& panel) { runAction(panel, "0"); });
    doubleClick(1);
    QPointer<frmCashier> w = &opened();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.data()));
    EXPECT_EQ(QApplication::focusWidget(), w->grdMajorPOS);
    QTest::keyClicks(QApplication::focusWidget(), "x");
    ASSERT_TRUE(w && w->isLoaded());
    EXPECT_NE(w->PaymentDialog(), nullptr);

    // The close glyph takes no letter either.
    w->PaymentDialog()->Unload();
    w->cmdExit->setFocus();
    QTest::keyClicks(w->cmdExit, "x");
    EXPECT_TRUE(w && w->isLoaded());
}

// Add Billing chosen by keys on the action panel: the cashier opens with the focus in the code box, so the product
// code the operator types lands there; a letter typed on its Close button does not close it.
TEST_F(CashierOpeners, AddBillingByKeysOpensWithTheFocusInTheCodeBox)
{
    withPanel([](frmWorkstationMenu& panel) {
        runAction(panel, "0");
        QTest::keyClick(&panel.txtLogin(0), Qt::Key_Return);
    });
    doubleClick(1);
    ASSERT_EQ(record(1)->Status(), pcInUseNonMember);
    withPanel([](frmWorkstationMenu& panel) { runAction(panel, "1"); });
    doubleClick(1);
    QPointer<frmCashier> w = &opened();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.data()));
    EXPECT_EQ(QApplication::focusWidget(), w->txtCode);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClicks(focus, "P");
    ASSERT_TRUE(w && w->isLoaded());
    EXPECT_EQ(w->txtCode->text(), "P");

    w->cmdClose->setFocus();
    ASSERT_TRUE(w->cmdClose->hasFocus());
    QTest::keyClicks(w->cmdClose, "q");
    EXPECT_TRUE(w && w->isLoaded());
}

// A settlement paid with an empty cash box whose booking the database refuses (another program holds it) is never
// lost: every other opener meets it, tries the booking again, and stops with the settlement in front, still paid, its
// session still running in the record and the recovery file; once the database is free it is booked once.
TEST_F(CashierOpeners, APaidSettlementWhoseBookingIsRefusedStaysInFrontWhicheverOpenerMeetsIt)
{
    for (int n : {1, 2}) {
        withPanel([](frmWorkstationMenu& panel) {
            runAction(panel, "0");
            QTest::keyClick(&panel.txtLogin(0), Qt::Key_Return);
        });
        doubleClick(n);
        ASSERT_EQ(record(n)->Status(), pcInUseNonMember);
    }
    clock.advanceMinutes(30);
    withPanel([](frmWorkstationMenu& panel) { runAction(panel, "0"); });
    doubleClick(1);
    QPointer<frmCashier> settlement = &opened();
    settlement->grdMajorPOS->setFocus();
    QTest::keyClick(settlement->grdMajorPOS, Qt::Key_Return);
    frmCashierChange* payment = settlement->PaymentDialog();
    ASSERT_NE(payment, nullptr);
    payment->txtCash->clear();
    QTest::keyClick(payment->txtCash, Qt::Key_Return); // taken, to be booked at Close
    ASSERT_EQ(settlement->CashierStatus(), csPaid);

    platform::Connection::setDefaultBusyTimeout(200);
    ReleaseDbHelper(); // the ledger's writers wait for a held file, as in the program, only not as long
    testing_support::DatabaseHold hold(DatabasePath());
    ASSERT_TRUE(hold.holding());
    const auto stillPaidInFront = [&](const char* opener) {
        SCOPED_TRACE(opener);
        ASSERT_TRUE(settlement && settlement->isLoaded()) << "the paid settlement was closed";
        EXPECT_EQ(&opened(), settlement.data());
        EXPECT_EQ(settlement->CashierStatus(), csPaid);
        EXPECT_FALSE(settlement->SessionEnded());
        EXPECT_EQ(record(1)->Status(), pcInUseNonMember);
        EXPECT_NE(record(1)->EndTime(), platform::Date());
        EXPECT_EQ(record(1)->BillingCount(), 1); // its usage line
        EXPECT_EQ(clsRecovery().RecoveryStatus(1), pcInUseNonMember);
        EXPECT_EQ(messageTexts().value(0), "Update: Can not update database ! ");
        EXPECT_EQ(forms::Loaded<frmWorkstationMenu>(), nullptr);
        prompts.clear();
    };
    prompts.clear();
    monitor().activateWindow();
    ASSERT_TRUE(waitFor([&] { return platform::Form::activeForm() == &monitor(); }));
    key(Qt::Key_Space);
    stillPaidInFront("Space");
    clickToolbar(forms::frmContainer(), 3);    // "Workstation"
    forms::frmContainer().cmdSubMenu_Click(1); // "Cashier"
    stillPaidInFront("the Cashier sub-menu");
    for (const char* action : {"0", "1"}) {
        withPanel([action](frmWorkstationMenu& panel) { runAction(panel, action); });
        doubleClick(2);
        stillPaidInFront(action[0] == '0' ? "LOG OUT of PC2" : "Add Billing of PC2");
    }
    withPanel([](frmWorkstationMenu& panel) { runAction(panel, "1"); });
    doubleClick(1);
    stillPaidInFront("the panel of PC1");
    // Nor does the counter quit over it.
    EXPECT_FALSE(forms::frmContainer().Unload());
    stillPaidInFront("the quit");
    EXPECT_EQ(record(2)->Status(), pcInUseNonMember);
    hold.release();
    EXPECT_EQ(data.scalar("SELECT COUNT(*) FROM [Profit Services]").toLong(), 0);

    // Closed once the database is free: booked once.
    shell_tests::ShellFixture::click(settlement->cmdCloseLogOut);
    EXPECT_TRUE(!settlement || !settlement->isLoaded());
    EXPECT_EQ(data.scalar("SELECT COUNT(*) FROM [Profit Services] WHERE [PC ID] = 1").toLong(), 1);
    EXPECT_EQ(record(1)->Status(), pcAvailable);
}

} // namespace
