// The workstation obeys its counter alone, with both real programs on virtual displays: the operator's chat that
// ends like a command reaches the locked workstation as chat and unlocks nothing; a box of the lock screen stays in
// front of it until it is answered; a counter that vanishes without a close (its packets dropped in the test's
// own network) is left, and the client joins the counter started again. Pictures go to <build>/screenshots/.
#include "tests/e2e/road/MainRoadFixture.h"
#include "tests/support/e2e/InFront.h"

#include "platform/net/Winsock.h"
#include "tests/support/e2e/OwnNetwork.h"

#include <QElapsedTimer>
#include <QProcess>

namespace road {

namespace {

const QColor Green{0, 255, 0};

class WorkstationSafety : public MainRoadFixture {
protected:
    void startBoth()
    {
        ASSERT_NO_FATAL_FAILURE(startServer());
        ASSERT_NO_FATAL_FAILURE(logIn());
        ASSERT_NO_FATAL_FAILURE(startClient());
        ASSERT_TRUE(waitLocked()) << "no lock screen: " << client.said().toStdString();
        ASSERT_TRUE(clientShows(Light, Green)) << "the client did not connect";
    }

    // Runs a command; true when it ended well.
    static bool run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        return e2e::ended(process, Wait) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }
};

TEST_F(WorkstationSafety, TheOperatorsChatEndingLikeACommandIsChatOnTheLockedWorkstation)
{
    ASSERT_NO_FATAL_FAILURE(startBoth());
    // The "Message" action of PC1's panel opens the chat window to write.
    ASSERT_NO_FATAL_FAILURE(runAction(QStringLiteral("4"), [&] { return x.findWindow("MESSAGE").has_value(); }));
    const std::optional<Window> chat = x.waitForDrawn(QStringLiteral("MESSAGE"), ChatReply, QColor(64, 64, 64));
    ASSERT_TRUE(chat) << "no MESSAGE window";
    ASSERT_TRUE(x.waitForFocus(chat->id, Wait));
    x.click(chat->id, QPoint(100, 100)); // into the text box
    x.type(chat->id, QStringLiteral("please wait ~#unlock#~"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QImage typed = x.captureArea(chat->geometry);
            for (int px = 10; px < 120; ++px)
                for (int py = 58; py < 76; ++py)
                    if (qGray(typed.pixel(px, py)) < 110)
                        return true;
            return false;
        },
        Wait))
        << "nothing typed";
    picture(x, QStringLiteral("e2e-safety-operator-chat.png"));
    x.click(chat->id, ChatReply); // Send stands where Reply does
    ASSERT_TRUE(x.waitForGone(QStringLiteral("MESSAGE"))) << "not sent";

    ASSERT_TRUE(clientShows(ChatPanel, ChatColour)) << "the chat did not reach the workstation";
    // The whole read was handled before the panel showed: it was chat, and the workstation is still locked.
    EXPECT_TRUE(e2e::ClientProgram::lockScreen(xc).has_value()) << "the chat unlocked the workstation";
    picture(xc, QStringLiteral("e2e-safety-chat-on-lock-screen.png"));

    // The lock screen's own commands still act: Unlock from the monitor frees the workstation.
    ASSERT_NO_FATAL_FAILURE(command(PC1, Command::Unlock));
    EXPECT_TRUE(waitUnlocked());
}

TEST_F(WorkstationSafety, TheNetworkBoxStaysInFrontOfTheLockScreenUntilItIsAnswered)
{
    // No counter: sending chat tells the customer so.
    ASSERT_NO_FATAL_FAILURE(startClient());
    const std::optional<Window> lock = waitLockScreen();
    ASSERT_TRUE(lock) << "no lock screen: " << client.said().toStdString();
    ASSERT_TRUE(xc.waitForFocus(lock->id, Wait));
    xc.key(lock->id, QStringLiteral("Return"));
    ASSERT_TRUE(clientShows(ChatPanel, ChatColour)) << "no chat panel";
    xc.type(lock->id, QStringLiteral("hello"));
    xc.click(lock->id, ChatSend);
    const std::optional<Window> box = e2e::opened(xc, QStringLiteral("Network"));
    ASSERT_TRUE(box) << "no Network box";

    // Watched over three ticks of the lock screen's keep-on-top: the box stays the window in front at its centre.
    // A tick raises the lock screen and then its box, two requests that a look can fall between on a busy machine:
    // the box covered counts only when it is not back in front before the next tick.
    const QPoint centre = box->geometry.center();
    const auto boxInFront = [&] {
        const std::optional<Window> top = xc.windowAt(centre);
        return top && top->id == box->id;
    };
    ASSERT_TRUE(QTest::qWaitFor(boxInFront, Wait)) << "the box never came in front";
    QElapsedTimer watched;
    watched.start();
    bool inFront = true;
    const bool watchedOut = QTest::qWaitFor(
        [&] {
            const std::optional<Window> top = xc.windowAt(centre);
            inFront = inFront && ((top && top->id == box->id) || QTest::qWaitFor(boxInFront, 1000));
            if (!inFront)
                std::printf("in front at %.1f s: %s\n", watched.elapsed() / 1000.0,
                            top ? qPrintable(QStringLiteral("window %1 at %2,%3 %4 x %5 (the box is %6)")
                                                 .arg(top->id)
                                                 .arg(top->geometry.x())
                                                 .arg(top->geometry.y())
                                                 .arg(top->geometry.width())
                                                 .arg(top->geometry.height())
                                                 .arg(box->id))
                                : "nothing");
            return !inFront || watched.elapsed() > 3500;
        },
        3 * Wait);
    EXPECT_TRUE(watchedOut && inFront) << "the lock screen covered its own box";
    picture(xc, QStringLiteral("e2e-safety-network-box.png"));

    // Answered with its OK, it goes, and the lock screen takes clicks again: its panels open.
    xc.click(box->id, QPoint(box->geometry.width() - 50, box->geometry.height() - 23));
    ASSERT_TRUE(xc.waitForGone(QStringLiteral("Network")));
    xc.click(lock->id, ChatCancel);
    ASSERT_TRUE(clientHides(ChatPanel, ChatColour));
    xc.click(lock->id, Arrow);
    EXPECT_TRUE(clientShows(AdminPanel, AdminColour)) << "the administrator panel did not open";
}

TEST_F(WorkstationSafety, ACounterWhosePacketsAreDroppedIsLeftAndTheOneStartedAgainIsJoined)
{
    // The test program's network of its own: loopback alone, where dropping the counter's packets touches nothing
    // else.
    if (!e2e::hasOwnNetwork())
        GTEST_SKIP() << "no private network namespace here (needs root)";
    const QString nft = QStringLiteral("nft");
    ASSERT_TRUE(run(nft, {"add", "table", "inet", "cafe"})) << "nft is missing (scripts/install-deps installs it)";
    ASSERT_NO_FATAL_FAILURE(startBoth());

    // The counter vanishes without a close: its packets go nowhere, then it dies (its reset is dropped too).
    ASSERT_TRUE(run(nft, {"add chain inet cafe out { type filter hook output priority 0 ; }"}));
    ASSERT_TRUE(run(nft, {"add rule inet cafe out tcp sport 3114 drop"}));
    ASSERT_TRUE(run(nft, {"add rule inet cafe out tcp dport 3114 drop"}));
    QElapsedTimer silence;
    silence.start();
    ASSERT_NO_FATAL_FAILURE(killServer());
    ASSERT_TRUE(QTest::qWaitFor([&] { return clientColourAt(Light) != Green; }, 4 * Wait))
        << "the client stayed on the dead connection";
    const double left = silence.elapsed() / 1000.0;
    picture(xc, QStringLiteral("e2e-safety-counter-left.png"));

    // The network is back and the counter started again: the client finds it by itself.
    ASSERT_TRUE(run(nft, {"delete", "table", "inet", "cafe"}));
    QElapsedTimer restarted;
    restarted.start();
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn());
    ASSERT_TRUE(QTest::qWaitFor([&] { return clientColourAt(Light) == Green; }, 4 * Wait))
        << "the client did not join the counter started again";
    const double joined = restarted.elapsed() / 1000.0;
    std::printf("the dead counter was left after %.1f s of silence; the counter started again was joined after "
                "%.1f s\n",
                left, joined);
    // Keep-alive finds the silence within its limit, and a new attempt's wait is shorter than the limit.
    EXPECT_LE(left, 30.0);
    EXPECT_LE(joined, 30.0);
    EXPECT_TRUE(waitLocked());
}

} // namespace

} // namespace road
