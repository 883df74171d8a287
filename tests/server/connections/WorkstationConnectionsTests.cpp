// The connection table on its own, without any window: real sockets on a free port, simulated workstations over
// loopback, the workstation table and records of a fresh data folder. This executable links the server's logic
// only, so the table cannot reach a window.
#include "server/connections/WorkstationConnections.h"

#include "common/Protocol.h"
#include "common/clsError.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/ProgramWide.h"
#include "server/monitor/WorkstationLock.h"
#include "server/monitor/clsPCs.h"
#include "server/monitor/clsWorkstation.h"
#include "server/shell/clsServerProtocol.h"
#include "tests/support/NestingClock.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/server/DataFolder.h"
#include "tools/wsim/Workstation.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace marlbeck;
using platform::WinsockPtr;
namespace sck = platform::sck;

namespace {

class ConnectionTable : public ::testing::Test {
protected:
    testing_support::DataFolder folder;
    testing_support::ScriptedPrompts prompts;
    std::unique_ptr<WorkstationConnections> table;
    std::vector<std::unique_ptr<wsim::Workstation>> stations;
    // What the table raised, in order: "request", "chat <text> @<element>", "id <name> <address> @<element> known".
    QStringList raised;
    int identifications = 0;

    void SetUp() override
    {
        common::ErrorHandler().setTraceMode(common::LogOnly);
        table = std::make_unique<WorkstationConnections>();
        QObject::connect(table.get(), &WorkstationConnections::ConnectionRequest, [this] { raised << "request"; });
        QObject::connect(table.get(), &WorkstationConnections::ChatArrival,
                         [this](const QString& text, const WinsockPtr& connection) {
                             raised << QStringLiteral("chat %1 @%2").arg(text).arg(connection->Index());
                         });
        QObject::connect(table.get(), &WorkstationConnections::MachineInfoArrival,
                         [this](const QString& name, const QString& ip, const WinsockPtr& connection, bool known) {
                             ++identifications;
                             raised << QStringLiteral("id %1 %2 @%3 %4")
                                           .arg(name, ip)
                                           .arg(connection->Index())
                                           .arg(known ? "known" : "unknown");
                         });
    }
    void TearDown() override
    {
        stations.clear();
        table.reset();
        platform::ProgramWide::releaseAll();
    }

    void addWorkstation(int id, const QString& caption, const QString& machineName)
    {
        folder.exec("INSERT INTO [SETTING Workstation] ([ID],[Caption],[MachineName],[MachineIP],[Policy]) "
                    "VALUES (?,?,?,'10.0.0.1','Default')",
                    {qint16(id), caption, machineName});
    }

    // Listens on a port the system chooses: never the program's own.
    void listen()
    {
        table->Listen(0);
        ASSERT_NE(table->Port(), 0);
    }

    wsim::Workstation& connectStation(const QString& name, const QString& ip = QStringLiteral("10.0.0.1"))
    {
        stations.push_back(std::make_unique<wsim::Workstation>(name, ip));
        stations.back()->connectTo(QStringLiteral("127.0.0.1"), table->Port());
        return *stations.back();
    }

    // Handles events until the condition holds, waking at each event rather than at a poll's pace, so that a
    // thousand rounds of connecting cost what the sockets take.
    static bool waitFor(const std::function<bool()>& condition)
    {
        const QDeadlineTimer deadline(20000);
        QTimer wake;
        wake.start(50);
        while (!condition()) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        return true;
    }
    bool identified(int count) const
    {
        return waitFor([&] { return identifications >= count; });
    }

    WinsockPtr element(qint32 index) const { return (*table->tcpServer)(index); }
    std::shared_ptr<clsPC> record(int n) const { return PCs().Item(n); }
    QString errorLog() const { return QString::fromLatin1(folder.read("Data/Error.log")); }
};

TEST_F(ConnectionTable, ConnectsIdentifiesAndBindsEveryRecordOfTheMachine)
{
    addWorkstation(1, "PC-01", "pc-one");
    addWorkstation(2, "PC-02", "PC-One"); // a second record of the same machine, stored in another case
    addWorkstation(3, "PC-03", "PC-TWO");
    listen();
    EXPECT_EQ(table->ActiveSocket(), 0);
    EXPECT_EQ(element(0)->State(), sck::Listening);

    // It identifies itself on connecting and once more when asked.
    wsim::Workstation& one = connectStation("Pc-One");
    ASSERT_TRUE(identified(2));
    EXPECT_EQ(one.identityRequests(), 1);
    EXPECT_EQ(table->ActiveSocket(), 1);
    EXPECT_EQ(table->LastSenderIndex(), 1);
    EXPECT_EQ(table->ClientSide()->ActiveWinsock(), element(1)); // the newest connection is the remembered one
    EXPECT_EQ(element(1)->Tag(), "PC-ONE");
    EXPECT_EQ(record(1)->ActiveWinsock(), element(1));
    EXPECT_EQ(record(2)->ActiveWinsock(), element(1));
    EXPECT_EQ(record(3)->ActiveWinsock(), nullptr);

    // A machine the table does not have is accepted, asked and tagged, and binds nothing.
    connectStation("stranger", "10.9.9.9");
    ASSERT_TRUE(identified(4));
    EXPECT_EQ(table->ActiveSocket(), 2);
    EXPECT_EQ(element(2)->Tag(), "STRANGER");
    EXPECT_EQ(record(3)->ActiveWinsock(), nullptr);
    EXPECT_TRUE(table->Tagged("pc-One"));
    EXPECT_FALSE(table->Tagged("PC-TWO"));
    EXPECT_EQ(raised, (QStringList{"request", "id PC-ONE 10.0.0.1 @1 known", "id PC-ONE 10.0.0.1 @1 known", "request",
                                   "id STRANGER 10.9.9.9 @2 unknown", "id STRANGER 10.9.9.9 @2 unknown"}));
    EXPECT_EQ(errorLog(), QString());
}

// A workstation that comes back on a new connection under a session that ran on meanwhile gets its screen and its
// status back once; the repeated identification on the same connection sends nothing more. A closed connection
// stays loaded and keeps its records until the machine identifies itself again.
TEST_F(ConnectionTable, ASecondIdentificationOfTheSameMachine)
{
    addWorkstation(1, "PC-01", "ALPHA");
    listen();
    record(1)->setStatus(pcInUseMember);
    record(1)->setMemberCode("M001");
    record(1)->setLocked(false); // as its opening left it

    wsim::Workstation& alpha = connectStation("ALPHA");
    ASSERT_TRUE(identified(2));
    ASSERT_TRUE(waitFor([&] { return alpha.statuses().size() == 1; }));
    EXPECT_EQ(alpha.commands(), QStringList{"unlock"});
    EXPECT_EQ(alpha.statuses().first().memberCode, "M001");

    alpha.close();
    ASSERT_TRUE(waitFor([&] { return element(1)->State() == sck::Closed; }));
    EXPECT_TRUE(table->tcpServer->Exists(1));
    EXPECT_EQ(record(1)->ActiveWinsock(), element(1));

    alpha.clearReceived();
    alpha.connectTo(QStringLiteral("127.0.0.1"), table->Port());
    ASSERT_TRUE(identified(4));
    ASSERT_TRUE(waitFor([&] { return alpha.statuses().size() == 1; }));
    EXPECT_EQ(alpha.commands(), QStringList{"unlock"});
    EXPECT_EQ(table->ActiveSocket(), 2);
    EXPECT_EQ(record(1)->ActiveWinsock(), element(2));
    EXPECT_EQ(element(1)->State(), sck::Closed);

    // Asked again on the same connection: bound as it was, nothing handed back twice.
    table->ClientSide()->DemandMachineIdentity(element(2));
    ASSERT_TRUE(identified(5));
    EXPECT_EQ(alpha.commands(), QStringList{"unlock"});
    EXPECT_EQ(alpha.statuses().size(), 1);
}

// A second machine under the name of a workstation whose client is still connected: not bound, not handed the running
// session (no unlock, no status) but locked, and written to the error log. So is a third while the first is still
// there, after the second went. The workstation PCB that comes at the same time gets its session back, a second later:
// what the duplicates would have been sent by then has come.
TEST_F(ConnectionTable, ASecondLiveMachineUnderOneNameIsNotHandedTheRunningSession)
{
    addWorkstation(1, "PC01", "PCA");
    addWorkstation(2, "PC02", "PCB");
    listen();
    for (const int n : {1, 2}) {
        record(n)->setStatus(pcInUseNonMember);
        record(n)->setLocked(false);
    }
    wsim::Workstation& first = connectStation("PCA");
    ASSERT_TRUE(identified(2));
    ASSERT_TRUE(waitFor([&] { return first.statuses().size() == 1; }));
    EXPECT_EQ(first.commands(), QStringList{"unlock"});

    for (const int duplicate : {2, 3}) {
        SCOPED_TRACE(duplicate);
        const int before = identifications;
        wsim::Workstation& second = connectStation("PCA", QStringLiteral("10.0.0.%1").arg(duplicate));
        ASSERT_TRUE(identified(before + 2));
        wsim::Workstation& pcb = connectStation("PCB");
        ASSERT_TRUE(waitFor([&] { return pcb.statuses().size() == 1; }));
        EXPECT_EQ(pcb.commands(), QStringList{"unlock"});
        EXPECT_EQ(second.commands(), QStringList{"lock"}) << second.received().join(' ').toStdString();
        EXPECT_TRUE(second.statuses().isEmpty());
        // The workstation stays with the machine that holds its session.
        EXPECT_EQ(record(1)->ActiveWinsock(), element(1));
        EXPECT_EQ(errorLog().count("PCA at 10.0.0."), duplicate - 1) << errorLog().toStdString();
        second.close();
        pcb.close();
        ASSERT_TRUE(waitFor([&] { return element(table->ActiveSocket())->State() == sck::Closed; }));
    }
    EXPECT_EQ(first.commands(), QStringList{"unlock"});
    EXPECT_EQ(first.statuses().size(), 1);

    // The workstation's own client coming back after the duplicate went: its session is handed back.
    first.close();
    ASSERT_TRUE(waitFor([&] { return element(1)->State() == sck::Closed; }));
    first.clearReceived();
    first.connectTo(QStringLiteral("127.0.0.1"), table->Port());
    ASSERT_TRUE(waitFor([&] { return first.statuses().size() == 1; }));
    EXPECT_EQ(first.commands(), QStringList{"unlock"});
    EXPECT_TRUE(errorLog().trimmed().endsWith(
        "PCA at 10.0.0.3 identified itself while the machine at 10.0.0.1 holds the workstation of that name: its "
        "commands go to the machine at 10.0.0.1, and this one is locked."))
        << errorLog().toStdString();
}

// While the machine that holds PC01's session is connected, the operator's Lock and Unlock reach it and a second
// machine under its name gets only the lock it was sent when it came, and is told of once however often it identifies
// itself. The holder going, a second machine still there is asked who it is and takes the workstation with the lock
// state the operator chose, and the hand-over is told; the first back is locked and told of as the second.
TEST_F(ConnectionTable, TheMachineThatHoldsTheSessionKeepsTheWorkstationWhileItIsConnected)
{
    addWorkstation(1, "PC01", "PCA");
    listen();
    record(1)->setStatus(pcInUseNonMember);
    record(1)->setLocked(false);
    QStringList told, handed;
    QObject::connect(table.get(), &WorkstationConnections::NameUsedTwice,
                     [&](const QString& name, const QString& ip, const QString& holder) {
                         told << name + ' ' + ip + " while " + holder;
                     });
    QObject::connect(table.get(), &WorkstationConnections::HandedOver,
                     [&](const QString& name, const QString& from, const QString& to) {
                         handed << name + ' ' + from + " to " + to;
                     });
    const auto lock = [&](bool locked) { ASSERT_TRUE(CommandLock(*record(1), locked)); };

    wsim::Workstation& genuine = connectStation("PCA");
    ASSERT_TRUE(waitFor([&] { return genuine.statuses().size() == 1; }));
    wsim::Workstation& second = connectStation("PCA", "10.0.0.2");
    ASSERT_TRUE(identified(4));
    // It identifies itself again after its chat, in the same write.
    second.sendChatJoined("hello");
    ASSERT_TRUE(waitFor([&] {
        return raised.contains("id PCA 10.0.0.2 @2 known") && raised.last() != "chat hello @2" &&
               raised.contains("chat hello @2");
    }));
    genuine.clearReceived();
    for (const bool locked : {true, false, true}) {
        lock(locked);
        ASSERT_TRUE(waitFor([&] { return !genuine.commands().isEmpty(); }));
        EXPECT_EQ(genuine.commands(), QStringList{locked ? "lock" : "unlock"});
        genuine.clearReceived();
    }
    EXPECT_EQ(record(1)->ActiveWinsock(), element(1));
    EXPECT_EQ(second.commands(), QStringList{"lock"}) << second.received().join(' ').toStdString();
    EXPECT_EQ(told, QStringList{"PCA 10.0.0.2 while 10.0.0.1"});
    EXPECT_EQ(errorLog().count("PCA at 10.0.0.2"), 1) << errorLog().toStdString();

    // The second one goes: the workstation is the genuine one's as before.
    second.close();
    ASSERT_TRUE(waitFor([&] { return element(2)->State() == sck::Closed; }));
    lock(false);
    ASSERT_TRUE(waitFor([&] { return genuine.commands() == QStringList{"unlock"}; }));

    // A third comes under the name, and the genuine one goes: the third is asked, bound and, as the operator left the
    // workstation unlocked, unlocked into the session with its status; the operator's Lock then reaches it.
    wsim::Workstation& third = connectStation("PCA", "10.0.0.3");
    ASSERT_TRUE(waitFor([&] { return raised.count("id PCA 10.0.0.3 @3 known") == 2; }));
    EXPECT_EQ(told.size(), 2);
    EXPECT_EQ(third.commands(), QStringList{"lock"});
    EXPECT_TRUE(handed.isEmpty());
    genuine.close();
    ASSERT_TRUE(waitFor([&] { return record(1)->ActiveWinsock() == element(3); }));
    EXPECT_EQ(third.identityRequests(), 2);
    EXPECT_EQ(raised.count("id PCA 10.0.0.3 @3 known"), 3);
    EXPECT_EQ(handed, QStringList{"PCA 10.0.0.1 to 10.0.0.3"});
    EXPECT_TRUE(errorLog().trimmed().endsWith("The workstation of PCA went over from the machine at 10.0.0.1, no "
                                              "longer connected, to the machine at 10.0.0.3: its commands go there "
                                              "now."))
        << errorLog().toStdString();
    ASSERT_TRUE(waitFor([&] { return third.statuses().size() == 1; }));
    EXPECT_EQ(third.commands(), (QStringList{"lock", "unlock"}));
    lock(true);
    ASSERT_TRUE(waitFor([&] { return third.commands() == QStringList{"lock", "unlock", "lock"}; }));

    // The genuine one back: the third keeps the workstation, and the genuine one is locked and told of.
    lock(false);
    ASSERT_TRUE(waitFor([&] { return !third.locked(); }));
    wsim::Workstation& back = connectStation("PCA", "10.0.0.1");
    ASSERT_TRUE(waitFor([&] { return told.size() == 3 && back.commands() == QStringList{"lock"}; }));
    EXPECT_EQ(told, (QStringList{"PCA 10.0.0.2 while 10.0.0.1", "PCA 10.0.0.3 while 10.0.0.1",
                                 "PCA 10.0.0.1 while 10.0.0.3"}));
    EXPECT_EQ(handed.size(), 1);
    EXPECT_EQ(record(1)->ActiveWinsock(), element(3));
    EXPECT_FALSE(third.locked());
}

// Two machines under PC03's name while its session runs, the first holding it unlocked and the second locked: the
// detection asks both to reconnect, round after round. Whichever comes back first, the one that held the session
// holds it again, unlocked, and the other is sent a lock; never are both unlocked. The holder gone during a detection,
// the other takes the session once the wait for the holder is over, and the operator is told.
TEST_F(ConnectionTable, AutoDetectLeavesTheSessionWithItsMachineAndTheOtherLocked)
{
    addWorkstation(1, "PC03", "PC03");
    listen();
    record(1)->setStatus(pcInUseNonMember);
    record(1)->setLocked(false);
    wsim::Workstation& holder = connectStation("PC03", "10.0.0.1");
    ASSERT_TRUE(waitFor([&] { return holder.statuses().size() == 1 && !holder.locked(); }));
    wsim::Workstation& other = connectStation("PC03", "10.0.0.2");
    ASSERT_TRUE(identified(4));
    const wsim::UnlockedWatch watch{&holder, &other};
    QStringList told, handed;
    QObject::connect(
        table.get(), &WorkstationConnections::NameUsedTwice,
        [&](const QString& name, const QString& ip, const QString& at) { told << name + ' ' + ip + " while " + at; });
    QObject::connect(table.get(), &WorkstationConnections::HandedOver,
                     [&](const QString& name, const QString& from, const QString& to) {
                         handed << name + ' ' + from + " to " + to;
                     });
    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE(round);
        const int connections = holder.connections();
        const int before = identifications;
        // The first rounds have the other machine back first; the last ones leave the order to the sockets.
        holder.obeyReconnect = round > 2;
        table->RemoveAccepted();
        if (round <= 2) {
            ASSERT_TRUE(waitFor([&] { return identifications >= before + 2; }));
            holder.connectTo(QStringLiteral("127.0.0.1"), table->Port());
        }
        ASSERT_TRUE(waitFor([&] { return holder.connections() == connections + 1 && identifications >= before + 4; }));
        // Asked once more now: what the counter sent either before has come once both have answered.
        const int holderSent = holder.identificationsSent(), otherSent = other.identificationsSent();
        ASSERT_TRUE(table->DemandIdentityOf("PC03"));
        ASSERT_TRUE(waitFor([&] {
            return holder.identificationsSent() > holderSent && other.identificationsSent() > otherSent &&
                   identifications >= before + 6;
        }));
        EXPECT_FALSE(holder.locked()) << holder.received().join(' ').toStdString();
        EXPECT_TRUE(other.locked()) << other.received().join(' ').toStdString();
        EXPECT_EQ(record(1)->ActiveWinsock()->State(), sck::Connected);
        EXPECT_EQ(watch.most(), 1);
    }
    EXPECT_TRUE(handed.isEmpty());

    // The holder goes during a detection: the other waits, locked, until the wait for the holder is over.
    const int before = identifications;
    table->RemoveAccepted();
    holder.close();
    ASSERT_TRUE(waitFor([&] { return identifications >= before + 2; }));
    EXPECT_TRUE(other.locked());
    EXPECT_NE(record(1)->ActiveWinsock()->State(), sck::Connected);
    table->rtnHolderWaitOver();
    ASSERT_TRUE(waitFor([&] { return !other.locked() && other.statuses().size() == 1; }));
    EXPECT_EQ(handed, QStringList{"PC03 10.0.0.1 to 10.0.0.2"});
    // Back, the first is the second machine now.
    holder.connectTo(QStringLiteral("127.0.0.1"), table->Port());
    ASSERT_TRUE(waitFor([&] { return told.size() >= 1 && told.last() == "PC03 10.0.0.1 while 10.0.0.2"; }));
    EXPECT_TRUE(holder.locked());
    EXPECT_FALSE(other.locked());
    EXPECT_EQ(watch.most(), 1);
}

TEST_F(ConnectionTable, AThousandConnectionsInALoopAreEachAcceptedIdentifiedAndClosed)
{
    addWorkstation(1, "PC-01", "ALPHA");
    listen();
    wsim::Workstation& alpha = connectStation("ALPHA");
    for (int i = 1; i <= 1000; ++i) {
        if (i > 1)
            alpha.connectTo(QStringLiteral("127.0.0.1"), table->Port());
        ASSERT_TRUE(identified(2 * i)) << i;
        ASSERT_EQ(record(1)->ActiveWinsock(), element(i)) << i;
        alpha.close();
        ASSERT_TRUE(waitFor([&] { return element(i)->State() == sck::Closed; })) << i;
        alpha.clearReceived();
    }
    EXPECT_EQ(table->ActiveSocket(), 1000);
    EXPECT_EQ(table->tcpServer->Count(), 1001);
    // The table keeps no connection of its own: the closed elements nobody keeps are folded down to their tags.
    EXPECT_LE(table->tcpServer->heldCount(), 3);
    EXPECT_EQ(errorLog(), QString());
}

// Chat and frames in one read are handled in order as if each had come alone; a flood of frames that do not
// parse leaves one error-log line, and the identification among them binds.
TEST_F(ConnectionTable, AFloodOfFramesWithAnIdentificationAmongThem)
{
    addWorkstation(1, "PC-01", "ALPHA");
    listen();
    wsim::Workstation& alpha = connectStation("ALPHA");
    ASSERT_TRUE(identified(2));
    record(1)->setActiveWinsock(nullptr);
    alpha.clearReceived();
    raised.clear();

    QString flood;
    for (int i = 0; i < 2000; ++i)
        flood += "~#lock#~";
    const QString info = wsim::Workstation::identification("ALPHA", "10.0.0.7");
    ASSERT_TRUE(alpha.sendText(flood + info + common::Protocol::ReconnectMessage(0)));
    ASSERT_TRUE(identified(3));
    ASSERT_TRUE(waitFor([&] { return errorLog().contains("DetectSignal"); }));
    EXPECT_EQ(record(1)->ActiveWinsock(), element(1));
    EXPECT_EQ(errorLog().count("DetectSignal"), 1);
    EXPECT_TRUE(errorLog().trimmed().endsWith(
        "clsServerProtocol.DetectSignal(lpBuffer,Execute)\tInvalid procedure call or argument (and 1999 more in "
        "the same read)"))
        << errorLog().toStdString();

    alpha.sendChatJoined("need help");
    ASSERT_TRUE(identified(4));
    // An identification, a chat and an identification in one read: the chat between them is kept.
    ASSERT_TRUE(alpha.sendText(info + "are you there?" + info));
    ASSERT_TRUE(identified(6));
    EXPECT_EQ(raised,
              (QStringList{"id ALPHA 10.0.0.7 @1 known", "chat need help @1", "id ALPHA 10.0.0.1 @1 known",
                           "id ALPHA 10.0.0.7 @1 known", "chat are you there? @1", "id ALPHA 10.0.0.7 @1 known"}));
    EXPECT_EQ(table->LastSenderIndex(), 1);
    EXPECT_TRUE(alpha.received().isEmpty()); // nothing was answered
}

// A storm of connections closing together: each close lets events run once, and a close that arrives meanwhile
// waits its turn instead of running inside it, so the server's stack does not grow with the storm. The server is
// alive afterwards and asks the next connection for its identity.
TEST_F(ConnectionTable, ClosesArrivingTogetherTakeTheirTurnsInsteadOfNesting)
{
    listen();
    testing_support::NestingClock clock;
    constexpr int Storm = 40;
    wsim::Fleet fleet(Storm);
    fleet.connectAll(QStringLiteral("127.0.0.1"), table->Port());
    ASSERT_TRUE(identified(2 * Storm));
    fleet.closeAll();
    ASSERT_TRUE(waitFor([&] {
        for (qint32 e = 1; e <= Storm; ++e)
            if (element(e)->State() != sck::Closed)
                return false;
        return true;
    }));
    EXPECT_EQ(clock.deepest(), 1);

    wsim::Workstation& next = connectStation("NEXT");
    ASSERT_TRUE(identified(2 * Storm + 2));
    EXPECT_EQ(next.identityRequests(), 1);
    EXPECT_EQ(table->ActiveSocket(), Storm + 1);
    EXPECT_EQ(errorLog(), QString());
}

TEST_F(ConnectionTable, RemovingTheAcceptedConnectionsNumbersTheReconnectionsFromOne)
{
    addWorkstation(1, "PC-01", "ALPHA");
    addWorkstation(2, "PC-02", "BRAVO");
    listen();
    wsim::Workstation& alpha = connectStation("ALPHA");
    wsim::Workstation& bravo = connectStation("BRAVO");
    ASSERT_TRUE(identified(4));
    alpha.close();
    ASSERT_TRUE(waitFor([&] { return element(1)->State() == sck::Closed; }));

    table->RemoveAccepted();
    EXPECT_EQ(table->ActiveSocket(), 0);
    EXPECT_EQ(table->tcpServer->Indexes(), QList<qint32>{0});
    // Only the open connection was asked to come back.
    ASSERT_TRUE(waitFor([&] { return bravo.connections() == 2; }));
    ASSERT_TRUE(identified(6));
    EXPECT_EQ(bravo.reconnectRequests(), QList<qint16>{0});
    EXPECT_TRUE(alpha.reconnectRequests().isEmpty());
    EXPECT_EQ(table->ActiveSocket(), 1);
    EXPECT_EQ(record(2)->ActiveWinsock(), element(1));
    EXPECT_EQ(element(1)->Tag(), "BRAVO");
}

TEST_F(ConnectionTable, APortTakenFailsTheListenAndLeavesTheProtocolObject)
{
    listen();
    WorkstationConnections second;
    try {
        second.Listen(table->Port());
        ADD_FAILURE() << "listened on a port that is taken";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), platform::ErrNo::AddressInUse);
    }
    EXPECT_NE(second.ClientSide(), nullptr);
    EXPECT_EQ(second.tcpServer->Count(), 1);
}

} // namespace
