/*
 * Checks what a newly built default data folder holds, which keys its database enforces, and how
 * passwords are hashed and matched. Each DatabaseFixture test gets a folder of its own, so rows
 * inserted or a rebuild forced in one do not reach another. The folder is examined through the
 * database class, the sqlite3 tool, direct SQL and its ini files. The password test needs no
 * folder and works on strings alone.
 */
#include "tests/server/foundation/DatabaseFixture.h"

#include "platform/data/Recordset.h"
#include "platform/ini/Profile.h"
#include "server/foundation/DefaultData.h"
#include "server/foundation/PasswordHash.h"
#include "server/foundation/clsDatabase.h"

#include <QProcess>
#include <QStandardPaths>

using namespace platform;

// The names stand without brackets because the sqlite3 listing is compared with them as they are;
// the SQL built from them adds the brackets that their blanks and parentheses need.
const QStringList kTables{
    "POS",          "POS Supplier",     "POS Department",   "Membership", "Profit Member", "Profit Services",
    "Profit Sales", "SETTING Password", "(Security Level)", "USERLOG",    "SETTING Info",  "SETTING Workstation"};

TEST_F(DatabaseFixture, TheDefaultFolderOpensAndHoldsEveryTable)
{
    marlbeck::clsDatabase db;
    EXPECT_EQ(db.DataMembers().size(), 15); // opened: every name registered
    EXPECT_TRUE(traced().isEmpty());

    // The engine's own command-line tool sees every table of the system in the file.
    const QString tool = QStandardPaths::findExecutable("sqlite3");
    if (tool.isEmpty())
        GTEST_SKIP() << "the sqlite3 tool is not installed";
    QProcess p;
    p.start(tool, {data.databasePath(), "SELECT name FROM sqlite_master WHERE type = 'table'"});
    // Ends the test if the tool does not start or finish in time, since an incomplete listing
    // would report tables as absent that are there.
    ASSERT_TRUE(p.waitForFinished());
    const QStringList shown = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    for (const QString& table : kTables)
        EXPECT_TRUE(shown.contains(table)) << table.toStdString();
}

TEST_F(DatabaseFixture, TheDefaultFolderHasItsOperatorSettingsAndPolicy)
{
    // One level with every right, one operator in it, one company record.
    EXPECT_EQ(data.scalar("Select SecurityString from [(Security Level)] where LevelID = 1").toString(),
              QString(70, '1'));
    EXPECT_EQ(data.scalar("Select count(*) from [SETTING Password]").toLong(), 1);
    EXPECT_EQ(data.scalar("Select LevelID from [SETTING Password] where UserName = ?",
                          {QString(marlbeck::DefaultOperatorUserName)})
                  .toLong(),
              1);
    // The operator's password is stored hashed, never as typed.
    const QString stored = data.scalar("Select Password from [SETTING Password] where ID = 1").toString();
    EXPECT_TRUE(marlbeck::IsPasswordHash(stored)) << stored.toStdString();
    EXPECT_FALSE(stored.contains(QString(marlbeck::DefaultOperatorPassword)));
    // Matching shows that the hash was made from the default password; the two checks before it
    // could also pass for a hash of some other text.
    EXPECT_TRUE(marlbeck::PasswordMatches(stored, false, QString(marlbeck::DefaultOperatorPassword)));
    EXPECT_EQ(data.scalar("Select count(*) from [SETTING Info]").toLong(), 1);
    // Covers machines without the sqlite3 tool, where the listing test is skipped. An empty table
    // passes, because only a failing query counts.
    for (const QString& table : kTables)
        EXPECT_NO_THROW(data.scalar("Select count(*) from [" + table + "]")) << table.toStdString();

    const QString ini = data.dataPath() + "Corda.ini";
    EXPECT_EQ(Profile::getString(ini, "Policies", "Default", ""), "Default");
    EXPECT_EQ(Profile::getString(ini, "Policies", "List", ""), "|Default|");
    EXPECT_EQ(Profile::getString(ini, "Debug", "DebugMode", ""), "2");
    EXPECT_TRUE(data.read("Data/Corda.ini").contains("\r\n"));
    const QString policy = data.dataPath() + "Default.chr";
    EXPECT_EQ(Profile::getString(policy, "Normal", "Normal", ""), "|$3.00|$2.00|");
    EXPECT_EQ(Profile::getString(policy, "Pay Method", "Pay Method", ""), "0");
}

TEST_F(DatabaseFixture, TheBuilderKeepsAnExistingFolder)
{
    // This row marks the existing database: it is still counted after the refused build and gone
    // after the one forced with true.
    data.exec("INSERT INTO POS (Code) VALUES ('KEEP')");
    try {
        marlbeck::BuildDefaultData(data.dataPath());
        ADD_FAILURE() << "an existing data folder was overwritten";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrNo::FileAlreadyExists);
    }
    EXPECT_EQ(data.scalar("Select count(*) from POS").toLong(), 1);
    marlbeck::BuildDefaultData(data.dataPath(), true);
    EXPECT_EQ(data.scalar("Select count(*) from POS").toLong(), 0);
}

TEST_F(DatabaseFixture, TheDatabaseEnforcesItsKeys)
{
    // Each second insert repeats the key of the first. Captions, codes and user names collide even
    // when the case differs, as 'P1' and 'p1' do; the MemberID pair is identical, so it says
    // nothing about case.
    struct Case {
        const char* first;
        const char* second;
    } cases[] = {
        {"INSERT INTO [SETTING Workstation] (Caption) VALUES ('PC 1')",
         "INSERT INTO [SETTING Workstation] (Caption) VALUES ('pc 1')"},
        {"INSERT INTO Membership (MemberID) VALUES ('M001')", "INSERT INTO Membership (MemberID) VALUES ('M001')"},
        {"INSERT INTO POS (Code) VALUES ('P1')", "INSERT INTO POS (Code) VALUES ('p1')"},
        {"INSERT INTO [SETTING Password] (UserName) VALUES ('clerk')",
         "INSERT INTO [SETTING Password] (UserName) VALUES ('Clerk')"},
    };
    for (const auto& c : cases) {
        data.exec(c.first);
        EXPECT_ANY_THROW(data.exec(c.second)) << c.second;
    }
    // Rows of the workstation table may hold nothing but the one column written.
    EXPECT_NO_THROW(data.exec("INSERT INTO [SETTING Workstation] (MachineName) VALUES ('A')"));
    // Both rows leave Caption out, so this insert passes only if a missing caption does not count
    // as a duplicate of another.
    EXPECT_NO_THROW(data.exec("INSERT INTO [SETTING Workstation] (MachineName) VALUES ('B')"));
    EXPECT_TRUE(data.scalar("Select MarkAsDamaged from [SETTING Workstation] where MachineName = 'B'").isNull());
}

TEST(PasswordHash, StoresSaltedHashesAndKeepsOlderClearValuesWorking)
{
    using namespace marlbeck;
    const QString a = HashPassword("pässword");
    const QString b = HashPassword("pässword");
    EXPECT_TRUE(IsPasswordHash(a));
    EXPECT_NE(a, b) << "each hash has its own salt";
    EXPECT_GT(a.size(), 50) << "longer than the column's declared size";

    // Hashes and older clear values both match exactly, so case and a trailing blank count. Typing
    // the stored hash itself fails, which shows that a hash is not compared as clear text. A null
    // value refuses even empty input, while a stored empty one accepts it, and a malformed hash
    // gives false instead of an exception.
    const struct {
        QString stored;
        bool isNull;
        QString typed;
        bool matches;
    } cases[] = {
        {a, false, "pässword", true},
        {b, false, "pässword", true},
        {a, false, "Pässword", false},
        {a, false, "pässword ", false},
        {a, false, a, false},
        {"clear", false, "clear", true},
        {"clear", false, "Clear", false},
        {"", true, "", false},
        {"", false, "", true},
        {"$argon2id$broken", false, "x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PasswordMatches(c.stored, c.isNull, c.typed), c.matches)
            << c.stored.toStdString() << " / " << c.typed.toStdString();

    // An edit that leaves the box empty keeps the stored value; anything typed, or a new operator, is hashed.
    EXPECT_EQ(PasswordToStore(false, "", a), a);
    EXPECT_EQ(PasswordToStore(false, "", "old clear"), "old clear");
    // The salt makes the new hash unpredictable, so the result is checked by matching it with the
    // typed text, not by comparing strings.
    EXPECT_TRUE(PasswordMatches(PasswordToStore(false, "new", a), false, "new"));
    EXPECT_TRUE(PasswordMatches(PasswordToStore(true, "", QString()), false, ""));
}
