// The chat panel on the lock screen, driven through its widgets against a counter of the test's own: writing and
// sending, a send without a connection, the keys of the box, of the focus box and of the Send button, received
// messages and Reply, and what the box refuses. A picture of the panel goes to <build>/screenshots/.
#include "tests/client/ClientFixture.h"

#include "controls/advCommandButton.h"
#include "controls/ctlControlBox.h"
#include "tests/support/Screenshots.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLineEdit>

namespace client_tests {

namespace {

namespace Protocol = common::Protocol;

class ChatPanel : public ClientFixture {
protected:
    QStringList soundNames() const
    {
        QStringList names;
        for (const auto& r : player.requests())
            names << QFileInfo(r.path).completeBaseName();
        return names;
    }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center()); }
    // The connected lock screen with its chat panel opened by Enter on the focus box.
    tallisk::frmClient& openPanel()
    {
        installed();
        tallisk::frmClient& form = startConnected();
        QTest::keyClick(form.txtFocus, Qt::Key_Return);
        EXPECT_TRUE(form.ctlMessage->isVisible());
        EXPECT_EQ(form.focusWidget(), form.txtReceive);
        return form;
    }
    // Whatever reached the counter after its first identification.
    QString sentSinceStart() const { return counter.reads.mid(1).join(QString()); }
    // Enter on the focus box while the panel is hidden: it opens again.
    static void reopen(tallisk::frmClient& form)
    {
        if (!form.ctlMessage->isVisible())
            QTest::keyClick(form.txtFocus, Qt::Key_Return);
    }
    static void paste(QPlainTextEdit* box, const QString& text)
    {
        QApplication::clipboard()->setText(text);
        box->paste();
    }
};

TEST_F(ChatPanel, SendWritesTheTextThenTheIdentificationWithLineBreaksAsCarriageReturnLineFeed)
{
    tallisk::frmClient& form = openPanel();
    EXPECT_EQ(form.Label12->text(), QStringLiteral("Message to Counter :"));
    EXPECT_TRUE(form.cmdSend->isVisible());
    EXPECT_FALSE(form.cmdReply->isVisible());
    player.clear();
    QTest::keyClicks(form.txtReceive, QStringLiteral("Hello"));
    QTest::keyClick(form.txtReceive, Qt::Key_Return);
    QTest::keyClicks(form.txtReceive, QStringLiteral("a ~#lock#~"));
    QTest::keyClick(form.txtReceive, Qt::Key_Backspace);
    // Every key but Backspace, Enter (and Esc) plays the typing sound.
    EXPECT_EQ(soundNames(), QStringList(15, QStringLiteral("Typing")));

    // A picture for a person to look at: the panel with a message being written.
    EXPECT_TRUE(form.grab().toImage().save(testing_support::screenshotFolder() + "/client-chat-panel.png"));

    click(form.cmdSend);
    ASSERT_TRUE(waitFor([&] { return counter.count(Identification) == 2; }));
    // Two writes, each a read of its own: the text as the wire takes it, then the identification.
    EXPECT_EQ(counter.reads.mid(1), (QStringList{QStringLiteral("Hello\r\na ~ #lock#"), Identification}));
    EXPECT_EQ(soundNames().last(), QStringLiteral("Sent"));
    EXPECT_FALSE(form.ctlMessage->isVisible());
    EXPECT_TRUE(form.txtReceive->toPlainText().isEmpty());
    EXPECT_EQ(form.focusWidget(), form.txtFocus);
}

TEST_F(ChatPanel, WithoutAConnectionSendTellsTheCustomerAndKeepsTheTextAndThePanel)
{
    tallisk::frmClient& form = openPanel();
    counter.closeNewest(); // the server closed the connection; the client has not noticed yet
    ASSERT_TRUE(waitFor([&] { return form.tcpClient->State() == platform::sck::Closing; }));
    QTest::keyClicks(form.txtReceive, QStringLiteral("Anyone there?"));
    player.clear();
    click(form.cmdSend);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].prompt, QStringLiteral("This PC is not currently connected to server ."));
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Network"));
    EXPECT_EQ(prompts.messages()[0].style, platform::Msg::Information | platform::Msg::OKOnly);
    EXPECT_TRUE(form.ctlMessage->isVisible());
    EXPECT_EQ(form.txtReceive->toPlainText(), QStringLiteral("Anyone there?"));
    EXPECT_EQ(form.focusWidget(), form.txtReceive);
    EXPECT_FALSE(soundNames().contains(QStringLiteral("Sent")));
    EXPECT_EQ(counter.reads.size(), 1); // nothing written
}

TEST_F(ChatPanel, NoKeyOnTheSendButtonSendsEachHidesThePanelAndKeepsTheText)
{
    tallisk::frmClient& form = openPanel();
    QTest::keyClicks(form.txtReceive, QStringLiteral("half a mess"));
    for (const auto key : {Qt::Key_A, Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape}) {
        reopen(form); // for writing
        ASSERT_TRUE(form.ctlMessage->isVisible());
        form.cmdSend->setFocus();
        QTest::keyClick(form.cmdSend, key);
        EXPECT_FALSE(form.ctlMessage->isVisible()) << key;
        EXPECT_EQ(form.focusWidget(), form.txtFocus) << key; // where Enter opens the panel again
        EXPECT_EQ(form.txtReceive->toPlainText(), QStringLiteral("half a mess")) << key;
    }
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(counter.received, QStringList(2, Identification)); // on connecting and when asked: no chat
    EXPECT_FALSE(soundNames().contains(QStringLiteral("Sent")));
}

TEST_F(ChatPanel, EscCancelAndTheCloseBoxHideThePanelKeepingTheTextAndF12EndsNothing)
{
    tallisk::frmClient& form = openPanel();
    QTest::keyClicks(form.txtReceive, QStringLiteral("kept"));
    QTest::keyClick(form.txtReceive, Qt::Key_F12);
    EXPECT_TRUE(form.isLoaded());
    EXPECT_EQ(programEnds, 0);

    const std::function<void()> closers[] = {
        [&] { QTest::keyClick(form.txtReceive, Qt::Key_Escape); },
        [&] { click(form.cmdCancel); },
        [&] { click(form.ctlMessage->cmdClose); },
    };
    for (const auto& close : closers) {
        reopen(form);
        ASSERT_TRUE(form.ctlMessage->isVisible());
        close();
        EXPECT_FALSE(form.ctlMessage->isVisible());
        EXPECT_EQ(form.focusWidget(), form.txtFocus);
        EXPECT_EQ(form.txtReceive->toPlainText(), QStringLiteral("kept"));
    }
    // Enter on the focus box shows and hides the panel in turn.
    QTest::keyClick(form.txtFocus, Qt::Key_Return);
    form.txtFocus->setFocus();
    QTest::keyClick(form.txtFocus, Qt::Key_Return);
    EXPECT_FALSE(form.ctlMessage->isVisible());
    EXPECT_EQ(counter.reads.size(), 1);
}

TEST_F(ChatPanel, AReceivedMessageIsReadOnlyWithReplyInFrontAndReopensOnReply)
{
    installed();
    tallisk::frmClient& form = startConnected();
    counter.send(QStringLiteral("Your coffee is ready"));
    ASSERT_TRUE(waitFor([&] { return form.ctlMessage->isVisible(); }));
    EXPECT_EQ(form.txtReceive->toPlainText(), QStringLiteral("Your coffee is ready"));
    EXPECT_FALSE(form.txtReceive->isEnabled());
    EXPECT_TRUE(form.cmdReply->isVisible());
    EXPECT_FALSE(form.cmdSend->isVisible());
    EXPECT_EQ(soundNames().last(), QStringLiteral("Message"));

    // Hidden and opened again with Enter: the message still shows, and Reply has the focus.
    click(form.cmdCancel);
    QTest::keyClick(form.txtFocus, Qt::Key_Return);
    EXPECT_TRUE(form.ctlMessage->isVisible());
    EXPECT_EQ(form.focusWidget(), form.cmdReply);
    QTest::keyClick(form.cmdReply, Qt::Key_Return); // a key on Reply clicks it, as on any button
    EXPECT_TRUE(form.txtReceive->isEnabled());
    EXPECT_TRUE(form.txtReceive->toPlainText().isEmpty());
    EXPECT_EQ(form.focusWidget(), form.txtReceive);
    EXPECT_TRUE(form.cmdSend->isVisible());
    EXPECT_FALSE(form.cmdReply->isVisible());

    // A message that arrives while the workstation is in use waits in the hidden lock screen's panel.
    click(form.cmdCancel);
    counter.send(Protocol::CommandMessage("unlock"));
    ASSERT_TRUE(waitFor([&] { return !form.isVisible(); }));
    counter.send(QStringLiteral("Closing in 10 minutes"));
    ASSERT_TRUE(waitFor([&] { return form.txtReceive->toPlainText() == QStringLiteral("Closing in 10 minutes"); }));
    EXPECT_TRUE(form.ctlMessage->isVisibleTo(&form));
    EXPECT_FALSE(form.isVisible());
    // The reconnect panel never shows: every caller connects without the count-down.
    counter.send(Protocol::ReconnectMessage(0));
    ASSERT_TRUE(waitFor([&] { return counter.count(Identification) == 2; }));
    EXPECT_FALSE(form.ctlReconnect->isVisibleTo(&form));
}

TEST_F(ChatPanel, TheBoxHoldsAThousandBytesAndRefusesWholeWhatDoesNotFit)
{
    tallisk::frmClient& form = openPanel();
    tallisk::ChatTextBox* box = form.txtReceive;
    paste(box, QString(995, u'x'));
    QTest::keyClick(box, Qt::Key_Return); // two bytes on the wire
    QTest::keyClicks(box, QStringLiteral("abcdef"));
    EXPECT_EQ(box->toPlainText(), QString(995, u'x') + "\nabc"); // typing stops at a thousand bytes
    EXPECT_EQ(prompts.beeps(), 3);

    // Pastes that do not fit, or hold what the wire cannot carry, are refused whole; one that fits goes in.
    box->clear();
    paste(box, QString(1 << 20, u'x')); // refused by its size, before any text is put together
    paste(box, QStringLiteral("bin\x01\x02ary"));
    paste(box, QStringLiteral("\u0107evapi"));
    EXPECT_TRUE(box->toPlainText().isEmpty());
    EXPECT_EQ(prompts.beeps(), 6);
    paste(box, QStringLiteral("tab\there, and\r\na line"));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("tab\there, and\na line"));

    // A thousand bytes go out whole; an empty box sends nothing.
    box->clear();
    paste(box, QString(1000, u'z'));
    click(form.cmdSend);
    ASSERT_TRUE(waitFor([&] { return counter.count(Identification) == 2; }));
    EXPECT_EQ(sentSinceStart(), QString(1000, u'z') + Identification);
    QTest::keyClick(form.txtFocus, Qt::Key_Return);
    click(form.cmdSend);
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(sentSinceStart(), QString(1000, u'z') + Identification + Identification);
    EXPECT_TRUE(form.ctlMessage->isVisible());
}

} // namespace

} // namespace client_tests
