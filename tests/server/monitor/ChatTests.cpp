// The chat window on the running server, with simulated workstations over loopback: writing to the selected
// workstation, a workstation that never connected or whose connection closed, typing sounds, and replies that
// reach the workstation that wrote, whatever arrived from others meanwhile.
#include "tests/server/monitor/MonitorFixture.h"

#include "controls/advCommandButton.h"
#include "controls/ctlControlBox.h"
#include "server/monitor/frmWorkstationMessage.h"
#include "server/shell/clsServerProtocol.h"
#include "tests/support/Screenshots.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>

using namespace marlbeck;
using namespace connection_tests;
using namespace monitor_tests;

namespace {

const QString kNotConnected =
    QStringLiteral("This PC is not currently connected to Server.\r\nDo you want to send this message again ? ");

class Chat : public MonitorFixture {
protected:
    using MonitorFixture::click;
    using ShellFixture::click;

    // Three workstations in the table; ALPHA (PC 1) and BRAVO (PC 2) connected and bound, CHARLIE (PC 3) not.
    void SetUp() override
    {
        addWorkstation(1, "PC-01", "ALPHA", "10.0.0.1");
        addWorkstation(2, "PC-02", "BRAVO", "10.0.0.2");
        addWorkstation(3, "PC-03", "CHARLIE", "10.0.0.3");
        start();
        alpha = &connectStation("ALPHA", "10.0.0.1");
        ASSERT_TRUE(identified(2));
        bravo = &connectStation("BRAVO", "10.0.0.2");
        ASSERT_TRUE(identified(4));
        ASSERT_EQ(record(1)->ActiveWinsock(), element(1));
        ASSERT_EQ(record(2)->ActiveWinsock(), element(2));
    }

    // The window opened for PC n by the "Message" action of its action panel.
    frmWorkstationMessage& openToWrite(int pc)
    {
        withPanel([](frmWorkstationMenu& panel) { runAction(panel, "4"); });
        doubleClick(pc);
        EXPECT_EQ(SelectedPC()(1), pc);
        frmWorkstationMessage* chat = forms::Loaded<frmWorkstationMessage>();
        EXPECT_NE(chat, nullptr);
        EXPECT_EQ(chat->owner(), &monitor());
        return *chat;
    }

    // A chat text from a workstation and the identification after it, handled.
    frmWorkstationMessage& chatFrom(wsim::Workstation& ws, const QString& text)
    {
        const int before = main().cboComputer->count();
        ws.sendChat(text);
        EXPECT_TRUE(identified(before + 1));
        return *forms::Loaded<frmWorkstationMessage>();
    }

    // Everything the server has sent to a workstation has arrived there: a request sent after it has.
    bool allArrived(wsim::Workstation& ws, qint16 index)
    {
        const int before = ws.identityRequests();
        main().Connections().ClientSide()->DemandMachineIdentity(element(index));
        return waitFor([&] { return ws.identityRequests() == before + 1; });
    }

    static bool replyMode(const frmWorkstationMessage& chat)
    {
        return !chat.cmdReply->isHidden() && chat.cmdSend->isHidden() && !chat.txtMessage->isEnabled();
    }

    wsim::Workstation* alpha = nullptr;
    wsim::Workstation* bravo = nullptr;
};

TEST_F(Chat, WriteModeSendsTheTypedTextOnTheConnectionOfTheWorkstationSelectedAtSend)
{
    struct Case {
        const char* name;
        std::function<void(QPlainTextEdit*)> type;
        QString sent;
    };
    const Case cases[] = {
        {"plain", [](QPlainTextEdit* box) { QTest::keyClicks(box, "Hello there"); }, "Hello there"},
        {"two lines",
         [](QPlainTextEdit* box) {
             QTest::keyClicks(box, "two");
             QTest::keyClick(box, Qt::Key_Return);
             QTest::keyClicks(box, "lines");
         },
         "two\r\nlines"},
        // Chat is never a command: whatever the operator types cannot form a frame.
        {"framed", [](QPlainTextEdit* box) { QTest::keyClicks(box, "~#lock#~"); }, "~ #lock# ~"},
        {"ending like a command", [](QPlainTextEdit* box) { QTest::keyClicks(box, "please wait ~#unlock#~"); },
         "please wait ~ #unlock# ~"},
        {"leading bar of a frame", [](QPlainTextEdit* box) { QTest::keyClicks(box, "#~#lock#~"); }, " # ~ #lock# ~"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmWorkstationMessage& chat = openToWrite(1);
        EXPECT_TRUE(chat.cmdSend->isVisibleTo(&chat));
        EXPECT_TRUE(chat.txtMessage->isEnabled());
        c.type(chat.txtMessage);
        // The operator picks another workstation in the monitor before pressing Send.
        click(2);
        ASSERT_EQ(SelectedPC()(1), 2);
        player.clear();
        const qsizetype received = bravo->received().size();
        click(chat.cmdSend);
        ASSERT_TRUE(waitFor([&] { return bravo->received().size() == received + 1; }));
        EXPECT_EQ(bravo->received().last(), c.sent);
        EXPECT_EQ(sounds(), (QStringList{"Click", "Sent"}));
        EXPECT_EQ(forms::Loaded<frmWorkstationMessage>(), nullptr);
    }
    EXPECT_EQ(bravo->commands(), QStringList{});
    EXPECT_EQ(bravo->chats().size(), std::size(cases));
    ASSERT_TRUE(allArrived(*alpha, 1));
    EXPECT_TRUE(alpha->chats().isEmpty());
    EXPECT_EQ(errorLog(), QString());
}

// Opened to write by the panel's action 4, the window has the focus in its text box: what the operator types next,
// blanks included, is the message and never presses a button.
TEST_F(Chat, OpenedToWriteTheTextBoxTakesTheTyping)
{
    QPointer<frmWorkstationMessage> chat = &openToWrite(1);
    ASSERT_TRUE(QTest::qWaitForWindowActive(chat.data()));
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(QTest::qWaitFor([&] { return chat->txtMessage->hasFocus(); }))
        << (focus ? (focus->objectName() + " in " + focus->window()->objectName()).toStdString() : "none");
    focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClicks(focus, "Hi B");
    ASSERT_TRUE(chat && chat->isLoaded());
    EXPECT_EQ(chat->txtMessage->toPlainText(), "Hi B");
    click(chat->cmdCancel);
}

TEST_F(Chat, EveryTypedKeySoundsButEscBackspaceAndEnterAndEscCloses)
{
    const struct {
        Qt::Key key;
        bool sounds;
        bool closes;
    } cases[] = {{Qt::Key_A, true, false},          {Qt::Key_1, true, false},       {Qt::Key_Space, true, false},
                 {Qt::Key_Backspace, false, false}, {Qt::Key_Return, false, false}, {Qt::Key_Escape, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        frmWorkstationMessage& chat = openToWrite(1);
        player.clear();
        QTest::keyClick(chat.txtMessage, c.key);
        EXPECT_EQ(sounds(), c.sounds ? QStringList{"Typing"} : QStringList{});
        EXPECT_EQ(forms::Loaded<frmWorkstationMessage>() == nullptr, c.closes);
    }
    EXPECT_TRUE(alpha->chats().isEmpty());
}

TEST_F(Chat, AWorkstationThatNeverConnectedIsAskedAboutUntilItHasIdentifiedItself)
{
    frmWorkstationMessage& chat = openToWrite(3);
    QTest::keyClicks(chat.txtMessage, "hello");
    prompts.answerMsgBox(platform::Msg::Retry); // still not connected: asked again
    prompts.answerMsgBox(platform::Msg::Cancel);
    player.clear();
    click(chat.cmdSend);
    ASSERT_EQ(prompts.messages().size(), 2);
    for (const auto& m : prompts.messages()) {
        EXPECT_EQ(m.prompt, kNotConnected);
        EXPECT_EQ(m.title, "Connection");
        EXPECT_EQ(m.style, platform::Msg::Information | platform::Msg::RetryCancel);
    }
    EXPECT_EQ(forms::Loaded<frmWorkstationMessage>(), &chat);
    EXPECT_EQ(chat.txtMessage->toPlainText(), "hello");
    EXPECT_FALSE(sounds().contains("Sent"));

    // The workstation connects and identifies itself while the question is open; Retry sends.
    wsim::Workstation* charlie = nullptr;
    prompts.clear();
    prompts.answerMsgBoxAfter(
        [&] {
            charlie = &connectStation("CHARLIE", "10.0.0.3");
            waitFor([&] { return record(3)->ActiveWinsock() != nullptr; });
        },
        platform::Msg::Retry);
    click(chat.cmdSend);
    EXPECT_EQ(prompts.messages().size(), 1);
    ASSERT_NE(charlie, nullptr);
    ASSERT_TRUE(waitFor([&] { return charlie->chats() == QStringList{"hello"}; }));
    EXPECT_EQ(forms::Loaded<frmWorkstationMessage>(), nullptr);
    EXPECT_EQ(sounds().last(), "Sent");
}

TEST_F(Chat, AClosedConnectionIsTracedWithoutAQuestionAndTheWindowStays)
{
    frmWorkstationMessage& chat = openToWrite(1);
    QTest::keyClicks(chat.txtMessage, "hello");
    alpha->close();
    ASSERT_TRUE(waitFor([&] { return element(1)->State() == platform::sck::Closed; }));
    prompts.clear();
    player.clear();
    click(chat.cmdSend);
    EXPECT_TRUE(errorLog().contains("frmWorkstationMessage.cmdSend_Click"));
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(sounds(), QStringList{"Click"}); // the button's own, and no "Sent"
    EXPECT_EQ(forms::Loaded<frmWorkstationMessage>(), &chat);
    EXPECT_EQ(chat.txtMessage->toPlainText(), "hello");
}

TEST_F(Chat, TheReplyReachesItsSenderAlthoughAnotherWorkstationIdentifiedItselfInBetween)
{
    frmWorkstationMessage& chat = chatFrom(*alpha, "need help");
    EXPECT_TRUE(replyMode(chat));
    EXPECT_EQ(chat.lblSenderName->text(), "PC-01");
    bravo->identify(); // its routine identification: the newest arrival, on another connection
    ASSERT_TRUE(identified(6));
    EXPECT_EQ(main().Connections().LastSenderIndex(), 2);
    EXPECT_EQ(chat.lblSenderName->text(), "PC-01");

    click(chat.cmdReply);
    EXPECT_TRUE(main().bReply);
    EXPECT_TRUE(chat.txtMessage->isEnabled());
    EXPECT_EQ(chat.txtMessage->toPlainText(), "");
    EXPECT_TRUE(chat.cmdSend->isVisibleTo(&chat));
    EXPECT_FALSE(chat.cmdReply->isVisibleTo(&chat));
    QTest::keyClicks(chat.txtMessage, "coming");
    click(chat.cmdSend);
    ASSERT_TRUE(waitFor([&] { return alpha->chats() == QStringList{"coming"}; }));
    ASSERT_TRUE(allArrived(*bravo, 2));
    EXPECT_TRUE(bravo->chats().isEmpty());
    EXPECT_EQ(forms::Loaded<frmWorkstationMessage>(), nullptr);
    EXPECT_TRUE(main().bReply);                           // kept until the window is next opened to write
    EXPECT_EQ(main().Connections().LastSenderIndex(), 2); // left as it was for its other readers
}

TEST_F(Chat, ChatArrivingInReplyModeTakesOverTheReply)
{
    chatFrom(*alpha, "first");
    frmWorkstationMessage& chat = chatFrom(*bravo, "second");
    EXPECT_TRUE(replyMode(chat));
    EXPECT_EQ(chat.txtMessage->toPlainText(), "second");
    EXPECT_EQ(chat.lblSenderName->text(), "PC-02");
    click(chat.cmdReply);
    QTest::keyClicks(chat.txtMessage, "to bravo");
    click(chat.cmdSend);
    ASSERT_TRUE(waitFor([&] { return bravo->chats() == QStringList{"to bravo"}; }));
    ASSERT_TRUE(allArrived(*alpha, 1));
    EXPECT_TRUE(alpha->chats().isEmpty());
}

TEST_F(Chat, AReplyAfterTheConnectionsWereRenumberedReachesNoOtherWorkstation)
{
    frmWorkstationMessage& chat = chatFrom(*alpha, "hello?");
    // A detection closes and removes every accepted connection; BRAVO comes back first and takes index 1.
    main().Connections().setActiveSocket(0);
    for (qint32 i : array().Indexes()) {
        if (i == 0)
            continue;
        element(i)->Close();
        array().Unload(i);
    }
    bravo->connectTo(QStringLiteral("127.0.0.1"), 3114);
    ASSERT_TRUE(waitFor([&] { return array().Exists(1) && record(2)->ActiveWinsock() == element(1); }));

    click(chat.cmdReply);
    QTest::keyClicks(chat.txtMessage, "for alpha only");
    click(chat.cmdSend);
    EXPECT_TRUE(errorLog().contains("frmWorkstationMessage.cmdSend_Click"));
    EXPECT_EQ(forms::Loaded<frmWorkstationMessage>(), &chat);
    ASSERT_TRUE(allArrived(*bravo, 1));
    EXPECT_TRUE(bravo->chats().isEmpty());
    EXPECT_TRUE(alpha->chats().isEmpty());
}

TEST_F(Chat, OpeningToWriteKeepsAnOpenReplyAndOnlyTheFlagChanges)
{
    frmWorkstationMessage& chat = chatFrom(*alpha, "hi");
    frmWorkstationMessage& again = openToWrite(2);
    EXPECT_EQ(&again, &chat);
    EXPECT_TRUE(replyMode(chat));
    EXPECT_EQ(chat.txtMessage->toPlainText(), "hi");
    EXPECT_FALSE(main().bReply);
    click(chat.cmdReply);
    EXPECT_TRUE(main().bReply);
    QTest::keyClicks(chat.txtMessage, "hello alpha");
    click(chat.cmdSend);
    ASSERT_TRUE(waitFor([&] { return alpha->chats() == QStringList{"hello alpha"}; }));
    EXPECT_TRUE(main().bReply);

    // Opened afresh to write: the flag is cleared before anything can be sent, and the text goes to PC 2.
    frmWorkstationMessage& fresh = openToWrite(2);
    EXPECT_FALSE(main().bReply);
    EXPECT_FALSE(replyMode(fresh));
    EXPECT_EQ(fresh.txtMessage->toPlainText(), "");
    EXPECT_EQ(fresh.lblSenderName->text(), "");
    QTest::keyClicks(fresh.txtMessage, "hello bravo");
    click(fresh.cmdSend);
    ASSERT_TRUE(waitFor([&] { return bravo->chats() == QStringList{"hello bravo"}; }));
    EXPECT_EQ(alpha->chats(), QStringList{"hello alpha"});
}

TEST_F(Chat, TheSenderStripNamesOnlyTheWorkstationTheWindowWouldSendTo)
{
    wsim::Workstation& charlie = connectStation("CHARLIE", "10.0.0.3");
    ASSERT_TRUE(identified(6));
    frmWorkstationMessage& chat = openToWrite(1);
    EXPECT_EQ(chat.lblSenderName->text(), "");
    bravo->identify();
    ASSERT_TRUE(identified(7));
    EXPECT_EQ(chat.lblSenderName->text(), ""); // not the selected workstation
    alpha->identify();
    ASSERT_TRUE(identified(8));
    EXPECT_EQ(chat.lblSenderName->text(), "PC-01");

    // Chat without its identification yet: the strip keeps the previous name until the sender's arrives.
    charlie.sendText("from charlie");
    ASSERT_TRUE(waitFor([&] { return replyMode(chat); }));
    EXPECT_EQ(chat.lblSenderName->text(), "PC-01");
    bravo->identify();
    ASSERT_TRUE(identified(9));
    EXPECT_EQ(chat.lblSenderName->text(), "PC-01");
    charlie.identify();
    ASSERT_TRUE(identified(10));
    EXPECT_EQ(chat.lblSenderName->text(), "PC-03");
}

// Pictures for a person to look at (<build>/screenshots): the first shows who wrote and what, the second what the
// operator writes back, each under its own button (Reply, then Send, in one place).
TEST_F(Chat, TheWindowInBothModesForAPersonToLookAt)
{
    frmWorkstationMessage& chat = chatFrom(*alpha, "The printer beside me is out of paper.\r\nCould you bring some?");
    const auto picture = [&chat](const char* name) {
        const QImage shown = chat.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(shown.save(testing_support::screenshotFolder() + "/" + name));
        return shown;
    };
    // The dark pixels of a control's place in a picture: its text.
    const auto ink = [&chat](const QImage& shown, const QWidget* control) {
        const QRect place(control->mapTo(&chat, QPoint()), control->size());
        int dark = 0;
        for (int y = place.top() + 2; y < place.bottom() - 1; ++y)
            for (int x = place.left() + 2; x < place.right() - 1; ++x)
                dark += qGray(shown.pixel(x, y)) < 100;
        return dark;
    };
    const auto place = [&chat](const QWidget* control) {
        return QRect(control->mapTo(&chat, QPoint()), control->size());
    };
    ASSERT_TRUE(replyMode(chat));
    const QImage reply = picture("chat-window-reply.png");
    click(chat.cmdReply);
    QTest::keyClicks(chat.txtMessage, "On my way with a new pack.");
    const QImage write = picture("chat-window-write.png");

    EXPECT_GT(ink(reply, chat.lblSenderName), 20) << "no sender";
    EXPECT_GT(ink(reply, chat.txtMessage), 200) << "no text that came";
    EXPECT_GT(ink(write, chat.txtMessage), 100) << "no text written";
    EXPECT_NE(reply.copy(place(chat.txtMessage)), write.copy(place(chat.txtMessage)));
    EXPECT_EQ(place(chat.cmdSend), place(chat.cmdReply));
    EXPECT_NE(reply.copy(place(chat.cmdSend)), write.copy(place(chat.cmdSend))) << "one button in both pictures";
}

TEST_F(Chat, TheCloseBoxAndCancelCloseWithoutSending)
{
    for (bool closeBox : {true, false}) {
        frmWorkstationMessage& chat = openToWrite(1);
        QTest::keyClicks(chat.txtMessage, "never sent");
        click(closeBox ? static_cast<QWidget*>(chat.ctlMessage->cmdClose) : chat.cmdCancel);
        EXPECT_EQ(forms::Loaded<frmWorkstationMessage>(), nullptr);
    }
    ASSERT_TRUE(allArrived(*alpha, 1));
    EXPECT_TRUE(alpha->chats().isEmpty());
}

} // namespace
