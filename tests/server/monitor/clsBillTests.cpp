// The bill of one workstation: each change reaches the recovery file in one write before the record changes, and
// tells its listeners the rows it changed; a change the file refuses changes nothing anywhere and says so.
#include "tests/server/monitor/RecoveryFileFixture.h"

#include "server/monitor/clsBill.h"
#include "server/monitor/clsPC.h"

#include "platform/runtime/Error.h"

#include <QFile>

#include <functional>

using namespace marlbeck;
using platform::Currency;

namespace {

// Runs each kind of bill change twice from one shared table: once with a writable recovery file
// and once with the file made read-only. For every case the fixture builds a fresh file, two fresh
// records and two bills over the same recovery object, and its listeners collect the rows each
// bill announces. The tests then compare four views of the outcome: the records, the file read
// back, the totals and the announced rows. Setup has to finish before the listeners are connected,
// and write permission has to return before the next case rewrites the file.
struct Rows {
    // One-based and inclusive: {2, 3} covers rows 2 and 3, {3, 3} row 3 alone.
    int first, last;
    bool operator==(const Rows&) const = default;
};

class Bill : public RecoveryFileFixture {
protected:
    clsPC source, target;
    // Both bills work on the fixture's own records, so a test sees a change by reading source and
    // target directly.
    std::unique_ptr<clsBill> bill, other;
    QList<Rows> told, toldTarget;

    // PC 2 running a session with a bill of `lines` lines "P1", "P2" ... (line k: k units at 1), PC 5 free.
    void openBill(int lines)
    {
        source.setIndex(2);
        target.setIndex(5);
        // The running session is entered in the record and in the recovery file alike, so both
        // start from the same state.
        source.setStatus(pcInUseNonMember);
        rec.setRecoveryStatus(2, pcInUseNonMember);
        // Assigning here destroys the bills of the previous case, and their signal connections go
        // with them, so no old listener adds to the lists.
        bill = std::make_unique<clsBill>(2, source, rec);
        other = std::make_unique<clsBill>(5, target, rec);
        // The lines go in before the listeners are connected, so told holds only the rows of the
        // change under test. Line k adds k to the total: three lines make 1 + 2 + 3 = 6, a hundred
        // make 5050.
        for (int k = 1; k <= lines; ++k)
            ASSERT_TRUE(bill->AddLine(QStringLiteral("P%1").arg(k), QStringLiteral("Item %1").arg(k),
                                      Currency::fromUnits(1), Currency::fromUnits(1), k));
        QObject::connect(bill.get(), &clsBill::RowsChanged, [this](int f, int l) { told << Rows{f, l}; });
        QObject::connect(other.get(), &clsBill::RowsChanged, [this](int f, int l) { toldTarget << Rows{f, l}; });
    }
    static QStringList recordCodes(const clsPC& pc)
    {
        QStringList codes;
        for (const auto& line : pc)
            codes << line->Code();
        return codes;
    }
    // Reads the lines back through the recovery object rather than from the record, so the two can
    // be compared.
    QStringList fileCodes(qint16 pc)
    {
        QStringList codes;
        for (const clsBilling& line : rec.Billings(pc))
            codes << line.Code();
        return codes;
    }
    static QStringList codes(std::initializer_list<int> ks)
    {
        QStringList c;
        for (int k : ks)
            c << QStringLiteral("P%1").arg(k);
        return c;
    }
    // Call it with false again after the refused change, since the next case has to rewrite the
    // same file.
    void refuseWrites(bool refuse)
    {
        const QString path = RecoveryFilePath();
        QFile::setPermissions(path, refuse ? QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther
                                           : QFile::ReadOwner | QFile::WriteOwner);
    }
};

struct Case {
    const char* name;
    int lines;
    // Receives the bill of PC 2 and then that of PC 5; only the move uses the second. The result
    // is true when the file took the change.
    std::function<bool(clsBill&, clsBill&)> change;
    QStringList source, target;         // the codes of the records (and of the file, which holds the same)
    Currency sourceTotal, targetTotal;  // the records' totals
    QList<Rows> toldSource, toldTarget; // the listeners' rows
    const char* fileHas = "";           // a text of the file after the change
};

const QList<Case>& cases()
{
    static const QList<Case> table = [] {
        QStringList hundred;
        for (int k = 1; k <= 100; ++k)
            hundred << QStringLiteral("P%1").arg(k);
        return QList<Case>{
            {"add",
             3,
             [](clsBill& b, clsBill&) {
                 // The fourth argument is the price that counts: 4 at 0.25 adds 1 to the 6 already
                 // there, giving 7.
                 return b.AddLine("P4", "Item 4", Currency::fromUnits(1), *Currency::fromDecimal("0.25"), 4);
             },
             {"P1", "P2", "P3", "P4"},
             {},
             Currency::fromUnits(7),
             {},
             {{4, 4}},
             {},
             "4=|P4|Item 4|1|0.25|4"},
            {"delete a middle line",
             3,
             [](clsBill& b, clsBill&) { return b.DeleteLine(2); },
             {"P1", "P3"},
             {},
             Currency::fromUnits(4),
             {},
             {{2, 3}},
             {},
             "3=|||||"},
            {"delete the last line",
             3,
             [](clsBill& b, clsBill&) { return b.DeleteLine(3); },
             {"P1", "P2"},
             {},
             Currency::fromUnits(3),
             {},
             {{3, 3}},
             {},
             "3=|||||"},
            {"move a 100-line bill",
             100,
             [](clsBill& b, clsBill& t) { return b.MoveTo(t); },
             {},
             hundred,
             Currency(),
             Currency::fromUnits(5050),
             {{1, 100}},
             {{1, 100}},
             "100=|P100|Item 100|1|1|100"},
            {"reset",
             3,
             [](clsBill& b, clsBill&) { return b.Reset(); },
             {},
             {},
             Currency::fromUnits(6),
             {},
             {{1, 3}},
             {},
             "3=|||||||"},
        };
    }();
    return table;
}

} // namespace

TEST_F(Bill, EachChangeReachesTheFileTheRecordAndTheListeners)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        writeFile({});
        // The fixture lives through the whole loop, so without fresh records the lines of one case
        // would carry over into the next.
        source = clsPC();
        target = clsPC();
        told.clear();
        toldTarget.clear();
        openBill(c.lines);
        ASSERT_TRUE(c.change(*bill, *other));
        EXPECT_EQ(recordCodes(source), c.source);
        EXPECT_EQ(recordCodes(target), c.target);
        EXPECT_EQ(fileCodes(2), c.source);
        EXPECT_EQ(fileCodes(5), c.target);
        EXPECT_EQ(source.TotalPurchased(), c.sourceTotal); // the reset leaves the record's total to the settlement
        EXPECT_EQ(target.TotalPurchased(), c.targetTotal);
        EXPECT_EQ(told, c.toldSource);
        EXPECT_EQ(toldTarget, c.toldTarget);
        EXPECT_TRUE(file().contains(c.fileHas)) << file().toStdString();
    }
}

TEST_F(Bill, AChangeTheFileRefusesChangesNothingAndIsTold)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        writeFile({});
        source = clsPC();
        target = clsPC();
        told.clear();
        toldTarget.clear();
        openBill(c.lines);
        // Taken after the bill is filled and before writing is refused, so any later difference
        // comes from the refused change.
        const QByteArray before = file();
        const QStringList lines = recordCodes(source);
        const Currency total = source.TotalPurchased();
        refuseWrites(true);
        EXPECT_FALSE(c.change(*bill, *other));
        refuseWrites(false);
        EXPECT_EQ(file(), before);
        EXPECT_TRUE(recordCodes(target).isEmpty());
        // A refused reset returns false like the others, yet it still empties the record and
        // announces rows 1 to 3.
        if (QByteArray(c.name) == "reset") {
            // The session was paid: the record's lines go all the same, and the next start completes the file.
            EXPECT_TRUE(recordCodes(source).isEmpty());
            EXPECT_EQ(told, c.toldSource);
        } else {
            EXPECT_EQ(recordCodes(source), lines);
            EXPECT_EQ(source.TotalPurchased(), total);
            EXPECT_EQ(source.Status(), pcInUseNonMember);
            EXPECT_TRUE(told.isEmpty());
        }
        // Holds for the move too: the receiving bill announces nothing when the file refuses.
        EXPECT_TRUE(toldTarget.isEmpty());
    }
}

TEST_F(Bill, ARowBelowTheLastLineDeletesNothing)
{
    openBill(3);
    const QByteArray before = file();
    // A row out of range throws instead of returning false, which is kept for a refused write.
    EXPECT_THROW(bill->DeleteLine(4), platform::Error);
    // The throw must not leave a group of changes open on the recovery object.
    EXPECT_FALSE(rec.InChanges());
    EXPECT_EQ(file(), before);
    EXPECT_EQ(recordCodes(source), codes({1, 2, 3}));
    EXPECT_TRUE(told.isEmpty());
}
