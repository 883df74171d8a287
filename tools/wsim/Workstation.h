#pragma once

#include "platform/net/Winsock.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>
#include <vector>

namespace wsim {

// One simulated workstation: connects to the server, identifies itself on every established connection,
// answers identity requests, obeys reconnect requests, records every command, status and chat text that
// arrives, and can send chat, joined chat, raw bytes or anything else a test or a person wants to throw at
// the server. It runs on the thread of its caller's event loop, as the real client does; it never acts on
// a command (nothing is locked, logged off or shut down), it only records it, and keeps the lock state the real
// client's screen would show.
class Workstation : public QObject {
    Q_OBJECT
public:
    // The session status of a "CurrentInfo" message, fields as they arrived.
    struct Status {
        QString status, startTime, endTime, memberCode;
    };

    Workstation(const QString& machineName, const QString& machineIP, QObject* parent = nullptr);
    ~Workstation() override;

    QString machineName() const { return m_machineName; }
    void setMachineName(const QString& name) { m_machineName = name; }
    QString machineIP() const { return m_machineIP; }
    void setMachineIP(const QString& address) { m_machineIP = address; }

    // What the workstation does on its own; all on by default, as the client does.
    bool identifyOnConnect = true;
    bool answerIdentityRequests = true;
    // Not obeyed, a reconnect request leaves the workstation waiting, as it is, for the caller's connectTo.
    bool obeyReconnect = true;

    // Starts connecting (a closed or failed socket is closed first); Connected or Failed tells the end.
    void connectTo(const QString& host = QStringLiteral("127.0.0.1"), qint32 port = 3114);
    // Closes the connection from this side, as a machine whose client ended: when it connects again it starts
    // locked, as a client does.
    void close();
    qint32 state() const;
    bool isConnected() const;

    // The identification "~#(MachineInfo)|name|address|#~".
    void identify();
    // Chat as the client sends it: the text, then the identification in a write of its own.
    void sendChat(const QString& text);
    // Chat and identification in a single write, as a busy network may deliver them.
    void sendChatJoined(const QString& text);
    // Anything else: one write of text (Windows-1252) or of raw bytes. False when the socket is not connected.
    bool sendText(const QString& text);
    bool sendBytes(const QByteArray& bytes);

    // Every read as it arrived, whole: two messages in one read show as one text here.
    const QStringList& reads() const { return m_reads; }
    // What has arrived: every message in order (a read cut into the messages it holds), and by kind.
    const QStringList& received() const { return m_received; }
    const QStringList& commands() const { return m_commands; } // "lock", "unlock", "logoff", ...
    const QStringList& chats() const { return m_chats; }
    const QList<Status>& statuses() const { return m_statuses; }
    const QList<qint16>& reconnectRequests() const { return m_reconnects; }
    int identityRequests() const { return m_identityRequests; }
    // Established connections so far, and how many identifications were sent.
    int connections() const { return m_connections; }
    int identificationsSent() const { return m_identificationsSent; }
    // The last socket error, 0 when none.
    qint32 lastError() const { return m_lastError; }
    // Whether the real client's lock screen would stand: locked at its start, then as the last lock or unlock left
    // it; a connection that the server closes without asking for a reconnection locks it (the client's status check
    // does, within a second); a reconnection asked for leaves it as it is.
    bool locked() const { return m_locked; }
    // When each message of received() arrived, in milliseconds of the system's steady clock: comparable between
    // the workstations of one program.
    const QList<qint64>& arrivals() const { return m_arrivals; }
    // When the first command of that name (or status, "CurrentInfo") in received() arrived; -1 when none has.
    qint64 arrivalOf(const QString& name) const;
    void clearReceived();

    // The identification text of a name and address.
    static QString identification(const QString& machineName, const QString& machineIP);

Q_SIGNALS:
    void Connected();
    void Failed(qint32 number, const QString& description);
    void ClosedByServer();
    void MessageArrived(const QString& message);
    void IdentityRequested();
    void CommandArrived(const QString& name);
    void ChatArrived(const QString& text);
    // The lock state changed (see locked()).
    void LockChanged(bool locked);

private:
    void onConnect();
    void onDataArrival();
    void onClose();
    void onError(qint32 number, const QString& description);
    void handle(const QString& message);
    void reconnect(qint16 wait);
    void setLocked(bool locked);

    platform::WinsockPtr m_socket;
    QString m_machineName;
    QString m_machineIP;
    QString m_host = QStringLiteral("127.0.0.1");
    qint32 m_port = 3114;
    QStringList m_reads;
    QStringList m_received;
    QList<qint64> m_arrivals;
    QStringList m_names; // the name of each received message: the command, "CurrentInfo", ... or empty
    QStringList m_commands;
    QStringList m_chats;
    QList<Status> m_statuses;
    QList<qint16> m_reconnects;
    int m_identityRequests = 0;
    int m_connections = 0;
    int m_identificationsSent = 0;
    qint32 m_lastError = 0;
    bool m_locked = true;
    bool m_reconnecting = false;
};

// Counts, at every change of their lock screens, how many of the workstations are unlocked at once: the most there
// ever were, and now. It stops counting when it goes.
class UnlockedWatch : public QObject {
public:
    explicit UnlockedWatch(std::initializer_list<Workstation*> machines);
    int most() const { return m_most; }
    int now() const;

private:
    std::vector<Workstation*> m_machines;
    int m_most = 0;
};

// A row of simulated workstations named prefix + a three-digit number from 1 ("WS001"), addressed
// base + number ("10.0.0." + 1), for load and robustness runs.
class Fleet {
public:
    Fleet(int count, const QString& prefix = QStringLiteral("WS"),
          const QString& addressBase = QStringLiteral("10.0."));

    // Every workstation starts connecting at once.
    void connectAll(const QString& host = QStringLiteral("127.0.0.1"), qint32 port = 3114);
    void closeAll();

    int size() const { return int(m_stations.size()); }
    Workstation& operator[](int i) const { return *m_stations.at(size_t(i)); }
    int connectedCount() const;
    // Workstations that were asked for their identity at least once.
    int askedCount() const;
    int failedCount() const;

    // The name and address of workstation i (from 0).
    static QString nameOf(const QString& prefix, int i);
    static QString addressOf(const QString& base, int i);

private:
    std::vector<std::unique_ptr<Workstation>> m_stations;
};

} // namespace wsim
