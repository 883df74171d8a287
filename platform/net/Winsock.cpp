#include "platform/net/Winsock.h"

#include "platform/net/PortMapping.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Text.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <limits>
#include <map>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace platform {

namespace {
const QString kWinsockSource = QStringLiteral("Winsock");

// The control's own texts for the numbers it raises; the system's text for the others.
QString controlText(long number)
{
    switch (number) {
    case sckErr::InvalidArg:
        return QStringLiteral(
            "The argument passed to a function was not in the correct format or in the specified range");
    case sckErr::InvalidOp:
        return QStringLiteral("Invalid operation at current state");
    case sckErr::NoBufferSpace:
        return QStringLiteral("No buffer space is available");
    default:
        return Error::standardDescription(number);
    }
}

[[noreturn]] void fail(long number, const QString& description = QString())
{
    Error::raise(number, kWinsockSource, description.isEmpty() ? controlText(number) : description);
}

// Connections that wait on a listening socket for the ConnectionRequest handler to accept them.
std::map<qint32, QPointer<QTcpSocket>>& pendingRequests()
{
    static std::map<qint32, QPointer<QTcpSocket>> pending;
    return pending;
}

qint32 nextRequestID()
{
    static qint32 next = 0;
    next = next == std::numeric_limits<qint32>::max() ? 1 : next + 1;
    return next;
}

QString addressText(const QHostAddress& address)
{
    bool ipv4 = false;
    const quint32 v4 = address.toIPv4Address(&ipv4);
    return ipv4 ? QHostAddress(v4).toString() : address.toString();
}

bool isLoopbackHost(const QString& host)
{
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

void checkPort(qint32 port)
{
    if (port < 0 || port > 65535)
        fail(ErrNo::InvalidPropertyValue);
}

// The socket errors of the system, by the control's numbers.
long errorNumber(QAbstractSocket::SocketError e)
{
    switch (e) {
    case QAbstractSocket::ConnectionRefusedError:
        return sckErr::ConnectionRefused;
    case QAbstractSocket::HostNotFoundError:
        return sckErr::HostNotFound;
    case QAbstractSocket::SocketTimeoutError:
        return sckErr::TimedOut;
    case QAbstractSocket::NetworkError:
        return sckErr::HostUnreachable;
    case QAbstractSocket::SocketResourceError:
        return sckErr::NoBufferSpace;
    case QAbstractSocket::RemoteHostClosedError:
        return sckErr::ConnectionReset;
    case QAbstractSocket::SocketAccessError:
        return sckErr::PermissionDenied;
    case QAbstractSocket::AddressInUseError:
        return sckErr::AddressInUse;
    default:
        return sckErr::ConnectAborted;
    }
}
// An open connection: messages leave at once (no Nagle delay), and a silent peer is found dead by keep-alive.
void tuneConnection(QTcpSocket* socket)
{
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    const qintptr fd = socket->socketDescriptor();
    if (fd < 0)
        return;
    const int idle = Winsock::KeepAliveIdle, interval = Winsock::KeepAliveInterval, probes = Winsock::KeepAliveProbes;
    const unsigned int unacknowledged = Winsock::KeepAliveLimit * 1000u;
    setsockopt(int(fd), IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    setsockopt(int(fd), IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    setsockopt(int(fd), IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
    setsockopt(int(fd), IPPROTO_TCP, TCP_USER_TIMEOUT, &unacknowledged, sizeof unacknowledged);
}

// A released attempt that has not connected yet has nothing to deliver: it ends at once.
bool stillConnecting(const QTcpSocket* socket)
{
    const QAbstractSocket::SocketState s = socket->state();
    return s == QAbstractSocket::HostLookupState || s == QAbstractSocket::ConnectingState;
}

} // namespace

WinsockPtr Winsock::create()
{
    return WinsockPtr(new Winsock, [](Winsock* w) {
        // The last holder may let go inside one of the socket's own events: end it once they have run.
        // Without an application (the process is ending) the system closes what is left.
        if (QCoreApplication::instance()) {
            w->Close();
            w->deleteLater();
        }
    });
}

Winsock::Winsock() = default;

Winsock::~Winsock()
{
    if (m_claimedPort)
        PortMapping::release(m_claimedPort);
}

qint32 Winsock::LocalPort() const
{
    if (m_socket)
        return PortMapping::fixedPortOf(m_socket->localPort());
    return m_localPort;
}

void Winsock::setLocalPort(qint32 port)
{
    checkPort(port);
    m_localPort = quint16(port);
}

void Winsock::setRemotePort(qint32 port)
{
    checkPort(port);
    m_remotePort = port;
}

QString Winsock::RemoteHostIP() const
{
    return m_socket ? addressText(m_socket->peerAddress()) : QString();
}

QString Winsock::LocalIP() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState ? addressText(m_socket->localAddress())
                                                                            : QString();
}

qint32 Winsock::BytesReceived() const
{
    return m_socket ? qint32(qMin<qint64>(m_socket->bytesAvailable(), std::numeric_limits<qint32>::max())) : 0;
}

void Winsock::Listen()
{
    if (m_state != sck::Closed)
        fail(sckErr::InvalidOp);
    // Under the test hook a fixed port becomes a free loopback port; nothing is then reachable from outside.
    const bool mapped = PortMapping::active() && m_localPort != 0;
    auto* server = new QTcpServer(this);
    // A whole room of workstations may connect at once (a power cut, the server's start): connections the
    // system cannot queue until they are accepted would be dropped and retried seconds later.
    server->setListenBacklogSize(1024);
    const QHostAddress address =
        PortMapping::active() ? QHostAddress(QHostAddress::LocalHost) : QHostAddress(QHostAddress::AnyIPv4);
    if (!server->listen(address, mapped ? 0 : m_localPort)) {
        const QAbstractSocket::SocketError e = server->serverError();
        const QString text = server->errorString();
        delete server;
        fail(e == QAbstractSocket::AddressInUseError || e == QAbstractSocket::SocketAccessError ? errorNumber(e)
                                                                                                : sckErr::InvalidOp,
             text);
    }
    if (mapped) {
        if (!PortMapping::claim(m_localPort, server->serverPort())) {
            delete server;
            fail(sckErr::AddressInUse);
        }
        m_claimedPort = m_localPort;
    } else if (m_localPort == 0) {
        m_localPort = server->serverPort();
    }
    connect(server, &QTcpServer::newConnection, this, &Winsock::onNewConnection);
    m_server = server;
    m_state = sck::Listening;
}

void Winsock::onNewConnection()
{
    while (m_server && m_server->hasPendingConnections()) {
        QTcpSocket* socket = m_server->nextPendingConnection();
        const qint32 id = nextRequestID();
        pendingRequests()[id] = socket;
        Q_EMIT ConnectionRequest(id);
        // A request the handler left unanswered is refused.
        if (const auto it = pendingRequests().find(id); it != pendingRequests().end()) {
            if (it->second) {
                it->second->abort();
                it->second->deleteLater();
            }
            pendingRequests().erase(it);
        }
    }
}

void Winsock::Accept(qint32 requestID)
{
    if (m_state != sck::Closed)
        fail(sckErr::InvalidOp);
    const auto it = pendingRequests().find(requestID);
    if (it == pendingRequests().end() || !it->second)
        fail(sckErr::InvalidArg);
    QTcpSocket* socket = it->second;
    pendingRequests().erase(it);
    socket->setParent(this);
    attach(socket);
    m_remoteHost = addressText(socket->peerAddress());
    m_remotePort = socket->peerPort();
    m_state = sck::Connected;
    tuneConnection(socket);
    // What came or went before the accept is told as soon as the window thread is free again.
    if (socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(socket, "readyRead", Qt::QueuedConnection);
    if (socket->state() == QAbstractSocket::UnconnectedState)
        QMetaObject::invokeMethod(socket, "disconnected", Qt::QueuedConnection);
}

void Winsock::Connect()
{
    Connect(m_remoteHost, m_remotePort);
}

void Winsock::Connect(const QString& remoteHost, qint32 remotePort)
{
    if (m_state != sck::Closed)
        fail(sckErr::InvalidOp);
    checkPort(remotePort);
    m_remoteHost = remoteHost;
    m_remotePort = remotePort;
    const quint16 port = PortMapping::active() && isLoopbackHost(remoteHost)
                             ? PortMapping::actualPort(quint16(remotePort))
                             : quint16(remotePort);
    auto* socket = new QTcpSocket(this);
    attach(socket);
    connect(socket, &QAbstractSocket::stateChanged, this, [this](QAbstractSocket::SocketState s) {
        if (m_state == sck::Closed || m_state >= sck::Connected)
            return;
        if (s == QAbstractSocket::HostLookupState)
            m_state = sck::ResolvingHost;
        else if (s == QAbstractSocket::ConnectingState)
            m_state = sck::Connecting;
    });
    // The system would keep an unanswered attempt going for minutes. The wait belongs to the attempt: it ends
    // when the connection is made and goes with the socket, so a client that reconnects again and again does not
    // gather waits.
    auto* wait = new QTimer(socket);
    wait->setSingleShot(true);
    connect(wait, &QTimer::timeout, this, [this, socket] { onConnectTimeout(socket); });
    connect(socket, &QAbstractSocket::connected, this, [this, wait] {
        wait->stop();
        tuneConnection(m_socket);
        m_state = sck::Connected;
        Q_EMIT ConnectEvent();
    });
    m_state = QHostAddress(remoteHost).isNull() ? sck::ResolvingHost : sck::Connecting;
    wait->start(m_connectTimeout);
    socket->connectToHost(remoteHost, port);
}

void Winsock::onConnectTimeout(QTcpSocket* attempt)
{
    if (attempt != m_socket) {
        // Released while it was still connecting: nothing of it may outlive the attempt.
        if (stillConnecting(attempt)) {
            attempt->abort();
            attempt->deleteLater();
        }
        return;
    }
    if (m_state == sck::Closed || m_state >= sck::Connected)
        return;
    attempt->disconnect(this);
    attempt->abort();
    m_state = sck::Error;
    Q_EMIT ErrorEvent(qint32(sckErr::TimedOut), QStringLiteral("Connection timed out"));
}

void Winsock::attach(QTcpSocket* socket)
{
    m_socket = socket;
    connect(socket, &QIODevice::readyRead, this, &Winsock::tellArrival);
    connect(socket, &QAbstractSocket::disconnected, this, [this] {
        if (m_state != sck::Connected)
            return;
        m_state = sck::Closing;
        Q_EMIT CloseEvent();
    });
    connect(socket, &QAbstractSocket::errorOccurred, this, &Winsock::onSocketError);
}

void Winsock::tellArrival()
{
    if (!m_socket || m_socket->bytesAvailable() <= 0)
        return;
    const QPointer<QTcpSocket> socket = m_socket;
    const quint64 readsBefore = m_reads;
    Q_EMIT DataArrival(BytesReceived());
    // A handler that read and then let events run (a message box, DoEvents) may leave data that came meanwhile:
    // the socket raises no second notice for it while the first is handled, nor afterwards until more arrives.
    // A handler that read nothing is not told again until more arrives, as before.
    if (socket && socket == m_socket && m_reads != readsBefore && socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &Winsock::tellArrival, Qt::QueuedConnection);
}

void Winsock::onSocketError()
{
    if (!m_socket)
        return;
    const QAbstractSocket::SocketError e = m_socket->error();
    // The other end closing an open connection is its Close event, not an error.
    if (e == QAbstractSocket::RemoteHostClosedError && m_state == sck::Connected)
        return;
    if (m_state == sck::Closed || m_state == sck::Closing || m_state == sck::Error)
        return;
    m_state = sck::Error;
    Q_EMIT ErrorEvent(qint32(errorNumber(e)), m_socket->errorString());
}

void Winsock::Close()
{
    releaseListener();
    releaseConnection();
    m_state = sck::Closed;
}

void Winsock::releaseListener()
{
    if (m_claimedPort) {
        PortMapping::release(m_claimedPort);
        m_claimedPort = 0;
    }
    if (QTcpServer* server = m_server) {
        m_server = nullptr;
        server->disconnect(this);
        server->close();
        server->deleteLater(); // Close may run inside the listener's own event
    }
}

void Winsock::releaseConnection()
{
    QTcpSocket* socket = m_socket;
    if (!socket)
        return;
    m_socket = nullptr;
    socket->disconnect(this);
    if (stillConnecting(socket)) {
        // An attempt under way has nothing unsent: it is aborted, with its wait, and goes.
        socket->abort();
        socket->deleteLater();
        return;
    }
    // The socket leaves this control and lives on until what is still unsent has left.
    socket->setParent(nullptr);
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QAbstractSocket::errorOccurred, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
}

void Winsock::SendData(const QString& data)
{
    SendData(toAnsi(data));
}

void Winsock::SendData(const QByteArray& data)
{
    if (m_state != sck::Connected || !m_socket)
        fail(sckErr::BadState);
    // One message, one write, handed to the system at once.
    if (m_socket->write(data) != data.size())
        fail(sckErr::NoBufferSpace, m_socket->errorString());
    m_socket->flush();
}

QString Winsock::GetData()
{
    return fromAnsi(GetBytes());
}

QByteArray Winsock::GetBytes()
{
    if (!m_socket)
        fail(sckErr::BadState);
    ++m_reads;
    return m_socket->readAll();
}

} // namespace platform
