// The server's protocol object: what it sends and returns, what it tells the operator, what it traces, and
// what every kind of received text yields on the way the main window handles an arrival.
#include "server/shell/clsServerProtocol.h"

#include "common/Protocol.h"
#include "common/clsError.h"
#include "platform/net/PortMapping.h"
#include "platform/net/WinsockArray.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Regional.h"
#include "platform/runtime/Text.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/ThreadTime.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <time.h>

using namespace marlbeck;
using platform::Date;
using platform::Winsock;
using platform::WinsockPtr;
namespace Protocol = common::Protocol;
namespace sck = platform::sck;

namespace {

constexpr quint16 kServerPort = 3114;

// Loopback answers at once; the margin is for a machine that the tests running beside load heavily.
bool waitFor(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 20000);
}

using testing_support::eightfoldGrowth;
using testing_support::ProportionalGrowth;

struct Identification {
    QString name, ip;
    bool operator==(const Identification&) const = default;
};

// The program around the protocol object: error log, prompts and clock of a test, the server's trace mode.
class ProtocolTest : public ::testing::Test {
protected:
    testing_support::ProgramFolder folder;
    testing_support::ScriptedPrompts prompts;
    testing_support::FakeClock clock{Date::fromDate(2026, 12, 12, 10, 5, 0)};
    clsServerProtocol ClientSide;
    QStringList chats;
    QList<Identification> identifications;

    void SetUp() override
    {
        platform::Regional::setCurrent(platform::Regional::enUS());
        common::ReleaseErrorHandler();
        common::ErrorHandler().setErrorPath(folder.file("Data/Error.log"));
        common::ErrorHandler().setTraceMode(common::LogOnly);
        QObject::connect(&ClientSide, &clsServerProtocol::MachineInfoArrival,
                         [this](const QString& name, const QString& ip) {
                             identifications << Identification{name, ip};
                         });
    }
    void TearDown() override
    {
        ReleaseProtocolSender();
        common::ReleaseErrorHandler();
        common::setErrorLogPathValue(QString());
    }

    QStringList logLines() const
    {
        return platform::fromAnsi(folder.read("Data/Error.log")).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    // One read as the main window handles it: cut into its messages, chat shown, framed text parsed.
    void arrive(const QString& read)
    {
        for (const QString& part : Protocol::SplitReceivedFromWorkstation(read)) {
            if (ClientSide.IsMessage(part))
                chats << part;
            else
                ClientSide.DetectSignal(part, true);
        }
    }
};

// A server listening on its port (mapped to a free one) with the main window's connection handling, and
// workstations that connect to it and keep every message that reaches them.
class LoopbackTest : public ProtocolTest {
protected:
    platform::PortMapping mapping;
    platform::WinsockArray tcpServer;
    qint32 ActiveSocket = 0;

    struct Workstation {
        WinsockPtr tcpClient = Winsock::create();
        QStringList messages;
        QByteArray bytes;
    };

    void SetUp() override
    {
        ProtocolTest::SetUp();
        QObject::connect(&tcpServer, &platform::WinsockArray::ConnectionRequest,
                         [this](qint32 Index, qint32 requestID) {
                             if (Index != 0)
                                 return;
                             ++ActiveSocket;
                             tcpServer.Load(ActiveSocket);
                             tcpServer(ActiveSocket)->setLocalPort(0);
                             tcpServer(ActiveSocket)->Accept(requestID);
                             ClientSide.DemandMachineIdentity(tcpServer(ActiveSocket));
                         });
        QObject::connect(&tcpServer, &platform::WinsockArray::DataArrival,
                         [this](qint32 Index, qint32) { arrive(tcpServer(Index)->GetData()); });
        tcpServer(0)->setLocalPort(kServerPort);
        tcpServer(0)->Listen();
    }

    // Connects a workstation and waits until the server has asked it for its identity.
    std::unique_ptr<Workstation> connectWorkstation()
    {
        auto w = std::make_unique<Workstation>();
        Workstation* p = w.get();
        QObject::connect(p->tcpClient.get(), &Winsock::DataArrival, [p](qint32) {
            const QByteArray bytes = p->tcpClient->GetBytes();
            p->bytes += bytes;
            p->messages += Protocol::SplitReceived(platform::fromAnsi(bytes));
        });
        const qint32 expected = ActiveSocket + 1;
        p->tcpClient->Connect(QStringLiteral("127.0.0.1"), kServerPort);
        EXPECT_TRUE(waitFor([&] { return tcpServer.Exists(expected) && p->messages.size() == 1; }));
        EXPECT_EQ(p->messages.value(0), "~#|(MachineIdentity)|#~");
        p->messages.clear();
        p->bytes.clear();
        return w;
    }
};

} // namespace

TEST_F(ProtocolTest, HandedNoConnectionTheOperatorIsToldToActByHand)
{
    const struct {
        std::function<bool()> call;
        const char* secondLine;
        int icon;
    } rows[] = {
        {[&] { return ClientSide.Locking(nullptr); }, "You must lock PC manually.", platform::Msg::Information},
        {[&] { return ClientSide.Unlocking(nullptr); }, "You must unlock PC manually.", platform::Msg::Information},
        {[&] { return ClientSide.ShutDown(sdLogOff, nullptr); }, "You must shutdown manually.",
         platform::Msg::Exclamation},
        {[&] { return ClientSide.ShutDown(sdForce, nullptr); }, "You must shutdown manually.",
         platform::Msg::Exclamation},
        {[&] { return ClientSide.ShutDown(5, nullptr); }, "You must shutdown manually.", platform::Msg::Exclamation},
    };
    for (const auto& row : rows) {
        prompts.clear();
        EXPECT_FALSE(row.call());
        ASSERT_EQ(prompts.messages().size(), 1);
        const auto box = prompts.messages().first();
        EXPECT_EQ(box.prompt, QString("PC is NOT currently connected to Server.\r\n") + row.secondLine);
        EXPECT_EQ(box.title, "Network");
        EXPECT_EQ(box.style, platform::Msg::OKOnly | row.icon);
    }
    EXPECT_EQ(ClientSide.ActiveWinsock(), nullptr);
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(ProtocolTest, SendsThatNameNoConnectionBeforeAnyWasStoredAreTraced)
{
    EXPECT_EQ(ClientSide.SendStatus(2, clock.now(), Date(), "M001"), "");
    ClientSide.DemandMachineIdentity();
    ClientSide.DemandReconnect(0);
    ClientSide.OpenApp(0);
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 4);
    // The runtime's own errors carry the program's name as their source.
    EXPECT_TRUE(lines[0].contains("\t91\t"));
    EXPECT_TRUE(lines[0].endsWith("\tclsServerProtocol.SendStatus(Status,StartTime,EndTime,MemberCode,objActiveWinsock)"
                                  "\tObject variable or With block variable not set"))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains("\tclsServerProtocol.DemandMachineIdentity(objActiveWinsock)\t"));
    EXPECT_TRUE(lines[2].contains("\tclsServerProtocol.DemandReconnect(Wait,objActiveWinsock)\t"));
    EXPECT_TRUE(lines[3].contains("\tclsServerProtocol.OpenApp(Application)\t"));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

// What each received text yields when the main window hands it over, read by read.
TEST_F(ProtocolTest, ReceivedTextsYieldChatIdentificationsOrALogLine)
{
    const QString info = "~#(MachineInfo)|PC-07|192.168.1.17|#~";
    const struct {
        QString read;
        QStringList chat;
        QList<Identification> identified;
        int logLines;
    } rows[] = {
        {info, {}, {{"PC-07", "192.168.1.17"}}, 0},
        {"Can I have a coffee?\r\nThanks", {"Can I have a coffee?\r\nThanks"}, {}, 0},
        // A chat text and the identification sent right after it, joined by the stream.
        {"Can I pay?" + info, {"Can I pay?"}, {{"PC-07", "192.168.1.17"}}, 0},
        {info + "~#(MachineInfo)|pc-08|192.168.1.18|#~", {}, {{"PC-07", "192.168.1.17"}, {"PC-08", "192.168.1.18"}}, 0},
        {"hi" + info + info, {"hi"}, {{"PC-07", "192.168.1.17"}, {"PC-07", "192.168.1.17"}}, 0},
        // Lower-case names are reported in upper case; the address as it came.
        {"~#(MachineInfo)|caf\u00e9-pc3|10.0.0.3|#~", {}, {{"CAF\u00c9-PC3", "10.0.0.3"}}, 0},
        {"~#(MachineInfo)|||#~", {}, {{"", ""}}, 0},
        {"~#(MachineInfo)|PC1|10.0.0.1|extra|#~", {}, {{"PC1", "10.0.0.1"}}, 0},
        // Other names are ignored without a trace, the identity request with its leading bar included.
        {"~#|(MachineIdentity)|#~", {}, {}, 0},
        {"~#(CurrentInfo)|2|12/12/2026 10:05:00 AM|12:00:00 AM|M001|#~", {}, {}, 0},
        {"~#(machineinfo)|PC1|10.0.0.1|#~", {}, {}, 0},
        {"~#MachineInfo)|PC1|10.0.0.1|#~", {}, {}, 0}, // without "(" the name is all before ")"
        // Framed texts that cannot be parsed leave one line in the error log.
        {"~#(MachineInfo)|PC1|#~", {}, {}, 1},
        {"~#(MachineInfo)PC1 10.0.0.1#~", {}, {}, 1},
        {"~#(MachineInfo|PC1|10.0.0.1|#~", {}, {}, 1},
        {"~#)MachineInfo(|PC1|10.0.0.1|#~", {}, {}, 1},
        {"~#lock#~", {}, {}, 1},
        {"~#~", {}, {}, 1},
        {"~#lock#~~#unlock#~", {}, {}, 2},
        // Not framed: chat, also when it looks like protocol.
        {"~#(MachineInfo)|PC1|10.0.0.1|", {"~#(MachineInfo)|PC1|10.0.0.1|"}, {}, 0},
        {"a#~~#b", {"a#~~#b"}, {}, 0},
        {"~#unlock#~hello", {"~#unlock#~hello"}, {}, 0},
    };
    for (const auto& row : rows) {
        chats.clear();
        identifications.clear();
        const qsizetype before = logLines().size();
        arrive(row.read);
        EXPECT_EQ(chats, row.chat) << row.read.toStdString();
        EXPECT_EQ(identifications, row.identified) << row.read.toStdString();
        EXPECT_EQ(logLines().size() - before, row.logLines) << row.read.toStdString();
    }
    EXPECT_TRUE(logLines().first().endsWith(
        "\tclsServerProtocol.DetectSignal(lpBuffer,Execute)\tInvalid procedure call or argument"));
}

TEST_F(ProtocolTest, AFailedParseKeepsTheLastIdentificationAndRaisesNothing)
{
    EXPECT_EQ(ClientSide.DetectSignal("~#(MachineInfo)|pc1|10.0.0.1|#~", true), "");
    EXPECT_EQ(ClientSide.MachineName(), "PC1");
    EXPECT_EQ(ClientSide.MachineIP(), "10.0.0.1");
    identifications.clear();
    ClientSide.DetectSignal("~#(MachineInfo)|PC2|#~", true);
    ClientSide.DetectSignal("~#(MachineInfo)|PC3|" + QString(40000, 'x') + "|#~", true); // bar beyond 32,767
    EXPECT_EQ(ClientSide.MachineName(), "PC1");
    EXPECT_EQ(ClientSide.MachineIP(), "10.0.0.1");
    EXPECT_TRUE(identifications.isEmpty());
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].endsWith("\tclsServerProtocol.DetectSignal(lpBuffer,Execute)\tOverflow"));
    EXPECT_TRUE(ClientSide.IsMessage(""));
    EXPECT_FALSE(ClientSide.IsMessage("~#~"));
}

// Bad reads hold the window thread in proportion to their size, never the square of it, and an identification
// among them is still found.
TEST_F(ProtocolTest, BadReadsHoldTheWindowThreadInProportionToTheirSize)
{
    auto binary = [](int size) {
        QByteArray bytes(size, '\0');
        quint32 seed = 11;
        for (char& b : bytes) {
            seed = seed * 1103515245u + 12345u;
            b = char(seed >> 24);
        }
        return bytes;
    };
    auto bars = [](int size) {
        QByteArray text = "~#(MachineInfo)|pc-bars|10.0.0.9";
        for (int i = 0; i < size / 2; ++i)
            text += "|f";
        return text + "|#~";
    };
    const struct {
        std::function<QByteArray(int)> wire;
        int identified;
    } rows[] = {
        {binary, 0},
        {[](int size) { return QByteArray(size, 'a'); }, 0},
        {[](int size) { return "~#" + QByteArray(size, 'a') + "#~"; }, 0},
        {[&](int size) { return binary(size) + "~#(MachineInfo)|PC1|10.0.0.1|#~"; }, 1},
        {bars, 1},
    };
    constexpr int Size = 128 * 1024;
    for (const auto& row : rows) {
        SCOPED_TRACE(&row - rows);
        const QByteArray wires[] = {row.wire(Size), row.wire(8 * Size)};
        // GetData's decoding included.
        // The chats shown are let go, as the window lets them go: kept, every run would take fresh memory.
        EXPECT_LT(eightfoldGrowth([&](int scale) {
                      chats.clear();
                      arrive(platform::fromAnsi(wires[scale == 1 ? 0 : 1]));
                  }),
                  ProportionalGrowth);
        identifications.clear();
        arrive(platform::fromAnsi(wires[1]));
        EXPECT_EQ(identifications.size(), row.identified);
    }
    EXPECT_EQ(ClientSide.MachineName(), "PC-BARS");
    EXPECT_EQ(ClientSide.MachineIP(), "10.0.0.9");
}

TEST_F(ProtocolTest, ProtocolSenderIsOneInstanceForTheRun)
{
    clsServerProtocol& sender = ProtocolSender();
    EXPECT_EQ(&ProtocolSender(), &sender);
    const WinsockPtr socket = Winsock::create();
    sender.setActiveWinsock(socket);
    ReleaseProtocolSender();
    EXPECT_EQ(ProtocolSender().ActiveWinsock(), nullptr); // the reset gives a fresh object
}

TEST_F(LoopbackTest, EveryServerMessageArrivesAsSent)
{
    auto pc = connectWorkstation();
    const WinsockPtr connection = tcpServer(1);
    clsServerProtocol& sender = ProtocolSender();
    EXPECT_TRUE(sender.Locking(connection));
    EXPECT_TRUE(sender.Unlocking(connection));
    EXPECT_TRUE(sender.ShutDown(sdLogOff, connection));
    EXPECT_TRUE(sender.ShutDown(sdShutDown, connection));
    EXPECT_TRUE(sender.ShutDown(sdRestart, connection));
    EXPECT_TRUE(sender.ShutDown(sdForce, connection));
    EXPECT_TRUE(sender.ShutDown(5, connection)); // sends nothing, still True
    EXPECT_EQ(sender.SendStatus(3, clock.now(), Date(), ""),
              "~#(CurrentInfo)|3|12/12/2026 10:05:00 AM|12:00:00 AM||#~");
    sender.DemandReconnect(0);
    sender.DemandMachineIdentity();
    sender.OpenApp(0);
    const QStringList expected = {"~#lock#~",
                                  "~#unlock#~",
                                  "~#logoff#~",
                                  "~#shutdown#~",
                                  "~#restart#~",
                                  "~#force#~",
                                  "~#(CurrentInfo)|3|12/12/2026 10:05:00 AM|12:00:00 AM||#~",
                                  "~#(Reconnect)|0|#~",
                                  "~#|(MachineIdentity)|#~",
                                  "~#open_notepad#~"};
    ASSERT_TRUE(waitFor([&] { return pc->messages.size() >= expected.size(); }));
    EXPECT_EQ(pc->messages, expected);
    EXPECT_EQ(pc->bytes, expected.join(QString()).toLatin1()); // nothing added, nothing lost
    EXPECT_TRUE(logLines().isEmpty());
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(LoopbackTest, TheUnlockAndTheStatusASecondLaterArriveAsTwoMessages)
{
    auto pc = connectWorkstation();
    // The opening of a session: unlock, let pending events run, wait one second, then the status on the
    // connection the unlock used.
    ASSERT_TRUE(ProtocolSender().Unlocking(tcpServer(1)));
    platform::Clock::current().doEvents();
    platform::Clock::current().sleep(1000);
    const QString status = ProtocolSender().SendStatus(2, clock.now(), Date(), "M001");
    EXPECT_EQ(status, "~#(CurrentInfo)|2|12/12/2026 10:05:01 AM|12:00:00 AM|M001|#~");
    EXPECT_EQ(clock.sleeps(), 1);
    ASSERT_TRUE(waitFor([&] { return pc->messages.size() >= 2; }));
    EXPECT_EQ(pc->messages, (QStringList{"~#unlock#~", status}));
}

TEST_F(LoopbackTest, ChatAndTheIdentificationAfterItAreBothHandled)
{
    auto pc = connectWorkstation();
    pc->tcpClient->SendData(QStringLiteral("Printer is out of paper"));
    pc->tcpClient->SendData(QStringLiteral("~#(MachineInfo)|pc-07|127.0.0.1|#~"));
    ASSERT_TRUE(waitFor([&] { return !identifications.isEmpty(); }));
    EXPECT_EQ(chats, QStringList{"Printer is out of paper"});
    EXPECT_EQ(identifications, (QList<Identification>{{"PC-07", "127.0.0.1"}}));
}

TEST_F(LoopbackTest, ASendOnAClosedConnectionFailsWith40006AndIsTraced)
{
    auto pc = connectWorkstation();
    const WinsockPtr connection = tcpServer(1);
    pc->tcpClient->Close();
    ASSERT_TRUE(waitFor([&] { return connection->State() == sck::Closing; }));

    clsServerProtocol& sender = ProtocolSender();
    EXPECT_FALSE(sender.Locking(connection));
    EXPECT_FALSE(sender.Unlocking(connection));
    EXPECT_TRUE(sender.ShutDown(sdShutDown, connection)); // True whenever a connection was handed
    EXPECT_EQ(sender.SendStatus(2, clock.now(), Date(), "M001"), "");
    sender.DemandReconnect(0);
    sender.OpenApp(0);
    const QStringList procedures = {"Locking(objActiveWinsock)",
                                    "Unlocking(objActiveWinsock)",
                                    "ShutDown(ShutDownMode,objActiveWinsock)",
                                    "SendStatus(Status,StartTime,EndTime,MemberCode,objActiveWinsock)",
                                    "DemandReconnect(Wait,objActiveWinsock)",
                                    "OpenApp(Application)"};
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), procedures.size());
    for (int i = 0; i < procedures.size(); ++i)
        EXPECT_TRUE(lines[i].endsWith("\t40006\tWinsock\tclsServerProtocol." + procedures[i] +
                                      "\tWrong protocol or connection state for the requested transaction or request"))
            << lines[i].toStdString();
    EXPECT_TRUE(prompts.messages().isEmpty()); // no "Network" message for a connection that was handed

    // Where the trace mode shows a warning, that is the only box: still no "Network" message.
    common::ErrorHandler().setTraceMode(common::LogAndShow);
    tcpServer(1)->Close();
    EXPECT_FALSE(sender.Locking(connection));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first().title, "Error");
    EXPECT_TRUE(prompts.messages().first().prompt.startsWith("Error No : 40006\r\n"));
}

TEST_F(LoopbackTest, TheRememberedConnectionServesTheSendsThatNameNone)
{
    auto a = connectWorkstation();
    auto b = connectWorkstation();
    clsServerProtocol& sender = ProtocolSender();
    ASSERT_TRUE(sender.Locking(tcpServer(1)));
    sender.OpenApp(0);                // to A, whose connection the lock used
    sender.ShutDown(7, tcpServer(2)); // sends nothing, but B is remembered now
    sender.DemandMachineIdentity();
    sender.OpenApp(0);
    EXPECT_EQ(sender.ActiveWinsock(), tcpServer(2));
    ASSERT_TRUE(waitFor([&] { return a->messages.size() == 2 && b->messages.size() == 2; }));
    EXPECT_EQ(a->messages, (QStringList{"~#lock#~", "~#open_notepad#~"}));
    EXPECT_EQ(b->messages, (QStringList{"~#|(MachineIdentity)|#~", "~#open_notepad#~"}));
    // The main window's own object remembers the newest accepted connection.
    EXPECT_EQ(ClientSide.ActiveWinsock(), tcpServer(2));
}

TEST_F(LoopbackTest, AConnectionKeptAfterItsElementIsUnloadedFailsLikeAClosedOne)
{
    auto pc = connectWorkstation();
    const WinsockPtr kept = tcpServer(1); // as a workstation record keeps it
    ProtocolSender().DemandReconnect(0, kept);
    kept->Close();
    tcpServer.Unload(1);
    EXPECT_FALSE(ProtocolSender().Locking(kept));
    ASSERT_EQ(logLines().size(), 1);
    EXPECT_TRUE(logLines().first().contains("\t40006\t"));
    ASSERT_TRUE(waitFor([&] { return !pc->messages.isEmpty(); }));
    EXPECT_EQ(pc->messages, QStringList{"~#(Reconnect)|0|#~"});
}

TEST_F(ProtocolTest, AnIdentificationParsedWhileAnEarlierOneIsHandledLeavesTheEarlierOnesValues)
{
    // The main window's handler lets events run (a message box, a window's load): another workstation's
    // identification parsed meanwhile must not change the name and address the handler was raised with.
    QList<Identification> seenAfterNested;
    bool nested = false;
    QObject::connect(&ClientSide, &clsServerProtocol::MachineInfoArrival, [&](const QString& name, const QString& ip) {
        if (nested)
            return;
        nested = true;
        ClientSide.DetectSignal("~#(MachineInfo)|pc2|10.0.0.2|#~", true);
        seenAfterNested << Identification{name, ip};
    });
    ClientSide.DetectSignal("~#(MachineInfo)|pc1|10.0.0.1|#~", true);
    ASSERT_EQ(seenAfterNested.size(), 1);
    EXPECT_EQ(seenAfterNested[0], (Identification{"PC1", "10.0.0.1"}));
    EXPECT_EQ(ClientSide.MachineName(), "PC2");
}
