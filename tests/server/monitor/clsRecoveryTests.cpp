#include "tests/server/monitor/RecoveryFileFixture.h"

#include "common/clsINI.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/server/Money.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace marlbeck;
using platform::Currency;
using platform::Date;

namespace {

using testing_support::money;

class RecoveryTest : public RecoveryFileFixture {
protected:
    std::string file() const { return RecoveryFileFixture::file().toStdString(); }
};

} // namespace

TEST_F(RecoveryTest, NoFileReadsAsAnAvailableWorkstationWithNothingBilled)
{
    EXPECT_EQ(rec.RecoveryStatus(3), pcAvailable);
    EXPECT_EQ(rec.RecoveryStartTime(3), Date());
    EXPECT_EQ(rec.RecoveryEndTime(3), Date());
    EXPECT_EQ(rec.RecoveryMemberCode(3), "");
    EXPECT_EQ(rec.RecoveryPrepaidedCredit(3), Currency());
    EXPECT_EQ(rec.TOTAL(3), Currency());
    EXPECT_EQ(rec.Code(3, 1), "");
    EXPECT_EQ(rec.Unit(3, 1), 0);
    EXPECT_TRUE(file().empty());
    EXPECT_TRUE(errorLog().isEmpty());

    // The first write creates the file with the one key, built from the empty template.
    rec.setRecoveryPrepaidedCredit(3, Currency::fromUnits(5));
    EXPECT_EQ(file(), "[Status]\r\n3=|||||5||\r\n");
}

TEST_F(RecoveryTest, EveryFieldIsWrittenAsTextAndReadBackExactly)
{
    const Date start = Date::fromDate(2026, 12, 12, 9, 5, 7);
    rec.setRecoveryMemberCode(2, "M-0042");
    rec.setRecoveryStartTime(2, start);
    rec.setRecoveryEndTime(2, Date());
    rec.setRecoveryStatus(2, pcInUseMember);
    rec.setRecoveryPrepaidedCredit(2, money("12.5"));
    rec.setCode(2, 1, "P001");
    rec.setDescription(2, 1, "Cola, 330 ml = can");
    rec.setCostPrice(2, 1, money("0.4567"));
    rec.setSellingPrice(2, 1, money("1.25"));
    rec.setUnit(2, 1, 3);
    rec.setCode(2, 2, "P002");
    rec.setDescription(2, 2, "Free gift");
    rec.setCostPrice(2, 2, Currency());
    rec.setSellingPrice(2, 2, Currency());
    rec.setUnit(2, 2, 0);
    rec.setTOTAL(2, money("3.75"));

    EXPECT_EQ(file(), "[Status]\r\n2=|2|12/12/2026 9:05:07 AM|12:00:00 AM|M-0042|12.5||\r\n"
                      "\r\n[2]\r\n1=|P001|Cola, 330 ml = can|0.4567|1.25|3||\r\n"
                      "2=|P002|Free gift|0|0|0||\r\nTotal=3.75\r\n");

    clsRecovery other; // another instance sees the same file
    EXPECT_EQ(other.RecoveryStatus(2), pcInUseMember);
    EXPECT_EQ(other.RecoveryStartTime(2), start);
    EXPECT_EQ(other.RecoveryEndTime(2), Date());
    EXPECT_EQ(other.RecoveryMemberCode(2), "M-0042");
    EXPECT_EQ(other.RecoveryPrepaidedCredit(2), money("12.5"));
    EXPECT_EQ(other.Code(2, 1), "P001");
    EXPECT_EQ(other.Description(2, 1), "Cola, 330 ml = can");
    EXPECT_EQ(other.CostPrice(2, 1), money("0.4567"));
    EXPECT_EQ(other.SellingPrice(2, 1), money("1.25"));
    EXPECT_EQ(other.Unit(2, 1), 3);
    EXPECT_EQ(other.Code(2, 2), "P002");
    EXPECT_EQ(other.SellingPrice(2, 2), Currency());
    EXPECT_EQ(other.TOTAL(2), money("3.75"));
    EXPECT_TRUE(errorLog().isEmpty());
}

TEST_F(RecoveryTest, ADayMonthLocaleReadsBackItsOwnTexts)
{
    platform::Regional::setCurrent(platform::Regional::dayMonthComma());
    const Date start = Date::fromDate(2026, 3, 7, 14, 5, 9);
    rec.setRecoveryStartTime(1, start);
    rec.setRecoveryEndTime(1, Date());
    rec.setRecoveryPrepaidedCredit(1, money("2.5"));
    rec.setSellingPrice(1, 1, money("1234.5"));
    EXPECT_EQ(file(), "[Status]\r\n1=||07.03.2026 14:05:09|00:00:00||2,5||\r\n\r\n[1]\r\n1=||||1234,5|||\r\n");
    EXPECT_EQ(rec.RecoveryStartTime(1), start);
    EXPECT_EQ(rec.RecoveryEndTime(1), Date());
    EXPECT_EQ(rec.RecoveryPrepaidedCredit(1), money("2.5"));
    EXPECT_EQ(rec.SellingPrice(1, 1), money("1234.5"));
}

TEST_F(RecoveryTest, ZeroAmountsAndBlankForms)
{
    rec.setTOTAL(4, Currency());
    rec.setRecoveryPrepaidedCredit(4, Currency());
    EXPECT_EQ(file(), "[4]\r\nTotal=\r\n\r\n[Status]\r\n4=|||||0||\r\n");
    EXPECT_EQ(rec.TOTAL(4), Currency());

    // Each blank form the windows write reads as no session and no line.
    writeFile("[Status]\r\n1=\r\n2=|||||||\r\n3=|4|x|||||\r\n5=|x||||||\r\n"
              "[1]\r\nTotal=0\r\n1=|||||||\r\n2=|||||\r\n3=\r\n");
    for (qint16 pc : {1, 2, 3, 5}) {
        SCOPED_TRACE(pc);
        EXPECT_EQ(rec.RecoveryStatus(pc), pcAvailable);
        EXPECT_EQ(rec.RecoveryMemberCode(pc), "");
        EXPECT_EQ(rec.RecoveryPrepaidedCredit(pc), Currency());
        EXPECT_EQ(rec.RecoveryEndTime(pc), Date());
    }
    EXPECT_EQ(rec.RecoveryStartTime(2), Date());
    EXPECT_EQ(rec.TOTAL(1), Currency());
    for (qint16 line : {1, 2, 3})
        EXPECT_EQ(rec.Code(1, line), "");
    EXPECT_TRUE(errorLog().isEmpty());
    // A start time the locale cannot read is traced and reads as zero.
    EXPECT_EQ(rec.RecoveryStartTime(3), Date());
    EXPECT_TRUE(errorLog().contains("clsRecovery.RecoveryStartTime(Index)"));
}

TEST_F(RecoveryTest, StatusOutsideTheKnownValuesIsNeitherWrittenNorRead)
{
    rec.setRecoveryStatus(1, PCStatus(7));
    rec.setRecoveryStatus(2, PCStatus(-1));
    rec.setRecoveryStatus(3, pcInUseNonMember);
    EXPECT_EQ(file(), "[Status]\r\n1=|||||||\r\n2=|||||||\r\n3=|3||||||\r\n");
    EXPECT_EQ(rec.RecoveryStatus(3), pcInUseNonMember);
}

TEST_F(RecoveryTest, BadNumbersAreTracedAndReadAsZero)
{
    writeFile("[Status]\r\n1=|2|||M1|lots||\r\n[1]\r\nTotal=abc\r\n1=|P1|Tea|x|y|z||\r\n2=|P2\r\n");
    EXPECT_EQ(rec.RecoveryPrepaidedCredit(1), Currency());
    EXPECT_EQ(rec.TOTAL(1), Currency());
    EXPECT_EQ(rec.CostPrice(1, 1), Currency());
    EXPECT_EQ(rec.SellingPrice(1, 1), Currency());
    EXPECT_EQ(rec.Unit(1, 1), 0);
    EXPECT_EQ(rec.Description(1, 1), "Tea");
    // A field past the end of a short line reads empty, as a field that was never written, and is not logged.
    EXPECT_EQ(rec.Description(1, 2), "");
    const QByteArray log = errorLog();
    for (const char* text : {"clsRecovery.RecoveryPrepaidedCredit(Index)", "clsRecovery.TOTAL(PCIndex)",
                             "clsRecovery.CostPrice(PCIndex,BillingIndex)", "clsRecovery.Unit(PCIndex,BillingIndex)"})
        EXPECT_TRUE(log.contains(text)) << text;
    EXPECT_FALSE(log.contains("GetBilling")) << log.toStdString();

    // A write past the end of a line that already has bars widens the line to the field.
    ASSERT_TRUE(rec.setUnit(1, 2, 4));
    EXPECT_NE(file().find("2=|P2||||4\r\n"), std::string::npos) << file();
}

TEST_F(RecoveryTest, PrepaidCreditComesBackWithTheCurrencyDecimals)
{
    writeFile("[Status]\r\n1=|||||2.345||\r\n2=|||||2.3449||\r\n");
    EXPECT_EQ(rec.RecoveryPrepaidedCredit(1), money("2.35"));
    EXPECT_EQ(rec.RecoveryPrepaidedCredit(2), money("2.34"));
}

TEST_F(RecoveryTest, ABarInATextBecomesASlashSoTheOtherFieldsKeepTheirPlace)
{
    rec.setRecoveryMemberCode(1, "A|B");
    rec.setRecoveryPrepaidedCredit(1, money("3"));
    rec.setCode(1, 1, "X|1");
    rec.setDescription(1, 1, "Chips | salt");
    rec.setSellingPrice(1, 1, money("2"));
    EXPECT_EQ(rec.RecoveryMemberCode(1), "A/B");
    EXPECT_EQ(rec.RecoveryPrepaidedCredit(1), money("3"));
    EXPECT_EQ(rec.Code(1, 1), "X/1");
    EXPECT_EQ(rec.Description(1, 1), "Chips / salt");
    EXPECT_EQ(rec.SellingPrice(1, 1), money("2"));
}

TEST_F(RecoveryTest, LongLinesKeepTheirLastFields)
{
    const QString description = QString(300, QChar('d'));
    rec.setCode(1, 1, "P1");
    rec.setDescription(1, 1, description);
    rec.setCostPrice(1, 1, money("1.5"));
    rec.setSellingPrice(1, 1, money("2.75"));
    rec.setUnit(1, 1, 6);
    // A later write to the long line keeps every field it had.
    rec.setUnit(1, 1, 7);
    EXPECT_EQ(rec.Description(1, 1), description);
    EXPECT_EQ(rec.CostPrice(1, 1), money("1.5"));
    EXPECT_EQ(rec.SellingPrice(1, 1), money("2.75"));
    EXPECT_EQ(rec.Unit(1, 1), 7);
    // Older files, quoted values and letter case of section and key still read by the profile rules.
    writeFile("[status]\r\n  9 = \"|2|||m9|1||\"  \r\n");
    EXPECT_EQ(rec.RecoveryStatus(9), pcInUseMember);
    EXPECT_EQ(rec.RecoveryMemberCode(9), "m9");
}

TEST_F(RecoveryTest, DeletingOneBillLineFromTheMiddle)
{
    // What the cashier does: move the later lines up field by field, blank the last, rewrite the total.
    const char* codes[] = {"A", "B", "C"};
    for (qint16 k = 1; k <= 3; ++k) {
        rec.setCode(1, k, codes[k - 1]);
        rec.setDescription(1, k, QStringLiteral("item ") + codes[k - 1]);
        rec.setSellingPrice(1, k, Currency::fromUnits(k));
        rec.setUnit(1, k, 1);
    }
    rec.setTOTAL(1, Currency::fromUnits(6));
    rec.setCode(1, 2, rec.Code(1, 3));
    rec.setDescription(1, 2, rec.Description(1, 3));
    rec.setCostPrice(1, 2, rec.CostPrice(1, 3));
    rec.setSellingPrice(1, 2, rec.SellingPrice(1, 3));
    rec.setUnit(1, 2, rec.Unit(1, 3));
    rec.Delete(RecoveryFilePath(), "1", "3", "|||||");
    rec.setTOTAL(1, Currency::fromUnits(4));

    EXPECT_EQ(file(), "[1]\r\n1=|A|item A||1|1||\r\n2=|C|item C|0|3|1||\r\n3=|||||\r\nTotal=4\r\n");
    EXPECT_EQ(rec.Code(1, 3), "");

    rec.DeleteBilling(1, 1);
    EXPECT_NE(file().find("[1]\r\n1=\r\n2=|C|"), std::string::npos);
    EXPECT_EQ(rec.Code(1, 1), "");
    EXPECT_EQ(rec.Code(1, 2), "C");
}

TEST_F(RecoveryTest, TheWholeBillReadsEachLineAsItsOwnKeyReadsIt)
{
    // A file edited by hand may hold a key twice: the bill read in one go takes the same line as Code does.
    writeFile("[2]\r\n1=|P001|Cola|0.5|1|2||\r\n2=|P002|Chips|0.3|0.8|1||\r\n1=|X999|Stale|9|9|9||\r\n");
    ASSERT_EQ(rec.Code(2, 1), "P001");
    const std::vector<clsBilling> bill = rec.Billings(2);
    ASSERT_EQ(bill.size(), 2u);
    EXPECT_EQ(bill[0].Code(), rec.Code(2, 1));
    EXPECT_EQ(bill[0].Unit(), rec.Unit(2, 1));
    EXPECT_EQ(bill[1].Code(), "P002");
}

// A session's line that the file refuses (read-only file, full disk, missing folder) is traced with the runtime's
// error, the caller is told, and the file is left exactly as it was.
TEST_F(RecoveryTest, ARefusedWriteIsTracedToldAndChangesNothing)
{
    QByteArray before = "[Status]\r\n1=|3|12/12/2026 10:00:00 AM||||||\r\n[1]\r\n";
    for (int line = 1; line <= 60; ++line)
        before += QByteArray::number(line) + "=|P" + QByteArray::number(line) + "|Coffee with milk|1|2|1|||\r\n";
    const QString readOnly = folder.file("Data/Recovery.log");
    struct Case {
        const char* what;
        QString path;
        std::function<std::unique_ptr<testing_support::FileSizeLimit>()> arrange;
        const char* number;
    };
    const Case cases[] = {
        {"read-only file", readOnly,
         [&] {
             QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
             return nullptr;
         },
         "\t70\t"},
        // The new file would be larger than the limit; the error log's line still fits.
        {"full disk", readOnly, [&] { return std::make_unique<testing_support::FileSizeLimit>(before.size() / 2); },
         "\t61\t"},
        {"missing folder", folder.file("Gone/Recovery.log"), [] { return nullptr; }, "\t76\t"},
    };
    for (const Case& c : cases) {
        writeFile(before);
        QFile::remove(folder.file("Data/Error.log"));
        setRecoveryFilePath(c.path);
        bool written = true, billed = true;
        {
            const auto limit = c.arrange();
            written = rec.setRecoveryStatus(1, pcInUseMember);
            billed = rec.setCode(1, 61, "P61");
        }
        QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_FALSE(written) << c.what;
        EXPECT_FALSE(billed) << c.what;
        EXPECT_EQ(folder.read("Data/Recovery.log"), before) << c.what;
        EXPECT_FALSE(QFileInfo::exists(folder.file("Gone"))) << c.what;
        EXPECT_EQ(QDir(folder.dataPath()).entryList(QDir::Files).join(' '), "Error.log Recovery.log") << c.what;
        EXPECT_EQ(errorLog().count(c.number), 2) << c.what;
        EXPECT_EQ(errorLog().count("\tclsINI.WriteINI(sINIFilePath,sSection,sKey,sValue)\t"), 2) << c.what;
    }
}

// The operator's lock is kept in field 6 only where it differs from what the status says (a running session
// unlocked, any other workstation locked): a line from before the lock was kept reads as its status says, and a line
// without a command is the line it was.
TEST_F(RecoveryTest, TheOperatorsLockIsKeptWhereItDiffersFromWhatTheStatusSays)
{
    writeFile("[Status]\r\n1=|3|12/12/2026 9:30:00 AM|12:00:00 AM||0||\r\n2=\r\n3=||||||unlock|\r\n"
              "4=|2|12/12/2026 9:30:00 AM|12:00:00 AM|M-1|0|lock|\r\n6=|3|12/12/2026 7:00:00 AM|00:00:00||2\r\n");
    const struct {
        qint16 pc;
        bool locked;
    } read[] = {{1, false}, {2, true}, {3, false}, {4, true}, {5, true}, {6, false}};
    for (const auto& r : read)
        EXPECT_EQ(rec.RecoveryLocked(r.pc), r.locked) << r.pc;

    const struct {
        qint16 pc;
        bool locked;
        const char* line;
    } written[] = {{1, true, "|3|12/12/2026 9:30:00 AM|12:00:00 AM||0|lock|"},
                   {1, false, "|3|12/12/2026 9:30:00 AM|12:00:00 AM||0||"},
                   {3, true, "|||||||"},
                   {5, false, "||||||unlock|"},
                   // a line with fewer fields, widened to the lock's
                   {6, true, "|3|12/12/2026 7:00:00 AM|00:00:00||2|lock"}};
    for (const auto& w : written) {
        ASSERT_TRUE(rec.setRecoveryLocked(w.pc, w.locked)) << w.pc;
        EXPECT_EQ(common::clsINI().ReadINI(folder.file("Data/Recovery.log"), "Status", QString::number(w.pc), ""),
                  w.line)
            << w.pc;
        EXPECT_EQ(rec.RecoveryLocked(w.pc), w.locked) << w.pc;
    }
    EXPECT_TRUE(errorLog().isEmpty());
}

// An object that reads the file once answers from that reading until it writes the file itself: what it wrote is
// read back, and so is what others wrote before.
TEST_F(RecoveryTest, AnObjectThatReadsTheFileOnceReadsItAgainAfterItsOwnWrite)
{
    writeFile("[Status]\r\n1=|2|12/12/2026 9:05:07 AM|12:00:00 AM|M-1|0||\r\n[1]\r\n1=|P1|Cola|0.4|1.25|2||\r\n");
    clsRecovery once(clsRecovery::Reading::Once);
    EXPECT_EQ(once.RecoveryStatus(1), pcInUseMember);
    EXPECT_EQ(once.Billings(1).size(), 1u);

    clsRecovery other;
    ASSERT_TRUE(other.setCode(1, 2, QStringLiteral("P2")));
    ASSERT_TRUE(other.setUnit(1, 2, 1));
    EXPECT_EQ(once.Billings(1).size(), 1u); // its reading, until it writes

    ASSERT_TRUE(once.setRecoveryMemberCode(1, QStringLiteral("M-2")));
    EXPECT_EQ(once.RecoveryMemberCode(1), "M-2");
    EXPECT_EQ(once.Billings(1).size(), 2u);
    ASSERT_TRUE(once.ResetSession(1, 2));
    EXPECT_EQ(once.RecoveryStatus(1), pcAvailable);
    EXPECT_TRUE(once.Billings(1).empty());
    EXPECT_EQ(once.RecoveryMemberCode(1), "");
}
