// Renewal with its fee, and the membership options written whole or not at all.
#include "tests/server/membership/RegisterFixture.h"

#include "tests/support/FileSizeLimit.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QComboBox>
#include <QLineEdit>

#include <functional>
#include <memory>

using namespace marlbeck;
using namespace member_tests;

namespace {

// The dialog's checks sit in onRenew, which runs while the click on Renew is still in progress;
// what must outlive the dialog, such as the proposal, is copied out to a local.
class Renewal : public RegisterFixture {};

TEST_F(Renewal, ProposesFromTheOldExpiryStoresAndBooksOnceAndOkTwiceOnlyCloses)
{
    // The 31st has no counterpart in February, so one month on must be cut back to the 28th. The
    // date also lies well before today, which shows that the proposal counts from the old expiry:
    // from today it would be 1/12/2027.
    data.exec("UPDATE Membership SET ExpiredDate = '2026-01-31 00:00:00' WHERE MemberID = 'M0002'");
    setOption("Duration", "1");
    setOption("DurationUnit", "3");
    setOption("RenewalMemberFee", "4.25");
    frmMembership& w = openRegister();
    // Row 2 is M0002; without this click the renewal would act on M0001, the member first shown.
    clickRow(w, 2);
    QString proposal;
    onRenew = [&](frmMembershipRenew& d) {
        proposal = d.txtExtendedTo->text();
        // The keys typed go to the new date: the box has the focus.
        EXPECT_EQ(d.focusWidget(), d.txtExtendedTo);
        EXPECT_EQ(d.lblPrice->text(), "$4.25");
        // Centred on the register, not at the screen's corner.
        EXPECT_LE((d.frameGeometry().center() - w.frameGeometry().center()).manhattanLength(), 2);
        // The first press stores the date and books the fee, and leaves the window loaded for the
        // second.
        d.cmdSave_Click();
        EXPECT_TRUE(d.renewed());
        d.cmdSave_Click(); // closes only
    };
    click(w.cmdRenew);
    EXPECT_EQ(proposal, "2/28/2026");
    EXPECT_EQ(stored("M0002", "ExpiredDate").toDate(), Date::fromDate(2026, 2, 28));
    // Type 1 marks a renewal fee, where a joining fee has 0. A count of one shows that the second
    // OK booked nothing more.
    EXPECT_EQ(count("SELECT COUNT(*) FROM [Profit Member] WHERE Membercode = 'M0002' AND Type = 1"), 1);
    // The fee is dated on the day of payment, today, not on the old or new expiry.
    EXPECT_EQ(data.scalar("SELECT [Date] FROM [Profit Member]").toDate(), Date::fromDate(2026, 12, 12));
    EXPECT_EQ(messages(), QStringList{"Member: Membership extended successfully !"});
}

TEST_F(Renewal, AnUnknownUnitProposesNothingAndABadDateStoresNothing)
{
    // The options window stores units 1 to 4, so 5 is just outside the range.
    setOption("DurationUnit", "5");
    frmMembership& w = openRegister();
    onRenew = [&](frmMembershipRenew& d) {
        EXPECT_EQ(d.txtExtendedTo->text(), "");
        // The box is still empty here, and an empty text is refused like any other text that is no
        // date.
        d.cmdSave_Click();
        EXPECT_FALSE(d.renewed());
    };
    click(w.cmdRenew);
    // The unit fails while the dialog loads; the failure goes to the log and the dialog still
    // opens.
    EXPECT_TRUE(errorLog().contains("frmMembershipRenew.Form_Load"));
    EXPECT_EQ(messages(), QStringList{"Invalid: Invalid date format."});
    EXPECT_EQ(count("SELECT COUNT(*) FROM [Profit Member]"), 0);
}

TEST_F(Renewal, WorksInADayMonthCommaProfile)
{
    // Set before the register opens, so that its captions and the fee are read and written in this
    // profile from the start.
    platform::Regional::setCurrent(platform::Regional::dayMonthComma());
    data.exec("UPDATE Membership SET ExpiredDate = '2026-01-31 00:00:00' WHERE MemberID = 'M0002'");
    setOption("Duration", "1");
    setOption("DurationUnit", "3");
    // With a decimal comma this is two and a half, checked below as money("2.5").
    setOption("RenewalMemberFee", "2,5");
    frmMembership& w = openRegister();
    clickRow(w, 2);
    // Expected dates are built by the profile itself, so the test does not fix the order or
    // separator of their parts.
    const platform::Regional& locale = platform::Regional::current();
    EXPECT_EQ(w.lblData[4]->text(), locale.shortDate(Date::fromDate(2026, 1, 31)));
    QString proposal;
    onRenew = [&](frmMembershipRenew& d) {
        proposal = d.txtExtendedTo->text();
        d.cmdSave_Click();
    };
    click(w.cmdRenew);
    EXPECT_EQ(proposal, locale.shortDate(Date::fromDate(2026, 2, 28)));
    EXPECT_EQ(data.scalar("SELECT Amount FROM [Profit Member]").toCurrency(), money("2.5"));
    // The profile is shared by the whole process, so it is put back for whatever runs next.
    platform::Regional::setCurrent(platform::Regional::enUS());
}

class Options : public RegisterFixture {
protected:
    // Goes through the register's tool bar button first, since the options are opened from the
    // submenu that belongs to it.
    frmMembershipOptions& openOptions()
    {
        frmContainer& main = startAndLogIn();
        clickToolbar(main, 5);
        click(&main.cmdSubMenu(1));
        frmMembershipOptions* w = forms::Loaded<frmMembershipOptions>();
        EXPECT_NE(w, nullptr);
        return *w;
    }
    // Reads the settings file and not the window, so it shows what was really stored.
    QString option(const char* key) const
    {
        return common::IniFile().ReadINI(SettingsFilePath(), "Membership Options", QString::fromLatin1(key), "(none)");
    }
};

TEST_F(Options, WithoutTheSectionTheDefaultsShowAndOkStoresAllFive)
{
    // The five keys are nulled before the window opens, because it fills its boxes from them on
    // loading.
    common::IniFile().WriteINI(SettingsFilePath(), "Membership Options", "Enabled", Variant::null());
    for (const char* key : {"NewMemberFee", "RenewalMemberFee", "Duration", "DurationUnit"})
        common::IniFile().WriteINI(SettingsFilePath(), "Membership Options", key, Variant::null());
    frmMembershipOptions& w = openOptions();
    EXPECT_TRUE(w.chkMembership->isChecked());
    EXPECT_EQ(w.txtNew->text(), "$0.00");
    EXPECT_EQ(w.txtRenewal->text(), "$0.00");
    EXPECT_EQ(w.txtDuration->text(), "0");
    EXPECT_EQ(w.cboDurationUnit->currentText(), "Day(s)");

    w.txtNew->setText("12.5");
    // setText moves no focus, so the event that makes the box rewrite its amount is sent by hand.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(w.txtNew, &out);
    EXPECT_EQ(w.txtNew->text(), "$12.50");
    w.txtDuration->setText("3");
    // The list counts from 0 and the stored unit from 1: index 3 is stored as "4".
    w.cboDurationUnit->setCurrentIndex(3);
    w.chkMembership->setChecked(false);
    click(w.cmdApply);
    // The file keeps the plain number, not the "$12.50" shown in the box.
    EXPECT_EQ(option("NewMemberFee"), "12.5");
    EXPECT_EQ(option("Duration"), "3");
    EXPECT_EQ(option("DurationUnit"), "4");
    EXPECT_EQ(option("Enabled"), "False");
    EXPECT_EQ(forms::Loaded<frmMembershipOptions>(), nullptr);
    EXPECT_EQ(sounds().last(), "Enter");
}

TEST_F(Options, AValueThatCannotBeReadWritesNothingAndKeepsTheWindow)
{
    setOption("DurationUnit", "2");
    frmMembershipOptions& w = openOptions();
    // This fee is valid by itself. That it stays unstored below shows that all values are read
    // before the first is written.
    w.txtNew->setText("9");
    w.txtRenewal->setText("lots");
    w.cboDurationUnit->setEditText("Fortnight");
    click(w.cmdApply);
    EXPECT_EQ(messages(), QStringList{"Invalid: Invalid Value."});
    EXPECT_EQ(option("NewMemberFee"), "0");
    EXPECT_NE(forms::Loaded<frmMembershipOptions>(), nullptr);

    // A unit matching none of the four keeps the stored one.
    w.txtRenewal->setText("1");
    // Only the unit is still unreadable now, and that does not refuse the OK: the fees are stored
    // and the unit stays 2.
    click(w.cmdApply);
    EXPECT_EQ(option("NewMemberFee"), "9");
    EXPECT_EQ(option("DurationUnit"), "2");
}

// A fee or a duration below nothing is refused by name, and nothing of the five is stored.
TEST_F(Options, ANegativeFeeOrDurationIsRefusedByNameAndStoresNothing)
{
    frmMembershipOptions& w = openOptions();
    struct Case {
        const char* newFee;
        const char* renewal;
        const char* duration;
        const char* message;
    };
    // One value is negative in each case, so the message must name that very field. "($1.00)" is
    // minus one in accounting style, which must be read as a negative amount and not as unreadable
    // text.
    for (const Case& c : {Case{"-3", "1", "1", "Invalid: New Member Fee cannot be negative !"},
                          Case{"3", "($1.00)", "1", "Invalid: Renewal Fee cannot be negative !"},
                          Case{"3", "1", "-1", "Invalid: Duration cannot be negative !"}}) {
        SCOPED_TRACE(c.message);
        prompts.clear();
        w.txtNew->setText(QString::fromLatin1(c.newFee));
        w.txtRenewal->setText(QString::fromLatin1(c.renewal));
        w.txtDuration->setText(QString::fromLatin1(c.duration));
        click(w.cmdApply);
        EXPECT_EQ(messages(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_NE(forms::Loaded<frmMembershipOptions>(), nullptr);
        // All three are checked each time, since a valid value beside the negative one must not
        // slip through.
        EXPECT_EQ(option("NewMemberFee"), "0");
        EXPECT_EQ(option("RenewalMemberFee"), "0");
        EXPECT_EQ(option("Duration"), "0");
    }
}

TEST_F(Options, EscInAFeeBoxClosesWithoutStoring)
{
    frmMembershipOptions& w = openOptions();
    w.txtNew->setText("5");
    // The key goes to the fee box, not the window, so the box has to let Esc close the dialog.
    QTest::keyClick(w.txtNew, Qt::Key_Escape);
    EXPECT_EQ(forms::Loaded<frmMembershipOptions>(), nullptr);
    EXPECT_EQ(option("NewMemberFee"), "0");
}

// The settings file refusing OK (its mode without a write bit, a disk too full for the file written anew): every
// refusal is told in the window, which stays open with what was typed, and the same OK stores it once the file takes
// it.
TEST_F(Options, EachRefusedOkIsToldAndTheSameOkStoresOnceTheFileTakesIt)
{
    const QString file = SettingsFilePath();
    // Each entry makes its fault when called and returns a guard that ends it when destroyed. The
    // first guard holds a null pointer, which works because shared_ptr calls its deleter even
    // then. The second limits file size to one byte less than the settings file has now, so a full
    // rewrite cannot fit.
    const std::pair<const char*, std::function<std::shared_ptr<void>()>> refusals[] = {
        {"read-only file",
         [&] {
             QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
             return std::shared_ptr<void>(
                 nullptr, [file](void*) { QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner); });
         }},
        {"full disk", [&] { return std::make_shared<testing_support::FileSizeLimit>(QFileInfo(file).size() - 1); }},
    };
    frmMembershipOptions& w = openOptions();
    w.txtNew->setText("12.5");
    for (const auto& [what, refuse] : refusals) {
        SCOPED_TRACE(what);
        // Pressed twice under the same fault, so that a first refusal which left something half
        // done would show in the second.
        for (int attempt = 0; attempt < 2; ++attempt) {
            SCOPED_TRACE(attempt);
            prompts.clear();
            player.clear();
            {
                // The guard must be a named variable: a discarded result would end the fault
                // before the click. The inner block ends it again before the checks read the file.
                const auto fault = refuse();
                click(w.cmdApply);
            }
            EXPECT_EQ(
                messages(),
                QStringList{"Update: The settings file Corda.ini cannot be written, so the change was not kept."});
            EXPECT_EQ(option("NewMemberFee"), "0");
            // The very same window, not one opened anew, so the typed fee is still there.
            EXPECT_EQ(forms::Loaded<frmMembershipOptions>(), &w);
            EXPECT_EQ(w.txtNew->text(), "12.5");
            EXPECT_FALSE(sounds().contains("Enter"));
        }
    }
    prompts.clear();
    // Nothing is typed again: the fee entered before the first refusal is what gets stored.
    click(w.cmdApply);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(option("NewMemberFee"), "12.5");
    EXPECT_EQ(forms::Loaded<frmMembershipOptions>(), nullptr);
}

} // namespace
