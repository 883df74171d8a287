// The lock screen's side of the connection: the socket's events, the once-a-second status check with its
// state display, and the reconnect routine.
#include "client/frmClient.h"

#include "client/clsClientProtocol.h"
#include "client/clsInfo.h"
#include "common/Protocol.h"
#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "common/clsWinFunction.h"
#include "controls/advCommandButton.h"
#include "controls/ctlControlBox.h"
#include "platform/ui/ControlHost.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace tallisk {

using namespace platform;

namespace {
constexpr OleColor Red = 0x0000FF, Yellow = 0x00FFFF, Green = 0x00FF00;
constexpr int ChatLimit = 65535;
} // namespace

void frmClient::tcpClient_Connect()
{
    common::trap(QStringLiteral("frmClient.tcpClient_Connect"), [&] {
        ClearPrinted();
        common::SoundPlayer().PlaySound(0, Info().sndConnected());
        ClientProtocol().SendMachineInfo(common::WinHelper().MachineName(), common::WinHelper().MachineIP(), tcpClient);
    });
}

void frmClient::tcpClient_DataArrival(qint32 bytesTotal)
{
    common::trap(QStringLiteral("frmClient.tcpClient_DataArrival(bytesTotal)"),
                 [&] {
                     // Two commands sent close together can arrive in one read: each is taken on its own.
                     const QString read = tcpClient->GetData();
                     for (const QString& message : common::Protocol::SplitReceived(read))
                         HandleMessage(message);
                 },
                 {bytesTotal});
}

void frmClient::HandleMessage(const QString& message)
{
    if (ClientProtocol().IsMessage(message)) {
        ShowReceivedMessage(message);
        return;
    }
    const QString name = ClientProtocol().DetectSignal(message, true);
    if (name == QLatin1String(common::Protocol::Lock))
        ShowLockScreen(1);
    else if (name == QLatin1String(common::Protocol::Unlock))
        HideLockScreen(1);
}

void frmClient::ShowReceivedMessage(const QString& message)
{
    ctlMessage->show();
    ctlMessage->raise();
    txtReceive->setPlainText(message.left(ChatLimit));
    txtReceive->setEnabled(false);
    cmdReply->raise();
    common::SoundPlayer().PlaySound(common::SoundEnum::Message);
}

void frmClient::tcpClient_Error(qint32 Number, const QString& Description)
{
    common::trap(QStringLiteral("frmClient.tcpClient_Error(Number,Description)"),
                 [&] {
                     switch (Number) {
                     case sckErr::TimedOut:
                     case sckErr::ConnectionRefused:
                         ClientProtocol().ReconnectAfterFailure();
                         break;
                     case sckErr::HostNotFound:
                         break; // the status check reconnects from the error state, spaced
                     default:
                         PrintLine('\t' + QString::number(Number) + '\t' + Description);
                         break;
                     }
                 },
                 {Number, Description});
}

void frmClient::Timer_Timer()
{
    common::trap(QStringLiteral("frmClient.Timer_Timer"), [&] {
        lblStatus->setText(ConnectionStateText());
        const qint32 state = tcpClient->State();
        // A connection the server closed, or one that failed: an unlocked workstation locks itself first,
        // a locked one connects again (spaced after a failure).
        if (state != sck::Closing && state != sck::Error)
            return;
        if (isVisible())
            ClientProtocol().ReconnectAfterFailure();
        else
            ShowLockScreen(1);
    });
}

QString frmClient::ConnectionStateText()
{
    struct Row {
        const char* text;
        OleColor light;
    };
    static const Row rows[] = {
        {"0 - sckClosed", Red},
        {"1 - sckOpen", Yellow},
        {"2 - sckListening", Yellow},
        {"3 - sckConnectionPending", Yellow},
        {"4 - sckResolvingHost", Yellow},
        {"5 - sckHostResolved", Yellow},
        {"6 - sckConnecting......", Yellow},
        {"7 - sckConnected !", Green},
        {"8 - sckClosing", Red},
        {"9 - sckError", Red},
    };
    const qint32 state = tcpClient->State();
    if (state < 0 || state > 9)
        return QString();
    shpStatus->setFillColor(rows[state].light);
    return QString::fromLatin1(rows[state].text);
}

void frmClient::cmdReconnect_Click()
{
    common::trap(QStringLiteral("frmClient.cmdReconnect_Click"), [&] {
        if (tcpClient->State() != sck::Closed)
            tcpClient->Close();
        ClientProtocol().ConnectToServer(0, false);
    });
}

} // namespace tallisk
