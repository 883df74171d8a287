// The closing proof of client and counter together, each program on a virtual display of its own and worked
// through X events: the lock screen's panels tried as a new user tries them, chat both ways (a text that looks
// framed binds nothing), a walk-in's session that unlocks the workstation; then the server killed mid-session and
// started again, the client locking and finding it by itself, and every command of the monitor and the cashier's
// lock after payment. Pictures of the lock screen and its panels go to <build>/screenshots/.
#include "tests/e2e/road/MainRoadFixture.h"
#include "tests/support/e2e/InFront.h"

namespace road {

namespace {

// A framed-looking chat text: sent as typed it would bind OTHERPC's records to this workstation.
const QString Framed = QStringLiteral("~#(MachineInfo)|OTHERPC|10.0.0.9|#~");

// The main road, in the steps a tour of it takes.
class MainRoad : public MainRoadFixture {
protected:
    // Both programs started, the operator logged in and the workstation locked and connected.
    void startBoth()
    {
        ASSERT_NO_FATAL_FAILURE(startServer());
        ASSERT_NO_FATAL_FAILURE(logIn());
        ASSERT_NO_FATAL_FAILURE(startClient());
        ASSERT_TRUE(waitLocked()) << "no lock screen: " << client.said().toStdString();
        ASSERT_TRUE(clientShows(Light, QColor(0, 255, 0))) << "the client did not connect";
    }

    // The down arrow opens the administrator panel; a wrong password does nothing, Esc closes the panel. The
    // administrator's password opens the settings dialog over the lock screen; Cancel closes it. The restart
    // password restarts the workstation (a dry run); the up arrow closes the panel.
    void tryTheAdministratorPanel(const Window& lock)
    {
        xc.click(lock.id, Arrow);
        ASSERT_TRUE(clientShows(AdminPanel, AdminColour)) << "no administrator panel";
        xc.type(lock.id, QStringLiteral("admin"));
        picture(xc, QStringLiteral("e2e-road-password-panel.png"));
        xc.key(lock.id, QStringLiteral("Return"));
        xc.key(lock.id, QStringLiteral("Escape"));
        ASSERT_TRUE(clientHides(AdminPanel, AdminColour));
        EXPECT_FALSE(xc.findWindow(QStringLiteral("Setting")).has_value());

        xc.click(lock.id, Arrow);
        ASSERT_TRUE(clientShows(AdminPanel, AdminColour));
        ASSERT_NO_FATAL_FAILURE(typePassword(0, AdminPassword));
        const std::optional<Window> setting = e2e::opened(xc, QStringLiteral("Setting"));
        ASSERT_TRUE(setting) << "the settings dialog did not open";
        EXPECT_TRUE(clientHides(AdminPanel, AdminColour)); // closed
        xc.click(setting->id, QPoint(451, 373));
        ASSERT_TRUE(xc.waitForGone(QStringLiteral("Setting")));
        ASSERT_TRUE(waitLocked());

        xc.click(lock.id, Arrow);
        ASSERT_TRUE(clientShows(AdminPanel, AdminColour));
        ASSERT_NO_FATAL_FAILURE(typePassword(1, RestartPassword));
        ASSERT_TRUE(QTest::qWaitFor([&] { return client.said().contains("Dry run: restart"); }, Wait));
        xc.click(lock.id, Arrow);
        ASSERT_TRUE(clientHides(AdminPanel, AdminColour));
    }

    // Enter on the lock screen opens the chat panel; a greeting and a framed-looking line go to the counter, whose
    // "MESSAGE" window opens.
    void chatToTheCounter(const Window& lock, std::optional<Window>& chat)
    {
        ASSERT_TRUE(xc.waitForFocus(lock.id, Wait));
        xc.key(lock.id, QStringLiteral("Return"));
        ASSERT_TRUE(clientShows(ChatPanel, ChatColour)) << "no chat panel";
        xc.type(lock.id, QStringLiteral("Hello counter"));
        xc.key(lock.id, QStringLiteral("Return"));
        xc.type(lock.id, Framed);
        picture(xc, QStringLiteral("e2e-road-chat-panel.png"));
        xc.click(lock.id, ChatSend);
        ASSERT_TRUE(clientHides(ChatPanel, ChatColour)) << "not sent";
        chat = x.waitForDrawn(QStringLiteral("MESSAGE"), ChatReply, QColor(64, 64, 64));
        ASSERT_TRUE(chat) << "no MESSAGE window on the server";
        picture(x, QStringLiteral("e2e-road-counter-message.png"));
    }

    // The counter answers from its chat window; the answer shows, dark in the read-only box of the workstation's
    // chat panel.
    void answerFromTheCounter(const Window& chat, const Window& lock)
    {
        x.click(chat.id, ChatReply);
        ASSERT_TRUE(QTest::qWaitFor([&] { return x.colourAt(chat, QPoint(100, 100)) == QColor(Qt::white); }, Wait))
            << "Reply did not open the box for writing";
        ASSERT_TRUE(x.waitForFocus(chat.id, Wait)) << "the chat window is not active";
        x.type(chat.id, QStringLiteral("On my way"));
        x.click(chat.id, ChatReply);
        ASSERT_TRUE(x.waitForGone(QStringLiteral("MESSAGE")));
        ASSERT_TRUE(clientShows(ChatPanel, ChatColour)) << "the answer did not reach the chat panel";
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QImage shown = xc.capture();
                for (int px = 194; px < 260; ++px)
                    for (int py = 230; py < 244; ++py)
                        if (qGray(shown.pixel(px, py)) < 110)
                            return true;
                return false;
            },
            Wait))
            << "no answer in the chat box";
        picture(xc, QStringLiteral("e2e-road-chat-answer.png"));
        xc.click(lock.id, ChatCancel);
        ASSERT_TRUE(clientHides(ChatPanel, ChatColour));
    }

    // LogOff, ShutDown and Restart, each reported once by the dry run: an Unlock sent after them has been
    // carried out, so any second one would have been too.
    void everyEndOnce()
    {
        const struct {
            Command entry;
            const char* report;
        } ends[] = {
            {Command::LogOff, "Dry run: log off"},
            {Command::ShutDown, "Dry run: shut down"},
            {Command::Restart, "Dry run: restart"},
        };
        for (const auto& end : ends) {
            ASSERT_NO_FATAL_FAILURE(command(PC1, end.entry));
            EXPECT_TRUE(QTest::qWaitFor([&] { return client.said().contains(end.report); }, Wait)) << end.report;
        }
        ASSERT_NO_FATAL_FAILURE(command(PC1, Command::Unlock));
        ASSERT_TRUE(waitUnlocked());
        for (const auto& end : ends)
            EXPECT_EQ(client.said().count(end.report), 1) << end.report;
    }
};

TEST_F(MainRoad, PanelsChatAndASessionThatUnlocksTheWorkstation)
{
    ASSERT_NO_FATAL_FAILURE(startBoth());
    picture(xc, QStringLiteral("e2e-road-lock-screen.png"));
    const Window lock = *waitLockScreen();
    ASSERT_TRUE(xc.waitForFocus(lock.id, Wait)) << "the lock screen is not active";
    ASSERT_NO_FATAL_FAILURE(tryTheAdministratorPanel(lock));

    std::optional<Window> chat;
    ASSERT_NO_FATAL_FAILURE(chatToTheCounter(lock, chat));
    // It bound nothing: PC2 (OTHERPC) still has no connection, so its Lock tells the operator so.
    ASSERT_NO_FATAL_FAILURE(command(PC2, Command::Lock));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Network")));
    ASSERT_NO_FATAL_FAILURE(answerFromTheCounter(*chat, lock));

    // A walk-in's session on PC1 unlocks the workstation, which keeps the session's status and start time.
    ASSERT_NO_FATAL_FAILURE(openWalkIn());
    ASSERT_TRUE(waitUnlocked()) << "the session did not unlock the workstation";
    // "|status|start|end|member|", each field written as it comes.
    const QString started = "|3|" + server.walkInStart(1) + "|12:00:00 AM||";
    EXPECT_TRUE(QTest::qWaitFor([&] { return clientSetting("CurrentInfo") == started; }, Wait))
        << clientSetting("CurrentInfo").toStdString() << " against " << started.toStdString();
    EXPECT_TRUE(pc1InUse());
    EXPECT_EQ(client.said().count("Dry run:"), 1); // the restart alone
    EXPECT_EQ(server.state(), QProcess::Running);
    EXPECT_EQ(client.state(), QProcess::Running);
}

TEST_F(MainRoad, TheServerKilledMidSessionIsFoundAgainAndEveryCommandIsObeyed)
{
    ASSERT_NO_FATAL_FAILURE(startBoth());
    ASSERT_NO_FATAL_FAILURE(openWalkIn());
    ASSERT_TRUE(waitUnlocked()) << "the session did not unlock the workstation";

    // Killed mid-session: the workstation locks itself; started again, the server finds the session in its
    // recovery file, the client connects again by itself and, bound again under its running session, is unlocked
    // without the operator.
    ASSERT_NO_FATAL_FAILURE(killServer());
    ASSERT_TRUE(waitLocked()) << "the workstation did not lock itself";
    QElapsedTimer back;
    back.start();
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn());
    const double loggedIn = back.elapsed() / 1000.0;
    ASSERT_TRUE(waitUnlocked()) << "the workstation bound again was not unlocked";
    const double usable = back.elapsed() / 1000.0;
    std::printf("the server started again; the operator logged in after %.1f s and the customer's screen was usable "
                "again after %.1f s\n",
                loggedIn, usable);
    EXPECT_TRUE(pc1InUse()) << "the session is not on the monitor";

    // The session is charged from its start: the settlement locks the workstation again.
    ASSERT_NO_FATAL_FAILURE(logOutAndPay());

    // Unlock and Lock from the monitor; every end of a session once.
    ASSERT_NO_FATAL_FAILURE(command(PC1, Command::Unlock));
    ASSERT_TRUE(waitUnlocked());
    ASSERT_NO_FATAL_FAILURE(command(PC1, Command::Lock));
    ASSERT_TRUE(waitLocked()) << "Lock did not lock the workstation";
    ASSERT_NO_FATAL_FAILURE(everyEndOnce());
    ASSERT_NO_FATAL_FAILURE(command(PC1, Command::Lock));
    ASSERT_TRUE(waitLocked());

    // The exit password ends the client.
    const std::optional<Window> lock = waitLockScreen();
    ASSERT_TRUE(lock);
    ASSERT_TRUE(xc.waitForFocus(lock->id, Wait));
    xc.click(lock->id, Arrow);
    ASSERT_TRUE(clientShows(AdminPanel, AdminColour));
    ASSERT_NO_FATAL_FAILURE(typePassword(2, ExitPassword));
    ASSERT_TRUE(e2e::ended(client.process(), Wait)) << "the exit password did not end the client";
    EXPECT_EQ(client.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(client.process().exitCode(), 0) << client.said().toStdString(); // a sanitizer's report, if any
    EXPECT_EQ(server.state(), QProcess::Running);
}

// What the operator commanded stands: a workstation in a session that the monitor locked stays locked when the server
// is killed and started again and the client connects to it by itself; a log-off sent after the client is bound again
// is obeyed while the lock screen stays.
TEST_F(MainRoad, ALockTheOperatorGaveStandsWhenTheServerIsStartedAgain)
{
    ASSERT_NO_FATAL_FAILURE(startBoth());
    ASSERT_NO_FATAL_FAILURE(openWalkIn());
    ASSERT_TRUE(waitUnlocked()) << "the session did not unlock the workstation";
    ASSERT_NO_FATAL_FAILURE(command(PC1, Command::Lock));
    ASSERT_TRUE(waitLocked()) << "Lock did not lock the workstation";

    ASSERT_NO_FATAL_FAILURE(killServer());
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn());
    EXPECT_TRUE(pc1InUse()) << "the session is not on the monitor";
    // The light of the lock screen: gone with the lock screen, were the workstation unlocked.
    ASSERT_TRUE(clientShows(Light, QColor(0, 255, 0))) << "the client did not connect again, or was unlocked";
    // A log-off once the server has bound the client again (until then the operator is told it is not connected):
    // whatever the binding sent the client came before it.
    bool obeyed = false;
    for (int attempt = 0; attempt < 10 && !obeyed; ++attempt) {
        ASSERT_NO_FATAL_FAILURE(command(PC1, Command::LogOff));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return x.findWindow(QStringLiteral("Network")) || client.said().contains("Dry run: log off"); },
            Wait));
        obeyed = client.said().contains("Dry run: log off");
        if (!obeyed) {
            ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Network")));
        }
    }
    ASSERT_TRUE(obeyed) << "the client was not bound again";
    EXPECT_TRUE(e2e::ClientProgram::lockScreen(xc).has_value()) << "the workstation was unlocked behind the operator";
    picture(xc, QStringLiteral("e2e-road-lock-stands-after-restart.png"));
    EXPECT_EQ(server.state(), QProcess::Running);
}

} // namespace

} // namespace road
