// Removing a configured workstation while sessions and bills run on the others: the recovery file, the table and
// the records agree afterwards, before the restart and after it, a removal that cannot be written changes nothing,
// and a workstation in use is not removed.
#include "server/admin/WorkstationRemoval.h"

#include "server/foundation/ProgramPaths.h"
#include "server/monitor/clsPCs.h"
#include "server/monitor/clsRecovery.h"
#include "server/monitor/clsWorkstation.h"

#include "common/clsError.h"
#include "platform/runtime/Regional.h"
#include "tests/support/FakeClock.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/server/DataFolder.h"

#include "platform/runtime/StopPoint.h"
#include "tests/support/server/CashierChild.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace marlbeck;
using platform::Date;

namespace {

class Removal : public ::testing::Test {
protected:
    testing_support::DataFolder folder;
    testing_support::FakeClock clock{Date::fromDate(2026, 12, 12, 10, 0, 0)};
    testing_support::ScriptedPrompts prompts;

    void SetUp() override
    {
        platform::Regional::setCurrent(platform::Regional::enUS());
        ReleasePCs();
        ReleaseWorkstationList();
        common::ReleaseErrorHandler();
        setErrorLogPath(folder.dataPath() + "Error.log");
        common::ErrorHandler().setTraceMode(common::LogOnly);
        for (qint16 id = 1; id <= 5; ++id)
            folder.exec("INSERT INTO [SETTING Workstation] ([ID],[Caption],[MachineName],[MachineIP],[Policy],"
                        "[MarkAsDamaged]) VALUES (?,?,?,?,?,?)",
                        {id, QStringLiteral("PC%1").arg(id), QStringLiteral("HOST%1").arg(id),
                         QStringLiteral("10.0.0.%1").arg(id), "Default", false});
        // Sessions and bills on PCs 3 and 4; PC 2 free, left unlocked by the operator; PCs 1 and 5 free.
        folder.write("Data/Recovery.log", "[Status]\r\n"
                                          "1=\r\n"
                                          "2=||||||unlock|\r\n"
                                          "3=|3|12/12/2026 9:10:00 AM|12:00:00 AM||0||\r\n"
                                          "4=|2|12/12/2026 9:20:00 AM|12:00:00 AM|M-4|0||\r\n"
                                          "[3]\r\n1=|P3|Three|0.1|2|1||\r\n2=|P33|Three more|0.1|3|1||\r\n"
                                          "Total=5\r\n"
                                          "[4]\r\n1=|P4|Four|0.1|4|1||\r\nTotal=4\r\n");
    }
    void TearDown() override
    {
        ReleasePCs();
        ReleaseWorkstationList();
        common::ReleaseErrorHandler();
    }

    QString recoveryPath() const { return folder.dataPath() + "Recovery.log"; }
    // The file as its readers see it: every workstation's [Status] line and section, and a removal's mark.
    static QStringList heldKeys()
    {
        const clsRecovery::WorkstationKeys keys = clsRecovery().ReadWorkstations(1, 5);
        QStringList held;
        for (qsizetype i = 0; i < keys.Status.size(); ++i) {
            held << QStringLiteral("%1 %2").arg(i + 1).arg(keys.Status[i].value_or(QStringLiteral("(none)")));
            for (const auto& [key, value] : keys.Sections[i])
                held << QStringLiteral("%1/%2=%3").arg(i + 1).arg(key, value);
        }
        if (clsRecovery().RemovalMark())
            held << QStringLiteral("removal");
        return held;
    }
    QByteArray recoveryFile() const { return folder.read("Data/Recovery.log"); }
    QString errorLog() const { return QString::fromLatin1(folder.read("Data/Error.log")); }

    // Caption, member code and bill codes of a record, so that a session is seen with the workstation it is on.
    static QString sessionOf(const clsPC& pc)
    {
        QStringList codes;
        for (qint32 i = 1; i <= pc.BillingCount(); ++i)
            codes << pc.PurchasedItem(i)->Code();
        return QStringLiteral("%1 %2 %3 [%4]")
            .arg(pc.Caption(), QString::number(int(pc.Status())), pc.MemberCode(), codes.join(','));
    }

public:
    static QStringList sessionsNow() { return sessions(); }

protected:
    static QStringList sessions()
    {
        QStringList all;
        for (qint32 n = 1; n <= PCs().Count(); ++n)
            all << sessionOf(*PCs().Item(n));
        return all;
    }
};

} // namespace

TEST_F(Removal, TheLaterSessionsAndBillsMoveDownWithTheirWorkstationsBeforeAndAfterTheRestart)
{
    const QStringList before = sessions();
    const QString pc3 = before[2], pc4 = before[3];
    // PC 3 has a settlement under way (marked after the start, which settles what it finds).
    ASSERT_TRUE(clsRecovery().setSettlementMark(3, "tok3", 2));
    ASSERT_TRUE(pc3.contains("P3,P33")) << pc3.toStdString();

    ASSERT_EQ(RemoveConfiguredWorkstation(2), RemovalResult::Removed);

    // Records: PC 3 and PC 4 are now numbers 2 and 3, under their own numbers with their own bills.
    ASSERT_EQ(PCs().Count(), 4);
    EXPECT_EQ(sessions(), QStringList({before[0], pc3, pc4, before[4]}));
    for (qint16 n = 1; n <= 4; ++n) {
        EXPECT_EQ(PCs().Item(n)->Index(), n);
        EXPECT_EQ(PCs().Item(n)->ActivePC(), n);
    }
    // Table: the same captions at the same numbers.
    ASSERT_EQ(WorkstationList().Count(), 4);
    EXPECT_EQ(WorkstationList().Caption(2), "PC3");
    EXPECT_EQ(WorkstationList().Caption(3), "PC4");
    // File: the lines and sections moved, the settlement mark with its section; the last is left empty.
    clsRecovery rec;
    EXPECT_EQ(rec.RecoveryMemberCode(3), "M-4");
    EXPECT_EQ(rec.Code(2, 2), "P33");
    ASSERT_TRUE(rec.SettlementMark(2).has_value());
    EXPECT_EQ(rec.SettlementMark(2)->Token, "tok3");
    EXPECT_FALSE(rec.SettlementMark(3).has_value());
    EXPECT_EQ(rec.RecoveryStatus(4), PCStatus(0));
    EXPECT_TRUE(rec.Billings(4).empty());
    EXPECT_EQ(rec.RecoveryStatus(5), PCStatus(0));

    // A bill line added on the workstation that was PC 3, before the restart, is written under its new number.
    const qint16 moved = PCs().Item(2)->Index();
    ASSERT_TRUE(rec.setCode(moved, 3, "P333"));
    ASSERT_TRUE(rec.setDescription(moved, 3, "Added after the removal"));
    ASSERT_TRUE(rec.setCostPrice(moved, 3, *platform::Currency::fromDecimal("0.1")));
    ASSERT_TRUE(rec.setSellingPrice(moved, 3, *platform::Currency::fromDecimal("1")));
    ASSERT_TRUE(rec.setUnit(moved, 3, 1));

    // The restart: every session and bill comes back on its own caption.
    ReleasePCs();
    ReleaseWorkstationList();
    ASSERT_EQ(PCs().Count(), 4);
    EXPECT_EQ(sessionOf(*PCs().Item(2)), QString(pc3).replace("P3,P33", "P3,P33,P333"));
    EXPECT_EQ(sessionOf(*PCs().Item(3)), pc4);

    // A workstation added afterwards starts empty.
    WorkstationList().Add("PC6", "HOST6", "10.0.0.6", "Default");
    PCs().Add(WorkstationList().Count());
    EXPECT_EQ(sessionOf(*PCs().Item(5)), "PC6 0  []");
    EXPECT_FALSE(rec.SettlementMark(5).has_value());
    EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

namespace {
void removeAndKeepTheOthers(qint16 removed, const QStringList& before)
{
    QStringList expected = before;
    expected.removeAt(removed - 1);
    ASSERT_EQ(RemoveConfiguredWorkstation(removed), RemovalResult::Removed);
    EXPECT_EQ(Removal::sessionsNow(), expected);
    ReleasePCs();
    ReleaseWorkstationList();
    EXPECT_EQ(Removal::sessionsNow(), expected);
}
} // namespace

TEST_F(Removal, RemovingTheFirstKeepsEveryOtherSession)
{
    removeAndKeepTheOthers(1, sessions());
}

TEST_F(Removal, RemovingTheLastKeepsEveryOtherSession)
{
    removeAndKeepTheOthers(5, sessions());
}

// A workstation in use keeps its place: a session running on it (in the record, or in the file under the damaged
// mark) or goods billed to it would go with it unpaid. Nothing changes.
TEST_F(Removal, AWorkstationInUseIsNotRemoved)
{
    folder.exec("UPDATE [SETTING Workstation] SET [MarkAsDamaged] = ? WHERE [ID] = 3", {true});
    ASSERT_TRUE(clsRecovery().setCode(5, 1, "P5"));
    ASSERT_TRUE(clsRecovery().setDescription(5, 1, "Billed while damaged"));
    ASSERT_TRUE(clsRecovery().setUnit(5, 1, 1));
    ReleasePCs();
    const QStringList before = sessions();
    const QByteArray file = recoveryFile();
    for (const qint16 n : {qint16(3), qint16(4), qint16(5)}) {
        EXPECT_EQ(RemoveConfiguredWorkstation(n), RemovalResult::InUse) << n;
        EXPECT_EQ(recoveryFile(), file) << n;
        EXPECT_EQ(sessions(), before) << n;
        EXPECT_EQ(WorkstationList().Count(), 5) << n;
    }
    EXPECT_EQ(RemovalFailureText(RemovalResult::InUse),
              "The PC could not be removed while it is in use: log its session out and settle its bill first. "
              "Nothing has changed.");
}

TEST_F(Removal, ARemovalTheFileRefusesChangesNothing)
{
    const QStringList before = sessions();
    const QByteArray file = recoveryFile();
    QFile::setPermissions(recoveryPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const RemovalResult result = RemoveConfiguredWorkstation(2);
    QFile::setPermissions(recoveryPath(), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(result, RemovalResult::FileRefused);
    EXPECT_EQ(recoveryFile(), file);
    EXPECT_EQ(sessions(), before);
    EXPECT_EQ(WorkstationList().Count(), 5);
    EXPECT_FALSE(RemovalFailureText(result).isEmpty());
}

TEST_F(Removal, ANumberOutsideTheListRemovesNothing)
{
    ASSERT_EQ(PCs().Count(), 5);
    const QByteArray file = recoveryFile();
    for (const qint16 n : {qint16(0), qint16(6), qint16(-1)})
        EXPECT_EQ(RemoveConfiguredWorkstation(n), RemovalResult::NoSuchPC) << n;
    EXPECT_EQ(recoveryFile(), file);
    EXPECT_EQ(PCs().Count(), 5);
}

TEST_F(Removal, ADeletionTheTableRefusesPutsTheFileBackInEveryTraceMode)
{
    const QStringList before = sessions();
    const QStringList held = heldKeys();
    folder.exec("CREATE TRIGGER keep_workstations BEFORE DELETE ON [SETTING Workstation] "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    for (const auto mode : {common::LogOnly, common::LogAndShow, common::ReRaise}) {
        SCOPED_TRACE(mode);
        common::ErrorHandler().setTraceMode(mode);
        if (mode == common::ReRaise) // the error goes on to the caller, after the file is back
            EXPECT_THROW(RemoveConfiguredWorkstation(2), platform::Error);
        else
            EXPECT_EQ(RemoveConfiguredWorkstation(2), RemovalResult::TableRefused);
        EXPECT_EQ(heldKeys(), held);
        EXPECT_EQ(sessions(), before);
        EXPECT_EQ(WorkstationList().Count(), 5);
    }
}

namespace {

// A removal stopped at each step between its writes, as a crash of the server stops it (the child program removes
// PC 2 on the folder): the server started again has every session on its own workstation, with its bill.
class RemovalCrash : public Removal, public ::testing::WithParamInterface<const char*> {
protected:
    int runChild(const QString& step) const
    {
        return testing_support::runCashierChild({folder.dataPath(), QStringLiteral("remove"), QStringLiteral("2")},
                                                step);
    }
    void restart()
    {
        ReleasePCs();
        ReleaseWorkstationList();
    }
};

TEST_P(RemovalCrash, TheNextStartFinishesTheRemovalWithEverySessionOnItsOwnWorkstation)
{
    const QString step = QString::fromLatin1(GetParam());
    QStringList expected = sessions();
    expected.removeAt(1);
    restart();
    ASSERT_EQ(runChild(step), step.isEmpty() ? 0 : platform::StoppedExitCode);

    restart();
    EXPECT_EQ(sessions(), expected);
    EXPECT_EQ(WorkstationList().Count(), 4);
    EXPECT_FALSE(clsRecovery().RemovalMark().has_value());
    EXPECT_FALSE(recoveryFile().contains("Removal"));
    EXPECT_TRUE(PCs().TakeStartReport().isEmpty());
    const QStringList report = PCs().TakeRemovalReport();
    if (step == "removal.file" || step == "removal.table")
        EXPECT_EQ(report, QStringList{"PC2: its removal, cut short by the stop of the server, was finished."});
    else
        EXPECT_TRUE(report.isEmpty()) << report.join(" / ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Steps, RemovalCrash, ::testing::Values("removal.file", "removal.table", "removal.mark", ""));

// Undone, the removal changes nothing: every workstation has its keys back as they were, the removed one's own
// included (here the operator's unlock of a free workstation).
TEST_F(RemovalCrash, ATableThatRefusesTheRowAtTheNextStartGetsTheMoveUndoneWithNothingLost)
{
    const QStringList expected = sessions();
    const QStringList held = heldKeys();
    restart();
    ASSERT_EQ(runChild("removal.file"), platform::StoppedExitCode);
    folder.exec("CREATE TRIGGER keep_workstations BEFORE DELETE ON [SETTING Workstation] "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");

    restart();
    EXPECT_EQ(sessions(), expected);
    EXPECT_FALSE(PCs().Item(2)->Locked());
    EXPECT_EQ(heldKeys(), held);
    EXPECT_EQ(WorkstationList().Count(), 5);
    EXPECT_EQ(PCs().TakeRemovalReport(),
              QStringList{"PC2: its removal, cut short by the stop of the server, could not be finished and was "
                          "undone."});
}

// A removal's mark left by a server that kept no keys with it: the undo puts the removed workstation back empty and
// says so.
TEST_F(RemovalCrash, AMarkWithoutKeysIsUndoneWithTheRemovedWorkstationEmpty)
{
    QStringList expected = sessions();
    folder.write("Data/Recovery.log", "[Status]\r\n"
                                      "1=\r\n"
                                      "2=|3|12/12/2026 9:10:00 AM|12:00:00 AM||0||\r\n"
                                      "3=|2|12/12/2026 9:20:00 AM|12:00:00 AM|M-4|0||\r\n"
                                      "4=\r\n5=\r\nRemoval=2|5|PC2\r\n"
                                      "[2]\r\n1=|P3|Three|0.1|2|1||\r\n2=|P33|Three more|0.1|3|1||\r\n"
                                      "Total=5\r\n"
                                      "[3]\r\n1=|P4|Four|0.1|4|1||\r\nTotal=4\r\n");
    folder.exec("CREATE TRIGGER keep_workstations BEFORE DELETE ON [SETTING Workstation] "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    restart();
    EXPECT_EQ(sessions(), expected);
    EXPECT_TRUE(PCs().Item(2)->Locked());
    EXPECT_EQ(PCs().TakeRemovalReport(),
              QStringList{"PC2: its removal, cut short by the stop of the server, could not be finished and was "
                          "undone; its session was not kept."});
}

} // namespace
