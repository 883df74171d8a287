// The search dialog's filter: each column kind with each criterion, both owners, the "ALL" tables, quotes and
// the texts that give no clause.
#include "platform/runtime/Regional.h"
#include "server/pos/SearchFilter.h"

#include <gtest/gtest.h>

using namespace marlbeck;

namespace {

// The expected "ALL" filters name their columns in this order. "Service Type" appears in none of
// them: a yes/no column is searched only when chosen by itself.
const QStringList Catalogue{"Code",       "Description", "Cost Price",   "Selling Price", "Stock",       "Supplier",
                            "Department", "Reminder",    "Created Date", "Updated Date",  "Service Type"};
const QStringList Members{"Member ID", "Name",    "IC No", "Registered Date", "Expired Date", "Street",
                          "Area",      "Poscode", "City",  "State",           "Country"};

// One row of the table: the owner and column chosen, the state of the dialog's inputs, and the
// exact filter expected. An empty filter means that nothing can be searched. The name becomes part
// of the test's name, so it must be unique and made of letters, digits or underscores.
struct Case {
    const char* name;
    SearchOwnerKind owner;
    const char* column;
    const char* text;
    const char* comparison;
    bool similar;
    bool yes;
    const char* filter;
};

// Dates are read and written back in the regional format, so the expected texts hold only under
// en-US. It is set before each case, whatever ran earlier.
class SearchFilterTable : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { platform::Regional::setCurrent(platform::Regional::enUS()); }
};

// Compares the whole filter text, so a change in spacing, brackets or clause order fails as well.
// The column list must belong to the same owner as the row.
TEST_P(SearchFilterTable, BuildsTheFilter)
{
    const Case& c = GetParam();
    SearchCriteria criteria;
    criteria.text = QString::fromUtf8(c.text);
    criteria.comparison = QString::fromLatin1(c.comparison);
    criteria.matchSimilar = c.similar;
    criteria.yesNo = c.yes;
    const QStringList& columns = c.owner == SearchOwnerKind::Catalogue ? Catalogue : Members;
    EXPECT_EQ(SearchFilter(c.owner, columns, QString::fromLatin1(c.column), criteria).toStdString(), c.filter);
}

constexpr auto Cat = SearchOwnerKind::Catalogue;
constexpr auto Mem = SearchOwnerKind::Members;

// Two rules run through the table. The criterion applies to dates and numbers, while a text
// ignores it: "A1" with ">" still gives LIKE. What was typed decides between number and text: "42"
// is compared whole even in Name with the similar box set. In "QuotesCannotEscape" both typed
// quotes are doubled, so the OR stays inside the value, and the typed star meets the added one as
// "**". Rows for other kinds of column pass yes as true, and it leaves no trace in their filters.
const Case Cases[] = {
    // Texts: "LIKE" anywhere, a number compared whole, and the whole value when the box is cleared.
    {"MemberNameLike", Mem, "Name", "smi", "=", true, true, "[Name] LIKE '*smi*'"},
    {"MemberNameNumber", Mem, "Name", "42", "=", true, true, "[Name] = '42'"},
    {"ClearedMeansWhole", Cat, "Description", "cola", "=", false, true, "[Description] = 'cola'"},
    {"TextIgnoresCriterion", Cat, "Code", "A1", ">", true, true, "[Code] LIKE '*A1*'"},
    // The text is only ever a value.
    {"QuoteDoubled", Mem, "Name", "O'Brien", "=", true, true, "[Name] LIKE '*O''Brien*'"},
    {"QuotesCannotEscape", Cat, "Code", "x' OR [Code] LIKE '*", "=", true, true,
     "[Code] LIKE '*x'' OR [Code] LIKE ''**'"},
    {"StarIsAWildcard", Cat, "Description", "*", "=", true, true, "[Description] LIKE '***'"},
    // Dates with each criterion, written back as the short date; no date gives nothing.
    {"DateEqual", Cat, "Created Date", "2026-01-05", "=", true, true, "[Created Date] = '1/5/2026'"},
    {"DateGreater", Mem, "Expired Date", "12/31/2004", ">", true, true, "[Expired Date] > '12/31/2004'"},
    {"DateLess", Cat, "Updated Date", "1/5/2026", "<", true, true, "[Updated Date] < '1/5/2026'"},
    {"NoDate", Cat, "Created Date", "abc", "=", true, true, ""},
    // Yes/no needs no text.
    {"YesNoFalse", Cat, "Service Type", "", "=", true, false, "[Service Type] = 'False'"},
    {"YesNoTrue", Cat, "Service Type", "whatever", "=", true, true, "[Service Type] = 'True'"},
    {"EmptyText", Cat, "Code", "", "=", true, true, ""},
    // "ALL" on the catalogue: date first, then number, then text, only the clauses that exist.
    {"AllCatalogueDate", Cat, "ALL", "1/5/2026", ">", true, true,
     "[Created Date] > '1/5/2026' OR [Updated Date] > '1/5/2026'"},
    {"AllCatalogueNumber", Cat, "ALL", "5", "=", true, true,
     "[Cost Price] = '5' OR [Selling Price] = '5' OR [Stock] = '5' OR [Reminder] = '5'"},
    {"AllCatalogueDecimal", Cat, "ALL", "12.5", "<", true, true,
     "[Cost Price] < '12.5' OR [Selling Price] < '12.5' OR [Stock] < '12.5' OR [Reminder] < '12.5'"},
    {"AllCatalogueText", Cat, "ALL", "cola", "=", true, true,
     "[Code] LIKE '*cola*' OR [Description] LIKE '*cola*' OR [Supplier] LIKE '*cola*' OR [Department] LIKE "
     "'*cola*'"},
    {"AllCatalogueCleared", Cat, "ALL", "cola", "=", false, true,
     "[Code] = 'cola' OR [Description] = 'cola' OR [Supplier] = 'cola' OR [Department] = 'cola'"},
    // "ALL" on the member register.
    {"AllMembersDate", Mem, "ALL", "12/31/2004", "=", true, true,
     "[Registered Date] = '12/31/2004' OR [Expired Date] = '12/31/2004'"},
    {"AllMembersText", Mem, "ALL", "Jo", "=", true, true,
     "[Member ID] LIKE '*Jo*' OR [Name] LIKE '*Jo*' OR [IC No] LIKE '*Jo*' OR [Street] LIKE '*Jo*' OR [Area] LIKE "
     "'*Jo*' OR [Poscode] LIKE '*Jo*' OR [City] LIKE '*Jo*' OR [State] LIKE '*Jo*' OR [Country] LIKE '*Jo*'"},
    {"AllEmpty", Mem, "ALL", "", "=", true, true, ""},
};

// Names each case after its row, so a failure reads "AllCatalogueDate" instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Kinds, SearchFilterTable, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Calls the builder of a single clause directly, with the kind given by the caller. All 300
// characters must reach the filter; the cut to 254 concerns only the text the dialog remembers.
TEST(SearchFilter, ALongTextIsKeptWhole)
{
    SearchCriteria criteria;
    criteria.text = QString(300, u'x');
    EXPECT_EQ(AppendFilter("Name", SearchKind::Text, criteria), "[Name] LIKE '*" + criteria.text + "*'");
}

// The kind depends on the owner as well as on the column: "Created Date" is a date in the
// catalogue but plain text for the members, who have no such column. "Stock" counts as text too,
// because a number is recognised from what is typed and not from the column.
TEST(SearchFilter, KindsOfColumns)
{
    EXPECT_EQ(SearchKindOf(Cat, "ALL"), SearchKind::All);
    EXPECT_EQ(SearchKindOf(Cat, "Updated Date"), SearchKind::Date);
    EXPECT_EQ(SearchKindOf(Cat, "Service Type"), SearchKind::YesNo);
    EXPECT_EQ(SearchKindOf(Cat, "Stock"), SearchKind::Text);
    EXPECT_EQ(SearchKindOf(Mem, "Registered Date"), SearchKind::Date);
    EXPECT_EQ(SearchKindOf(Mem, "Created Date"), SearchKind::Text);
    EXPECT_EQ(SearchKindOf(Mem, "Service Type"), SearchKind::Text);
}

} // namespace
