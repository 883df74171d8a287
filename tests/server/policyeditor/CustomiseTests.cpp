// The minimum charge and rounding dialog, opened by the editor's "Customize..." button (which the layout keeps
// behind the simple panel), driven through its handlers and boxes.
#include "tests/server/policyeditor/PolicyEditorFixture.h"

#include "controls/ctlControlBox.h"
#include "platform/ui/FocusRule.h"
#include "tests/support/Screenshots.h"

#include <QFocusEvent>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

using namespace marlbeck;
using namespace policy_tests;

namespace {

// Each test opens the dialog over the editor and reads the stored result back from the policy file
// Default.chr.
class Customise : public PolicyEditorFixture {
protected:
    // The dialog loaded as its opening loads it (shown modeless here, so the test can drive it).
    frmSettingPolicyCustomise& dialog()
    {
        // The editor is opened first, and a test that needs a certain stored value sets it before
        // calling this, because the boxes are filled on loading.
        open();
        frmSettingPolicyCustomise& d = forms::Fresh<frmSettingPolicyCustomise>();
        d.Show(platform::ShowStyle::Modeless);
        // The box checks run when the focus moves, so the dialog must be the active window.
        activate(d);
        return d;
    }
};

TEST_F(Customise, TheStoredRoundingDecidesTheDigitsAndTheOptions)
{
    struct Case {
        const char* stored; // nullptr: no key
        const char* digits;
        bool after, enabled;
    };
    // The sign picks the option and the rest gives the digits: -2 shows 2 with option 0, +3 shows
    // 3 with option 1. Zero of either sign selects option 0 and disables it. Without a key the
    // dialog shows the same as for -1, and unreadable text gives 0 but leaves the option enabled.
    const Case cases[] = {
        {nullptr, "1", true, true}, {"-2", "2", true, true},  {"+3", "3", false, true},
        {"-0", "0", true, false},   {"+0", "0", true, false}, {"abc", "0", true, true},
    };
    for (const Case& c : cases) {
        setIni("Normal", "RoundUp", c.stored ? platform::Variant(c.stored) : platform::Variant::null(), "Default.chr");
        frmSettingPolicyCustomise& d = dialog();
        EXPECT_EQ(d.txtRound->text(), c.digits) << c.stored;
        EXPECT_EQ(d.optRound(0).isChecked(), c.after) << c.stored;
        EXPECT_EQ(d.optRound(0).isEnabled(), c.enabled) << c.stored;
        // Unloaded so that the next case loads a new dialog from the value it stores.
        d.Unload();
    }
}

TEST_F(Customise, OkStoresSignedDigitsAndTheMinimumAsAPlainNumber)
{
    struct Case {
        const char* stored;
        int option; // -1: as it opened
        const char* digits;
        const char* expected;
    };
    // Option 1 writes a plus and option 0 a minus before the digits, so 2 with option 1 becomes
    // +2. The last case leaves the options alone and must keep the minus of -0.
    const Case cases[] = {{"-1", 1, "2", "+2"}, {"+2", 0, "1", "-1"}, {"-0", -1, "0", "-0"}};
    for (const Case& c : cases) {
        setIni("Normal", "RoundUp", c.stored, "Default.chr");
        frmSettingPolicyCustomise& d = dialog();
        if (c.option >= 0)
            d.optRound(c.option).setChecked(true);
        d.txtRound->setText(c.digits);
        type(d.txtMin, "1.5");
        // Leaving the minimum box turns 1.5 into a money text, yet the file must receive the plain
        // 1.5.
        d.txtRound->setFocus();
        EXPECT_EQ(d.txtMin->text(), money(1.5));
        // Drops the sounds made so far, so that the list below holds those of the click alone.
        player.clear();
        click(d.cmdApply);
        EXPECT_EQ(ini("Normal", "RoundUp", "Default.chr"), c.expected);
        EXPECT_EQ(ini("Normal", "Minimum", "Default.chr"), "1.5");
        EXPECT_EQ(sounds(), QStringList{"Enter"});
        EXPECT_EQ(forms::Loaded<frmSettingPolicyCustomise>(), nullptr);
    }
}

TEST_F(Customise, AnUnreadableMinimumStoresNothingAndStaysOpen)
{
    frmSettingPolicyCustomise& d = dialog();
    type(d.txtMin, "lots");
    d.optRound(1).setChecked(true);
    player.clear();
    prompts.clear();
    click(d.cmdApply);
    EXPECT_EQ(messages(), QStringList{"Invalid: Invalid Value."});
    // The rounding chosen above was valid, but it is not stored either: one bad box holds back
    // both keys.
    EXPECT_EQ(ini("Normal", "Minimum", "Default.chr"), "0");
    EXPECT_EQ(ini("Normal", "RoundUp", "Default.chr"), "-1");
    EXPECT_FALSE(sounds().contains("Enter"));
    EXPECT_NE(forms::Loaded<frmSettingPolicyCustomise>(), nullptr);
    // Cancel closes without storing.
    click(d.cmdCancel);
    EXPECT_EQ(forms::Loaded<frmSettingPolicyCustomise>(), nullptr);
    EXPECT_EQ(ini("Normal", "RoundUp", "Default.chr"), "-1");
}

// Both windows watch the focus of every object, and the window system's own objects (the window behind a widget,
// the style) lose it too: such an object is no box, and its leaving checks nothing, not even the box that holds the
// focus in that window.
TEST_F(Customise, TheFocusLeavingAnObjectThatIsNoWidgetChecksNoBox)
{
    frmSettingPolicyCustomise& d = dialog();
    // Both windows now hold a text that their checks would refuse, so a check started in either
    // would show as a message.
    type(editor().txtMember, "lots");
    type(d.txtRound, "abc");
    ASSERT_TRUE(d.txtRound->hasFocus());
    ASSERT_NE(d.windowHandle(), nullptr);
    prompts.clear();
    QObject notAWidget;
    // A bare QObject and the dialog's QWindow; neither is a QWidget.
    for (QObject* object : {static_cast<QObject*>(&notAWidget), static_cast<QObject*>(d.windowHandle())}) {
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(object, &out);
        EXPECT_EQ(platform::focusLeaving(object, &out), nullptr);
    }
    // The message list is the real evidence, because a refused abc stays in the box as typed.
    EXPECT_EQ(messages(), QStringList{});
    EXPECT_EQ(d.txtRound->text(), "abc");
}

TEST_F(Customise, TheDigitBoxTakesWholeNonNegativeNumbers)
{
    struct Case {
        const char* typed;
        const char* shown;
        bool refused;
    };
    // Accepted input is rewritten as a whole number, +3 as 3 and 2.5 as 2. Refused input stays as
    // typed and brings the message.
    const Case cases[] = {{"-2", "-2", true}, {"+3", "3", false}, {"2.5", "2", false}, {"abc", "abc", true}};
    frmSettingPolicyCustomise& d = dialog();
    for (const Case& c : cases) {
        type(d.txtRound, c.typed);
        prompts.clear();
        // Moving the focus away is what starts the check.
        d.txtMin->setFocus();
        EXPECT_EQ(d.txtRound->text(), c.shown) << c.typed;
        EXPECT_EQ(messages(), c.refused ? QStringList{"Invalid: Invalid Value."} : QStringList{}) << c.typed;
    }
}

TEST_F(Customise, TheArrowsStepAroundZero)
{
    frmSettingPolicyCustomise& d = dialog();
    d.txtRound->setText("1");
    d.UpDown->stepDown();
    EXPECT_EQ(d.txtRound->text(), "0");
    // Zero is the lower end, so a second step down changes nothing.
    d.UpDown->stepDown();
    EXPECT_EQ(d.txtRound->text(), "0");
    d.UpDown->stepUp();
    EXPECT_EQ(d.txtRound->text(), "1");
    d.txtRound->setText("abc");
    // A text that is no number is left alone, not replaced by a count from zero.
    d.UpDown->stepUp();
    EXPECT_EQ(d.txtRound->text(), "abc");
}

TEST_F(Customise, ThePreviewRoundsTheExampleAndStoresNothing)
{
    struct Case {
        const char* example;
        int option;
        const char* digits;
        const char* result;
    };
    // Option 0 counts digits after the decimal point, option 1 before it, so 1234.56 with 1 gives
    // 1234.6 or 1230. Halves go to the even digit: 0.75 becomes 0.8, 2.25 becomes 2.2 and 1235
    // becomes 1240. The leading digit survives however many digits are asked for: 5 digits on
    // 1234.56 give 1000, not 0.
    const Case cases[] = {
        {"1234.56", 0, "1", "1234.6"}, {"1234.56", 0, "0", "1235"}, {"1234.56", 1, "1", "1230"},
        {"1234.56", 1, "2", "1200"},   {"1234.56", 1, "5", "1000"}, {"1235", 1, "1", "1240"},
        {"0.75", 0, "1", "0.8"},       {"2.25", 0, "1", "2.2"},     {"5", 1, "1", "5"},
    };
    frmSettingPolicyCustomise& d = dialog();
    click(&d.cmdTellMe(1));
    ASSERT_TRUE(d.ctlExample(1).isVisible());
    for (const Case& c : cases) {
        d.optRound(c.option).setChecked(true);
        d.txtRound->setText(c.digits);
        d.txtExample->setText(c.example);
        // This button only computes the preview; storing is done by cmdApply.
        click(d.cmdOK);
        EXPECT_EQ(d.lblExample->text(), c.result) << c.example << " " << c.digits;
    }
    prompts.clear();
    d.txtExample->setText("abc");
    click(d.cmdOK);
    EXPECT_EQ(messages(), QStringList{"Round-Up: Please enter Numeric value."});
    // The refused example leaves the result of the last case in place.
    EXPECT_EQ(d.lblExample->text(), "5");
    EXPECT_EQ(ini("Normal", "RoundUp", "Default.chr"), "-1");
    EXPECT_TRUE(d.grab().save(testing_support::screenshotFolder() + "/policy-customise-preview.png"));
    // The same button that showed the example panel hides it again.
    click(&d.cmdTellMe(1));
    EXPECT_FALSE(d.ctlExample(1).isVisible());
}

} // namespace
