// The cashier while another program holds Corda.mdb in an exclusive transaction: what cannot be read or booked is
// told, the bill stays what it was, and the same cashier sells and books once the hold has ended, also when its
// data source and the ledger opened their connections during the hold.
#include "tests/server/cashier/CashierFixture.h"

#include "platform/data/Connection.h"
#include "server/foundation/clsDBFunction.h"
#include "server/foundation/ProgramPaths.h"
#include "tests/support/DatabaseHold.h"

using namespace marlbeck;
using namespace cashier_tests;

namespace {

class HeldDatabase : public CashierFixture {
protected:
    HeldDatabase()
    {
        // The ledger's writers wait for a held file, as in the program, only not as long.
        platform::Connection::setDefaultBusyTimeout(300);
    }

    const Line chips{"B2", "Chips", money("2.10"), money("3.50"), 2};
};

const QString kListHeld = "Database: The database is busy or locked by another program.\r\nThe product list can not "
                          "be shown; please try again.";
const QString kPaymentHeld = "Database: The database is busy or locked by another program.\r\nThe payment can not be "
                             "booked until it is free again.";
const QString kNothingAdded = "Database: The database is busy or locked by another program.\r\nNothing has been added "
                              "to the bill; please try again.";

TEST_F(HeldDatabase, ACashierOpenedDuringTheHoldSaysSoAndSellsFromItsListOnceTheHoldHasEnded)
{
    startCafe();
    openSession(1, 30);
    ReleaseDbHelper(); // the ledger's first use comes during the hold, as early in a run
    testing_support::DatabaseHold hold(DatabasePath());
    ASSERT_TRUE(hold.holding());
    frmCashier& w = openAddBilling(1);
    EXPECT_EQ(messages(), QStringList{kListHeld});
    EXPECT_EQ(w.grdProductList->Rows(), 1);
    prompts.clear();
    w.txtCode->setFocus();
    type(w.txtCode, "B2");
    enter(w.txtCode);
    EXPECT_EQ(messages(), QStringList{kNothingAdded});
    EXPECT_EQ(QApplication::focusWidget(), w.txtCode);
    expectBill(w, 1, {});

    hold.release();
    prompts.clear();
    w.txtCode->clear();
    enter(w.txtCode); // an empty code box shows the list
    EXPECT_EQ(w.grdProductList->Rows(), 5);
    EXPECT_EQ(w.grdProductList->TextMatrix(2, 0), "B2");
    addByCode(w, "B2", "2");
    expectBill(w, 1, {chips});
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_FALSE(errorLog().contains("object is closed")) << errorLog().toStdString();
}

TEST_F(HeldDatabase, ASettlementOpenedDuringTheHoldShowsWhatIsDueAndIsBookedOnceWhenPaidAfterIt)
{
    startCafe();
    openSession(1, 40);
    addByCode(openAddBilling(1), "B2", "2");
    ReleaseDbHelper();
    testing_support::DatabaseHold hold(DatabasePath());
    ASSERT_TRUE(hold.holding());
    frmCashier& w = openLogOut(1);
    // Told as the cashier opens, where the hold is first met, not only at the payment.
    EXPECT_EQ(messages(), QStringList{kPaymentHeld});
    expectBill(w, 1, {chips}, true);
    EXPECT_EQ(w.lblSubTotal->text(), "$9.00"); // 7.00 of goods and 2.00 of use
    frmCashierChange& dialog = openPayment(w);
    pay(dialog, "20");
    EXPECT_EQ(messages().last(), "Update: Can not update database ! ");
    EXPECT_EQ(w.PaymentDialog(), &dialog);
    EXPECT_FALSE(w.SessionEnded());
    expectBill(w, 1, {chips}, true);

    hold.release();
    enter(dialog.txtCash);
    EXPECT_TRUE(w.SessionEnded()) << errorLog().toStdString();
    EXPECT_EQ(servicesRows(), 1);
    EXPECT_EQ(salesRows(), 1);
    EXPECT_EQ(w.lblSubTotal->text(), "$11.00");
}

} // namespace
