// The policy editor's spine: the policy in force it opens on, the policy list, and new policies, with the names
// the store refuses.
#include "tests/server/policyeditor/PolicyEditorFixture.h"

#include "controls/ctlControlBox.h"
#include "server/monitor/clsPC.h"
#include "server/shell/clsCore.h"
#include "tests/support/FakeClock.h"

#include <QLabel>
#include <QListWidget>

using namespace marlbeck;
using namespace policy_tests;

namespace {

class PolicyList : public PolicyEditorFixture {
protected:
    // New, the name, Enter: the window closes and opens again on its own.
    void create(const QString& name)
    {
        click(editor().cmdNew);
        ASSERT_TRUE(editor().ctlNewScheme->isVisible());
        type(editor().txtNewScheme, name);
        enter(editor().txtNewScheme);
    }
    void expectUnchanged(const QString& name)
    {
        EXPECT_EQ(ini("Policies", "Default"), "Default") << name.toStdString();
        EXPECT_EQ(ini("Policies", "List"), "|Default|") << name.toStdString();
        EXPECT_EQ(PolicyFilePath(), data.dataPath() + "Default.chr") << name.toStdString();
    }
};

TEST_F(PolicyList, WithoutADefaultKeyTheWindowOpensOnThePolicyNamedDefault)
{
    setIni("Policies", "Default", platform::Variant::null());
    frmSettingPolicy& w = open();
    EXPECT_EQ(w.lblTitle->text(), "Default");
    EXPECT_EQ(PolicyFilePath(), data.dataPath() + "Default.chr");
    EXPECT_EQ(w.txtMember->text(), "$2.00");
    EXPECT_EQ(w.txtNonMember->text(), "$3.00");
    // Loading the boxes counts as a change; the pay-method page's buttons wait for its page.
    EXPECT_TRUE(w.cmdApplyCharge->isEnabled());
    EXPECT_FALSE(w.cmdApplyMethod->isEnabled());
    EXPECT_TRUE(w.fraCharge->isVisible());
    EXPECT_FALSE(w.fraMethod->isVisible());
    EXPECT_EQ(MenuState().SubMenuSelected(), 61);
}

TEST_F(PolicyList, ANewPolicyIsListedPutInForceAndChargesTheNextSession)
{
    open();
    player.clear();
    create("Evening");
    EXPECT_EQ(ini("Policies", "List"), "|Default|Evening|");
    EXPECT_EQ(ini("Policies", "Default"), "Evening");
    EXPECT_EQ(PolicyFilePath(), data.dataPath() + "Evening.chr");
    EXPECT_TRUE(sounds().contains("Choose"));
    EXPECT_TRUE(messages().isEmpty());
    // Reopened on the new policy, whose file does not exist yet: both boxes empty.
    frmSettingPolicy& again = editor();
    EXPECT_TRUE(again.isVisible());
    EXPECT_EQ(again.lblTitle->text(), "Evening");
    EXPECT_EQ(again.txtMember->text(), "");
    EXPECT_EQ(again.txtNonMember->text(), "");
    EXPECT_FALSE(QFile::exists(data.dataPath() + "Evening.chr"));

    // Its rates applied, a session closed afterwards is charged by them.
    type(again.txtMember, "4");
    type(again.txtNonMember, "5");
    click(again.cmdApplyCharge);
    testing_support::FakeClock clock;
    clsPC pc;
    pc.setStartTime(clock.now());
    clock.advanceMinutes(90);
    EXPECT_EQ(pc.TotalUsage(mbMember), platform::Currency::fromDouble(6));
    EXPECT_EQ(pc.TotalUsage(mbNonMember), platform::Currency::fromDouble(7.5));
}

TEST_F(PolicyList, ADuplicateNameShowsTheStoresMessageAndReopensOnThatPolicy)
{
    open();
    create("Evening");
    common::clsINI().WriteINI(data.dataPath() + "Corda.ini", "Policies", "Default", "Default");
    prompts.clear();
    create("Evening");
    EXPECT_EQ(messages(), QStringList{"Policy: Duplicated Policy Name in current system."});
    EXPECT_EQ(ini("Policies", "List"), "|Default|Evening|");
    EXPECT_EQ(ini("Policies", "Default"), "Evening");
    EXPECT_EQ(editor().lblTitle->text(), "Evening");
}

// Each refusal names the rule the name broke.
TEST_F(PolicyList, RefusedNamesGiveOneMessageAndChangeNothing)
{
    const QString invalid = QStringLiteral("Invalid Policy Name. ");
    const QString contain = invalid + QStringLiteral("A policy name can not contain \"%1\".");
    const QString blank = invalid + QStringLiteral("A policy name can not begin or end with a blank.");
    const std::pair<QString, QString> cases[] = {
        {"Eve|ning", contain.arg("|")},
        {"Eve/ning", contain.arg("/")},
        {"Eve\\ning", contain.arg("\\")},
        {"C:", contain.arg(":")},
        {"..", contain.arg("..")},
        {"Evening ", blank},
        {" Evening", blank},
        {"   ", blank},
        {"'Evening'", invalid + "A policy name can not begin and end with quotes: the settings file drops them."},
        {QString(250, u'x'), "The policy list is full. Delete a policy or choose a shorter name."}};
    open();
    for (const auto& [name, message] : cases) {
        prompts.clear();
        create(name);
        ASSERT_EQ(prompts.messages().size(), 1) << name.toStdString();
        EXPECT_EQ(prompts.messages()[0].title, "Policy");
        EXPECT_EQ(prompts.messages()[0].prompt, message);
        expectUnchanged(name);
    }
    // An empty name hides the box and does nothing at all.
    prompts.clear();
    create("");
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_FALSE(editor().ctlNewScheme->isVisible());
    expectUnchanged("");
}

// The settings file gives a name back without its enclosing quotes and with "?" for a character its code page lacks:
// such a name would list one policy and put another in force, or two names would become one. A name too long for
// its file would never be stored.
TEST_F(PolicyList, NamesTheSettingsFileCannotGiveBackAsTypedAreRefused)
{
    frmSettingPolicy& w = open();
    activate(w);
    // New and the name typed key by key, letters outside ASCII included, then Enter.
    const auto createTyped = [&](const QString& name) {
        click(editor().cmdNew);
        ASSERT_TRUE(editor().ctlNewScheme->isVisible());
        editor().txtNewScheme->clear();
        for (const QChar c : name) {
            if (c.unicode() < 128)
                QTest::keyClick(editor().txtNewScheme, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, editor().txtNewScheme, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        enter(editor().txtNewScheme);
    };
    const std::pair<QString, QString> cases[] = {
        {"\"Default\"",
         "Invalid Policy Name. A policy name can not begin and end with quotes: the settings file drops them."},
        {QStringLiteral("\u03A9mega"),
         QStringLiteral("Invalid Policy Name. The settings file cannot hold \"\u03A9\".")},
        {QStringLiteral("\u03A3mega"),
         QStringLiteral("Invalid Policy Name. The settings file cannot hold \"\u03A3\".")},
        // 252 bytes of letters and the extension pass the 255 a file name holds.
        {QString(126, QChar(0xE9)),
         QStringLiteral("Invalid Policy Name. A policy name can not be longer than a file name can hold.")}};
    for (const auto& [name, message] : cases) {
        prompts.clear();
        activate(editor());
        createTyped(name);
        ASSERT_EQ(prompts.messages().size(), 1) << name.toStdString();
        EXPECT_EQ(prompts.messages()[0].title, "Policy");
        EXPECT_EQ(prompts.messages()[0].prompt, message);
        expectUnchanged(name);
    }
}

TEST_F(PolicyList, TheListOpensAPolicyAndOpenWithoutAChoiceDoesNothing)
{
    setIni("Policies", "List", "|Default|Evening|Night|");
    setIni("Normal", "Normal", "|$7.00|$6.00|", "Evening.chr");
    frmSettingPolicy& w = open();
    click(w.cmdLoad);
    ASSERT_TRUE(w.ctlScheme->isVisible());
    ASSERT_EQ(w.lstChargeRate->count(), 3);
    EXPECT_EQ(w.lstChargeRate->currentItem()->text(), "Default");

    w.lstChargeRate->clearSelection();
    click(w.cmdOpen);
    EXPECT_EQ(ini("Policies", "Default"), "Default");
    EXPECT_EQ(PolicyFilePath(), data.dataPath() + "Default.chr");

    w.lstChargeRate->setCurrentRow(1);
    player.clear();
    click(w.cmdOpen);
    EXPECT_EQ(ini("Policies", "Default"), "Evening");
    EXPECT_EQ(PolicyFilePath(), data.dataPath() + "Evening.chr");
    EXPECT_EQ(sounds(), (QStringList{"Click", "Choose"}));
    EXPECT_FALSE(w.ctlScheme->isVisible());
    EXPECT_EQ(w.lblTitle->text(), "Evening");
    EXPECT_EQ(w.txtMember->text(), "$6.00");
}

TEST_F(PolicyList, ReturningFromAnotherWindowReloadsTheBoxesButAMessageBoxDoesNot)
{
    frmSettingPolicy& w = open();
    type(w.txtMember, "9");
    // A message box borrows the focus and gives it back: what was typed stays.
    platform::MsgBox("x");
    EXPECT_EQ(w.txtMember->text(), "9");
    activate(forms::frmContainer());
    activate(w);
    EXPECT_EQ(w.txtMember->text(), "$2.00");
}

} // namespace
