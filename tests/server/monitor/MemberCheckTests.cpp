// The member check of a session's opening: the first row in the table's order whose ID equals the typed one in
// upper case, as a walk over every row would find it, and the expiry in calendar days.
#include "server/monitor/MemberCheck.h"

#include "platform/runtime/Text.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/server/DataFolder.h"

#include <gtest/gtest.h>

using namespace marlbeck;
using platform::Date;
using platform::Variant;

namespace {

class MemberCheck : public ::testing::Test {
protected:
    void member(const QString& id, const Variant& expiry)
    {
        data.exec("INSERT INTO Membership (MemberID, MemberName, ExpiredDate) VALUES (?, ?, ?)",
                  {id, QString("row %1").arg(++rows), expiry});
    }
    // The row's name, which tells its place in the table.
    QString found(const QString& typed) const
    {
        const std::optional<MemberRow> row = FindMember(typed);
        if (!row)
            return "none";
        return data.scalar("SELECT MemberName FROM Membership WHERE MemberID = ? COLLATE BINARY", {row->MemberID})
            .toString();
    }

    testing_support::DataFolder data;
    int rows = 0;
};

} // namespace

TEST_F(MemberCheck, TheFirstRowWhoseIDMatchesInUpperCase)
{
    member("m-01", Date::fromDate(2026, 12, 31));
    member("M-02", Variant::null());
    member(QString::fromUtf8("é-7"), Date::fromDate(2027, 1, 1));
    member(QString::fromUtf8("É-7"), Date::fromDate(2027, 1, 1)); // the table's own comparison keeps both
    member("M-10", Date::fromDate(2026, 1, 1));
    data.exec("INSERT INTO Membership (MemberName) VALUES ('no id')");

    EXPECT_EQ(found("M-01"), "row 1");
    EXPECT_EQ(found("m-02"), "row 2");
    EXPECT_EQ(found(QString::fromUtf8("É-7")), "row 3");
    EXPECT_EQ(found(QString::fromUtf8("é-7")), "row 3");
    EXPECT_EQ(found("M-01 "), "none"); // nothing is trimmed
    EXPECT_EQ(found("M-1"), "none");
    EXPECT_EQ(found("%"), "none");
    EXPECT_EQ(found(""), "none"); // a row without an ID matches nothing

    const std::optional<MemberRow> row = FindMember("M-02");
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->MemberID, "M-02");
    EXPECT_TRUE(row->ExpiredDate.isNull());
}

TEST(MembershipValidity, RunsThroughItsExpiryDay)
{
    const Date today = Date::fromDate(2026, 12, 12, 15, 30, 0);
    EXPECT_TRUE(MembershipValid(Date::fromDate(2026, 12, 12), today));
    EXPECT_TRUE(MembershipValid(Date::fromDate(2027, 1, 1), today));
    EXPECT_FALSE(MembershipValid(Date::fromDate(2026, 12, 11, 23, 59, 0), today));
    EXPECT_FALSE(MembershipValid(Variant::null(), today));
    EXPECT_FALSE(MembershipValid(Variant(), today));
}
