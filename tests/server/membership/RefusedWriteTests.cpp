// A new member and a renewal that the disk refuses: told, nothing of them stored, and the same Enter goes through once
// the space is back.
#include "tests/server/membership/RegisterFixture.h"

#include "tests/support/FileSizeLimit.h"

using namespace marlbeck;
using namespace member_tests;
using platform::RecordEditing;

namespace {

class RefusedMemberWrite : public RegisterFixture {
protected:
    // No file may grow: the database's journal takes no page, as on a full disk.
    static std::unique_ptr<testing_support::FileSizeLimit> fullDisk()
    {
        return std::make_unique<testing_support::FileSizeLimit>(512);
    }
};

TEST_F(RefusedMemberWrite, ANewMemberRefusedByAFullDiskIsToldAndTheSameEnterStoresItOnceTheSpaceIsBack)
{
    setLastValue("M0003");
    setOption("NewMemberFee", "6");
    frmMembership& w = openRegister();
    click(w.cmdNew);
    type(w.txtName, "Dee");
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        prompts.clear();
        {
            const auto fault = fullDisk();
            click(w.cmdEnter);
        }
        EXPECT_EQ(messages(), QStringList{"Update: Can not update database ! "});
        EXPECT_TRUE(RecordEditing().AddingRecord());
        EXPECT_EQ(count("SELECT COUNT(*) FROM Membership WHERE MemberID = 'M0004'"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM [Profit Member]"), 0);
        EXPECT_EQ(lastValue(), "M0003");
    }

    prompts.clear();
    click(w.cmdEnter);
    EXPECT_FALSE(RecordEditing().pending()) << errorLog().toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Membership WHERE MemberID = 'M0004'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM [Profit Member] WHERE Membercode = 'M0004' AND Type = 0"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM [Profit Member]"), 1);
    EXPECT_EQ(lastValue(), "M0004");
    EXPECT_FALSE(errorLog().contains("already running")) << errorLog().toStdString();
}

TEST_F(RefusedMemberWrite, ARenewalRefusedByAFullDiskIsToldAndTheSameOkStoresItOnceTheSpaceIsBack)
{
    setOption("Duration", "1");
    setOption("DurationUnit", "4");
    setOption("RenewalMemberFee", "3");
    frmMembership& w = openRegister();
    clickRow(w, 1);
    const Variant before = stored("M0001", "ExpiredDate");
    bool renewed = false;
    onRenew = [&](frmMembershipRenew& d) {
        {
            const auto fault = fullDisk();
            d.cmdSave_Click();
        }
        EXPECT_FALSE(d.renewed());
        EXPECT_EQ(messages(), QStringList{"Update: Can not update database ! "});
        EXPECT_EQ(stored("M0001", "ExpiredDate").toDate(), before.toDate());
        EXPECT_EQ(count("SELECT COUNT(*) FROM [Profit Member]"), 0);
        prompts.clear();
        d.cmdSave_Click();
        renewed = d.renewed();
    };
    click(w.cmdRenew);
    EXPECT_TRUE(renewed) << errorLog().toStdString();
    EXPECT_EQ(messages(), QStringList{"Member: Membership extended successfully !"});
    EXPECT_EQ(stored("M0001", "ExpiredDate").toDate(), Date::fromDate(2027, 12, 12));
    EXPECT_EQ(count("SELECT COUNT(*) FROM [Profit Member] WHERE Membercode = 'M0001' AND Type = 1"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM [Profit Member]"), 1);
}

} // namespace
