// The register's rules without a window: numbering, expiry colours, renewal proposals and the typed options.
#include "platform/runtime/Error.h"
#include "platform/runtime/Regional.h"
#include "server/membership/MemberRules.h"

#include <gtest/gtest.h>

using namespace marlbeck;
using platform::Date;
using platform::Regional;
using platform::Variant;

TEST(MemberNumbering, TheDigitRunAdvancesWithItsWidthAndNoDigitsProposeNothing)
{
    // The number goes up by one and is padded to its old width, with the text around it kept:
    // M0099 gives 99 + 1 = 100, written as 0100, and A12B keeps its B. When the width is used up
    // it grows, as 999 becomes 1000.
    const std::pair<const char*, const char*> cases[] = {{"", ""},           {"ABC", ""},    {"M0099", "M0100"},
                                                         {"M0999", "M1000"}, {"M7", "M8"},   {"A12B", "A13B"},
                                                         {"X7", "X8"},       {"999", "1000"}};
    for (const auto& [last, next] : cases)
        EXPECT_EQ(NextMemberID(QString::fromLatin1(last)), QString::fromLatin1(next)) << last;
    // A run that is not a number is an error for the caller to trace.
    EXPECT_THROW(NextMemberID(QStringLiteral("A1-2")), platform::Error);
}

TEST(MemberExpiry, TodayIsGreenYesterdayDarkRedAndNoDateNeither)
{
    // Typed dates are read by the current regional setting, so it is fixed first: here 12/11/2026
    // is 11 December, the day before.
    Regional::setCurrent(Regional::enUS());
    // The afternoon time shows that only the date counts, as 12/12/2026 carries no time and is
    // still active.
    const Date today = Date::fromDate(2026, 12, 12, 15, 30, 0);
    EXPECT_EQ(ExpiryColour(today, "12/12/2026"), ActiveColour);
    EXPECT_EQ(ExpiryColour(today, "12/11/2026"), ExpiredColour);
    EXPECT_EQ(ExpiryColour(today, "1/5/2027"), ActiveColour);
    // The colour is optional: a blank or unreadable date gives none, rather than counting as
    // expired.
    EXPECT_FALSE(ExpiryColour(today, ""));
    EXPECT_FALSE(ExpiryColour(today, "soon"));
    // From the stored value: the date part counts, a text is read as typed, null has no colour.
    EXPECT_EQ(StoredExpiryColour(today, Variant(Date::fromDate(2026, 12, 12, 0, 0, 0))), ActiveColour);
    // Less than sixteen hours before `today`, yet expired, because the calendar day has changed.
    EXPECT_EQ(StoredExpiryColour(today, Variant(Date::fromDate(2026, 12, 11, 23, 59, 0))), ExpiredColour);
    EXPECT_EQ(StoredExpiryColour(today, Variant(QStringLiteral("1/5/2027"))), ActiveColour);
    EXPECT_FALSE(StoredExpiryColour(today, Variant::null()));
    EXPECT_FALSE(StoredExpiryColour(today, Variant(QStringLiteral("soon"))));
}

TEST(MemberRenewal, MonthsAndYearsClampToTheMonthEndAndAnUnknownUnitProposesNothing)
{
    struct Case {
        Date old;
        int duration, unit;
        Date expected;
    };
    // The unit picks the step: 1 adds days, 2 weeks, 3 months and 4 years. Two weeks from 10 March
    // is 14 days, so 24 March; a month from 31 January has no 31st to land on and stops at 28
    // February.
    const Case cases[] = {
        {Date::fromDate(2026, 1, 31), 1, 3, Date::fromDate(2026, 2, 28)},
        {Date::fromDate(2028, 2, 29), 1, 4, Date::fromDate(2029, 2, 28)},
        {Date::fromDate(2026, 3, 10), 2, 2, Date::fromDate(2026, 3, 24)},
        {Date::fromDate(2026, 3, 10), 10, 1, Date::fromDate(2026, 3, 20)},
        {Date::fromDate(2026, 3, 10), 0, 3, Date::fromDate(2026, 3, 10)},
        // Counted from the old date even when that lies a year back: still in the past.
        {Date::fromDate(2025, 11, 1), 1, 3, Date::fromDate(2025, 12, 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RenewedExpiry(c.old, c.duration, c.unit), c.expected) << c.unit << " x" << c.duration;
    // Units 5 and 0 lie just outside 1 to 4 and give no date, not the old one unchanged.
    EXPECT_FALSE(RenewedExpiry(Date::fromDate(2026, 3, 10), 1, 5));
    EXPECT_FALSE(RenewedExpiry(Date::fromDate(2026, 3, 10), 1, 0));
}

TEST(MembershipSettingsInput, FeesAndDurationMustReadAndAnUnknownUnitKeepsTheStoredOne)
{
    Regional::setCurrent(Regional::enUS());
    // The currency sign is accepted in a fee, and the unit's text comes back as the number
    // RenewedExpiry takes, 2 for weeks.
    auto s = ReadMembershipSettings("$12.50", "3", "2", "Week(s)", false);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->newMemberFee, *platform::Currency::fromDecimal("12.5"));
    EXPECT_EQ(s->renewalFee, *platform::Currency::fromDecimal("3"));
    EXPECT_EQ(s->duration, 2);
    EXPECT_EQ(s->durationUnit, 2);
    EXPECT_FALSE(s->enabled);
    // Only the unit is left empty here, the other values still being read, whereas a bad fee or
    // duration below refuses the whole input.
    EXPECT_FALSE(ReadMembershipSettings("5", "3", "2", "Fortnight", true)->durationUnit);
    EXPECT_FALSE(ReadMembershipSettings("abc", "3", "2", "Day(s)", true));
    EXPECT_FALSE(ReadMembershipSettings("5", "3x", "2", "Day(s)", true));
    EXPECT_FALSE(ReadMembershipSettings("5", "3", "two", "Day(s)", true));
    // Reads as a number but is too large for a duration, so it is refused like a text.
    EXPECT_FALSE(ReadMembershipSettings("5", "3", "40000", "Day(s)", true));

    // With a decimal comma, 12,5 is the same fee as $12.50 above.
    Regional::setCurrent(Regional::dayMonthComma());
    s = ReadMembershipSettings("12,5", "0", "1", "Month(s)", true);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->newMemberFee, *platform::Currency::fromDecimal("12.5"));
    EXPECT_EQ(ExpiryColour(Date::fromDate(2026, 12, 12), "11/12/2026"), ExpiredColour);
    // The setting outlives the test, so it is put back for those that run after it.
    Regional::setCurrent(Regional::enUS());
}
