#include "server/connections/WorkstationConnections.h"

#include "common/Protocol.h"
#include "common/Trap.h"
#include "common/clsError.h"
#include "platform/net/WinsockArray.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Turns.h"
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
                     const bool anotherLive = rtnAnotherLive(platform::upperCase(MachineName), connection);
                     const Binding binding = rtnBind(MachineName, connection, anotherLive);
                     emit MachineInfoArrival(MachineName, MachineIP, connection, binding != Binding::Unknown);
                     if (binding == Binding::Duplicate)
                         rtnTellDuplicate(MachineName, MachineIP, connection);
                 },
                 {MachineName, MachineIP});
}

void WorkstationConnections::rtnTellDuplicate(const QString& MachineName, const QString& MachineIP,
                                              const WinsockPtr& connection)
{
    // Once for each machine that comes under a name in use: it identifies itself again after every chat.
    std::weak_ptr<Winsock>& told = m_toldOf[platform::upperCase(MachineName)];
    if (told.lock() == connection)
        return;
    told = connection;
    common::ErrorHandler().Trace(
        Error(457, QStringLiteral("frmContainer"),
              MachineName + QStringLiteral(" at ") + MachineIP +
                  QStringLiteral(" identified itself while another machine of that name is still connected: the "
                                 "workstation's commands stay with the machine connected first, and this one is "
                                 "given only its lock state.")),
        QStringLiteral("frmContainer.ClientSide_MachineInfoArrival(MachineName,MachineIP)"), {MachineName, MachineIP});
    emit NameUsedTwice(MachineName, MachineIP);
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
        for (const std::weak_ptr<Winsock>& held : m_identifiedOn.value(name)) {
            const WinsockPtr socket = held.lock();
            if (socket && socket != closed && socket->State() == sck::Connected) {
                m_clientSide->DemandMachineIdentity(socket);
                break;
            }
        }
}

bool WorkstationConnections::rtnAnotherLive(const QString& MachineName, const WinsockPtr& connection)
{
    const auto closed = [](const std::weak_ptr<Winsock>& held) {
        const WinsockPtr socket = held.lock();
        return !socket || socket->State() != sck::Connected;
    };
    if (m_identifiedOn.size() >= m_sweepAt) {
        for (auto it = m_identifiedOn.begin(); it != m_identifiedOn.end();) {
            std::erase_if(*it, closed);
            it = it->empty() ? m_identifiedOn.erase(it) : std::next(it);
        }
        m_sweepAt = std::max<qsizetype>(64, 2 * m_identifiedOn.size());
    }
    std::vector<std::weak_ptr<Winsock>>& on = m_identifiedOn[MachineName];
    std::erase_if(on, closed);
    bool another = false, kept = false;
    for (const std::weak_ptr<Winsock>& held : on) {
        if (held.lock() == connection)
            kept = true;
        else
            another = true;
    }
    if (!kept)
        on.push_back(connection);
    return another;
}

bool WorkstationConnections::DemandIdentityOf(const QString& MachineName)
{
    bool asked = false;
    for (const std::weak_ptr<Winsock>& held : m_identifiedOn.value(platform::upperCase(MachineName))) {
        const WinsockPtr socket = held.lock();
        if (m_clientSide && socket && socket->State() == sck::Connected) {
            m_clientSide->DemandMachineIdentity(socket);
            asked = true;
        }
    }
    return asked;
}

WorkstationConnections::Binding WorkstationConnections::rtnBind(const QString& MachineName,
                                                                const WinsockPtr& connection, bool AnotherLive)
{
    const QString wanted = platform::upperCase(MachineName);
    bool found = false;
    clsWorkstation& table = WorkstationList();
    const qint16 rows = table.Count();
    for (qint16 n = 1; n <= rows && !found; ++n)
        found = platform::upperCase(displayText(table.MachineName(Variant(n)))) == wanted;
    if (!found)
        return Binding::Unknown;

    const std::shared_ptr<clsPC> again = boundAgain(wanted, connection);
    // The machine that holds the workstation keeps it while it stays connected: a second one under its name is given
    // the lock state the operator chose and nothing else, and the holder is asked who it is, so that one whose peer
    // went without a word (a pulled cable, a machine reset) closes and hands the workstation on.
    if (const WinsockPtr holder = rtnHolder(wanted, connection)) {
        if (m_clientSide)
            m_clientSide->DemandMachineIdentity(holder);
        if (again)
            rtnHandBack(again, connection, true);
        return Binding::Duplicate;
    }
    // Every record of that machine, not only the first.
    const clsPCs& records = PCs();
    for (qint32 n = 1; n <= records.Count(); ++n) {
        const std::shared_ptr<clsPC> record = records.Item(n);
        if (platform::upperCase(record->MachineName()) == wanted)
            record->setActiveWinsock(connection);
    }
    if (again)
        rtnHandBack(again, connection, AnotherLive);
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

void WorkstationConnections::rtnHandBack(const std::shared_ptr<clsPC>& record, const WinsockPtr& connection,
                                         bool Duplicate)
{
    // A client without its server locks itself: one the counter last left unlocked gets its screen back. What the
    // operator locked stays locked. A running session is the customer's at the machine that still holds it: a
    // second machine under its name stays locked.
    if (record->Locked() || (Duplicate && SessionRuns(record->Status())) || !ProtocolSender().Unlocking(connection))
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
