// A bill change that Recovery.log refuses (read-only file, full disk) changes nothing in the record, the grid or the
// file, and the operator is told; once the fault is gone the same change goes through whole.
#include "tests/server/cashier/CashierFixture.h"

#include "tests/support/FileSizeLimit.h"
#include "tests/support/QtPrinters.h"

#include <QFile>

#include <memory>

#include <sqlite3.h>

using namespace marlbeck;
using namespace cashier_tests;

namespace {

class BillChangeFault : public CashierFixture {
protected:
    const Line chips{"B2", "Chips", money("2.10"), money("3.50"), 2};
    const Line coffee{"C3", "Coffee cup", money("1.00"), money("4.15"), 1};
    const Line bottle{"D4", "Cola bottle", money("1.20"), money("2.25"), 3};
    const Line cola{"A1", "Cola can", money("0.80"), money("1.50"), 1};

    QByteArray recoveryFile() const { return data.read("Data/Recovery.log"); }
    QStringList told() const
    {
        QStringList texts;
        for (const auto& m : prompts.messages())
            if (m.title == "Update")
                texts << m.prompt;
        return texts;
    }
};

TEST_F(BillChangeFault, ARefusedAddOrDeleteChangesNothingAndIsTold)
{
    startCafe();
    openSession(1, 30);
    frmCashier& w = openAddBilling(1);
    addByCode(w, "B2", "2");
    addByCode(w, "C3", "1");
    addByCode(w, "D4", "3");
    struct Case {
        const char* what;
        std::function<std::shared_ptr<void>()> fault; // the fault lasts while the result lives
    };
    const QString path = RecoveryFilePath();
    const Case cases[] = {
        {"read-only",
         [&] {
             QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup);
             return std::shared_ptr<void>(
                 nullptr, [&](void*) { QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner); });
         }},
        {"full disk",
         [&] {
             return std::shared_ptr<void>(std::make_shared<testing_support::FileSizeLimit>(recoveryFile().size() / 2));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        const QByteArray before = recoveryFile();
        const QString subTotal = w.lblSubTotal->text();
        {
            const std::shared_ptr<void> fault = c.fault();
            addByCode(w, "A1", "1");
            expectBill(w, 1, {chips, coffee, bottle});
            selectBillRow(w, 2);
            prompts.answerMsgBox(platform::Msg::Yes);
            QTest::keyClick(w.grdMajorPOS, Qt::Key_Delete);
            expectBill(w, 1, {chips, coffee, bottle});
            EXPECT_EQ(w.lblSubTotal->text(), subTotal);
            EXPECT_EQ(recoveryFile(), before);
        }
        EXPECT_EQ(told(), QStringList(2, "Can not update recovery file ! \r\nNothing has been changed."));
    }

    // The fault gone, the same changes go through.
    selectBillRow(w, 2);
    prompts.answerMsgBox(platform::Msg::Yes);
    QTest::keyClick(w.grdMajorPOS, Qt::Key_Delete);
    expectBill(w, 1, {chips, bottle});
    addByCode(w, "A1", "1");
    expectBill(w, 1, {chips, bottle, cola});
}

TEST_F(BillChangeFault, ADatabaseHeldByAnotherProgramAddsNothingAndSaysSo)
{
    startCafe();
    frmCashier& w = openCounterSale();
    addByCode(w, "A1", "1");
    const QByteArray file = data.read("Data/Recovery.log");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(DatabasePath().toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    w.txtCode->setFocus();
    type(w.txtCode, "B2");
    enter(w.txtCode);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(messages(), QStringList({"Database: The database is busy or locked by another program.\r\nNothing has "
                                       "been added to the bill; please try again."}));
    expectBill(w, 0, {{"A1", "Cola can", money("0.80"), money("1.50"), 1}});
    EXPECT_EQ(data.read("Data/Recovery.log"), file);
    EXPECT_EQ(w.grdProductList->Rows(), 5); // the catalogue still listed
    EXPECT_FALSE(errorLog().contains("Object variable not set")) << errorLog().toStdString();
    EXPECT_FALSE(errorLog().contains("Invalid Col value")) << errorLog().toStdString();
    // Once the other program lets go, the same code adds.
    addByCode(w, "B2", "2");
    EXPECT_EQ(pc(0)->BillingCount(), 2);
}

// Goods billed to a workstation whose session has left it meanwhile (freed, or moved elsewhere by any road): the
// cashier writes nothing there, neither a new line nor a deletion, and tells the operator.
TEST_F(BillChangeFault, ACashierWritesNothingToAWorkstationWhoseSessionHasLeft)
{
    startCafe();
    openSession(1, 30);
    frmCashier& w = openAddBilling(1);
    addByCode(w, "B2", "2");
    pc(1)->setStatus(pcAvailable);
    const QByteArray before = recoveryFile();
    prompts.clear();
    addByCode(w, "C3", "1");
    selectBillRow(w, 1);
    QTest::keyClick(w.grdMajorPOS, Qt::Key_Delete);
    const QString left = "The session billed here is no longer on PC-01: nothing has been changed.";
    QStringList texts;
    for (const auto& m : prompts.messages())
        texts << m.title + ": " + m.prompt;
    EXPECT_EQ(texts, QStringList({"P.O.S: " + left, "P.O.S: " + left}));
    EXPECT_EQ(recoveryFile(), before);
    EXPECT_EQ(pc(1)->BillingCount(), 1);
}

} // namespace
