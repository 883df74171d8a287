#include "client/ClientConnection.h"

#include "client/LockScreen.h"
#include "client/clsClientProtocol.h"
#include "client/clsInfo.h"
#include "common/Protocol.h"
#include "common/Trap.h"
#include "common/clsMultiMedia.h"

#include <QPointer>

namespace tallisk {

using namespace platform;

ClientConnection::ClientConnection(LockScreen& screen) : tcpClient(Winsock::create()), m_screen(screen)
{
    connect(tcpClient.get(), &Winsock::ConnectEvent, this, &ClientConnection::tcpClient_Connect);
    connect(tcpClient.get(), &Winsock::DataArrival, this, &ClientConnection::tcpClient_DataArrival);
    connect(tcpClient.get(), &Winsock::ErrorEvent, this, &ClientConnection::tcpClient_Error);
}

ClientConnection::~ClientConnection()
{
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
                 [&] {
                     // Two commands sent close together can arrive in one read: each is taken on its own.
                     const QString read = tcpClient->GetData();
                     // A message may end the client (its Exit password taken while events run): the rest of
                     // the read goes with it.
                     const QPointer<clsClientProtocol> protocol(&m_screen.Protocol());
                     for (const QString& message : common::Protocol::SplitReceived(read)) {
                         if (!protocol)
                             break;
                         HandleMessage(message);
                     }
                 },
                 {bytesTotal});
}

void ClientConnection::HandleMessage(const QString& message)
{
    clsClientProtocol& protocol = m_screen.Protocol();
    if (protocol.IsMessage(message)) {
        m_screen.ShowReceivedMessage(message);
        return;
    }
    const QString name = protocol.DetectSignal(message, true);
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
        if (tcpClient->State() != sck::Closed)
            tcpClient->Close();
        m_screen.Protocol().ConnectToServer(0, false);
    });
}

} // namespace tallisk
