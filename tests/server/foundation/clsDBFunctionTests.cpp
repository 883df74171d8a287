/*
 * Checks the ledger database helper: product lookups, writers that add one row each, and
 * settlements that book several rows together or none. Each LedgerTest case starts with four
 * products, calls a clsDBFunction and then reads the tables back through the fixture's data
 * object. Lookups and writers share the helper's one working recordset, so a later operation
 * replaces what an earlier lookup returned. Failures come back as false or null, and several cases
 * also check what was traced. A settlement runs from BeginSettlement through the writers to
 * CommitSettlement or CancelSettlement, and its token has to be fetched before the commit clears
 * it.
 */
#include "tests/server/foundation/DatabaseFixture.h"

#include "platform/runtime/Error.h"
#include "server/foundation/clsDBFunction.h"
#include "tests/support/FakeClock.h"

#include <QElapsedTimer>

#include <sqlite3.h>

using namespace platform;
using marlbeck::clsDBFunction;

namespace {
// Collects one field in recordset order, so the expected lists check sorting as well as content.
// An empty recordset gives an empty list, but a null one must not be passed, and FindProduct does
// return null in some cases.
QStringList column(const RecordsetPtr& rs, const QString& field)
{
    QStringList out;
    for (int r = 0; r < rs->RecordCount(); ++r)
        out << displayText(rs->valueAt(r, rs->fieldIndex(field)));
    return out;
}

// A grid of text cells with the current cell and the redraw switch CStrSecurityLevel uses.
struct Grid {
    // Row 0 is the header. Nothing here checks bounds, so row and col must lie inside cells before
    // Text or setText is called.
    QList<QStringList> cells;
    int row = 0, col = 0;
    bool redraw = true;
    int Rows() const { return int(cells.size()); }
    void setRow(int r) { row = r; }
    void setCol(int c) { col = c; }
    QString Text() const { return cells[row][col]; }
    void setText(const QString& t) { cells[row][col] = t; }
    void setRedraw(bool on) { redraw = on; }
};
} // namespace

class LedgerTest : public DatabaseFixture {
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        // Prices are raw currency values with four decimals: 8000 is 0.80, listed later as $0.80.
        // The doubled apostrophe is SQL for the code C'1. That code and the description with % and
        // ! serve the searches for special characters.
        data.exec("INSERT INTO POS (Code, Description, CostPrice, SellingPrice) VALUES "
                  "('C''1', 'Cola', 8000, 15000), ('A2', 'Diet cola', 9000, 16000), ('B3', 'Chips', 5000, 12500), "
                  "('J5', '50% juice!', 9000, 16000)");
    }
};

TEST_F(LedgerTest, FindProductTakesTypedTextAsItIs)
{
    clsDBFunction db;
    EXPECT_EQ(column(db.FindProduct("C'1", ""), "Code"), (QStringList{"C'1"})); // an apostrophe finds its row
    // Codes match without regard to case.
    EXPECT_EQ(column(db.FindProduct("c'1", ""), "Code"), (QStringList{"C'1"}));
    EXPECT_EQ(column(db.FindProduct("", "cola"), "Code"), (QStringList{"A2", "C'1"})); // start and end
    EXPECT_EQ(column(db.FindProduct("", "IP"), "Code"), (QStringList{"B3"}));          // middle
    // The apostrophe occurs in a code but in no description, so the answer is an empty list and
    // not an SQL error.
    EXPECT_EQ(column(db.FindProduct("", "'"), "Code"), (QStringList{}));
    // Wildcards typed are plain characters.
    EXPECT_EQ(column(db.FindProduct("", "%"), "Code"), (QStringList{"J5"}));
    // Were _ a wildcard, 0_ would match the 0% in "50% juice!". The empty result shows that it is
    // taken literally.
    EXPECT_EQ(column(db.FindProduct("", "0_"), "Code"), (QStringList{}));
    EXPECT_EQ(column(db.FindProduct("", "e!"), "Code"), (QStringList{"J5"}));
    const RecordsetPtr all = db.FindProduct("", "");
    EXPECT_EQ(column(all, "Code"), (QStringList{"A2", "B3", "C'1", "J5"}));
    EXPECT_EQ(column(all, "Cost Price"), (QStringList{"$0.90", "$0.50", "$0.80", "$0.90"})); // texts in money format
    // The lookup itself does the formatting: the value is already a string before displayText sees
    // it.
    EXPECT_TRUE(all->valueAt(0, 3).isString());

    // A search without a match gives an open, empty recordset. Null is kept for a search that was
    // not carried out or that failed.
    const RecordsetPtr none = db.FindProduct("ZZ", "");
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->isBOF() && none->isEOF());
    EXPECT_EQ(db.FindProduct("A2", "Cola"), nullptr); // both given: nothing, the working recordset untouched
    EXPECT_EQ(db.workingRecordset()->State(), adStateOpen);
    // This is still the empty result of the ZZ search.
    EXPECT_TRUE(db.workingRecordset()->isEOF());
    EXPECT_TRUE(traced().isEmpty());
}

TEST_F(LedgerTest, EachWriterSavesItsRowAsReceived)
{
    clsDBFunction db;
    const RecordsetPtr lookup = db.FindProduct("", "");
    // The end lies an hour before the start, and the sale below has a negative price and zero
    // units. The writers store such values as they come, without checking or correcting them.
    const Date start = Date::fromDate(2026, 12, 12, 10, 0, 0), end = Date::fromDate(2026, 12, 12, 9, 0, 0);
    EXPECT_TRUE(db.DBAddSale("B3", "Chips", Currency::fromRaw(5000), Currency::fromRaw(-12500), 0, start));
    // The next operation closes what FindProduct returned and reopens it on the ledger table.
    EXPECT_TRUE(lookup->Source().contains("[Profit Sales]"));
    EXPECT_TRUE(db.DBAddService(3, start, end, "Default", "M1", Currency::fromRaw(25000), Currency::fromRaw(12500)));
    EXPECT_TRUE(db.DBAddMemberPayment("M1", Currency::fromUnits(10), marlbeck::RenewalPayment, start));

    EXPECT_EQ(data.scalar("Select [Selling Price] from [Profit Sales]").toCurrency(), Currency::fromRaw(-12500));
    EXPECT_EQ(data.scalar("Select Unit from [Profit Sales]").toLong(), 0);
    EXPECT_EQ(data.scalar("Select [End At] from [Profit Services]").toDate(), end);
    EXPECT_EQ(data.scalar("Select [PC ID] from [Profit Services]").toLong(), 3);
    EXPECT_EQ(data.scalar("Select Service from [Profit Services]").toCurrency(), Currency::fromRaw(25000));
    // RenewalPayment is stored as the number 1, so changing the enumerator's value would change
    // the meaning of saved rows.
    EXPECT_EQ(data.scalar("Select Type from [Profit Member]").toLong(), 1);
    EXPECT_EQ(data.scalar("Select Amount from [Profit Member]").toCurrency(), Currency::fromUnits(10));
}

// A writer reads none of the rows already in its table: the working recordset holds the new row alone, so a row
// costs the same in a ledger of a year as in an empty one.
TEST_F(LedgerTest, AWriterAppendsWithoutReadingTheLedger)
{
    // The recursive query counts i from 1 to 500 and inserts one old sale for each, so the table
    // holds 501 rows after the write below.
    data.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
              "INSERT INTO [Profit Sales] ([Product Code], Unit) SELECT 'OLD', i FROM n");
    clsDBFunction db;
    EXPECT_TRUE(db.DBAddSale("B3", "Chips", Currency(), Currency::fromUnits(2), 7, Date()));
    const RecordsetPtr rs = db.workingRecordset();
    EXPECT_EQ(rs->State(), adStateOpen);
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(displayText(rs->valueAt(0, rs->fieldIndex("Product Code"))), "B3");
    EXPECT_EQ(data.scalar("Select count(*) from [Profit Sales]").toLong(), 501);
    EXPECT_EQ(data.scalar("Select Unit from [Profit Sales] Where [Product Code] = 'B3'").toLong(), 7);
}

TEST_F(LedgerTest, AFailedWriteIsTracedDroppedAndLaterWritesGoOn)
{
    clsDBFunction db;
    // The trigger lets SQLite refuse just the sales with a negative Unit, so one write can fail
    // while the table stays usable.
    data.exec("CREATE TRIGGER refuse BEFORE INSERT ON [Profit Sales] WHEN NEW.Unit < 0 "
              "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_FALSE(db.DBAddSale("B3", "Chips", Currency(), Currency(), -1, Date()));
    // The trace holds one entry, the name of the failing method with its parameter list.
    EXPECT_EQ(traced(),
              (QStringList{
                  "clsDBFunction.DBAddSale(ProductCode,ProductDescription,CostPrice,SellingPrice,Unit,SellingDate)"}));
    // The same helper object is used on purpose. The refused row must be gone from its working
    // recordset, or it could get in the way of this write.
    EXPECT_TRUE(db.DBAddSale("B3", "Chips", Currency(), Currency(), 2, Date()));
    EXPECT_TRUE(db.DBAddMemberPayment("M1", Currency(), marlbeck::NewMemberPayment, Date()));
    EXPECT_EQ(data.scalar("Select count(*) from [Profit Sales]").toLong(), 1);
    EXPECT_EQ(data.scalar("Select Unit from [Profit Sales]").toLong(), 2);
}

TEST_F(LedgerTest, ALookupGivesUpOnAHeldDatabaseLongBeforeTheWritersDo)
{
    // The writers' wait, shorter than the program's for the test's sake.
    const std::shared_ptr<void> programWait(
        nullptr, [before = Connection::defaultBusyTimeout()](void*) { Connection::setDefaultBusyTimeout(before); });
    // programWait has already stored the old default, and its deleter puts it back however the
    // test ends, an ASSERT return included. A shared_ptr runs its deleter even for a null pointer.
    // The new value is set before db is created, so that the helper's connection works with it.
    Connection::setDefaultBusyTimeout(3000);
    clsDBFunction db;
    const ConnectionPtr connection = db.workingRecordset()->ActiveConnection();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(data.databasePath()).constData(), &other), SQLITE_OK);
    // A second, plain SQLite connection holds the database in an exclusive transaction, which here
    // blocks the helper's reads as well as its writes until the ROLLBACK.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(db.FindProduct("A2", ""), nullptr);
    // restart returns the lookup's time and sets the timer back to zero, so the write is measured
    // alone.
    const qint64 lookup = timer.restart();
    EXPECT_EQ(connection->BusyTimeout(), 3000); // the failed lookup leaves the writers' wait as it was
    EXPECT_FALSE(db.DBAddSale("B3", "Chips", Currency(), Currency(), 1, Date()));
    const qint64 write = timer.elapsed();
    // The two times are compared with each other, not with fixed limits: if the write waits its
    // 3000 ms, the lookup must give up within about 750 ms.
    EXPECT_LT(lookup * 4, write) << "lookup " << lookup << " ms, write " << write << " ms";

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // With the lock gone the same helper finds the product again, so the earlier failures left it
    // usable.
    EXPECT_EQ(column(db.FindProduct("A2", ""), "Cost Price"), (QStringList{"$0.90"}));
}

TEST_F(LedgerTest, ASettlementIsBookedWholeOrNotAtAll)
{
    clsDBFunction db;
    data.exec("CREATE TRIGGER refuse BEFORE INSERT ON [Profit Sales] WHEN NEW.Unit < 0 "
              "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ASSERT_TRUE(db.BeginSettlement());
    // Fetched while the settlement is open, because a successful commit empties the token.
    const QString refused = db.SettlementToken();
    EXPECT_EQ(refused.size(), 16);
    EXPECT_TRUE(db.DBAddService(1, Date(), Date(), "Default", "", Currency(), Currency::fromUnits(3)));
    EXPECT_TRUE(db.DBAddSale("A2", "Diet cola", Currency(), Currency::fromUnits(1), 1, Date()));
    // The two rows before this one were accepted, but true inside a settlement does not yet mean
    // booked. This refusal makes the commit return false, and both tables stay empty.
    EXPECT_FALSE(db.DBAddSale("B3", "Chips", Currency(), Currency::fromUnits(2), -1, Date()));
    EXPECT_FALSE(db.CommitSettlement());
    EXPECT_EQ(data.scalar("Select count(*) from [Profit Services]").toLong(), 0);
    EXPECT_EQ(data.scalar("Select count(*) from [Profit Sales]").toLong(), 0);

    ASSERT_TRUE(db.BeginSettlement());
    const QString booked = db.SettlementToken();
    // Each settlement gets its own token, so a retry cannot be mistaken for the failed attempt.
    EXPECT_NE(booked, refused);
    EXPECT_TRUE(db.DBAddService(1, Date(), Date(), "Default", "", Currency(), Currency::fromUnits(3)));
    EXPECT_TRUE(db.DBAddSale("A2", "Diet cola", Currency(), Currency::fromUnits(1), 1, Date()));
    EXPECT_TRUE(db.CommitSettlement());
    EXPECT_TRUE(db.SettlementToken().isEmpty());
    EXPECT_EQ(data.scalar("Select count(*) from [Profit Services]").toLong(), 1);
    EXPECT_EQ(data.scalar("Select count(*) from [Profit Sales]").toLong(), 1);

    ASSERT_TRUE(db.BeginSettlement());
    const QString cancelled = db.SettlementToken();
    EXPECT_TRUE(db.DBAddService(2, Date(), Date(), "Default", "", Currency(), Currency()));
    db.CancelSettlement();
    // The count is still 1, from the booked settlement: the cancelled row for PC 2 was written but
    // not kept.
    EXPECT_EQ(data.scalar("Select count(*) from [Profit Services]").toLong(), 1);

    // Only the booked settlement's token was saved, and another connection finds it.
    clsDBFunction other;
    EXPECT_EQ(other.SettlementCommitted(booked), true);
    EXPECT_EQ(other.SettlementCommitted(refused), false);
    EXPECT_EQ(other.SettlementCommitted(cancelled), false);
}

TEST_F(LedgerTest, AnOlderDataFolderGetsTheTokensAtFirstUse)
{
    // Without the token table the database looks like one from before tokens existed. The helper
    // has to create the table itself, and neither the commit nor the later query may leave a trace
    // entry.
    data.exec("DROP TABLE [Settlement Tokens]");
    clsDBFunction db;
    ASSERT_TRUE(db.BeginSettlement());
    const QString token = db.SettlementToken();
    EXPECT_TRUE(db.DBAddService(1, Date(), Date(), "Default", "", Currency(), Currency()));
    EXPECT_TRUE(db.CommitSettlement());
    EXPECT_EQ(db.SettlementCommitted(token), true);
    EXPECT_TRUE(traced().isEmpty());
}

// A settlement is paid at the moment it begins, whatever the clock reads when its rows are written: midnight never
// falls between its services row and its goods lines. A services row outside a settlement is paid at the clock's.
TEST_F(LedgerTest, ASettlementIsPaidAtTheMomentItBegins)
{
    // The clock starts one second before midnight and is moved to one second after it while the
    // settlement is open.
    testing_support::FakeClock clock(Date::fromDate(2026, 3, 10, 23, 59, 59));
    clsDBFunction db;
    ASSERT_TRUE(db.BeginSettlement());
    const Date moment = db.SettlementMoment();
    EXPECT_EQ(moment, clock.now());
    clock.set(Date::fromDate(2026, 3, 11, 0, 0, 1));
    EXPECT_TRUE(db.DBAddService(1, Date(), Date(), "Default", "", Currency(), Currency::fromUnits(1)));
    EXPECT_TRUE(db.CommitSettlement());
    // After the commit the moment is back to an empty Date, so the next services row takes its
    // time from the clock.
    EXPECT_EQ(db.SettlementMoment(), Date());
    EXPECT_TRUE(db.DBAddService(0, Date(), Date(), "Default", "", Currency(), Currency::fromUnits(2)));
    // The PC ID tells the two rows apart: 1 was written inside the settlement and keeps 23:59:59,
    // 0 was written after it and has the clock's 00:00:01 of the next day.
    EXPECT_EQ(data.scalar("Select [Paid At] from [Profit Services] Where [PC ID] = 1").toDate(), moment);
    EXPECT_EQ(data.scalar("Select [Paid At] from [Profit Services] Where [PC ID] = 0").toDate(), clock.now());
}

TEST_F(LedgerTest, LevelNumbersOfAnOperatorGridBecomeLevelNames)
{
    clsDBFunction db;
    Grid grid;
    // The data rows cover the four cases: a known level number, text that is no number, a number
    // without a level, and an empty cell. They become the level's name, the same text, an empty
    // cell and an empty cell.
    grid.cells = {{"ID", "FullName", "UserName", "Password", "Security Level"},
                  {"1", "A", "a", "x", "1"},
                  {"2", "B", "b", "x", "abc"},
                  {"3", "C", "c", "x", "99"},
                  {"4", "D", "d", "x", ""}};
    db.CStrSecurityLevel(grid);
    EXPECT_EQ(grid.cells[0][4], "Security Level");
    EXPECT_EQ(grid.cells[1][4], "Administrator");
    EXPECT_EQ(grid.cells[2][4], "abc");
    EXPECT_EQ(grid.cells[3][4], "");
    EXPECT_EQ(grid.cells[4][4], "");
    EXPECT_TRUE(grid.redraw);
    // The conversion moves the current cell and does not put it back: it ends on the last row, in
    // the level column.
    EXPECT_EQ(grid.row, 4);
    EXPECT_EQ(grid.col, 4);
    const auto once = grid.cells;
    // A second run changes nothing, because a level name is no number and is left alone just as
    // abc was.
    db.CStrSecurityLevel(grid);
    EXPECT_EQ(grid.cells, once);
    EXPECT_TRUE(traced().isEmpty());
}

TEST_F(LedgerTest, DbHelperIsOneProgramWideInstance)
{
    clsDBFunction& first = marlbeck::DbHelper();
    EXPECT_EQ(&first, &marlbeck::DbHelper());
    EXPECT_TRUE(first.DBAddMemberPayment("M9", Currency::fromUnits(5), marlbeck::NewMemberPayment, Date()));
    // The reference first is not used after this call. The payment is read through data instead,
    // which shows that it was saved independently of the shared instance.
    marlbeck::ReleaseDbHelper();
    EXPECT_EQ(data.scalar("Select Membercode from [Profit Member]").toString(), "M9");
}
