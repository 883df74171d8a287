/*
 * Connects one workstation's lock screen to the server over a socket that emits its events into
 * this object. A finished connect identifies the workstation, and arriving data is split into
 * messages that are either shown as chat or reduced to a short plan of commands and then carried
 * out. The protocol object reached through the lock screen recognises the messages and makes the
 * connection attempts, so Start must hand it the screen before anything else. Failures come back
 * through the error handler or are picked up by StatusCheck from the socket's state.
 */
#include "client/ClientConnection.h"

#include "client/LockScreen.h"
#include "client/clsClientProtocol.h"
#include "client/clsInfo.h"
#include "common/Protocol.h"
#include "common/Trap.h"
#include "common/clsMultiMedia.h"

#include <QPointer>
#include <QSet>

namespace tallisk {

using namespace platform;

// The screen is only stored here, not called, and it must outlive this object because it is held
// by reference.
ClientConnection::ClientConnection(LockScreen& screen) : tcpClient(Winsock::create()), m_screen(screen)
{
    connect(tcpClient.get(), &Winsock::ConnectEvent, this, &ClientConnection::tcpClient_Connect);
    connect(tcpClient.get(), &Winsock::DataArrival, this, &ClientConnection::tcpClient_DataArrival);
    connect(tcpClient.get(), &Winsock::ErrorEvent, this, &ClientConnection::tcpClient_Error);
}

ClientConnection::~ClientConnection()
{
    // The handlers are cut off before the close, so no event it raises can reach an object already
    // being destroyed.
    tcpClient->disconnect(this);
    tcpClient->Close();
}

void ClientConnection::Start()
{
    m_screen.Protocol().setLockScreen(&m_screen);
    m_screen.Protocol().ConnectToServer(0, false);
}

void ClientConnection::tcpClient_Connect()
{
    common::trap(QStringLiteral("frmClient.tcpClient_Connect"), [&] {
        m_screen.ClearPrinted();
        common::SoundPlayer().PlaySound(0, m_screen.Settings().sndConnected());
        m_screen.Protocol().SendMachineInfo(m_screen.MachineName(), m_screen.MachineIP(), tcpClient);
    });
}

void ClientConnection::tcpClient_DataArrival(qint32 bytesTotal)
{
    common::trap(QStringLiteral("frmClient.tcpClient_DataArrival(bytesTotal)"),
                 [&] { HandleRead(tcpClient->GetData()); }, {bytesTotal});
}

void ClientConnection::HandleRead(const QString& read)
{
    namespace Protocol = common::Protocol;
    const QStringList messages = Protocol::SplitReceived(read);
    // A message may end the client (its Exit password taken while events run): the rest of the read goes with it.
    const QPointer<clsClientProtocol> protocol(&m_screen.Protocol());
    // Chat leaves before BeginRead, so the command bookkeeping below never runs for it.
    if (messages.size() == 1 && protocol->IsMessage(messages.first())) {
        m_screen.ShowReceivedMessage(messages.first());
        return;
    }
    // The read's failures are traced at its end, also when a command raises; not when it ended the client.
    struct ReadScope {
        const QPointer<clsClientProtocol>& protocol;
        ~ReadScope()
        {
            if (protocol)
                protocol->EndRead();
        }
    } scope{protocol};
    protocol->BeginRead();
    // Walked from the end: the last message of each kind is the one that acts. Lock and unlock are one kind.
    QStringList planned;
    QSet<QString> kinds;
    // For example, a read of lock, status A, unlock, status B keeps status B and unlock; status A
    // and lock find their kind taken. Prepending restores the arrival order: unlock, then status
    // B.
    for (qsizetype i = messages.size() - 1; i >= 0; --i) {
        const QString& message = messages.at(i);
        const QString name = protocol->DetectSignal(message, false);
        if (name.isEmpty())
            continue;
        QString kind = name;
        // A name equal to the whole message carries its content, so two statuses would count as
        // different kinds; ReadMessageName supplies the kind they share.
        if (name == QLatin1String(Protocol::Unlock))
            kind = QLatin1String(Protocol::Lock);
        else if (name == message)
            Protocol::ReadMessageName(message, kind);
        if (!kinds.contains(kind)) {
            kinds.insert(kind);
            planned.prepend(message);
        }
    }
    for (const QString& message : std::as_const(planned)) {
        // The previous command may have ended the client, and HandleCommand reaches the protocol
        // through the screen without a check of its own.
        if (!protocol)
            return;
        HandleCommand(message);
    }
}

void ClientConnection::HandleCommand(const QString& message)
{
    const QString name = m_screen.Protocol().DetectSignal(message, true);
    if (name == QLatin1String(common::Protocol::Lock))
        m_screen.ShowLockScreen(1);
    else if (name == QLatin1String(common::Protocol::Unlock))
        m_screen.HideLockScreen(1);
}

void ClientConnection::tcpClient_Error(qint32 Number, const QString& Description)
{
    common::trap(QStringLiteral("frmClient.tcpClient_Error(Number,Description)"),
                 [&] {
                     switch (Number) {
                     case sckErr::TimedOut:
                     case sckErr::ConnectionRefused:
                         m_screen.Protocol().ReconnectAfterFailure();
                         break;
                     case sckErr::HostNotFound:
                         break; // the status check reconnects from the error state, spaced
                     default:
                         m_screen.PrintLine('\t' + QString::number(Number) + '\t' + Description);
                         break;
                     }
                 },
                 {Number, Description});
}

void ClientConnection::StatusCheck()
{
    const qint32 state = tcpClient->State();
    // A plain Closed socket is left alone too, as is one still connecting.
    if (state != sck::Closing && state != sck::Error)
        return;
    if (m_screen.Locked())
        m_screen.Protocol().ReconnectAfterFailure();
    else
        m_screen.ShowLockScreen(1);
}

void ClientConnection::Reconnect()
{
    common::trap(QStringLiteral("frmClient.cmdReconnect_Click"), [&] {
        // A socket in the error state is closed here as well, before the new attempt.
        if (tcpClient->State() != sck::Closed)
            tcpClient->Close();
        m_screen.Protocol().ConnectToServer(0, false);
    });
}

} // namespace tallisk
