#include "server/connections/WorkstationConnections.h"

#include "common/Protocol.h"
#include "common/Trap.h"
#include "common/clsError.h"
#include "platform/net/WinsockArray.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Turns.h"
#include "server/monitor/WorkstationLock.h"
#include "server/monitor/clsPCs.h"
#include "server/monitor/clsWorkstation.h"
#include "server/shell/clsServerProtocol.h"

#include <QTimer>

#include <algorithm>
#include <iterator>
#include <limits>

namespace marlbeck {

using namespace platform;

namespace {

// A workstation bound again on a new connection (its client restarted, its cable pulled, a restart of the server), or
// a second machine under its name: the record whose state it gets back, found before the binding: of the machine's
// records whose connection is another, the first with a running session, else the first. None for a repeated
// identification on the same connection.
std::shared_ptr<clsPC> boundAgain(const QString& wanted, const WinsockPtr& connection)
{
    std::shared_ptr<clsPC> found;
    const clsPCs& records = PCs();
    for (qint32 n = 1; n <= records.Count(); ++n) {
        const std::shared_ptr<clsPC> record = records.Item(n);
        if (platform::upperCase(record->MachineName()) != wanted || record->ActiveWinsock() == connection)
            continue;
        if (SessionRuns(record->Status()))
            return record;
        if (!found)
            found = record;
    }
    return found;
}

// One machine as far as the counter can tell one from another: the address it gives and its connection's own. Two
// machines that give the same name and address from the same place are one to it.
QString machineOf(const QString& MachineIP, const WinsockPtr& connection)
{
    return MachineIP + u'@' + connection->RemoteHostIP();
}

bool isLive(const WinsockPtr& socket)
{
    return socket && socket->State() == sck::Connected;
}

// The framed messages of one read that failed to parse: traced once, as the protocol object traces one, with the
// number of the others.
class ParseFailures {
public:
    void add(long error, const QString& message)
    {
        if (m_count++ == 0) {
            m_first = error;
            m_message = message;
        }
    }
    void trace() const
    {
        if (m_count == 0)
            return;
        QString description = Error::standardDescription(m_first);
        if (m_count > 1)
            description += QStringLiteral(" (and %1 more in the same read)").arg(m_count - 1);
        common::ErrorHandler().Trace(Error(m_first, QString(), description),
                                     QStringLiteral("clsServerProtocol.DetectSignal(lpBuffer,Execute)"),
                                     {m_message, true});
    }

private:
    qint64 m_count = 0;
    long m_first = 0;
    QString m_message;
};

} // namespace

WorkstationConnections::WorkstationConnections(QObject* parent) : QObject(parent), tcpServer(new WinsockArray(this))
{
    tcpServer->setObjectName(QStringLiteral("tcpServer"));
    connect(tcpServer, &WinsockArray::ConnectionRequest, this, [this](qint32 Index, qint32 requestID) {
        common::guarded([&] { tcpServer_ConnectionRequest(Index, requestID); });
    });
    connect(tcpServer, &WinsockArray::DataArrival, this, [this](qint32 Index, qint32 bytesTotal) {
        common::guarded([&] { tcpServer_DataArrival(Index, bytesTotal); });
    });
    connect(tcpServer, &WinsockArray::CloseEvent, this, [this](qint32 Index) { tcpServer_Close(Index); });
    m_holderWait = new QTimer(this);
    m_holderWait->setSingleShot(true);
    connect(m_holderWait, &QTimer::timeout, this, [this] { common::guarded([&] { rtnHolderWaitOver(); }); });
}

WorkstationConnections::~WorkstationConnections() = default;

void WorkstationConnections::Listen(qint32 port)
{
    m_clientSide = std::make_unique<clsServerProtocol>();
    // Raised while the protocol object parses, so the handler runs to its end inside the arrival that carried it.
    connect(m_clientSide.get(), &clsServerProtocol::MachineInfoArrival, this,
            [this](const QString& MachineName, const QString& MachineIP) {
                common::guarded([&] { ClientSide_MachineInfoArrival(MachineName, MachineIP); });
            });
    m_activeSocket = 0;
    const WinsockPtr listener = (*tcpServer)(0);
    listener->setLocalPort(port);
    listener->Listen();
}

qint32 WorkstationConnections::Port() const
{
    return (*tcpServer)(0)->LocalPort();
}

void WorkstationConnections::CloseAccepted()
{
    for (qint32 index : tcpServer->Indexes())
        if (index >= 1)
            (*tcpServer)(index)->Close();
}

void WorkstationConnections::ReleaseClientSide()
{
    m_clientSide.reset();
}

void WorkstationConnections::RemoveAccepted()
{
    // A name two live machines use: the one that holds its workstation takes it again when it is back, whichever
    // comes back first, so that the other, locked, is not handed the session meanwhile.
    m_awaited.clear();
    for (auto it = m_identifiedOn.cbegin(); it != m_identifiedOn.cend(); ++it) {
        const auto live = std::count_if(it->cbegin(), it->cend(),
                                        [](const Identified& entry) { return isLive(entry.socket.lock()); });
        if (live < 2)
            continue;
        const WinsockPtr holder = rtnHolder(it.key(), nullptr);
        for (const Identified& entry : *it)
            if (holder && entry.socket.lock() == holder)
                m_awaited.insert(it.key(), Holder{entry.machine, entry.MachineIP});
    }
    if (!m_awaited.isEmpty())
        m_holderWait->start(HolderWait);
    m_activeSocket = 0;
    for (const qint32 e : tcpServer->Indexes()) {
        if (e == 0)
            continue;
        const WinsockPtr& socket = (*tcpServer)(e);
        if (socket && socket->State() != sck::Closed) {
            // The request reaches its client before the element goes.
            ProtocolSender().DemandReconnect(0, socket);
            socket->Close();
        }
        tcpServer->Unload(e);
    }
}

bool WorkstationConnections::Tagged(const QString& MachineName) const
{
    for (const qint32 e : tcpServer->Indexes())
        if (e != 0 && (*tcpServer)(e)->Tag().compare(MachineName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void WorkstationConnections::tcpServer_ConnectionRequest(qint32 Index, qint32 requestID)
{
    common::trap(QStringLiteral("frmContainer.tcpServer_ConnectionRequest(Index,requestID)"),
                 [&] {
                     // The configuration's detection counts the requests that reach the server while it waits.
                     emit ConnectionRequest(Index, requestID);
                     if (Index != 0)
                         return;
                     // Elements are never reused: past the last index a request is refused (a number no run of
                     // the server reaches).
                     if (m_activeSocket == std::numeric_limits<qint32>::max())
                         Error::raise(ErrNo::Overflow);
                     ++m_activeSocket;
                     tcpServer->Load(m_activeSocket);
                     const WinsockPtr element = (*tcpServer)(m_activeSocket);
                     element->setLocalPort(0);
                     element->Accept(requestID);
                     if (m_clientSide)
                         m_clientSide->DemandMachineIdentity(element);
                 },
                 {Index, requestID});
}

void WorkstationConnections::tcpServer_DataArrival(qint32 Index, qint32 bytesTotal)
{
    common::trap(QStringLiteral("frmContainer.tcpServer_DataArrival(Index,bytesTotal)"),
                 [&] {
                     m_lastSenderIndex = Index;
                     const WinsockPtr sender = (*tcpServer)(Index);
                     const QString read = sender->GetData();
                     // The stream keeps no message boundaries: a read may hold a chat text and the identifications
                     // sent right after it, or framed messages back to back. Each is handled in order as if it had
                     // come alone, however many there are: a flood of frames costs each frame its parse and no
                     // more, and its failures leave one line in the error log.
                     ParseFailures failures;
                     for (const QString& part : common::Protocol::SplitReceivedFromWorkstation(read)) {
                         // A window that let events run meanwhile must not lend this part another sender.
                         m_lastSenderIndex = Index;
                         if (!m_clientSide)
                             break;
                         if (m_clientSide->IsMessage(part))
                             emit ChatArrival(part, sender);
                         else if (const long error = m_clientSide->ParseSignal(part))
                             failures.add(error, part);
                     }
                     failures.trace();
                 },
                 {Index, bytesTotal});
}

void WorkstationConnections::tcpServer_Close(qint32 Index)
{
    // The connection that closed, taken as its close arrives: a detection before its turn may renumber the elements
    // and give this index to another workstation's new connection.
    const WinsockPtr closed = tcpServer->Exists(Index) ? (*tcpServer)(Index) : nullptr;
    // Each close lets events run, and a storm of connections brings the next close among them: it waits its turn
    // instead of running inside this one, so no burst of closes can grow the stack without bound.
    m_closes.run([this, Index, closed] {
        common::guarded([&] {
            common::trap(QStringLiteral("frmContainer.tcpServer_Close(Index)"),
                         [&] {
                             // An element that is not loaded fails as the array tells it.
                             const WinsockPtr element = closed ? closed : (*tcpServer)(Index);
                             Clock::current().doEvents();
                             // The element stays loaded, closed; the records bound to it keep it.
                             element->Close();
                             rtnHandOver(element);
                         },
                         {Index});
        });
    });
}

void WorkstationConnections::ClientSide_MachineInfoArrival(const QString& MachineName, const QString& MachineIP)
{
    common::trap(QStringLiteral("frmContainer.ClientSide_MachineInfoArrival(MachineName,MachineIP)"),
                 [&] {
                     // The connection the identification arrived on, as it stands now.
                     const WinsockPtr connection = (*tcpServer)(m_lastSenderIndex);
                     connection->setTag(MachineName);
                     rtnIdentified(platform::upperCase(MachineName), connection, MachineIP);
                     bool told = false;
                     QString HolderIP, FromIP;
                     const Binding binding = rtnBind(MachineName, MachineIP, connection, told, HolderIP, FromIP);
                     emit MachineInfoArrival(MachineName, MachineIP, connection, binding != Binding::Unknown);
                     if (told && binding == Binding::Duplicate)
                         rtnTellDuplicate(MachineName, MachineIP, HolderIP);
                     else if (told && binding == Binding::Bound)
                         rtnTellHandOver(MachineName, FromIP, MachineIP);
                 },
                 {MachineName, MachineIP});
}

void WorkstationConnections::rtnTellDuplicate(const QString& MachineName, const QString& MachineIP,
                                              const QString& HolderIP)
{
    common::ErrorHandler().Trace(
        Error(457, QStringLiteral("frmContainer"),
              MachineName + QStringLiteral(" at ") + MachineIP +
                  QStringLiteral(" identified itself while the machine at ") + HolderIP +
                  QStringLiteral(" holds the workstation of that name: its commands go to the machine at ") + HolderIP +
                  QStringLiteral(", and this one is locked.")),
        QStringLiteral("frmContainer.ClientSide_MachineInfoArrival(MachineName,MachineIP)"), {MachineName, MachineIP});
    emit NameUsedTwice(MachineName, MachineIP, HolderIP);
}

void WorkstationConnections::rtnTellHandOver(const QString& MachineName, const QString& FromIP, const QString& ToIP)
{
    common::ErrorHandler().Trace(
        Error(457, QStringLiteral("frmContainer"),
              QStringLiteral("The workstation of ") + MachineName + QStringLiteral(" went over from the machine at ") +
                  FromIP + QStringLiteral(", no longer connected, to the machine at ") + ToIP +
                  QStringLiteral(": its commands go there now.")),
        QStringLiteral("frmContainer.ClientSide_MachineInfoArrival(MachineName,MachineIP)"), {MachineName, ToIP});
    emit HandedOver(MachineName, FromIP, ToIP);
}

void WorkstationConnections::rtnHandOver(const WinsockPtr& closed)
{
    if (!m_clientSide)
        return;
    // The names whose records held the connection that closed: another live machine that identified itself under
    // one of them is asked who it is, and its answer binds the records to it.
    QStringList names;
    const clsPCs& records = PCs();
    for (qint32 n = 1; n <= records.Count(); ++n) {
        const std::shared_ptr<clsPC> record = records.Item(n);
        const QString name = platform::upperCase(record->MachineName());
        if (record->ActiveWinsock() == closed && !names.contains(name))
            names << name;
    }
    for (const QString& name : names)
        for (const Identified& entry : m_identifiedOn.value(name)) {
            const WinsockPtr socket = entry.socket.lock();
            if (socket != closed && isLive(socket)) {
                m_clientSide->DemandMachineIdentity(socket);
                break;
            }
        }
}

void WorkstationConnections::rtnHolderWaitOver()
{
    m_holderWait->stop();
    // Whoever answers first under a name whose machine has not come back takes its workstation.
    const QList<QString> names = m_awaited.keys();
    m_awaited.clear();
    for (const QString& name : names)
        DemandIdentityOf(name);
}

WorkstationConnections::Identified&
WorkstationConnections::rtnIdentified(const QString& wanted, const WinsockPtr& connection, const QString& MachineIP)
{
    const auto closed = [](const Identified& entry) { return !isLive(entry.socket.lock()); };
    if (m_identifiedOn.size() >= m_sweepAt) {
        for (auto it = m_identifiedOn.begin(); it != m_identifiedOn.end();) {
            std::erase_if(*it, closed);
            it = it->empty() ? m_identifiedOn.erase(it) : std::next(it);
        }
        m_sweepAt = std::max<qsizetype>(64, 2 * m_identifiedOn.size());
    }
    std::vector<Identified>& on = m_identifiedOn[wanted];
    std::erase_if(on, [&](const Identified& entry) { return entry.socket.lock() != connection && closed(entry); });
    for (Identified& entry : on)
        if (entry.socket.lock() == connection) {
            entry.MachineIP = MachineIP;
            entry.machine = machineOf(MachineIP, connection);
            return entry;
        }
    on.push_back(Identified{connection, MachineIP, machineOf(MachineIP, connection)});
    return on.back();
}

WorkstationConnections::Identified* WorkstationConnections::rtnEntryOf(const QString& wanted,
                                                                       const WinsockPtr& connection)
{
    const auto it = m_identifiedOn.find(wanted);
    if (it == m_identifiedOn.end())
        return nullptr;
    for (Identified& entry : *it)
        if (entry.socket.lock() == connection)
            return &entry;
    return nullptr;
}

bool WorkstationConnections::DemandIdentityOf(const QString& MachineName)
{
    bool asked = false;
    for (const Identified& entry : m_identifiedOn.value(platform::upperCase(MachineName))) {
        const WinsockPtr socket = entry.socket.lock();
        if (m_clientSide && isLive(socket)) {
            m_clientSide->DemandMachineIdentity(socket);
            asked = true;
        }
    }
    return asked;
}

WorkstationConnections::Binding WorkstationConnections::rtnBind(const QString& MachineName, const QString& MachineIP,
                                                                const WinsockPtr& connection, bool& Told,
                                                                QString& HolderIP, QString& FromIP)
{
    const QString wanted = platform::upperCase(MachineName);
    bool found = false;
    clsWorkstation& table = WorkstationList();
    const qint16 rows = table.Count();
    for (qint16 n = 1; n <= rows && !found; ++n)
        found = platform::upperCase(displayText(table.MachineName(Variant(n)))) == wanted;
    if (!found)
        return Binding::Unknown;

    Identified* const entry = rtnEntryOf(wanted, connection);
    const QString machine = machineOf(MachineIP, connection);
    // One machine holds the workstation at a time: while it is connected, or awaited back after the detection, a
    // second one under its name is locked and given nothing else, and the holder is asked who it is, so that one
    // whose peer went without a word (a pulled cable, a machine reset) closes and hands the workstation on.
    bool heldElsewhere = false;
    QString holderIP;
    if (const WinsockPtr holder = rtnHolder(wanted, connection)) {
        if (m_clientSide)
            m_clientSide->DemandMachineIdentity(holder);
        const Identified* held = rtnEntryOf(wanted, holder);
        holderIP = held ? held->MachineIP : m_holders.value(wanted).MachineIP;
        heldElsewhere = true;
    } else if (const auto awaited = m_awaited.constFind(wanted); awaited != m_awaited.cend()) {
        heldElsewhere = awaited->machine != machine;
        holderIP = awaited->MachineIP;
        if (!heldElsewhere)
            m_awaited.erase(awaited);
    }
    if (heldElsewhere) {
        m_usedTwice.insert(wanted);
        // Locked and told once for each connection of it: it identifies itself again after every chat.
        if (entry && !entry->duplicate) {
            entry->duplicate = true;
            ProtocolSender().Locking(connection);
            Told = true;
            HolderIP = holderIP;
        }
        return Binding::Duplicate;
    }

    const std::shared_ptr<clsPC> again = boundAgain(wanted, connection);
    // Every record of that machine, not only the first.
    const clsPCs& records = PCs();
    for (qint32 n = 1; n <= records.Count(); ++n) {
        const std::shared_ptr<clsPC> record = records.Item(n);
        if (platform::upperCase(record->MachineName()) == wanted)
            record->setActiveWinsock(connection);
    }
    // Another machine than the one that held it, under a name two machines use: a hand-over the operator is told.
    const auto previous = m_holders.constFind(wanted);
    if (previous != m_holders.cend() && previous->machine != machine && m_usedTwice.contains(wanted)) {
        Told = true;
        FromIP = previous->MachineIP;
    }
    m_holders.insert(wanted, Holder{machine, MachineIP});
    if (entry)
        entry->duplicate = false;
    if (again)
        rtnHandBack(again, connection);
    return Binding::Bound;
}

WinsockPtr WorkstationConnections::rtnHolder(const QString& wanted, const WinsockPtr& connection) const
{
    const clsPCs& records = PCs();
    for (qint32 n = 1; n <= records.Count(); ++n) {
        const std::shared_ptr<clsPC> record = records.Item(n);
        const WinsockPtr bound = record->ActiveWinsock();
        if (platform::upperCase(record->MachineName()) == wanted && bound && bound != connection &&
            bound->State() == sck::Connected && platform::upperCase(bound->Tag()) == wanted)
            return bound;
    }
    return nullptr;
}

void WorkstationConnections::rtnHandBack(const std::shared_ptr<clsPC>& record, const WinsockPtr& connection)
{
    // A client without its server locks itself: one the counter last left unlocked gets its screen back. What the
    // operator locked stays locked. Any other machine under its name has been locked.
    if (record->Locked() || !ProtocolSender().Unlocking(connection))
        return;
    if (!SessionRuns(record->Status()))
        return;
    // The session status follows the unlock a second later, as at the opening, on this connection; the wait holds
    // nothing else up. A record that is bound again, locked or ended meanwhile is sent nothing.
    // The timer is this object's own, so a server that ends before it fires frees it, and the wait holds neither the
    // record nor the connection.
    const std::weak_ptr<clsPC> held = record;
    const std::weak_ptr<platform::Winsock> on = connection;
    auto* wait = new QTimer(this);
    wait->setSingleShot(true);
    connect(wait, &QTimer::timeout, this, [held, on, wait] {
        wait->deleteLater();
        const std::shared_ptr<clsPC> r = held.lock();
        const WinsockPtr connection = on.lock();
        if (r && connection && r->ActiveWinsock() == connection && !r->Locked() && SessionRuns(r->Status()) &&
            connection->State() == sck::Connected)
            ProtocolSender().SendStatus(r->Status(), r->StartTime(), r->EndTime(), r->MemberCode(), connection);
    });
    wait->start(StatusWait);
}

} // namespace marlbeck
