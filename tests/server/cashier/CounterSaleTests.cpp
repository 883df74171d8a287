// A counter sale as the operator makes it: lines by code, by a piece of a description and by dragging, a line
// deleted, the bill paid, booked to the income tables and the counter cleared.
#include "tests/server/cashier/CashierFixture.h"

#include <QApplication>
#include <QMouseEvent>

using namespace marlbeck;
using namespace cashier_tests;

namespace {

class CounterSale : public CashierFixture {
protected:
    // Presses the left button on a product row and lets it go over the bill grid.
    static void dragProduct(frmCashier& w, int row)
    {
        platform::FlexGrid& list = *w.grdProductList;
        QTest::mousePress(list.viewport(), Qt::LeftButton, Qt::NoModifier, list.cellRect(row, 0).center());
        const QPoint over = w.grdMajorPOS->viewport()->mapToGlobal(w.grdMajorPOS->cellRect(3, 2).center());
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(list.viewport()->mapFromGlobal(over)), QPointF(over),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &release);
    }

    const Line cola{"A1", "Cola can", money("0.80"), money("1.50"), 3};
    const Line bottle{"D4", "Cola bottle", money("1.20"), money("2.25"), 1};
    const Line chips{"B2", "Chips", money("2.10"), money("3.50"), 1};

    // Three lines, one by its code, one by a piece of its description, one dragged onto the bill.
    void sellThreeWays(frmCashier& w)
    {
        // By code: Enter in the code box puts "1" in the unit box, selected, so the typed 3 replaces it.
        w.txtCode->setFocus();
        type(w.txtCode, "A1");
        enter(w.txtCode);
        EXPECT_EQ(w.txtUnit->text(), "1");
        EXPECT_EQ(w.txtUnit->selectedText(), "1");
        EXPECT_TRUE(w.txtUnit->hasFocus());
        type(w.txtUnit, "3");
        enter(w.txtUnit);
        expectBill(w, 0, {cola});
        EXPECT_EQ(w.lblSubTotal->text(), "$4.50");
        EXPECT_TRUE(w.txtCode->text().isEmpty());
        EXPECT_TRUE(w.grdProductList->hasFocus());
        EXPECT_EQ(w.grdProductList->Row(), 1);

        // By a piece of the description: the matches with the first selected, no line; Enter takes its code.
        ASSERT_TRUE(w.grdProductList->hasFocus());
        typeAtFocus("bott"); // typing in the list starts a code
        EXPECT_EQ(w.txtCode->text(), "bott");
        enter(w.txtCode);
        EXPECT_EQ(w.grdProductList->Rows(), 2);
        EXPECT_EQ(w.grdProductList->TextMatrix(1, 0), "D4");
        EXPECT_EQ(w.grdProductList->Row(), 1);
        EXPECT_TRUE(w.grdProductList->hasFocus());
        expectBill(w, 0, {cola});
        enter(w.grdProductList);
        EXPECT_EQ(w.txtCode->text(), "D4");
        enter(w.txtCode);
        enter(w.txtUnit);
        expectBill(w, 0, {cola, bottle});
        EXPECT_EQ(w.grdProductList->Rows(), 5); // the whole catalogue again

        // By dragging a product onto the bill: one unit.
        dragProduct(w, 2);
        expectBill(w, 0, {cola, bottle, chips});
        EXPECT_EQ(w.lblSubTotal->text(), "$10.25");
    }
};

TEST_F(CounterSale, OpensEmptyAndTakesLinesByCodeDescriptionAndDrag)
{
    startCafe();
    frmCashier& w = openCounterSale();
    EXPECT_EQ(w.ServedPC(), 0);
    EXPECT_EQ(SelectedPC()(1), 0);
    EXPECT_EQ(w.lblDescription->text(), "-");
    EXPECT_EQ(w.lblSubTotal->text(), "$0.00");
    EXPECT_TRUE(w.cmdEnterLogOut->isVisible());
    EXPECT_EQ(w.grdProductList->Rows(), 5);
    EXPECT_EQ(w.grdProductList->TextMatrix(2, 2), "$3.50");

    sellThreeWays(w);
}

TEST_F(CounterSale, AMiddleLineDeletedThenPaidBookedAndCleared)
{
    startCafe();
    frmCashier& w = openCounterSale();
    sellThreeWays(w);

    // The middle line deleted from the bill grid's context menu, after the question.
    {
        platform::MenuScript menus;
        menus.choose("mnuDelete");
        prompts.answerMsgBox(platform::Msg::Yes);
        selectBillRow(w, 2);
        QTest::mouseClick(w.grdMajorPOS->viewport(), Qt::RightButton, Qt::NoModifier,
                          w.grdMajorPOS->cellRect(2, 1).center());
        ASSERT_EQ(menus.shown().size(), 1);
        EXPECT_EQ(menus.shown()[0].visible, QStringList{"mnuDelete"});
        EXPECT_EQ(menus.shown()[0].chosen, "mnuDelete");
    }
    EXPECT_EQ(messages().last(), "P.O.S: Delete Billing ?");
    expectBill(w, 0, {cola, chips});
    EXPECT_EQ(recoveryValue("0", "3"), "|||||");
    EXPECT_EQ(w.lblSubTotal->text(), "$8.00");

    // Paid with 10.00: the change shows until the window is closed; the bill is booked once.
    frmCashierChange& dialog = openPayment(w);
    EXPECT_EQ(dialog.txtPay->text(), "$8.00");
    pay(dialog, "10.00");
    EXPECT_EQ(w.PaymentDialog(), nullptr);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.lblSubTotal->text(), "$2.00");
    EXPECT_TRUE(w.SessionEnded());
    EXPECT_TRUE(w.cmdCloseLogOut->isVisible());
    ASSERT_EQ(servicesRows(), 1);
    EXPECT_EQ(data.scalar("SELECT [PC ID] FROM [Profit Services]").toLong(), 0);
    EXPECT_EQ(data.scalar("SELECT Purchase FROM [Profit Services]").toCurrency(), money("8.00"));
    EXPECT_EQ(data.scalar("SELECT Service FROM [Profit Services]").toCurrency(), Currency());
    ASSERT_EQ(salesRows(), 2);
    EXPECT_EQ(data.scalar("SELECT [Product Code] FROM [Profit Sales] ORDER BY rowid").toString(), "A1");
    EXPECT_EQ(data.scalar("SELECT [Product Code] FROM [Profit Sales] ORDER BY rowid DESC").toString(), "B2");

    // The counter cleared; no icon changed and nothing sent.
    EXPECT_EQ(pc(0)->BillingCount(), 0);
    EXPECT_EQ(pc(0)->TotalPurchased(), Currency());
    EXPECT_EQ(recoveryValue("0", "1"), "|||||||");
    EXPECT_EQ(recoveryValue("0", "2"), "|||||||");
    EXPECT_EQ(recoveryValue("0", "Total"), "0");
    EXPECT_EQ(forms::frmWorkstation().PCPicture(1), 1);
    EXPECT_EQ(forms::frmWorkstation().PCPicture(2), 1);
    EXPECT_FALSE(messages().join('\n').contains("Network"));

    // Nothing there sells or books any more; closing books nothing.
    addByCode(w, "A1", "1");
    EXPECT_EQ(pc(0)->BillingCount(), 0);
    click(w.cmdCloseLogOut);
    EXPECT_EQ(forms::Loaded<frmCashier>(), nullptr);
    EXPECT_EQ(servicesRows(), 1);
    EXPECT_EQ(salesRows(), 2);
}

TEST_F(CounterSale, AnUnpaidCounterBillComesBackWithTheNextCounterSale)
{
    startCafe();
    frmCashier& first = openCounterSale();
    addByCode(first, "B2", "2");
    addByCode(first, "A1", "1");
    click(first.cmdExit);
    EXPECT_EQ(forms::Loaded<frmCashier>(), nullptr);
    // The counter's total stays while its bill has lines.
    EXPECT_EQ(recoveryValue("0", "Total"), "8.5");

    frmCashier& again = openCounterSale();
    const Line chips{"B2", "Chips", money("2.10"), money("3.50"), 2};
    const Line cola{"A1", "Cola can", money("0.80"), money("1.50"), 1};
    expectBill(again, 0, {chips, cola});
    EXPECT_EQ(again.lblDescription->text(), "Chips");
    EXPECT_EQ(again.lblSubTotal->text(), "$8.50");
    addByCode(again, "C3", "1");
    expectBill(again, 0, {chips, cola, {"C3", "Coffee cup", money("1.00"), money("4.15"), 1}});

    // Losing and regaining the focus sets the window up again over the same lines.
    marlbeck::forms::frmWorkstation().activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return platform::Form::activeForm() != &again; }, Wait));
    again.activateWindow();
    activated(again);
    expectBill(again, 0, {chips, cola, {"C3", "Coffee cup", money("1.00"), money("4.15"), 1}});

    // Opening a counter sale while one is open gives a window of its own; the bill is the same.
    frmCashier& third = openCounterSale();
    EXPECT_NE(&third, &again);
    expectBill(third, 0, {chips, cola, {"C3", "Coffee cup", money("1.00"), money("4.15"), 1}});
    // Deleting every line empties the counter's total, and then a closing clears it.
    for (int i = 0; i < 3; ++i) {
        selectBillRow(third, 1);
        prompts.answerMsgBox(platform::Msg::Yes);
        QTest::keyClick(third.grdMajorPOS, Qt::Key_Delete);
    }
    expectBill(third, 0, {});
    click(third.cmdExit);
    EXPECT_EQ(recoveryValue("0", "Total"), "");
    frmCashier& empty = openCounterSale();
    EXPECT_EQ(empty.lblDescription->text(), "-");
    EXPECT_EQ(empty.lblSubTotal->text(), "$0.00");
}

} // namespace
