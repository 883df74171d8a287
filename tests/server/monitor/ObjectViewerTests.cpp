// The object viewer: the tree of every workstation record as of its building, its keys that cannot collide, and
// Refresh.
#include "server/monitor/frmWorkstationDebugger.h"

#include "common/clsError.h"
#include "common/clsINI.h"
#include "platform/runtime/Regional.h"
#include "platform/ui/TreeView.h"
#include "server/foundation/ProgramPaths.h"
#include "server/monitor/clsPCs.h"
#include "server/monitor/clsWorkstation.h"
#include "server/shell/ProgramForms.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/Screenshots.h"
#include "tests/support/server/DataFolder.h"

#include "controls/advCommandButton.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace marlbeck;
using platform::Date;
using platform::Node;
using platform::TreeView;

namespace {

// Each test fills the workstation table and, where it needs sessions or bills, the recovery file,
// then opens the viewer and compares its tree as lines of text. The minutes and charges expected
// below are worked out from the fake clock, which starts at 10:10:30. The records, the error
// handler and the windows outlive a single test, so SetUp and TearDown release them.
class ObjectViewer : public ::testing::Test {
protected:
    testing_support::DataFolder folder;
    testing_support::FakeClock clock{Date::fromDate(2026, 12, 12, 10, 10, 30)};
    testing_support::ScriptedPrompts prompts;

    // US settings come first because dates and amounts are compared as US text. Records and the
    // workstation list are dropped so that they are built again from this test's folder, and the
    // error handler is released before the log path and mode are set for the next one.
    void SetUp() override
    {
        platform::Regional::setCurrent(platform::Regional::enUS());
        ReleasePCs();
        ReleaseWorkstationList();
        common::ReleaseErrorHandler();
        setErrorLogPath(folder.dataPath() + "Error.log");
        common::ErrorHandler().setTraceMode(common::LogOnly);
        // Hourly rates: the first is charged to membership 1, the second to membership 2. Ten
        // minutes thus cost a walk-in 3.00 * 10 / 60 = 0.5.
        common::clsINI().WriteINI(PolicyFilePath(), "Normal", "Normal", "|$3.00|$2.00|");
    }
    void TearDown() override
    {
        // The program is released while the folder, the clock and the prompts still exist; as
        // members of the fixture they are destroyed only after TearDown.
        ReleaseProgram();
        common::ReleaseErrorHandler();
    }

    // Rows of the workstation table: "PC<n>", or the caption given (a null pointer for none).
    void table(int count, std::initializer_list<std::pair<int, const char*>> captions = {})
    {
        // IDs run from 1 without gaps, so that ID n, HOSTn and 10.0.0.n belong together and the
        // recovery file can name the same workstation by n.
        for (qint16 id = 1; id <= count; ++id) {
            platform::Variant caption = QStringLiteral("PC%1").arg(id);
            for (const auto& [n, text] : captions)
                if (n == id)
                    caption = text ? platform::Variant(text) : platform::Variant::null();
            // A null caption is stored as a database NULL, not as an empty string.
            folder.exec("INSERT INTO [SETTING Workstation] ([ID],[Caption],[MachineName],[MachineIP],[Policy],"
                        "[MarkAsDamaged]) VALUES (?,?,?,?,'Default',False)",
                        {id, caption, QStringLiteral("HOST%1").arg(id), QStringLiteral("10.0.0.%1").arg(id)});
        }
    }
    // Under [Status], n=|status|start|end|member code|credit|| describes PC n's session; under
    // [n], j=|code|description|cost|selling price|units|| is line j of its bill. Write it before
    // anything asks for the records, since they are built from it.
    void recovery(const QByteArray& text) const { folder.write("Data/Recovery.log", text); }

    // The tree is built when the window loads, so table rows and recovery text must be in place
    // before this call. On a window that is already loaded it only shows it again.
    frmWorkstationDebugger& open() const
    {
        frmWorkstationDebugger& viewer = forms::frmWorkstationDebugger();
        viewer.Show();
        return viewer;
    }

    // The tree as the operator reads it, two spaces of indentation a level.
    static QStringList outline(const TreeView& tree)
    {
        QStringList lines;
        // Siblings are followed in the loop and children by recursion one level deeper; a node
        // without children passes a null pointer, which ends the inner loop at once.
        std::function<void(Node*, int)> walk = [&](Node* node, int depth) {
            for (; node; node = node->Next()) {
                lines << QString(depth * 2, u' ') + node->Text();
                walk(node->Child(), depth + 1);
            }
        };
        // Item(1) needs a node to exist, so an empty tree gives an empty list. Going up to the
        // root and back to its first sibling starts the walk at the top whatever node the
        // collection holds first.
        if (tree.Nodes().Count() > 0)
            walk(tree.Nodes().Item(1)->Root()->FirstSibling(), 0);
        return lines;
    }
    // The lines of one workstation's record node and everything under it.
    static QStringList record(const TreeView& tree, const QString& caption)
    {
        const QStringList all = outline(tree);
        const qsizetype from = all.indexOf(caption);
        QStringList lines;
        // The caption line has no indentation and is let through by i == from; the next line
        // without a leading space belongs to another record and ends the copy. An unknown caption
        // gives -1 and an empty list, and of two equal captions the first is taken.
        for (qsizetype i = from; i >= 0 && i < all.size() && (i == from || all[i].startsWith(u' ')); ++i)
            lines << all[i];
        return lines;
    }
};

} // namespace

// The table stays empty here, and the window must still load with its caption set.
TEST_F(ObjectViewer, NoWorkstationsGiveAnEmptyTree)
{
    frmWorkstationDebugger& viewer = open();
    EXPECT_EQ(viewer.tvDebug->Nodes().Count(), 0);
    EXPECT_EQ(viewer.lblAction->text(), "Internal Debugger");
}

TEST_F(ObjectViewer, EachRecordShowsItsPropertiesTheChargeAsOfTheBuildingAndItsBill)
{
    table(3);
    // PC 1 free since the server started; PC 2 a member's session with goods; PC 3 a walk-in's.
    recovery("[Status]\r\n"
             "2=|2|12/12/2026 9:05:07 AM|12:00:00 AM|M-0042|12.5||\r\n"
             "3=|3|12/12/2026 10:00:00 AM|12:00:00 AM||0||\r\n"
             "[2]\r\n1=|P001|Cola, can|0.45|1.25|2||\r\n2=|P002|Chips|0.3|0.9|1||\r\nTotal=3.4\r\n");
    frmWorkstationDebugger& viewer = open();
    const TreeView& tree = *viewer.tvDebug;

    // The order of the lines is checked too. From 9:05:07 to 10:10:30 are 65 minutes and 1 hour,
    // and the total agrees with the bill: 2 * 1.25 + 1 * 0.9 = 3.4.
    EXPECT_EQ(record(tree, "PC2"), QStringList({
                                       "PC2",
                                       "  ActivePC : 2",
                                       "  BillingCount : 2",
                                       "  EndTime : 12:00:00 AM",
                                       "  Index : 2",
                                       "  MachineIP : 10.0.0.2",
                                       "  MachineName : HOST2",
                                       "  MarkAsDamaged : False",
                                       "  MemberCode : M-0042",
                                       "  Membership : 2",
                                       "  PayMethod : 0",
                                       "  Policy : Default",
                                       "  PrepaidedCredit : 12.5",
                                       "  PurchasedItem",
                                       "    1",
                                       "      Key : ",
                                       "      Description : Cola, can",
                                       "      Code : P001",
                                       "      CostPrice : 0.45",
                                       "      SellingPrice : 1.25",
                                       "      Unit : 2",
                                       "    2",
                                       "      Key : ",
                                       "      Description : Chips",
                                       "      Code : P002",
                                       "      CostPrice : 0.3",
                                       "      SellingPrice : 0.9",
                                       "      Unit : 1",
                                       "  StartTime : 12/12/2026 9:05:07 AM",
                                       "  Status : 2",
                                       "  TotalHour : 1",
                                       "  TotalPurchased : 3.4",
                                       "  TotalTime : 65",
                                       "  TotalUsage : 2.2", // 2.00 an hour over 65 minutes: 2.1666...
                                   }));
    // A free workstation counts from the zero date-time, at the non-member rate it came back with.
    const QStringList idle = record(tree, "PC1");
    // The caption and 19 properties, with no bill lines under PurchasedItem. The size must hold
    // before idle[13] is read.
    ASSERT_EQ(idle.size(), 20);
    EXPECT_EQ(idle[13], "  PurchasedItem");
    // The zero date-time lies 46368 days before the clock's day: 46368 * 1440 + 610 = 66770530
    // minutes, 46368 * 24 + 10 = 1112842 hours, and 66770530 / 60 * 3.00 = 3338526.5.
    for (const char* line :
         {"  BillingCount : 0", "  MemberCode : ", "  Membership : 1", "  Status : 0", "  StartTime : 12:00:00 AM",
          "  TotalTime : 66770530", "  TotalHour : 1112842", "  TotalUsage : 3338526.5"})
        EXPECT_TRUE(idle.contains(line)) << line;
    EXPECT_TRUE(record(tree, "PC3").contains("  TotalUsage : 0.5")); // 3.00 an hour over 10 minutes

    // Nothing is expanded and no node has a picture.
    for (const auto& node : tree.Nodes()) {
        EXPECT_FALSE(node->Expanded()) << node->Text().toStdString();
        EXPECT_TRUE(node->Image().isEmpty());
    }

    // For a person to look at: PC 2 opened with its bill.
    tree.Nodes().Item(frmWorkstationDebugger::RecordKey(2))->setExpanded(true);
    // Expanding has to wait until the loop above has found every node collapsed.
    tree.Nodes().Item(frmWorkstationDebugger::BillFolderKey(2))->setExpanded(true);
    tree.Nodes().Item(frmWorkstationDebugger::LineKey(2, 1))->setExpanded(true);
    viewer.grab().save(testing_support::screenshotFolder() + "/ObjectViewer.png");
}

// Keys made of PC and line numbers run together (PC 1 line 12 against PC 11 line 2), or of the captions (one like
// a bill folder's key, two records with one caption, a record without one) would collide and end the building.
TEST_F(ObjectViewer, EveryRecordAndLineBuildsWhateverTheCaptionsAndNumbers)
{
    table(11, {{2, "PurchasedItem1"}, {5, nullptr}});
    QByteArray lines = "[1]\r\n";
    // Twelve lines on PC 1 and two on PC 11 make the pair that plain joining would confuse: "1" +
    // "12" and "11" + "2" both read "112".
    for (int j = 1; j <= 12; ++j)
        lines += QByteArray::number(j) + "=|P" + QByteArray::number(j) + "|Item|1|2|1||\r\n";
    recovery(lines + "[11]\r\n1=|X1|Tea|0.1|0.5|1||\r\n2=|X2|Cake|1|3|2||\r\n");
    PCs().Item(4)->setCaption("PC3"); // two records with one caption

    frmWorkstationDebugger& viewer = open();
    const TreeView& tree = *viewer.tvDebug;
    EXPECT_EQ(tree.Nodes().Count(), 11 * 20 + 14 * 7);
    QStringList tops;
    // Next() stays among the top-level nodes, so this collects captions only; the NULL caption of
    // PC 5 appears as an empty text.
    for (Node* n = tree.Nodes().Item(1); n; n = n->Next())
        tops << n->Text();
    EXPECT_EQ(tops,
              QStringList({"PC1", "PurchasedItem1", "PC3", "PC3", "", "PC6", "PC7", "PC8", "PC9", "PC10", "PC11"}));
    EXPECT_EQ(tree.Nodes().Item(frmWorkstationDebugger::LineKey(1, 12))->Child()->Next()->Text(), "Description : Item");
    const QStringList last = record(tree, "PC11");
    EXPECT_EQ(last.mid(last.indexOf("    2"), 3), QStringList({"    2", "      Key : ", "      Description : Cake"}));
    // TotalUsage is the last property of the last record, so the building got to its end. PC 11
    // has a bill but no session and is charged like a free workstation.
    EXPECT_EQ(last.last(), "  TotalUsage : 3338526.5");
    // In log-only mode an error while building would show in the log, under the form's name.
    EXPECT_FALSE(folder.read("Data/Error.log").contains("frmWorkstationDebugger"));
}

TEST_F(ObjectViewer, RefreshShowsTheRecordsNowAndOpeningAgainDoesNot)
{
    table(3);
    recovery("[Status]\r\n2=|3|12/12/2026 10:00:00 AM|12:00:00 AM||0||\r\n");
    frmWorkstationDebugger& viewer = open();
    // Taken before the clock and the records change, to compare with the tree after the second
    // Show().
    const QStringList before = outline(*viewer.tvDebug);

    // Since the building: a session opened on PC 1, PC 2's session moved to PC 3 and paid there, ten minutes on.
    clock.set(Date::fromDate(2026, 12, 12, 10, 20, 30));
    clsPC& one = *PCs().Item(1);
    one.setStatus(pcInUseMember);
    one.setMembership(mbMember);
    one.setMemberCode("M-7");
    one.setStartTime(Date::fromDate(2026, 12, 12, 10, 15, 0));
    clsPC& two = *PCs().Item(2);
    clsPC& three = *PCs().Item(3);
    three.setStatus(pcAvailable);
    three.setMembership(MembershipEnum(0));
    two.setStatus(pcAvailable);
    two.setMembership(MembershipEnum(0));
    two.setStartTime(Date());

    forms::frmWorkstationDebugger().Show(); // the window is already loaded: nothing is built again
    EXPECT_EQ(outline(*viewer.tvDebug), before);
    // A tree built at the new time would have counted 20 minutes for an unchanged session, which
    // is 1 and not 0.5.
    EXPECT_TRUE(record(*viewer.tvDebug, "PC2").contains("  TotalUsage : 0.5")); // 10 minutes at 3.00

    EXPECT_EQ(viewer.cmdRefresh->text(), "Re&fresh");
    QTest::mouseClick(viewer.cmdRefresh, Qt::LeftButton);
    const TreeView& tree = *viewer.tvDebug;
    EXPECT_EQ(tree.Nodes().Count(), 3 * 20);
    const QStringList pc1 = record(tree, "PC1");
    // From 10:15:00 to 10:20:30 are 5 minutes, and 2.00 * 5 / 60 = 0.1666... is shown as 0.2.
    for (const char* line : {"  MemberCode : M-7", "  Membership : 2", "  Status : 2",
                             "  StartTime : 12/12/2026 10:15:00 AM", "  TotalTime : 5", "  TotalUsage : 0.2"})
        EXPECT_TRUE(pc1.contains(line)) << line;
    for (const char* caption : {"PC2", "PC3"}) {
        const QStringList paid = record(tree, caption);
        EXPECT_TRUE(paid.contains("  Status : 0")) << caption;
        EXPECT_TRUE(paid.contains("  TotalUsage : 0")) << caption; // membership 0: no charge
    }
}

TEST_F(ObjectViewer, TheCloseBoxUnloadsAndTheNextOpeningBuildsAfresh)
{
    table(1);
    frmWorkstationDebugger& viewer = open();
    EXPECT_EQ(viewer.tvDebug->Nodes().Count(), 20);
    // The new caption marks the second building: a tree kept from the first would still say PC1.
    PCs().Item(1)->setCaption("Bar");
    QTest::mouseClick(viewer.cmdExit, Qt::LeftButton, Qt::NoModifier, viewer.cmdExit->rect().center());
    EXPECT_EQ(forms::Loaded<frmWorkstationDebugger>(), nullptr);
    // The earlier reference belongs to the unloaded window, so the tree is read from the one that
    // open() returns now.
    EXPECT_EQ(outline(*open().tvDebug).first(), "Bar");
}
