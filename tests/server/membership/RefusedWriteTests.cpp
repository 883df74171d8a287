// A new member and a renewal that the disk, the settings file or another program refuses: told, nothing of them
// stored, the panel still on what is being saved, and the same Enter goes through once the refusal has ended.
#include "tests/server/membership/RegisterFixture.h"

#include "platform/data/Connection.h"
#include "tests/support/DatabaseHold.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/Screenshots.h"

#include <QFile>
#include <QImage>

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
    // A member's whole row as stored.
    QString memberRow(const QString& id) const
    {
        return data
            .scalar("SELECT quote(MemberName) || quote(MemberIC) || quote(RegisteredDate) || quote(ExpiredDate) || "
                    "quote(MemberAddStreet) FROM Membership WHERE MemberID = ?",
                    {id})
            .toString();
    }
    // Renewals by a year, at a fee of 3.
    void renewYearly()
    {
        setOption("Duration", "1");
        setOption("DurationUnit", "4");
        setOption("RenewalMemberFee", "3");
    }
    // The member renewed to that date once: the operator told so, and one renewal fee booked, nothing else.
    void expectRenewedOnce(const QString& id, const Date& to)
    {
        EXPECT_EQ(messages(), QStringList{"Member: Membership extended successfully !"});
        EXPECT_EQ(stored(id, "ExpiredDate").toDate(), to);
        const QByteArray fees =
            "SELECT COUNT(*) FROM [Profit Member] WHERE Membercode = '" + id.toLatin1() + "' AND Type = 1";
        EXPECT_EQ(count(fees.constData()), 1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM [Profit Member]"), 1);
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
    renewYearly();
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
    expectRenewedOnce("M0001", Date::fromDate(2027, 12, 12));
}

// The refusals met after the member's row was written: the settings file keeps the last ID, or another program
// reading the database keeps the commit from finishing.
enum class LateRefusal { SettingsFile, DatabaseReader };

class LateMemberRefusal : public RefusedMemberWrite, public ::testing::WithParamInterface<LateRefusal> {
protected:
    LateMemberRefusal()
    {
        // The register's writer waits for a reader, as in the program, only not as long.
        platform::Connection::setDefaultBusyTimeout(300);
    }
    // What the operator is told of the refusal: the file that refused, or the database.
    QStringList toldRefusal() const
    {
        return {GetParam() == LateRefusal::SettingsFile
                    ? "Update: The settings file Corda.ini cannot be written, so the change was not kept."
                    : "Update: Can not update database ! "};
    }
    // The refusal, injected; the function returned ends it.
    std::function<void()> refuse() const
    {
        if (GetParam() == LateRefusal::SettingsFile) {
            const QString file = SettingsFilePath();
            QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
            return [file] { QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner); };
        }
        auto hold =
            std::make_shared<testing_support::DatabaseHold>(DatabasePath(), testing_support::DatabaseHold::Reading);
        EXPECT_TRUE(hold->holding());
        return [hold] { hold->release(); };
    }
};

TEST_P(LateMemberRefusal, ARefusedNewMemberStaysOnThePanelAndTheRetryStoresItAndItsFeeOnce)
{
    setLastValue("M0003");
    setOption("NewMemberFee", "6");
    const QString first = memberRow("M0001");
    frmMembership& w = openRegister();
    click(w.cmdNew);
    type(w.txtName, "Dee");
    type(w.txtNRIC, "880101");
    // The grid as it looks while the member is entered: its widths, shading, expiry colours and selection.
    const QImage looked = w.grdMember->grab().toImage();
    const std::function<void()> end = refuse();
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        prompts.clear();
        click(w.cmdEnter);
        EXPECT_EQ(messages(), toldRefusal());
        // The grid looks as it did before the refusal.
        EXPECT_EQ(w.grdMember->ColWidth(3), 1500);
        EXPECT_EQ(w.grdMember->ColWidth(4), 1500);
        EXPECT_EQ(w.grdMember->RowSel(), 1);
        EXPECT_EQ(w.grdMember->ColSel(), w.grdMember->Cols() - 1);
        // Both pictures kept for a person to look at.
        const QImage after = w.grdMember->grab().toImage();
        const QString name =
            QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name()).section('/', -1);
        looked.save(testing_support::screenshotFolder() + "/member-grid-before-refusal-" + name + ".png");
        after.save(testing_support::screenshotFolder() + "/member-grid-after-refusal-" + name + ".png");
        EXPECT_TRUE(after == looked) << "the grid changed with the refusal";
        // The panel still shows the member being added, as typed.
        EXPECT_TRUE(RecordEditing().AddingRecord());
        EXPECT_TRUE(w.txtMemberID->isVisible());
        EXPECT_EQ(w.txtMemberID->text(), "M0004");
        EXPECT_EQ(w.txtName->text(), "Dee");
        EXPECT_EQ(w.txtNRIC->text(), "880101");
        EXPECT_EQ(count("SELECT COUNT(*) FROM Membership"), 3);
        EXPECT_EQ(count("SELECT COUNT(*) FROM [Profit Member]"), 0);
        EXPECT_EQ(lastValue(), "M0003");
    }
    EXPECT_FALSE(errorLog().contains("not an error")) << errorLog().toStdString();

    end();
    prompts.clear();
    QStringList card;
    onCard = [&](frmMembershipProfile& shown) {
        for (const QLabel* l : shown.lblData)
            card << l->text();
        EXPECT_TRUE(shown.grab().save(
            testing_support::screenshotFolder() + "/member-profile-after-refusal-" +
            QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name()).section('/', -1) +
            ".png"));
    };
    click(w.cmdEnter);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    EXPECT_FALSE(RecordEditing().pending());
    EXPECT_EQ(card.mid(0, 2), (QStringList{"M0004", "Dee"}));
    EXPECT_EQ(cardPrice, "$6.00");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Membership WHERE MemberID = 'M0004' AND MemberName = 'Dee' AND "
                    "MemberIC = '880101'"),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM [Profit Member] WHERE Membercode = 'M0004' AND Type = 0 AND Amount = 60000 "
                    "AND Date LIKE '2026-12-12%'"),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM [Profit Member]"), 1);
    EXPECT_EQ(memberRow("M0001"), first);
    EXPECT_EQ(lastValue(), "M0004");
    EXPECT_EQ(w.lblData[0]->text(), "M0004");
    click(w.cmdNew);
    EXPECT_EQ(w.txtMemberID->text(), "M0005");
}

INSTANTIATE_TEST_SUITE_P(Refusals, LateMemberRefusal,
                         ::testing::Values(LateRefusal::SettingsFile, LateRefusal::DatabaseReader),
                         [](const auto& info) {
                             return info.param == LateRefusal::SettingsFile ? "SettingsFile" : "DatabaseReader";
                         });

TEST_F(RefusedMemberWrite, ARenewalWhoseCommitAReaderRefusesRenewsTheSelectedMemberOnceWhenTriedAgain)
{
    platform::Connection::setDefaultBusyTimeout(300);
    renewYearly();
    const QString first = memberRow("M0001");
    frmMembership& w = openRegister();
    clickRow(w, 2);
    ASSERT_EQ(currentID(w), "M0002");
    bool renewed = false;
    onRenew = [&](frmMembershipRenew& d) {
        testing_support::DatabaseHold reader(DatabasePath(), testing_support::DatabaseHold::Reading);
        ASSERT_TRUE(reader.holding());
        // The register behind the dialog looks the same after each refusal.
        const QImage looked = w.grdMember->grab().toImage();
        for (int attempt = 0; attempt < 2; ++attempt) {
            SCOPED_TRACE(attempt);
            prompts.clear();
            d.cmdSave_Click();
            EXPECT_FALSE(d.renewed());
            EXPECT_EQ(messages(), QStringList{"Update: Can not update database ! "});
            EXPECT_EQ(w.grdMember->ColWidth(3), 1500);
            EXPECT_EQ(w.grdMember->RowSel(), 2);
            EXPECT_TRUE(w.grdMember->grab().toImage() == looked) << "the register's grid changed with the refusal";
            EXPECT_EQ(d.txtMemberID->text(), "M0002");
            EXPECT_EQ(stored("M0002", "ExpiredDate").toDate(), Date::fromDate(2026, 12, 11));
            EXPECT_EQ(count("SELECT COUNT(*) FROM [Profit Member]"), 0);
        }
        reader.release();
        prompts.clear();
        d.cmdSave_Click();
        renewed = d.renewed();
    };
    click(w.cmdRenew);
    EXPECT_TRUE(renewed) << errorLog().toStdString();
    expectRenewedOnce("M0002", Date::fromDate(2027, 12, 11));
    EXPECT_EQ(memberRow("M0001"), first);
    EXPECT_TRUE(errorLog().contains("MemberRules.saveWithFee")) << errorLog().toStdString();
    EXPECT_FALSE(errorLog().contains("not an error")) << errorLog().toStdString();
}

// A refused renewal given up: nothing of it is left pending to be stored with the next member saved.
TEST_F(RefusedMemberWrite, ARefusedRenewalCancelledLeavesNothingForTheNextSave)
{
    platform::Connection::setDefaultBusyTimeout(300);
    setOption("Duration", "1");
    setOption("DurationUnit", "4");
    frmMembership& w = openRegister();
    clickRow(w, 2);
    onRenew = [&](frmMembershipRenew& d) {
        testing_support::DatabaseHold reader(DatabasePath(), testing_support::DatabaseHold::Reading);
        ASSERT_TRUE(reader.holding());
        d.cmdSave_Click();
        EXPECT_FALSE(d.renewed());
        reader.release();
        d.cmdCancel_Click();
    };
    click(w.cmdRenew);
    EXPECT_EQ(w.lblData[4]->text(), "12/11/2026");
    clickRow(w, 1);
    click(w.cmdEdit);
    type(w.txtName, "Ann");
    click(w.cmdEnter);
    EXPECT_EQ(stored("M0001", "MemberName").toString(), "Ann");
    EXPECT_EQ(stored("M0002", "ExpiredDate").toDate(), Date::fromDate(2026, 12, 11));
    EXPECT_EQ(count("SELECT COUNT(*) FROM [Profit Member]"), 0);
}

// New while another program holds the database: the proposal cannot be checked against the members stored, so it is
// told and nothing is begun (the name typed next never lands in the ID box); New once the hold has ended proposes
// the next ID as ever.
TEST_F(RefusedMemberWrite, NewWhileTheDatabaseIsHeldIsToldAndProposesTheNextIDOnceItIsFree)
{
    platform::Connection::setDefaultBusyTimeout(300);
    setLastValue("M0003");
    frmMembership& w = openRegister();
    testing_support::DatabaseHold hold(DatabasePath());
    ASSERT_TRUE(hold.holding());
    click(w.cmdNew);
    EXPECT_EQ(messages(), QStringList{"Database: The database is busy or locked by another program.\r\nNo member ID "
                                      "can be proposed; please try again."});
    EXPECT_FALSE(RecordEditing().pending());
    EXPECT_FALSE(w.txtMemberID->isVisible());
    EXPECT_TRUE(w.cmdNew->isEnabled());

    hold.release();
    prompts.clear();
    click(w.cmdNew);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    EXPECT_EQ(w.txtMemberID->text(), "M0004");
    EXPECT_EQ(w.focusWidget(), w.txtName);
    type(w.txtName, "Dan");
    click(w.cmdEnter);
    EXPECT_EQ(stored("M0004", "MemberName").toString(), "Dan");
    EXPECT_EQ(lastValue(), "M0004");
}

} // namespace
