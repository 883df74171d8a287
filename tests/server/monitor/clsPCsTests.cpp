/*
 * Checks the workstation records: how they are built from the workstation table, the policy file
 * and the recovery file, how their bill lines behave in memory, and how time used and its charge
 * are worked out. The collection behind PCs() is built at its first use and then kept, so a test
 * lays down its table rows and files before that call. Time comes from a fake clock and paths from
 * a data folder owned by the test. The shared objects are released around each test, so that
 * records built from one folder do not reach the next.
 */
#include "server/monitor/clsPCs.h"

#include "server/monitor/clsRecovery.h"
#include "server/monitor/clsWorkstation.h"

#include "server/foundation/ProgramPaths.h"

#include "common/clsError.h"
#include "common/clsINI.h"
#include "platform/runtime/Regional.h"
#include "tests/support/server/DataFolder.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/server/Money.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

using namespace marlbeck;
using platform::Currency;
using platform::Date;

namespace {

using testing_support::money;

class RecordsTest : public ::testing::Test {
protected:
    testing_support::DataFolder folder;
    // Ten o'clock lies after the session starts written in the recovery texts below, so a session
    // begun at 9:30:00 has run 30 minutes unless a test moves the clock.
    testing_support::FakeClock clock{Date::fromDate(2026, 12, 12, 10, 0, 0)};
    testing_support::ScriptedPrompts prompts;

    // The locale comes first because the recovery texts hold dates and amounts in the US form,
    // such as "12/12/2026 9:05:07 AM". The trace mode is set after the old error handler is
    // released; set earlier, it would go to the handler being dropped.
    void SetUp() override
    {
        platform::Regional::setCurrent(platform::Regional::enUS());
        ReleasePCs();
        ReleaseWorkstationList();
        common::ReleaseErrorHandler();
        setErrorLogPath(folder.dataPath() + "Error.log");
        common::ErrorHandler().setTraceMode(common::LogOnly);
    }
    // Runs before the fixture's members are destroyed, so the shared objects go while the data
    // folder still exists. The selection is cleared here and not in SetUp, so a test that fills it
    // relies on this step.
    void TearDown() override
    {
        ReleasePCs();
        ReleaseWorkstationList();
        ClearSelectedPC();
        common::ReleaseErrorHandler();
    }

    // Rows of the workstation table: caption (a null pointer for none) and whether it is marked as damaged.
    void table(std::initializer_list<std::pair<const char*, bool>> rows)
    {
        qint16 id = 0;
        for (const auto& [caption, damaged] : rows) {
            ++id;
            folder.exec("INSERT INTO [SETTING Workstation] ([ID],[Caption],[MachineName],[MachineIP],[Policy],"
                        "[MarkAsDamaged]) VALUES (?,?,?,?,?,?)",
                        {id, caption ? platform::Variant(caption) : platform::Variant::null(),
                         QStringLiteral("HOST%1").arg(id), QStringLiteral("10.0.0.%1").arg(id), "Default", damaged});
        }
    }
    void recovery(const QByteArray& text) const { folder.write("Data/Recovery.log", text); }
    // The value is a bar-separated text: the first field is the hourly rate for non-members, the
    // second the one for members, as in "|$3.00|$2.00|".
    void rates(const QString& normal) const { common::clsINI().WriteINI(PolicyFilePath(), "Normal", "Normal", normal); }
    QString errorLog() const { return QString::fromLatin1(folder.read("Data/Error.log")); }
};

// Counts how often a file of a folder is opened, from its making on: the kernel tells every opening and closing of
// a file of the folder (a file replaced by a new one included); heard together, an opening and its closing are
// never taken for one repeated notice.
class FileOpenings {
public:
    // Non-blocking, so that count() can drain what has arrived and return; a blocking descriptor
    // would hang the test once the queue is empty.
    FileOpenings(const QString& folder, QByteArray name) : m_fd(inotify_init1(IN_NONBLOCK)), m_name(std::move(name))
    {
        inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN | IN_CLOSE);
    }
    // Closing the descriptor also removes its watch.
    ~FileOpenings() { ::close(m_fd); }
    int count()
    {
        // The bytes are read in place as inotify_event, hence the alignment. The size leaves room
        // for many events, and a read hands over whole events only.
        alignas(inotify_event) char buffer[4096];
        // One read may not empty the queue, so reading goes on until it returns no bytes or fails
        // because nothing is waiting.
        for (ssize_t n; (n = ::read(m_fd, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // The closings are heard but not counted. An event about the folder itself carries
                // no name (len is 0), so its name must not be looked at.
                if ((event->mask & IN_OPEN) && event->len > 0 && m_name == event->name)
                    ++m_count;
                // Events vary in length: len covers the name with its padding and is 0 without
                // one, so the next event starts after the header plus len.
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        // A running total since construction, not the number since the last call.
        return m_count;
    }

private:
    int m_fd;
    QByteArray m_name;
    int m_count = 0;
};

} // namespace

TEST_F(RecordsTest, TheRebuildReadsTheRecoveryFileOnceForEveryWorkstation)
{
    table({{"PC1", false}, {"PC2", false}, {"PC3", false}});
    recovery("[Status]\r\n"
             "1=|2|12/12/2026 9:05:07 AM|12:00:00 AM|M-0042|12.5||\r\n"
             "2=|3|12/12/2026 9:30:00 AM|12:00:00 AM||0||\r\n"
             "[1]\r\n1=|P001|Cola, can|0.45|1.25|2||\r\nTotal=2.5\r\n"
             "[2]\r\n1=|P002|Chips|0.3|0.9|1||\r\n2=|P003|Tea|0.1|0.5|3||\r\nTotal=2.4\r\n");
    // Made after recovery(), whose own writing opens the file, and before PCs(), whose reading is
    // to be counted.
    FileOpenings openings(folder.dataPath(), "Recovery.log");
    clsPCs& pcs = PCs();
    // Two sessions and two bills come from the file, so a reading per workstation or per field
    // would give a higher count.
    EXPECT_EQ(openings.count(), 1);
    EXPECT_EQ(pcs.Item(1)->MemberCode(), "M-0042");
    EXPECT_EQ(pcs.Item(1)->BillingCount(), 1);
    EXPECT_EQ(pcs.Item(2)->Status(), pcInUseNonMember);
    EXPECT_EQ(pcs.Item(2)->TotalPurchased(), money("2.4"));
    EXPECT_EQ(pcs.Item(3)->Status(), pcAvailable);
}

TEST_F(RecordsTest, TheRebuildBringsBackEveryRecordFromTheTableAndTheRecoveryFile)
{
    table({{"PC1", false}, {"PC2", false}, {"PC3", false}, {"PC4", true}});
    // Mixes the blank forms a line can take: nothing after the equals sign, bars only, and a
    // section holding just a total. The total of workstation 2 fits its first two lines, 2 x 1.25
    // + 0.9 = 3.4, and leaves out P009 behind the gap.
    recovery("[Status]\r\n"
             "1=\r\n"
             "2=|2|12/12/2026 9:05:07 AM|12:00:00 AM|M-0042|12.5||\r\n"
             "3=|3|12/12/2026 9:30:00 AM|12:00:00 AM||0||\r\n"
             "4=|3|12/12/2026 8:00:00 AM|12:00:00 AM|M-7|2||\r\n"
             "[0]\r\nTotal=\r\n1=|||||||\r\n"
             "[2]\r\n1=|P001|Cola, can|0.45|1.25|2||\r\n2=|P002|Chips|0.3|0.9|1||\r\n3=|||||\r\n"
             "4=|P009|Never read|1|1|1||\r\nTotal=3.4\r\n"
             "[3]\r\nTotal=0\r\n"
             "[4]\r\n1=|P003|Tea|0.1|0.5|1||\r\nTotal=0.5\r\n");
    clsPCs& pcs = PCs();
    // Count leaves out the counter, which is still reached as Item(0).
    ASSERT_EQ(pcs.Count(), 4);

    const auto counter = pcs.Item(0);
    EXPECT_EQ(counter->Index(), 0);
    EXPECT_EQ(counter->Caption(), "");
    EXPECT_EQ(counter->Status(), pcAvailable);
    EXPECT_EQ(counter->BillingCount(), 0);

    const auto idle = pcs.Item(1);
    EXPECT_EQ(idle->Caption(), "PC1");
    EXPECT_EQ(idle->MachineName(), "HOST1");
    EXPECT_EQ(idle->MachineIP(), "10.0.0.1");
    EXPECT_EQ(idle->Policy(), "Default");
    EXPECT_EQ(idle->Status(), pcAvailable);
    EXPECT_EQ(idle->Membership(), mbNonMember); // a workstation without a session comes back as a non-member
    EXPECT_EQ(idle->StartTime(), Date());
    EXPECT_EQ(idle->PayMethod(), pmPlayAndPay);

    const auto member = pcs.Item(2);
    EXPECT_EQ(member->Index(), 2);
    EXPECT_EQ(member->ActivePC(), 2);
    EXPECT_EQ(member->Status(), pcInUseMember);
    EXPECT_EQ(member->Membership(), mbMember);
    EXPECT_EQ(member->MemberCode(), "M-0042");
    EXPECT_EQ(member->StartTime(), Date::fromDate(2026, 12, 12, 9, 5, 7));
    // The file holds "12:00:00 AM" without a day, which reads back as the zero date: no end time.
    EXPECT_EQ(member->EndTime(), Date());
    EXPECT_EQ(member->PrepaidedCredit(), money("12.5"));
    EXPECT_EQ(member->TotalPurchased(), money("3.4"));
    EXPECT_EQ(member->ActiveWinsock(), nullptr);
    ASSERT_EQ(member->BillingCount(), 2); // the list ends at the blank line 3
    EXPECT_EQ(member->PurchasedItem(1)->Code(), "P001");
    EXPECT_EQ(member->PurchasedItem(1)->Description(), "Cola, can");
    EXPECT_EQ(member->PurchasedItem(1)->CostPrice(), money("0.45"));
    EXPECT_EQ(member->PurchasedItem(1)->SellingPrice(), money("1.25"));
    EXPECT_EQ(member->PurchasedItem(1)->Unit(), 2);
    EXPECT_EQ(member->PurchasedItem(2)->Code(), "P002");

    const auto walkIn = pcs.Item(3);
    EXPECT_EQ(walkIn->Status(), pcInUseNonMember);
    EXPECT_EQ(walkIn->Membership(), mbNonMember);
    EXPECT_EQ(walkIn->MemberCode(), "");
    EXPECT_EQ(walkIn->StartTime(), Date::fromDate(2026, 12, 12, 9, 30, 0));
    EXPECT_EQ(walkIn->TotalPurchased(), Currency());

    // The damaged mark of the table wins over the running session; the session's data still loads.
    const auto damaged = pcs.Item(4);
    EXPECT_TRUE(damaged->MarkAsDamaged());
    EXPECT_EQ(damaged->Status(), pcDamaged);
    EXPECT_EQ(damaged->MemberCode(), "M-7");
    EXPECT_EQ(damaged->Membership(), mbMember);
    EXPECT_EQ(damaged->StartTime(), Date::fromDate(2026, 12, 12, 8, 0, 0));
    EXPECT_EQ(damaged->PrepaidedCredit(), money("2"));
    EXPECT_EQ(damaged->TotalPurchased(), money("0.5"));
    EXPECT_EQ(damaged->BillingCount(), 1);
    // Blank forms are ordinary content, so reading them leaves no trace in the log.
    EXPECT_TRUE(errorLog().isEmpty());

    // Walking the collection visits the counter first.
    QStringList captions;
    // Five entries are visited although Count() is 4, so a loop over the collection must expect
    // the counter.
    for (const auto& pc : pcs)
        captions << pc->Caption();
    EXPECT_EQ(captions, QStringList({"", "PC1", "PC2", "PC3", "PC4"}));
}

TEST_F(RecordsTest, TheRecordTakesThePayMethodOfThePolicyInForce)
{
    table({{"PC1", false}});
    // Written before the first PCs(), since the record takes its pay method while it is built.
    // Without this entry it would be pmPlayAndPay, as the idle workstation above shows.
    common::clsINI().WriteINI(PolicyFilePath(), "Pay Method", "Pay Method", "2");
    EXPECT_EQ(PCs().Item(1)->PayMethod(), pmPrepaid);
}

TEST_F(RecordsTest, AnEmptyTableStillGivesTheCounterEntry)
{
    clsPCs& pcs = PCs();
    EXPECT_EQ(pcs.Count(), 0);
    EXPECT_EQ(pcs.Item(0)->Index(), 0);
    // A workstation detected later takes position 1, not the counter's place.
    WorkstationList().Add("PC1", "HOST1", "10.0.0.1", "");
    // Add takes a workstation number and finds the caption in the workstation list, so the list
    // entry has to exist first.
    pcs.Add(1);
    EXPECT_EQ(pcs.Count(), 1);
    EXPECT_EQ(pcs.Item(1)->Caption(), "PC1");
    EXPECT_EQ(pcs.Item(0)->Caption(), "");
}

TEST_F(RecordsTest, RowsWithoutAUsableCaptionAreTracedAndKeepTheirPlace)
{
    // Rows 2 and 4 have no caption: empty as the counter's, so no key of their own.
    table({{"PC1", false}, {nullptr, false}, {"PC3", false}, {nullptr, false}, {"PC5", false}});
    // The sessions belong to workstations 3 and 5, behind the rows without a caption: if a skipped
    // row shifted the numbering, status and bill would turn up on the wrong record.
    recovery(
        "[Status]\r\n3=|3|12/12/2026 9:30:00 AM|12:00:00 AM||||\r\n5=|2|12/12/2026 9:45:00 AM|12:00:00 AM|M5|||\r\n"
        "[5]\r\n1=|P1|Water|0.2|0.6|1||\r\nTotal=0.6\r\n");
    clsPCs& pcs = PCs();
    ASSERT_EQ(pcs.Count(), 5);
    for (qint16 n = 0; n <= 5; ++n)
        EXPECT_EQ(pcs.Item(n)->Index(), n);
    EXPECT_EQ(pcs.Item(3)->Status(), pcInUseNonMember);
    EXPECT_EQ(pcs.Item(5)->Status(), pcInUseMember);
    EXPECT_EQ(pcs.Item(5)->MemberCode(), "M5");
    EXPECT_EQ(pcs.Item(5)->BillingCount(), 1);
    // One trace for each of the two rows without a caption; neither stops the rows after it from
    // loading.
    EXPECT_EQ(errorLog().count("clsPCs.Class_Initialize"), 2);
}

TEST_F(RecordsTest, TheCollectionRefusesADuplicateCaptionAndKeepsNumbersOnRemove)
{
    table({{"PC1", false}, {"PC2", false}, {"PC3", false}});
    clsPCs& pcs = PCs();
    try {
        pcs.Add(2);
        // FAIL() also returns from the test, so the checks below do not run on a collection
        // holding a duplicate.
        FAIL() << "a second record for PC2 was added";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), 457);
    }
    EXPECT_EQ(pcs.Count(), 3);

    // Remove takes a position. The later records move up by one but keep their workstation number,
    // so from here on position 1 holds workstation 2.
    pcs.Remove(1);
    EXPECT_EQ(pcs.Count(), 2);
    EXPECT_EQ(pcs.Item(1)->Caption(), "PC2");
    EXPECT_EQ(pcs.Item(1)->Index(), 2);
    EXPECT_EQ(pcs.Item(1)->ActivePC(), 2);
    // The removed record's caption is free again.
    WorkstationList().setCaption(1, "PC1 old");
    WorkstationList().setCaption(3, "PC1");
    // Uniqueness goes by caption, not by workstation number: workstation 3 already has a record at
    // position 2, yet a second one is accepted under the freed caption and lands at position 3.
    pcs.Add(3);
    EXPECT_EQ(pcs.Item(3)->Caption(), "PC1");

    // Three records make 0 to 3 the valid positions for Item; these two lie just outside.
    for (qint32 bad : {-1, 4}) {
        EXPECT_THROW(pcs.Item(bad), platform::Error);
        EXPECT_THROW(pcs.Remove(bad), platform::Error);
    }
}

TEST_F(RecordsTest, BillLinesLoadAfreshAndChangeInMemoryOnly)
{
    const QByteArray file = "[1]\r\n1=|A|Alpha|1|2|3||\r\n2=|B|Beta|0|1|1||\r\n[2]\r\n1=|C|Gamma|0|4|1||\r\n";
    recovery(file);
    clsPC pc;
    // Giving the record its number is what loads the bill from that section of the file; no table
    // row or collection is needed.
    pc.setActivePC(1);
    ASSERT_EQ(pc.BillingCount(), 2);
    const auto added = pc.NewBilling("0000", "COMPUTER USAGE", Currency(), money("3.2"), 1);
    EXPECT_EQ(pc.BillingCount(), 3);
    EXPECT_EQ(pc.PurchasedItem(3), added);
    // An empty code makes a blank line: the description, price and unit passed along are dropped.
    const auto blank = pc.NewBilling("", "ignored", money("9"), money("9"), 9);
    EXPECT_EQ(blank->Description(), "");
    EXPECT_EQ(blank->SellingPrice(), Currency());
    EXPECT_EQ(blank->Unit(), 0);
    pc.RemoveBilling(1);
    EXPECT_EQ(pc.PurchasedItem(1)->Code(), "B");
    EXPECT_THROW(pc.PurchasedItem(4), platform::Error);
    EXPECT_THROW(pc.RemoveBilling(0), platform::Error);
    EXPECT_EQ(folder.read("Data/Recovery.log"), file); // the record never writes the file

    // The number is the one it already has, and the bill is still read again.
    pc.setActivePC(1); // lines held in memory are dropped
    EXPECT_EQ(pc.BillingCount(), 2);
    pc.setActivePC(2);
    ASSERT_EQ(pc.BillingCount(), 1);
    EXPECT_EQ(pc.PurchasedItem(1)->Code(), "C");
}

TEST_F(RecordsTest, TimeUsedCountsMinuteBoundariesCrossed)
{
    struct Case {
        Date start, now;
        qint32 minutes, hours, rest;
    };
    // Seconds count only through the minute they fall in: 10:00:59 to 10:01:00 is one minute,
    // 10:00:00 to 10:00:59 none. Past midnight, 23:50 to 1:05 gives 75, split into 1 hour and 15
    // minutes. A start after now gives negative values.
    const Case cases[] = {
        {Date::fromDate(2026, 12, 12, 10, 0, 0), Date::fromDate(2026, 12, 12, 10, 59, 59), 59, 0, 59},
        {Date::fromDate(2026, 12, 12, 10, 0, 0), Date::fromDate(2026, 12, 12, 11, 0, 0), 60, 1, 0},
        {Date::fromDate(2026, 12, 12, 10, 0, 59), Date::fromDate(2026, 12, 12, 10, 1, 0), 1, 0, 1},
        {Date::fromDate(2026, 12, 12, 10, 0, 0), Date::fromDate(2026, 12, 12, 10, 0, 59), 0, 0, 0},
        {Date::fromDate(2026, 12, 12, 23, 50, 30), Date::fromDate(2026, 12, 13, 1, 5, 10), 75, 1, 15},
        {Date::fromDate(2026, 12, 12, 11, 0, 0), Date::fromDate(2026, 12, 12, 10, 0, 0), -60, -1, 0},
    };
    clsPC pc;
    for (const Case& c : cases) {
        pc.setStartTime(c.start);
        clock.set(c.now);
        EXPECT_EQ(pc.TotalTime(), c.minutes) << c.minutes;
        EXPECT_EQ(pc.TotalHour(), c.hours) << c.minutes;
        EXPECT_EQ(pc.TotalMinute(), c.rest) << c.minutes;
    }
}

TEST_F(RecordsTest, TheUsageChargeFollowsTheNormalRateOfThePolicyInForce)
{
    rates("|$3.00|$2.00|");
    const Date ten = Date::fromDate(2026, 12, 12, 10, 0, 0);
    struct Case {
        Date start;
        Date now;
        // A plain number, so that the table can also hold 0 and 3, which stand for neither kind of
        // customer.
        qint32 membership;
        const char* charge;
    };
    // The charge is whole minutes times the hourly rate over 60, rounded to one decimal: 65 x 3 /
    // 60 = 3.25 becomes 3.2, and 65 x 2 / 60 becomes 2.2.
    const Case cases[] = {
        {ten, ten.addMinutes(65), mbNonMember, "3.2"}, // 3.25: the tie goes to the even digit
        {ten, ten.addMinutes(75), mbNonMember, "3.8"}, // 3.75
        {ten, ten.addMinutes(65), mbMember, "2.2"},    // 2.1666...
        {ten, ten.addMinutes(120), mbMember, "4"},
        {ten.addSeconds(59), ten.addSeconds(180), mbMember, "0.1"}, // seconds ignored: 3 minutes
        {ten, ten.addSeconds(59), mbNonMember, "0"},
        {Date::fromDate(2026, 12, 12, 23, 30, 0), Date::fromDate(2026, 12, 13, 0, 30, 0), mbNonMember, "3"},
        {ten.addMinutes(60), ten, mbNonMember, "-3"}, // a start after now
        {ten, ten.addMinutes(65), 0, "0"},            // neither member nor non-member
        {ten, ten.addMinutes(65), 3, "0"},
    };
    clsPC pc;
    pc.setMembership(mbMember); // the kind passed in decides, not the record's
    for (const Case& c : cases) {
        pc.setStartTime(c.start);
        clock.set(c.now);
        EXPECT_EQ(pc.TotalUsage(MembershipEnum(c.membership)), money(c.charge)) << c.charge;
    }
    // The end time does not end the period: the charge runs to the moment of the call.
    pc.setStartTime(ten);
    pc.setEndTime(ten.addMinutes(10));
    clock.set(ten.addMinutes(90));
    // 90 minutes at 3 an hour make 4.5; stopping at the end time would give 10 minutes and 0.5.
    EXPECT_EQ(pc.TotalUsage(mbNonMember), money("4.5"));
}

TEST_F(RecordsTest, AMissingOrEmptyRateIsNoChargeAndTextThatIsNoNumberFails)
{
    clsPC pc;
    pc.setStartTime(clock.now());
    // A full hour makes the charge equal to the hourly rate.
    clock.advanceMinutes(60);
    for (const char* normal : {"|||", "", "|$3.00||"}) {
        // The same record sees each new text, so the rate is read at the time of the call and not
        // kept from an earlier one. In the last text only the member rate is empty, and the
        // non-member rate does not stand in for it.
        rates(normal);
        EXPECT_EQ(pc.TotalUsage(mbMember), Currency()) << normal;
    }
    rates("|$3.00|lots|");
    try {
        pc.TotalUsage(mbMember);
        FAIL() << "a rate that is no number was charged";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), platform::ErrNo::TypeMismatch);
    }
    // Only the rate asked for is converted, so the unreadable member rate does not disturb a
    // non-member's charge.
    EXPECT_EQ(pc.TotalUsage(mbNonMember), money("3"));
}

TEST_F(RecordsTest, AMovedRecordIsChargedFromItsOwnStartTime)
{
    table({{"PC1", false}, {"PC2", false}});
    recovery(
        "[Status]\r\n1=|3|12/12/2026 8:00:00 AM|12:00:00 AM||||\r\n2=|3|12/12/2026 9:30:00 AM|12:00:00 AM||||\r\n");
    rates("|$3.00|$2.00|");
    // Workstation 2 moves to position 1. From its own start at 9:30 it owes 30 x 3 / 60 = 1.5; the
    // start of workstation 1, at 8:00, would give 6.
    PCs().Remove(1);
    const auto moved = PCs().Item(1);
    ASSERT_EQ(moved->Caption(), "PC2");
    EXPECT_EQ(moved->TotalTime(), 30);
    EXPECT_EQ(moved->TotalUsage(mbNonMember), money("1.5"));
}

TEST_F(RecordsTest, ReleasedRecordsAreRebuiltFromTheFilesAtTheNextUse)
{
    table({{"PC1", false}});
    PCs().Item(1)->setStatus(pcInUseNonMember); // in memory only
    PCs().Item(1)->NewBilling("0000", "COMPUTER USAGE", Currency(), money("1"), 1);
    // Goes to the recovery file and not to the record, so file and memory now disagree about the
    // status.
    clsRecovery().setRecoveryStatus(1, pcInUseMember);
    ReleasePCs();
    // The rebuild takes the file's status over the one set in memory, and the bill line is gone
    // because NewBilling had not written it to the file.
    EXPECT_EQ(PCs().Item(1)->Status(), pcInUseMember);
    EXPECT_EQ(PCs().Item(1)->BillingCount(), 0);
}

TEST_F(RecordsTest, TheSelectionIsOneBased)
{
    SelectedPC().assign({4, 2, 5});
    EXPECT_EQ(SelectedPC().UBound(), 3);
    EXPECT_EQ(SelectedPC()(1), 4);
    // The call operator gives access to the element itself, so a selection can be changed in
    // place.
    SelectedPC()(1) = 0; // the cashier's counter sale
    EXPECT_EQ(SelectedPC()(1), 0);
    // With three entries the valid indexes are 1 to 3; 0 and 4 are the nearest ones outside, and
    // both throw.
    EXPECT_THROW(SelectedPC()(0), platform::Error);
    EXPECT_THROW(SelectedPC()(4), platform::Error);
}
