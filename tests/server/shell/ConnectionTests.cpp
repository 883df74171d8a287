// The main window's connections, over loopback with simulated workstations: accepting and asking for the
// identity, binding records, listing unknown machines, closing, detection, chat, and the diagnostic panel.
#include "tests/server/shell/ConnectionFixture.h"

#include "common/Protocol.h"
#include "common/clsError.h"
#include "controls/advCommandButton.h"
#include "platform/ui/Timer.h"
#include "server/foundation/clsOptions.h"
#include "platform/ui/ListView.h"
#include "server/monitor/frmDetect.h"
#include "server/monitor/frmDuplicateName.h"
#include "server/monitor/frmWorkstationMessage.h"
#include "server/admin/frmSettingConfig.h"
#include "server/shell/clsServerProtocol.h"
#include "tests/support/Screenshots.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

using namespace marlbeck;
using namespace connection_tests;
using platform::sck::Closed;
using platform::sck::Connected;

namespace {

using Connections = ConnectionFixture;

TEST_F(Connections, EachConnectionGetsANewElementAndIsAskedForItsIdentity)
{
    frmContainer& w = start();
    EXPECT_EQ(w.Connections().ActiveSocket(), 0);
    EXPECT_EQ(w.Connections().LastSenderIndex(), 0);

    wsim::Workstation& a = connectStation("ALPHA");
    ASSERT_TRUE(waitFor([&] { return a.identityRequests() == 1; }));
    wsim::Workstation& b = connectStation("BRAVO");
    ASSERT_TRUE(waitFor([&] { return b.identityRequests() == 1; }));
    EXPECT_EQ(w.Connections().ActiveSocket(), 2);
    EXPECT_EQ(array().UBound(), 2);
    EXPECT_EQ(w.Connections().ClientSide()->ActiveWinsock(), element(2)); // the newest connection is the remembered one

    // The first one leaves and comes back: a new element; its old one stays loaded, closed.
    a.close();
    ASSERT_TRUE(waitFor([&] { return element(1)->State() == Closed; }));
    a.connectTo(QStringLiteral("127.0.0.1"), 3114);
    ASSERT_TRUE(waitFor([&] { return a.identityRequests() == 2; }));
    EXPECT_EQ(w.Connections().ActiveSocket(), 3);
    EXPECT_TRUE(array().Exists(1));
    EXPECT_EQ(element(1)->State(), Closed);
    EXPECT_EQ(element(2)->State(), Connected);
    EXPECT_EQ(element(3)->State(), Connected);
    EXPECT_EQ(a.received(), QStringList(2, common::Protocol::MachineIdentityMessage()));
}

// Element numbers are the server's own: past the 32,767th connection of a run the server goes on accepting and
// binding.
TEST_F(Connections, AcceptingGoesOnPastTheSixteenBitElementNumbers)
{
    addWorkstation(1, "PC-01", "ALPHA");
    frmContainer& w = start();
    w.Connections().setActiveSocket(32766); // as after a long run without a detection
    for (int i = 1; i <= 3; ++i) {
        // Each round identifies three times: on connecting, when asked, and after its chat.
        wsim::Workstation& ws = connectStation("ALPHA");
        ASSERT_TRUE(identified(3 * i - 1)) << i;
        EXPECT_EQ(w.Connections().ActiveSocket(), 32766 + i);
        EXPECT_EQ(record(1)->ActiveWinsock(), element(32766 + i));
        EXPECT_EQ(element(32766 + i)->Tag(), "ALPHA");
        ws.sendChat("hello");
        ASSERT_TRUE(identified(3 * i));
        EXPECT_EQ(w.Connections().LastSenderIndex(), 32766 + i);
        ws.close();
        ASSERT_TRUE(waitFor([&] { return element(32766 + i)->State() == Closed; }));
    }
    EXPECT_EQ(errorLog(), QString());
}

TEST_F(Connections, AnIdentificationBindsEveryRecordOfThatMachineInAnyCase)
{
    addWorkstation(1, "PC-01", "pc-one", "10.0.0.1");
    addWorkstation(2, "PC-02", "PC-One", "10.0.0.1"); // a second record of the same machine
    addWorkstation(3, "PC-03", "PC-TWO", "10.0.0.2");
    frmContainer& w = start();
    ASSERT_EQ(PCs().Count(), 3);

    connectStation("Pc-One", "10.0.0.1");
    // It identifies itself on connecting and once more when asked.
    ASSERT_TRUE(identified(2));
    EXPECT_EQ(record(1)->ActiveWinsock(), element(1));
    EXPECT_EQ(record(2)->ActiveWinsock(), element(1));
    EXPECT_EQ(record(3)->ActiveWinsock(), nullptr);
    EXPECT_EQ(element(1)->Tag(), "PC-ONE"); // the name as the protocol object reports it
    EXPECT_EQ(w.cboComputer->itemText(0), "10.0.0.1");
    EXPECT_EQ(w.Connections().LastSenderIndex(), 1);
    EXPECT_EQ(forms::Loaded<frmDetect>(), nullptr);

    // The second machine binds its own record; a chat of the first one over its connection afterwards keeps
    // each record on its own connection.
    wsim::Workstation& two = connectStation("pc-two", "10.0.0.2");
    ASSERT_TRUE(identified(4));
    EXPECT_EQ(record(3)->ActiveWinsock(), element(2));
    stations.front()->sendChat("hello");
    ASSERT_TRUE(identified(5));
    EXPECT_EQ(record(1)->ActiveWinsock(), element(1));
    EXPECT_EQ(record(3)->ActiveWinsock(), element(2));

    // A reconnection binds the records to the new element; the closed one is not unbound before that.
    two.close();
    ASSERT_TRUE(waitFor([&] { return element(2)->State() == Closed; }));
    EXPECT_EQ(record(3)->ActiveWinsock(), element(2));
    two.connectTo(QStringLiteral("127.0.0.1"), 3114);
    ASSERT_TRUE(identified(7));
    EXPECT_EQ(record(3)->ActiveWinsock(), element(3));
}

TEST_F(Connections, AMachineNotInTheTableIsListedForDetectionWhenDetectionIsOn)
{
    addWorkstation(1, "PC-01", "PC-ONE");
    struct Case {
        const char* name;
        bool option;     // "AutoDetect" of the settings file
        bool byOperator; // a detection started in the workstation configuration
        bool listed;
        bool ownedByMain;
    };
    const Case cases[] = {
        {"detection off", false, false, false, false},
        {"the option on", true, false, true, true},
        {"the operator's detection", false, true, true, false},
    };
    frmContainer& w = start();
    int identifications = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppOptions().setSTGAutoDetect(c.option);
        w.AutoDetectByUser = c.byOperator;
        player.clear();
        wsim::Workstation& ws = connectStation(QStringLiteral("new-%1").arg(c.name).replace(' ', '-'), "10.9.9.9");
        // The first identification; the second (the answer to the request) finds the machine listed already.
        ASSERT_TRUE(identified(++identifications));
        ASSERT_TRUE(waitFor([&] { return ws.identificationsSent() == 2; }));
        EXPECT_EQ(record(1)->ActiveWinsock(), nullptr);
        frmDetect* detect = forms::Loaded<frmDetect>();
        if (!c.listed) {
            EXPECT_EQ(detect, nullptr);
            EXPECT_FALSE(sounds().contains("Reminder"));
            ASSERT_TRUE(identified(++identifications));
            continue;
        }
        ASSERT_NE(detect, nullptr);
        EXPECT_TRUE(detect->isVisible());
        EXPECT_EQ(detect->owner(), c.ownedByMain ? &w : nullptr);
        ASSERT_EQ(detect->lvFound->ListItems().Count(), 1);
        EXPECT_EQ(detect->lvFound->ListItems().Item(1)->Text(), ws.machineName().toUpper());
        EXPECT_EQ(detect->lvFound->ListItems().Item(1)->Key(), ws.machineName().toUpper());
        EXPECT_EQ(detect->lvFound->ListItems().Item(1)->SubItems(1), "10.9.9.9");
        // The repeated identification finds the machine listed: still one row, nothing traced, and the handler
        // goes on to add the address to the diagnostic list.
        ASSERT_TRUE(waitFor([&] { return sounds().count("Reminder") == 2; }));
        EXPECT_EQ(detect->lvFound->ListItems().Count(), 1);
        EXPECT_TRUE(detect->isVisible());
        ASSERT_TRUE(identified(++identifications));
        EXPECT_EQ(errorLog().count("frmContainer.ClientSide_MachineInfoArrival(MachineName,MachineIP)"), 0);
        // Closing the window ends an operator's detection.
        detect->Unload();
        EXPECT_FALSE(w.AutoDetectByUser);
    }
}

TEST_F(Connections, ADetectionRenumbersTheElementsFromOne)
{
    addWorkstation(1, "PC-01", "ALPHA");
    addWorkstation(2, "PC-02", "BRAVO");
    frmContainer& w = start();
    wsim::Workstation& a = connectStation("ALPHA");
    wsim::Workstation& b = connectStation("BRAVO");
    ASSERT_TRUE(identified(4));
    ASSERT_EQ(w.Connections().ActiveSocket(), 2);

    // What the configuration window's "Auto Detect" does: the wait starts, every open connection is asked to
    // reconnect and closed, and every accepted element goes.
    frmSettingConfig& config = forms::frmSettingConfig();
    config.Show(platform::ShowStyle::Modeless, &w);
    config.setTickTimer(true);
    ASSERT_TRUE(w.AutoDetectByUser);
    w.Connections().setActiveSocket(0);
    for (qint32 i : array().Indexes()) {
        if (i == 0)
            continue;
        if (element(i)->State() != Closed)
            ProtocolSender().DemandReconnect(0, element(i));
        element(i)->Close();
        array().Unload(i);
    }
    ASSERT_EQ(array().Count(), 1);

    ASSERT_TRUE(waitFor([&] { return a.connections() == 2 && b.connections() == 2; }));
    ASSERT_TRUE(identified(8));
    EXPECT_EQ(w.Connections().ActiveSocket(), 2);
    EXPECT_EQ(array().Indexes(), (QList<qint32>{0, 1, 2}));
    EXPECT_EQ(config.bkPCAfterAutoDetect, 2); // the requests counted while the window was showing
    EXPECT_TRUE(config.tmrDetect->Enabled()); // configured workstations leave the end to the poll
    config.setTickTimer(false);
    // Both records are bound again, each to its new element.
    const QString ofOne = record(1)->ActiveWinsock()->Tag(), ofTwo = record(2)->ActiveWinsock()->Tag();
    EXPECT_EQ(ofOne, "ALPHA");
    EXPECT_EQ(ofTwo, "BRAVO");
    EXPECT_TRUE(array().Exists(record(1)->ActiveWinsock()->Index()));
    EXPECT_TRUE(array().Exists(record(2)->ActiveWinsock()->Index()));
}

// The chat window as the main window leaves it in reply mode.
void expectReplyMode(const frmWorkstationMessage& chat, const QString& text)
{
    EXPECT_TRUE(chat.isVisible());
    EXPECT_EQ(chat.owner(), &forms::frmContainer());
    EXPECT_TRUE(chat.cmdReply->isVisibleTo(&chat));
    EXPECT_FALSE(chat.cmdSend->isVisibleTo(&chat));
    EXPECT_FALSE(chat.txtMessage->isEnabled());
    EXPECT_EQ(chat.txtMessage->toPlainText(), QString(text).replace("\r\n", "\n")); // the box's own line breaks
}

TEST_F(Connections, ChatOpensTheChatWindowAndTheFollowingIdentificationNamesTheSender)
{
    addWorkstation(1, "Front desk", "pc-lower"); // stored in lower case: still named (mended comparison)
    addWorkstation(2, "Corner", "PC-UPPER");
    frmContainer& w = start();
    wsim::Workstation& lower = connectStation("PC-LOWER", "10.0.0.1");
    wsim::Workstation& upper = connectStation("pc-upper", "10.0.0.2");
    ASSERT_TRUE(identified(4));
    EXPECT_EQ(forms::Loaded<frmWorkstationMessage>(), nullptr);

    struct Case {
        wsim::Workstation* from;
        bool joined; // the chat and its identification in one read
        QString caption;
        qint32 element;
    };
    const Case cases[] = {{&lower, false, "Front desk", 1},
                          {&upper, false, "Corner", 2},
                          {&lower, true, "Front desk", 1},
                          {&upper, true, "Corner", 2}};
    int identifications = 4;
    int chats = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString() + (c.joined ? " joined" : " apart"));
        player.clear();
        const QString text = QStringLiteral("need help %1\r\nplease").arg(++chats);
        if (c.joined)
            c.from->sendChatJoined(text);
        else
            c.from->sendChat(text);
        ASSERT_TRUE(identified(++identifications));
        frmWorkstationMessage* chat = forms::Loaded<frmWorkstationMessage>();
        ASSERT_NE(chat, nullptr);
        expectReplyMode(*chat, text);
        EXPECT_EQ(chat->ReplyWinsock(), element(c.element));
        EXPECT_EQ(chat->lblSenderName->text(), c.caption);
        EXPECT_EQ(w.Connections().LastSenderIndex(), c.element);
        EXPECT_EQ(sounds(), QStringList{"Message"});
    }
    EXPECT_EQ(errorLog(), QString());
}

TEST_F(Connections, ASplitFrameIsTwoChatTextsAndIdentifiesNobody)
{
    addWorkstation(1, "PC-01", "ALPHA");
    frmContainer& w = start();
    wsim::Workstation& a = connectStation("ALPHA");
    ASSERT_TRUE(identified(2));
    record(1)->setActiveWinsock(nullptr);

    const QString whole = wsim::Workstation::identification("ALPHA", "10.0.0.1");
    const QString head = whole.left(20), tail = whole.mid(20);
    player.clear();
    a.sendText(head);
    ASSERT_TRUE(waitFor([&] { return forms::Loaded<frmWorkstationMessage>() != nullptr; }));
    frmWorkstationMessage* chat = forms::Loaded<frmWorkstationMessage>();
    expectReplyMode(*chat, head);
    a.sendText(tail);
    ASSERT_TRUE(waitFor([&] { return sounds().count("Message") == 2; }));
    expectReplyMode(*chat, tail);
    EXPECT_EQ(record(1)->ActiveWinsock(), nullptr);
    EXPECT_EQ(w.cboComputer->count(), 2);

    // Framed text from a workstation that is no identification: a line in the error log when malformed,
    // nothing shown, nothing bound, and the sender is still the last one that sent anything.
    a.sendText("~#lock#~");
    ASSERT_TRUE(waitFor([&] { return errorLog().contains("clsServerProtocol.DetectSignal(lpBuffer,Execute)"); }));
    a.sendText(common::Protocol::ReconnectMessage(0));
    a.sendText(whole);
    ASSERT_TRUE(identified(3));
    EXPECT_EQ(sounds().count("Message"), 2);
    EXPECT_EQ(errorLog().count("DetectSignal"), 1);
    EXPECT_EQ(record(1)->ActiveWinsock(), element(1));
}

// A second machine under the name of a connected workstation: the operator is told once, in a notice beside his
// windows, however often it identifies itself; a third joins the name's line. The workstation stays with the first.
// The first gone, the workstation goes over to a machine still there, and the line says so, and where the commands go.
TEST_F(Connections, ASecondMachineUnderAWorkstationsNameIsToldOnceAndAHandOverAsItHappens)
{
    addWorkstation(1, "PC-01", "ALPHA", "10.0.0.1");
    start();
    wsim::Workstation& first = connectStation("ALPHA", "10.0.0.1");
    ASSERT_TRUE(identified(2));
    EXPECT_EQ(forms::Loaded<frmDuplicateName>(), nullptr);
    wsim::Workstation& second = connectStation("alpha", "10.0.0.5");
    ASSERT_TRUE(identified(4));
    second.sendChatJoined("hi");
    ASSERT_TRUE(waitFor([&] { return sounds().count("Message") == 1; }));
    ASSERT_TRUE(identified(5));
    frmDuplicateName* const notice = forms::Loaded<frmDuplicateName>();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->lblMessage->text(), "Two PCs use the name ALPHA: PC-01's commands go to the PC at 10.0.0.1, and "
                                          "the PC at 10.0.0.5 is kept locked.");
    wsim::Workstation& third = connectStation("ALPHA", "10.0.0.6");
    ASSERT_TRUE(waitFor([&] { return notice->lblMessage->text().contains("10.0.0.6"); }));
    EXPECT_EQ(notice->lblMessage->text(), "Two PCs use the name ALPHA: PC-01's commands go to the PC at 10.0.0.1, and "
                                          "the PCs at 10.0.0.5 and 10.0.0.6 are kept locked.");
    EXPECT_EQ(record(1)->ActiveWinsock(), element(1));
    EXPECT_EQ(errorLog().count("holds the workstation of that name"), 2);
    EXPECT_EQ(second.commands(), QStringList{"lock"});
    EXPECT_EQ(third.commands(), QStringList{"lock"});

    // The first goes: one of the others is asked and takes the workstation, and the line tells when and which.
    first.close();
    ASSERT_TRUE(waitFor([&] { return notice->lblMessage->text().startsWith("At "); }));
    const QString to = record(1)->ActiveWinsock() == element(2) ? "10.0.0.5" : "10.0.0.6";
    const QString other = to == "10.0.0.5" ? "10.0.0.6" : "10.0.0.5";
    const QString told = notice->lblMessage->text();
    EXPECT_TRUE(QRegularExpression("^At \\d{1,2}:\\d\\d:\\d\\d [AP]M PC-01 went over ").match(told).hasMatch())
        << told.toStdString();
    EXPECT_TRUE(told.endsWith(" went over from the PC at 10.0.0.1, no longer connected, to the PC at " + to +
                              ". Two PCs use the name ALPHA: PC-01's commands go to the PC at " + to +
                              ", and the PC at " + other + " is kept locked."))
        << told.toStdString();
    EXPECT_EQ(errorLog().count("went over from the machine at 10.0.0.1"), 1);
    notice->grab().save(testing_support::screenshotFolder() + "/duplicate-name-notice-after-a-hand-over.png");
}

// Reads as the window handles them: chat shown whole whatever it ends with, a framed read parsed as the protocol
// says, identifications after chat or after a flood of frames bound, and one error-log line per read that held
// framed text that does not parse.
TEST_F(Connections, EveryReadIsHandledAsTheProtocolSays)
{
    addWorkstation(1, "PC-01", "ALPHA");
    frmContainer& w = start();
    wsim::Workstation& a = connectStation("ALPHA");
    ASSERT_TRUE(identified(2));
    a.clearReceived();
    const QString info = wsim::Workstation::identification("ALPHA", "10.0.0.1");
    QString flood;
    for (int i = 0; i < 2000; ++i)
        flood += "~#lock#~";
    struct Case {
        QString read;
        QString chat; // the chat text shown; empty when none
        bool identifies;
        QString logged; // the error-log line's procedure and description; empty when none
    };
    const QString detect = QStringLiteral("clsServerProtocol.DetectSignal(lpBuffer,Execute)\t");
    const Case cases[] = {
        {"hello ~#lock#~", "hello ~#lock#~", false, ""},
        {"come back ~#(Reconnect)|0|#~", "come back ~#(Reconnect)|0|#~", false, ""},
        {"smile #~", "smile #~", false, ""},
        {"~#lock#~", "", false, detect + "Invalid procedure call or argument"},
        {"need help" + info, "need help", true, ""},
        {"hello ~#lock#~" + info, "hello ~#lock#~", true, ""},
        {info, "", true, ""},
        {flood + info, "", true, detect + "Invalid procedure call or argument (and 1999 more in the same read)"},
    };
    player.clear();
    int shown = 0, identifications = 2, lines = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read.left(40).toStdString());
        record(1)->setActiveWinsock(nullptr);
        ASSERT_TRUE(a.sendText(c.read));
        if (!c.chat.isEmpty())
            ++shown;
        if (c.identifies)
            ++identifications;
        if (!c.logged.isEmpty())
            ++lines;
        ASSERT_TRUE(waitFor([&] {
            return sounds().count("Message") == shown && w.cboComputer->count() == identifications &&
                   errorLog().count("DetectSignal") == lines;
        }));
        if (!c.chat.isEmpty()) {
            EXPECT_EQ(forms::Loaded<frmWorkstationMessage>()->txtMessage->toPlainText(), c.chat);
        }
        EXPECT_EQ(record(1)->ActiveWinsock(), c.identifies ? element(1) : nullptr);
        if (!c.logged.isEmpty()) {
            EXPECT_TRUE(errorLog().trimmed().endsWith(c.logged)) << errorLog().toStdString();
        }
        EXPECT_EQ(w.Connections().LastSenderIndex(), 1);
    }
    EXPECT_TRUE(a.received().isEmpty()); // nothing was answered
}

TEST_F(Connections, ChatReplacesWhatTheOperatorWasTyping)
{
    frmContainer& w = start();
    AppOptions().setSTGAutoDetect(false);
    wsim::Workstation& a = connectStation("ALPHA");
    ASSERT_TRUE(identified(2));
    // The chat window open in write mode, the operator halfway through a message.
    frmWorkstationMessage& chat = forms::frmWorkstationMessage();
    chat.Show(platform::ShowStyle::Modeless, forms::Loaded<frmWorkstation>());
    chat.txtMessage->setPlainText("half a sentence");
    a.sendChat("are you there?");
    ASSERT_TRUE(identified(3));
    expectReplyMode(chat, "are you there?");
    EXPECT_EQ(chat.lblSenderName->text(), ""); // a machine that is not in the table names nobody
    EXPECT_EQ(w.Connections().LastSenderIndex(), 1);
}

TEST_F(Connections, TheDiagnosticPanelIsHiddenAndWorksOnTheChosenConnection)
{
    frmContainer& w = start();
    EXPECT_FALSE(w.fraDebugger->isVisibleTo(&w));
    EXPECT_EQ(w.fraDebugger->title(), "DEBUGGER");
    EXPECT_EQ(w.cmdSignal(0).text(), "Open Notepad");
    EXPECT_EQ(w.cmdSignal(6).text(), "UNLOCK");

    AppOptions().setSTGAutoDetect(false);
    wsim::Workstation& a = connectStation("ALPHA", "10.0.0.1");
    ASSERT_TRUE(identified(2));
    wsim::Workstation& b = connectStation("BRAVO", "10.0.0.2");
    ASSERT_TRUE(identified(4));

    // Entry 0 stands for element 1: it becomes the remembered connection, and the label tells the state of the
    // newest connection.
    w.cboComputer->setCurrentIndex(0);
    w.cboComputer_Click();
    EXPECT_EQ(w.Connections().ClientSide()->ActiveWinsock(), element(1));
    EXPECT_EQ(w.Label1->text(), "7 - sckConnected !\r\n\r\n");
    w.cmdSignal(0).click();
    ASSERT_TRUE(waitFor([&] { return a.commands() == QStringList{"open_notepad"}; }));

    // The other six commands are handed no connection: each shows its message and sends nothing.
    prompts.clear();
    for (int i = 1; i <= 6; ++i)
        w.cmdSignal(i).click();
    const auto shown = prompts.messages();
    ASSERT_EQ(shown.size(), 6);
    for (const auto& m : shown) {
        EXPECT_TRUE(m.prompt.startsWith("PC is NOT currently connected to Server.\r\nYou must "));
        EXPECT_EQ(m.title, "Network");
    }
    b.close();
    ASSERT_TRUE(waitFor([&] { return element(2)->State() == Closed; }));
    w.cboComputer_Click();
    EXPECT_EQ(w.Label1->text(), "0 - sckClosed\r\n\r\n");
    EXPECT_TRUE(b.commands().isEmpty());
    EXPECT_EQ(a.commands(), QStringList{"open_notepad"});

    // An entry beyond the elements (the list grows per identification, the array per connection) is traced.
    w.cboComputer->setCurrentIndex(3);
    w.cboComputer_Click();
    EXPECT_TRUE(errorLog().contains("frmContainer.cboComputer_Click"));
}

TEST_F(Connections, AnErrorPassedOnInTraceModeZeroDoesNotEndTheServer)
{
    addWorkstation(1, "PC-01", "ALPHA");
    start();
    common::ErrorHandler().setTraceMode(common::ReRaise);
    int identifications = 0;
    qint32 index = 0;
    for (const char* bad : {"~#lock#~", "~#(MachineInfo)#~", "~#)x(#~"}) {
        SCOPED_TRACE(bad);
        wsim::Workstation& ws = connectStation("ALPHA");
        ++index;
        identifications += 2;
        ASSERT_TRUE(identified(identifications));
        ws.sendText(bad);
        ws.close();
        ASSERT_TRUE(waitFor([&] { return element(index)->State() == Closed; }));
    }
    connectStation("ALPHA");
    ASSERT_TRUE(identified(identifications + 2));
    EXPECT_EQ(record(1)->ActiveWinsock(), element(index + 1));
}

TEST_F(Connections, TheCloseHandlerClosesTheConnectionThatClosedNotANewOneAtItsIndex)
{
    addWorkstation(1, "PC-01", "ALPHA");
    frmContainer& w = start();
    wsim::Workstation& a = connectStation("ALPHA");
    ASSERT_TRUE(identified(2));
    const platform::WinsockPtr closing = element(1);

    // While the handler lets events run, a detection renumbers the elements and element 1 is a new connection.
    platform::WinsockPtr fresh;
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            w.Connections().setActiveSocket(0);
            array().Unload(1);
            array().Load(1);
            fresh = element(1);
            fresh->Connect(QStringLiteral("127.0.0.1"), 3114);
        },
        Qt::QueuedConnection);
    w.tcpServer_Close(1);

    ASSERT_TRUE(fresh);
    EXPECT_EQ(closing->State(), Closed);
    EXPECT_NE(fresh->State(), Closed);
    EXPECT_FALSE(errorLog().contains("tcpServer_Close"));
    a.close();
}

} // namespace
