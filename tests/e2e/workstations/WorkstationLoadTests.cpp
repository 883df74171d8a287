// The server as started by an operator, with a café full of simulated workstations over loopback: all of them
// at once, and workstations that misbehave. The server must bind every one, refuse none, keep its window
// responsive, and stay able to accept whatever it was sent.
#include "tests/server/shell/ConnectionFixture.h"

#include "common/Protocol.h"
#include "platform/data/Connection.h"
#include "platform/net/PortMapping.h"
#include "tests/support/NestingClock.h"
#include "server/monitor/frmDetect.h"
#include "server/monitor/frmWorkstationMessage.h"

#include <QPlainTextEdit>

#include <QComboBox>
#include <QRandomGenerator>
#include <QTcpSocket>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace marlbeck;
using namespace connection_tests;

namespace {

class Workstations : public ConnectionFixture {
protected:
    // A workstation that was never seen before connects, is asked for its identity and is bound to its record.
    void expectAFreshWorkstationIsServed()
    {
        const int before = main().cboComputer->count();
        const qint32 active = main().Connections().ActiveSocket();
        wsim::Workstation& ws = connectStation("CHECK");
        ASSERT_TRUE(waitFor([&] { return ws.identityRequests() >= 1 && main().cboComputer->count() >= before + 2; }));
        EXPECT_GT(main().Connections().ActiveSocket(), active);
        const platform::WinsockPtr bound = record(1)->ActiveWinsock();
        ASSERT_NE(bound, nullptr);
        EXPECT_EQ(bound->Tag(), "CHECK");
        EXPECT_EQ(bound->State(), platform::sck::Connected);
        EXPECT_EQ((*main().Connections().tcpServer)(0)->State(), platform::sck::Listening);
    }

    static QByteArray randomBytes(int size)
    {
        QByteArray bytes(size, '\0');
        QRandomGenerator generator(7);
        for (char& b : bytes)
            b = char(generator.bounded(256));
        return bytes;
    }

    // Garbage, reads far larger than any message, and frames no workstation sends.
    void sendNoise()
    {
        wsim::Workstation& ws = connectStation("NOISE");
        ASSERT_TRUE(waitFor([&] { return ws.identityRequests() == 1; }));
        const qint32 noise = main().Connections().ActiveSocket();
        QElapsedTimer clock;
        clock.start();
        ws.sendBytes(randomBytes(1 << 20));
        ws.sendBytes(QByteArray(16 << 20, 'a'));
        ws.sendText("~#(MachineInfo)|" + QString(1 << 20, '|') + "#~");
        ws.sendText("~#" + QString((1 << 20) / 4, u'#').replace("#", "#~~#") + "#~"); // a flood of empty frames
        ws.sendText("~#(MachineInfo)|" + QString(40000, 'x') + "|10.0.0.1|#~");
        ws.sendText("~#(MachineInfo)#~");
        ws.sendText("~#)MachineInfo(|a|b|#~");
        ws.sendText(common::Protocol::MachineInfoMessage("", ""));
        ws.close(); // what was sent still leaves; the server reads all of it before it sees the close
        ASSERT_TRUE(waitFor([&] { return element(noise)->State() == platform::sck::Closed; }));
        std::printf("[          ] 18 MB of noise handled in %lld ms\n", static_cast<long long>(clock.elapsed()));
        // Shown as chat, each text cut to what a chat window can show; the flood is not one error-log line per
        // frame.
        frmWorkstationMessage* chat = forms::Loaded<frmWorkstationMessage>();
        ASSERT_NE(chat, nullptr);
        EXPECT_GT(sounds().count("Message"), 0);
        EXPECT_LE(chat->txtMessage->toPlainText().size(), 32767);
        EXPECT_LT(errorLog().count("DetectSignal"), 200);
    }

    // How the noise above is cut into reads is the network's affair (a slow server gets it all in a few); a bad
    // frame in a read of its own is one error-log line.
    void sendABadFrameAlone()
    {
        const qsizetype before = errorLog().count("DetectSignal");
        wsim::Workstation& ws = connectStation("BADFRAME");
        ASSERT_TRUE(waitFor([&] { return ws.identityRequests() == 1; }));
        ws.sendText("~#)MachineInfo(|a|b|#~");
        EXPECT_TRUE(waitFor([&] { return errorLog().count("DetectSignal") == before + 1; }));
        ws.close();
    }

    // Connections that open and close at once, some before they were even accepted, and some that go without
    // a word in the middle of a message.
    static void openAndDropConnections()
    {
        for (int i = 0; i < 50; ++i) {
            QTcpSocket raw;
            raw.connectToHost(QStringLiteral("127.0.0.1"), platform::PortMapping::actualPort(3114));
            if (i % 2)
                raw.waitForConnected(2000);
            if (i % 3 == 0 && raw.state() == QAbstractSocket::ConnectedState) {
                raw.write("~#(MachineInfo)|HALF");
                raw.flush();
            }
            raw.abort();
        }
    }

    // A thousand connections in a row, each closed as soon as it was asked for its identity.
    void connectAThousandInARow()
    {
        wsim::Workstation burst("BURST", "10.0.0.99");
        burst.identifyOnConnect = false;
        burst.answerIdentityRequests = false;
        const qint32 first = main().Connections().ActiveSocket();
        for (int i = 1; i <= 1000; ++i) {
            burst.connectTo(QStringLiteral("127.0.0.1"), 3114);
            ASSERT_TRUE(waitFor([&] { return burst.identityRequests() == i; })) << i;
            burst.close();
        }
        EXPECT_EQ(main().Connections().ActiveSocket(), first + 1000);
        ASSERT_TRUE(
            waitFor([&] { return element(main().Connections().ActiveSocket())->State() == platform::sck::Closed; }));
    }
};

TEST_F(Workstations, ThreeHundredConnectAndIdentifyAtOnce)
{
    constexpr int Count = 300;
    {
        const platform::ConnectionPtr cn = data.open();
        cn->BeginTrans();
        for (int i = 0; i < Count; ++i)
            cn->Execute("INSERT INTO [SETTING Workstation] ([ID],[Caption],[MachineName],[MachineIP],[Policy]) "
                        "VALUES (?,?,?,?,'Default')",
                        {qint16(i + 1), QStringLiteral("PC %1").arg(i + 1), wsim::Fleet::nameOf("WS", i),
                         wsim::Fleet::addressOf("10.0.", i)});
        cn->CommitTrans();
    }
    frmContainer& w = start();
    ASSERT_EQ(PCs().Count(), Count);

    wsim::Fleet fleet(Count, "WS", "10.0.");
    Responsiveness responsiveness;
    QElapsedTimer clock;
    clock.start();
    fleet.connectAll();
    auto bound = [&] {
        int n = 0;
        for (int i = 1; i <= Count; ++i)
            n += record(i)->ActiveWinsock() != nullptr ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(waitFor([&] { return bound() == Count; })) << bound() << " bound";
    const qint64 elapsed = clock.elapsed();
    ASSERT_TRUE(waitFor([&] { return fleet.askedCount() == Count; }));
    const qint64 served = clock.elapsed();

    EXPECT_EQ(fleet.failedCount(), 0);
    EXPECT_EQ(fleet.connectedCount(), Count);
    EXPECT_EQ(w.Connections().ActiveSocket(), Count); // none refused, none accepted twice
    for (int i = 1; i <= Count; ++i) {
        const platform::WinsockPtr c = record(i)->ActiveWinsock();
        ASSERT_EQ(c->Tag(), record(i)->MachineName()) << i;
        ASSERT_EQ(c->State(), platform::sck::Connected) << i;
    }
    EXPECT_EQ(forms::Loaded<frmDetect>(), nullptr);
    // The window never stood still for the whole of the binding: its longest pause is shorter than the time the
    // binding and the questions took on this machine, in this run, whatever the machine's load.
    EXPECT_LT(responsiveness.longestGapMs(), std::max<qint64>(served, 1));
    std::printf("[          ] %d workstations bound in %lld ms; longest pause of the window thread %lld ms\n", Count,
                static_cast<long long>(elapsed), static_cast<long long>(responsiveness.longestGapMs()));
}

// A storm of connections, as anyone on the café's network can send one: senders on threads of their own open and close
// connections as fast as the system lets them while the window thread handles them. Every connection is accepted and
// closed, and the server is alive afterwards, still listening, and asks the next workstation for its identity.
TEST_F(Workstations, AStormOfConnectionsLeavesTheServerAliveAndAsking)
{
    addWorkstation(1, "PC-01", "CHECK");
    start();
    const quint16 port = platform::PortMapping::actualPort(3114);
    testing_support::NestingClock clock;
    constexpr int Senders = 32, Each = 250;
    std::atomic<int> finished{0}, opened{0};
    std::vector<std::thread> senders;
    for (int t = 0; t < Senders; ++t)
        senders.emplace_back([&] {
            for (int i = 0; i < Each; ++i) {
                const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
                sockaddr_in server{};
                server.sin_family = AF_INET;
                server.sin_port = htons(port);
                server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0)
                    ++opened;
                if (fd >= 0)
                    ::close(fd);
            }
            ++finished;
        });
    const bool sent = waitFor([&] { return finished == Senders; });
    for (std::thread& t : senders)
        t.join();
    ASSERT_TRUE(sent);
    ASSERT_TRUE(waitFor([&] {
        const qint32 accepted = main().Connections().ActiveSocket();
        return accepted == opened && (accepted == 0 || element(accepted)->State() == platform::sck::Closed);
    })) << main().Connections().ActiveSocket()
        << " of " << opened.load() << " accepted";
    std::printf("[          ] %d connections opened and closed by %d senders; DoEvents %d deep at most\n",
                opened.load(), Senders, clock.deepest());
    // Each close let events run once, and no close ran inside another.
    EXPECT_EQ(clock.deepest(), 1);
    ASSERT_NO_FATAL_FAILURE(expectAFreshWorkstationIsServed());
}

TEST_F(Workstations, BadInputNeverCrashesTheServerNorStopsItAccepting)
{
    addWorkstation(1, "PC-01", "CHECK");
    start();
    Responsiveness responsiveness;
    QElapsedTimer whole;
    whole.start();

    ASSERT_NO_FATAL_FAILURE(sendNoise());
    ASSERT_NO_FATAL_FAILURE(sendABadFrameAlone());
    ASSERT_NO_FATAL_FAILURE(expectAFreshWorkstationIsServed());
    openAndDropConnections();
    ASSERT_NO_FATAL_FAILURE(expectAFreshWorkstationIsServed());
    ASSERT_NO_FATAL_FAILURE(connectAThousandInARow());
    expectAFreshWorkstationIsServed();
    // The longest pause of the window thread is a small part of the time all of it took on this machine, in this run.
    EXPECT_LT(responsiveness.longestGapMs(), std::max<qint64>(whole.elapsed() / 4, 1));
    std::printf("[          ] longest pause of the window thread under bad input: %lld ms\n",
                static_cast<long long>(responsiveness.longestGapMs()));
}

} // namespace
