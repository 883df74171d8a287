// The recordset keeps its rows as the engine stored them and reads values, filters, sorts and finds on them
// directly where it can: these tests hold every such answer to the one the criteria give on the field values.
#include "tests/platform/data/DataFixture.h"

#include "platform/data/CellReader.h"
#include "platform/data/Criteria.h"
#include "platform/data/JetSql.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <numeric>

using namespace platform;

namespace {

// A value with its kind, so that 1, 1.0, "1" and an empty text all read apart.
QString describe(const Variant& v)
{
    // Null is answered before the kind is looked at, so it reads as the bare word and can't be
    // mistaken for an empty text, which gives its kind number, a colon and nothing after it.
    if (v.isNull())
        return QStringLiteral("null");
    // Seventeen significant digits are enough to tell any two doubles apart, so two dates that
    // differ by the smallest step of their serial still read differently.
    if (v.isDate())
        return QStringLiteral("date:%1").arg(v.toDate().serial(), 0, 'g', 17);
    return QStringLiteral("%1:%2").arg(int(v.type())).arg(displayText(v));
}

// One string per row in the order shown. Comparing two such lists therefore checks the number of
// rows, their order and the kind and text of each cell at once.
QStringList rowsShown(Recordset& rs)
{
    QStringList out;
    for (int r = 0; r < rs.RecordCount(); ++r) {
        QStringList cells;
        for (int f = 0; f < rs.fieldCount(); ++f)
            cells << describe(rs.valueAt(r, f));
        out << cells.join(u'|');
    }
    return out;
}

// What filter, sort and find give, worked out from the field values with the criteria's own comparisons.
class Expected {
public:
    // Copies the cells at construction, so it must be built while the recordset has no filter and
    // no sort: every index used later is a row's position in this copy. The recordset itself is
    // held by reference and must outlive the object.
    explicit Expected(Recordset& rs) : m_rs(rs)
    {
        for (int r = 0; r < rs.RecordCount(); ++r) {
            std::vector<Variant> row;
            for (int f = 0; f < rs.fieldCount(); ++f)
                row.push_back(rs.valueAt(r, f));
            m_rows.push_back(row);
        }
    }
    // Only the columns are asked of the live recordset, never its rows, so a filter or sort set
    // later doesn't disturb the lookup. Both functions capture this object and must not be used
    // after it is gone.
    criteria::FieldLookup lookup() const
    {
        return {[this](const QString& n) { return m_rs.fieldIndex(n); },
                [this](int f) { return m_rs.Fields(f).Type(); }};
    }
    // Takes positions in the copied rows and writes them in the same form as rowsShown, so that
    // the two lists can be compared directly.
    QStringList describeRows(const std::vector<int>& order) const
    {
        QStringList out;
        for (int i : order) {
            QStringList cells;
            for (const Variant& v : m_rows[size_t(i)])
                cells << describe(v);
            out << cells.join(u'|');
        }
        return out;
    }
    std::vector<int> filtered(const QString& text) const
    {
        const auto node = criteria::parse(text, lookup());
        std::vector<int> out;
        // Rows are visited in ascending order, so the ones that match keep the order in which they
        // were read, and the recordset's filter has to keep it too.
        for (int i = 0; i < int(m_rows.size()); ++i)
            if (criteria::matches(*node, [&](int f) { return m_rows[size_t(i)][size_t(f)]; }))
                out.push_back(i);
        return out;
    }
    std::vector<int> sorted(const QString& text) const
    {
        const auto keys = criteria::parseSort(text, lookup());
        std::vector<int> out(m_rows.size());
        std::iota(out.begin(), out.end(), 0);
        // The sort is stable from the order read, which settles ties: IDs 13, 14 and 15 all hold
        // Qty 3 and stay in that order when Qty is the only key.
        std::stable_sort(out.begin(), out.end(), [&](int a, int b) {
            for (const auto& [field, descending] : keys) {
                const int c =
                    criteria::compareValues(m_rows[size_t(a)][size_t(field)], m_rows[size_t(b)][size_t(field)]);
                // The first key that differs decides. Descending turns the comparison round and
                // not the finished list, so equal rows keep the order read in both directions:
                // under Qty DESC, IDs 16 and 17, both with 4, still come as 16, 17.
                if (c != 0)
                    return descending ? c > 0 : c < 0;
            }
            return false;
        });
        return out;
    }
    // The 1-based position Find reaches from the first (forward) or last (backward) row.
    qint32 found(const QString& text, SearchDirectionEnum direction) const
    {
        const auto node = criteria::parse(text, lookup(), true);
        const int n = int(m_rows.size());
        for (int k = 0; k < n; ++k) {
            // Backward starts at the last row: with 18 rows, k = 0 gives i = 17, returned as
            // position 18 because positions count from 1.
            const int i = direction == adSearchForward ? k : n - 1 - k;
            if (criteria::matches(*node, [&](int f) { return m_rows[size_t(i)][size_t(f)]; }))
                return i + 1;
        }
        // A search without a hit ends beyond the side it was moving towards. With no rows at all
        // the loop is skipped and the same answer holds.
        return direction == adSearchForward ? adPosEOF : adPosBOF;
    }

private:
    Recordset& m_rs;
    std::vector<std::vector<Variant>> m_rows;
};

// Fixture with one table whose columns mix storage kinds. SetUp fills it, openMix reads it with
// two computed columns added, and expectSameAnswers puts the recordset through filters, sorts and
// finds, holding each result to the one Expected works out from a copy of the rows.
class StoredValues : public DataFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up before its connection is used. CREATE TABLE has no IF NOT
        // EXISTS, so each test needs a database without Mix. SQLite keeps a text it can't convert
        // even in a numeric column, which is how 'x' gets into Qty and 'not a date' into Made.
        DataFixture::SetUp();
        // Texts of every sort (case, accents, prefixes, empty, null, digits), money stored as integer, float and
        // text, dates in their stored form and others, numbers of every width.
        connect()->Execute(QString::fromUtf8(R"(
            CREATE TABLE Mix ([ID] INTEGER PRIMARY KEY, [Name] TEXT COLLATE NOCASE, [Price] CURRENCY,
                [Made] DATETIME, [Qty] INTEGER, [Ratio] DOUBLE);
            INSERT INTO Mix (Name, Price, Made, Qty, Ratio) VALUES
                ('apple', 12500, '2026-01-15 10:30:00', 5, 0.5), ('Apple', 12500, '2026-01-15', -129, -1.5),
                ('APPLE pie', 3.25, '2026-02-30 00:00:00', 5000000000, NULL), ('banana', '12.5', 'not a date', NULL, 0),
                ('Äpfel', NULL, NULL, 32768, 1e300), ('zebra', -40000, '2026-1-5 1:02:03', 'x', -1e-300),
                ('', 0, 45000, 0, 2), (NULL, 1, 45000.5, 7, -1.5), ('_under', 2, '2025-12-31T23:59:59', 2, -7),
                ('apple ', 12500, '2026-01-15', 5, 0.5), ('a', 7, '1899-12-29 06:00:00', 1, 3),
                ('ab', 8, '2026-03-01 00:00:00', 1, -2.25), ('10', 9, NULL, 3, 9), ('9', 10, '2026-01-15 10:30:00', 3, 10),
                ('Ωmega', 11, '2026-01-15 10:30:00', 3, -0.5), ('éclair', 12, '2026-01-16', 4, 0),
                ('Éclair', 13, '2026-01-16', 4, 1), ('K', 14, NULL, 1, -3);)"));
    }

    // Mixed takes Name for even IDs and Qty for odd ones: ID 1 gives the number 5, ID 2 the text
    // 'Apple', ID 14 the text '9'. Shout is null for ID 8, since joining anything to a null Name
    // gives null.
    RecordsetPtr openMix()
    {
        // Besides the columns: an expression of one kind and one that mixes texts and numbers.
        return open(QStringLiteral("Select Mix.*, Name || '!' AS Shout, CASE WHEN ID % 2 = 0 THEN Name ELSE Qty END "
                                   "AS Mixed from Mix"));
    }

    // Checks which rows are shown and in what order; the cells on both sides come from valueAt.
    // May be called again after any change to the recordset, as it takes a new copy each time. It
    // ends with filter and sort cleared, but with the current row wherever the last Find left it.
    void expectSameAnswers(Recordset& rs)
    {
        // Both are cleared before the copy is taken. A filter left over from earlier would drop
        // its rows from the expected side as well, and a leftover sort would change how ties are
        // settled.
        rs.setFilter(Variant());
        rs.setSort(QString());
        const Expected expected(rs);
        for (const char* f : {"Name = 'apple'",
                              "Name <> 'APPLE'",
                              "Name < 'b'",
                              "Name >= 'APPLE'",
                              "Name > ''",
                              "Name = ''",
                              "Name LIKE 'a*'",
                              "Name LIKE '*E*'",
                              "Name LIKE 'a%e'",
                              "Name LIKE 'ä*'",
                              "Name LIKE '*'",
                              "Name LIKE '**p*'",
                              "Name LIKE '*PPLE P*'",
                              "Name LIKE '%le %'",
                              "Name LIKE '**'",
                              "Name LIKE '*clair*'",
                              "Name LIKE '*b*n*'",
                              "Name LIKE '_*'",
                              "Name = Null",
                              "Name <> Null",
                              "Name = 'éclair'",
                              "Name <> 'apple' AND Price > 1",
                              "Price >= 1.25 OR Qty < 0",
                              "Made >= #1/15/2026#",
                              "Made LIKE '2026*'",
                              "Made = Null",
                              "Made = #1/15/2026#",
                              "Made <> #3/1/2026# AND Made > 1",
                              "Qty > 3",
                              "Qty <= 5",
                              "Ratio >= 2 OR ID > 16",
                              "Price = 0.0001 OR Qty = 32768",
                              "Price <> 1.25 AND Price < 2",
                              "Shout LIKE 'APP*'",
                              "Shout > 'b'",
                              "Mixed = '10'",
                              "Mixed > 5",
                              "Mixed LIKE '*a*'",
                              "(Name < 'b' OR Name > 'y') AND Qty <> Null"}) {
            // Each filter replaces the one before and must start again from all the rows, because
            // the expected rows are picked from the whole copy. On the table as created, "Ratio >=
            // 2 OR ID > 16" shows IDs 5, 7, 11, 13, 14, 17 and 18.
            rs.setFilter(QString::fromUtf8(f));
            EXPECT_EQ(rowsShown(rs), expected.describeRows(expected.filtered(QString::fromUtf8(f)))) << f;
        }
        // The expected sorts cover the whole copy, so the last filter has to go first.
        rs.setFilter(Variant());
        for (const char* s :
             {"Name", "Name DESC", "Price", "Price DESC, Name", "Made DESC, Name", "Made, Qty DESC", "Qty",
              "Shout DESC, ID", "Mixed", "Mixed DESC, Made", "Name, Made, Price DESC", "Ratio", "Ratio DESC, Name"}) {
            // Each sort must settle its ties by the order read, not by what the previous sort left
            // behind.
            rs.setSort(QString::fromUtf8(s));
            EXPECT_EQ(rowsShown(rs), expected.describeRows(expected.sorted(QString::fromUtf8(s)))) << s;
        }
        // Filtered first: the rows shown decide how a key compares (the dates alone, without the text).
        for (const char* s : {"Made", "Made DESC, Ratio", "Ratio DESC, Price", "Qty DESC"}) {
            // On the table as created this leaves out ID 4, whose Made is 'not a date', and ID 6,
            // whose Qty is 'x'. The filter is set before the sort so that the keys are compared
            // among the remaining rows.
            rs.setFilter(QStringLiteral("Name <> 'banana' AND Name <> 'zebra'"));
            rs.setSort(QString::fromUtf8(s));
            std::vector<int> order = expected.sorted(QString::fromUtf8(s));
            const std::vector<int> kept = expected.filtered(QStringLiteral("Name <> 'banana' AND Name <> 'zebra'"));
            // The whole copy is sorted first and the hidden rows are then taken out, which leaves
            // the others in their sorted order.
            std::erase_if(order, [&](int i) { return std::find(kept.begin(), kept.end(), i) == kept.end(); });
            EXPECT_EQ(rowsShown(rs), expected.describeRows(order)) << s;
        }
        // Positions are counted in the full copy, so nothing may be hidden or reordered while Find
        // is tested.
        rs.setFilter(Variant());
        rs.setSort(QString());
        for (const char* f : {"Name = 'APPLE'", "Name > 'Z'", "Name LIKE '*É*'", "Name = 'nothing'", "Qty > 100",
                              "Made < #1/1/2026#", "Mixed = 7", "Shout = 'banana!'"}) {
            for (const auto direction : {adSearchForward, adSearchBackward}) {
                // Find starts at the current row, and the search before may have left that
                // anywhere, even beyond the last row. Skipping 0 rows lets the starting row itself
                // match, as the expected search does. On the table as created, "Qty > 100" going
                // forward stops at position 3, with 5000000000.
                if (direction == adSearchForward)
                    rs.MoveFirst();
                else
                    rs.MoveLast();
                rs.Find(QString::fromUtf8(f), 0, direction);
                EXPECT_EQ(rs.AbsolutePosition(), expected.found(QString::fromUtf8(f), direction)) << f;
            }
        }
    }
};

} // namespace

TEST_F(StoredValues, FilterSortAndFindGiveWhatTheCriteriaGiveOnTheFieldValues)
{
    auto rs = openMix();
    expectSameAnswers(*rs);
}

TEST_F(StoredValues, PendingValuesAreFilteredAndSortedAsShown)
{
    auto rs = openMix();
    // Stops on ID 4, so the edits below fall on that row and, after MoveNext, the deletion falls
    // on ID 5.
    rs->Find(QStringLiteral("Name = 'banana'"));
    rs->Fields("Name").setValue(QStringLiteral("Apple"));
    rs->Fields("Price").setValue(QStringLiteral("0.5"));
    rs->MoveNext();
    rs->Delete();
    rs->AddNew();
    rs->Fields("Name").setValue(QStringLiteral("aardvark"));
    // A date given as text in a form none of the stored rows use, so the pending value can't be
    // handled as if it were already in stored form.
    rs->Fields("Made").setValue(QStringLiteral("1/15/2026"));
    rs->Update();
    // An edited, a deleted and an added row are pending together here; filters, sorts and finds
    // must use the pending values and not the stored ones.
    expectSameAnswers(*rs);

    // Saved, the rows hold what the table holds; a cancelled edit shows the stored values again.
    rs->UpdateBatch();
    expectSameAnswers(*rs);
    // The checks end with a Find that may have left no current row, so one is chosen before the
    // edit.
    rs->MoveFirst();
    rs->Fields("Name").setValue(QStringLiteral("zzz"));
    rs->CancelBatch();
    expectSameAnswers(*rs);
    EXPECT_FALSE(rs->hasPendingChanges());
}

TEST_F(DataFixture, StoredValuesOfEveryWidthReadBackAndSaveWithoutConflict)
{
    const QString longText(20000, u'x');
    // The number is 2^53 + 1, the first whole number a double can't hold, and it is bound as text.
    connect()->Execute(QStringLiteral("UPDATE Items SET Name = '', Ratio = NULL, Qty = ? WHERE Code = 'A1'"),
                       {QStringLiteral("9007199254740993")});
    // One below the smallest 32-bit integer, so this value needs a wider stored form; 127 in the
    // next statement is the largest that fits a signed byte. The 200 accented letters there take
    // 400 bytes in UTF-8, so bytes and characters can't be confused unnoticed.
    connect()->Execute(QStringLiteral("UPDATE Items SET Name = ?, Qty = -2147483649 WHERE Code = 'B2'"), {longText});
    connect()->Execute(QStringLiteral("UPDATE Items SET Name = ?, Qty = 127 WHERE Code = 'C3'"), {QString(200, u'é')});
    auto rs = open();
    EXPECT_EQ(rs->Fields("Name").Value().toString(), QString());
    // Tells the empty text from a null, which the comparison of the texts alone need not do.
    EXPECT_TRUE(rs->Fields("Name").Value().isString());
    EXPECT_TRUE(rs->Fields("Ratio").Value().isNull());
    // The literal and the stored number both round to 9007199254740992 as doubles, so the check
    // holds to a double's precision and not to the last digit.
    EXPECT_EQ(rs->Fields("Qty").Value().toDouble(), 9007199254740993.0);
    rs->MoveNext();
    EXPECT_EQ(rs->Fields("Name").Value().toString(), longText);
    EXPECT_EQ(rs->Fields("Qty").Value().toDouble(), -2147483649.0);
    rs->MoveNext();
    EXPECT_EQ(rs->Fields("Name").Value().toString(), QString(200, u'é'));
    EXPECT_EQ(rs->Fields("Qty").Value().toLong(), 127);

    // Every row still as read: an empty text is compared as one, a long text in full.
    for (const char* code : {"A1", "B2", "C3"}) {
        // Find only looks onward from the current row, so each search begins again at the first.
        rs->MoveFirst();
        rs->Find(QStringLiteral("Code = '%1'").arg(QString::fromLatin1(code)));
        rs->Fields("Service").setValue(true);
    }
    rs->UpdateBatch();
    EXPECT_EQ(stored("Select count(*) from Items where Service <> 0").toLong(), 3);
    // Only Service was changed; the long text must come through that save uncut.
    EXPECT_EQ(stored("Select Name from Items where Code = 'B2'").toString(), longText);
}

TEST(CellReader, ReadsStoredDatesAsTheGeneralConversionDoes)
{
    // Under a zone that jumps an hour forward and back, on those days and others.
    const QByteArray zone = qgetenv("TZ");
    // qgetenv gives an empty array both for an unset variable and for an empty one; this flag lets
    // the end of the test restore the right one of the two.
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    // Summer time runs from the last Sunday in March at 1:00 to the last Sunday in October at
    // 2:00. In 2025, 01:30 on 30 March therefore doesn't exist and 01:30 on 26 October comes
    // twice.
    qputenv("TZ", "GMT0BST,M3.5.0/1,M10.5.0");
    tzset();
    ASSERT_EQ(QDateTime(QDate(2025, 6, 1), QTime(12, 0)).offsetFromUtc(), 3600); // the zone is in force
    // One reader serves all the texts, so what it keeps of one day is still there when the next
    // text has the same day or another.
    CellReader reader;
    for (const char* text : {"2025-03-30 00:30:00",
                             "2025-03-30 01:30:00",
                             "2025-03-30 02:30:00",
                             "2025-10-26 01:30:00",
                             "2025-06-01 12:00:00",
                             "2025-06-01",
                             "2025-02-29 10:00:00",
                             "2025-04-31",
                             "1899-12-30",
                             "1899-12-29 06:00:00",
                             "0100-01-01 00:00:00",
                             "9999-12-31 23:59:59",
                             "2025-13-01",
                             "2025-01-01T08:00:00",
                             "2025-01-01 24:00:00",
                             "2025-1-5 1:02:03",
                             " 2025-01-05",
                             "2025-01-05 10:00",
                             "2025/01/05",
                             "2025-01-05 10:00:00.5",
                             "abc"}) {
        // A text cell as SQLite would hand it over: the two number members are zero, and the
        // length is in bytes without the closing zero.
        StoredCell cell{SQLITE_TEXT, 0, 0, text, int(strlen(text))};
        for (int twice = 0; twice < 2; ++twice) // the second time from what it learnt of the day
            EXPECT_EQ(describe(reader.value(cell, adDate)),
                      describe(jet::fromStored(SQLITE_TEXT, 0, 0, QString::fromUtf8(text), adDate)))
                << text;
    }
    // The zone belongs to the whole process, so it is put back for the tests that follow, and the
    // second tzset makes the C library take it up.
    if (hadZone)
        qputenv("TZ", zone);
    else
        qunsetenv("TZ");
    tzset();
}

// A save keeps each row as the table holds it after the write: values the table keeps as written, values its
// columns' kinds convert (a number into a numeric column, digits into one of no known kind), and a row a trigger
// changes, the trigger added by another connection while the recordset is open. The rows shown are then the rows
// read afresh, and the next save of each row is not taken for a conflict.
TEST_F(DataFixture, SavedRowsAreWhatTheTableHolds)
{
    connect()->Execute(
        QStringLiteral("ALTER TABLE Items ADD COLUMN Amount NUMERIC; ALTER TABLE Items ADD COLUMN Note MEMO"));
    // Kept apart because the transactions must run on the connection the recordset writes through.
    auto cn = connect();
    auto rs = open(QStringLiteral("Select * from Items Order by Code"), adLockOptimistic, cn);
    auto saveEveryRow = [&](int round, bool converted) {
        cn->BeginTrans();
        for (rs->MoveFirst(); !rs->isEOF(); rs->MoveNext()) {
            // The blanks at both ends give the trigger's trim something to change: " name 4 " is
            // then stored as "name 4", while earlier rounds keep their blanks.
            rs->Fields("Name").setValue(QStringLiteral(" name %1 ").arg(round));
            rs->Fields("Qty").setValue(round);
            rs->Fields("Ratio").setValue(round / 4.0);
            rs->Fields("Service").setValue(round % 2 == 0);
            if (converted) {
                // Round 1 writes 3.0, which a NUMERIC column stores as the integer 3; round 2
                // writes 2.5, which stays a float. Note's declared type also has numeric affinity,
                // so the text "100" becomes the integer 100.
                rs->Fields("Amount").setValue(round % 2 ? 3.0 : 2.5);
                rs->Fields("Note").setValue(QString::number(round * 100));
            }
            rs->Update();
        }
        cn->CommitTrans();
        // Compared after the commit, when a fresh recordset can see the saved rows.
        EXPECT_EQ(rowsShown(*rs), rowsShown(*open())) << "round " << round;
    };
    saveEveryRow(1, true);
    // Saves over rows whose values were converted in round 1, so the recordset must know them as
    // converted or its own earlier write would look like someone else's.
    saveEveryRow(2, true);
    saveEveryRow(3, false);
    connect()->Execute(QStringLiteral("CREATE TRIGGER tidy AFTER UPDATE ON Items "
                                      "BEGIN UPDATE Items SET Name = trim(NEW.Name) WHERE ID = NEW.ID; END"));
    saveEveryRow(4, false);
    EXPECT_EQ(stored(QStringLiteral("Select Name from Items where Code = 'A1'")).toString(), "name 4");
    // The table now holds "name 4". Had the recordset kept " name 4 " as written, this round would
    // be refused as a conflict.
    EXPECT_NO_THROW(saveEveryRow(5, false));
    EXPECT_EQ(stored(QStringLiteral("Select group_concat(Qty) from Items")).toString(), "5,5,5,5,5");
}
