// The normal rates and the pay method of the policy in force.
#include "tests/server/policyeditor/PolicyEditorFixture.h"

#include "controls/advTapStrip.h"
#include "tests/support/Screenshots.h"

#include <QSignalSpy>
#include <QRadioButton>

using namespace marlbeck;
using namespace policy_tests;

namespace {

class Rates : public PolicyEditorFixture {};

TEST_F(Rates, ApplyStoresTheMemberRateInFieldTwoAndKeepsFieldOne)
{
    frmSettingPolicy& w = open();
    type(w.txtMember, "2.5");
    w.txtNonMember->setFocus(); // leaving the box shows the amount the locale's way
    EXPECT_EQ(w.txtMember->text(), "$2.50");
    player.clear();
    click(w.cmdApplyCharge);
    EXPECT_EQ(ini("Normal", "Normal", "Default.chr"), "|$3.00|$2.50|");
    EXPECT_EQ(sounds(), QStringList{"Enter"});
    EXPECT_FALSE(w.cmdApplyCharge->isEnabled());
    EXPECT_FALSE(w.cmdCancelCharge->isEnabled());
    EXPECT_FALSE(w.PendingChange);
    // The other keys of the file stay as they were.
    EXPECT_TRUE(fileText("Default.chr").contains("RoundUp=-1"));

    // An empty rate is stored empty and reads back empty.
    type(w.txtNonMember, "");
    click(w.cmdApplyCharge);
    EXPECT_EQ(ini("Normal", "Normal", "Default.chr"), "||$2.50|");
    click(w.cmdCancelCharge);
    EXPECT_EQ(w.txtNonMember->text(), "");
}

TEST_F(Rates, ABadRateStoresNeitherAndKeepsTheChange)
{
    struct Case {
        const char* nonMember;
        const char* member;
        const char* message;
    };
    // A rate below nothing would pay the customer for his time.
    const Case cases[] = {
        {"9", "abc", "Invalid: Invalid Value."},
        {"9", "2|3", "Invalid Character: Invalid symbol use of  '|'"},
        {"-5", "2", "Invalid: Non Member Charge cannot be negative !"},
        {"9", "($0.50)", "Invalid: Member Charge cannot be negative !"},
    };
    frmSettingPolicy& w = open();
    for (const Case& c : cases) {
        type(w.txtNonMember, c.nonMember);
        type(w.txtMember, c.member);
        prompts.clear();
        player.clear();
        click(w.cmdApplyCharge);
        EXPECT_EQ(messages(), QStringList{c.message}) << c.member;
        EXPECT_EQ(ini("Normal", "Normal", "Default.chr"), "|$3.00|$2.00|") << c.member;
        EXPECT_FALSE(sounds().contains("Enter"));
        EXPECT_TRUE(w.PendingChange);
        EXPECT_TRUE(w.cmdApplyCharge->isEnabled());
        EXPECT_TRUE(w.cmdCancelCharge->isEnabled());
    }
}

TEST_F(Rates, CancelRestoresBothBoxesWithTheCancelSound)
{
    frmSettingPolicy& w = open();
    type(w.txtMember, "7");
    type(w.txtNonMember, "8");
    player.clear();
    click(w.cmdCancelCharge);
    EXPECT_EQ(w.txtMember->text(), "$2.00");
    EXPECT_EQ(w.txtNonMember->text(), "$3.00");
    EXPECT_EQ(sounds(), QStringList{"Cancel"});
    EXPECT_FALSE(w.cmdApplyCharge->isEnabled());
    EXPECT_FALSE(w.PendingChange);
    // The first change after that enables them again.
    type(w.txtMember, "1");
    EXPECT_TRUE(w.cmdApplyCharge->isEnabled());
}

TEST_F(Rates, ThePayMethodPageSelectsTheStoredMethodAndStoresTheChosenOne)
{
    frmSettingPolicy& w = open();
    // The strip shows one tab only, so no key or click reaches this page: its handler shows it.
    w.tbrPolicy_Click(1);
    EXPECT_TRUE(w.fraMethod->isVisible());
    EXPECT_FALSE(w.fraCharge->isVisible());
    EXPECT_TRUE(w.optMethod(0).isChecked());
    EXPECT_TRUE(w.cmdApplyMethod->isEnabled()); // the first showing selects an option, which counts
    EXPECT_TRUE(w.cmdCancelMethod->isEnabled());
    EXPECT_TRUE(w.grab().save(testing_support::screenshotFolder() + "/policy-editor-pay-method.png"));

    QTest::mouseClick(&w.optMethod(1), Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
    player.clear();
    click(w.cmdApplyMethod);
    EXPECT_EQ(ini("Pay Method", "Pay Method", "Default.chr"), "1");
    EXPECT_EQ(sounds(), QStringList{"Click"}); // only the button's own
    EXPECT_FALSE(w.cmdApplyMethod->isEnabled());

    // Cancel brings the stored option back and leaves the buttons enabled by that selection.
    QTest::mouseClick(&w.optMethod(2), Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
    click(w.cmdCancelMethod);
    EXPECT_TRUE(w.optMethod(1).isChecked());
    EXPECT_TRUE(w.cmdApplyMethod->isEnabled());

    // Tab 0 goes back to the rates, without a pending change.
    w.tbrPolicy_Click(0);
    EXPECT_TRUE(w.fraCharge->isVisible());
    EXPECT_FALSE(w.fraMethod->isVisible());
    EXPECT_FALSE(w.cmdApplyCharge->isEnabled());
    EXPECT_FALSE(w.PendingChange);
}

TEST_F(Rates, TheTabStripsArrowKeysStayOnTheOneTab)
{
    frmSettingPolicy& w = open();
    QSignalSpy clicks(w.tbrPolicy, &controls::advTapStrip::Click);
    w.tbrPolicy->setFocus();
    ASSERT_TRUE(w.tbrPolicy->hasFocus());
    // Each key on its own: with one tab either one chooses tab 0 again, never the pay-method page.
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left}) {
        clicks.clear();
        QTest::keyClick(w.tbrPolicy, key);
        ASSERT_EQ(clicks.size(), 1) << key;
        EXPECT_EQ(clicks[0][0].toInt(), 0) << key;
        EXPECT_FALSE(w.fraMethod->isVisible()) << key;
        EXPECT_TRUE(w.fraCharge->isVisible()) << key;
    }
}

} // namespace
