// A new member and a renewal stopped at each step between their writes, as a crash of the server stops them: the
// child program runs the register on the test's data folder up to the step, and the server started again on the
// files it left shows the member with its fee or neither, and proposes no ID that is stored.
#include "tests/server/membership/RegisterFixture.h"

#include "platform/runtime/StopPoint.h"
#include "tests/support/server/CashierChild.h"

#include <QCoreApplication>
#include <QProcess>

using namespace marlbeck;
using namespace member_tests;

namespace {

class MemberCrash : public RegisterFixture {
protected:
    // The child program on the data folder, stopped where `step` says; its exit code.
    int runChild(const QString& work, const QString& step) const
    {
        return testing_support::runCashierChild({data.dataPath(), QStringLiteral("member"), work}, step);
    }
    qint64 feeRows(const QString& id, int type) const
    {
        return data.scalar("SELECT COUNT(*) FROM [Profit Member] WHERE Membercode = ? AND Type = ?", {id, type})
            .toLong();
    }
};

// A step and whether the change is stored when the server stops there ("" runs to the end).
struct CrashStep {
    const char* step;
    bool stored;
};

class NewMemberCrash : public MemberCrash, public ::testing::WithParamInterface<CrashStep> {};

TEST_P(NewMemberCrash, TheMemberIsStoredWithItsFeeOrNotAtAllAndItsIDIsNeverProposedAgain)
{
    const CrashStep c = GetParam();
    setLastValue("M0003");
    setOption("NewMemberFee", "6");
    ASSERT_EQ(runChild("new", c.step), *c.step ? platform::StoppedExitCode : 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Membership WHERE MemberID = 'M0004'"), c.stored ? 1 : 0);
    EXPECT_EQ(feeRows("M0004", 0), c.stored ? 1 : 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM [Profit Member]"), c.stored ? 1 : 0);

    // The server started again proposes the next ID after the last one stored: never one a member has, and none
    // skipped.
    frmMembership& w = openRegister();
    click(w.cmdNew);
    EXPECT_EQ(w.txtMemberID->text(), c.stored ? "M0005" : "M0004");
}

INSTANTIATE_TEST_SUITE_P(Steps, NewMemberCrash,
                         ::testing::Values(CrashStep{"member.new.fee", false}, CrashStep{"member.new.saved", false},
                                           CrashStep{"member.new.commit", true}, CrashStep{"member.new.lastid", true},
                                           CrashStep{"", true}));

class RenewalCrash : public MemberCrash, public ::testing::WithParamInterface<CrashStep> {};

TEST_P(RenewalCrash, TheNewExpiryIsStoredWithItsFeeOrNotAtAll)
{
    const CrashStep c = GetParam();
    setOption("RenewalMemberFee", "3");
    setOption("Duration", "1");
    setOption("DurationUnit", "4");
    const Variant before = stored("M0001", "ExpiredDate");
    ASSERT_EQ(runChild("renew", c.step), *c.step ? platform::StoppedExitCode : 0);
    EXPECT_EQ(stored("M0001", "ExpiredDate").toDate() != before.toDate(), c.stored);
    EXPECT_EQ(feeRows("M0001", 1), c.stored ? 1 : 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM [Profit Member]"), c.stored ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Steps, RenewalCrash,
                         ::testing::Values(CrashStep{"member.renew.fee", false}, CrashStep{"member.renew.saved", false},
                                           CrashStep{"member.renew.commit", true}, CrashStep{"", true}));

} // namespace
