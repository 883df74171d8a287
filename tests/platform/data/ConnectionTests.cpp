#include "tests/platform/data/DataFixture.h"

#include "platform/data/JetSql.h"
#include "platform/runtime/Regional.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FileSizeLimit.h"

#include <QElapsedTimer>
#include <QFile>

#include <sqlite3.h>

using namespace platform;

TEST(ConnectionString, SplitsKeysAndUnquotesValues)
{
    const auto parts = parseConnectionString(QStringLiteral(
        "PROVIDER=Microsoft.Jet.OLEDB.4.0;Mode=Share Deny None;Extended Properties=';COUNTRY=0;CP=1252;"
        "LANGID=0x0409';Jet OLEDB:System database='';Jet OLEDB:Database Password='358146';Data Source=/d/Corda.mdb"));
    EXPECT_EQ(parts.value("provider"), "Microsoft.Jet.OLEDB.4.0");
    EXPECT_EQ(parts.value("extended properties"), ";COUNTRY=0;CP=1252;LANGID=0x0409");
    EXPECT_EQ(parts.value("jet oledb:system database"), "");
    EXPECT_EQ(parts.value("jet oledb:database password"), "358146");
    EXPECT_EQ(parts.value("data source"), "/d/Corda.mdb");
}

TEST_F(DataFixture, OpenChecksFileAndPassword)
{
    EXPECT_NO_THROW(connect());
    EXPECT_EQ(connect()->State(), adStateOpen);

    auto opens = [&](const QString& text) {
        Connection cn;
        cn.Open(text);
    };
    // A wrong password, a missing file and a file that is no database all fail the open.
    EXPECT_ERROR(opens("Jet OLEDB:Database Password='358146';Data Source=" + file), DataErr::GeneralFailure);
    EXPECT_ERROR(opens("Jet OLEDB:Database Password='pw';Data Source=" + dir.filePath("none.mdb")),
                 DataErr::GeneralFailure);
    QFile text(dir.filePath("text.mdb"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(QByteArray(2048, 'x'));
    text.close();
    EXPECT_ERROR(opens("Jet OLEDB:Database Password='pw';Data Source=" + text.fileName()), DataErr::GeneralFailure);
    EXPECT_FALSE(QFile::exists(dir.filePath("none.mdb"))); // the open never creates a file
}

TEST_F(DataFixture, OpenFailsOnAFileLockedByAnotherProgramAfterTheWaitSetBeforeIt)
{
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const QString text = "Jet OLEDB:Database Password='pw';Data Source=" + file;
    Connection cn;
    cn.setBusyTimeout(600);
    QElapsedTimer timer;
    timer.start();
    EXPECT_ERROR(cn.Open(text), DataErr::GeneralFailure);
    const qint64 ownWait = timer.restart();
    {
        const BusyWaitScope scope(cn, 0);
        EXPECT_ERROR(cn.Open(text), DataErr::GeneralFailure);
    }
    const qint64 scopedWait = timer.elapsed();
    EXPECT_LT(scopedWait * 4, ownWait) << scopedWait << " ms in the scope, " << ownWait << " ms outside";
    EXPECT_EQ(cn.BusyTimeout(), 600);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_NO_THROW(cn.Open(text));
    EXPECT_EQ(cn.BusyTimeout(), 600);
}

TEST_F(DataFixture, ABusyWaitScopeShortensTheWaitForItsOperationsOnly)
{
    auto cn = connect();
    EXPECT_EQ(cn->BusyTimeout(), Connection::defaultBusyTimeout());
    cn->setBusyTimeout(1000);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    auto touch = [&] { cn->Execute("UPDATE Items SET Name = Name WHERE 0"); };

    // The connection's own wait, then the same write in a scope of no wait, which fails at once.
    QElapsedTimer timer;
    timer.start();
    EXPECT_ERROR(touch(), DataErr::GeneralFailure);
    const qint64 ownWait = timer.restart();
    {
        const BusyWaitScope scope(*cn, 0);
        EXPECT_EQ(cn->BusyTimeout(), 0);
        EXPECT_ERROR(touch(), DataErr::GeneralFailure);
    }
    const qint64 scopedWait = timer.elapsed();
    EXPECT_LT(scopedWait * 4, ownWait) << scopedWait << " ms in the scope, " << ownWait << " ms outside";
    // The connection's own wait is back after the failure; a scope never lengthens it.
    EXPECT_EQ(cn->BusyTimeout(), 1000);
    {
        const BusyWaitScope scope(*cn, 60000);
        EXPECT_EQ(cn->BusyTimeout(), 1000);
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_NO_THROW(touch());
}

// CDate writes a date in its stored form: a text already in that form comes back as it is, any other readable date
// is written in it.
TEST_F(DataFixture, CDateWritesADateInItsStoredForm)
{
    const struct {
        const char* argument;
        const char* written;
    } cases[] = {
        {"'2026-03-04 05:06:07'", "2026-03-04 05:06:07"}, {"'2026-3-4'", "2026-03-04 00:00:00"},
        {"'2026-03-04T05:06'", "2026-03-04 05:06:00"},    {"#3/4/2026 5:06:07 AM#", "2026-03-04 05:06:07"},
        {"'2024-02-29 23:59:59'", "2024-02-29 23:59:59"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stored(QString("Select CDate(%1)").arg(c.argument)).toString(), c.written) << c.argument;
}

TEST_F(DataFixture, QueriesSpeakTheSystemsDialect)
{
    testing_support::FakeClock clock(Date::fromDate(2026, 1, 15, 9, 5, 0));
    auto cn = connect();
    cn->Execute(R"(INSERT INTO Items (Code, Name, Made) VALUES ("F6", "say ""hi""", #2/3/2026 1:30 PM#))");
    EXPECT_EQ(stored("Select Made from Items where Code = 'F6'").toDate(), Date::fromDate(2026, 2, 3, 13, 30, 0));
    EXPECT_EQ(stored("Select Name from Items where Code = 'F6'").toString(), "say \"hi\"");
    EXPECT_EQ(stored("Select typeof(Made) from Items where Code = 'F6'").toString(), "text");

    // Now and Date follow the program's clock; Format formats as the runtime does, money as money.
    EXPECT_EQ(stored("Select Format(Now,'Short Date')").toString(), "1/15/2026");
    EXPECT_EQ(stored("Select Date()").toDate(), Date::fromDate(2026, 1, 15));
    EXPECT_EQ(stored("Select Format(Price,'Currency') from Items where Code = 'A1'").toString(), "$1.25");
    // In a condition the short-date text compares as the date it is: today's rows at midnight or later.
    auto rs = open("Select * from Items where Made>= Format(Now,'Short Date')  Order by Code", adLockReadOnly);
    EXPECT_EQ(codes(*rs), (QStringList{"A1", "B2", "E5", "F6"}));
    rs = open("Select * from Items where Made< Format(Now, 'Short Date')  Order by Code", adLockReadOnly);
    EXPECT_EQ(codes(*rs), (QStringList{"C3"}));
    // UCase upper-cases letter by letter, beyond ASCII too; null stays null.
    EXPECT_EQ(stored("Select UCase(Name) from Items where Code = 'E5'").toString(), "APPLE JUICE");
    EXPECT_EQ(stored(QString::fromUtf8("Select UCase('café straße')")).toString(), QString::fromUtf8("CAFÉ STRAßE"));
    EXPECT_TRUE(stored("Select UCase(Made) from Items where Code = 'D4'").isNull());
    // Bracketed names, comments and an apostrophe inside them pass unchanged.
    EXPECT_EQ(stored("Select [Name] -- the product's name\n from [Items] where [Code] = 'B2'").toString(), "Banana");
}

namespace {
// A clock that counts how often it is read, each reading a second later than the last.
class CountingClock : public Clock {
public:
    CountingClock() { Clock::install(this); }
    ~CountingClock() override { Clock::install(nullptr); }
    Date now() const override { return Date::fromDate(2026, 1, 15, 9, 0, 0).addSeconds(++readings); }
    mutable int readings = 0;
};
} // namespace

TEST_F(DataFixture, TodayIsReadOncePerQueryNotPerRow)
{
    connect()->Execute("CREATE TABLE Many (N INTEGER, Made DATETIME);"
                       "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 500) "
                       "INSERT INTO Many SELECT i, CASE WHEN i % 2 = 0 THEN '2099-01-01 00:00:00' "
                       "ELSE '2001-01-01 00:00:00' END FROM k");
    CountingClock clock;
    // A view's filter on today: every row sees the same moment, and the clock is read once for the query.
    auto rs = open("Select N from Many where Made>= Format(Now,'Short Date')", adLockReadOnly);
    EXPECT_EQ(rs->RecordCount(), 250);
    EXPECT_EQ(clock.readings, 1);
    clock.readings = 0;
    EXPECT_EQ(stored("Select count(distinct Now()) from Many").toInt(), 1);
    EXPECT_EQ(stored("Select count(distinct Format(Now(), 'Long Time')) from Many").toInt(), 1);
    // A new run of a query reads the clock anew.
    const Date first = stored("Select Now()").toDate();
    EXPECT_GT(stored("Select Now()").toDate(), first);
}

TEST_F(DataFixture, ParametersCarryAnyText)
{
    auto rs = std::make_shared<Recordset>();
    rs->Open("Select Code from Items where Name = ?", connect(), adOpenStatic, adLockReadOnly,
             {QStringLiteral("O'Brien's tea")});
    EXPECT_EQ(codes(*rs), (QStringList{"D4"}));
}

TEST_F(DataFixture, TransactionsCommitOrDropTogether)
{
    auto cn = connect();
    cn->BeginTrans();
    cn->Execute("DELETE FROM Items WHERE Code = 'A1'");
    EXPECT_TRUE(cn->InTransaction());
    cn->RollbackTrans();
    EXPECT_EQ(stored("Select count(*) from Items").toLong(), 5);
    cn->BeginTrans();
    cn->Execute("DELETE FROM Items WHERE Code = 'A1'");
    cn->CommitTrans();
    EXPECT_EQ(stored("Select count(*) from Items").toLong(), 4);
}

// Another program reading the file keeps a commit from finishing: it is refused in the engine's words, nothing of the
// transaction stays, and the same change commits once the reader is gone.
TEST_F(DataFixture, ACommitAReaderRefusesSaysWhyAndLeavesNothing)
{
    auto cn = connect();
    cn->setBusyTimeout(100);
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &reader), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT COUNT(*) FROM Items", nullptr, nullptr, nullptr), SQLITE_OK);
    cn->BeginTrans();
    cn->Execute("DELETE FROM Items WHERE Code = 'A1'");
    try {
        cn->CommitTrans();
        ADD_FAILURE() << "the commit was not refused";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), DataErr::GeneralFailure);
        EXPECT_TRUE(e.description().contains("in use by another connection")) << e.description().toStdString();
    }
    EXPECT_FALSE(cn->InTransaction());
    sqlite3_exec(reader, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
    EXPECT_EQ(stored("Select count(*) from Items").toLong(), 5);
    cn->BeginTrans();
    cn->Execute("DELETE FROM Items WHERE Code = 'A1'");
    cn->CommitTrans();
    EXPECT_EQ(stored("Select count(*) from Items").toLong(), 4);
}

// A full disk fails a write inside the transaction, and the engine may undo the whole transaction at once. The
// transaction still counts until the caller ends it: nothing saved meanwhile lands outside it, its commit fails, and
// after its rollback the next one commits.
TEST_F(DataFixture, ATransactionTheEngineUndidAfterAFullDiskIsEndedByItsRollbackAndNothingOfItIsSaved)
{
    auto cn = connect();
    cn->Execute("CREATE TABLE Other (X INTEGER)"); // a page of its own, which the journal has yet to take
    auto rs = open("Select * from Items Order by Code", adLockOptimistic, cn);
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "commit" : "rollback");
        cn->BeginTrans();
        cn->Execute("DELETE FROM Items WHERE Code = 'A1'");
        {
            const testing_support::FileSizeLimit full(512);
            EXPECT_ERROR(cn->Execute("INSERT INTO Other VALUES (1)"), DataErr::GeneralFailure);
        }
        EXPECT_TRUE(cn->InTransaction());
        EXPECT_ERROR(cn->BeginTrans(), DataErr::GeneralFailure);
        EXPECT_ERROR(cn->Execute("DELETE FROM Items WHERE Code = 'B2'"), DataErr::GeneralFailure);
        rs->MoveFirst();
        rs->Fields("Qty").setValue(Variant(99));
        EXPECT_ERROR(rs->Update(), DataErr::GeneralFailure);
        rs->CancelUpdate();
        if (commit)
            EXPECT_ERROR(cn->CommitTrans(), DataErr::GeneralFailure);
        else
            cn->RollbackTrans();
        EXPECT_FALSE(cn->InTransaction());
        EXPECT_EQ(stored("Select count(*) from Items").toLong(), 5);
        EXPECT_EQ(stored("Select Qty from Items where Code = 'A1'").toLong(), 5);
    }
    cn->BeginTrans();
    cn->Execute("DELETE FROM Items WHERE Code = 'A1'");
    cn->CommitTrans();
    EXPECT_EQ(stored("Select count(*) from Items").toLong(), 4);
    EXPECT_ERROR(cn->RollbackTrans(), DataErr::GeneralFailure);
}

TEST(JetSql, StoresDatesAsIsoTextToTheSecond)
{
    EXPECT_EQ(jet::dateToStorage(Date::fromDate(1899, 12, 30)), "1899-12-30 00:00:00");
    EXPECT_EQ(jet::dateToStorage(Date::fromDate(2026, 12, 12, 23, 59, 59).addSeconds(0.6)), "2026-12-13 00:00:00");
    EXPECT_EQ(jet::dateFromStorage("2026-03-04 05:06:07"), Date::fromDate(2026, 3, 4, 5, 6, 7));
    EXPECT_EQ(jet::dateFromStorage("2026-03-04"), Date::fromDate(2026, 3, 4));
    EXPECT_FALSE(jet::dateFromStorage("2026-13-04").has_value());
    EXPECT_FALSE(jet::dateFromStorage("3/4/2026").has_value());
}
