// Losing the counter and finding it again: closed and failed connections, locked and unlocked, attempts spaced
// while the server is down, the printed error lines, and the address of the settings as the socket takes it.
#include "tests/client/ClientFixture.h"

#include "client/clsPassword.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace client_tests {

namespace {

using platform::sck::Closing;
using platform::sck::Error;
namespace Protocol = common::Protocol;

class Reconnection : public ClientFixture {
protected:
    tallisk::clsClientProtocol& protocol() const { return tallisk::ClientProtocol(); }
    bool state(tallisk::frmClient& form, qint32 wanted) const
    {
        return waitFor([&] { return form.tcpClient->State() == wanted; });
    }
};

TEST_F(Reconnection, AConnectionTheServerClosesReconnectsWhenLockedAndLocksFirstWhenUnlocked)
{
    installed();
    tallisk::frmClient& form = startConnected();
    counter.closeNewest();
    ASSERT_TRUE(state(form, Closing));
    clock.advanceSeconds(1); // the last attempt is a second old
    form.Timer->Tick();
    EXPECT_EQ(form.lblStatus->text(), QStringLiteral("8 - sckClosing"));
    ASSERT_TRUE(waitFor([&] { return counter.accepted() == 2 && counter.count(Identification) == 2; }));

    counter.send(Protocol::CommandMessage("unlock"));
    ASSERT_TRUE(waitFor([&] { return !form.isVisible(); }));
    counter.closeNewest();
    ASSERT_TRUE(state(form, Closing));
    form.Timer->Tick(); // unlocked: it locks itself, at the left edge
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Left(), 0);
    EXPECT_EQ(counter.accepted(), 2);
    clock.advanceSeconds(1);
    form.Timer->Tick(); // a second later, locked: it connects again
    ASSERT_TRUE(waitFor([&] { return counter.accepted() == 3 && counter.count(Identification) == 3; }));
}

TEST_F(Reconnection, AttemptsAreSpacedWhileTheServerIsDownAndConnectSoonAfterItsReturn)
{
    installed();
    tallisk::frmClient& form = startConnected();
    counter.stop();
    ASSERT_TRUE(state(form, Closing));
    clock.advanceSeconds(1);
    form.Timer->Tick();
    // Refused at once: the next attempt waits for its second, on a timer.
    ASSERT_TRUE(waitFor([&] { return protocol().RetryPending(); }));
    EXPECT_EQ(form.tcpClient->State(), Error);
    EXPECT_EQ(protocol().Attempts(), 2);
    form.Timer->Tick(); // the error state while an attempt is due changes nothing
    protocol().tmrRetry->Tick();
    EXPECT_EQ(protocol().Attempts(), 2); // not before its second
    EXPECT_TRUE(protocol().RetryPending());
    for (int second = 1; second <= 3; ++second) {
        clock.advanceSeconds(1);
        protocol().tmrRetry->Tick();
        EXPECT_EQ(protocol().Attempts(), 2 + second);
        ASSERT_TRUE(waitFor([&] { return protocol().RetryPending(); })) << "refused attempt " << second;
    }
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_TRUE(form.PrintedLines().isEmpty()); // refusals print nothing

    counter.listen();
    clock.advanceSeconds(1);
    protocol().tmrRetry->Tick();
    ASSERT_TRUE(waitFor([&] { return counter.accepted() == 2 && counter.count(Identification) == 2; }));
    EXPECT_EQ(protocol().Attempts(), 6);
}

TEST_F(Reconnection, AFailedAttemptWhileUnlockedLocksTheWorkstationThenReconnects)
{
    installed();
    tallisk::frmClient& form = startConnected();
    counter.send(Protocol::CommandMessage("unlock"));
    ASSERT_TRUE(waitFor([&] { return !form.isVisible(); }));
    counter.stop(); // the server's program ends: its connection goes, and nothing listens
    ASSERT_TRUE(state(form, Closing));
    counter.listen();
    counter.stop();
    protocol().ConnectToServer(0, false); // as a reconnect request would
    ASSERT_TRUE(state(form, Error));
    form.Timer->Tick();
    EXPECT_EQ(form.lblStatus->text(), QStringLiteral("9 - sckError"));
    EXPECT_TRUE(form.isVisible()); // the error state locks an unlocked workstation, as a closed one does
    counter.listen();
    clock.advanceSeconds(1);
    protocol().tmrRetry->Tick();
    form.Timer->Tick();
    ASSERT_TRUE(waitFor([&] { return counter.accepted() == 1 && counter.count(Identification) == 1; }));
}

TEST_F(Reconnection, OtherErrorsPrintTheirLineUntilTheNextConnection)
{
    installed();
    tallisk::frmClient& form = startConnected();
    Q_EMIT form.tcpClient->ErrorEvent(10054, QStringLiteral("Connection reset by peer"));
    Q_EMIT form.tcpClient->ErrorEvent(11001, QStringLiteral("Host not found"));     // no line
    Q_EMIT form.tcpClient->ErrorEvent(10061, QStringLiteral("Connection refused")); // no line
    EXPECT_EQ(form.PrintedLines(), QStringList{QStringLiteral("\t10054\tConnection reset by peer")});
    // The line is on the lock screen's own surface, in white on its black.
    const QImage printed = form.Canvas().image().copy(0, 0, 400, 20);
    EXPECT_TRUE(
        std::any_of(printed.constBits(), printed.constBits() + printed.sizeInBytes(), [](uchar b) { return b > 128; }));

    counter.send(Protocol::ReconnectMessage(0));
    ASSERT_TRUE(waitFor([&] { return counter.count(Identification) == 2; }));
    EXPECT_TRUE(form.PrintedLines().isEmpty());
    EXPECT_EQ(form.Canvas().image().copy(0, 0, 400, 20).pixel(5, 5), qRgb(0, 0, 0));
}

TEST_F(Reconnection, AnAddressThatIsNoAddressShowsItsMessageAndBlanksOfTheBoxAreLeftOut)
{
    settings("FirstRun=False\r\nConnectionType=0\r\nServerIP=   .   .   .   ");
    // The box stands over the lock screen: the connection starts once the lock screen is shown.
    bool overTheLockScreen = false;
    prompts.answerMsgBoxAfter(
        [&] {
            const tallisk::frmClient* lock = tallisk::forms::LoadedClient();
            overTheLockScreen = lock && lock->isVisible();
        },
        platform::Msg::OK);
    tallisk::frmClient& form = start();
    ASSERT_TRUE(waitFor([&] { return prompts.messages().size() == 1; }));
    EXPECT_TRUE(overTheLockScreen);
    EXPECT_EQ(prompts.messages()[0].prompt, QStringLiteral("Incorrect Server IP Address : .   .   ."));
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Server IP Address"));
    EXPECT_EQ(prompts.messages()[0].style, platform::Msg::OKOnly | platform::Msg::Exclamation);
    EXPECT_EQ(form.tcpClient->State(), platform::sck::Closed);
    form.Timer->Tick();
    EXPECT_EQ(prompts.messages().size(), 1); // closed, not failed: no retry
    tallisk::ReleaseClient();

    // A group of the address box left short keeps its blanks in the file; the socket gets the address.
    settings("FirstRun=False\r\nConnectionType=0\r\nServerIP=127.0.0  .1");
    startConnected();
    EXPECT_EQ(tallisk::Info().ServerIP(), QStringLiteral("127.0.0  .1"));
}

TEST_F(Reconnection, TheKeyBlockOutlivesTheUnlockAndEndsWithTheLockScreen)
{
    installed();
    tallisk::frmClient& form = startConnected();
    counter.send(Protocol::CommandMessage("unlock"));
    ASSERT_TRUE(waitFor([&] { return !form.isVisible(); }));
    EXPECT_EQ(keyboard.calls.last(), true);

    form.ExitSlide();
    EXPECT_EQ(keyboard.calls.last(), false);
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(tallisk::forms::LoadedClient(), nullptr);
    const QStringList alive = platform::ProgramWide::alive();
    EXPECT_FALSE(alive.contains(QStringLiteral("Info")));
    EXPECT_FALSE(alive.contains(QStringLiteral("ClientProtocol")));
}

TEST_F(Reconnection, TheExitPasswordTakenWhileAnAttemptLetsEventsRunEndsTheClientAndNothingAfter)
{
    installed();
    tallisk::frmClient& form = startConnected();
    tallisk::Passwords().setExitPassword(QStringLiteral("Bye"));
    form.fsbDown_Click();
    form.txtPassword(2).setText(QStringLiteral("Bye"));
    // The Enter waits among the pending events, as one typed during a requested wait does; the attempt lets them
    // run and the client ends inside it.
    QCoreApplication::postEvent(&form.txtPassword(2),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
    form.cmdReconnect_Click();
    EXPECT_EQ(programEnds, 1);
    // The attempt stops there: no object of the ended client comes back to life, no connection is made.
    const QStringList alive = platform::ProgramWide::alive();
    EXPECT_FALSE(alive.contains(QStringLiteral("Info"))) << alive.join(u',').toStdString();
    EXPECT_FALSE(alive.contains(QStringLiteral("ClientProtocol"))) << alive.join(u',').toStdString();
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.accepted(), 1);
}

} // namespace

} // namespace client_tests
