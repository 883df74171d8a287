// The socket control over real loopback connections, the server's fixed port mapped to a free one.
#include "platform/net/PortMapping.h"
#include "platform/net/Winsock.h"
#include "platform/net/WinsockArray.h"
#include "platform/runtime/Error.h"
#include "tests/support/ErrorOf.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace platform;

namespace {

constexpr quint16 kServerPort = 3114;

// Loopback answers at once; the margin is for a machine that the tests running beside load heavily.
bool waitFor(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 20000);
}

using testing_support::errorOf;

// A server as the main window keeps it: element 0 listens on the fixed port; each request gets the next
// element, which accepts it. Everything that arrives is kept per element.
class Loopback : public ::testing::Test {
protected:
    PortMapping mapping;
    WinsockArray server;
    qint32 active = 0;
    bool acceptRequests = true;
    QMap<qint32, QByteArray> received;
    QList<qint32> closed;

    void SetUp() override
    {
        QObject::connect(&server, &WinsockArray::ConnectionRequest, [this](qint32 index, qint32 requestID) {
            if (index != 0 || !acceptRequests)
                return;
            ++active;
            server.Load(active);
            server(active)->Accept(requestID);
        });
        QObject::connect(&server, &WinsockArray::DataArrival,
                         [this](qint32 index, qint32) { received[index] += server(index)->GetBytes(); });
        QObject::connect(&server, &WinsockArray::CloseEvent, [this](qint32 index) { closed << index; });
        server(0)->setLocalPort(kServerPort);
        server(0)->Listen();
    }

    // A workstation's socket connected to the server, with what reaches it.
    struct Client {
        WinsockPtr socket = Winsock::create();
        QByteArray received;
        int connects = 0;
        int closes = 0;
        QList<qint32> errors;
    };

    std::unique_ptr<Client> connectClient()
    {
        auto client = std::make_unique<Client>();
        Client* c = client.get();
        QObject::connect(c->socket.get(), &Winsock::DataArrival, [c](qint32) { c->received += c->socket->GetBytes(); });
        QObject::connect(c->socket.get(), &Winsock::ConnectEvent, [c] { ++c->connects; });
        QObject::connect(c->socket.get(), &Winsock::CloseEvent, [c] { ++c->closes; });
        QObject::connect(c->socket.get(), &Winsock::ErrorEvent,
                         [c](qint32 number, const QString&) { c->errors << number; });
        c->socket->Connect(QStringLiteral("127.0.0.1"), kServerPort);
        return client;
    }
};

} // namespace

TEST_F(Loopback, ConnectsThroughTheMappedPortAndReportsBothEnds)
{
    EXPECT_EQ(server(0)->State(), sck::Listening);
    EXPECT_EQ(server(0)->LocalPort(), kServerPort); // the program sees its own port
    EXPECT_NE(PortMapping::actualPort(kServerPort), kServerPort);

    auto client = connectClient();
    EXPECT_TRUE(client->socket->State() == sck::Connecting || client->socket->State() == sck::Connected);
    ASSERT_TRUE(waitFor([&] { return client->socket->State() == sck::Connected && server.Exists(1); }));
    EXPECT_EQ(client->connects, 1);
    EXPECT_EQ(client->socket->RemotePort(), kServerPort);
    EXPECT_EQ(client->socket->RemoteHostIP(), "127.0.0.1");

    const WinsockPtr& accepted = server(1);
    EXPECT_EQ(accepted->State(), sck::Connected);
    EXPECT_EQ(accepted->Index(), 1);
    EXPECT_EQ(accepted->LocalPort(), kServerPort);
    EXPECT_EQ(accepted->RemoteHostIP(), "127.0.0.1");
    EXPECT_EQ(accepted->RemotePort(), client->socket->LocalPort());
    EXPECT_EQ(server(0)->State(), sck::Listening); // the listener goes on listening
}

TEST_F(Loopback, EverySendArrivesWithItsBytesUnchanged)
{
    auto client = connectClient();
    ASSERT_TRUE(waitFor([&] { return server.Exists(1) && client->socket->State() == sck::Connected; }));

    QByteArray binary;
    for (int i = 0; i < 256; ++i)
        binary += char(i);
    QByteArray large(1 << 20, '\0');
    for (int i = 0; i < large.size(); ++i)
        large[i] = char((i * 131) & 0xFF);

    // Text goes in the Windows-1252 code page, one byte per character.
    server(1)->SendData(QStringLiteral("Caf\u00e9 \u20ac5\r\nnext line"));
    server(1)->SendData(binary);
    server(1)->SendData(large);
    const QByteArray expected = QByteArray("Caf\xe9 \x80"
                                           "5\r\nnext line") +
                                binary + large;
    ASSERT_TRUE(waitFor([&] { return client->received.size() >= expected.size(); }));
    EXPECT_EQ(client->received, expected);

    client->socket->SendData(QStringLiteral("~#(MachineInfo)|PC01|127.0.0.1|#~"));
    ASSERT_TRUE(waitFor([&] { return !received[1].isEmpty(); }));
    EXPECT_EQ(received[1], "~#(MachineInfo)|PC01|127.0.0.1|#~");
}

TEST_F(Loopback, WhatArrivesWhileAHandlerLetsEventsRunIsToldOnceItHasReturned)
{
    WinsockPtr socket = Winsock::create();
    QList<QByteArray> reads;
    QObject::connect(socket.get(), &Winsock::DataArrival, [&](qint32) {
        reads << socket->GetBytes();
        if (reads.size() == 1) {
            // The handler lets events run (as a message box does) while the server's next message comes in.
            server(1)->SendData(QStringLiteral("~#unlock#~"));
            EXPECT_TRUE(waitFor([&] { return socket->BytesReceived() > 0; }));
        }
    });
    socket->Connect(QStringLiteral("127.0.0.1"), kServerPort);
    ASSERT_TRUE(waitFor([&] { return server.Exists(1) && socket->State() == sck::Connected; }));
    server(1)->SendData(QStringLiteral("~#|(MachineIdentity)|#~"));
    ASSERT_TRUE(waitFor([&] { return reads.size() == 2; }));
    EXPECT_EQ(reads, (QList<QByteArray>{"~#|(MachineIdentity)|#~", "~#unlock#~"}));

    // A handler that reads nothing is not told again until more arrives.
    int told = 0;
    socket->disconnect();
    QObject::connect(socket.get(), &Winsock::DataArrival, [&](qint32) { ++told; });
    server(1)->SendData(QStringLiteral("~#lock#~"));
    ASSERT_TRUE(waitFor([&] { return told == 1; }));
    QCoreApplication::sendPostedEvents(); // a second notice would be waiting here
    QCoreApplication::processEvents();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(socket->GetBytes(), "~#lock#~");
}

TEST_F(Loopback, ASendWithoutAConnectionFailsWith40006)
{
    WinsockPtr fresh = Winsock::create();
    EXPECT_EQ(errorOf([&] { fresh->SendData(QStringLiteral("~#lock#~")); }), sckErr::BadState);
    EXPECT_EQ(errorOf([&] { server(0)->SendData(QStringLiteral("x")); }), sckErr::BadState); // listening

    auto client = connectClient();
    ASSERT_TRUE(waitFor([&] { return server.Exists(1) && client->socket->State() == sck::Connected; }));
    client->socket->Close();
    EXPECT_EQ(client->socket->State(), sck::Closed);
    EXPECT_EQ(errorOf([&] { client->socket->SendData(QStringLiteral("hello")); }), sckErr::BadState);

    // The other end sees the close: state 8 until it closes too, and its sends fail.
    ASSERT_TRUE(waitFor([&] { return closed.contains(1); }));
    EXPECT_EQ(server(1)->State(), sck::Closing);
    EXPECT_EQ(errorOf([&] { server(1)->SendData(QStringLiteral("~#lock#~")); }), sckErr::BadState);
    server(1)->Close();
    EXPECT_EQ(server(1)->State(), sck::Closed);
    EXPECT_EQ(client->closes, 0); // no Close event for one's own close
}

TEST_F(Loopback, DataSentJustBeforeTheCloseIsStillDelivered)
{
    auto client = connectClient();
    ASSERT_TRUE(waitFor([&] { return server.Exists(1) && client->socket->State() == sck::Connected; }));
    server(1)->SendData(QStringLiteral("~#(Reconnect)|0|#~"));
    server(1)->Close();
    ASSERT_TRUE(waitFor([&] { return client->closes == 1; }));
    EXPECT_EQ(client->received, "~#(Reconnect)|0|#~");
    EXPECT_EQ(client->socket->State(), sck::Closing);
}

TEST_F(Loopback, ARequestLeftUnansweredIsRefused)
{
    acceptRequests = false;
    auto client = connectClient();
    ASSERT_TRUE(waitFor([&] { return client->closes + client->errors.size() > 0; }));
    EXPECT_FALSE(server.Exists(1));
    EXPECT_EQ(errorOf([&] { server(0)->Accept(123456); }), sckErr::InvalidOp); // the listener is not closed
    WinsockPtr spare = Winsock::create();
    EXPECT_EQ(errorOf([&] { spare->Accept(123456); }), sckErr::InvalidArg);
    EXPECT_EQ(spare->State(), sck::Closed);
}

TEST_F(Loopback, ConnectingWhereNothingListensReportsRefused)
{
    server(0)->Close();
    auto client = connectClient();
    ASSERT_TRUE(waitFor([&] { return !client->errors.isEmpty(); }));
    EXPECT_EQ(client->errors, QList<qint32>{qint32(sckErr::ConnectionRefused)});
    EXPECT_EQ(client->socket->State(), sck::Error);
    EXPECT_EQ(client->connects, 0);
    client->socket->Close();
    EXPECT_EQ(client->socket->State(), sck::Closed);

    // The port that stands for the closed server stays free of listeners, this process's and any other's, so a
    // second try is refused too.
    QTcpServer other;
    EXPECT_FALSE(other.listen(QHostAddress::LocalHost, PortMapping::actualPort(kServerPort)));
    auto again = connectClient();
    ASSERT_TRUE(waitFor([&] { return !again->errors.isEmpty(); }));
    EXPECT_EQ(again->errors, QList<qint32>{qint32(sckErr::ConnectionRefused)});
}

TEST_F(Loopback, TheFixedPortIsTakenOnceAndFreedByClose)
{
    WinsockPtr second = Winsock::create();
    second->setLocalPort(kServerPort);
    EXPECT_EQ(errorOf([&] { second->Listen(); }), sckErr::AddressInUse);
    EXPECT_EQ(second->State(), sck::Closed);
    EXPECT_EQ(errorOf([&] { server(0)->Listen(); }), sckErr::InvalidOp);

    server(0)->Close();
    second->Listen();
    EXPECT_EQ(second->State(), sck::Listening);
    EXPECT_EQ(errorOf([&] { second->setLocalPort(70000); }), ErrNo::InvalidPropertyValue);
}

TEST_F(Loopback, ElementsAreLoadedAndUnloadedByIndexAndRaiseTheirEvents)
{
    EXPECT_EQ(server.Count(), 1);
    EXPECT_EQ(errorOf([&] { server(1); }), 340);
    EXPECT_EQ(errorOf([&] { server.Unload(0); }), 362);
    EXPECT_EQ(errorOf([&] { server.Unload(4); }), 340);

    auto first = connectClient();
    auto second = connectClient();
    ASSERT_TRUE(waitFor([&] { return server.Exists(2) && second->socket->State() == sck::Connected; }));
    EXPECT_EQ(errorOf([&] { server.Load(2); }), 360);
    EXPECT_EQ(server.Indexes(), (QList<qint32>{0, 1, 2}));
    EXPECT_EQ(server(2)->LocalPort(), kServerPort);

    first->socket->SendData(QStringLiteral("from one"));
    second->socket->SendData(QStringLiteral("from two"));
    ASSERT_TRUE(waitFor([&] { return received.size() == 2; }));
    EXPECT_EQ(received[1], "from one");
    EXPECT_EQ(received[2], "from two");

    // An unloaded element is closed; one who kept it holds a closed socket whose sends fail.
    WinsockPtr kept = server(1);
    server.Unload(1);
    server.Unload(2);
    EXPECT_EQ(server.Count(), 1);
    EXPECT_EQ(kept->State(), sck::Closed);
    EXPECT_EQ(errorOf([&] { kept->SendData(QStringLiteral("~#lock#~")); }), sckErr::BadState);
    ASSERT_TRUE(waitFor([&] { return first->closes == 1 && second->closes == 1; }));

    // Numbering starts again from 1.
    active = 0;
    received.clear();
    auto third = connectClient();
    ASSERT_TRUE(waitFor([&] { return server.Exists(1) && third->socket->State() == sck::Connected; }));
    third->socket->SendData(QStringLiteral("again"));
    ASSERT_TRUE(waitFor([&] { return received[1] == "again"; }));
}

// Elements that came and went stay loaded but hold no socket: one kept by nobody folds down to its tag when the
// next element loads, and reads back as closed with that tag; one that someone keeps stays that very socket.
TEST_F(Loopback, ClosedElementsKeepOnlyTheirTags)
{
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 1; i <= 3; ++i) {
        clients.push_back(connectClient());
        ASSERT_TRUE(waitFor([&] { return server.Exists(i) && clients.back()->socket->State() == sck::Connected; }));
        server(i)->setTag(QStringLiteral("PC-%1").arg(i % 2));
    }
    const WinsockPtr kept = server(2); // as a workstation record keeps its connection
    for (int i = 1; i <= 3; ++i)
        server(i)->Close();
    EXPECT_EQ(server.heldCount(), 4);

    clients.push_back(connectClient());
    ASSERT_TRUE(waitFor([&] { return server.Exists(4); }));
    EXPECT_EQ(server.heldCount(), 3); // the listener, the kept one and the new one
    EXPECT_EQ(server.Count(), 5);
    EXPECT_EQ(server.Indexes(), (QList<qint32>{0, 1, 2, 3, 4}));
    EXPECT_EQ(server.UBound(), 4);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(server(i)->State(), sck::Closed) << i;
        EXPECT_EQ(server(i)->Tag(), QStringLiteral("PC-%1").arg(i % 2)) << i;
        EXPECT_EQ(server(i)->Index(), i);
        EXPECT_EQ(errorOf([&] { server(i)->SendData(QStringLiteral("x")); }), sckErr::BadState);
    }
    EXPECT_EQ(server(2), kept);
    // A folded element unloads like any other.
    server.Unload(1);
    EXPECT_FALSE(server.Exists(1));
    EXPECT_EQ(errorOf([&] { server(1); }), 340);
}

TEST(PortMappingHook, IsOffUnlessATestTurnsItOn)
{
    EXPECT_FALSE(PortMapping::active());
    {
        PortMapping outer;
        PortMapping inner;
        EXPECT_TRUE(PortMapping::active());
    }
    EXPECT_FALSE(PortMapping::active());
}

// Both ends of a connection probe a silent peer, so each finds the other dead within the keep-alive limit.
TEST_F(Loopback, BothEndsKeepTheConnectionAliveWithShortProbes)
{
    auto client = connectClient();
    ASSERT_TRUE(waitFor([&] { return client->socket->State() == sck::Connected && server.Exists(1); }));
    for (Winsock* end : {client->socket.get(), server(1).get()}) {
        QTcpSocket* socket = end->findChild<QTcpSocket*>();
        ASSERT_NE(socket, nullptr);
        EXPECT_EQ(socket->socketOption(QAbstractSocket::KeepAliveOption).toInt(), 1);
        const int fd = int(socket->socketDescriptor());
        int value = 0;
        socklen_t size = sizeof value;
        for (const auto& [option, expected] :
             {std::pair{TCP_KEEPIDLE, Winsock::KeepAliveIdle}, std::pair{TCP_KEEPINTVL, Winsock::KeepAliveInterval},
              std::pair{TCP_KEEPCNT, Winsock::KeepAliveProbes},
              std::pair{TCP_USER_TIMEOUT, Winsock::KeepAliveLimit * 1000}}) {
            ASSERT_EQ(::getsockopt(fd, IPPROTO_TCP, option, &value, &size), 0);
            EXPECT_EQ(value, expected) << option;
        }
    }
    EXPECT_LE(Winsock::KeepAliveLimit, 30);
}

namespace {

// A loopback listener whose queue is full, so that it answers no new attempt; closed with the object.
struct FullListener {
    FullListener()
    {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener, 0);
        socklen_t length = sizeof address;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        for (int i = 0; i < 8; ++i) {
            filling.push_back(std::make_unique<QTcpSocket>());
            filling.back()->connectToHost(QStringLiteral("127.0.0.1"), port);
            if (!filling.back()->waitForConnected(500))
                break;
        }
    }
    ~FullListener() { ::close(listener); }
    int listener = -1;
    quint16 port = 0;
    std::vector<std::unique_ptr<QTcpSocket>> filling;
};

} // namespace

// An attempt released while still connecting is aborted with it: nothing of it outlives its socket control.
TEST(Unanswered, AnAttemptReleasedWhileConnectingEndsAtOnce)
{
    FullListener full;
    for (const bool byLastHolder : {false, true}) {
        SCOPED_TRACE(byLastHolder ? "released by its last holder" : "closed");
        platform::WinsockPtr client = platform::Winsock::create();
        client->Connect(QStringLiteral("127.0.0.1"), full.port);
        const QPointer<QTcpSocket> attempt = client->findChild<QTcpSocket*>();
        ASSERT_TRUE(attempt);
        ASSERT_EQ(attempt->state(), QAbstractSocket::ConnectingState);
        if (byLastHolder)
            client.reset();
        else
            client->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(attempt);
    }
}

// A listener whose queue is full answers no new attempt: the attempt ends as a time-out, not after minutes.
TEST(Unanswered, AnAttemptNothingAnswersEndsAs10060)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const quint16 port = ntohs(address.sin_port);
    // Fill the queue that nothing takes from.
    std::vector<std::unique_ptr<QTcpSocket>> filling;
    for (int i = 0; i < 8; ++i) {
        filling.push_back(std::make_unique<QTcpSocket>());
        filling.back()->connectToHost(QStringLiteral("127.0.0.1"), port);
        if (!filling.back()->waitForConnected(500))
            break;
    }

    platform::WinsockPtr client = platform::Winsock::create();
    client->setConnectTimeout(300);
    std::vector<qint32> errors;
    QObject::connect(client.get(), &platform::Winsock::ErrorEvent,
                     [&](qint32 number, const QString&) { errors.push_back(number); });
    bool connected = false;
    QObject::connect(client.get(), &platform::Winsock::ConnectEvent, [&] { connected = true; });
    client->Connect(QStringLiteral("127.0.0.1"), port);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !errors.empty(); }, 20000));
    EXPECT_EQ(errors, std::vector<qint32>{platform::sckErr::TimedOut});
    EXPECT_EQ(client->State(), platform::sck::Error);
    EXPECT_FALSE(connected);
    EXPECT_EQ(platform::Winsock::create()->ConnectTimeout(), 20000); // unanswered for about 20 s in use
    ::close(listener);
}
