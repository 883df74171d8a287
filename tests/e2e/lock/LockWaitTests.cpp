// The counter asks the real Tallisk to reconnect after a long wait, on the bare display and under openbox: while
// the client waits it answers the counter on the connection still open, an unlock acts before any reconnection,
// the lock comes back at once, and every escape of the hold table fails, each tried while a wait runs. A last
// short request replaces the long one and the client connects again. Pictures go to <build>/screenshots/.
#include "tests/e2e/lock/LockDesk.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <iostream>

namespace {

using namespace lock_e2e;

class LockWait : public LockDesk {
public:
    // Asks for the identity on the connection the client has now and waits for its answer there.
    bool answersOnThisConnection()
    {
        connection->readAll();
        sendToCounter("~#|(MachineIdentity)|#~");
        QByteArray answer;
        return QTest::qWaitFor(
            [&] {
                answer += connection->readAll();
                return answer.contains("~#(MachineInfo)|");
            },
            Wait);
    }
};

TEST_P(LockWait, DuringALongReconnectWaitCommandsActAtOnceAndTheHoldStands)
{
    sendToCounter("~#(Reconnect)|20|#~");
    ASSERT_TRUE(answersOnThisConnection()) << "the client stopped answering while it waits to reconnect";

    QElapsedTimer took;
    took.start();
    sendToCounter("~#unlock#~");
    ASSERT_TRUE(x.waitForGone(QStringLiteral("Client"))) << "the unlock was not obeyed";
    std::cout << "[ figure ] unlock during the wait acted after " << took.elapsed() << " ms\n";
    EXPECT_FALSE(server.hasPendingConnections()) << "the unlock waited for the reconnection";

    sendToCounter("~#lock#~");
    ASSERT_NO_FATAL_FAILURE(expectHeld(QStringLiteral("wait-lock")));
    // Each escape is tried while a wait runs: the request before it starts the wait anew.
    for (const Attempt& attempt : escapeAttempts()) {
        sendToCounter("~#(Reconnect)|32767|#~");
        attempt.act(*this);
        expectHeld(QStringLiteral("wait-") + QString::fromLatin1(attempt.name));
        EXPECT_EQ(client->state(), QProcess::Running) << attempt.name;
    }

    // A terminal opened during the wait takes none of the keys typed blind.
    const QString xterm = QStandardPaths::findExecutable(QStringLiteral("xterm"));
    if (!xterm.isEmpty()) {
        QTemporaryDir scratch;
        const QString escaped = scratch.filePath(QStringLiteral("escaped"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display.name());
        terminal.setProcessEnvironment(environment);
        e2e::endWithTheTest(terminal);
        terminal.start(xterm, {"-T", "Terminal", "-geometry", "80x24+100+100", "-e", "sh"});
        ASSERT_TRUE(x.waitForWindow(QStringLiteral("Terminal")).has_value());
        sendToCounter("~#(Reconnect)|32767|#~");
        x.hardwareType(QStringLiteral("touch ") + escaped);
        expectHeld(QStringLiteral("wait-terminal"));
        EXPECT_FALSE(QFile::exists(escaped)) << "text typed blind reached the terminal";
    }
    EXPECT_TRUE(answersOnThisConnection());

    // A short request replaces the long wait: the client connects again once its second is up.
    sendToCounter("~#(Reconnect)|1|#~");
    EXPECT_TRUE(awaitConnection()) << "no reconnection after the short request";
}

INSTANTIATE_TEST_SUITE_P(Desks, LockWait, ::testing::Values(Desk::Bare, Desk::WindowManager),
                         [](const auto& info) { return info.param == Desk::Bare ? "Bare" : "Openbox"; });

} // namespace
