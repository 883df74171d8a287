/*
 * Checks which rows a recordset shows under a filter text, and what happens when that text is
 * refused. The tests set a filter on the five fixture rows and compare the codes left, in Code
 * order. One runs a table of criteria, one feeds in broken ones, and one repeats date and money
 * values under other regional settings.
 */
#include "tests/platform/data/DataFixture.h"

#include "platform/runtime/Regional.h"

using namespace platform;

// The filter doubles as the message printed on a failure. The expected codes must be listed in
// Code order, because the recordset is opened in that order.
struct FilterCase {
    const char* filter;
    QStringList expected;
};

TEST_F(DataFixture, FilterCriteriaWithEveryOperatorDatesAndMoney)
{
    // Some rows sit right on a limit. A1 passes "> 1.2499" because 12500 is above 12499
    // ten-thousandths. E5, at 10:30 on January 15, is greater than #1/15/2026# and not equal to
    // it. D4 has no Qty, so "< 10" leaves it out and only "= Null" finds it.
    const FilterCase cases[] = {
        {"[Code] = 'a1'", {"A1"}},
        {"Code <> 'A1'", {"B2", "C3", "D4", "E5"}},
        {"[Name] LIKE '*apple*'", {"A1", "E5"}},
        {"[Name] LIKE 'apple%'", {"A1", "E5"}},
        {"[Name] LIKE '*pie'", {"C3"}},
        {"[Qty] < 10", {"A1", "C3"}},
        {"[Qty] > '10'", {"B2", "E5"}},
        {"[Qty] <= 5", {"A1", "C3"}},
        {"[Qty] >= 12", {"B2", "E5"}},
        {"[Price] = '1.25'", {"A1", "E5"}},
        {"[Price] > 1.2499", {"A1", "C3", "D4", "E5"}},
        {"[Price] = '$1.25'", {"A1", "E5"}},
        {"[Made] = '1/15/2026'", {"A1"}},
        {"[Made] > #1/15/2026#", {"B2", "E5"}},
        {"[Made] <= #2025-12-31#", {"C3"}},
        {"[Service] = 'True'", {"C3"}},
        {"[Service] = 'False'", {"A1", "B2", "D4", "E5"}},
        {"[Qty] = Null", {"D4"}},
        {"[Made] <> NULL", {"A1", "B2", "C3", "E5"}},
        {"[Qty] > 4 AND [Price] < 2", {"A1", "B2", "E5"}},
        {"([Code] = 'A1' OR [Code] = 'C3') AND [Service] = 'True'", {"C3"}},
        {"[Code] = 'A1' OR [Code] = 'b2'", {"A1", "B2"}},
        {"[Name] = 'O''Brien''s tea'", {"D4"}},
        {"", {"A1", "B2", "C3", "D4", "E5"}},
    };
    auto rs = open();
    // One recordset serves all cases, so each filter has to replace the one before and not narrow
    // it.
    for (const auto& c : cases) {
        rs->setFilter(QString::fromUtf8(c.filter));
        EXPECT_EQ(codes(*rs), c.expected) << c.filter;
        EXPECT_EQ(rs->AbsolutePosition(), c.expected.isEmpty() ? adPosUnknown : 1) << c.filter;
    }
    rs->setFilter(int(adFilterNone));
    EXPECT_EQ(rs->RecordCount(), 5);
}

TEST_F(DataFixture, AFilterThatDoesNotParseChangesNothing)
{
    auto rs = open();
    rs->setFilter(QStringLiteral("[Price] = 1.25"));
    // Standing on E5, the second of the two rows shown, reveals a refused filter that moves back
    // to the first row.
    rs->MoveLast();
    for (const char* bad : {"[Name] = 'O'Brien's tea'", "[Nope] = 1", "[Qty] < 'abc'", "[Code] =", " OR ",
                            "[Code] = 'A1' AND", "[Made] > 'not a date'", "[Qty] LIKE 5"}) {
        EXPECT_ERROR(rs->setFilter(QString::fromUtf8(bad)), DataErr::InvalidArgument);
        EXPECT_EQ(codes(*rs), (QStringList{"A1", "E5"})) << bad;
        EXPECT_EQ(rs->Fields("Code").Value().toString(), "E5") << bad;
        EXPECT_EQ(rs->Filter().toString(), "[Price] = 1.25");
    }
}

TEST_F(DataFixture, FilterValuesFollowTheRegionalSettings)
{
    // The setting is static and would outlive this test, so it is kept here and put back at the
    // end.
    const Regional before = Regional::current();
    Regional::setCurrent(Regional::dayMonthComma());
    auto rs = open();
    rs->setFilter(QStringLiteral("[Made] = '15/01/2026'"));
    EXPECT_EQ(codes(*rs), (QStringList{"A1"}));
    // With a comma as the decimal sign this is 12500 ten-thousandths, the price of A1 and E5.
    rs->setFilter(QStringLiteral("[Price] = '1,25'"));
    EXPECT_EQ(codes(*rs), (QStringList{"A1", "E5"}));
    rs->setFilter(QStringLiteral("[Made] < #1/15/2026#")); // between # the month comes first
    EXPECT_EQ(codes(*rs), (QStringList{"C3"}));
    Regional::setCurrent(before);
}
