// The main window's side of the workstations' connections: the connection table's handlers delegated to it, the
// chat, detection and identification shown from what the table raises, and the hidden diagnostic panel.
#include "server/shell/frmContainer.h"

#include "common/Trap.h"
#include "common/clsError.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "platform/net/WinsockArray.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "platform/ui/RepeatedTextList.h"
#include "platform/ui/Twips.h"
#include "server/admin/frmSettingConfig.h"
#include "server/connections/WorkstationConnections.h"
#include "server/foundation/clsOptions.h"
#include "server/monitor/clsPCs.h"
#include "server/monitor/clsWorkstation.h"
#include "server/monitor/frmDetect.h"
#include "server/monitor/frmDuplicateName.h"
#include "server/monitor/frmWorkstationMessage.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/clsServerProtocol.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <limits>

namespace marlbeck {

using namespace platform;

namespace {

// The workstation configuration window when it is loaded; nullptr otherwise (nothing is created).
frmSettingConfig* loadedConfiguration()
{
    return forms::Loaded<frmSettingConfig>();
}

// An identification during the operator's detection: the poll goes on, and ends the detection by its own rule
// unless the new-workstation window opens first.
void rtnStopDetectionWait()
{
    Screen::setMousePointer(Pointer::Default);
}

} // namespace

QPushButton* frmContainer::rtnNewSignalButton(int)
{
    return new QPushButton;
}

void frmContainer::rtnCreateConnections()
{
    fraDebugger = new QGroupBox(QStringLiteral("DEBUGGER"), m_client);
    fraDebugger->setObjectName(QStringLiteral("fraDebugger"));
    fraDebugger->setStyleSheet(QStringLiteral("QGroupBox { background: black; color: white; }"));
    placeTwips(fraDebugger, 2130, 3630, 1935, 5130);

    cboComputer = new QComboBox(fraDebugger);
    cboComputer->setObjectName(QStringLiteral("cboComputer"));
    // One entry per identification for the whole run: the same few addresses, each entry an index to its text.
    m_addresses = new RepeatedTextList(cboComputer);
    cboComputer->setModel(m_addresses);
    placeTwips(cboComputer, 120, 300, 1695, 315);

    Label1 = new QLabel(fraDebugger);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setFrameShape(QFrame::Box);
    Label1->setStyleSheet(QStringLiteral("background: rgb(224, 224, 224); color: black;"));
    placeTwips(Label1, 120, 720, 1695, 1200);

    const char* captions[] = {"Open Notepad", "Log Off", "ShutDown", "Restart", "Force", "LOCK", "UNLOCK"};
    for (int i = 0; i < 7; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(captions[i]), fraDebugger);
        placeTwips(b, 120, 2040 + 420 * i, 1695, 405);
        cmdSignal.Add(i, b);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdSignal_Click(qint16(i)); });
    }
    connect(cboComputer, &QComboBox::activated, this, [this] { cboComputer_Click(); });
    fraDebugger->hide(); // nothing in the system shows it

    // What the table raises comes from the workstations: each handler traps its own errors, and one that the trace
    // mode passes on ends there.
    connect(m_connections, &WorkstationConnections::ConnectionRequest, this,
            [this](qint32 Index, qint32 requestID) { common::guarded([&] { rtnCountRequest(Index, requestID); }); });
    connect(m_connections, &WorkstationConnections::ChatArrival, this,
            [this](const QString& text, const WinsockPtr& connection) {
                common::guarded([&] { rtnShowChat(text, connection); });
            });
    connect(m_connections, &WorkstationConnections::MachineInfoArrival, this,
            [this](const QString& MachineName, const QString& MachineIP, const WinsockPtr& connection, bool known) {
                common::guarded([&] { rtnShowIdentification(MachineName, MachineIP, connection, known); });
            });
    connect(m_connections, &WorkstationConnections::NameUsedTwice, this,
            [this](const QString& MachineName, const QString& MachineIP, const QString& HolderIP) {
                common::guarded([&] { rtnShowNameUsedTwice(MachineName, MachineIP, HolderIP); });
            });
    connect(m_connections, &WorkstationConnections::HandedOver, this,
            [this](const QString& MachineName, const QString& FromIP, const QString& ToIP) {
                common::guarded([&] { rtnShowHandOver(MachineName, FromIP, ToIP); });
            });
}

void frmContainer::tcpServer_ConnectionRequest(qint32 Index, qint32 requestID)
{
    m_connections->tcpServer_ConnectionRequest(Index, requestID);
}

void frmContainer::tcpServer_DataArrival(qint32 Index, qint32 bytesTotal)
{
    m_connections->tcpServer_DataArrival(Index, bytesTotal);
}

void frmContainer::tcpServer_Close(qint32 Index)
{
    m_connections->tcpServer_Close(Index);
}

void frmContainer::ClientSide_MachineInfoArrival(const QString& MachineName, const QString& MachineIP)
{
    m_connections->ClientSide_MachineInfoArrival(MachineName, MachineIP);
}

void frmContainer::rtnCountRequest(qint32 Index, qint32 requestID)
{
    common::trap(QStringLiteral("frmContainer.tcpServer_ConnectionRequest(Index,requestID)"),
                 [&] {
                     // The configuration's detection counts the requests that reach the server while it waits.
                     if (frmSettingConfig* config = loadedConfiguration(); config && config->isVisible()) {
                         if (config->bkPCAfterAutoDetect == std::numeric_limits<qint32>::max())
                             Error::raise(ErrNo::Overflow);
                         ++config->bkPCAfterAutoDetect;
                     }
                 },
                 {Index, requestID});
}

void frmContainer::rtnShowChat(const QString& received, const WinsockPtr& connection)
{
    common::trap(QStringLiteral("frmContainer.tcpServer_DataArrival(Index,bytesTotal)"),
                 [&] {
                     // A workstation's chat is a few lines typed by a customer. Laying out megabytes of text
                     // without a line break would hold this window for minutes, so what is shown is cut to the
                     // longest text the protocol's 16-bit positions can address.
                     constexpr qsizetype LongestShown = 32767;
                     const QString text = received.size() > LongestShown ? received.left(LongestShown) : received;
                     // A customer's message never takes the keys the operator types elsewhere.
                     frmWorkstationMessage& chat = forms::frmWorkstationMessage();
                     chat.ShowUnfocused(this);
                     chat.cmdReply->setVisible(true);
                     chat.cmdSend->setVisible(false);
                     chat.txtMessage->setEnabled(false);
                     chat.txtMessage->setPlainText(text);
                     // The answer goes back on this connection, whatever arrives on others (or renumbers them)
                     // meanwhile.
                     chat.setReplyWinsock(connection);
                     common::SoundPlayer().PlaySound(common::SoundEnum::Message);
                 },
                 {connection->Index(), qint32(received.size())});
}

void frmContainer::rtnShowIdentification(const QString& MachineName, const QString& MachineIP,
                                         const WinsockPtr& connection, bool known)
{
    common::trap(QStringLiteral("frmContainer.ClientSide_MachineInfoArrival(MachineName,MachineIP)"),
                 [&] {
                     rtnStopDetectionWait();
                     if (!known) {
                         if (AutoDetectByUser)
                             rtnListForDetection(MachineName, MachineIP, nullptr);
                         else if (AppOptions().STGAutoDetect())
                             rtnListForDetection(MachineName, MachineIP, this);
                     }
                     rtnStopDetectionWait();
                     m_addresses->append(MachineIP);

                     // The chat window's sender strip names the workstation that just identified itself, when that
                     // is the one the window would send to: an identification of another workstation names nobody
                     // there. The names are compared ignoring case, as the binding does, so a name stored in lower
                     // case is found.
                     frmWorkstationMessage* chat = forms::Loaded<frmWorkstationMessage>();
                     if (chat && chat->isVisible() && chat->SendsTo() == connection) {
                         const QString wanted = platform::upperCase(MachineName);
                         clsWorkstation& table = WorkstationList();
                         const clsPCs& records = PCs();
                         for (qint32 n = 1; n <= records.Count(); ++n) {
                             const bool match = MachineName.isEmpty()
                                                    ? table.MachineIP(Variant(qint16(n))) == MachineIP
                                                    : platform::upperCase(
                                                          displayText(table.MachineName(Variant(qint16(n))))) == wanted;
                             if (match)
                                 chat->lblSenderName->setText(records.Item(n)->Caption());
                         }
                     }
                 },
                 {MachineName, MachineIP});
}

namespace {

// The caption of the workstation whose machine name it is.
QString captionOfMachine(const QString& MachineName)
{
    const QString wanted = platform::upperCase(MachineName);
    const clsPCs& records = PCs();
    for (qint32 n = 1; n <= records.Count(); ++n)
        if (platform::upperCase(records.Item(n)->MachineName()) == wanted)
            return records.Item(n)->Caption();
    return QString();
}

} // namespace

void frmContainer::rtnShowNameUsedTwice(const QString& MachineName, const QString& MachineIP, const QString& HolderIP)
{
    common::trap(QStringLiteral("frmContainer.ClientSide_MachineInfoArrival(MachineName,MachineIP)"),
                 [&] {
                     // A workstation's news never takes the keys the operator types elsewhere.
                     forms::Instance<frmDuplicateName>().TellSecondPC(captionOfMachine(MachineName), MachineName,
                                                                      MachineIP, HolderIP, this);
                 },
                 {MachineName, MachineIP});
}

void frmContainer::rtnShowHandOver(const QString& MachineName, const QString& FromIP, const QString& ToIP)
{
    common::trap(QStringLiteral("frmContainer.ClientSide_MachineInfoArrival(MachineName,MachineIP)"),
                 [&] {
                     forms::Instance<frmDuplicateName>().TellHandOver(captionOfMachine(MachineName), MachineName,
                                                                      FromIP, ToIP, this);
                 },
                 {MachineName, ToIP});
}

void frmContainer::rtnListForDetection(const QString& MachineName, const QString& MachineIP, QWidget* owner)
{
    common::SoundPlayer().PlaySound(common::SoundEnum::Reminder);
    // A workstation's arrival never takes the keys the operator types elsewhere.
    frmDetect& detect = forms::frmDetect();
    detect.ShowUnfocused(owner);
    // A machine listed already keeps its row, with the address it gave now; the identification goes on.
    ListItem* row = nullptr;
    for (const auto& item : detect.lvFound->ListItems())
        if (item->Key().compare(MachineName, Qt::CaseInsensitive) == 0)
            row = item.get();
    if (!row)
        row = detect.lvFound->ListItems().Add(0, MachineName, MachineName);
    row->setSubItems(1, MachineIP);
    // The first row is the selected one, as the list gives it.
    if (!detect.lvFound->SelectedItem())
        detect.lvFound->setSelectedItem(row);
}

void frmContainer::cboComputer_Click()
{
    common::trap(QStringLiteral("frmContainer.cboComputer_Click"), [&] {
        clsServerProtocol* ClientSide = m_connections->ClientSide();
        if (!ClientSide)
            return;
        ClientSide->setActiveWinsock((*m_connections->tcpServer)(qint32(cboComputer->currentIndex() + 1)));
        Label1->setText(ConnectionStatus() + "\r\n\r\n");
    });
}

void frmContainer::cmdSignal_Click(qint16 Index)
{
    common::trap(QStringLiteral("frmContainer.cmdSignal_Click(Index)"),
                 [&] {
                     clsServerProtocol* ClientSide = m_connections->ClientSide();
                     if (!ClientSide)
                         return;
                     switch (Index) {
                     case 0:
                         ClientSide->OpenApp(0);
                         break;
                     case 1:
                         ClientSide->ShutDown(sdLogOff, nullptr);
                         break;
                     case 2:
                         ClientSide->ShutDown(sdShutDown, nullptr);
                         break;
                     case 3:
                         ClientSide->ShutDown(sdRestart, nullptr);
                         break;
                     case 4:
                         ClientSide->ShutDown(sdForce, nullptr);
                         break;
                     case 5:
                         ClientSide->Locking(nullptr);
                         break;
                     case 6:
                         ClientSide->Unlocking(nullptr);
                         break;
                     default:
                         break;
                     }
                 },
                 {Index});
}

QString frmContainer::ConnectionStatus()
{
    QString result;
    common::trap(QStringLiteral("frmContainer.ConnectionStatus"), [&] {
        switch ((*m_connections->tcpServer)(m_connections->ActiveSocket())->State()) {
        case sck::Closed:
            result = QStringLiteral("0 - sckClosed");
            break;
        case sck::Open:
            result = QStringLiteral("1 - sckOpen");
            break;
        case sck::Listening:
            result = QStringLiteral("2 - sckListening");
            break;
        case sck::ConnectionPending:
            result = QStringLiteral("3 - sckConnectionPending");
            break;
        case sck::ResolvingHost:
            result = QStringLiteral("4 - sckResolvingHost");
            break;
        case sck::HostResolved:
            result = QStringLiteral("5 - sckHostResolved");
            break;
        case sck::Connecting:
            result = QStringLiteral("6 - sckConnecting......");
            break;
        case sck::Connected:
            result = QStringLiteral("7 - sckConnected !");
            break;
        case sck::Closing:
            result = QStringLiteral("8 - sckClosing");
            break;
        case sck::Error:
            result = QStringLiteral("9 - sckError");
            break;
        default:
            break;
        }
    });
    return result;
}

} // namespace marlbeck
