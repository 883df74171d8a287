// The policy editor's writes that a file refuses: each is told where the operator acted, nothing of it is stored, the
// editor shows what the files hold, and the same action stores it once the refusal has ended.
#include "tests/server/policyeditor/PolicyEditorFixture.h"

#include "tests/support/FileSizeLimit.h"

#include <QListWidget>
#include <QRadioButton>

#include <functional>
#include <memory>

using namespace marlbeck;
using namespace policy_tests;

namespace {

// Runs editor actions while one file of the data folder is kept from being written. refuse() puts
// the fault in place and hands back an object whose lifetime is the fault's, so each test holds it
// in a named variable inside a block, acts there and checks after the block. Every test does this
// twice, to show that a refusal leaves the editor usable, and then acts once more without the
// fault. The Refusal parameter picks the way the write fails.
const QString kPolicyFileRefused =
    QStringLiteral("Policy: The policy file Default.chr cannot be written, so the change was not kept.");
// Title and prompt are joined with ": " as messages() joins them, so one comparison checks both.
const QString kSettingsRefused =
    QStringLiteral("Policy: The settings file Corda.ini cannot be written, so the change was not kept.");

// How a file of the data folder refuses a write: its mode without any write bit, or a disk too full for the file
// written anew (the error log's lines still fit).
enum class Refusal { ReadOnlyFile, FullDisk };

class RefusedPolicyWrite : public PolicyEditorFixture, public ::testing::WithParamInterface<Refusal> {
protected:
    // The refusal of `name`, injected; it ends with the object returned.
    std::shared_ptr<void> refuse(const QString& name) const
    {
        const QString file = data.dataPath() + name;
        // One byte under the present size: a file of N bytes written anew at the same length needs
        // N and gets N - 1. Replacing $2.00 by $5.00, or method 0 by 1, keeps the length, so such
        // a rewrite cannot fit.
        if (GetParam() == Refusal::FullDisk)
            return std::make_shared<testing_support::FileSizeLimit>(QFileInfo(file).size() - 1);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        // A shared_ptr runs its deleter even for a null pointer, so dropping the last copy gives
        // the owner's write permission back. The path is captured by value because the deleter
        // runs after this method has returned.
        return std::shared_ptr<void>(
            nullptr, [file](void*) { QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner); });
    }
};

TEST_P(RefusedPolicyWrite, ARateApplyThePolicyFileRefusesIsToldAndTheBoxesShowTheStoredRates)
{
    // Taken before the window opens, so the later comparison covers the opening as well as the
    // refused Apply.
    const QByteArray stored = fileText("Default.chr");
    frmSettingPolicy& w = open();
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        // Typed anew in each round, since the refusal puts the stored $2.00 back into the box.
        type(w.txtMember, "5");
        prompts.clear();
        player.clear();
        {
            const auto fault = refuse("Default.chr");
            click(w.cmdApplyCharge);
        }
        EXPECT_EQ(messages(), QStringList{kPolicyFileRefused});
        EXPECT_FALSE(sounds().contains("Enter"));
        EXPECT_EQ(fileText("Default.chr"), stored);
        EXPECT_EQ(w.txtMember->text(), "$2.00");
        EXPECT_EQ(w.txtNonMember->text(), "$3.00");
        EXPECT_FALSE(w.cmdApplyCharge->isEnabled());
        EXPECT_FALSE(w.PendingChange);
    }

    type(w.txtMember, "5");
    prompts.clear();
    player.clear();
    click(w.cmdApplyCharge);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(sounds(), QStringList{"Enter"});
    // The non-member rate comes first and keeps its $3.00; the member rate in field two takes the
    // 5.
    EXPECT_EQ(ini("Normal", "Normal", "Default.chr"), "|$3.00|$5.00|");
}

TEST_P(RefusedPolicyWrite, APayMethodThePolicyFileRefusesIsToldAndTheStoredMethodShows)
{
    frmSettingPolicy& w = open();
    w.tbrPolicy_Click(1);
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        // The refusal selects option 0 again, so this click is a real change in the second round
        // too.
        QTest::mouseClick(&w.optMethod(1), Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
        prompts.clear();
        {
            const auto fault = refuse("Default.chr");
            click(w.cmdApplyMethod);
        }
        EXPECT_EQ(messages(), QStringList{kPolicyFileRefused});
        EXPECT_EQ(ini("Pay Method", "Pay Method", "Default.chr"), "0");
        EXPECT_TRUE(w.optMethod(0).isChecked());
        EXPECT_FALSE(w.PendingChange);
    }

    QTest::mouseClick(&w.optMethod(1), Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
    prompts.clear();
    click(w.cmdApplyMethod);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(ini("Pay Method", "Pay Method", "Default.chr"), "1");
}

// A shorter value fits a disk too full for a longer one: the settings file is refused by its mode alone.
class RefusedSettingsWrite : public RefusedPolicyWrite {};

TEST_P(RefusedSettingsWrite, ANewOrOpenedPolicyTheSettingsFileRefusesIsToldAndTheOneInForceStays)
{
    setIni("Policies", "List", "|Default|Evening|");
    open();
    // The parameter is the title expected in the window; the stored policy and list are fixed
    // values.
    const auto expectInForce = [&](const QString& name) {
        EXPECT_EQ(ini("Policies", "Default"), "Default");
        EXPECT_EQ(ini("Policies", "List"), "|Default|Evening|");
        EXPECT_EQ(PolicyFilePath(), data.dataPath() + "Default.chr");
        EXPECT_EQ(editor().lblTitle->text(), name);
    };
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        prompts.clear();
        {
            const auto fault = refuse("Corda.ini");
            // editor() is asked for at each step instead of keeping a reference, because entering
            // a new name closes the window and opens it again.
            click(editor().cmdNew);
            type(editor().txtNewScheme, "Night");
            enter(editor().txtNewScheme);
        }
        EXPECT_EQ(messages(), QStringList{kSettingsRefused});
        expectInForce("Default");

        prompts.clear();
        click(editor().cmdLoad);
        // Row 1 is Evening, so opening it has to change the Default key; row 0 is the policy
        // already in force.
        editor().lstChargeRate->setCurrentRow(1);
        {
            const auto fault = refuse("Corda.ini");
            click(editor().cmdOpen);
        }
        EXPECT_EQ(messages(), QStringList{kSettingsRefused});
        expectInForce("Default");
    }

    prompts.clear();
    click(editor().cmdNew);
    type(editor().txtNewScheme, "Night");
    enter(editor().txtNewScheme);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(ini("Policies", "Default"), "Night");
    // Night is listed once and without a duplicate message, so the two refused attempts left no
    // trace in the list.
    EXPECT_EQ(ini("Policies", "List"), "|Default|Evening|Night|");
    EXPECT_EQ(editor().lblTitle->text(), "Night");
}

INSTANTIATE_TEST_SUITE_P(Refusals, RefusedPolicyWrite, ::testing::Values(Refusal::ReadOnlyFile, Refusal::FullDisk),
                         [](const auto& info) {
                             return info.param == Refusal::ReadOnlyFile ? "ReadOnlyFile" : "FullDisk";
                         });
// A derived fixture is a test suite of its own in GoogleTest: it inherits refuse() and the
// parameter but not the base suite's tests or instantiation.
INSTANTIATE_TEST_SUITE_P(Refusals, RefusedSettingsWrite, ::testing::Values(Refusal::ReadOnlyFile),
                         [](const auto&) { return "ReadOnlyFile"; });

} // namespace
