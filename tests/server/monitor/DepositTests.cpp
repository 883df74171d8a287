// The deposit dialog: an amount added to the prepaid credit of the session selected in the monitor when Enter is
// pressed, in the recovery file to four decimals and in the record as the currency format shows it; refused for a
// workstation without a running session.
#include "tests/server/monitor/MonitorFixture.h"

#include "controls/advCommandButton.h"
#include "server/cashier/frmCashier.h"
#include "server/monitor/clsPCs.h"
#include "server/monitor/clsRecovery.h"
#include "tests/support/Screenshots.h"
#include "tests/support/server/Money.h"

#include <QScreen>

#include <QFile>
#include <QLabel>
#include <QLineEdit>

using namespace marlbeck;
using namespace monitor_tests;
using platform::Currency;

namespace {

using testing_support::money;

class Deposit : public MonitorFixture {
protected:
    using MonitorFixture::click;
    using shell_tests::ShellFixture::click;

    void SetUp() override
    {
        rows(3);
        recovery("[Status]\r\n2=|3|12/12/2026 9:30:00 AM|12:00:00 AM||10||\r\n"
                 "3=|2|12/12/2026 9:00:00 AM|12:00:00 AM|M-01|0||\r\n");
        start();
    }
    // The dialog opened from PC n's action panel.
    frmWorkstationPrepaid& open(int n)
    {
        withPanel([](frmWorkstationMenu& panel) { runAction(panel, "2"); });
        doubleClick(n);
        frmWorkstationPrepaid* dialog = forms::Loaded<frmWorkstationPrepaid>();
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    // An amount typed and the Enter button clicked.
    void deposit(frmWorkstationPrepaid& dialog, const QString& amount)
    {
        dialog.txtAmount->clear();
        QTest::keyClicks(dialog.txtAmount, amount);
        player.clear();
        click(dialog.cmdEnter);
    }
    QString statusLine(int n) const
    {
        return common::clsINI().ReadINI(data.dataPath() + "Recovery.log", "Status", QString::number(n), "");
    }
    bool dialogOpen() const { return forms::Loaded<frmWorkstationPrepaid>() != nullptr; }
};

} // namespace

TEST_F(Deposit, AnAmountAddsToTheCreditInFileAndRecordWithTheUpdateSound)
{
    frmWorkstationPrepaid& dialog = open(2);
    EXPECT_EQ(dialog.lblPrepaid->text(), "$10.00");
    EXPECT_EQ(dialog.lblAction->text(), " Add Deposit");
    EXPECT_EQ(dialog.owner(), &monitor());
    deposit(dialog, "5");
    EXPECT_FALSE(dialogOpen());
    EXPECT_EQ(sounds(), QStringList({"Update"}));
    EXPECT_EQ(record(2)->PrepaidedCredit(), money("15"));
    EXPECT_EQ(statusLine(2), "|3|12/12/2026 9:30:00 AM|12:00:00 AM||15||");

    // A second deposit adds up; a negative one lowers the credit.
    deposit(open(2), "2.5");
    EXPECT_EQ(record(2)->PrepaidedCredit(), money("17.5"));
    EXPECT_EQ(clsRecovery().RecoveryPrepaidedCredit(2), money("17.5"));
    deposit(open(2), "-5");
    EXPECT_EQ(record(2)->PrepaidedCredit(), money("12.5"));
    EXPECT_EQ(statusLine(2), "|3|12/12/2026 9:30:00 AM|12:00:00 AM||12.5||");

    restart();
    EXPECT_EQ(record(2)->PrepaidedCredit(), money("12.5"));
}

TEST_F(Deposit, ExtraDecimalsReachTheFileToFourAndTheRecordAsShown)
{
    deposit(open(2), "1.23456");
    EXPECT_EQ(statusLine(2), "|3|12/12/2026 9:30:00 AM|12:00:00 AM||11.2346||");
    EXPECT_EQ(record(2)->PrepaidedCredit(), money("11.23"));
    // After a restart the file's value is the credit, read as the currency format shows it.
    restart();
    EXPECT_EQ(record(2)->PrepaidedCredit(), money("11.23"));
}

TEST_F(Deposit, AnEmptyBoxClosesSilentlyAndTextThatIsNoAmountIsToldWithTheDialogKeptAndItsTextSelected)
{
    const QByteArray file = data.read("Data/Recovery.log");
    deposit(open(2), "");
    EXPECT_FALSE(dialogOpen());
    EXPECT_TRUE(sounds().isEmpty());

    frmWorkstationPrepaid& dialog = open(2);
    // Letters, a second decimal point, beyond the currency's range, and a credit that would leave it.
    for (const char* typed : {"abc", "1.2.3", "99999999999999999999999", "922337203685477"}) {
        SCOPED_TRACE(typed);
        prompts.clear();
        deposit(dialog, typed);
        EXPECT_EQ(messageTexts(), QStringList{"Invalid: The deposit is not a valid amount !"});
        EXPECT_TRUE(dialogOpen());
        EXPECT_EQ(dialog.txtAmount->selectedText(), typed);
        EXPECT_EQ(dialog.focusWidget(), dialog.txtAmount);
        EXPECT_TRUE(sounds().isEmpty());
        EXPECT_EQ(record(2)->PrepaidedCredit(), money("10"));
        EXPECT_EQ(data.read("Data/Recovery.log"), file);
    }
    // What is typed next replaces the refused text, and Return books it.
    QTest::keyClicks(dialog.txtAmount, "4");
    QTest::keyClick(dialog.txtAmount, Qt::Key_Return);
    EXPECT_FALSE(dialogOpen());
    EXPECT_EQ(record(2)->PrepaidedCredit(), money("14"));
}

TEST_F(Deposit, EnterBooksOnTheSelectionAsItStandsThenAndOnlyOnARunningSession)
{
    frmWorkstationPrepaid& dialog = open(2);
    click(3); // another running session, selected while the dialog is open
    deposit(dialog, "4");
    EXPECT_FALSE(dialogOpen());
    EXPECT_EQ(record(3)->PrepaidedCredit(), money("4"));
    EXPECT_EQ(clsRecovery().RecoveryPrepaidedCredit(3), money("4"));
    EXPECT_EQ(record(2)->PrepaidedCredit(), money("10"));

    // A free workstation, or the counter, would hand the credit to the next session there: refused.
    const QByteArray file = data.read("Data/Recovery.log");
    frmWorkstationPrepaid& again = open(2);
    click(1);
    deposit(again, "4");
    SelectedPC().assign({0});
    deposit(again, "4");
    EXPECT_EQ(messageTexts(), QStringList({"Log In: You must LOG IN before you can use this functions.",
                                           "Log In: You must LOG IN before you can use this functions."}));
    EXPECT_TRUE(dialogOpen());
    EXPECT_TRUE(sounds().isEmpty());
    EXPECT_EQ(record(1)->PrepaidedCredit(), Currency());
    EXPECT_EQ(record(0)->PrepaidedCredit(), Currency());
    EXPECT_EQ(data.read("Data/Recovery.log"), file);
}

TEST_F(Deposit, TheCloseGlyphChangesNothingReturnInTheBoxAndAltTBook)
{
    const QByteArray file = data.read("Data/Recovery.log");
    frmWorkstationPrepaid& dialog = open(2);
    QTest::keyClicks(dialog.txtAmount, "3");
    EXPECT_TRUE(dialog.grab().save(testing_support::screenshotFolder() + "/deposit-dialog.png"));
    // Beside where the action panel stood, clear of the icon of its workstation and of the screen's top-left corner.
    {
        const QRect iconRect(list().viewport()->mapToGlobal(list().itemRect(icon(2)).topLeft()),
                             list().itemRect(icon(2)).size());
        EXPECT_FALSE(dialog.frameGeometry().intersects(iconRect));
        EXPECT_NE(dialog.frameGeometry().topLeft(), QPoint(0, 0));
        EXPECT_TRUE(dialog.screen()->availableGeometry().contains(dialog.frameGeometry()));
        saveScreen("deposit-dialog-placed.png", {&main(), &monitor(), &dialog});
    }
    click(dialog.cmdExit);
    EXPECT_FALSE(dialogOpen());
    EXPECT_EQ(data.read("Data/Recovery.log"), file);
    EXPECT_EQ(record(2)->PrepaidedCredit(), money("10"));

    frmWorkstationPrepaid& byReturn = open(2);
    QTest::keyClicks(byReturn.txtAmount, "3");
    player.clear();
    QTest::keyClick(byReturn.txtAmount, Qt::Key_Return);
    EXPECT_FALSE(dialogOpen());
    EXPECT_EQ(record(2)->PrepaidedCredit(), money("13"));
    EXPECT_EQ(sounds(), QStringList({"Update"}));

    frmWorkstationPrepaid& byAltT = open(2);
    QTest::keyClicks(byAltT.txtAmount, "2");
    QTest::keyClick(byAltT.txtAmount, Qt::Key_T, Qt::AltModifier);
    EXPECT_FALSE(dialogOpen());
    EXPECT_EQ(record(2)->PrepaidedCredit(), money("15"));
    EXPECT_EQ(clsRecovery().RecoveryPrepaidedCredit(2), money("15"));
}

TEST_F(Deposit, ADepositTheFileRefusesIsNotBooked)
{
    const QString path = data.dataPath() + "Recovery.log";
    const QByteArray before = data.read("Data/Recovery.log");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    deposit(open(2), "5");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_TRUE(dialogOpen());
    EXPECT_EQ(forms::Loaded<frmWorkstationPrepaid>()->txtAmount->selectedText(), "5");
    EXPECT_EQ(messageTexts(), QStringList({"Update: Can not update recovery file ! \r\nNothing has been changed."}));
    EXPECT_TRUE(sounds().isEmpty());
    EXPECT_EQ(record(2)->PrepaidedCredit(), money("10"));
    EXPECT_EQ(data.read("Data/Recovery.log"), before);
    EXPECT_TRUE(errorLog().contains("clsINI.WriteINI(sINIFilePath,sSection,sKey,sValue)\tPermission denied"))
        << errorLog().toStdString();
}

// While a cashier serves the workstation, the deposit is refused with the window named: the amounts it shows or
// takes would no longer be the session's.
TEST_F(Deposit, ACashierServingTheWorkstationRefusesTheDepositAndNamesIt)
{
    const QByteArray file = data.read("Data/Recovery.log");
    withPanel([](frmWorkstationMenu& panel) { runAction(panel, "0"); }); // LOG OUT: the settlement
    doubleClick(2);
    ASSERT_TRUE(forms::Loaded<frmCashier>());
    frmWorkstationPrepaid& dialog = open(2);
    prompts.clear();
    deposit(dialog, "5");
    EXPECT_EQ(messageTexts(), QStringList({"Deposit: The deposit could not be added while the cashier of PC2 is "
                                           "open. Close it first; nothing has changed."}));
    EXPECT_TRUE(dialogOpen());
    EXPECT_EQ(record(2)->PrepaidedCredit(), money("10"));
    EXPECT_EQ(data.read("Data/Recovery.log"), file);

    // Another workstation's deposit goes meanwhile.
    click(3);
    deposit(dialog, "5");
    EXPECT_EQ(record(3)->PrepaidedCredit(), money("5"));
}
