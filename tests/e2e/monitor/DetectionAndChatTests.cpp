// The Marlbeck executable on a virtual display of its own, bare and under openbox, worked through X events as an
// operator works it, with the automatic detection on and simulated workstations on the workstations' port. A
// workstation that the table does not know is listed in the "NEW PC" window and added there, with its icon in the
// monitor. Chat that it sends shows in the "MESSAGE" window, and the reply typed there reaches it and no other
// workstation, although another one identified itself in between; bound by the identification after its chat, it is
// unlocked by a session opened on its icon. Pictures of both windows go to <build>/screenshots/.
#include "tests/support/e2e/ServerTest.h"

#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"
#include "tests/support/Screenshots.h"
#include "tools/wsim/Workstation.h"

#include <QTest>

namespace {

using e2e::Wait;

// The data folder with one workstation, PC1 (machine WS1), and the automatic detection on.
bool addPC1AndDetect(const e2e::ServerProgram& server)
{
    server.addWorkstation(1, QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
    return server.setOption(QStringLiteral("Setting Options"), QStringLiteral("AutoDetect"), QStringLiteral("True"));
}

class DetectionAndChat : public e2e::ServerTestOnDisplays {
protected:
    // The captions of the workstation table, in PC-number order, as the program saved them.
    QStringList savedCaptions()
    {
        return rows(QStringLiteral("Select [Caption] from [SETTING Workstation] ORDER BY [ID]"));
    }

    // The Add button of the "NEW PC" window (dark grey) beside the list; Reply, and Send at its place, in the
    // "MESSAGE" window, away from the captions.
    const QPoint add{310, 88};
    const QPoint replyButton{229, 229};
    const QColor button{64, 64, 64};
    // The first row of the "NEW PC" window's list, below its header, and the height of a row.
    static constexpr int firstRowTop = 73, rowHeight = 18;

    // The "NEW PC" window lists the newcomer; Add, and Yes to "Add NEWWS to the workstation list ?": the window
    // goes with its only row, and the new workstation has its icon in the monitor.
    void addFromTheNewPCWindow(const wsim::Workstation& newcomer)
    {
        const std::optional<Window> detect = x.waitForDrawn(QStringLiteral("NEW PC"), add, button);
        ASSERT_TRUE(detect) << "no NEW PC window";
        ASSERT_TRUE(QTest::qWaitFor([&] { return newcomer.identificationsSent() == 2; }, Wait));
        saveScreenshot(x.captureArea(detect->geometry), "e2e-new-pc-window.png");
        saveScreenshot(x.capture(), "e2e-new-pc-screen.png");

        ASSERT_TRUE(x.clickUntil(detect->id, add, [&] { return x.findWindow(QStringLiteral("Add...")).has_value(); }));
        ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Add...")));
        ASSERT_TRUE(x.waitForGone(QStringLiteral("NEW PC"))) << "the NEW PC window stayed";
        EXPECT_EQ(savedCaptions(), (QStringList{"PC1", "NEWWS"}));
        // Its icon: the available picture (a green screen) in the second cell of the list.
        ASSERT_TRUE(QTest::qWaitFor([&] { return freePicture(x.colourAt(*monitor, PC2Screen)); }, Wait))
            << "no icon for the new workstation";
    }

    // The rows the "NEW PC" window lists: the lines of its list that show text, each row's text in the column of
    // names below the header.
    int listedRows(const Window& detect)
    {
        int rows = 0;
        for (int row = 0; row < 5; ++row)
            if (x.darkPixels(QRect(detect.geometry.topLeft() + QPoint(40, firstRowTop + row * rowHeight),
                                   QSize(100, rowHeight - 2))) > 0)
                ++rows;
        return rows;
    }

    // Its chat opens the "MESSAGE" window with the text; the identification that follows it names the sender
    // and binds the new workstation. (Sent apart: a chat text and a frame in one read would be one chat text.)
    void receiveChatFrom(wsim::Workstation& newcomer, std::optional<Window>& chat)
    {
        newcomer.sendText(QStringLiteral("Is the printer working?"));
        chat = x.waitForDrawn(QStringLiteral("MESSAGE"), replyButton, button);
        ASSERT_TRUE(chat) << "no MESSAGE window";
        newcomer.identify();
        QImage received;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // The sender strip names the new workstation in dark blue.
                received = x.captureArea(chat->geometry);
                for (int px = 76; px < 140; ++px)
                    if (received.pixelColor(px, 42) == QColor(0, 0, 160))
                        return true;
                return false;
            },
            Wait))
            << "no sender named";
        saveScreenshot(received, "e2e-message-window.png");
        saveScreenshot(x.capture(), "e2e-message-screen.png");
    }

    // Reply, "yes" typed into the box, and Send.
    void answerTheChat(const Window& chat, const wsim::Workstation& newcomer)
    {
        ASSERT_TRUE(x.clickUntil(chat.id, replyButton, [&] {
            return x.colourAt(chat, QPoint(100, 100)) == QColor(255, 255, 255); // the box, enabled and empty
        }));
        x.type(chat.id, QStringLiteral("yes"));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QImage typed = x.captureArea(chat.geometry);
                for (int px = 10; px < 60; ++px)
                    if (qGray(typed.pixel(px, 66)) < 80)
                        return true;
                return false;
            },
            Wait))
            << "the typing did not reach the message box";
        saveScreenshot(x.captureArea(chat.geometry), "e2e-message-reply.png");
        ASSERT_TRUE(x.clickUntil(chat.id, replyButton, [&] { return !newcomer.chats().isEmpty(); }));
    }
};

TEST_P(DetectionAndChat, AnUnknownWorkstationIsAddedFromTheNewPCWindowAndChatIsAnsweredToItsSender)
{
    ASSERT_TRUE(addPC1AndDetect(server));
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn(freePicture));

    // PC1's workstation, and one that the table does not know.
    wsim::Workstation known(QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
    known.connectTo(QStringLiteral("127.0.0.1"), e2e::ServerProgram::Port);
    ASSERT_TRUE(QTest::qWaitFor([&] { return known.identityRequests() == 1; }, Wait));
    wsim::Workstation newcomer(QStringLiteral("NEWWS"), QStringLiteral("10.0.0.9"));
    newcomer.connectTo(QStringLiteral("127.0.0.1"), e2e::ServerProgram::Port);
    ASSERT_NO_FATAL_FAILURE(addFromTheNewPCWindow(newcomer));

    std::optional<Window> chat;
    ASSERT_NO_FATAL_FAILURE(receiveChatFrom(newcomer, chat));
    // PC1's routine identification arrives in between; the reply still goes to the one that wrote.
    known.identify();
    ASSERT_NO_FATAL_FAILURE(answerTheChat(*chat, newcomer));
    EXPECT_EQ(newcomer.chats(), QStringList{"yes"});
    ASSERT_TRUE(x.waitForGone(QStringLiteral("MESSAGE")));
    EXPECT_TRUE(known.chats().isEmpty());

    // Bound by the identification after its chat: a walk-in session opened on its icon unlocks it.
    ASSERT_NO_FATAL_FAILURE(openWalkIn(PC2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return newcomer.commands().contains(QStringLiteral("unlock")); }, Wait))
        << "the new workstation was not unlocked";
    EXPECT_FALSE(known.commands().contains(QStringLiteral("unlock")));
    EXPECT_EQ(server.state(), QProcess::Running);
}

// Three workstations listed: Add and Yes for the first leave the window with the other two, before the operator; under
// openbox too, where the keyboard goes elsewhere when the question closes. The next Add adds the next one; a click on
// the main window then closes the window with the row it still lists.
TEST_P(DetectionAndChat, OneAddLeavesTheOtherWorkstationsListed)
{
    ASSERT_TRUE(addPC1AndDetect(server));
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn(freePicture));
    std::vector<std::unique_ptr<wsim::Workstation>> newcomers;
    for (const char* name : {"NEWA", "NEWB", "NEWC"}) {
        newcomers.push_back(std::make_unique<wsim::Workstation>(QString::fromLatin1(name), QStringLiteral("10.0.0.9")));
        newcomers.back()->connectTo(QStringLiteral("127.0.0.1"), e2e::ServerProgram::Port);
    }
    const std::optional<Window> detect = x.waitForDrawn(QStringLiteral("NEW PC"), add, button);
    ASSERT_TRUE(detect) << "no NEW PC window";
    ASSERT_TRUE(QTest::qWaitFor([&] { return listedRows(*detect) == 3; }, Wait)) << listedRows(*detect);
    saveScreenshot(x.captureArea(detect->geometry), "e2e-new-pc-three.png");

    for (const int added : {1, 2}) {
        SCOPED_TRACE(added);
        ASSERT_TRUE(x.clickUntil(detect->id, add, [&] { return x.findWindow(QStringLiteral("Add...")).has_value(); }));
        ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Add...")));
        ASSERT_TRUE(
            waitForQuery(QStringLiteral("Select Count(*) from [SETTING Workstation]"), QString::number(1 + added)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return listedRows(*detect) == 3 - added; }, Wait))
            << "the NEW PC window lists " << listedRows(*detect) << " rows";
        EXPECT_TRUE(x.findWindow(QStringLiteral("NEW PC")).has_value());
        EXPECT_TRUE(x.waitForFront(QStringLiteral("NEW PC"))) << "the NEW PC window is not before the operator";
        QImage shown;
        ASSERT_TRUE(x.captureSettled(shown));
        saveScreenshot(shown, QStringLiteral("e2e-new-pc-after-add-%1.png").arg(added));
    }
    EXPECT_EQ(savedCaptions(), (QStringList{"PC1", "NEWA", "NEWB"}));

    // Another window of the program becoming the active one closes it, as ever.
    const std::optional<Window> main = x.waitForWindow(QStringLiteral("Cordavel Server System"));
    ASSERT_TRUE(main);
    ASSERT_TRUE(x.clickUntil(main->id, QPoint(60, main->geometry.height() - 20), [&] {
        return !x.findWindow(QStringLiteral("NEW PC")).has_value();
    })) << "the NEW PC window stayed";
    EXPECT_EQ(savedCaptions(), (QStringList{"PC1", "NEWA", "NEWB"}));
    EXPECT_EQ(server.state(), QProcess::Running);
}

// A start that tells the operator of a removal it finished: two workstations that are not in the table connect while
// the message stands and are listed in NEW PC; answering the message, and the monitor that the start shows after it,
// leave NEW PC with both rows.
TEST_P(DetectionAndChat, NewPCListedDuringAStartUpMessageKeepsItsRowsWhenTheMessageIsAnswered)
{
    for (int n = 1; n <= 3; ++n)
        server.addWorkstation(n, QStringLiteral("WS%1").arg(n), QStringLiteral("10.0.0.%1").arg(n));
    ASSERT_TRUE(
        server.setOption(QStringLiteral("Setting Options"), QStringLiteral("AutoDetect"), QStringLiteral("True")));
    ASSERT_TRUE(server.writeRecovery("[Status]\r\nRemoval=1|3|PC1\r\n"));
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_TRUE(e2e::ServerProgram::logIn(x)) << "no log-in window, or it took no typing";
    ASSERT_TRUE(x.waitForFront(QStringLiteral("Recovery"))) << "no message of the removal before the operator";

    wsim::Workstation first(QStringLiteral("NEWA"), QStringLiteral("10.0.0.8"));
    wsim::Workstation second(QStringLiteral("NEWB"), QStringLiteral("10.0.0.9"));
    for (wsim::Workstation* ws : {&first, &second}) {
        ws->connectTo(QStringLiteral("127.0.0.1"), e2e::ServerProgram::Port);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ws->identificationsSent() == 2; }, Wait));
    }
    // The message stands over it: what it lists is read once the message is answered.
    ASSERT_TRUE(x.waitForWindow(QStringLiteral("NEW PC"))) << "no NEW PC window";
    saveScreenshot(x.capture(), "e2e-new-pc-under-a-start-up-message.png");

    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Recovery")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            monitor = x.findWindow(QStringLiteral("Workstation"));
            return monitor && freePicture(x.colourAt(*monitor, PC1Screen));
        },
        Wait))
        << "no monitor after the message";
    QImage shown;
    ASSERT_TRUE(x.captureSettled(shown));
    saveScreenshot(shown, "e2e-new-pc-after-the-start-up-message.png");
    const std::optional<Window> detect = x.findWindow(QStringLiteral("NEW PC"));
    ASSERT_TRUE(detect) << "NEW PC went with the message";
    // Where a window manager stacks the window that the start shows after it is its own matter: its rows are read
    // where nothing lies over them.
    if (!underWindowManager()) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return listedRows(*detect) == 2; }, Wait)) << listedRows(*detect);
    }
    EXPECT_EQ(server.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(Display, DetectionAndChat, ::testing::Values(false, true), DetectionAndChat::displayName);

} // namespace
