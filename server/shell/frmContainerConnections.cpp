// The main window's side of the workstations' connections: the socket array's handlers, the identification
// handler that binds a workstation's records to its connection, and the hidden diagnostic panel.
#include "server/shell/frmContainer.h"

#include "platform/runtime/Text.h"
#include "common/Protocol.h"
#include "common/Trap.h"
#include "common/clsError.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Form.h"
#include "platform/ui/RepeatedTextList.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Twips.h"
#include "server/foundation/clsOptions.h"
#include "server/monitor/clsPCs.h"
#include "server/monitor/clsWorkstation.h"
#include "platform/ui/ListView.h"
#include "server/monitor/frmDetect.h"
#include "server/monitor/frmWorkstationMessage.h"
#include "server/admin/frmSettingConfig.h"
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

// A workstation bound again on a new connection (a restart of the server, a broken connection) under a session that
// ran on meanwhile: the first of its records with a running session whose connection is another, found before the
// binding; none otherwise. A repeated identification on the same connection finds none.
std::shared_ptr<clsPC> sessionBoundAgain(const QString& wanted, const WinsockPtr& connection)
{
    const clsPCs& records = PCs();
    for (qint32 n = 1; n <= records.Count(); ++n) {
        const std::shared_ptr<clsPC> record = records.Item(n);
        if (platform::upperCase(record->MachineName()) == wanted && record->ActiveWinsock() != connection &&
            (record->Status() == pcInUseMember || record->Status() == pcInUseNonMember))
            return record;
    }
    return nullptr;
}

// The workstation locked itself while it had no server: its customer gets the screen back and the session status,
// as at the opening.
void handBackSession(const std::shared_ptr<clsPC>& running, const WinsockPtr& connection)
{
    if (running && ProtocolSender().Unlocking(connection))
        ProtocolSender().SendStatus(running->Status(), running->StartTime(), running->EndTime(), running->MemberCode(),
                                    connection);
}

// Runs an event handler of the connections. The handler traps its own errors; one that the trace mode passes
// on (mode 0) ends here, so that nothing a workstation sends can end the server.
template <typename Handler> void guarded(Handler&& handler)
{
    try {
        handler();
    } catch (const Error&) {
    } catch (const std::exception&) {
    }
}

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

// The framed messages of one read that failed to parse: traced once, as the protocol object traces one, with the
// number of the others.
class ParseFailures {
public:
    void add(long error, const QString& message)
    {
        if (m_count++ == 0) {
            m_first = error;
            m_message = message;
        }
    }
    void trace() const
    {
        if (m_count == 0)
            return;
        QString description = Error::standardDescription(m_first);
        if (m_count > 1)
            description += QStringLiteral(" (and %1 more in the same read)").arg(m_count - 1);
        common::ErrorHandler().Trace(Error(m_first, QString(), description),
                                     QStringLiteral("clsServerProtocol.DetectSignal(lpBuffer,Execute)"),
                                     {m_message, true});
    }

private:
    qint64 m_count = 0;
    long m_first = 0;
    QString m_message;
};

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

    connect(tcpServer, &WinsockArray::ConnectionRequest, this, [this](qint32 Index, qint32 requestID) {
        guarded([&] { tcpServer_ConnectionRequest(Index, requestID); });
    });
    connect(tcpServer, &WinsockArray::DataArrival, this,
            [this](qint32 Index, qint32 bytesTotal) { guarded([&] { tcpServer_DataArrival(Index, bytesTotal); }); });
    connect(tcpServer, &WinsockArray::CloseEvent, this,
            [this](qint32 Index) { guarded([&] { tcpServer_Close(Index); }); });
}

void frmContainer::rtnConnectClientSide()
{
    // Raised while DetectSignal parses, so the handler runs to its end inside the arrival that carried it.
    connect(ClientSide.get(), &clsServerProtocol::MachineInfoArrival, this,
            [this](const QString& MachineName, const QString& MachineIP) {
                guarded([&] { ClientSide_MachineInfoArrival(MachineName, MachineIP); });
            });
}

void frmContainer::tcpServer_ConnectionRequest(qint32 Index, qint32 requestID)
{
    common::trap(QStringLiteral("frmContainer.tcpServer_ConnectionRequest(Index,requestID)"),
                 [&] {
                     // The configuration's detection counts the requests that reach the server while it waits.
                     if (frmSettingConfig* config = loadedConfiguration(); config && config->isVisible()) {
                         if (config->bkPCAfterAutoDetect == std::numeric_limits<qint32>::max())
                             Error::raise(ErrNo::Overflow);
                         ++config->bkPCAfterAutoDetect;
                     }
                     if (Index != 0)
                         return;
                     // Elements are never reused: past the last index a request is refused (a number no run of
                     // the server reaches).
                     if (ActiveSocket == std::numeric_limits<qint32>::max())
                         Error::raise(ErrNo::Overflow);
                     ++ActiveSocket;
                     tcpServer->Load(ActiveSocket);
                     const WinsockPtr element = (*tcpServer)(ActiveSocket);
                     element->setLocalPort(0);
                     element->Accept(requestID);
                     if (ClientSide)
                         ClientSide->DemandMachineIdentity(element);
                 },
                 {Index, requestID});
}

void frmContainer::tcpServer_DataArrival(qint32 Index, qint32 bytesTotal)
{
    common::trap(QStringLiteral("frmContainer.tcpServer_DataArrival(Index,bytesTotal)"),
                 [&] {
                     LastSenderIndex = Index;
                     const QString read = (*tcpServer)(Index)->GetData();
                     // The stream keeps no message boundaries: a read may hold a chat text and the identifications
                     // sent right after it, or framed messages back to back. Each is handled in order as if it had
                     // come alone, however many there are: a flood of frames costs each frame its parse and no
                     // more, and its failures leave one line in the error log.
                     ParseFailures failures;
                     for (const QString& part : common::Protocol::SplitReceivedFromWorkstation(read)) {
                         // A window that let events run meanwhile must not lend this part another sender.
                         LastSenderIndex = Index;
                         if (!ClientSide)
                             break;
                         if (ClientSide->IsMessage(part))
                             rtnShowChat(part, (*tcpServer)(Index));
                         else if (const long error = ClientSide->ParseSignal(part))
                             failures.add(error, part);
                     }
                     failures.trace();
                 },
                 {Index, bytesTotal});
}

void frmContainer::rtnShowChat(const QString& received, const WinsockPtr& connection)
{
    // A workstation's chat is a few lines typed by a customer. Laying out megabytes of text without a line
    // break would hold this window for minutes, so what is shown is cut to the longest text the protocol's
    // 16-bit positions can address.
    constexpr qsizetype LongestShown = 32767;
    const QString text = received.size() > LongestShown ? received.left(LongestShown) : received;
    frmWorkstationMessage& chat = forms::frmWorkstationMessage();
    chat.Show(ShowStyle::Modeless, this);
    chat.cmdReply->setVisible(true);
    chat.cmdSend->setVisible(false);
    chat.txtMessage->setEnabled(false);
    chat.txtMessage->setPlainText(text);
    // The answer goes back on this connection, whatever arrives on others (or renumbers them) meanwhile.
    chat.setReplyWinsock(connection);
    common::SoundPlayer().PlaySound(common::SoundEnum::Message);
}

void frmContainer::tcpServer_Close(qint32 Index)
{
    common::trap(QStringLiteral("frmContainer.tcpServer_Close(Index)"),
                 [&] {
                     // The connection that closed, taken before events run: a detection meanwhile may renumber
                     // the elements and give this index to another workstation's new connection.
                     const WinsockPtr closed = (*tcpServer)(Index);
                     Clock::current().doEvents();
                     // The element stays loaded, closed; the records bound to it keep it.
                     closed->Close();
                 },
                 {Index});
}

void frmContainer::ClientSide_MachineInfoArrival(const QString& MachineName, const QString& MachineIP)
{
    common::trap(QStringLiteral("frmContainer.ClientSide_MachineInfoArrival(MachineName,MachineIP)"),
                 [&] {
                     // The connection the identification arrived on, as it stands now.
                     const qint32 sender = LastSenderIndex;
                     rtnStopDetectionWait();

                     const WinsockPtr connection = (*tcpServer)(sender);
                     connection->setTag(MachineName);

                     const QString wanted = platform::upperCase(MachineName);
                     bool found = false;
                     clsWorkstation& table = WorkstationList();
                     const qint16 rows = table.Count();
                     for (qint16 n = 1; n <= rows && !found; ++n)
                         found = platform::upperCase(displayText(table.MachineName(Variant(n)))) == wanted;

                     if (found) {
                         const std::shared_ptr<clsPC> running = sessionBoundAgain(wanted, connection);
                         // Every record of that machine, not only the first.
                         const clsPCs& records = PCs();
                         for (qint32 n = 1; n <= records.Count(); ++n) {
                             const std::shared_ptr<clsPC> record = records.Item(n);
                             if (platform::upperCase(record->MachineName()) == wanted)
                                 record->setActiveWinsock(connection);
                         }
                         handBackSession(running, connection);
                     } else if (AutoDetectByUser) {
                         rtnListForDetection(MachineName, MachineIP, nullptr);
                     } else if (AppOptions().STGAutoDetect()) {
                         rtnListForDetection(MachineName, MachineIP, this);
                     }

                     rtnStopDetectionWait();
                     m_addresses->append(MachineIP);

                     // The chat window's sender strip names the workstation that just identified itself, when that
                     // is the one the window would send to: an identification of another workstation names nobody
                     // there. The names are compared ignoring case, as the binding above does, so a name stored in
                     // lower case is found.
                     frmWorkstationMessage* chat = forms::Loaded<frmWorkstationMessage>();
                     if (chat && chat->isVisible() && chat->SendsTo() == connection) {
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

void frmContainer::rtnListForDetection(const QString& MachineName, const QString& MachineIP, QWidget* owner)
{
    common::SoundPlayer().PlaySound(common::SoundEnum::Reminder);
    frmDetect& detect = forms::frmDetect();
    detect.Show(ShowStyle::Modeless, owner);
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
        if (!ClientSide)
            return;
        ClientSide->setActiveWinsock((*tcpServer)(qint32(cboComputer->currentIndex() + 1)));
        Label1->setText(ConnectionStatus() + "\r\n\r\n");
    });
}

void frmContainer::cmdSignal_Click(qint16 Index)
{
    common::trap(QStringLiteral("frmContainer.cmdSignal_Click(Index)"),
                 [&] {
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
        switch ((*tcpServer)(ActiveSocket)->State()) {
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
