#pragma once

#include "client/basMain.h"
#include "client/clsClientProtocol.h"
#include "client/clsInfo.h"
#include "client/frmClient.h"
#include "common/Protocol.h"
#include "platform/ui/ProgramRun.h"
#include "platform/net/PortMapping.h"
#include "platform/net/Winsock.h"
#include "platform/runtime/ProgramWide.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/Timer.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/RecordingPlayer.h"
#include "tests/support/RecordingSystem.h"
#include "tests/support/ScriptedPrompts.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace client_tests {

// The counter as the client meets it: a listening socket on "3114" (a loopback port of the test's own), each
// accepted connection kept, and every read that arrives, whole and cut into the messages it holds.
class TestCounter {
public:
    TestCounter() { listen(); }

    void listen()
    {
        m_listener = platform::Winsock::create();
        m_listener->setLocalPort(3114);
        m_listener->Listen();
        QObject::connect(m_listener.get(), &platform::Winsock::ConnectionRequest, m_listener.get(),
                         [this](qint32 id) { accept(id); });
    }
    // The server's program is not running: nothing listens and connections are refused.
    void stop()
    {
        m_listener->Close();
        for (const platform::WinsockPtr& c : connections)
            c->Close();
    }

    // Sends one write on the newest connection.
    void send(const QString& text) const { connections.back()->SendData(text); }
    void sendBytes(const QByteArray& bytes) const { connections.back()->SendData(bytes); }
    // Closes the newest connection from the server's side.
    void closeNewest() const { connections.back()->Close(); }

    int accepted() const { return int(connections.size()); }
    int count(const QString& message) const { return int(received.count(message)); }

    std::vector<platform::WinsockPtr> connections;
    QStringList received;
    QStringList reads; // each read as it came, uncut

private:
    void accept(qint32 id)
    {
        platform::WinsockPtr socket = platform::Winsock::create();
        socket->Accept(id);
        QObject::connect(socket.get(), &platform::Winsock::DataArrival, socket.get(), [this, s = socket.get()](qint32) {
            reads << s->GetData();
            received << common::Protocol::SplitReceived(reads.last());
        });
        connections.push_back(socket);
    }

    platform::WinsockPtr m_listener;
};

// A client installed in a temporary program folder with every outside service recorded: the clock, the
// prompts, the sounds, the session end, the programs, the key block, the windows on top, the host, the
// running instance and the other programs' windows; "3114" is a port of the test's own. Reset afterwards.
class ClientFixture : public ::testing::Test {
protected:
    static constexpr int Wait = 20000; // ms: the longest a condition may take on a loaded machine
    static inline const QString Identification = QStringLiteral("~#(MachineInfo)|TESTPC|192.168.1.20|#~");

    ClientFixture()
    {
        platform::setProgramEnd([this] { ++programEnds; });
        tallisk::frmClient::setScreenSizeForTests(QSize(1024, 768));
    }
    ~ClientFixture() override
    {
        tallisk::ReleaseClient();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        tallisk::frmClient::setScreenSizeForTests(std::nullopt);
        platform::setProgramEnd(nullptr);
    }

    // The settings file: lines of "Key=Value" under "[Server]" and "[MultiMedia]".
    void settings(const QString& server, const QString& multimedia = QString()) const
    {
        folder.write(QStringLiteral("Data/Client.inf"),
                     ("[Server]\r\n" + server + "\r\n[MultiMedia]\r\n" + multimedia + "\r\n").toLatin1());
    }
    // An installed client that connects to the counter by address.
    void installed(const QString& more = QString()) const
    {
        settings("FirstRun=False\r\nConnectionType=0\r\nServerIP=127.0.0.1\r\nPort=3114\r\nVersion=1.0.0\r\n" + more);
    }

    // Starts the client; the lock screen is shown afterwards. The status check is left to the test's ticks.
    tallisk::frmClient& start()
    {
        EXPECT_TRUE(tallisk::Main());
        tallisk::frmClient* form = tallisk::forms::LoadedClient();
        EXPECT_NE(form, nullptr);
        form->Timer->setEnabled(false);
        return *form;
    }
    // Started and connected, with its first identification in.
    tallisk::frmClient& startConnected()
    {
        tallisk::frmClient& form = start();
        EXPECT_TRUE(waitFor([&] { return counter.count(Identification) >= 1; })) << "no identification";
        return form;
    }

    static bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, Wait); }
    // Asks for the identity and waits for the answer: whatever the counter sent before has been handled.
    bool roundTrip()
    {
        const int before = counter.count(Identification);
        counter.send(common::Protocol::MachineIdentityMessage());
        return waitFor([&] { return counter.count(Identification) > before; });
    }

    QString errorLog() const { return QString::fromLatin1(folder.read(QStringLiteral("Data/Error.log"))); }

    testing_support::ProgramFolder folder;
    testing_support::FakeClock clock;
    testing_support::ScriptedPrompts prompts;
    testing_support::RecordingPlayer player;
    testing_support::RecordingSession session;
    testing_support::RecordingPrograms programs;
    testing_support::RecordingKeyboard keyboard;
    testing_support::RecordingWindowStack windowStack;
    testing_support::RecordingScreenLock screenLock;
    testing_support::FakeHost host;
    testing_support::FakeInstance instance;
    testing_support::FakeTopWindows windows;
    platform::PortMapping ports;
    TestCounter counter;
    int programEnds = 0;
};

} // namespace client_tests
