// The action panel's sessions and openers: a walk-in or a member opening a session (record, recovery file, icon,
// the unlock and the session status on the workstation's connection), the member check's refusals, a log-out
// handing the charge to the cashier, the number box, and the windows that the other actions open.
#include "tests/server/monitor/MonitorFixture.h"

#include "common/Protocol.h"
#include "controls/advCommandButton.h"
#include "server/monitor/clsPCs.h"
#include "server/monitor/WorkstationLock.h"
#include "server/monitor/clsRecovery.h"
#include "server/shell/clsServerProtocol.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

using namespace marlbeck;
using namespace monitor_tests;
using platform::Date;
using platform::Msg::OK;

namespace {

// The fixture clock's time when a test starts.
Date startOfTest()
{
    return Date::fromDate(2026, 12, 12, 10, 0, 0);
}

class Sessions : public MonitorFixture {
protected:
    void SetUp() override
    {
        rows(3);
        data.exec("INSERT INTO Membership (MemberID, ExpiredDate) VALUES ('M-01', '2026-12-12 00:00:00')");
        data.exec("INSERT INTO Membership (MemberID, ExpiredDate) VALUES ('M-02', '2026-12-11 00:00:00')");
        data.exec("INSERT INTO Membership (MemberID, ExpiredDate) VALUES ('M-03', NULL)");
        start();
    }
    wsim::Workstation& connectPC(int n)
    {
        wsim::Workstation& ws = connectStation(QString("WS%1").arg(n));
        EXPECT_TRUE(waitFor([&] { return record(n)->ActiveWinsock() != nullptr; }));
        return ws;
    }
    // LOG IN on PC n: the member detail, the member ID typed (none for a walk-in) and Enter.
    void logIn(int n, const QString& memberID)
    {
        withPanel([&](frmWorkstationMenu& panel) {
            runAction(panel, "0");
            EXPECT_FALSE(panel.fraOpenDetail->isHidden());
            QTest::keyClicks(&panel.txtLogin(0), memberID);
            QTest::keyClick(&panel.txtLogin(0), Qt::Key_Return);
            memberBox = panel.txtLogin(0).text();
            panelStillOpen = panel.isVisible();
        });
        doubleClick(n);
    }
    QString statusLine(int n) const
    {
        return common::clsINI().ReadINI(data.dataPath() + "Recovery.log", "Status", QString::number(n), "");
    }

    QString memberBox;
    bool panelStillOpen = false;
};

} // namespace

TEST_F(Sessions, AWalkInOpensTheSessionUnlocksAndSendsItsStatus)
{
    wsim::Workstation& ws = connectPC(1);
    player.clear();
    logIn(1, "");
    EXPECT_EQ(messageTexts(), QStringList({"Confirm...: Open this Workstation ?"}));
    EXPECT_EQ(prompts.messages().first().style, platform::Msg::OKCancel | platform::Msg::Question);

    const std::shared_ptr<clsPC> r = record(1);
    EXPECT_EQ(monitor().PCPicture(1), 4);
    EXPECT_EQ(r->Status(), pcInUseNonMember);
    EXPECT_EQ(r->Membership(), mbNonMember);
    EXPECT_EQ(r->MemberCode(), "");
    EXPECT_EQ(r->StartTime(), startOfTest());
    EXPECT_EQ(r->EndTime(), Date());
    EXPECT_EQ(statusLine(1), "|3|12/12/2026 10:00:00 AM|12:00:00 AM||||");
    EXPECT_FALSE(panelStillOpen);

    // The unlock; a second later, without the counter sleeping meanwhile, sound 17 and the status.
    EXPECT_TRUE(clock.slept().isEmpty());
    EXPECT_TRUE(ws.statuses().isEmpty());
    ASSERT_TRUE(waitFor([&] { return ws.statuses().size() == 1; }));
    EXPECT_EQ(sounds(), QStringList({"Chimes", "Chimes", "ComputerReady"}));
    EXPECT_EQ(ws.commands(), QStringList({"unlock"}));
    EXPECT_GE(ws.arrivalOf("CurrentInfo") - ws.arrivalOf("unlock"), 0);
    const wsim::Workstation::Status s = ws.statuses().first();
    EXPECT_EQ(QStringList({s.status, s.startTime, s.endTime, s.memberCode}),
              QStringList({"3", "12/12/2026 10:00:00 AM", "12:00:00 AM", ""}));
    EXPECT_EQ(forms::Loaded<frmWorkstationMenu>(), nullptr);
}

TEST_F(Sessions, ASessionOpensOnAFileFreedOfABookedSettlementWhoseResetItHadRefused)
{
    // The recovery file refused the reset after a booked payment: the paid lines, total, credit and mark stayed
    // while the record was reset. The next session opens on none of them, and a restart keeps it.
    data.exec("INSERT INTO [Settlement Tokens] ([Token]) VALUES ('00000000000000AB')");
    recovery("[Status]\r\n1=|3|12/12/2026 9:00:00 AM|12:00:00 AM||5||\r\n[1]\r\nTotal=4\r\n"
             "1=|A1|Apple|1|2|2||\r\n2=|B2|Bread|1|2|2||\r\nSettlement=00000000000000AB|2\r\n");
    logIn(1, "");
    clsRecovery file;
    EXPECT_EQ(statusLine(1), "|3|12/12/2026 10:00:00 AM|12:00:00 AM||||");
    EXPECT_EQ(file.TOTAL(1), platform::Currency());
    EXPECT_EQ(file.Code(1, 1), "");
    EXPECT_EQ(file.Code(1, 2), "");
    EXPECT_FALSE(file.SettlementMark(1).has_value());

    // The records as the next start builds them.
    const std::shared_ptr<clsPC> rebuilt = clsPCs().Item(1);
    EXPECT_EQ(rebuilt->Status(), pcInUseNonMember);
    EXPECT_EQ(rebuilt->StartTime(), startOfTest());
    EXPECT_EQ(rebuilt->BillingCount(), 0);
}

TEST_F(Sessions, AMemberOpensWithTheIDAsTypedWhileTheMembershipRunsToday)
{
    wsim::Workstation& ws = connectPC(2);
    logIn(2, "m-01");
    const std::shared_ptr<clsPC> r = record(2);
    EXPECT_EQ(monitor().PCPicture(2), 3);
    EXPECT_EQ(r->Status(), pcInUseMember);
    EXPECT_EQ(r->Membership(), mbMember);
    EXPECT_EQ(r->MemberCode(), "m-01");
    EXPECT_EQ(r->StartTime(), startOfTest());
    EXPECT_EQ(statusLine(2), "|2|12/12/2026 10:00:00 AM|12:00:00 AM|m-01|||");
    ASSERT_TRUE(waitFor([&] { return ws.statuses().size() == 1; }));
    EXPECT_EQ(ws.statuses().first().memberCode, "m-01");
    EXPECT_EQ(ws.statuses().first().status, "2");
}

TEST_F(Sessions, WithADepositEnterGoesOnToTheAmountWhichIsNotRead)
{
    common::clsINI().WriteINI(data.dataPath() + "Default.chr", "Pay Method", "Pay Method", "1");
    restart();
    withPanel([&](frmWorkstationMenu& panel) {
        runAction(panel, "0");
        QTest::keyClicks(&panel.txtLogin(0), "M-01");
        QTest::keyClick(&panel.txtLogin(0), Qt::Key_Return);
        EXPECT_EQ(record(1)->Status(), pcAvailable);
        EXPECT_EQ(panel.focusWidget(), &panel.txtLogin(1));
        QTest::keyClicks(&panel.txtLogin(1), "25");
        QTest::keyClick(&panel.txtLogin(1), Qt::Key_Return);
    });
    doubleClick(1);
    EXPECT_EQ(record(1)->Status(), pcInUseMember);
    EXPECT_EQ(record(1)->PrepaidedCredit(), platform::Currency());
    EXPECT_EQ(clsRecovery().RecoveryPrepaidedCredit(1), platform::Currency());
}

TEST_F(Sessions, TheMemberCheckRefusesUnknownExpiredAndUndatedMembers)
{
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {{"M-99", "Invalid: Invalid Member ID"},
                 {"M-01 ", "Invalid: Invalid Member ID"}, // a trailing blank is part of the ID
                 {"M-02", "Expired: Membership is expired !"},
                 {"M-03", "Expired: Membership is expired !"}};
    for (const auto& c : cases) {
        prompts.clear();
        logIn(3, c.typed);
        EXPECT_EQ(messageTexts(), QStringList({c.message})) << c.typed;
        EXPECT_EQ(memberBox, "") << c.typed;
        EXPECT_TRUE(panelStillOpen) << c.typed;
        EXPECT_EQ(record(3)->Status(), pcAvailable);
        EXPECT_EQ(statusLine(3), "");
    }

    // Declined at "Open this Workstation ?": the box is emptied and nothing opens.
    prompts.clear();
    prompts.answerMsgBox(platform::Msg::Cancel);
    logIn(3, "M-01");
    EXPECT_EQ(memberBox, "");
    EXPECT_TRUE(panelStillOpen);
    EXPECT_EQ(record(3)->Status(), pcAvailable);
}

TEST_F(Sessions, WithoutAConnectionOrOnAClosedOneTheSessionOpensAndTheWorkstationStaysLocked)
{
    logIn(1, "");
    EXPECT_EQ(record(1)->Status(), pcInUseNonMember);
    EXPECT_EQ(monitor().PCPicture(1), 4);
    EXPECT_TRUE(statusLine(1).startsWith("|3|"));
    EXPECT_EQ(messageTexts(), QStringList({"Confirm...: Open this Workstation ?",
                                           "Network: PC is NOT currently connected to Server.\r\nYou must unlock "
                                           "PC manually."}));
    EXPECT_TRUE(clock.slept().isEmpty());
    EXPECT_FALSE(sounds().contains("ComputerReady"));
    EXPECT_EQ(forms::Loaded<frmWorkstationMenu>(), nullptr);

    wsim::Workstation& ws = connectPC(2);
    ws.close();
    ASSERT_TRUE(waitFor([&] { return record(2)->ActiveWinsock()->State() != platform::sck::Connected; }));
    prompts.clear();
    logIn(2, "");
    EXPECT_EQ(record(2)->Status(), pcInUseNonMember);
    EXPECT_EQ(messageTexts(), QStringList({"Confirm...: Open this Workstation ?",
                                           "Network: PC is NOT currently connected to Server.\r\nYou must unlock "
                                           "PC manually."}));
    EXPECT_TRUE(clock.slept().isEmpty());
}

TEST_F(Sessions, AnOpeningTheFileRefusesOpensNothingUnlocksNothingAndSaysSo)
{
    wsim::Workstation& ws = connectPC(1);
    const QString path = data.dataPath() + "Recovery.log";
    data.write("Data/Recovery.log", "[Status]\r\n");
    const QByteArray before = data.read("Data/Recovery.log");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    logIn(1, "");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(messageTexts(), QStringList({"Confirm...: Open this Workstation ?",
                                           "Update: Can not update recovery file ! \r\nNothing has been changed."}));
    EXPECT_EQ(data.read("Data/Recovery.log"), before);
    EXPECT_EQ(record(1)->Status(), pcAvailable);
    EXPECT_EQ(record(1)->StartTime(), Date());
    EXPECT_EQ(monitor().PCPicture(1), 1);
    EXPECT_EQ(forms::Loaded<frmWorkstationMenu>(), nullptr);
    // Nothing went to the workstation: a command sent now arrives first.
    EXPECT_TRUE(ProtocolSender().Locking(record(1)->ActiveWinsock()));
    ASSERT_TRUE(waitFor([&] { return !ws.commands().isEmpty(); }));
    EXPECT_EQ(ws.commands(), QStringList({"lock"}));
    EXPECT_TRUE(ws.statuses().isEmpty());
}

TEST_F(Sessions, AWorkstationBoundAgainUnderItsRunningSessionIsUnlockedAndToldItsStatus)
{
    connectPC(1).close();
    logIn(1, "");
    ASSERT_EQ(record(1)->Status(), pcInUseNonMember);
    // The workstation comes back (a restart of the server, a broken connection): the unlock and the status, without
    // the operator. A free one that comes back is told nothing.
    wsim::Workstation& back = connectStation("WS1");
    wsim::Workstation& free = connectStation("WS2");
    ASSERT_TRUE(waitFor([&] { return back.statuses().size() == 1; }));
    EXPECT_EQ(back.commands(), QStringList({"unlock"}));
    const wsim::Workstation::Status s = back.statuses().first();
    EXPECT_EQ(QStringList({s.status, s.startTime, s.endTime}),
              QStringList({"3", "12/12/2026 10:00:00 AM", "12:00:00 AM"}));
    ASSERT_TRUE(waitFor([&] { return record(2)->ActiveWinsock() != nullptr; }));
    EXPECT_TRUE(ProtocolSender().Locking(record(2)->ActiveWinsock()));
    ASSERT_TRUE(waitFor([&] { return !free.commands().isEmpty(); }));
    EXPECT_EQ(free.commands(), QStringList({"lock"}));
}

// Between an opening's unlock and its status the counter goes on. Workstations in sessions of their own that come back
// on new connections just then are unlocked and told their own status, each on its own connection, and the new
// session's status still goes to its own workstation.
TEST_F(Sessions, TheStatusOfAnOpeningGoesToItsOwnWorkstationWhateverReconnectsMeanwhile)
{
    wsim::Workstation& one = connectPC(1);
    wsim::Workstation& first2 = connectPC(2);
    wsim::Workstation& first3 = connectPC(3);
    logIn(2, "M-01");
    clock.advanceMinutes(1);
    logIn(3, "");
    clock.advanceMinutes(1);
    const std::shared_ptr<clsPC> two = record(2), three = record(3);
    const QString startOfTwo = "12/12/2026 10:00:00 AM", startOfThree = "12/12/2026 10:01:00 AM";
    ASSERT_TRUE(waitFor([&] { return first2.statuses().size() == 1 && first3.statuses().size() == 1; }));

    logIn(1, "");
    ASSERT_TRUE(one.statuses().isEmpty()) << "the opening waited for its status";
    const platform::WinsockPtr before2 = two->ActiveWinsock(), before3 = three->ActiveWinsock();
    // Their clients restart: each comes back once its earlier connection is gone.
    first2.close();
    first3.close();
    ASSERT_TRUE(waitFor(
        [&] { return before2->State() != platform::sck::Connected && before3->State() != platform::sck::Connected; }));
    std::vector<std::unique_ptr<wsim::Workstation>> back;
    for (const char* name : {"WS2", "WS3"}) {
        back.push_back(std::make_unique<wsim::Workstation>(name, "10.0.0.9"));
        back.back()->connectTo(QStringLiteral("127.0.0.1"), 3114);
    }
    wsim::Workstation &back2 = *back[0], &back3 = *back[1];

    ASSERT_TRUE(waitFor([&] {
        return one.statuses().size() == 1 && back2.statuses().size() == 1 && back3.statuses().size() == 1;
    })) << one.statuses().size()
        << " " << back2.received().join(" ").toStdString() << " / " << back3.received().join(" ").toStdString();
    EXPECT_EQ(one.commands(), QStringList({"unlock"}));
    EXPECT_EQ(one.statuses().first().startTime, "12/12/2026 10:02:00 AM");
    EXPECT_EQ(back2.commands(), QStringList({"unlock"}));
    EXPECT_EQ(back2.statuses().first().startTime, startOfTwo);
    EXPECT_EQ(back2.statuses().first().memberCode, "M-01");
    EXPECT_EQ(back3.commands(), QStringList({"unlock"}));
    EXPECT_EQ(back3.statuses().first().startTime, startOfThree);
    // Nothing more is on its way to any of them: a request sent now arrives next.
    const std::pair<wsim::Workstation*, int> stations[] = {{&one, 1}, {&back2, 2}, {&back3, 3}};
    for (const auto& [ws, n] : stations) {
        const int asked = ws->identityRequests();
        ProtocolSender().DemandMachineIdentity(record(n)->ActiveWinsock());
        ASSERT_TRUE(waitFor([&] { return ws->identityRequests() > asked; }));
        EXPECT_EQ(ws->statuses().size(), 1) << n;
    }
}

// Unlocks sent while an opening's status is still to come (a burst of other panels' sessions) go out at once, and each
// is told its status a second later; nothing waits inside anything else.
TEST_F(Sessions, UnlocksWhileTheStatusOfAnOpeningIsToComeGoOutAtOnce)
{
    wsim::Workstation& one = connectPC(1);
    wsim::Workstation& two = connectPC(2);
    logIn(1, "");
    for (int n = 0; n < 3; ++n)
        EXPECT_TRUE(UnlockSession(record(2)));
    // Nothing ran between: the opening's status is still to come.
    EXPECT_TRUE(one.statuses().isEmpty());
    EXPECT_TRUE(clock.slept().isEmpty());
    ASSERT_TRUE(waitFor([&] { return one.statuses().size() == 1 && two.statuses().size() == 3; }));
    EXPECT_EQ(two.commands(), QStringList({"unlock", "unlock", "unlock"}));
    EXPECT_LT(two.arrivals().at(2), two.arrivalOf("CurrentInfo"));
}

TEST_F(Sessions, ASecondClickThatLandsOnTheListAfterADialogClosedOpensNoPanel)
{
    // The first click closed the question of the opening; the second reaches the list as a double click.
    QMouseEvent stray(QEvent::MouseButtonDblClick, QPointF(at(1)), QPointF(list().viewport()->mapToGlobal(at(1))),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list().viewport(), &stray);
    EXPECT_TRUE(panels.shown().isEmpty());
    // Both clicks on the list: the panel.
    withPanel([](frmWorkstationMenu&) {});
    doubleClick(1);
    EXPECT_EQ(panels.shown().size(), 1);
}

TEST_F(Sessions, ADoubleClickOpensThePanelHoweverLongTheProgramTakesOverItsPress)
{
    // A busy machine: each press keeps the program longer than the double-click time before the next event.
    const int busy = QApplication::doubleClickInterval() + 100;
    QObject::connect(&list(), &platform::ListView::MouseDown, &list(), [busy] {
        QElapsedTimer held;
        held.start();
        while (held.elapsed() <= busy) {
        }
    });
    withPanel([](frmWorkstationMenu&) {});
    doubleClick(1);
    EXPECT_EQ(panels.shown().size(), 1);
}

TEST_F(Sessions, LogOutHandsTheUsageChargeToTheCashier)
{
    logIn(1, "");
    clock.advanceMinutes(75);
    const QByteArray file = data.read("Data/Recovery.log");

    prompts.clear();
    prompts.answerMsgBox(platform::Msg::No);
    withPanel([&](frmWorkstationMenu& panel) {
        runAction(panel, "0");
        panelStillOpen = panel.isVisible();
    });
    doubleClick(1);
    EXPECT_EQ(messageTexts(), QStringList({"LOG OUT: Log Out PC1 ?"}));
    EXPECT_TRUE(panelStillOpen);
    EXPECT_EQ(record(1)->EndTime(), Date());
    EXPECT_EQ(forms::Loaded<frmCashier>(), nullptr);

    withPanel([&](frmWorkstationMenu& panel) { runAction(panel, "0"); });
    doubleClick(1);
    EXPECT_EQ(record(1)->EndTime(), startOfTest().addMinutes(75));
    EXPECT_EQ(data.read("Data/Recovery.log"), file); // the end time lives in memory only
    EXPECT_EQ(record(1)->Status(), pcInUseNonMember);
    EXPECT_EQ(monitor().PCPicture(1), 4);
    frmCashier* cashier = forms::Loaded<frmCashier>();
    ASSERT_NE(cashier, nullptr);
    EXPECT_EQ(cashier->CashierAction(), caSettlement);
    // Once active, the cashier has set the settlement up: pending, with its usage line.
    ASSERT_TRUE(QTest::qWaitFor([&] { return platform::Form::activeForm() == cashier; }, Wait));
    EXPECT_EQ(cashier->CashierStatus(), csSettlementPending);
    EXPECT_EQ(record(1)->BillingCount(), 1);
    EXPECT_EQ(cashier->Settlement().StaticComputerUsage(), *platform::Currency::fromDecimal("3.8"));
    EXPECT_EQ(cashier->owner(), &main());
    // Its title band names the workstation settled, as when goods are billed to it.
    EXPECT_EQ(cashier->lblCompName->text(), "PC1");
    EXPECT_EQ(forms::Loaded<frmWorkstationMenu>(), nullptr);
}

TEST_F(Sessions, TheNumberBoxRunsEnabledActionsAndEscCloses)
{
    withPanel([&](frmWorkstationMenu& panel) {
        EXPECT_EQ(panel.focusWidget(), panel.txtTransaction); // first in the tab order
        runAction(panel, "2");
        EXPECT_EQ(panel.txtTransaction->text(), "2");
        panel.cmdTransaction_Click(0); // LOG IN acts only while the box reads 0
        EXPECT_TRUE(panel.fraOpenDetail->isHidden());
        runAction(panel, "x");
        panel.cmdTransaction_Click(0); // a number box that holds no number: LOG IN ends through the trace
        QTest::keyClick(panel.txtTransaction, Qt::Key_Escape);
        panelStillOpen = panel.isVisible();
    });
    doubleClick(1);
    EXPECT_EQ(messageTexts(), QStringList({"Log In: You must LOG IN before you can use this functions."}));
    EXPECT_FALSE(panelStillOpen);
    EXPECT_EQ(record(1)->Status(), pcAvailable);
    EXPECT_TRUE(errorLog().contains("\t13\t")) << errorLog().toStdString();
    EXPECT_TRUE(errorLog().contains("frmWorkstationMenu.cmdTransaction_Click(Index)"));

    // Walk-ins need the confirmation option: without it LOG IN does nothing and the panel stays.
    option("Enabled", "False", "Membership Options");
    option("PromptBeforeOpenClose", "False");
    prompts.clear();
    withPanel([&](frmWorkstationMenu& panel) {
        runAction(panel, "0");
        panelStillOpen = panel.isVisible();
    });
    doubleClick(1);
    EXPECT_TRUE(panelStillOpen);
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(record(1)->Status(), pcAvailable);
}

TEST_F(Sessions, TheOtherActionsCloseThePanelAndOpenTheirWindows)
{
    recovery("[Status]\r\n2=|3|12/12/2026 9:30:00 AM|12:00:00 AM||0||\r\n");
    restart();
    auto act = [&](const QString& number) {
        withPanel([number](frmWorkstationMenu& panel) { runAction(panel, number); });
        doubleClick(2);
        EXPECT_EQ(forms::Loaded<frmWorkstationMenu>(), nullptr) << number.toStdString();
    };
    act("1");
    frmCashier* cashier = forms::Loaded<frmCashier>();
    ASSERT_NE(cashier, nullptr);
    EXPECT_EQ(cashier->CashierAction(), caSaleOfGoods);
    EXPECT_EQ(cashier->CashierStatus(), csEntering);
    EXPECT_EQ(cashier->CashierType(), ctWorkstation);
    EXPECT_EQ(cashier->lblCompName->text(), "PC2");
    EXPECT_EQ(cashier->owner(), &monitor());

    act("2");
    ASSERT_NE(forms::Loaded<frmWorkstationPrepaid>(), nullptr);
    EXPECT_EQ(forms::Loaded<frmWorkstationPrepaid>()->owner(), &monitor());

    act("3");
    frmWorkstationChangePC* change = forms::Loaded<frmWorkstationChangePC>();
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->lblPC->text(), "PC2");
    EXPECT_EQ(change->imgPC->pixmap().toImage(), monitor().imgLarge->pixmap(4).toImage());
    EXPECT_EQ(change->owner(), &main());

    main().bReply = true;
    act("4");
    ASSERT_NE(forms::Loaded<frmWorkstationMessage>(), nullptr);
    EXPECT_FALSE(main().bReply);

    // Add Billing while CashierMenu is 0: the compact cashier inside the panel, which stays open.
    option("CashierMenu", "0");
    withPanel([&](frmWorkstationMenu& panel) {
        runAction(panel, "1");
        EXPECT_EQ(panel.lblAction->text(), "CASHIER");
        EXPECT_FALSE(panel.fraPOS->isHidden());
        panelStillOpen = panel.isVisible();
    });
    doubleClick(2);
    EXPECT_TRUE(panelStillOpen);
}

TEST_F(Sessions, ThePanelKeepsItsWholeBorderOverTheMemberDetailAndTheCompactCashier)
{
    recovery("[Status]\r\n2=|3|12/12/2026 9:30:00 AM|12:00:00 AM||0||\r\n");
    option("CashierMenu", "0");
    restart();
    const struct {
        const char* what;
        int pc;
        const char* action;
    } cases[] = {{"member-detail", 1, "0"}, {"compact-cashier", 2, "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QImage shown;
        withPanel([&](frmWorkstationMenu& panel) {
            runAction(panel, c.action);
            shown = panel.grab().toImage();
            saveScreen(QStringLiteral("action-panel-border-%1.png").arg(c.what), {&panel});
            panel.Unload();
        });
        doubleClick(c.pc);
        ASSERT_FALSE(shown.isNull());
        const QColor border(64, 64, 64);
        EXPECT_EQ(shown.pixelColor(shown.width() - 1, shown.height() / 2), border) << "right";
        EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() - 1), border) << "bottom";
    }
}

// A settlement loaded but not set up yet (not yet activated) holds its workstation all the same: Add Billing on that
// workstation's panel, with the compact cashier, brings the settlement forward instead of selling over its bill.
TEST_F(Sessions, AddBillingBringsForwardASettlementNotYetSetUpInsteadOfTheCompactCashier)
{
    recovery("[Status]\r\n2=|3|12/12/2026 9:30:00 AM|12:00:00 AM||0||\r\n");
    option("CashierMenu", "0");
    restart();
    click(2);
    frmCashier& settlement = forms::frmCashier();
    settlement.setCashierAction(caSettlement);
    settlement.setCashierStatus(csSettlementPending);
    settlement.Load();
    ASSERT_EQ(settlement.ServedPC(), -1);
    ASSERT_EQ(frmCashier::PendingSettlement(), &settlement);
    bool compactCashier = true;
    withPanel([&](frmWorkstationMenu& panel) {
        runAction(panel, "1");
        compactCashier = panel.isVisible() && !panel.fraPOS->isHidden();
    });
    doubleClick(2);
    EXPECT_FALSE(compactCashier) << "the compact cashier opened over the settlement's workstation";
    EXPECT_TRUE(settlement.isVisible());
}
