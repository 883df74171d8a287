/*
 * These tests run the workstation table against a real database file in a temporary data folder
 * and check it from two sides: through the object that WorkstationList() hands out, and through
 * direct SQL on the file. The fixture releases the shared list and the error handler around each
 * test, so the first WorkstationList() call of a test reads that test's own rows. Rows go in
 * before that call, either by seed() or by plain INSERT statements. Failures are then looked for
 * in LastDllError, in the text of the error log and in the scripted prompts, because a refused
 * write and a traced error leave different marks.
 */
#include "server/monitor/clsWorkstation.h"

#include "server/foundation/ProgramPaths.h"

#include "common/clsError.h"
#include "platform/ui/Form.h"
#include "tests/support/server/DataFolder.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ScriptedPrompts.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace marlbeck;
using platform::Variant;

namespace {

// The tests expect this number in LastDllError after a write refused for a duplicate caption,
// whatever the name suggests.
constexpr double kConnectionRefused = -2147467259.0;

class WorkstationTableTest : public ::testing::Test {
protected:
    testing_support::DataFolder folder;
    testing_support::ScriptedPrompts prompts;

    // The list and the handler are shared by the whole process, so what an earlier test left is
    // dropped first. The log path is set before ErrorHandler() is called again, so that traces
    // land in this test's folder, where errorLog() reads them.
    void SetUp() override
    {
        ReleaseWorkstationList();
        common::ReleaseErrorHandler();
        setErrorLogPath(folder.dataPath() + "Error.log");
        common::ErrorHandler().setTraceMode(common::LogOnly);
    }
    // This runs before the fixture's members are destroyed, so the shared objects are gone while
    // the folder they worked in still exists.
    void TearDown() override
    {
        ReleaseWorkstationList();
        common::ReleaseErrorHandler();
    }

    // Row n gets ID n, caption PCn, machine HOSTn and address 10.0.0.n; seed(2) ends with PC2,
    // HOST2 and 10.0.0.2. No other column is named, which the tests of empty columns and of damage
    // marks build on. The rows bypass the table object, so the tests call this before their first
    // WorkstationList().
    void seed(int rows)
    {
        for (int n = 1; n <= rows; ++n)
            folder.exec("INSERT INTO [SETTING Workstation] ([ID],[Caption],[MachineName],[MachineIP]) VALUES (?,?,?,?)",
                        {qint16(n), QStringLiteral("PC%1").arg(n), QStringLiteral("HOST%1").arg(n),
                         QStringLiteral("10.0.0.%1").arg(n)});
    }
    // Asks the database itself, so a row that exists only in the table object's memory shows up as
    // a difference from Count().
    qint32 rowsInFile() const { return folder.scalar("SELECT COUNT(*) FROM [SETTING Workstation]").toLong(); }
    // Reads the file that SetUp named, here by its path from the folder's root. The tests take an
    // empty text to mean that nothing was traced.
    QString errorLog() const { return QString::fromLatin1(folder.read("Data/Error.log")); }
    int duplicateMessages() const
    {
        int n = 0;
        // The comparison adds 1 for a matching title and 0 for another, so other prompts do not
        // disturb the count.
        for (const auto& m : prompts.messages())
            n += m.title == "Duplicated";
        return n;
    }
};

} // namespace

TEST_F(WorkstationTableTest, RowsAreAddedEditedAndDeletedByNumberAndByCaption)
{
    clsWorkstation& table = WorkstationList();
    EXPECT_EQ(table.Count(), 0);
    table.Add("PC1", "HOST1", "10.0.0.1", "Default");
    table.Add("PC2", "HOST2", "10.0.0.2", "Default");
    table.Add("PC3", "HOST3", "10.0.0.3", "Default");
    ASSERT_EQ(table.Count(), 3);
    // An index that is a number means the row's place, counted from 1, and not its ID. The two
    // agree here only because nothing has been deleted yet.
    EXPECT_EQ(table.ID(3), 3);
    EXPECT_EQ(table.Caption(2), "PC2");
    EXPECT_EQ(table.MachineName("pc2").toString(), "HOST2"); // a caption ignores letter case
    EXPECT_EQ(table.MachineIP("PC3"), "10.0.0.3");
    EXPECT_EQ(table.Policy(1), "Default"); // the policy the caller names, the one in force

    table.setMarkAsDamaged("PC2", true);
    table.setleft(2, 600);
    table.settOp(2, 1500.5);
    // One call sets both coordinates: 900 is read back as left and 1200.25 as tOp below.
    table.setPlace("PC3", 900, 1200.25);
    table.setPolicy(2, "Night");
    table.setCaption(1, "Counter side");
    EXPECT_TRUE(table.MarkAsDamaged(2));
    EXPECT_EQ(table.left("PC2"), 600);
    EXPECT_EQ(table.tOp(2), 1500.5);
    EXPECT_EQ(table.left(3), 900);
    EXPECT_EQ(table.tOp("pc3"), 1200.25);
    EXPECT_EQ(table.Caption(1), "Counter side");
    EXPECT_EQ(table.LastDllError, 0);

    // Deleting row 2 moves row 3 up to PC number 2; it keeps ID 3, and the next Add follows it.
    table.Delete(2);
    ASSERT_EQ(table.Count(), 2);
    EXPECT_EQ(table.Caption(2), "PC3");
    EXPECT_EQ(table.ID(2), 3);
    // The highest ID left is 3, so the new row gets 4. Numbering by row count would give 2 + 1 =
    // 3, which PC3 already has.
    table.Add("PC4", "HOST4", "10.0.0.4", "");
    EXPECT_EQ(table.ID(3), 4);
    // Finds the row renamed above, again without regard to case. PC3 then moves up to place 1 and
    // PC4 to place 2.
    table.Delete("counter SIDE");
    EXPECT_EQ(table.Count(), 2);
    EXPECT_EQ(table.Caption(1), "PC3");
    EXPECT_EQ(rowsInFile(), 2);
    EXPECT_TRUE(errorLog().isEmpty());

    // A new object reads the rows back in the order they were added.
    ReleaseWorkstationList();
    EXPECT_EQ(WorkstationList().Count(), 2);
    EXPECT_EQ(WorkstationList().Caption(2), "PC4");
    EXPECT_EQ(WorkstationList().MachineName(2).toString(), "HOST4");
}

// Rows an earlier version numbered by its row count after removals (numbers twice, or below an earlier row's) and rows
// without a number: read in the order that version showed them, the order they were added, and numbered anew after
// the highest before them, so that every workstation keeps its PC number and no number is used twice.
TEST_F(WorkstationTableTest, RowsNumberedTwiceByAnEarlierVersionKeepTheirPlacesAndAreNumberedAnew)
{
    // The insertion order is what counts here: the IDs run 1, 2, 4, 6, then 4 again, none, 6 again
    // and 5.
    const std::pair<Variant, const char*> rows[] = {{qint16(1), "PC01"}, {qint16(2), "PC02"}, {qint16(4), "PC04"},
                                                    {qint16(6), "PC06"}, {qint16(4), "NEWA"}, {Variant(), "LOOSE"},
                                                    {qint16(6), "NEWC"}, {qint16(5), "NEWD"}};
    for (const auto& [id, caption] : rows)
        folder.exec("INSERT INTO [SETTING Workstation] ([ID],[Caption]) VALUES (?,?)", {id, QString(caption)});
    clsWorkstation& table = WorkstationList();
    QStringList order;
    QList<qint16> ids;
    for (qint16 n = 1; n <= table.Count(); ++n) {
        order << table.Caption(n);
        ids << table.ID(n);
    }
    EXPECT_EQ(order, QStringList({"PC01", "PC02", "PC04", "PC06", "NEWA", "LOOSE", "NEWC", "NEWD"}));
    // The first four rise, so they stay. The second 4 is not above 6 and becomes 7, the row
    // without a number becomes 8, the second 6 becomes 9, and 5 becomes 10.
    EXPECT_EQ(ids, QList<qint16>({1, 2, 4, 6, 7, 8, 9, 10}));
    // Shows that the new numbers were written to the file. COUNT(DISTINCT) skips NULL, so 8 also
    // proves that LOOSE received one.
    EXPECT_EQ(folder.scalar("SELECT COUNT(DISTINCT [ID]) FROM [SETTING Workstation]").toLong(), 8);
    // The next addition, and a row appended by a write to no row, follow the highest.
    table.Add("NEWE", "HOSTE", "10.0.0.5", "");
    // The table has nine rows at this point, so 20 matches none and the write appends a tenth.
    table.setCaption(20, "NEWF");
    EXPECT_EQ(table.ID(9), 11);
    EXPECT_EQ(table.ID(10), 12);
    ReleaseWorkstationList();
    EXPECT_EQ(WorkstationList().Caption(9), "NEWE");
    EXPECT_EQ(WorkstationList().Caption(10), "NEWF");
    EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

TEST_F(WorkstationTableTest, ReadsOfNoRowOrOfAnEmptyColumnGiveZeroValues)
{
    seed(2);
    clsWorkstation& table = WorkstationList();
    // One index below the first row, one past the last and one unknown caption. Reads by any of
    // them give zero values and leave the log empty, whereas a write by such an index appends a
    // row.
    for (const Variant& index : {Variant(0), Variant(3), Variant("nobody")}) {
        EXPECT_EQ(table.ID(index), 0);
        EXPECT_EQ(table.Caption(index), "");
        EXPECT_TRUE(table.MachineName(index).isEmpty());
        EXPECT_FALSE(table.MarkAsDamaged(index));
        EXPECT_EQ(table.left(index), 0);
    }
    // Row 1 exists, but seed() gave it no policy, mark or position, so these reads meet empty
    // columns instead of a missing row.
    EXPECT_EQ(table.Policy(1), "");
    EXPECT_FALSE(table.MarkAsDamaged(1));
    EXPECT_EQ(table.tOp(1), 0);
    EXPECT_TRUE(errorLog().isEmpty());
}

TEST_F(WorkstationTableTest, AWriteToNoRowAppendsARowWithOnlyThatColumnAndTheNextNumber)
{
    seed(2);
    clsWorkstation& table = WorkstationList();
    // The first argument is the index and the second the new value. Since no row is called PC9,
    // the value goes into a new third row.
    table.setCaption("PC9", "PC9");     // renaming a caption the table does not have
    table.setMachineIP(0, "10.0.0.99"); // PC number 0 has no row
    // The number 17 is not kept as a place: the row becomes the fifth, with ID 5.
    table.setleft(17, 300);
    ASSERT_EQ(table.Count(), 5);
    EXPECT_EQ(table.Caption(3), "PC9");
    EXPECT_EQ(table.MachineIP(3), "");
    EXPECT_EQ(table.MachineIP(4), "10.0.0.99");
    EXPECT_EQ(table.Caption(4), "");
    EXPECT_EQ(table.left(5), 300);
    EXPECT_EQ(table.ID(3), 3);
    EXPECT_EQ(table.ID(5), 5);
    EXPECT_EQ(rowsInFile(), 5);
}

TEST_F(WorkstationTableTest, OnAnEmptyTableACaptionFindsNothingAndIsTraced)
{
    clsWorkstation& table = WorkstationList();
    EXPECT_EQ(table.Caption("PC1"), "");
    EXPECT_TRUE(table.MachineName("PC1").isEmpty());
    // With no rows at all, a write by caption fails and appends nothing, unlike the same write on
    // a table that has rows.
    table.setCaption("PC1", "Renamed");
    table.setMachineName("PC1", "HOST1");
    table.setMarkAsDamaged("PC1", true);
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(rowsInFile(), 0);
    // Two reads and three writes by caption were made, and each left one trace, so 3021 appears
    // five times. The tabs around the text make the count match a whole field of the log line.
    EXPECT_EQ(errorLog().count("\tclsWorkstation.GetData(Index,Column)\t"), 2);
    EXPECT_EQ(errorLog().count("\tclsWorkstation.SetData(NewValue,Index,Column)\t"), 3);
    EXPECT_EQ(errorLog().count("\t3021\t"), 5);
    EXPECT_EQ(table.LastDllError, 3021.0);
    EXPECT_EQ(duplicateMessages(), 0);
}

TEST_F(WorkstationTableTest, AnEmptyTableTakesItsFirstRowFromAWriteByNumber)
{
    clsWorkstation& table = WorkstationList();
    EXPECT_EQ(table.Caption(1), "");
    // By number, the write to an empty table does append, where a write by caption would fail.
    table.setCaption(1, "First");
    EXPECT_EQ(table.Count(), 1);
    EXPECT_EQ(table.Caption(1), "First");
    table.Add("Second", "", "", "");
    // Each has a number of its own.
    EXPECT_EQ(table.ID(1), 1);
    // The second row can only follow with 2 if the row made by setCaption was numbered too.
    EXPECT_EQ(table.ID(2), 2);
    EXPECT_EQ(folder.scalar("SELECT [ID] FROM [SETTING Workstation] WHERE [Caption]='Second'").toLong(), 2);
}

TEST_F(WorkstationTableTest, ADuplicateCaptionIsRefusedWithTheGeneralFailure)
{
    seed(3);
    clsWorkstation& table = WorkstationList();
    // Differs from PC1 only in case, which is enough to count as a duplicate.
    table.setCaption(2, "pc1");
    EXPECT_EQ(table.LastDllError, kConnectionRefused);
    EXPECT_EQ(table.Caption(2), "PC2");
    ASSERT_EQ(duplicateMessages(), 1);
    EXPECT_EQ(prompts.messages().last().prompt,
              "The change requested is not allowed, this would create duplicated data.");
    EXPECT_EQ(prompts.messages().last().style, platform::Msg::OKOnly | platform::Msg::Exclamation);

    // A second refusal in a row is not shown again; an appended row that was refused is dropped.
    table.setCaption("PC7", "PC3");
    EXPECT_EQ(duplicateMessages(), 1);
    EXPECT_EQ(table.Count(), 3);
    EXPECT_EQ(rowsInFile(), 3);

    // A saved write clears the number, so the caller of the next refused write is told again.
    table.setMachineIP(2, "10.0.0.22");
    EXPECT_EQ(table.LastDllError, 0);
    table.setCaption(3, "PC2");
    EXPECT_EQ(table.LastDllError, kConnectionRefused);
    EXPECT_EQ(duplicateMessages(), 2);
    EXPECT_EQ(table.MachineIP(2), "10.0.0.22");
    EXPECT_TRUE(errorLog().isEmpty()); // a refusal is the message, not a trace
}

TEST_F(WorkstationTableTest, AFailedAddLeavesNoRowAndKeepsTheLastNumber)
{
    seed(2);
    clsWorkstation& table = WorkstationList();
    table.setCaption(1, "PC2");
    ASSERT_EQ(table.LastDllError, kConnectionRefused);
    // A marker value that no call here produces by itself: if it is still there after the failed
    // Add, Add did not touch LastDllError.
    table.LastDllError = 5;
    table.Add("pc2", "HOSTX", "", "");
    EXPECT_EQ(table.LastDllError, 5);
    // A duplicate refused in Add is traced, while one refused in setCaption leaves only the number
    // and the message.
    EXPECT_TRUE(errorLog().contains("clsWorkstation.Add(NickName,MachineName,MachineIP,Policy)"));
    EXPECT_EQ(table.Count(), 2);
    // Nothing of the refused row waits for a later save.
    table.setMachineIP(2, "10.0.0.20");
    // Had the refused row stayed pending in the table, this later save could have written it as a
    // third row.
    EXPECT_EQ(rowsInFile(), 2);
    EXPECT_EQ(folder.scalar("SELECT COUNT(*) FROM [SETTING Workstation] WHERE [MachineName]='HOSTX'").toLong(), 0);
}

// In SQL an apostrophe also ends a text literal, so these captions check that reading, writing and
// deleting by caption compare the whole text.
TEST_F(WorkstationTableTest, ACaptionWithAnApostropheIsFound)
{
    clsWorkstation& table = WorkstationList();
    table.Add("Bob's corner", "BOB", "10.0.0.5", "");
    table.Add("O'Neil", "ONEIL", "10.0.0.6", "");
    EXPECT_EQ(table.MachineName("bob's CORNER").toString(), "BOB");
    table.setMachineIP("O'Neil", "10.0.0.66");
    EXPECT_EQ(table.MachineIP(2), "10.0.0.66");
    table.Delete("Bob's corner");
    EXPECT_EQ(table.Count(), 1);
    EXPECT_EQ(table.Caption(1), "O'Neil");
    EXPECT_TRUE(errorLog().isEmpty());
}

TEST_F(WorkstationTableTest, DeletingARowThatIsNotThereChangesNothing)
{
    seed(2);
    clsWorkstation& table = WorkstationList();
    // A place past the end, an unknown caption and place 0 each leave one trace and remove
    // nothing.
    table.Delete(3);
    table.Delete("PC9");
    table.Delete(0);
    EXPECT_EQ(table.Count(), 2);
    EXPECT_EQ(rowsInFile(), 2);
    EXPECT_EQ(errorLog().count("clsWorkstation.Delete(Index)"), 3);
}

TEST_F(WorkstationTableTest, NoDuplicateMessageWhileTheNewWorkstationWindowIsActive)
{
    seed(2);
    platform::Form detect;
    // The form is a plain one, so its object name is what ties it to the window in the test's
    // name.
    detect.setObjectName("frmDetect");
    detect.Show();
    detect.activateWindow();
    // The window system activates a window some time after the request, so the write must wait
    // until there is an active form.
    ASSERT_TRUE(QTest::qWaitFor([] { return platform::Form::activeForm() != nullptr; }));
    WorkstationList().setCaption(2, "PC1");
    // Only the message is held back; the caller can still see the refusal in the number.
    EXPECT_EQ(WorkstationList().LastDllError, kConnectionRefused);
    EXPECT_EQ(duplicateMessages(), 0);
    detect.Unload();
}

TEST_F(WorkstationTableTest, WithoutADatabaseEveryOperationIsTraced)
{
    // The path has to change before the first WorkstationList() call, because the list already
    // reports the failure from its Class_Initialize.
    setDatabasePath(folder.dataPath() + "Missing.mdb");
    clsWorkstation& table = WorkstationList();
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(table.Caption(1), "");
    table.Add("PC1", "", "", "");
    const QString log = errorLog();
    EXPECT_TRUE(log.contains("clsWorkstation.Class_Initialize"));
    EXPECT_TRUE(log.contains("clsWorkstation.Count"));
    EXPECT_TRUE(log.contains("clsWorkstation.GetData(Index,Column)"));
    EXPECT_TRUE(log.contains("clsWorkstation.Add(NickName,MachineName,MachineIP,Policy)"));
}

TEST_F(WorkstationTableTest, ABatchOfWritesIsSavedWholeOrNotAtAll)
{
    seed(3);
    clsWorkstation& table = WorkstationList();
    // Counts in the file and not in the table object. A NULL mark is not counted, since NULL <> 0
    // is not true in SQL.
    const auto marked = [&] {
        return folder.scalar("SELECT COUNT(*) FROM [SETTING Workstation] WHERE [MarkAsDamaged] <> 0").toLong();
    };

    table.BeginBatch();
    for (qint16 n = 1; n <= 3; ++n)
        table.setMarkAsDamaged(n, true);
    EXPECT_TRUE(table.CommitBatch());
    EXPECT_EQ(marked(), 3);

    // One write of the loop refused: none of the batch is kept, and the table reads what the file holds.
    folder.exec("CREATE TRIGGER keep_pc2 BEFORE UPDATE ON [SETTING Workstation] WHEN OLD.[ID] = 2 "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    table.BeginBatch();
    for (qint16 n = 1; n <= 3; ++n)
        table.setMarkAsDamaged(n, false);
    EXPECT_FALSE(table.CommitBatch());
    EXPECT_EQ(marked(), 3);
    // The object must drop the values it was given in the batch as well, or it would show false
    // for rows the file still holds as marked.
    for (qint16 n = 1; n <= 3; ++n)
        EXPECT_TRUE(table.MarkAsDamaged(n)) << n;

    // The table goes on saving single writes afterwards.
    table.setMarkAsDamaged(1, false);
    EXPECT_EQ(marked(), 2);
}

TEST_F(WorkstationTableTest, ABatchAFullDiskRefusedLeavesTheNextBatchWholeOrNotAtAll)
{
    seed(3);
    clsWorkstation& table = WorkstationList();
    const auto marked = [&] {
        return folder.scalar("SELECT COUNT(*) FROM [SETTING Workstation] WHERE [MarkAsDamaged] <> 0").toLong();
    };
    {
        // The limit stands in for a full disk and lasts until the closing brace, so the commit has
        // to be made inside this block.
        const testing_support::FileSizeLimit full(512);
        table.BeginBatch();
        table.setMarkAsDamaged(1, true);
        EXPECT_FALSE(table.CommitBatch());
    }
    EXPECT_EQ(marked(), 0);

    // The space back, a batch with a refused write keeps none of it; one without is saved whole.
    folder.exec("CREATE TRIGGER keep_pc2 BEFORE UPDATE ON [SETTING Workstation] WHEN OLD.[ID] = 2 "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    table.BeginBatch();
    for (qint16 n = 1; n <= 3; ++n)
        table.setMarkAsDamaged(n, true);
    EXPECT_FALSE(table.CommitBatch());
    // Zero covers both batches: the mark on row 1 that the full disk refused, and the marks on
    // rows 1 and 3 that went with the refused row 2.
    EXPECT_EQ(marked(), 0);
    folder.exec("DROP TRIGGER keep_pc2");
    table.BeginBatch();
    for (qint16 n = 1; n <= 3; ++n)
        table.setMarkAsDamaged(n, true);
    EXPECT_TRUE(table.CommitBatch());
    EXPECT_EQ(marked(), 3);
}
