// The client against a counter of the test's own over loopback: identification, commands, session status,
// reconnect requests, and messages that cannot be applied.
#include "tests/client/ClientFixture.h"

#include "client/basEnumWindows.h"
#include "common/clsMultiMedia.h"
#include "controls/ctlControlBox.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>

namespace client_tests {

namespace {

using platform::system::SessionEnd;
namespace Protocol = common::Protocol;

class Connection : public ClientFixture {
protected:
    QStringList soundNames() const
    {
        QStringList names;
        for (const auto& r : player.requests())
            names << QFileInfo(r.path).completeBaseName();
        return names;
    }
};

TEST_F(Connection, IdentifiesByAddressAndByNameAndAnswersEachIdentityRequestOnce)
{
    for (const QString& way : {QStringLiteral("ConnectionType=0\r\nServerIP=127.0.0.1"),
                               QStringLiteral("ConnectionType=1\r\nServerName=localhost")}) {
        settings("FirstRun=False\r\nPort=3114\r\n" + way);
        tallisk::frmClient& form = start();
        EXPECT_EQ(form.lblStatus->text(), QStringLiteral("Initialize..."));
        EXPECT_EQ(form.shpStatus->FillColor(), 0x0000FFu);
        ASSERT_TRUE(waitFor([&] { return counter.count(Identification) == 1; })) << way.toStdString();
        EXPECT_EQ(counter.received, QStringList{Identification}); // exactly the identification, once

        counter.send(Protocol::MachineIdentityMessage());
        ASSERT_TRUE(waitFor([&] { return counter.count(Identification) == 2; }));
        ASSERT_TRUE(roundTrip());
        EXPECT_EQ(counter.count(Identification), 3); // one answer per request

        form.Timer->Tick();
        EXPECT_EQ(form.lblStatus->text(), QStringLiteral("7 - sckConnected !"));
        EXPECT_EQ(form.shpStatus->FillColor(), 0x00FF00u);

        tallisk::ReleaseClient();
        counter.received.clear();
    }
}

// A machine whose own name is in no hosts file or name service: it identifies itself with the name it gives and the
// address of its connection, at once and at every request, and the message that its name does not resolve is shown
// once, after its identification went.
TEST_F(Connection, AMachineWhoseNameDoesNotResolveIdentifiesAndIsToldOnce)
{
    host.name = QStringLiteral("NOWHERE");
    host.resolved.clear();
    const QString identification = QStringLiteral("~#(MachineInfo)|NOWHERE|127.0.0.1|#~");
    int identifiedAtTheMessage = -1;
    // The identification went before the box: the counter reads it while the box stands.
    prompts.answerMsgBoxAfter(
        [&] { identifiedAtTheMessage = waitFor([&] { return counter.count(identification) >= 1; }) ? 1 : 0; },
        platform::Msg::OK);
    installed();
    start();
    ASSERT_TRUE(waitFor([&] { return counter.count(identification) == 1; }))
        << counter.received.join(' ').toStdString();
    for (int asked = 2; asked <= 4; ++asked) {
        counter.send(Protocol::MachineIdentityMessage());
        ASSERT_TRUE(waitFor([&] { return counter.count(identification) == asked; }));
    }
    EXPECT_EQ(counter.received, QStringList(4, identification));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first().prompt, "Winsock.dll is not responding.");
    EXPECT_EQ(identifiedAtTheMessage, 1);
}

TEST_F(Connection, CarriesOutEachCommandOnceAlsoWhenTwoArriveInOneRead)
{
    installed();
    startConnected();
    counter.send(Protocol::CommandMessage("logoff"));
    counter.send(Protocol::CommandMessage("shutdown"));
    counter.send(Protocol::CommandMessage("restart") + Protocol::CommandMessage("force")); // one write, two commands
    counter.send(Protocol::CommandMessage("open_notepad"));
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(session.ends, (QList<SessionEnd>{SessionEnd::LogOff, SessionEnd::ShutDown, SessionEnd::Restart,
                                               SessionEnd::ForcedLogOff}));
    EXPECT_EQ(programs.edited, QStringList{QString()}); // the editor, on a new text, once
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST_F(Connection, UnlockHidesAndLockShowsAtTheLeftEdgeWithDemotionKeyBlockAndTopmost)
{
    installed();
    tallisk::frmClient& form = startConnected();
    windows.add(11, QStringLiteral("Editor"));
    windows.add(12, QStringLiteral("Client")).widget = &form;
    EXPECT_TRUE(keyboard.calls.contains(true)); // blocked from the first showing

    counter.send(Protocol::CommandMessage("unlock"));
    ASSERT_TRUE(waitFor([&] { return !form.isVisible(); }));
    EXPECT_TRUE(form.tmrHide->isRunning());
    for (int i = 0; i < 3; ++i)
        form.tmrHide->Tick();
    EXPECT_NEAR(form.Left(), 2100, 3 * 15); // three steps of 700 twips (in whole pixels), on the hidden window
    EXPECT_EQ(keyboard.calls.last(), true); // unlocking keeps the keys blocked

    // A lock before the slide is over: back at the left edge, the slide stopped.
    keyboard.calls.clear();
    windowStack.onTop.clear();
    counter.send(Protocol::CommandMessage("lock"));
    ASSERT_TRUE(waitFor([&] { return form.isVisible(); }));
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(form.Left(), 0);
    EXPECT_FALSE(form.tmrHide->isRunning());
    EXPECT_TRUE(waitFor([&] { return keyboard.calls.contains(true) && windowStack.onTop.contains(&form); }));
    // Every other titled window is pushed aside; the lock screen itself keeps the whole screen.
    EXPECT_EQ(windows.collapsed, (QList<quint64>{11}));
    EXPECT_EQ(form.size(), QSize(1024, 768));
    EXPECT_TRUE(form.tmrGlobal->isRunning());
}

TEST_F(Connection, TheLockScreenHoldsTheScreenWhileLockedAndAReturnOfTheFocusPushesTheOthersAsideAgain)
{
    installed();
    tallisk::frmClient& form = startConnected();
    EXPECT_TRUE(screenLock.holding());
    EXPECT_TRUE(screenLock.held.contains(&form));

    counter.send(Protocol::CommandMessage("unlock"));
    ASSERT_TRUE(waitFor([&] { return !form.isVisible(); }));
    EXPECT_FALSE(screenLock.holding()); // the grabs go with the unlock

    counter.send(Protocol::CommandMessage("lock"));
    ASSERT_TRUE(waitFor([&] { return form.isVisible(); }));
    EXPECT_TRUE(screenLock.holding());
    // A lock while locked renews the hold: a window manager may have iconified or lowered the lock screen.
    const qsizetype holds = screenLock.held.size();
    counter.send(Protocol::CommandMessage("lock"));
    ASSERT_TRUE(roundTrip());
    EXPECT_GT(screenLock.held.size(), holds);

    // Another program opened and took the focus; its return to the lock screen pushes that window aside.
    windows.add(11, QStringLiteral("Terminal"));
    ASSERT_TRUE(screenLock.focusReturned);
    screenLock.focusReturned();
    EXPECT_EQ(windows.collapsed, (QList<quint64>{11}));
}

TEST_F(Connection, StoresTheSessionStatusAndIgnoresOneThatDoesNotApplyWhole)
{
    installed();
    tallisk::frmClient& form = startConnected();
    const platform::Date start = platform::Date::fromDate(2026, 12, 12, 10, 30, 0);
    counter.send(Protocol::CurrentInfoMessage(2, start, platform::Date(), QStringLiteral("M001")));
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(tallisk::Info().CurrentStatus(), 2);
    EXPECT_EQ(tallisk::Info().CurrentMemberCode(), QStringLiteral("M001"));
    EXPECT_EQ(tallisk::Info().StartTime().serial(), start.serial());
    const QByteArray stored = folder.read("Data/Client.inf");

    // A status or a time that does not convert: nothing of the message is stored, one line in the log, no box.
    // A read's failures are one line, so each goes in a read of its own.
    for (const QString& bad :
         {QStringLiteral("~#(CurrentInfo)|3|12/12/2026 11:00:00 AM|not a time|M002|#~"),
          QStringLiteral("~#(CurrentInfo)|three|12/12/2026 11:00:00 AM||M002|#~"),
          QStringLiteral("~#(CurrentInfo)|3|1e50||M002|#~"), QStringLiteral("~#(CurrentInfo)|3||-1e300|M002|#~"),
          QStringLiteral("~#(CurrentInfo)|3|99999999999999999999||M002|#~")}) {
        counter.send(bad);
        ASSERT_TRUE(roundTrip());
    }
    EXPECT_EQ(folder.read("Data/Client.inf"), stored);
    EXPECT_EQ(errorLog().count(QStringLiteral("clsClientProtocol.DetectSignal(lpBuffer,Execute)")), 5);
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_TRUE(form.isVisible()); // nothing on the screen changes

    // A settings file that cannot be written: each field's write is traced and lost, and the customer sees no box.
    const QString path = folder.file(QStringLiteral("Data/Client.inf"));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    counter.send(Protocol::CurrentInfoMessage(3, start, start, QStringLiteral("M002")));
    ASSERT_TRUE(roundTrip());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(folder.read("Data/Client.inf"), stored);
    EXPECT_EQ(
        errorLog().count(QStringLiteral("\tclsINI.WriteINI(sINIFilePath,sSection,sKey,sValue)\tPermission denied")), 4);
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST_F(Connection, AReconnectWaitsItsSecondsOnTheClockWhileTheClientGoesOnAnsweringAndTheLastRequestActs)
{
    installed();
    tallisk::frmClient& form = startConnected();
    tallisk::clsClientProtocol& protocol = tallisk::ClientProtocol();
    counter.send(Protocol::ReconnectMessage(0));
    ASSERT_TRUE(waitFor([&] { return counter.accepted() == 2 && counter.count(Identification) == 2; }));
    EXPECT_EQ(clock.sleeps(), 0); // at once, though the last attempt was just now

    // During a wait the commands act at once and the identity is answered on the connection still open.
    counter.send(Protocol::ReconnectMessage(20));
    counter.send(Protocol::CommandMessage("unlock"));
    ASSERT_TRUE(waitFor([&] { return !form.isVisible(); })) << "an unlock waited for the reconnect";
    counter.send(Protocol::CommandMessage("lock"));
    ASSERT_TRUE(waitFor([&] { return form.isVisible(); }));
    ASSERT_TRUE(roundTrip());
    EXPECT_TRUE(protocol.WaitPending());
    EXPECT_EQ(clock.sleeps(), 0);

    // A request during the wait replaces it; the connection comes when its seconds are up on the clock.
    clock.advanceSeconds(15);
    protocol.tmrWait->Tick();
    counter.send(Protocol::ReconnectMessage(5));
    ASSERT_TRUE(roundTrip());
    clock.advanceSeconds(4.5);
    protocol.tmrWait->Tick();
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(counter.accepted(), 2);
    clock.advanceSeconds(0.5);
    protocol.tmrWait->Tick();
    ASSERT_TRUE(waitFor([&] { return counter.accepted() == 3 && counter.count(Identification) >= 4; }));
    EXPECT_FALSE(protocol.WaitPending());

    // The longest wait a request may ask, 32,767 seconds, is cut to the client's bound.
    counter.send(Protocol::ReconnectMessage(32767));
    ASSERT_TRUE(roundTrip());
    clock.advanceSeconds(tallisk::clsClientProtocol::LongestWait - 0.5);
    protocol.tmrWait->Tick();
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(counter.accepted(), 3);
    clock.advanceSeconds(0.5);
    protocol.tmrWait->Tick();
    ASSERT_TRUE(waitFor([&] { return counter.accepted() == 4; }));
    EXPECT_EQ(clock.sleeps(), 0);
}

TEST_F(Connection, FramedTextsTheClientDoesNotTakeAreIgnoredAndUnframedOnesAreChat)
{
    installed();
    tallisk::frmClient& form = startConnected();
    for (const char* text : {
             "~#LOCK#~",               // no name can be taken: logged
             "~#(reconnect)|0|#~",     // a name in another case: ignored
             "~#(Reconnect)|-1|#~",    // no whole number of seconds: logged
             "~#(Reconnect)|32768|#~", // beyond 32,767 seconds: logged
             "~#(Reconnect)|2.5|#~",
         }) {
        counter.send(QString::fromLatin1(text)); // each in a read of its own: a read's failures are one line
        ASSERT_TRUE(roundTrip());
    }
    EXPECT_EQ(counter.accepted(), 1);
    EXPECT_EQ(clock.sleeps(), 0);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(errorLog().count('\n'), 4);
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_FALSE(form.ctlMessage->isVisible());

    counter.send(QStringLiteral("~#lock")); // a command without its end is chat
    ASSERT_TRUE(waitFor([&] { return form.ctlMessage->isVisible(); }));
    EXPECT_EQ(form.txtReceive->toPlainText(), QStringLiteral("~#lock"));
    EXPECT_FALSE(form.txtReceive->isEnabled());
    EXPECT_EQ(soundNames().last(), QStringLiteral("Message"));
}

TEST_F(Connection, BadReadsNeitherEndTheClientNorHalfWriteNorStallIt)
{
    installed();
    tallisk::frmClient& form = startConnected();
    const QByteArray stored = folder.read("Data/Client.inf");
    QByteArray binary(4096, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char(i * 7);
    counter.sendBytes(QByteArray(1 << 20, 'x')); // chat, in as many reads as the network makes of it
    counter.sendBytes(binary);
    counter.send("~#(CurrentInfo)" + QString(10000, u'|') + "#~");
    counter.send("~#(Reconnect)" + QString(10000, u'|') + "#~");
    counter.send("~#(CurrentInfo)|2|" + QString(40000, u'9') + "|x|M|#~");
    counter.send(QStringLiteral("~#(CurrentInfo)|2|#~"));
    // A request that shares its read with chat is chat: asked again until one arrives on its own.
    const int before = counter.count(Identification);
    int polls = 0;
    ASSERT_TRUE(waitFor([&] {
        if (polls++ % 50 == 0)
            counter.send(Protocol::MachineIdentityMessage());
        return counter.count(Identification) > before;
    }));
    EXPECT_LE(form.txtReceive->toPlainText().size(), 65535); // the chat box holds what a text box holds
    EXPECT_TRUE(form.isLoaded());
    EXPECT_EQ(programEnds, 0);
    EXPECT_EQ(folder.read("Data/Client.inf"), stored);
    EXPECT_EQ(clock.sleeps(), 0);
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_EQ(counter.accepted(), 1);
}

} // namespace

} // namespace client_tests
