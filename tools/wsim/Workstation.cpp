/*
 * Plays the client's end of the server's protocol over one socket at a time, and groups such
 * clients for load runs. Socket signals drive it: a read is stored whole, split into messages, and
 * each message is logged and then sorted as chat, command, identity request, reconnect request or
 * status. The text, arrival time and name of a message sit in parallel lists that grow together.
 * Lock changes pass through one setter, whose signal feeds the count of unlocked machines.
 * Connecting and waiting are merely started here and finish later in the caller's event loop.
 */
#include "tools/wsim/Workstation.h"

#include "common/Protocol.h"
#include "platform/runtime/Error.h"

#include <QTimer>

#include <algorithm>
#include <chrono>

namespace wsim {

namespace Protocol = common::Protocol;

Workstation::Workstation(const QString& machineName, const QString& machineIP, QObject* parent)
    : QObject(parent), m_machineName(machineName), m_machineIP(machineIP)
{
}

Workstation::~Workstation()
{
    // Cutting the signals first keeps anything Close might emit from reaching the slots of an
    // object that is being destroyed.
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->Close();
    }
}

QString Workstation::identification(const QString& machineName, const QString& machineIP)
{
    return Protocol::MachineInfoMessage(machineName, machineIP);
}

void Workstation::connectTo(const QString& host, qint32 port)
{
    // Kept for a later reconnect request, which is read for its wait alone; the timer takes host
    // and port from here.
    m_host = host;
    m_port = port;
    m_reconnecting = false;
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->Close();
    }
    // A fresh socket for every attempt: nothing of the last connection can arrive on the new one.
    m_socket = platform::Winsock::create();
    connect(m_socket.get(), &platform::Winsock::ConnectEvent, this, &Workstation::onConnect);
    connect(m_socket.get(), &platform::Winsock::DataArrival, this, &Workstation::onDataArrival);
    connect(m_socket.get(), &platform::Winsock::CloseEvent, this, &Workstation::onClose);
    connect(m_socket.get(), &platform::Winsock::ErrorEvent, this, &Workstation::onError);
    try {
        m_socket->Connect(host, port);
    } catch (const platform::Error& e) {
        m_lastError = qint32(e.number());
        Q_EMIT Failed(qint32(e.number()), e.description());
    }
}

void Workstation::close()
{
    if (m_socket)
        m_socket->Close();
    m_reconnecting = false;
    setLocked(true);
}

void Workstation::setLocked(bool locked)
{
    if (m_locked == locked)
        return;
    // Stored before the signal goes out, because UnlockedWatch answers LockChanged by reading
    // locked() from its machines.
    m_locked = locked;
    Q_EMIT LockChanged(locked);
}

qint64 Workstation::arrivalOf(const QString& name) const
{
    // An index in m_names fits m_arrivals because handle appends to both: with the names "",
    // "lock", "lock" the second arrival is returned.
    const qsizetype i = m_names.indexOf(name);
    return i < 0 ? -1 : m_arrivals.at(i);
}

qint32 Workstation::state() const
{
    return m_socket ? m_socket->State() : platform::sck::Closed;
}

bool Workstation::isConnected() const
{
    return state() == platform::sck::Connected;
}

void Workstation::identify()
{
    if (sendText(identification(m_machineName, m_machineIP)))
        ++m_identificationsSent;
}

void Workstation::sendChat(const QString& text)
{
    if (sendText(text))
        identify();
}

void Workstation::sendChatJoined(const QString& text)
{
    if (sendText(text + identification(m_machineName, m_machineIP)))
        ++m_identificationsSent;
}

bool Workstation::sendText(const QString& text)
{
    // Checked first, so that sending without a connection returns false and leaves m_lastError as
    // it was; a SendData that throws records its number but emits no Failed.
    if (!isConnected())
        return false;
    try {
        m_socket->SendData(text);
        return true;
    } catch (const platform::Error& e) {
        m_lastError = qint32(e.number());
        return false;
    }
}

bool Workstation::sendBytes(const QByteArray& bytes)
{
    if (!isConnected())
        return false;
    try {
        m_socket->SendData(bytes);
        return true;
    } catch (const platform::Error& e) {
        m_lastError = qint32(e.number());
        return false;
    }
}

void Workstation::clearReceived()
{
    // m_received, m_arrivals and m_names must be emptied together, or arrivalOf would pair a name
    // with the wrong time. Connection counts, the last error and the lock state stay.
    m_reads.clear();
    m_received.clear();
    m_arrivals.clear();
    m_names.clear();
    m_commands.clear();
    m_chats.clear();
    m_statuses.clear();
    m_reconnects.clear();
    m_identityRequests = 0;
}

void Workstation::onConnect()
{
    ++m_connections;
    m_lastError = 0;
    // Identifying before Connected is emitted puts the identification ahead of anything a listener
    // sends from that signal.
    if (identifyOnConnect)
        identify();
    Q_EMIT Connected();
}

void Workstation::onDataArrival()
{
    if (!m_socket)
        return;
    QString read;
    try {
        read = m_socket->GetData();
    } catch (const platform::Error&) {
        return; // the connection went meanwhile
    }
    m_reads << read;
    for (const QString& message : Protocol::SplitReceived(read))
        handle(message);
}

void Workstation::handle(const QString& message)
{
    m_received << message;
    m_arrivals << std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count();
    // Holds the message's place with an empty name until the name is known below; chat keeps it
    // empty, and listeners of MessageArrived still find it so.
    m_names << QString();
    Q_EMIT MessageArrived(message);
    if (!Protocol::IsFramed(message)) {
        m_chats << message;
        Q_EMIT ChatArrived(message);
        return;
    }
    for (const QString& keyword : Protocol::CommandKeywords()) {
        if (message == Protocol::CommandMessage(keyword)) {
            m_commands << keyword;
            m_names.last() = keyword;
            // The lock state changes before CommandArrived, so its listeners already read the new
            // locked().
            if (keyword == QLatin1String(Protocol::Lock))
                setLocked(true);
            else if (keyword == QLatin1String(Protocol::Unlock))
                setLocked(false);
            Q_EMIT CommandArrived(keyword);
            return;
        }
    }
    QString name;
    try {
        name = Protocol::MessageName(message);
        m_names.last() = name;
        if (name == QLatin1String(Protocol::MachineIdentity)) {
            ++m_identityRequests;
            Q_EMIT IdentityRequested();
            if (answerIdentityRequests)
                identify();
        } else if (name == QLatin1String(Protocol::Reconnect)) {
            bool ok = false;
            const int wait = Protocol::MessageFields(message, 1).at(0).trimmed().toInt(&ok);
            // The upper limit is the largest qint16, so the casts below keep the value: "30" is
            // taken as 30, while "40000", "-1" and "abc" are dropped, with the name already
            // recorded.
            if (!ok || wait < 0 || wait > 32767)
                return; // a wait that cannot be applied: ignored
            m_reconnects << qint16(wait);
            Q_EMIT CommandArrived(name);
            // Asked, the client goes on as it is until it has connected anew.
            m_reconnecting = true;
            // Even a wait of 0 goes through the event loop, so the socket is not replaced while
            // its own data is still being handled.
            if (obeyReconnect)
                reconnect(qint16(wait));
        } else if (name == QLatin1String(Protocol::CurrentInfo)) {
            const QStringList f = Protocol::MessageFields(message, 4);
            m_statuses << Status{f.at(0), f.at(1), f.at(2), f.at(3)};
            Q_EMIT CommandArrived(name);
        }
    } catch (const platform::Error&) {
        // A framed text whose name or fields cannot be taken is ignored, as any unknown message.
    }
}

void Workstation::reconnect(qint16 wait)
{
    // The client waits without handling anything and then connects anew; here the wait runs on a timer, so
    // that a whole fleet can wait together.
    QTimer::singleShot(wait * 1000, this, [this] { connectTo(m_host, m_port); });
}

void Workstation::onClose()
{
    // The client locks itself once its status check finds the connection closed by the server; asked to reconnect,
    // it has closed its side itself and connects anew, as it is.
    if (!m_reconnecting)
        setLocked(true);
    Q_EMIT ClosedByServer();
}

void Workstation::onError(qint32 number, const QString& description)
{
    m_lastError = number;
    Q_EMIT Failed(number, description);
}

// ---- UnlockedWatch ----

UnlockedWatch::UnlockedWatch(std::initializer_list<Workstation*> machines) : m_machines(machines)
{
    // With the watch as context the connections end with it; the workstations are read through
    // plain pointers and must live as long as it counts.
    for (Workstation* ws : m_machines)
        connect(ws, &Workstation::LockChanged, this, [this] { m_most = std::max(m_most, now()); });
    // Takes in machines that are already unlocked, for which no change would be signalled.
    m_most = now();
}

int UnlockedWatch::now() const
{
    int unlocked = 0;
    for (const Workstation* ws : m_machines)
        unlocked += ws->locked() ? 0 : 1;
    return unlocked;
}

// ---- Fleet ----

Fleet::Fleet(int count, const QString& prefix, const QString& addressBase)
{
    m_stations.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        m_stations.push_back(std::make_unique<Workstation>(nameOf(prefix, i), addressOf(addressBase, i)));
}

QString Fleet::nameOf(const QString& prefix, int i)
{
    // Three is a least width, not a limit: i = 0 gives 001 and i = 1233 gives 1234.
    return prefix + QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'));
}

QString Fleet::addressOf(const QString& base, int i)
{
    return base + QString::number(i / 250) + QLatin1Char('.') + QString::number(i % 250 + 1);
}

void Fleet::connectAll(const QString& host, qint32 port)
{
    for (const auto& ws : m_stations)
        ws->connectTo(host, port);
}

void Fleet::closeAll()
{
    for (const auto& ws : m_stations)
        ws->close();
}

int Fleet::connectedCount() const
{
    int n = 0;
    for (const auto& ws : m_stations)
        n += ws->isConnected() ? 1 : 0;
    return n;
}

int Fleet::askedCount() const
{
    int n = 0;
    for (const auto& ws : m_stations)
        n += ws->identityRequests() > 0 ? 1 : 0;
    return n;
}

int Fleet::failedCount() const
{
    // Failed sends count here too, as sendText and sendBytes also set the last error; a new
    // connection resets it.
    int n = 0;
    for (const auto& ws : m_stations)
        n += ws->lastError() != 0 ? 1 : 0;
    return n;
}

} // namespace wsim
