/*
 * Exercises the recordset end to end: moving, reading typed values, editing, saving, sorting,
 * finding and reading again, and then the sharing of one recordset by several consumers. Most
 * tests change rows through a recordset and then ask the file itself through stored(), so memory
 * and file are checked apart. With batch locking, changes wait in memory until UpdateBatch writes
 * them together or CancelBatch drops them; with adLockOptimistic, Update and Delete write at once.
 * Failed saves must leave the file as it was and keep the changes for another try.
 */
#include "tests/platform/data/DataFixture.h"

#include "platform/data/DataSource.h"

#include <sqlite3.h>

#include <QFile>

using namespace platform;

TEST_F(DataFixture, NavigationStopsAtBothEnds)
{
    auto rs = open();
    EXPECT_EQ(rs->RecordCount(), 5);
    EXPECT_FALSE(rs->isBOF());
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    // One step before the first row is a valid place without a record. Reading there or stepping
    // further back raises an error, while MoveNext returns to A1.
    rs->MovePrevious();
    EXPECT_TRUE(rs->isBOF());
    EXPECT_EQ(rs->AbsolutePosition(), adPosBOF);
    EXPECT_ERROR(rs->MovePrevious(), DataErr::NoCurrentRecord);
    EXPECT_ERROR(rs->Fields("Code").Value(), DataErr::NoCurrentRecord);
    rs->MoveNext();
    EXPECT_EQ(rs->Fields("Code").Value().toString(), "A1");

    rs->MoveLast();
    EXPECT_EQ(rs->Fields("code").Value().toString(), "E5"); // names ignore letter case
    const Variant last = rs->Bookmark();
    rs->MoveNext();
    EXPECT_TRUE(rs->isEOF());
    EXPECT_EQ(rs->AbsolutePosition(), adPosEOF);
    EXPECT_ERROR(rs->MoveNext(), DataErr::NoCurrentRecord);

    // The bookmark was taken on E5 and still leads there after the cursor has run past the end.
    rs->setBookmark(last);
    EXPECT_EQ(rs->AbsolutePosition(), 5);
    // Position 5 less 2 is 3, which is C3. Fields counts from 0, so Fields(1) is Code, the second
    // column.
    rs->Move(-2);
    EXPECT_EQ(rs->Fields(1).Value().toString(), "C3");
    // Counted from the first record and not from the current one: one step past A1 is B2.
    rs->Move(1, int(adBookmarkFirst));
    EXPECT_EQ(rs->Fields("Code").Value().toString(), "B2");
    // Ten steps from position 2 overshoot the five rows. The cursor stops at the end without an
    // error.
    rs->Move(10);
    EXPECT_TRUE(rs->isEOF());
    rs->setAbsolutePosition(4);
    EXPECT_EQ(rs->Fields("Code").Value().toString(), "D4");
    EXPECT_ERROR(rs->Fields("Nope"), DataErr::ItemNotFound);
    // The table has eight columns, numbered 0 to 7, so 8 is the first index out of range.
    EXPECT_ERROR(rs->Fields(8), DataErr::ItemNotFound);

    // With no rows both ends are true at once, and MoveFirst and MoveLast do nothing instead of
    // raising an error.
    auto none = open("Select * from Items where Code = 'ZZ'");
    EXPECT_TRUE(none->isBOF());
    EXPECT_TRUE(none->isEOF());
    EXPECT_EQ(none->RecordCount(), 0);
    EXPECT_NO_THROW(none->MoveFirst());
    EXPECT_NO_THROW(none->MoveLast());
    EXPECT_EQ(none->EditMode(), adEditNone);
}

TEST_F(DataFixture, ValuesTakeTheKindOfTheirDeclaredType)
{
    auto rs = open();
    EXPECT_EQ(rs->Fields("ID").Value().type(), Variant::Type::Long);
    EXPECT_EQ(rs->Fields("Price").Value().type(), Variant::Type::Currency);
    EXPECT_EQ(rs->Fields("Price").Value().toCurrency(), Currency::fromRaw(12500));
    EXPECT_EQ(rs->Fields("Made").Value().toDate(), Date::fromDate(2026, 1, 15));
    EXPECT_EQ(rs->Fields("Service").Value().type(), Variant::Type::Boolean);
    EXPECT_EQ(rs->Fields("Ratio").Value().type(), Variant::Type::Double);
    EXPECT_EQ(rs->Fields("Name").Value().type(), Variant::Type::String);
    EXPECT_EQ(rs->Fields("Price").Type(), adCurrency);
    // Row 4 is D4, whose missing quantity must read as null and not as 0.
    rs->setAbsolutePosition(4);
    EXPECT_TRUE(rs->Fields("Qty").Value().isNull());

    // Money stays exact through text, sums and the file, where it is whole ten-thousandths.
    rs->MoveFirst();
    // The values are given as text and converted to the kind of the field when they are set, so
    // "0.1" becomes 1000 ten-thousandths.
    rs->Fields("Price").setValue(QStringLiteral("0.1"));
    rs->Fields("Qty").setValue(QStringLiteral("7"));
    rs->Fields("Made").setValue(QStringLiteral("3/4/2026 2:05:00 PM"));
    rs->Fields("Service").setValue(QStringLiteral("True"));
    // Text that is no number is refused when it is set, before any save, and the field keeps the
    // 0.1 it had.
    EXPECT_ERROR(rs->Fields("Price").setValue(QStringLiteral("abc")), DataErr::ErrorsOccurred);
    EXPECT_EQ(rs->Fields("Price").Value().toCurrency(), Currency::fromRaw(1000));
    rs->UpdateBatch();
    // The typeof, the added '' and the + 0 turn the column into an expression. An expression has
    // no declared type in SQLite, so these queries show the stored form instead of a converted
    // value.
    EXPECT_EQ(stored("Select typeof(Price) || ':' || Price from Items where Code = 'A1'").toString(), "integer:1000");
    EXPECT_EQ(stored("Select Made || '' from Items where Code = 'A1'").toString(), "2026-03-04 14:05:00");
    EXPECT_EQ(stored("Select Service + 0 from Items where Code = 'A1'").toLong(), 1);
    EXPECT_EQ(stored("Select Qty from Items where Code = 'A1'").toLong(), 7);
}

TEST_F(DataFixture, PendingChangesAcrossAddEditAndDeleteAreSavedAsOneBatch)
{
    auto rs = open();
    rs->Fields("Name").setValue(QStringLiteral("Green apple")); // A1 edited
    EXPECT_EQ(rs->EditMode(), adEditInProgress);
    EXPECT_EQ(rs->Fields("Name").OriginalValue().toString(), "Apple");
    rs->MoveNext(); // ends the edit; the change stays pending
    // The cursor is now on B2, which has no change. Back on A1, the edit is over but the status
    // still says modified: EditMode describes the edit in progress, Status the pending change.
    EXPECT_EQ(rs->Status(), adRecUnmodified);
    rs->MovePrevious();
    EXPECT_EQ(rs->EditMode(), adEditNone);
    EXPECT_EQ(rs->Status(), adRecModified);

    rs->setAbsolutePosition(2);
    // Delete leaves the cursor on the deleted row, so the next step reaches C3 without skipping
    // it. The row no longer counts, and 5 becomes 4.
    rs->Delete(); // B2
    EXPECT_EQ(rs->EditMode(), adEditDelete);
    EXPECT_FALSE(rs->isEOF());
    rs->MoveNext();
    EXPECT_EQ(rs->Fields("Code").Value().toString(), "C3"); // the row after the deleted one
    EXPECT_EQ(rs->RecordCount(), 4);

    rs->AddNew();
    EXPECT_EQ(rs->EditMode(), adEditAdd);
    rs->Fields("Code").setValue(QStringLiteral("F6"));
    rs->Fields("Name").setValue(QStringLiteral("Fig"));
    // The file hands out the ID, so the new row has none until it is saved.
    EXPECT_TRUE(rs->Fields("ID").Value().isNull());
    EXPECT_EQ(rs->RecordCount(), 5);
    EXPECT_TRUE(rs->hasPendingChanges());
    EXPECT_EQ(stored("Select count(*) from Items").toLong(), 5); // nothing written yet
    // The changed and the new record can be visited; the deleted one is no record any more.
    const QList<Variant> pending = rs->pendingBookmarks();
    ASSERT_EQ(pending.size(), 2);
    rs->setBookmark(pending[0]);
    EXPECT_EQ(rs->Fields("Code").Value().toString(), "A1");
    rs->setBookmark(pending[1]);
    EXPECT_EQ(rs->Fields("Code").Value().toString(), "F6");

    // Starts at -1 so that a signal that never came cannot pass for a count.
    int saved = -1;
    QObject::connect(rs.get(), &Recordset::RecordChangeComplete,
                     [&](qint32 reason, qint32 count, const Error* error, qint32*, Recordset*) {
                         if (reason == adRsnUpdate && !error)
                             saved = count;
                     });
    rs->UpdateBatch();
    // Three changes were written: the edit of A1, the deletion of B2 and the new F6. The deletion
    // counts here although pendingBookmarks listed only two.
    EXPECT_EQ(saved, 3);
    EXPECT_FALSE(rs->hasPendingChanges());
    EXPECT_EQ(rs->EditMode(), adEditNone);
    // The cursor is still on F6, and the save has read back what the table filled in. IDs 1 to 5
    // were used, so the next is 6.
    EXPECT_EQ(rs->Fields("ID").Value().toLong(), 6);                 // the number the table gave
    EXPECT_EQ(rs->Fields("Price").Value().toCurrency(), Currency()); // its default
    EXPECT_EQ(stored("Select Name from Items where Code = 'A1'").toString(), "Green apple");
    EXPECT_EQ(stored("Select count(*) from Items where Code = 'B2'").toLong(), 0);
    EXPECT_EQ(stored("Select Name from Items where Code = 'F6'").toString(), "Fig");
}

TEST_F(DataFixture, ACancelledBatchRestoresEveryRow)
{
    auto rs = open();
    // One change of each kind is left pending: A1 edited, E5 deleted, F6 added. CancelBatch has to
    // undo all three, including bringing E5 back to its old place.
    rs->Fields("Name").setValue(QStringLiteral("Changed"));
    rs->MoveLast();
    rs->Delete();
    rs->AddNew();
    rs->Fields("Code").setValue(QStringLiteral("F6"));
    rs->CancelBatch();
    EXPECT_EQ(codes(*rs), (QStringList{"A1", "B2", "C3", "D4", "E5"}));
    rs->MoveFirst();
    EXPECT_EQ(rs->Fields("Name").Value().toString(), "Apple");
    EXPECT_FALSE(rs->hasPendingChanges());
    rs->UpdateBatch(); // nothing pending: nothing happens
    EXPECT_EQ(stored("Select count(*) from Items").toLong(), 5);

    // CancelUpdate drops a new row and goes back to the record current before it.
    rs->setAbsolutePosition(3);
    rs->AddNew();
    rs->Fields("Code").setValue(QStringLiteral("G7"));
    rs->CancelUpdate();
    EXPECT_EQ(rs->Fields("Code").Value().toString(), "C3");
    EXPECT_EQ(rs->RecordCount(), 5);
    // ... and an edit returns to the values it began with.
    rs->Fields("Name").setValue(QStringLiteral("x"));
    rs->CancelUpdate();
    EXPECT_EQ(rs->Fields("Name").Value().toString(), "Cherry pie");
    EXPECT_EQ(rs->Status(), adRecUnmodified);
}

// A save compares each changed row with what was read earlier. If one row differs or is gone, the
// whole batch is given up.
TEST_F(DataFixture, ARowChangedByAnotherConnectionIsAConflictAndNothingIsSaved)
{
    auto rs = open();
    auto other = connect();
    // This is committed after rs has read its rows, so rs still holds the old Qty of 12 for B2.
    other->Execute("UPDATE Items SET Qty = 99 WHERE Code = 'B2'");

    rs->Fields("Name").setValue(QStringLiteral("Mine")); // A1: nobody else touched it
    rs->MoveNext();
    // The other connection changed Qty and this one changes Name. It is a conflict all the same,
    // even though the two touch different columns.
    rs->Fields("Name").setValue(QStringLiteral("Also mine")); // B2: changed since it was read
    // The number 0 stands until the handler copies an error in, so the check below also proves
    // that the signal was sent.
    Error failure(0);
    QObject::connect(rs.get(), &Recordset::RecordChangeComplete,
                     [&](qint32 reason, qint32, const Error* error, qint32*, Recordset*) {
                         if (reason == adRsnUpdate && error)
                             failure = *error;
                     });
    EXPECT_ERROR(rs->UpdateBatch(), DataErr::GeneralFailure);
    EXPECT_EQ(failure.number(), DataErr::GeneralFailure);
    // A1 had no conflict of its own, yet its change is not kept either, because the batch is saved
    // as a whole or not at all.
    EXPECT_EQ(stored("Select Name from Items where Code = 'A1'").toString(), "Apple");
    EXPECT_EQ(stored("Select Name from Items where Code = 'B2'").toString(), "Banana");
    EXPECT_TRUE(rs->hasPendingChanges()); // still pending, to be cancelled or saved again

    // A row deleted elsewhere cannot be saved or deleted either.
    auto second = open();
    other->Execute("DELETE FROM Items WHERE Code = 'C3'");
    second->setAbsolutePosition(3);
    second->Delete();
    EXPECT_ERROR(second->UpdateBatch(), DataErr::GeneralFailure);
    // The cancel restores the row in memory only: the recordset shows five rows again while the
    // file now has four.
    second->CancelBatch();
    EXPECT_EQ(second->RecordCount(), 5);
}

TEST_F(DataFixture, EveryRejectedSaveIsTheGeneralFailureAndChangesNothing)
{
    // A broken key: the first new row is not kept when the second is refused.
    auto rs = open();
    rs->AddNew();
    rs->Fields("Code").setValue(QStringLiteral("H8"));
    rs->AddNew();
    // Code is unique without regard to letter case, so "a1" clashes with A1. The count of 5
    // afterwards shows that H8 was taken back too.
    rs->Fields("Code").setValue(QStringLiteral("a1")); // the key ignores letter case
    EXPECT_ERROR(rs->UpdateBatch(), DataErr::GeneralFailure);
    EXPECT_EQ(stored("Select count(*) from Items").toLong(), 5);
    EXPECT_EQ(rs->EditMode(), adEditAdd); // the edit in progress stays as it was

    // A file another connection is writing (after the busy wait).
    sqlite3* writer = nullptr;
    // A plain SQLite handle plays the other writer. BEGIN IMMEDIATE takes the write lock at once
    // but still lets others read, so open() below works and only the save is refused. ASSERT stops
    // the test if the lock is not held, since the rest would mean nothing.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The default is static, so it is kept and put back. It is set to 0 before open() makes its
    // connection, so that the save fails without waiting.
    const int before = Connection::defaultBusyTimeout();
    Connection::setDefaultBusyTimeout(0);
    auto busy = open();
    busy->Fields("Name").setValue(QStringLiteral("Busy"));
    EXPECT_ERROR(busy->UpdateBatch(), DataErr::GeneralFailure);
    Connection::setDefaultBusyTimeout(before);
    sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    EXPECT_NO_THROW(busy->UpdateBatch()); // once the file is free the same changes save
    EXPECT_EQ(stored("Select Name from Items where Code = 'A1'").toString(), "Busy");

    // A file opened for reading only.
    auto readOnly = open("Select * from Items Order by Code", adLockBatchOptimistic, connect(";Mode=Read"));
    // The edit is accepted in memory, and the refusal comes only when the save tries to write to
    // the file.
    readOnly->Fields("Name").setValue(QStringLiteral("Nope"));
    EXPECT_ERROR(readOnly->UpdateBatch(), DataErr::GeneralFailure);

    // A read-only recordset and an expression column refuse the change at once.
    auto locked = open("Select * from Items", adLockReadOnly);
    EXPECT_ERROR(locked->Fields("Name").setValue(QStringLiteral("x")), DataErr::NotSupported);
    // Shown is computed from Price and belongs to no table column, so it cannot be set even though
    // the recordset itself may be changed. Its value for 12500 stays "$1.25" after the refusal.
    auto formatted = open("Select Code, Format(Price,'Currency') as [Shown] from Items");
    EXPECT_ERROR(formatted->Fields("Shown").setValue(QStringLiteral("x")), DataErr::ErrorsOccurred);
    EXPECT_EQ(formatted->Fields("Shown").Value().toString(), "$1.25");
}

TEST_F(DataFixture, ImmediateUpdatesSaveEachRowAtOnce)
{
    auto rs = open("Select * from Items", adLockOptimistic);
    rs->AddNew();
    rs->Fields("Code").setValue(QStringLiteral("J9"));
    rs->Update();
    EXPECT_EQ(stored("Select count(*) from Items where Code = 'J9'").toLong(), 1);

    rs->MoveFirst();
    // The clash is found only when Update writes. The edit then stays open with the bad key until
    // CancelUpdate brings A1 back.
    rs->Fields("Code").setValue(QStringLiteral("B2")); // a key another row has
    EXPECT_ERROR(rs->Update(), DataErr::GeneralFailure);
    EXPECT_EQ(rs->EditMode(), adEditInProgress);
    rs->CancelUpdate();
    EXPECT_EQ(rs->Fields("Code").Value().toString(), "A1");
    // Under this lock type a deletion reaches the file without a call to Update.
    rs->Delete();
    EXPECT_EQ(stored("Select count(*) from Items where Code = 'A1'").toLong(), 0);
}

// Saves one after another on one recordset: each writes its own columns and reads back what it wrote, longer or
// shorter than before; no save holds the file once it is over; a rule another connection adds in between is obeyed,
// and a save it refuses inside a transaction takes nothing of the transaction with it; a recordset opened again on
// other columns writes those.
TEST_F(DataFixture, RepeatedSavesWriteTheirOwnColumnsAndHoldNothingBetween)
{
    // The recordset shares this connection, so its saves fall inside the transactions begun on it
    // here.
    auto cn = connect();
    auto rs = open("Select * from Items Order by Code", adLockOptimistic, cn);
    const QStringList names{"Name 1", "A much longer name than the first", "N3"};
    cn->BeginTrans();
    // Each round saves A1 and then B2, changing different columns. After the third, A1 is named
    // "N3" with its Qty still 5, and B2 has Qty 3 and Ratio 3 / 2.0 = 1.5 with its name untouched.
    for (int round = 1; round <= 3; ++round) {
        rs->MoveFirst();
        rs->Fields("Name").setValue(names[round - 1]);
        rs->Update();
        EXPECT_EQ(rs->Fields("Name").Value().toString(), names[round - 1]);
        EXPECT_EQ(rs->Fields("Code").Value().toString(), "A1");
        rs->MoveNext();
        rs->Fields("Qty").setValue(round);
        rs->Fields("Ratio").setValue(round / 2.0);
        rs->Update();
    }
    cn->CommitTrans();
    EXPECT_EQ(stored("Select Name || '/' || Qty from Items where Code = 'A1'").toString(), "N3/5");
    EXPECT_EQ(stored("Select Name || '/' || Qty || '/' || Ratio from Items where Code = 'B2'").toString(),
              "Banana/3/1.5");

    auto other = connect();
    // With no wait allowed, a lock left behind by the saves above would make the next statement
    // fail at once.
    other->setBusyTimeout(0);
    EXPECT_NO_THROW(other->Execute("UPDATE Items SET Qty = 7 WHERE Code = 'C3'"));
    other->Execute("CREATE TRIGGER no_negative BEFORE UPDATE ON Items WHEN NEW.Qty < 0 "
                   "BEGIN SELECT RAISE(ABORT, 'no negative stock'); END");
    cn->BeginTrans();
    rs->MoveLast();
    // E5 is saved first in this transaction. Its 21 must still be there after the refused save of
    // A1 and the commit.
    rs->Fields("Qty").setValue(21);
    rs->Update();
    rs->MoveFirst();
    rs->Fields("Qty").setValue(-1);
    // Ratio is changed along with the bad Qty to show that a refused row is not written in part:
    // A1 stays at 5/0.5.
    rs->Fields("Ratio").setValue(9.0);
    EXPECT_ERROR(rs->Update(), DataErr::GeneralFailure);
    // Ends the edit that the failed Update left open, and the transaction can then be committed
    // with the save of E5 alone.
    rs->CancelUpdate();
    cn->CommitTrans();
    EXPECT_EQ(stored("Select Qty || '/' || Ratio from Items where Code = 'A1'").toString(), "5/0.5");
    EXPECT_EQ(stored("Select Qty from Items where Code = 'E5'").toLong(), 21);

    rs->Close();
    // Code was the second column and is now the third, so a save still built for the earlier
    // columns would write to the wrong place. ID 1 is the former A1.
    rs->Open("Select ID, Name, Code from Items Order by Code", cn, adOpenStatic, adLockOptimistic);
    rs->Fields("Code").setValue(QStringLiteral("Z9"));
    rs->Update();
    EXPECT_EQ(stored("Select Name || '/' || Code from Items where ID = 1").toString(), "N3/Z9");
}

TEST_F(DataFixture, SortOrdersByFieldsNullsFirst)
{
    auto rs = open("Select * from Items");
    // Null sorts below every number, even the 0 of C3, so in descending order D4 comes last.
    rs->setSort("Qty DESC");
    EXPECT_EQ(codes(*rs), (QStringList{"E5", "B2", "A1", "C3", "D4"}));
    // DESC belongs to Code alone while Price still rises. A1 and E5 tie at 1.25, and the
    // descending code puts E5 first.
    rs->setSort("[Price], Code DESC");
    EXPECT_EQ(codes(*rs), (QStringList{"B2", "E5", "A1", "D4", "C3"}));
    rs->setSort("Name");
    EXPECT_EQ(codes(*rs), (QStringList{"A1", "E5", "B2", "C3", "D4"})); // letter case ignored
    rs->setSort("Made");
    EXPECT_EQ(codes(*rs).first(), "D4");
    // An unknown field is refused and the earlier sort stays in force.
    EXPECT_ERROR(rs->setSort("Nope"), DataErr::ItemNotFound);
    EXPECT_EQ(rs->Sort(), "Made");
    // An empty sort returns the rows to the order in which they were read.
    rs->setSort("");
    EXPECT_EQ(codes(*rs), (QStringList{"A1", "B2", "C3", "D4", "E5"}));
}

TEST_F(DataFixture, FindSearchesFromTheCurrentRecord)
{
    auto rs = open();
    rs->Find("[Name] = 'APPLE JUICE'");
    EXPECT_EQ(rs->Fields("Code").Value().toString(), "E5");
    rs->Find("Price = 1.25", 0, adSearchBackward);
    EXPECT_EQ(rs->Fields("Code").Value().toString(), "E5"); // the current record counts
    // Skipping one record starts the search at D4. D4, C3 and B2 cost 2.00, 3.10 and 0.40, so the
    // first match going back is A1.
    rs->Find("Price = 1.25", 1, adSearchBackward);
    EXPECT_EQ(rs->Fields("Code").Value().toString(), "A1");
    // Starts at the first record instead of the current one. A1 has 5 and fails, B2 has 12 and
    // matches.
    rs->Find("[Qty] > 10", 0, adSearchForward, int(adBookmarkFirst));
    EXPECT_EQ(rs->Fields("Code").Value().toString(), "B2");
    // A search without a match runs off the end it was heading for: past the last row going
    // forward, before the first going backward. MoveLast and MoveFirst are needed afterwards to
    // stand on a record again.
    rs->Find("[Code] = 'ZZ'");
    EXPECT_TRUE(rs->isEOF());
    rs->MoveLast();
    rs->Find("[Code] = 'ZZ'", 0, adSearchBackward);
    EXPECT_TRUE(rs->isBOF());
    rs->MoveFirst();
    // A quote inside the value ends the text early, and Find takes one comparison only.
    EXPECT_ERROR(rs->Find("[Name]='O'Brien's tea'"), DataErr::InvalidArgument);
    EXPECT_ERROR(rs->Find("[Code] = 'A1' OR [Code] = 'B2'"), DataErr::InvalidArgument);
    rs->Find("[Name]='O''Brien''s tea'");
    EXPECT_EQ(rs->Fields("Code").Value().toString(), "D4");
}

TEST_F(DataFixture, RequeryReadsTheFileAgainAndKeepsTheFilter)
{
    auto rs = open();
    rs->setFilter(QStringLiteral("[Price] = 1.25"));
    rs->Fields("Name").setValue(QStringLiteral("pending"));
    // Written over a separate connection, and priced at 1.25 so that the filter lets the new row
    // through.
    connect()->Execute("INSERT INTO Items (Code, Name, Price) VALUES ('K1', 'Kiwi', 12500)");
    // Runs the query again. K1 appears last because of the order by Code, and the cursor is back
    // on the first row, A1.
    rs->Requery();
    EXPECT_EQ(codes(*rs), (QStringList{"A1", "E5", "K1"}));
    EXPECT_EQ(rs->Fields("Name").Value().toString(), "Apple"); // pending changes are gone
    EXPECT_FALSE(rs->hasPendingChanges());
}

namespace {
// A data source that knows the one member "Items" and builds a new recordset through the given
// function each time it is asked. It counts the requests, so a test can tell a shared recordset
// from one fetched again.
class Source : public DataSource {
public:
    explicit Source(std::function<RecordsetPtr()> make) : m_make(std::move(make)) {}
    int requests = 0;
    using DataSource::DataMemberChanged;

protected:
    RecordsetPtr GetDataMember(const QString& member) override
    {
        // Counted before the name is checked, so a request for an unknown member adds to the total
        // as well.
        ++requests;
        return member == "Items" ? m_make() : nullptr;
    }

private:
    std::function<RecordsetPtr()> m_make;
};
} // namespace

TEST_F(DataFixture, ConsumersOfOneMemberShareItsRecordset)
{
    // Every call of open() makes a new recordset, so equal pointers below can only come from
    // sharing.
    Source source([&] { return open(); });
    QStringList rebound;
    QObject::connect(&source, &DataSource::Rebound, [&](const QString& m) { rebound << m; });
    const RecordsetPtr grid = source.bind("Items", true);
    const RecordsetPtr box = source.bind("Items");
    EXPECT_EQ(grid, box);
    EXPECT_EQ(source.requests, 1);
    EXPECT_EQ(source.bind("Other"), nullptr);
    EXPECT_EQ(source.boundRecordset("Items"), grid); // no answer leaves the bound member alone

    // Asks for the member again and replaces the shared recordset with the new one.
    source.DataMemberChanged("Items");
    EXPECT_NE(source.boundRecordset("Items"), grid);
    EXPECT_EQ(rebound, (QStringList{"Items", "Items"}));
    source.DataMemberChanged("Other"); // nobody is bound to it: nothing asked
    // The three requests are the first bind of "Items", the bind of "Other" that got no answer,
    // and the change of "Items". The second bind of "Items" was served from the shared recordset.
    EXPECT_EQ(source.requests, 3);
}
