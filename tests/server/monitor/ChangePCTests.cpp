// The change of workstation: the running session of the monitor's selected workstation, with its bill, moved to a
// free workstation picked from the list, in the records, the recovery file and both icons (large and small
// pictures); refused for a target that is not free and for a source without a running session.
#include "tests/server/monitor/MonitorFixture.h"

#include "controls/advCommandButton.h"
#include "platform/ini/Profile.h"
#include "server/cashier/frmCashier.h"
#include "server/monitor/clsPCs.h"
#include "server/monitor/clsRecovery.h"
#include "server/shell/clsServerProtocol.h"
#include "tests/support/Screenshots.h"
#include "tests/support/server/Money.h"

#include <QScreen>

#include <QFile>
#include <QLabel>

using namespace marlbeck;
using namespace monitor_tests;
using platform::Currency;
using platform::Date;

namespace {

using testing_support::money;

// PC 2 in a walk-in's session with credit and three bill lines, PC 3 in a member's session, PC 4 marked as
// damaged, PCs 1, 5 and 6 free.
const QByteArray kSessions = "[Status]\r\n2=|3|12/12/2026 9:30:00 AM|12:00:00 AM||7.5||\r\n"
                             "3=|2|12/12/2026 9:00:00 AM|12:00:00 AM|M-01|0||\r\n"
                             "[2]\r\nTotal=8.5\r\n1=|A1|Cola can|0.8|1.5|1||\r\n2=|B2|Chips|2.1|3.5|2||\r\n"
                             "3=|F6|Free gift|0|0|1||\r\n";

class ChangePC : public MonitorFixture {
protected:
    using MonitorFixture::click;
    using shell_tests::ShellFixture::click;

    void SetUp() override
    {
        for (int n = 1; n <= 6; ++n)
            row(n, n == 5 ? QString("back room") : QString(), 0, 0, n == 4);
        recovery(kSessions);
        start();
    }
    // The dialog opened from PC n's action panel (the icon double-clicked, so it is the monitor's selected one).
    frmWorkstationChangePC& open(int n)
    {
        withPanel([](frmWorkstationMenu& panel) { runAction(panel, "3"); });
        doubleClick(n);
        frmWorkstationChangePC* dialog = forms::Loaded<frmWorkstationChangePC>();
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    static platform::ListItem* item(frmWorkstationChangePC& dialog, int n)
    {
        return dialog.lvChangePC->ListItems().Item(n);
    }
    // PC n picked in the list with a click, then OK.
    void moveTo(frmWorkstationChangePC& dialog, int n)
    {
        pick(dialog, n);
        click(dialog.cmdApply);
    }
    static void pick(frmWorkstationChangePC& dialog, int n)
    {
        QTest::mouseClick(dialog.lvChangePC->viewport(), Qt::LeftButton, Qt::NoModifier,
                          dialog.lvChangePC->itemRect(item(dialog, n)).center());
    }
    QString file(const QString& section, const QString& key) const
    {
        return platform::Profile::getString(data.dataPath() + "Recovery.log", section, key, "(none)", 0);
    }
    QStringList billLines(int pc) const
    {
        QStringList lines;
        for (const auto& [key, value] :
             platform::Profile::readSection(data.dataPath() + "Recovery.log", QString::number(pc)))
            if (key != "Total")
                lines << key + "=" + value;
        return lines;
    }
    static QStringList lines(const clsPC& pc)
    {
        QStringList t;
        for (const auto& l : pc)
            t << QString("%1|%2|%3|%4|%5")
                     .arg(l->Code(), l->Description(), QString::number(l->CostPrice().raw()),
                          QString::number(l->SellingPrice().raw()))
                     .arg(l->Unit());
        return t;
    }
    QList<int> pictures(int n) const { return {icon(n)->Icon().toInt(), icon(n)->SmallIcon().toInt()}; }
    bool dialogLoaded() const { return forms::Loaded<frmWorkstationChangePC>() != nullptr; }
};

} // namespace

// Opened from an icon, it stays within the main window that owns it.
TEST_F(ChangePC, TheDialogStandsWithinTheMainWindow)
{
    frmWorkstationChangePC& dialog = open(3);
    EXPECT_TRUE(main().frameGeometry().contains(dialog.frameGeometry()))
        << dialog.frameGeometry().x() << "," << dialog.frameGeometry().y();
}

TEST_F(ChangePC, TheSessionWithItsBillMovesInMemoryFileAndIcons)
{
    frmWorkstationChangePC& dialog = open(2);
    EXPECT_EQ(dialog.lblPC->text(), "PC2");
    EXPECT_EQ(dialog.owner(), &main());
    ASSERT_EQ(dialog.lvChangePC->ListItems().Count(), 6);
    EXPECT_EQ(item(dialog, 5)->Text(), "back room");
    const QList<int> listed = {item(dialog, 1)->Icon().toInt(), item(dialog, 2)->Icon().toInt(),
                               item(dialog, 3)->Icon().toInt(), item(dialog, 4)->Icon().toInt()};
    EXPECT_EQ(listed, QList<int>({1, 4, 3, 2}));
    EXPECT_TRUE(dialog.grab().save(testing_support::screenshotFolder() + "/change-pc.png"));
    // Beside where the action panel stood, clear of the icon of its workstation and of the screen's top-left corner.
    {
        const QRect iconRect(list().viewport()->mapToGlobal(list().itemRect(icon(2)).topLeft()),
                             list().itemRect(icon(2)).size());
        EXPECT_FALSE(dialog.frameGeometry().intersects(iconRect));
        EXPECT_NE(dialog.frameGeometry().topLeft(), QPoint(0, 0));
        EXPECT_TRUE(dialog.screen()->availableGeometry().contains(dialog.frameGeometry()));
        saveScreen("change-pc-placed.png", {&main(), &monitor(), &dialog});
    }
    const std::shared_ptr<clsPC> before = record(2);
    const QStringList bill = lines(*before);
    const platform::WinsockPtr sourceLink = before->ActiveWinsock();

    moveTo(dialog, 5);
    // Neither client is connected: the operator is told to lock the source and unlock the target by hand (the
    // source first, as a target not connected is always told after it), then of the move.
    EXPECT_EQ(messageTexts(),
              QStringList({"Network: PC is NOT currently connected to Server.\r\nYou must lock PC manually.",
                           "Network: PC is NOT currently connected to Server.\r\nYou must unlock PC manually.",
                           "PC Changed: PC2 has successfully changed to BACK ROOM !"}));
    EXPECT_EQ(prompts.messages().last().style, platform::Msg::Information);
    EXPECT_FALSE(dialogLoaded());

    const std::shared_ptr<clsPC> t = record(5), s = record(2);
    EXPECT_EQ(t->Status(), pcInUseNonMember);
    EXPECT_EQ(t->Membership(), mbNonMember);
    EXPECT_EQ(t->MemberCode(), "");
    EXPECT_EQ(t->StartTime(), Date::fromDate(2026, 12, 12, 9, 30, 0));
    EXPECT_EQ(t->EndTime(), Date());
    EXPECT_EQ(t->TotalPurchased(), money("8.5"));
    EXPECT_EQ(t->PrepaidedCredit(), money("7.5"));
    EXPECT_EQ(lines(*t), bill);
    EXPECT_EQ(lines(*t).size(), 3);
    EXPECT_EQ(s->Status(), pcAvailable);
    EXPECT_EQ(s->Membership(), MembershipEnum(0));
    EXPECT_EQ(s->StartTime(), Date());
    EXPECT_EQ(s->TotalPurchased(), Currency());
    EXPECT_EQ(s->PrepaidedCredit(), Currency());
    EXPECT_EQ(s->BillingCount(), 0);
    // Each record keeps its own identity and connection.
    EXPECT_EQ(t->Caption(), "back room");
    EXPECT_EQ(s->ActiveWinsock(), sourceLink);

    EXPECT_EQ(file("Status", "5"), "|3|12/12/2026 9:30:00 AM|12:00:00 AM||7.5||");
    EXPECT_EQ(file("5", "Total"), "8.5");
    EXPECT_EQ(billLines(5),
              QStringList({"1=|A1|Cola can|0.8|1.5|1||", "2=|B2|Chips|2.1|3.5|2||", "3=|F6|Free gift|0|0|1||"}));
    EXPECT_EQ(file("Status", "2"), "|0|12:00:00 AM|12:00:00 AM||0||");
    EXPECT_EQ(file("2", "Total"), "");
    EXPECT_EQ(billLines(2), QStringList({"1=", "2=", "3="}));

    // Both pictures of both icons, so every view shows the move.
    EXPECT_EQ(pictures(5), QList<int>({4, 4}));
    EXPECT_EQ(pictures(2), QList<int>({1, 1}));

    restart();
    EXPECT_EQ(record(5)->Status(), pcInUseNonMember);
    EXPECT_EQ(lines(*record(5)), bill);
    EXPECT_EQ(record(5)->PrepaidedCredit(), money("7.5"));
    EXPECT_EQ(record(2)->Status(), pcAvailable);
    EXPECT_EQ(record(2)->BillingCount(), 0);
    EXPECT_EQ(monitor().PCPicture(5), 4);
}

// The move tells both workstations, as an opening tells one: the source's client is locked as the target's is unlocked,
// and the target sent the session's status after the opening's second, each on its own connection, the counter held
// up by none of it; and each stays so when it comes back on a new connection.
TEST_F(ChangePC, TheSourceIsLockedAndTheTargetUnlockedAndToldTheSession)
{
    wsim::Workstation& source = connectStation("WS2");
    wsim::Workstation& target = connectStation("WS5");
    ASSERT_TRUE(waitFor([&] { return source.statuses().size() == 1 && record(5)->ActiveWinsock() != nullptr; }));
    source.clearReceived();
    target.clearReceived();

    moveTo(open(2), 5);
    EXPECT_EQ(messageTexts(), QStringList({"PC Changed: PC2 has successfully changed to BACK ROOM !"}));
    ASSERT_TRUE(waitFor([&] { return !source.commands().isEmpty() && target.statuses().size() == 1; }))
        << source.received().join(" ").toStdString() << " / " << target.received().join(" ").toStdString();
    EXPECT_EQ(source.commands(), QStringList({"lock"}));
    EXPECT_TRUE(source.statuses().isEmpty());
    EXPECT_EQ(target.commands(), QStringList({"unlock"}));
    const wsim::Workstation::Status told = target.statuses().first();
    EXPECT_EQ(QStringList({told.status, told.startTime, told.memberCode}),
              QStringList({"3", "12/12/2026 9:30:00 AM", ""}));
    // The second between the unlock and the status is no sleep of the counter's, and the source's lock does not
    // wait for it.
    EXPECT_TRUE(clock.slept().isEmpty());
    EXPECT_LT(source.arrivalOf("lock"), target.arrivalOf("CurrentInfo"));

    const platform::WinsockPtr sourceBefore = record(2)->ActiveWinsock();
    source.clearReceived();
    target.clearReceived();
    source.close();
    target.close();
    source.connectTo(QStringLiteral("127.0.0.1"), 3114);
    target.connectTo(QStringLiteral("127.0.0.1"), 3114);
    ASSERT_TRUE(waitFor([&] { return target.statuses().size() == 1 && record(2)->ActiveWinsock() != sourceBefore; }));
    EXPECT_EQ(target.commands(), QStringList({"unlock"}));
    // Anything sent to the source on its new connection arrives before what is asked of it now.
    const int asked = source.identityRequests();
    ProtocolSender().DemandMachineIdentity(record(2)->ActiveWinsock());
    ASSERT_TRUE(waitFor([&] { return source.identityRequests() > asked; }));
    EXPECT_TRUE(source.commands().isEmpty());
}

// A source that is not connected: the customer at the target is unlocked and told the session before the operator is
// told to lock the source by hand, not once he has closed that message.
TEST_F(ChangePC, TheTargetIsUnlockedBeforeTheOperatorIsToldToLockTheSource)
{
    wsim::Workstation& target = connectStation("WS5");
    ASSERT_TRUE(waitFor([&] { return record(5)->ActiveWinsock() != nullptr; }));
    QStringList atTheMessage;
    prompts.answerMsgBoxAfter(
        [&] {
            waitFor([&] { return target.statuses().size() == 1; });
            atTheMessage = target.commands();
            if (!target.statuses().isEmpty())
                atTheMessage << "status " + target.statuses().first().status;
        },
        platform::Msg::OK);
    moveTo(open(2), 5);
    EXPECT_EQ(messageTexts(), QStringList({"Network: PC is NOT currently connected to Server.\r\nYou must lock PC "
                                           "manually.",
                                           "PC Changed: PC2 has successfully changed to BACK ROOM !"}));
    EXPECT_EQ(atTheMessage, QStringList({"unlock", "status 3"}));
}

TEST_F(ChangePC, ATargetFreedOfABookedSettlementWhoseResetTheFileRefusedKeepsOnlyTheMovedSession)
{
    // PC 5's paid session left four lines and its mark in the file, whose reset was refused; the record is free.
    data.exec("INSERT INTO [Settlement Tokens] ([Token]) VALUES ('00000000000000AB')");
    recovery(kSessions + "[5]\r\nTotal=9\r\n1=|C3|Coffee cup|1|4.15|1||\r\n2=|C3|Coffee cup|1|4.15|1||\r\n"
                         "3=|D4|Tea cup|0.5|2|1||\r\n4=|D4|Tea cup|0.5|2|1||\r\nSettlement=00000000000000AB|4\r\n");
    moveTo(open(2), 5);
    EXPECT_FALSE(dialogLoaded());
    EXPECT_EQ(file("5", "Settlement"), "(none)");
    EXPECT_EQ(file("5", "4"), "|||||||");
    EXPECT_EQ(file("5", "Total"), "8.5");

    // The records as the next start builds them: the moved session, not the paid one's reset.
    const std::shared_ptr<clsPC> rebuilt = clsPCs().Item(5);
    EXPECT_EQ(rebuilt->Status(), pcInUseNonMember);
    EXPECT_EQ(rebuilt->BillingCount(), 3);
}

// A refused move unloads the dialog, as a finished one does: nothing of it stays behind, hidden, to hold the
// workstations of its list.
TEST_F(ChangePC, ATargetThatIsNotFreeIsRefusedAndTheDialogGoes)
{
    const QByteArray file = data.read("Data/Recovery.log");
    for (int target : {2, 3, 4}) { // the source itself, one in use, one marked as damaged
        frmWorkstationChangePC& dialog = open(2);
        prompts.clear();
        moveTo(dialog, target);
        EXPECT_EQ(messageTexts(), QStringList({"Change PC: This PC is NOT Available !"})) << target;
        EXPECT_FALSE(dialogLoaded());
    }
    EXPECT_EQ(data.read("Data/Recovery.log"), file);
    EXPECT_EQ(record(2)->Status(), pcInUseNonMember);
    EXPECT_EQ(record(2)->BillingCount(), 3);
    EXPECT_EQ(pictures(2), QList<int>({4, 4}));

    // A session opened on PC 1 while the dialog is open: its list, loaded at the opening, still shows it free; the
    // move checks it live.
    frmWorkstationChangePC& dialog = open(2);
    EXPECT_EQ(item(dialog, 1)->Icon().toInt(), 1);
    record(1)->setStatus(pcInUseMember);
    prompts.clear();
    moveTo(dialog, 1);
    EXPECT_EQ(messageTexts(), QStringList({"Change PC: This PC is NOT Available !"}));
    EXPECT_FALSE(dialogLoaded());
}

TEST_F(ChangePC, ASessionWithoutLinesTouchesNoBillLine)
{
    frmWorkstationChangePC& dialog = open(3);
    moveTo(dialog, 6);
    EXPECT_EQ(record(6)->MemberCode(), "M-01");
    EXPECT_EQ(record(6)->Membership(), mbMember);
    EXPECT_EQ(file("Status", "6"), "|2|12/12/2026 9:00:00 AM|12:00:00 AM|M-01|0||");
    EXPECT_TRUE(billLines(6).isEmpty());
    EXPECT_TRUE(billLines(3).isEmpty());
    EXPECT_EQ(pictures(6), QList<int>({3, 3}));
}

TEST_F(ChangePC, CancelSoundsAndStaysTheCloseGlyphCloses)
{
    frmWorkstationChangePC& dialog = open(2);
    player.clear();
    click(dialog.cmdCancel);
    EXPECT_EQ(sounds(), QStringList({"Cancel"}));
    EXPECT_TRUE(dialog.isVisible());
    click(dialog.cmdExit);
    EXPECT_FALSE(dialogLoaded());
    EXPECT_EQ(record(2)->Status(), pcInUseNonMember);
}

TEST_F(ChangePC, AnyCharacterKeyInTheListStartsTheMoveAsADoubleClickDoes)
{
    frmWorkstationChangePC& first = open(2);
    pick(first, 5);
    QTest::keyClick(first.lvChangePC, Qt::Key_Escape);
    EXPECT_EQ(record(5)->Status(), pcInUseNonMember);

    frmWorkstationChangePC& second = open(5);
    pick(second, 6);
    QTest::keyClick(second.lvChangePC, Qt::Key_X);
    EXPECT_EQ(record(6)->Status(), pcInUseNonMember);

    frmWorkstationChangePC& third = open(6);
    QTest::mouseDClick(third.lvChangePC->viewport(), Qt::LeftButton, Qt::NoModifier,
                       third.lvChangePC->itemRect(item(third, 1)).center());
    EXPECT_EQ(record(1)->Status(), pcInUseNonMember);
    EXPECT_EQ(lines(*record(1)).size(), 3);
    EXPECT_EQ(billLines(1).size(), 3);
}

TEST_F(ChangePC, TheMonitorsSelectionWhenTheMoveStartsIsTheSourceFoundByItsNumber)
{
    // The detail view sorted descending: icons no longer stand at their PC numbers' places.
    monitor().mnuViewDetail_Click();
    monitor().lvmain_ColumnClick(list().ColumnHeaders().Item(1));
    ASSERT_NE(list().ListItems().Item(2), icon(2));
    frmWorkstationChangePC& dialog = open(2);
    click(3); // PC 3's member session becomes the source
    moveTo(dialog, 1);
    EXPECT_EQ(record(1)->MemberCode(), "M-01");
    EXPECT_EQ(record(3)->Status(), pcAvailable);
    EXPECT_EQ(pictures(1), QList<int>({3, 3}));
    EXPECT_EQ(pictures(3), QList<int>({1, 1}));
    EXPECT_EQ(record(2)->Status(), pcInUseNonMember);
    EXPECT_EQ(pictures(2), QList<int>({4, 4}));
}

TEST_F(ChangePC, ASourceWithoutARunningSessionIsRefused)
{
    const QByteArray file = data.read("Data/Recovery.log");
    frmWorkstationChangePC& dialog = open(2);
    click(6); // a free workstation selected meanwhile
    moveTo(dialog, 5);
    EXPECT_EQ(messageTexts(), QStringList({"Log In: You must LOG IN before you can use this functions."}));
    EXPECT_FALSE(dialogLoaded());
    EXPECT_EQ(data.read("Data/Recovery.log"), file);
    EXPECT_EQ(record(5)->Status(), pcAvailable);
    EXPECT_EQ(record(6)->Status(), pcAvailable);
    EXPECT_EQ(pictures(5), QList<int>({1, 1}));
}

TEST_F(ChangePC, AMoveTheFileRefusesMovesNothing)
{
    const QString path = data.dataPath() + "Recovery.log";
    const QByteArray before = data.read("Data/Recovery.log");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    moveTo(open(2), 5);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    // The operator is told, as the bill changes tell.
    EXPECT_EQ(messageTexts(), QStringList({"Update: Can not update recovery file ! \r\nNothing has been changed."}));
    EXPECT_EQ(data.read("Data/Recovery.log"), before);
    EXPECT_EQ(record(2)->Status(), pcInUseNonMember);
    EXPECT_EQ(record(2)->BillingCount(), 3);
    EXPECT_EQ(record(5)->Status(), pcAvailable);
    EXPECT_EQ(pictures(2), QList<int>({4, 4}));
    EXPECT_EQ(pictures(5), QList<int>({1, 1}));
    EXPECT_TRUE(errorLog().contains("clsRecovery.CommitChanges")) << errorLog().toStdString();
}

// While a cashier serves the source, with its goods or its settlement, the move is refused with the window named:
// its next line, or the payment it takes, would go where the session no longer is.
TEST_F(ChangePC, ACashierServingTheSourceRefusesTheMoveAndNamesIt)
{
    for (const char* opener : {"1", "0"}) { // Add Billing, then LOG OUT
        SCOPED_TRACE(opener);
        withPanel([opener](frmWorkstationMenu& panel) { runAction(panel, opener); });
        doubleClick(2);
        ASSERT_TRUE(forms::Loaded<frmCashier>());
        const QByteArray file = data.read("Data/Recovery.log");
        prompts.clear();
        moveTo(open(2), 5);
        EXPECT_EQ(messageTexts(), QStringList({"Change PC: The session could not be moved while the cashier of PC2 "
                                               "is open. Close it first; nothing has changed."}));
        EXPECT_EQ(data.read("Data/Recovery.log"), file);
        EXPECT_EQ(record(2)->Status(), pcInUseNonMember);
        EXPECT_EQ(record(5)->Status(), pcAvailable);
        EXPECT_EQ(pictures(5), QList<int>({1, 1}));
        forms::Loaded<frmCashier>()->Unload();
        if (frmWorkstationChangePC* dialog = forms::Loaded<frmWorkstationChangePC>())
            dialog->Unload();
    }
    // Closed, the cashier holds nothing: the move goes.
    moveTo(open(2), 5);
    EXPECT_EQ(record(5)->Status(), pcInUseNonMember);
}
