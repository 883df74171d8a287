// The shell's logic without windows: the menu state, the menu table, the start-up checks and paths, and the
// operator log-in and rights.
#include "common/clsError.h"
#include "common/clsINI.h"
#include "platform/runtime/Prompts.h"
#include "server/foundation/ProgramPaths.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/basMain.h"
#include "server/shell/clsCore.h"
#include "server/shell/clsPassword.h"
#include "server/foundation/PasswordHash.h"
#include "tests/support/server/DataFolder.h"
#include "tests/support/ScriptedPrompts.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace marlbeck;
using testing_support::DataFolder;
using testing_support::ScriptedPrompts;

namespace {

// A default data folder, the tracer logging to its Error.log, scripted prompts; the program reset afterwards.
class ShellLogic : public ::testing::Test {
protected:
    // The members are built before this body runs, so the data folder already exists. LogOnly
    // makes a traced error end up in the log, where tests can count it, instead of being thrown
    // into the test.
    ShellLogic()
    {
        common::ErrorHandler().setErrorPath(data.dataPath() + "Error.log");
        common::ErrorHandler().setTraceMode(common::LogOnly);
    }
    // Runs before the members are destroyed, so the program lets go of the database while its
    // folder still exists. It also keeps a log-in or menu state from leaking into the next test.
    ~ShellLogic() override { ReleaseProgram(); }

    // Read afresh on each call, so a test can look at the log several times as it grows.
    QString errorLog() const { return QString::fromLatin1(data.read("Data/Error.log")); }

    // A level with the given rights and an operator in it.
    void addOperator(int id, const QString& user, const QString& password, int level, const QString& rights)
    {
        // The level holds the rights and the operator row points to it by LevelID, so both rows
        // are needed for an operator who may do anything.
        data.exec("INSERT INTO [(Security Level)] (LevelID, Level, SecurityString) VALUES (?, ?, ?)",
                  {level, QStringLiteral("Level %1").arg(level), rights});
        data.exec("INSERT INTO [SETTING Password] (ID, UserName, Password, LevelID) VALUES (?, ?, ?, ?)",
                  {id, user, password, level});
    }

    DataFolder data;
    ScriptedPrompts prompts;
};

// The rights string with "1" at the given menu numbers, 70 characters as the operator editor writes it.
QString rightsFor(std::initializer_list<int> menus)
{
    QString s(70, u'0');
    // Menu numbers count from 1 and string positions from 0: {5, 51} sets positions 4 and 50.
    for (int m : menus)
        s[m - 1] = u'1';
    return s;
}

TEST_F(ShellLogic, SubMenuGivesMainMenuAndFirstTab)
{
    struct Case {
        qint32 sub, main, tab;
    };
    // The first tab is the sub-menu times ten plus one, so 21 gives 211 and even 0 gives 1. The
    // main menu is the first digit: 2 for 21, and 5 for the one-digit 5.
    for (const Case& c : {Case{21, 2, 211}, Case{64, 6, 641}, Case{0, 0, 1}, Case{5, 5, 51}}) {
        MenuState().setSubMenuSelected(c.sub);
        EXPECT_EQ(MenuState().SubMenuSelected(), c.sub);
        EXPECT_EQ(MenuState().MainMenuSelected(), c.main) << c.sub;
        EXPECT_EQ(MenuState().ChildMenuSelected(), c.tab) << c.sub;
    }
    // Choosing a tab does not work backwards: the main menu and sub-menu keep the 5 of the last
    // case, although 632 would belong elsewhere.
    MenuState().setChildMenuSelected(632);
    EXPECT_EQ(MenuState().MainMenuSelected(), 5);
    EXPECT_EQ(MenuState().SubMenuSelected(), 5);
    EXPECT_EQ(MenuState().ChildMenuSelected(), 632);
}

TEST_F(ShellLogic, NegativeOrOverflowingSubMenuIsTracedAndKeepsWhatFails)
{
    // Gives known values to fall back on: main menu 3 and tab 311.
    MenuState().setSubMenuSelected(31);
    // The new sub-menu is stored before the rest is worked out, so -4 stays while the main menu
    // and the tab keep their earlier values.
    MenuState().setSubMenuSelected(-4);
    EXPECT_EQ(MenuState().SubMenuSelected(), -4);
    EXPECT_EQ(MenuState().MainMenuSelected(), 3);
    EXPECT_EQ(MenuState().ChildMenuSelected(), 311);

    // The main menu is set before the tab is multiplied out. Its first digit, 4, is therefore
    // kept, while 4000000001 does not fit and leaves the tab at 311.
    MenuState().setSubMenuSelected(400000000); // x 10 + 1 passes 32 bits
    EXPECT_EQ(MenuState().SubMenuSelected(), 400000000);
    EXPECT_EQ(MenuState().MainMenuSelected(), 4);
    EXPECT_EQ(MenuState().ChildMenuSelected(), 311);
    // One entry for the negative number and one for the overflow.
    EXPECT_EQ(errorLog().count("clsCore.SubMenuSelected(vData)"), 2);

    ReleaseMenuState();
    EXPECT_EQ(MenuState().MainMenuSelected(), 0);
    EXPECT_EQ(MenuState().SubMenuSelected(), 0);
    EXPECT_EQ(MenuState().ChildMenuSelected(), 0);
}

TEST_F(ShellLogic, MenuTableHas23EntriesAndSevenEmptySlots)
{
    InitMenuTable();
    // The expected numbers in table order. The array counts from 0 and the table from 1, so entry
    // 9 is compared with numbers[8], which is 21, the first entry that opens a window.
    const qint16 numbers[] = {1, 2, 3, 4, 5, 6, 11, 12, 21, 22, 23, 31, 32, 33, 34, 41, 42, 51, 52, 61, 62, 63, 64};
    for (int i = 1; i <= 23; ++i) {
        EXPECT_EQ(MenuTable()(i).MenuNumber, numbers[i - 1]) << i;
        EXPECT_FALSE(MenuTable()(i).Caption.isEmpty()) << i;
        // The main menus and the "Main Menu" sub-menus open no window; every other entry does.
        EXPECT_EQ(MenuTable()(i).Window != nullptr, i >= 9) << i;
    }
    EXPECT_EQ(MenuTable()(1).Caption, "Main Menu");
    EXPECT_EQ(MenuTable()(21).Caption, "PC Configuration");
    EXPECT_EQ(MenuTable()(23).Caption, CompanyMenuCaption);
    // The slots after the last entry exist and can be read, but are blank; a loop over the whole
    // table has to expect them.
    for (int i = 24; i <= 30; ++i) {
        EXPECT_TRUE(MenuTable()(i).Caption.isEmpty());
        EXPECT_EQ(MenuTable()(i).MenuNumber, 0);
        EXPECT_EQ(MenuTable()(i).Window, nullptr);
    }
    // The valid positions are 1 to 30, and the one on either side throws instead of giving a blank
    // entry.
    EXPECT_THROW(MenuTable()(0), platform::Error);
    EXPECT_THROW(MenuTable()(31), platform::Error);
    // Storing a window opens nothing.
    EXPECT_EQ(forms::Loaded<frmPOS>(), nullptr);
}

TEST_F(ShellLogic, CheckDataFilesTellsOfEachMissingFile)
{
    const QString mdb = data.dataPath() + "Corda.mdb", ini = data.dataPath() + "Corda.ini";
    const QString dbText = "Database not found !\r\nIf you have move the database file (Corda.mdb) to other "
                           "location, please copy it to the folder " +
                           data.dataPath() + "\r\nIf you do not keep the Corda.mdb file, please contact us for help.";
    const QString iniText = "Setting file not found !\r\nIf you have move the setting file (Corda.ini) to other "
                            "location, please copy it to the folder " +
                            data.dataPath() +
                            "\r\nIf you do not keep the Corda.ini file, you will lost most of your optional "
                            "setting.\r\nYou can rebuild it by start all the setting again in Server system.";
    // CheckDataFiles() looks in the folder set here, so this has to come first.
    setDataPath(data.dataPath());
    EXPECT_TRUE(CheckDataFiles());
    EXPECT_TRUE(prompts.messages().isEmpty());

    // The files are renamed rather than deleted, so that each can be put back for the next
    // combination.
    QFile::rename(ini, ini + ".away");
    EXPECT_FALSE(CheckDataFiles());
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].prompt, iniText);
    EXPECT_EQ(prompts.messages()[0].title, ApplicationTitle);
    EXPECT_EQ(prompts.messages()[0].style, platform::Msg::Information);

    // Cleared before each step, so that the counts and positions below belong to a single call.
    prompts.clear();
    QFile::rename(ini + ".away", ini);
    QFile::rename(mdb, mdb + ".away");
    EXPECT_FALSE(CheckDataFiles());
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].prompt, dbText);

    prompts.clear();
    QFile::rename(ini, ini + ".away");
    EXPECT_FALSE(CheckDataFiles());
    // With both files gone the check does not stop at the first: the database is told of first,
    // then the settings.
    ASSERT_EQ(prompts.messages().size(), 2);
    EXPECT_EQ(prompts.messages()[0].prompt, dbText);
    EXPECT_EQ(prompts.messages()[1].prompt, iniText);

    // A folder of the database's name is no database.
    prompts.clear();
    // The settings file returns so that the single prompt expected below can only be about the
    // database.
    QFile::rename(ini + ".away", ini);
    // The real database is still renamed away from the step above, so its name is free for a
    // folder. A check for mere existence would be satisfied by it.
    QDir().mkpath(mdb);
    EXPECT_FALSE(CheckDataFiles());
    EXPECT_EQ(prompts.messages().size(), 1);
}

TEST_F(ShellLogic, PathsFollowTheDataFolderAndThePolicyInForce)
{
    setDataPath(data.dataPath());
    // Derives the file paths from the data folder, so it has to follow setDataPath().
    InitPaths();
    EXPECT_EQ(DatabasePath(), data.dataPath() + "Corda.mdb");
    EXPECT_EQ(SettingsFilePath(), data.dataPath() + "Corda.ini");
    EXPECT_EQ(PolicyFilePath(), data.dataPath() + "Default.chr");
    EXPECT_EQ(RecoveryFilePath(), data.dataPath() + "Recovery.log");
    EXPECT_EQ(ErrorLogPath(), data.dataPath() + "Error.log");
    EXPECT_EQ(common::ErrorHandler().ErrorPath(), data.dataPath() + "Error.log");

    // The policy file takes its name from this setting, with ".chr" added. The new name takes
    // effect when InitPaths() is called again.
    common::IniFile().WriteINI(SettingsFilePath(), "Policies", "Default", QStringLiteral("Weekend"));
    InitPaths();
    EXPECT_EQ(PolicyFilePath(), data.dataPath() + "Weekend.chr");
}

TEST_F(ShellLogic, DefaultOperatorHasEveryRight)
{
    // The default data folder comes with this operator, whose ID is 1.
    EXPECT_TRUE(OperatorSecurity().Validate("admin", "admin"));
    EXPECT_EQ(OperatorSecurity().ActiveUserID(), 1);
    for (int m = 1; m <= 6; ++m)
        EXPECT_TRUE(OperatorSecurity().Allowed(m, 0)) << m;
    // A sub-menu is asked about with 0 as the main menu, and a main menu, as in the loop above,
    // with 0 as the sub-menu.
    for (int s : {11, 12, 21, 22, 23, 31, 32, 33, 34, 41, 42, 51, 52, 61, 62, 63, 64})
        EXPECT_TRUE(OperatorSecurity().Allowed(0, s)) << s;
}

TEST_F(ShellLogic, PasswordMustMatchExactly)
{
    // Covers letter case, a space at either end, nothing typed and a password cut short by one
    // character.
    for (const char* wrong : {"ADMIN", "admin ", " admin", "", "admi"}) {
        EXPECT_FALSE(OperatorSecurity().Validate("admin", wrong)) << wrong;
        // A refused log-in leaves no operator active.
        EXPECT_EQ(OperatorSecurity().ActiveUserID(), 0);
    }
    EXPECT_FALSE(OperatorSecurity().Validate("nobody", "admin"));
    EXPECT_FALSE(OperatorSecurity().Allowed(1, 0));
}

TEST_F(ShellLogic, HashedAndOlderClearPasswordsLogIn)
{
    // A password set through the operators window is stored hashed; one written before hashing, as typed.
    addOperator(2, "Mc\"Cole's", HashPassword("s3cret"), 2, rightsFor({5, 51}));
    // The second operator's password goes into the table as typed, the form that older rows have.
    addOperator(3, "old", "clear pw", 3, rightsFor({4}));
    const struct {
        const char* user;
        const char* typed;
        bool in;
    } cases[] = {
        {"Mc\"Cole's", "s3cret", true},
        {"Mc\"Cole's", "S3cret", false},
        {"Mc\"Cole's", "s3cret ", false},
        {"Mc\"Cole's", "", false},
        {"old", "clear pw", true},
        {"old", "Clear pw", false},
        // The stored hash itself typed as the password is no way in.
        {"Mc\"Cole's", nullptr, false},
    };
    const QString stored = data.scalar("Select Password from [SETTING Password] where ID = 2").toString();
    for (const auto& c : cases) {
        // The tables are read when the object is created, so each case gets a new one. The order
        // of the cases counts as well: the correct log-in of "old" rewrites that row, and the
        // wrong password after it is checked against the hash.
        ReleaseOperatorSecurity();
        const QString typed = c.typed ? QString::fromUtf8(c.typed) : stored;
        EXPECT_EQ(OperatorSecurity().Validate(QString::fromUtf8(c.user), typed), c.in) << c.user << " " << c.typed;
    }
    ReleaseOperatorSecurity();
    // Logs in once more, because the last case of the loop was a refused one and left no rights to
    // check.
    ASSERT_TRUE(OperatorSecurity().Validate("Mc\"Cole's", "s3cret"));
    EXPECT_EQ(OperatorSecurity().ActiveUserID(), 2);
    EXPECT_TRUE(OperatorSecurity().Allowed(0, 51));
    EXPECT_FALSE(OperatorSecurity().Allowed(4, 0));
}

TEST_F(ShellLogic, AClearPasswordIsStoredHashedAtItsOwnersFirstLogIn)
{
    addOperator(2, "old", "clear pw", 2, rightsFor({4}));
    addOperator(3, "other", "still clear", 3, rightsFor({5}));
    // Asks the database directly, past the tables that the operator object has already read.
    const auto stored = [&](int id) {
        return data.scalar("Select Password from [SETTING Password] where ID = ?", {id}).toString();
    };
    // A refused log-in changes nothing.
    EXPECT_FALSE(OperatorSecurity().Validate("old", "Clear pw"));
    EXPECT_EQ(stored(2), "clear pw");

    ASSERT_TRUE(OperatorSecurity().Validate("old", "clear pw"));
    EXPECT_TRUE(OperatorSecurity().Allowed(4, 0));
    const QString hash = stored(2);
    // This prefix is the standard start of an encoded Argon2id hash, so it shows the kind of hash
    // without fixing its content.
    EXPECT_TRUE(hash.startsWith("$argon2id$")) << hash.toStdString();
    EXPECT_TRUE(PasswordMatches(hash, false, "clear pw"));
    EXPECT_EQ(stored(3), "still clear"); // only the one who logged in
    // The same password opens the hashed row, and the hash is not made again.
    ReleaseOperatorSecurity();
    ASSERT_TRUE(OperatorSecurity().Validate("old", "clear pw"));
    // The text is compared whole, so a row written again with a different hash would be noticed.
    EXPECT_EQ(stored(2), hash);
    EXPECT_FALSE(errorLog().contains("clsPassword"));
}

TEST_F(ShellLogic, AClearPasswordWhoseRewriteFailsStillLogsIn)
{
    addOperator(2, "old", "clear pw", 2, rightsFor({4}));
    // The trigger aborts an UPDATE but not an INSERT, so the operator row can be added while the
    // rewrite of its password fails.
    data.exec(
        "CREATE TRIGGER KeepPasswords BEFORE UPDATE ON [SETTING Password] BEGIN SELECT RAISE(ABORT, 'kept'); END");
    // The failed rewrite must not stop the log-in in either mode, not even where the error handler
    // would throw the error on.
    for (common::TraceModeEnum mode : {common::ReRaise, common::LogOnly}) {
        ReleaseOperatorSecurity();
        common::ErrorHandler().setTraceMode(mode);
        ASSERT_TRUE(OperatorSecurity().Validate("old", "clear pw")) << mode;
        EXPECT_EQ(OperatorSecurity().ActiveUserID(), 2);
        EXPECT_TRUE(OperatorSecurity().Allowed(4, 0));
        // The password is still as typed, so the next log-in can use it and will try the rewrite
        // again.
        EXPECT_EQ(data.scalar("Select Password from [SETTING Password] where ID = 2").toString(), "clear pw");
    }
    // Told in the log, without the password.
    EXPECT_EQ(errorLog().count("clsPassword.rtnHashClearPassword"), 1);
    EXPECT_FALSE(errorLog().contains("clear pw"));
}

TEST_F(ShellLogic, UserNameIsComparedNotSearchedFor)
{
    addOperator(2, "O'Brien", "pw'1", 2, rightsFor({1, 3, 31}));
    // A name with an apostrophe logs in; a crafted one finds no other row.
    EXPECT_FALSE(OperatorSecurity().Validate("x' OR [UserName]<>'", "admin"));
    // The quotes are taken as part of the name, and no operator is called that. Were the text
    // pasted into the query, the condition would hold for every row.
    EXPECT_FALSE(OperatorSecurity().Validate("admin' OR '1'='1", "admin"));
    // An empty log shows that the quotes did not cause a failed query either; the refusals are
    // plain mismatches.
    EXPECT_EQ(errorLog(), QString());
    EXPECT_TRUE(OperatorSecurity().Validate("O'Brien", "pw'1"));
    EXPECT_EQ(OperatorSecurity().ActiveUserID(), 2);
    EXPECT_TRUE(OperatorSecurity().Allowed(3, 0));
    EXPECT_TRUE(OperatorSecurity().Allowed(0, 31));
    EXPECT_FALSE(OperatorSecurity().Allowed(2, 0));
    EXPECT_FALSE(OperatorSecurity().Allowed(0, 32));
}

TEST_F(ShellLogic, RightsComeFromTheLevelAndEndWithTheString)
{
    // Four characters instead of 70: menus 1, 3 and 4 are allowed, 2 is not, and numbers from 5 on
    // lie past the end.
    addOperator(2, "clerk", "pw", 2, QStringLiteral("1011"));
    // The operator row's own rights column is not read.
    data.exec("UPDATE [SETTING Password] SET SecurityString = ? WHERE ID = 2", {QString(70, u'1')});
    // The operator's own column was filled with 70 ones above, so a right granted for menu 2 would
    // show that the wrong column was read.
    ASSERT_TRUE(OperatorSecurity().Validate("clerk", "pw"));
    EXPECT_EQ(OperatorSecurity().rights(), "1011");
    EXPECT_TRUE(OperatorSecurity().Allowed(1, 0));
    EXPECT_FALSE(OperatorSecurity().Allowed(2, 0));
    EXPECT_TRUE(OperatorSecurity().Allowed(4, 0));
    EXPECT_FALSE(OperatorSecurity().Allowed(5, 0));
    // A number past the end is an ordinary refusal and is not traced, as the empty log confirms.
    EXPECT_FALSE(OperatorSecurity().Allowed(0, 64));
    EXPECT_EQ(errorLog(), QString());
    // Menu number 0 or below is no menu: traced, not allowed.
    EXPECT_FALSE(OperatorSecurity().Allowed(0, 0));
    EXPECT_FALSE(OperatorSecurity().Allowed(-1, 0));
    // One entry for 0 and one for -1.
    EXPECT_EQ(errorLog().count("clsPassword.Allowed(MainMenu,SubMenu)"), 2);
}

TEST_F(ShellLogic, EmptyOperatorTableLetsAnyoneInWithoutRights)
{
    // Emptied before the operator object is first used, as that is when the tables are read.
    data.exec("DELETE FROM [SETTING Password]");
    EXPECT_TRUE(OperatorSecurity().Validate("anyone", "anything"));
    // No row matched, so no operator is active, and without a level every main menu stays closed.
    EXPECT_EQ(OperatorSecurity().ActiveUserID(), 0);
    for (int m = 1; m <= 6; ++m)
        EXPECT_FALSE(OperatorSecurity().Allowed(m, 0));
}

TEST_F(ShellLogic, OperatorWithoutLevelLogsInWithoutRights)
{
    // No level has the number 99, so the row is found but its rights are not.
    data.exec("INSERT INTO [SETTING Password] (ID, UserName, Password, LevelID) VALUES (2, 'lost', 'pw', 99)");
    EXPECT_TRUE(OperatorSecurity().Validate("lost", "pw"));
    EXPECT_EQ(OperatorSecurity().ActiveUserID(), 2);
    EXPECT_FALSE(OperatorSecurity().Allowed(1, 0));
    // The missing level is traced although Validate() returns true, so the log is where the reason
    // for the closed menus can be found.
    EXPECT_TRUE(errorLog().contains("clsPassword.Validate(sUserName,sPassword)"));
}

TEST_F(ShellLogic, MissingUserLogLeavesTheLevelsClosed)
{
    // Has to happen before the first call of OperatorSecurity(), whose creation then fails part of
    // the way.
    data.exec("DROP TABLE [USERLOG]");
    EXPECT_TRUE(OperatorSecurity().Validate("admin", "admin"));
    EXPECT_EQ(OperatorSecurity().ActiveUserID(), 1);
    // The log-in itself works, but the rights were not loaded, so even the default operator may
    // open nothing.
    EXPECT_FALSE(OperatorSecurity().Allowed(1, 0));
    EXPECT_TRUE(errorLog().contains("clsPassword.Class_Initialize"));
}

TEST_F(ShellLogic, UnopenableDatabaseRefusesEveryLogIn)
{
    // Points to a file that does not exist, and must be set before the operator object is created.
    setDatabasePath(data.dataPath() + "Missing.mdb");
    EXPECT_FALSE(OperatorSecurity().Validate("admin", "admin"));
    // The second attempt shows that a failed creation does not turn into an open door later: it is
    // refused and traced like the first.
    EXPECT_FALSE(OperatorSecurity().Validate("admin", "admin"));
    EXPECT_TRUE(errorLog().contains("clsPassword.Class_Initialize"));
    EXPECT_EQ(errorLog().count("clsPassword.Validate(sUserName,sPassword)"), 2);
}

TEST_F(ShellLogic, TablesAreReadOnceAtCreation)
{
    ASSERT_FALSE(OperatorSecurity().Validate("late", "pw")); // creates the object
    // Added too late: the object made by the line above keeps the rows it has read. The other
    // tests add their operators first or call ReleaseOperatorSecurity() for this reason.
    addOperator(2, "late", "pw", 2, QStringLiteral("1"));
    EXPECT_FALSE(OperatorSecurity().Validate("late", "pw"));
}

TEST_F(ShellLogic, InsertLogAppendsARow)
{
    // The log row takes the active operator's ID, so someone has to be logged in for it to carry
    // UserID 1.
    ASSERT_TRUE(OperatorSecurity().Validate("admin", "admin"));
    OperatorSecurity().InsertLog("Test", "Done");
    EXPECT_EQ(data.scalar("SELECT COUNT(*) FROM [USERLOG] WHERE UserID = 1 AND Reason = 'Test'").toLong(), 1);
}

} // namespace
