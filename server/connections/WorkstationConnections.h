#pragma once

#include "platform/net/Winsock.h"
#include "platform/net/WinsockArray.h"
#include "platform/runtime/Turns.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <vector>

class QTimer;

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
    // Where two machines of one name were connected, the one that held the workstation is awaited back for HolderWait
    // milliseconds: it takes the workstation again whichever comes back first, and the other is locked.
    void RemoveAccepted();
    static constexpr int HolderWait = 15000;
    // The end of that wait: a workstation whose machine has not come back goes to another machine of its name that
    // has, which is asked who it is. The wait's timer calls it; it may be called before.
    void rtnHolderWaitOver();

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
    // A second machine identified itself under the name of a workstation that another machine holds (still
    // connected, or awaited back after the detection), and was sent a lock; raised once for each connection of such a
    // machine, after its identification. HolderIP: the address the workstation's commands go to.
    void NameUsedTwice(const QString& MachineName, const QString& MachineIP, const QString& HolderIP);
    // The workstation of a name used by two machines went over from the machine at FromIP, which is no longer
    // connected, to the one at ToIP, which now takes its commands; raised after the identification that bound it.
    void HandedOver(const QString& MachineName, const QString& FromIP, const QString& ToIP);

private:
    // A connection that identified itself under a machine name and may still be open: the address it gave, the
    // machine as far as the counter can tell one from another (that address and the connection's own), and whether
    // it was locked and told of as a second machine under the name.
    struct Identified {
        std::weak_ptr<platform::Winsock> socket;
        QString MachineIP;
        QString machine;
        bool duplicate = false;
    };
    // The machine that holds a name's workstation, or is awaited back to hold it.
    struct Holder {
        QString machine;
        QString MachineIP;
    };
    // Keeps the connection among those the machine name identified itself on (a closed one is dropped) and gives
    // its entry.
    Identified& rtnIdentified(const QString& wanted, const platform::WinsockPtr& connection, const QString& MachineIP);
    Identified* rtnEntryOf(const QString& wanted, const platform::WinsockPtr& connection);
    // What an identification bound: nothing (a machine the table does not have), the machine's records, or nothing
    // because another machine of that name holds them, the identifying one locked. Told: the operator is to be told
    // of it, a second machine come under the name of the one at HolderIP, or a hand-over from the one at FromIP.
    enum class Binding { Unknown, Bound, Duplicate };
    Binding rtnBind(const QString& MachineName, const QString& MachineIP, const platform::WinsockPtr& connection,
                    bool& Told, QString& HolderIP, QString& FromIP);
    // The live connection, other than this one, that the machine's records are bound to and that identified itself
    // under the machine name (upper case); none when no such machine is connected.
    platform::WinsockPtr rtnHolder(const QString& wanted, const platform::WinsockPtr& connection) const;
    // The error log's line and NameUsedTwice, for a second machine under a name in use.
    void rtnTellDuplicate(const QString& MachineName, const QString& MachineIP, const QString& HolderIP);
    // The error log's line and HandedOver, for a workstation that went over to another machine of its name.
    void rtnTellHandOver(const QString& MachineName, const QString& FromIP, const QString& ToIP);
    // A closed connection that records were bound to: another live machine of their name is asked for its identity,
    // and its answer binds them.
    void rtnHandOver(const platform::WinsockPtr& closed);
    // A workstation bound again gets the state the counter last left it in: unlocked again, and its session status
    // a second later (StatusWait), when it was left unlocked; nothing when it was locked.
    void rtnHandBack(const std::shared_ptr<clsPC>& record, const platform::WinsockPtr& connection);

    // By machine name (upper case): the connections it identified itself on that may still be open. A closed one is
    // dropped at the name's next identification; an element nobody keeps goes with its last holder.
    QHash<QString, std::vector<Identified>> m_identifiedOn;
    // The size at which the names whose connections have all closed are swept away, so that a stream of new names
    // costs no more than the names still connected.
    qsizetype m_sweepAt = 64;
    // By machine name (upper case): the machine its workstation was last bound to.
    QHash<QString, Holder> m_holders;
    // By machine name (upper case): the machine awaited back after the detection closed every connection.
    QHash<QString, Holder> m_awaited;
    QTimer* m_holderWait = nullptr;
    // The names that a second machine has come under in this run: a change of the machine that holds their
    // workstation is a hand-over, and the operator is told.
    QSet<QString> m_usedTwice;

    std::unique_ptr<clsServerProtocol> m_clientSide;
    // The closes, one at a time: each lets events run, in which the next may arrive.
    platform::Turns m_closes;
    qint32 m_activeSocket = 0;
    qint32 m_lastSenderIndex = 0;
};

} // namespace marlbeck
