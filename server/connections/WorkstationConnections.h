#pragma once

#include "platform/net/Winsock.h"
#include "platform/net/WinsockArray.h"
#include "platform/runtime/Turns.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace marlbeck {

class clsPC;
class clsServerProtocol;

// The workstations' connections: the socket array whose element 0 listens and whose further elements each hold
// one accepted connection, the newest element and the last sender, the protocol object that asks every new
// connection for its identity and parses what arrives, and the binding of an identification to the workstation's
// records. The main window owns one and shows what it raises; it runs as well without any window. Its handlers
// trace under the main window's names, whose side of the connections they are.
class WorkstationConnections : public QObject {
    Q_OBJECT
public:
    explicit WorkstationConnections(QObject* parent = nullptr);
    ~WorkstationConnections() override;

    // Element 0 listens; each accepted connection gets the next element. Elements are not reused in a run: a
    // closed one stays loaded, and the records bound to it keep it.
    platform::WinsockArray* const tcpServer;

    // The main window's load: creates the protocol object, sets ActiveSocket to 0 and listens on the port (3114 in
    // the program; 0 takes any free port). A port that cannot be had fails with the socket's error, the protocol
    // object created all the same.
    void Listen(qint32 port);
    // The port element 0 listens on.
    qint32 Port() const;
    // The main window's close: every accepted connection is closed; then the protocol object goes.
    void CloseAccepted();
    void ReleaseClientSide();
    // The detection of new workstations: every open accepted connection is asked to reconnect and closed, every
    // accepted element removed and ActiveSocket set back to 0, so that new connections are numbered from 1 again.
    void RemoveAccepted();

    // Whether an accepted element, open or closed, was last identified under the machine name (letter case ignored,
    // as every identification is recorded in upper case): the configuration shows that workstation as connected.
    bool Tagged(const QString& MachineName) const;
    // Asks every open connection that identified itself under the machine name to identify itself again, so that a
    // workstation just added to the table is bound at once; false when none is open.
    bool DemandIdentityOf(const QString& MachineName);

    // The protocol object, from the load to the close; none outside it.
    clsServerProtocol* ClientSide() const { return m_clientSide.get(); }
    // The element of the newest accepted connection; 0 when none. 32-bit, so that accepting goes on for the whole
    // run however many connections come and go (no file or peer sees the number).
    qint32 ActiveSocket() const { return m_activeSocket; }
    void setActiveSocket(qint32 value) { m_activeSocket = value; }
    // The element on which data arrived last, framed or not; 0 until the first arrival.
    qint32 LastSenderIndex() const { return m_lastSenderIndex; }

    // The socket array's handlers and the protocol object's: a request on element 0 is accepted on a new element
    // and asked for its identity; each message of a read is chat or protocol; a closed connection is closed on
    // its element; an identification tags its connection and binds every record of that machine to it.
    void tcpServer_ConnectionRequest(qint32 Index, qint32 requestID);
    void tcpServer_DataArrival(qint32 Index, qint32 bytesTotal);
    void tcpServer_Close(qint32 Index);
    void ClientSide_MachineInfoArrival(const QString& MachineName, const QString& MachineIP);

signals:
    // Every connection request, on any element, before it is accepted.
    void ConnectionRequest(qint32 Index, qint32 requestID);
    // A chat text as it arrived on the connection, one per chat message of a read, in order.
    void ChatArrival(const QString& text, const platform::WinsockPtr& connection);
    // An identification once its connection is tagged and bound: known when the machine is in the workstation
    // table (every record of it now holds the connection), unknown for a machine the table does not have.
    void MachineInfoArrival(const QString& MachineName, const QString& MachineIP,
                            const platform::WinsockPtr& connection, bool known);
    // A second machine identified itself under the name of a workstation whose machine is still connected; raised
    // once for each such machine, after its identification.
    void NameUsedTwice(const QString& MachineName, const QString& MachineIP);

private:
    // Keeps the connection among those the machine name identified itself on and tells whether another of them is
    // still open: a second live machine under one name, not a workstation that came back.
    bool rtnAnotherLive(const QString& MachineName, const platform::WinsockPtr& connection);
    // What an identification bound: nothing (a machine the table does not have), the machine's records, or nothing
    // because another machine of that name holds them and is still connected.
    enum class Binding { Unknown, Bound, Duplicate };
    Binding rtnBind(const QString& MachineName, const platform::WinsockPtr& connection, bool AnotherLive);
    // The live connection, other than this one, that the machine's records are bound to and that identified itself
    // under the machine name (upper case); none when no such machine is connected.
    platform::WinsockPtr rtnHolder(const QString& wanted, const platform::WinsockPtr& connection) const;
    // The error log's line and NameUsedTwice, once for each machine that comes under a name in use.
    void rtnTellDuplicate(const QString& MachineName, const QString& MachineIP, const platform::WinsockPtr& connection);
    // A closed connection that records were bound to: another live machine of their name is asked for its identity,
    // and its answer binds them.
    void rtnHandOver(const platform::WinsockPtr& closed);
    // A workstation bound again gets the state the counter last left it in: unlocked again, and its session status
    // StatusWait milliseconds later, when it was left unlocked; nothing when it was locked. A second live machine under
    // its name is not unlocked into a running session.
    void rtnHandBack(const std::shared_ptr<clsPC>& record, const platform::WinsockPtr& connection, bool Duplicate);
    static constexpr int StatusWait = 1000;

    // By machine name (upper case): the connections it identified itself on that may still be open. A closed one is
    // dropped at the name's next identification; an element nobody keeps goes with its last holder.
    QHash<QString, std::vector<std::weak_ptr<platform::Winsock>>> m_identifiedOn;
    // The size at which the names whose connections have all closed are swept away, so that a stream of new names
    // costs no more than the names still connected.
    qsizetype m_sweepAt = 64;
    // By machine name (upper case): the last second machine under that name the operator was told of.
    QHash<QString, std::weak_ptr<platform::Winsock>> m_toldOf;

    std::unique_ptr<clsServerProtocol> m_clientSide;
    // The closes, one at a time: each lets events run, in which the next may arrive.
    platform::Turns m_closes;
    qint32 m_activeSocket = 0;
    qint32 m_lastSenderIndex = 0;
};

} // namespace marlbeck
