// A change of several keys of the recovery file: collected field by field, written in one replacement of the
// file, or not at all.
#include "tests/server/monitor/RecoveryFileFixture.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace marlbeck;
using platform::Currency;

namespace {

class RecoveryChanges : public RecoveryFileFixture {};

} // namespace

TEST_F(RecoveryChanges, FieldWritesComposeAndReachTheFileTogether)
{
    const QByteArray before = "[Status]\r\n2=|3|12/12/2026 9:30:00 AM|12:00:00 AM||0||\r\n[2]\r\nTotal=4\r\n"
                              "1=|A1|Apple|1|2|2||\r\n2=|||||\r\n";
    writeFile(before);
    rec.BeginChanges();
    EXPECT_TRUE(rec.InChanges());
    rec.setCode(2, 2, "B2"); // on the deleted line's five bars, as a single write would
    rec.setDescription(2, 2, "Bread");
    rec.setCostPrice(2, 2, Currency::fromUnits(1));
    rec.setSellingPrice(2, 2, *Currency::fromDecimal("1.5"));
    rec.setUnit(2, 2, 2);
    rec.setTOTAL(2, Currency::fromUnits(7));
    rec.setRecoveryPrepaidedCredit(2, Currency::fromUnits(5));
    // The change reads its own keys; the file is untouched until the commit.
    EXPECT_EQ(rec.Description(2, 2), "Bread");
    EXPECT_EQ(rec.Billings(2).size(), 2u);
    EXPECT_EQ(rec.TOTAL(2), Currency::fromUnits(7));
    EXPECT_EQ(file(), before);

    EXPECT_TRUE(rec.CommitChanges());
    EXPECT_FALSE(rec.InChanges());
    EXPECT_EQ(file(), "[Status]\r\n2=|3|12/12/2026 9:30:00 AM|12:00:00 AM||5||\r\n[2]\r\nTotal=7\r\n"
                      "1=|A1|Apple|1|2|2||\r\n2=|B2|Bread|1|1.5|2\r\n");
    // Outside a change every write goes to the file at once again.
    rec.DeleteBilling(2, 1);
    EXPECT_TRUE(file().contains("\r\n1=\r\n"));
}

TEST_F(RecoveryChanges, ACancelledChangeWritesNothing)
{
    writeFile("[2]\r\nTotal=4\r\n");
    rec.BeginChanges();
    rec.setTOTAL(2, Currency());
    rec.Delete(RecoveryFilePath(), "2", "1", "|||||");
    rec.CancelChanges();
    EXPECT_FALSE(rec.InChanges());
    EXPECT_EQ(file(), "[2]\r\nTotal=4\r\n");
    EXPECT_EQ(rec.TOTAL(2), Currency::fromUnits(4));
}

TEST_F(RecoveryChanges, ARefusedChangeIsTracedAndLeavesNothingOfIt)
{
    setRecoveryFilePath(folder.file("Missing/Recovery.log"));
    rec.BeginChanges();
    rec.setCode(1, 1, "A1");
    rec.setTOTAL(1, Currency::fromUnits(2));
    EXPECT_FALSE(rec.CommitChanges());
    EXPECT_FALSE(QFileInfo::exists(folder.file("Missing/Recovery.log")));
    EXPECT_TRUE(errorLog().contains("clsRecovery.CommitChanges")) << errorLog().toStdString();
    EXPECT_FALSE(rec.InChanges());
}
