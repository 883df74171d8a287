/*
 * Drives clsDatabase through its public calls on a SQLite test database, seeding rows with plain
 * SQL through `data` and reading them back the same way, so what was stored is judged apart from
 * the recordset under test. Binding a member makes it the one that the moves, edits and filters
 * act on, and Update then writes what is pending or Cancel drops it. Failures show up as a prompt,
 * as LastDllError or as entries in traced(), which pile up during a test, so the order of calls
 * before each check matters.
 */
#include "tests/server/foundation/DatabaseFixture.h"

#include "platform/runtime/Error.h"
#include "server/foundation/ProgramPaths.h"
#include "server/foundation/clsDatabase.h"
#include "tests/support/FakeClock.h"

#include <QFile>

#include <sqlite3.h>

using namespace platform;
using marlbeck::clsDatabase;

namespace {
// Counts the beeps of the moves past either end while alive.
struct BeepCounter {
    // The old beep has to be copied before the body replaces it, or there would be nothing to put
    // back.
    BeepCounter() : saved(marlbeck::DatabaseBeep())
    {
        // The lambda holds `this`, so the counter must stay where it was built for as long as the
        // beep is installed.
        marlbeck::DatabaseBeep() = [this] { ++beeps; };
    }
    // DatabaseBeep() hands out a shared function by reference; left in place, the lambda would
    // count into a destroyed object in a later test.
    ~BeepCounter() { marlbeck::DatabaseBeep() = saved; }
    std::function<void()> saved;
    int beeps = 0;
};

// Gives one text per row in the recordset's own order, so comparing it with a list checks order as
// well as content. No rows give an empty list.
QStringList column(Recordset& rs, int field)
{
    QStringList out;
    for (int r = 0; r < rs.RecordCount(); ++r)
        out << displayText(rs.valueAt(r, field));
    return out;
}
} // namespace

TEST_F(DatabaseFixture, DataMembersAreAnsweredByTheirExactNames)
{
    clsDatabase db;
    // The listed names and the names that bind are not the same set: MemberHistory and
    // StockOptions are listed but bind to null below, while MemberExpired binds without being
    // listed.
    EXPECT_EQ(db.DataMembers(),
              (QStringList{"MemberAll", "MemberActive", "MemberHistory", "MajorPOS", "MinorPOS", "Stock", "Supplier",
                           "Department", "StockOptions", "SupplierType", "DepartmentType", "CompanyInfo", "Password",
                           "SecurityLevel", "SecurityLevelType"}));
    for (const char* name :
         {"MemberAll", "MemberActive", "MemberExpired", "MajorPOS", "MinorPOS", "Stock", "Supplier", "Department",
          "SupplierType", "DepartmentType", "CompanyInfo", "SecurityLevel", "SecurityLevelType", "Password"})
        EXPECT_NE(db.bind(name, true), nullptr) << name;
    // Matching is exact: another case or a trailing space is already an unknown name, which gives
    // null without a trace.
    for (const char* name : {"MemberHistory", "StockOptions", "memberall", "STOCK", "Stock ", "", "Anything"})
        EXPECT_EQ(db.bind(name, true), nullptr) << name;
    EXPECT_TRUE(traced().isEmpty()); // no data, and nothing reported

    // The aliases are the grid's headers, in the grid's order.
    EXPECT_EQ(db.bind("Password", true)->fieldNames().value(4), "Security Level");
    EXPECT_EQ(db.bind("Stock", true)->fieldNames(),
              (QStringList{"Code", "Description", "Cost Price", "Selling Price", "Stock", "Supplier", "Department",
                           "Reminder", "Created Date", "Updated Date", "Service Type"}));
}

TEST_F(DatabaseFixture, AMemberExpiringTodayIsActive)
{
    // Set before anything is bound, and to mid-afternoon on purpose: M2 expires at 00:00 that day,
    // so comparing instants instead of dates would wrongly count it as expired.
    testing_support::FakeClock clock(Date::fromDate(2026, 12, 12, 15, 30, 0));
    data.exec("INSERT INTO Membership (MemberID, ExpiredDate) VALUES ('M1', '2026-12-11 00:00:00'), "
              "('M2', '2026-12-12 00:00:00'), ('M3', '2027-01-01 00:00:00'), ('M4', '2026-12-11 23:59:00')");
    clsDatabase db;
    EXPECT_EQ(column(*db.bind("MemberActive", true), 0), (QStringList{"M2", "M3"}));
    EXPECT_EQ(column(*db.bind("MemberExpired", true), 0), (QStringList{"M1", "M4"}));
    EXPECT_EQ(column(*db.bind("MemberAll", true), 0), (QStringList{"M1", "M2", "M3", "M4"}));
}

TEST_F(DatabaseFixture, ARejectedSaveIsShownOnceReadOnceAndSavesNothing)
{
    data.exec("INSERT INTO Membership (MemberID, MemberName) VALUES ('M1', 'Ann')");
    clsDatabase db;
    db.bind("MemberAll", true);
    db.AddNew();
    db.setFields("Member ID", QStringLiteral("M2"));
    // Starting another record leaves M2 pending beside it, so the Update below has two new rows to
    // write and must store both or neither.
    db.AddNew();
    // Differs from the stored M1 only in case and still collides with it.
    db.setFields("Member ID", QStringLiteral("m1")); // the ID of another member
    db.Update();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first().prompt, "Can not update database ! ");
    EXPECT_EQ(prompts.messages().first().title, "Update");
    // Reading the error also clears it, so this check must come before the one that expects 0.
    EXPECT_EQ(db.LastDllError(), ErrNo::GeneralFailure);
    EXPECT_EQ(db.LastDllError(), 0);
    EXPECT_EQ(data.scalar("Select count(*) from Membership").toLong(), 1); // M2 is not saved either

    // With nothing pending an update changes nothing and shows nothing.
    db.Cancel();
    // Drops the earlier rejection's prompt, so the check below sees only what the second Update
    // shows.
    prompts.clear();
    db.Update();
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(db.LastDllError(), 0);
}

TEST_F(DatabaseFixture, AConflictWithAnotherWindowIsRejected)
{
    data.exec("INSERT INTO POS (Code, Description, Stock) VALUES ('P1', 'Cola', 10)");
    // Two objects stand for two windows, each with its own copy of the row, both read while Stock
    // was still 10.
    clsDatabase catalogue, addStock;
    catalogue.bind("Stock", true);
    addStock.bind("Stock", true);
    catalogue.setFields("Stock", 15);
    catalogue.Update();
    EXPECT_EQ(catalogue.LastDllError(), 0);
    // This copy still rests on 10 while 15 is stored, so the save of 12 is refused and the first
    // writer's value stays.
    addStock.setFields("Stock", 12); // read before the catalogue saved
    addStock.Update();
    EXPECT_EQ(addStock.LastDllError(), ErrNo::GeneralFailure);
    EXPECT_EQ(data.scalar("Select Stock from POS").toLong(), 15);
}

TEST_F(DatabaseFixture, MovesPastEitherEndBeepAndStay)
{
    data.exec("INSERT INTO POS (Code) VALUES ('P1'), ('P2')");
    BeepCounter counter;
    clsDatabase db;
    db.bind("Stock", true);
    db.MoveNext();
    EXPECT_EQ(counter.beeps, 0);
    // Already on P2, the last of two rows: the move beeps once and the record stays current.
    db.MoveNext();
    EXPECT_EQ(counter.beeps, 1);
    EXPECT_EQ(db.Fields("Code").Value().toString(), "P2");
    // The first step goes from P2 back to P1 silently; only the second runs past the start, taking
    // the count from 1 to 2.
    db.MovePrevious();
    db.MovePrevious();
    EXPECT_EQ(counter.beeps, 2);
    EXPECT_EQ(db.Fields("Code").Value().toString(), "P1");
    EXPECT_EQ(db.AbsolutePosition(), 1);

    // With no rows there is no end to run past: the four moves leave the count at 2, and a field
    // is Nothing instead of an error.
    db.bind("Department", true); // no departments
    db.MoveNext();
    db.MovePrevious();
    db.MoveFirst();
    db.Move(3);
    EXPECT_EQ(counter.beeps, 2);
    EXPECT_TRUE(db.Fields("Code").isNothing());
    EXPECT_EQ(db.RecordCount().toLong(), 0);
    db.Cancel();
    EXPECT_TRUE(traced().isEmpty());
}

TEST_F(DatabaseFixture, CancelDropsAHalfEnteredRecordWithEveryOtherChange)
{
    data.exec("INSERT INTO [POS Supplier] (Code, Name) VALUES ('S1', 'North'), ('S2', 'South')");
    clsDatabase db;
    db.bind("Supplier", true);
    // Three kinds of change are pending by the time Cancel runs: this edit, the deletion of S2 and
    // the unfinished S3. Moving to the last record does not write the edit.
    db.setFields("Supplier", QStringLiteral("Changed"));
    db.MoveLast();
    db.Delete();
    db.AddNew();
    EXPECT_EQ(db.EditMode(), adEditAdd);
    db.setFields("Code", QStringLiteral("S3"));
    db.Cancel();
    EXPECT_EQ(db.RecordCount().toLong(), 2);
    EXPECT_EQ(db.AbsolutePosition(), 1);
    EXPECT_EQ(db.Fields("Supplier").Value().toString(), "North");
    // Nothing may be left over for this Update to write: North and both rows must still be stored.
    db.Update();
    EXPECT_EQ(data.scalar("Select count(*) from [POS Supplier] where Name = 'North'").toLong(), 1);
    EXPECT_EQ(data.scalar("Select count(*) from [POS Supplier]").toLong(), 2);
}

TEST_F(DatabaseFixture, AFilterThatDoesNotParseIsTracedAndChangesNothing)
{
    data.exec("INSERT INTO POS (Code, Description) VALUES ('P1', 'Cola'), ('P2', 'Chips')");
    clsDatabase db;
    db.bind("Stock", true);
    // The pattern ignores case, so *col* finds Cola but not Chips.
    EXPECT_TRUE(db.Filter("[Description] LIKE '*col*'").isEmpty());
    EXPECT_EQ(db.RecordCount().toLong(), 1);
    // The quote in o'neil ends the text literal early. The result is empty just as for a good
    // filter, so only the trace tells of the failure, and the *col* search stays in force.
    EXPECT_TRUE(db.Filter("[Description] LIKE '*o'neil*'").isEmpty());
    EXPECT_EQ(traced(), (QStringList{"clsDatabase.Filter(sFilterString)"}));
    EXPECT_EQ(db.RecordCount().toLong(), 1);
    // Bound anew (the window rebinds its grid after a search), the member keeps the search.
    EXPECT_EQ(db.bind("Stock", true)->RecordCount(), 1);
    db.Filter("");
    EXPECT_EQ(db.RecordCount().toLong(), 2);
}

TEST_F(DatabaseFixture, RequeryAnnouncesTheReloadedMember)
{
    clsDatabase db;
    // Taken before P9 is inserted, to check at the end that a recordset handed out earlier also
    // shows the reloaded rows.
    const RecordsetPtr grid = db.bind("Stock", true);
    QStringList announced;
    QObject::connect(&db, &platform::DataSource::Rebound, [&](const QString& m) { announced << m; });
    data.exec("INSERT INTO POS (Code) VALUES ('P9')");
    db.Requery();
    EXPECT_EQ(announced, (QStringList{"Stock"}));
    EXPECT_EQ(db.boundRecordset("Stock")->RecordCount(), 1);
    EXPECT_EQ(grid->RecordCount(), 1);
}

TEST_F(DatabaseFixture, BeforeAnyMemberTheSilentOperationsDoNothing)
{
    clsDatabase db;
    db.MoveFirst();
    db.MoveNext();
    db.AddNew();
    EXPECT_TRUE(traced().isEmpty());
    EXPECT_EQ(db.EditMode(), 0);
    EXPECT_TRUE(db.RecordCount().isEmpty());
    db.Update();
    // The moves and AddNew left no trace, but these three do, in the order they were called, even
    // where the caller just gets 0 or an empty value.
    EXPECT_EQ(traced(), (QStringList{"clsDatabase.EditMode", "clsDatabase.RecordCount", "clsDatabase.Update"}));
    EXPECT_EQ(db.LastDllError(), ErrNo::ObjectVariableNotSet);
}

TEST_F(DatabaseFixture, AMissingOrLockedDatabaseIsReportedAndALockedOneOpensAtTheRequestAfterTheLock)
{
    // The path must be set before the object is built, since the constructor already tries to open
    // the database and traces its failure.
    marlbeck::setDatabasePath(data.dataPath() + "Missing.mdb");
    {
        clsDatabase db;
        EXPECT_EQ(traced(), (QStringList{"clsDatabase.Class_Initialize"}));
        EXPECT_TRUE(db.DataMembers().isEmpty());
        EXPECT_EQ(db.bind("Stock", true), nullptr);
        // One entry from the constructor and one from bind; asking for the member list adds none.
        EXPECT_EQ(traced().size(), 2);
        EXPECT_EQ(traced().last(), "clsDatabase.Class_GetDataMember(DataMember,Data)");
    }
    // Removing the log starts traced() afresh for the locked case.
    QFile::remove(data.dataPath() + "Error.log");
    marlbeck::setDatabasePath(data.databasePath());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(data.databasePath()).constData(), &other), SQLITE_OK);
    // An exclusive transaction takes its lock at once, without waiting for a first write, so the
    // database is already held when the next object is built.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    clsDatabase db;
    EXPECT_EQ(traced(), (QStringList{"clsDatabase.Class_Initialize"}));
    EXPECT_EQ(db.bind("Stock", true), nullptr);
    // Once the other program lets go, the next request opens the connection and is answered.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_NE(db.bind("Stock", true), nullptr);
    EXPECT_EQ(db.DataMembers().size(), 15);
    // The constructor and the refused bind account for both entries; the calls answered after the
    // lock add nothing.
    EXPECT_EQ(traced().size(), 2);
}
