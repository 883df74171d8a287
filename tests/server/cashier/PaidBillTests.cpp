// A paid bill is booked with exactly the lines that were paid, once: after a payment taken with an empty cash box
// the bill takes no line and loses none, and a re-activation of the window never opens the sale again. The payment
// dialog checks the cash against the record as it is at OK, and a stray key on the Add button adds nothing.
#include "tests/server/cashier/CashierFixture.h"

#include "platform/ui/PopupMenu.h"

using namespace marlbeck;
using namespace cashier_tests;

namespace {

class PaidBill : public CashierFixture {
protected:
    // Another window takes the activation, then the cashier gets it back.
    static void reactivate(frmCashier& w, QWidget& other)
    {
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &other; }, Wait));
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return platform::Form::activeForm() == &w; }, Wait));
    }
};

TEST_F(PaidBill, AnEmptyCashBoxPaymentBooksThePaidLinesOnceWhateverComesAfterIt)
{
    startCafe();
    frmCashier& w = openCounterSale();
    addByCode(w, "A1", "2");
    frmCashierChange& dialog = openPayment(w);
    EXPECT_EQ(dialog.txtPay->text(), "$3.00");
    pay(dialog, ""); // taken, to be booked at Close
    ASSERT_EQ(w.PaymentDialog(), nullptr);
    EXPECT_EQ(w.CashierStatus(), csPaid);
    EXPECT_FALSE(w.SessionEnded());

    // No line is added or deleted on the paid bill: by code, by drag, from the menu or with the Delete key.
    addByCode(w, "B2", "10");
    w.txtCode->setText("C3");
    w.txtUnit->setText("1");
    click(w.cmdEnter);
    {
        platform::MenuScript menus;
        menus.choose("mnuDelete");
        prompts.answerMsgBox(platform::Msg::Yes);
        selectBillRow(w, 1);
        QTest::keyClick(w.grdMajorPOS, Qt::Key_Delete);
    }
    const Line cola{"A1", "Cola can", money("0.80"), money("1.50"), 2};
    expectBill(w, 0, {cola});
    EXPECT_EQ(w.CashierStatus(), csPaid);

    // Losing and regaining the activation keeps the paid state: no Enter button, no second payment, even by Escape.
    reactivate(w, main());
    EXPECT_EQ(w.CashierStatus(), csPaid);
    EXPECT_FALSE(w.cmdEnterLogOut->isVisible());
    EXPECT_TRUE(w.cmdCloseLogOut->isVisible());
    QTest::keyClick(w.grdProductList, Qt::Key_Escape);
    EXPECT_EQ(w.PaymentDialog(), nullptr);
    expectBill(w, 0, {cola});

    click(w.cmdCloseLogOut);
    EXPECT_EQ(forms::Loaded<frmCashier>(), nullptr);
    ASSERT_EQ(servicesRows(), 1);
    EXPECT_EQ(data.scalar("SELECT Purchase FROM [Profit Services]").toCurrency(), money("3.00"));
    ASSERT_EQ(salesRows(), 1);
    EXPECT_EQ(data.scalar("SELECT [Product Code] FROM [Profit Sales]").toString(), "A1");
    EXPECT_EQ(data.scalar("SELECT Unit FROM [Profit Sales]").toLong(), 2);
    EXPECT_EQ(pc(0)->BillingCount(), 0);
}

TEST_F(PaidBill, TheDueIsTheRecordsAtOkAndADepositAddedMeanwhileIsShownNotLost)
{
    startCafe();
    openSession(1, 60, "2.00");
    frmCashier& billing = openAddBilling(1);
    addByCode(billing, "B2", "2");
    click(billing.cmdClose);
    frmCashier& w = openLogOut(1);
    frmCashierChange& dialog = openPayment(w);
    const Currency usage = w.Settlement().StaticComputerUsage();
    const Currency firstDue = money("7.00") + usage - money("2.00");
    EXPECT_EQ(dialog.AmountDue(), firstDue);
    EXPECT_EQ(dialog.txtPay->text(), CurrencyText(firstDue));

    // A deposit of 3.00 more lands on the record while the dialog is open: OK takes nothing and shows the new due,
    // with the cash the customer gave still in its box.
    pc(1)->setPrepaidedCredit(money("5.00"));
    const Currency due = firstDue - money("3.00");
    EXPECT_EQ(dialog.AmountDue(), due);
    pay(dialog, "20");
    ASSERT_EQ(w.PaymentDialog(), &dialog);
    EXPECT_EQ(servicesRows(), 0);
    EXPECT_EQ(dialog.txtDeposit->text(), " - $5.00");
    EXPECT_EQ(dialog.txtPay->text(), CurrencyText(due));
    EXPECT_EQ(dialog.txtCash->text(), "20");
    EXPECT_EQ(dialog.txtCash->selectedText(), "20");

    // The same cash taken again: the change counts the deposit.
    enter(dialog.txtCash);
    EXPECT_TRUE(w.SessionEnded());
    EXPECT_EQ(servicesRows(), 1);
    EXPECT_EQ(w.lblSubTotal->text(), CurrencyText(money("20") - due));
}

TEST_F(PaidBill, KeysOnTheAddButtonStartACodeAndNeverAddTheLineTyped)
{
    startCafe();
    frmCashier& w = openCounterSale();
    struct Case {
        Qt::Key key;
        QString code; // the code box afterwards
    };
    for (const Case& c : {Case{Qt::Key_7, "7"}, Case{Qt::Key_X, "x"}, Case{Qt::Key_Plus, "B2"}}) {
        SCOPED_TRACE(c.code.toStdString());
        w.txtCode->setText("B2");
        w.txtUnit->setText("1");
        w.cmdEnter->setFocus();
        QTest::keyClick(w.cmdEnter, c.key);
        EXPECT_EQ(pc(0)->BillingCount(), 0);
        EXPECT_EQ(w.txtCode->text(), c.code);
        EXPECT_TRUE(w.txtCode->hasFocus());
    }
    // Enter still presses it.
    w.txtCode->setText("B2");
    w.txtUnit->setText("1");
    w.cmdEnter->setFocus();
    QTest::keyClick(w.cmdEnter, Qt::Key_Return);
    EXPECT_EQ(pc(0)->BillingCount(), 1);
}

} // namespace
