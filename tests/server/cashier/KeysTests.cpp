// The cashier's keys beyond the code and unit boxes: the Add button, keys typed in either grid, Escape.
#include "tests/server/cashier/CashierFixture.h"

using namespace marlbeck;
using namespace cashier_tests;

namespace {

class CashierKeys : public CashierFixture {};

TEST_F(CashierKeys, KeysInTheGridsAndOnTheAddButtonDuringASale)
{
    startCafe();
    frmCashier& w = openCounterSale();
    // A character typed in the bill grid starts a new code; Enter there only gives the code box the focus.
    w.txtCode->setText("old");
    QTest::keyClick(w.grdMajorPOS, Qt::Key_7);
    EXPECT_EQ(w.txtCode->text(), "7");
    EXPECT_TRUE(w.txtCode->hasFocus());
    EXPECT_EQ(w.txtCode->cursorPosition(), 1);
    QTest::keyClick(w.grdMajorPOS, Qt::Key_Return);
    EXPECT_EQ(w.txtCode->text(), "7");

    // The Add button: Enter presses it (the add step), "+" goes back to the code box, Escape closes the window.
    w.txtCode->setText("B2");
    w.txtUnit->setText("2");
    w.cmdEnter->setFocus();
    QTest::keyClick(w.cmdEnter, Qt::Key_Return);
    expectBill(w, 0, {{"B2", "Chips", money("2.10"), money("3.50"), 2}});
    EXPECT_TRUE(w.txtCode->text().isEmpty()); // Enter was a press, not a key typed into the code box
    // Status other than entering: the button does nothing, Enter in the unit box still adds and resets it.
    w.setCashierStatus(csSettlementPending);
    w.txtCode->setText("A1");
    w.txtUnit->setText("1");
    click(w.cmdEnter);
    EXPECT_EQ(pc(0)->BillingCount(), 1);
    w.txtUnit->setFocus();
    enter(w.txtUnit);
    EXPECT_EQ(pc(0)->BillingCount(), 2);
    EXPECT_EQ(w.CashierStatus(), csEntering);

    // Escape in the product list of a counter sale goes on to payment.
    QTest::keyClick(w.grdProductList, Qt::Key_Escape);
    ASSERT_NE(w.PaymentDialog(), nullptr);
    QTest::keyClick(w.PaymentDialog()->txtCash, Qt::Key_Escape);
    EXPECT_EQ(w.PaymentDialog(), nullptr);

    w.cmdEnter->setFocus();
    QTest::keyClick(w.cmdEnter, Qt::Key_Escape);
    EXPECT_EQ(forms::Loaded<frmCashier>(), nullptr);
}

TEST_F(CashierKeys, GoodsBilledToAWorkstationAndASettlementIgnoreWhatIsNotTheirs)
{
    startCafe();
    openSession(1, 30);
    frmCashier& billing = openAddBilling(1);
    addByCode(billing, "A1", "1");
    QTest::keyClick(billing.grdProductList, Qt::Key_Escape); // no payment for goods billed to a session
    EXPECT_EQ(billing.PaymentDialog(), nullptr);
    click(billing.cmdClose);

    frmCashier& w = openLogOut(1);
    {
        platform::MenuScript menus;
        selectBillRow(w, 1);
        QTest::keyClick(w.grdMajorPOS, Qt::Key_Delete);
        QTest::mouseClick(w.grdMajorPOS->viewport(), Qt::RightButton, Qt::NoModifier,
                          w.grdMajorPOS->cellRect(1, 1).center());
        EXPECT_TRUE(menus.shown().isEmpty());
    }
    EXPECT_TRUE(prompts.messages().isEmpty());
    expectBill(w, 1, {{"A1", "Cola can", money("0.80"), money("1.50"), 1}}, true);
}

} // namespace
