#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QTcpServer;
class QTcpSocket;

namespace platform {

// The states of a socket control, as the programs show and test them.
namespace sck {
constexpr qint32 Closed = 0, Open = 1, Listening = 2, ConnectionPending = 3, ResolvingHost = 4, HostResolved = 5,
                 Connecting = 6, Connected = 7, Closing = 8, Error = 9;
} // namespace sck

// The socket control's error numbers: raised by its methods or reported by its Error event.
namespace sckErr {
constexpr long BadState = 40006;          // wrong protocol or connection state (a send while not connected)
constexpr long InvalidArg = 40014;        // an argument out of range (an unknown request id)
constexpr long InvalidOp = 40020;         // invalid operation at the current state
constexpr long PermissionDenied = 10013;  // a port the user may not listen on
constexpr long AddressInUse = 10048;      // the port is taken
constexpr long ConnectAborted = 10053;    // the connection failed for another reason
constexpr long ConnectionReset = 10054;   // reset by the remote side
constexpr long NoBufferSpace = 10055;     // the system ran out of socket resources
constexpr long TimedOut = 10060;          // the connection attempt timed out
constexpr long ConnectionRefused = 10061; // nothing listens on the remote port
constexpr long HostUnreachable = 10065;   // no route to the remote host
constexpr long HostNotFound = 11001;      // the remote host name does not resolve
} // namespace sckErr

class Winsock;
// A socket is shared by the control array that loads it and by everyone who keeps it (a workstation record
// keeps its connection after the element is unloaded); it ends with its last holder, closed.
using WinsockPtr = std::shared_ptr<Winsock>;

// One TCP socket control: listens, accepts, connects, sends and receives on the window thread and tells
// what happened through its events. A message is one SendData: written at once, flushed, no Nagle delay.
// Connect, Close and Error are methods (and an error class) too, so those three events end in "Event".
class Winsock : public QObject {
    Q_OBJECT
public:
    static WinsockPtr create();
    ~Winsock() override;

    qint32 State() const { return m_state; }

    // The port to listen on (0: any). A listening socket reports the port it was given, also when the test
    // hook maps it; an accepted or connected socket reports the local port of its connection.
    qint32 LocalPort() const;
    void setLocalPort(qint32 port);
    QString RemoteHost() const { return m_remoteHost; }
    void setRemoteHost(const QString& host) { m_remoteHost = host; }
    qint32 RemotePort() const { return m_remotePort; }
    void setRemotePort(qint32 port);
    // The dotted address of the other end; empty without a connection.
    QString RemoteHostIP() const;
    // The dotted address of this end of the connection, the one the other end meets; empty without a connection.
    QString LocalIP() const;
    // How long a connection attempt may go unanswered, in milliseconds (20 s unless a test shortens it).
    static constexpr int DefaultConnectTimeout = 20000;
    int ConnectTimeout() const { return m_connectTimeout; }
    void setConnectTimeout(int milliseconds) { m_connectTimeout = milliseconds; }
    // A connection whose other end falls silent (its machine lost power, its cable was pulled: no close ever
    // arrives) is found dead by the system's keep-alive probes within about KeepAliveLimit seconds and ends in an
    // error, as a reset would: the first probe after KeepAliveIdle seconds of silence, then one every
    // KeepAliveInterval seconds, KeepAliveProbes in all; data left unacknowledged as long ends it too.
    static constexpr int KeepAliveIdle = 10;
    static constexpr int KeepAliveInterval = 5;
    static constexpr int KeepAliveProbes = 3;
    static constexpr int KeepAliveLimit = KeepAliveIdle + KeepAliveInterval * KeepAliveProbes;
    // Bytes that have arrived and are not read yet.
    qint32 BytesReceived() const;

    // The element's index in its control array; -1 for a socket of its own.
    qint32 Index() const { return m_index; }
    QString Tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }

    // Listens on LocalPort: error 10048 when the port is taken, 40020 when the socket is not closed.
    void Listen();
    // Takes the connection of a ConnectionRequest on this closed socket; 40014 for an unknown request.
    void Accept(qint32 requestID);
    // Starts connecting to RemoteHost at RemotePort; the Connect or Error event tells how it ended. An attempt
    // that nothing answers ends as error 10060 after ConnectTimeout milliseconds.
    void Connect();
    void Connect(const QString& remoteHost, qint32 remotePort);
    // Closes the socket: unsent data still leaves; no Close event for one's own close.
    void Close();

    // Sends one message: the text in the Windows-1252 code page, or the bytes as they are. Error 40006 when
    // the socket is not connected.
    void SendData(const QString& data);
    void SendData(const QByteArray& data);
    // Reads everything that has arrived, as text or as bytes; error 40006 on a socket that has no connection.
    QString GetData();
    QByteArray GetBytes();

signals:
    // A connection waits on a listening socket; accept it inside the handler (on another socket), or it
    // is refused when the handler returns.
    void ConnectionRequest(qint32 requestID);
    void ConnectEvent();
    void DataArrival(qint32 bytesTotal);
    // The other end closed the connection; the socket stays in state 8 until it is closed.
    void CloseEvent();
    void ErrorEvent(qint32 Number, const QString& Description);

private:
    Winsock();
    void attach(QTcpSocket* socket);
    void onNewConnection();
    // Raises DataArrival for what has arrived; again, once the handler has returned, for what came while it let
    // events run (the socket tells of such data only when more arrives).
    void tellArrival();
    void onSocketError();
    void onConnectTimeout(QTcpSocket* attempt);
    void releaseListener();
    void releaseConnection();

    QPointer<QTcpServer> m_server;
    QPointer<QTcpSocket> m_socket;
    qint32 m_state = sck::Closed;
    quint16 m_localPort = 0;
    quint16 m_claimedPort = 0; // the fixed port this socket listens on through the test hook
    QString m_remoteHost;
    qint32 m_remotePort = 0;
    QString m_tag;
    qint32 m_index = -1;
    int m_connectTimeout = DefaultConnectTimeout;
    quint64 m_reads = 0; // reads of arrived data so far

    friend class WinsockArray;
};

} // namespace platform
