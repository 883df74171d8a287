#pragma once

#include "platform/net/Winsock.h"

#include <QObject>
#include <QString>

namespace tallisk {

class LockScreen;

// The lock screen's connection to the server: its socket with the socket's three handlers, the action of the
// once-a-second status check on a closed or failed connection, and the reconnect routine. The lock screen owns
// one and shows what it reports; a client core without windows runs the same logic on a stand-in lock screen.
class ClientConnection : public QObject {
    Q_OBJECT
public:
    explicit ClientConnection(LockScreen& screen);
    ~ClientConnection() override;

    // The connection to the server.
    const platform::WinsockPtr tcpClient;

    // The first connection, as the lock screen's load starts it: the protocol object takes this lock screen and
    // connects without a wait.
    void Start();

    // The socket's handlers: a connection made clears the printed lines, plays the connect sound and identifies
    // the workstation; each message of a read is chat for the chat panel or a command; refused and unanswered
    // attempts connect again (spaced), other errors print their line.
    void tcpClient_Connect();
    void tcpClient_DataArrival(qint32 bytesTotal);
    void tcpClient_Error(qint32 Number, const QString& Description);

    // The status check's action: a connection the server closed, or one that failed, locks an unlocked
    // workstation first; a locked one connects again (spaced after a failure).
    void StatusCheck();
    // What one read holds, handled in time bounded by its size: a read that is not all framed messages is chat,
    // whole; of a read of commands each kind acts once, where it last stands in the read (the last lock or unlock
    // wins, the last session status is stored), so a flood of commands neither flickers the lock screen nor holds
    // the window thread.
    void HandleRead(const QString& read);
    // Closes the connection unless it is closed and connects again at once.
    void Reconnect();

private:
    void HandleCommand(const QString& message);

    LockScreen& m_screen;
};

} // namespace tallisk
