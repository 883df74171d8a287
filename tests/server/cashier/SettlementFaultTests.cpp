// A settlement whose ledger or recovery file fails: refused before its commit it books nothing, resets nothing and
// says so, and books once when the fault is gone; failing after its commit it stays booked once, the operator is
// told, and the next start finishes the reset instead of bringing the session back to be paid.
#include "tests/server/cashier/CashierFixture.h"

#include "common/clsError.h"
#include "server/foundation/clsDBFunction.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/QtPrinters.h"

#include <QFile>

#include <sqlite3.h>

using namespace marlbeck;
using namespace cashier_tests;

namespace {

const QString kRecoveryRefused = "Update: Can not update recovery file ! \r\nNothing has been changed.";

class SettlementFault : public CashierFixture {
protected:
    // A session of PC 1 with two goods lines and 5.00 paid in advance, logged out: its cashier.
    frmCashier& loggedOut()
    {
        openSession(1, 40, "5.00");
        frmCashier& billing = openAddBilling(1);
        addByCode(billing, "B2", "2");
        addByCode(billing, "C3", "1");
        click(billing.cmdClose);
        return openLogOut(1);
    }

    QByteArray recoveryFile() const { return data.read("Data/Recovery.log"); }
    QString recoveryPath() const { return RecoveryFilePath(); }

    void readOnly(bool on) const
    {
        QFile::setPermissions(recoveryPath(), on ? QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther
                                                 : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    }

    // Nothing booked, the session running as it was with its bill in all three places.
    // Pays the bill with the cash given while the recovery file turns read-only as the ledger commits: the payment is
    // booked and its reset refused.
    void payWhileTheResetIsRefused(frmCashier& w, const char* cash)
    {
        sqlite3* ledger = DbHelper().workingRecordset()->ActiveConnection()->handle();
        sqlite3_commit_hook(
            ledger,
            [](void* path) {
                QFile::setPermissions(*static_cast<QString*>(path), QFile::ReadOwner | QFile::ReadGroup);
                return 0;
            },
            new QString(recoveryPath()));
        pay(openPayment(w), cash);
        delete static_cast<QString*>(sqlite3_commit_hook(ledger, nullptr, nullptr));
    }
    void expectUntouched(const frmCashier& w, const QByteArray& fileBefore)
    {
        EXPECT_EQ(servicesRows(), 0);
        EXPECT_EQ(salesRows(), 0);
        EXPECT_EQ(recoveryFile(), fileBefore);
        EXPECT_FALSE(w.SessionEnded());
        EXPECT_EQ(pc(1)->Status(), pcInUseNonMember);
        EXPECT_EQ(pc(1)->PrepaidedCredit(), money("5.00"));
        expectBill(
            w, 1,
            {{"B2", "Chips", money("2.10"), money("3.50"), 2}, {"C3", "Coffee cup", money("1.00"), money("4.15"), 1}},
            true);
        EXPECT_EQ(forms::frmWorkstation().PCPicture(1), 4);
    }

    // Booked once and reset, in memory and in the file.
    void expectBookedOnce()
    {
        EXPECT_EQ(servicesRows(), 1);
        EXPECT_EQ(salesRows(), 2);
        EXPECT_EQ(pc(1)->Status(), pcAvailable);
        EXPECT_EQ(pc(1)->BillingCount(), 0);
        EXPECT_EQ(recoveryValue("Status", "1"), "");
        EXPECT_EQ(recoveryValue("1", "Total"), "0");
        for (const char* key : {"1", "2", "3"})
            EXPECT_EQ(recoveryValue("1", key), "|||||||") << key;
        EXPECT_EQ(recoveryValue("1", "Settlement"), "<none>");
        EXPECT_EQ(forms::frmWorkstation().PCPicture(1), 1);
    }
};

} // namespace

TEST_F(SettlementFault, RefusedBeforeTheCommitNothingIsBookedOrResetUntilTheFaultIsGone)
{
    startCafe();
    struct Case {
        const char* what;
        std::function<std::shared_ptr<void>()> fault; // the fault lasts while the result lives
        QString message;
    };
    const Case cases[] = {
        {"a ledger row refused",
         [this] {
             data.exec("CREATE TRIGGER refuse BEFORE INSERT ON [Profit Sales] WHEN NEW.[Product Code] = 'C3' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END");
             return std::shared_ptr<void>(nullptr, [this](void*) { data.exec("DROP TRIGGER refuse"); });
         },
         "Update: Can not update database ! "},
        {"Recovery.log read-only",
         [this] {
             readOnly(true);
             return std::shared_ptr<void>(nullptr, [this](void*) { readOnly(false); });
         },
         kRecoveryRefused},
        {"a full disk",
         [this] {
             return std::shared_ptr<void>(
                 std::make_shared<testing_support::FileSizeLimit>(rlim_t(recoveryFile().size() / 2)));
         },
         kRecoveryRefused},
        // Room for the recovery file's mark, none for a page of the ledger's journal: the engine undoes the
        // transaction at the first row, and the rows after it must not be saved on their own.
        {"a disk too full for the ledger",
         [this] {
             return std::shared_ptr<void>(
                 std::make_shared<testing_support::FileSizeLimit>(rlim_t(recoveryFile().size() + 2048)));
         },
         "Update: Can not update database ! "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmCashier& w = loggedOut();
        const QByteArray before = recoveryFile();
        frmCashierChange& dialog = openPayment(w);
        {
            const std::shared_ptr<void> fault = c.fault();
            pay(dialog, "20");
            EXPECT_EQ(messages().last(), c.message);
            expectUntouched(w, before);
            EXPECT_EQ(w.PaymentDialog(), &dialog);
        }
        enter(dialog.txtCash);
        expectBookedOnce();
        click(w.cmdCloseLogOut);
        EXPECT_EQ(servicesRows(), 1);
        data.exec("DELETE FROM [Profit Services]");
        data.exec("DELETE FROM [Profit Sales]");
    }
}

TEST_F(SettlementFault, InTraceModeZeroARefusedRowLeavesNoPartOfTheSettlement)
{
    startCafe();
    frmCashier& w = loggedOut();
    const QByteArray before = recoveryFile();
    data.exec("CREATE TRIGGER refuse BEFORE INSERT ON [Profit Sales] WHEN NEW.[Product Code] = 'C3' "
              "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    common::ErrorHandler().setTraceMode(common::ReRaise);
    EXPECT_ANY_THROW(w.rtnEndSession());
    common::ErrorHandler().setTraceMode(common::LogOnly);
    expectUntouched(w, before);

    data.exec("DROP TRIGGER refuse");
    EXPECT_TRUE(w.rtnEndSession());
    expectBookedOnce();
}

TEST_F(SettlementFault, FailingAfterTheCommitItStaysBookedAndTheNextStartFinishesTheReset)
{
    startCafe();
    frmCashier& w = loggedOut();
    payWhileTheResetIsRefused(w, "20");
    EXPECT_EQ(messages().last(), "Update: The payment is booked, but the recovery file can not be updated !\r\n"
                                 "The workstation is cleared at the next start of the server.");
    EXPECT_EQ(servicesRows(), 1);
    EXPECT_EQ(salesRows(), 2);
    // Paid: the workstation is free here, while the file still holds the session and its mark.
    EXPECT_TRUE(w.SessionEnded());
    EXPECT_EQ(pc(1)->Status(), pcAvailable);
    EXPECT_EQ(pc(1)->BillingCount(), 0);
    EXPECT_EQ(forms::frmWorkstation().PCPicture(1), 1);
    EXPECT_EQ(recoveryValue("Status", "1").left(2), "|3");
    EXPECT_NE(recoveryValue("1", "Settlement"), "<none>");
    click(w.cmdCloseLogOut);

    readOnly(false);
    restart();
    expectBookedOnce();
    EXPECT_EQ(pc(1)->PrepaidedCredit(), Currency());
}

TEST_F(SettlementFault, TheNextSessionAfterAResetTheFileRefusedIsBookedToo)
{
    // A session paid while the recovery file refused its reset leaves its mark behind; the file writable again, the
    // workstation's next session is paid before any start of the server: it is booked as well, not taken for the
    // first one, and the file then holds nothing for the workstation.
    startCafe();
    openSession(1, 40);
    frmCashier& first = openLogOut(1);
    payWhileTheResetIsRefused(first, "20");
    click(first.cmdCloseLogOut);
    ASSERT_EQ(servicesRows(), 1);
    ASSERT_NE(recoveryValue("1", "Settlement"), "<none>");
    readOnly(false);

    openSession(1, 25);
    frmCashier& second = openLogOut(1);
    const Currency usage = second.Settlement().StaticComputerUsage();
    pay(openPayment(second), "20");
    EXPECT_EQ(servicesRows(), 2);
    EXPECT_EQ(data.scalar("SELECT Service FROM [Profit Services] ORDER BY rowid DESC LIMIT 1").toCurrency(), usage);
    EXPECT_EQ(recoveryValue("1", "Settlement"), "<none>");
    EXPECT_EQ(recoveryValue("Status", "1"), "");
    click(second.cmdCloseLogOut);

    restart();
    EXPECT_EQ(servicesRows(), 2);
    EXPECT_EQ(pc(1)->Status(), pcAvailable);
}

TEST_F(SettlementFault, ACounterSaleAfterAResetTheFileRefusedStartsOnAFileWithoutThePaidLines)
{
    // A counter sale paid while the recovery file refused its reset leaves its lines and mark there; the file
    // writable again, the next counter sale starts on a file without them, so a restart keeps its unpaid bill.
    startCafe();
    frmCashier& first = openCounterSale();
    addByCode(first, "A1", "1");
    addByCode(first, "B2", "1");
    payWhileTheResetIsRefused(first, "10");
    click(first.cmdCloseLogOut);
    ASSERT_NE(recoveryValue("0", "Settlement"), "<none>");
    readOnly(false);

    frmCashier& second = openCounterSale();
    addByCode(second, "C3", "1");
    EXPECT_EQ(recoveryValue("0", "Settlement"), "<none>");
    EXPECT_EQ(recoveryValue("0", "2"), "|||||||");
    click(second.cmdExit);

    restart();
    ASSERT_EQ(pc(0)->BillingCount(), 1);
    EXPECT_EQ(pc(0)->TotalPurchased(), money("4.15"));
    EXPECT_EQ(servicesRows(), 1);
}

TEST_F(SettlementFault, AMarkWhoseSettlementWasBookedIsPaidWithoutBookingAgain)
{
    // A start that could not ask the ledger left the mark; the payment asks it first.
    startCafe();
    frmCashier& w = loggedOut();
    data.exec("INSERT INTO [Settlement Tokens] ([Token]) VALUES ('00000000000000AB')");
    ASSERT_TRUE(clsRecovery().setSettlementMark(1, "00000000000000AB", 3));
    pay(openPayment(w), "20");
    EXPECT_EQ(servicesRows(), 0);
    EXPECT_EQ(salesRows(), 0);
    EXPECT_EQ(pc(1)->Status(), pcAvailable);
    EXPECT_EQ(recoveryValue("1", "Settlement"), "<none>");
    EXPECT_EQ(recoveryValue("Status", "1"), "");
}
