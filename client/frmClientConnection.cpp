// The lock screen's side of the connection: the workstation it speaks for, the once-a-second status check with its
// state display, the reconnect routine, the received chat and the printed error lines.
#include "client/frmClient.h"

#include "client/ClientConnection.h"
#include "client/clsClientProtocol.h"
#include "client/clsInfo.h"
#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "common/clsWinFunction.h"
#include "controls/advCommandButton.h"
#include "controls/ctlControlBox.h"
#include "platform/ui/ControlHost.h"

#include <QLabel>

namespace tallisk {

using namespace platform;

namespace {
constexpr OleColor Red = 0x0000FF, Yellow = 0x00FFFF, Green = 0x00FF00;
constexpr int ChatLimit = 65535;
} // namespace

clsInfo& frmClient::Settings()
{
    return Info();
}

QString frmClient::MachineName()
{
    return common::WinHelper().MachineName();
}

QString frmClient::MachineIP()
{
    // A name that no hosts file or name service knows gives no address: the connection's own is this machine's
    // address as the counter meets it.
    const QString address = common::WinHelper().MachineIP();
    return address.isEmpty() && Socket() ? Socket()->LocalIP() : address;
}

clsClientProtocol& frmClient::Protocol()
{
    return ClientProtocol();
}

void frmClient::ShowReceivedMessage(const QString& message)
{
    ctlMessage->show();
    ctlMessage->raise();
    txtReceive->setPlainText(message.left(ChatLimit));
    txtReceive->setEnabled(false);
    BringToFront(cmdReply);
    common::SoundPlayer().PlaySound(common::SoundEnum::Message);
}

void frmClient::Timer_Timer()
{
    common::trap(QStringLiteral("frmClient.Timer_Timer"), [&] {
        lblStatus->setText(ConnectionStateText());
        m_connection->StatusCheck();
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
    m_connection->Reconnect();
}

} // namespace tallisk
