/*
 * Builds the commands for a workstation, sends them over a connection it is handed or remembers,
 * and reads the identification a workstation sends back. The public senders end in rtnSend, which
 * writes to m_activeWinsock, so each stores a handed connection there first. Locking and Unlocking
 * share rtnCommand, while ShutDown has its own path because it reports success differently.
 * Incoming text goes through ParseSignal, which stores the machine's name and address before it
 * emits MachineInfoArrival. DetectSignal is the same parse inside a trace.
 */
#include "server/shell/clsServerProtocol.h"

#include "platform/runtime/ProgramWide.h"
#include "platform/runtime/Text.h"
#include "common/Protocol.h"
#include "common/Trap.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Prompts.h"

#include <memory>

namespace marlbeck {

namespace Protocol = common::Protocol;
using platform::WinsockPtr;

namespace {

constinit platform::ProgramObject<clsServerProtocol> senderInstance{"ProtocolSender"};
} // namespace

clsServerProtocol::clsServerProtocol(QObject* parent) : QObject(parent) {}

bool clsServerProtocol::IsMessage(const QString& lpBuffer) const
{
    return !Protocol::IsFramed(lpBuffer);
}

void clsServerProtocol::rtnSend(const QString& message) const
{
    // Reached when a send names no connection and none has been remembered yet; the error goes to
    // the trap of the calling method.
    if (!m_activeWinsock)
        platform::Error::raise(platform::ErrNo::ObjectVariableNotSet);
    m_activeWinsock->SendData(message);
}

void clsServerProtocol::ShowNotConnected(const QString& manualLine, int icon)
{
    platform::MsgBox(QStringLiteral("PC is NOT currently connected to Server.\r\n") + manualLine,
                     platform::Msg::OKOnly | icon, QStringLiteral("Network"));
}

bool clsServerProtocol::rtnCommand(const QString& procedure, const QString& message, const QString& manualLine,
                                   int icon, const WinsockPtr& objActiveWinsock)
{
    bool result = false;
    common::trap(procedure, [&] {
        // Without a connection the method returns before the assignment below, so the remembered
        // one is kept and not cleared.
        if (!objActiveWinsock) {
            ShowNotConnected(manualLine, icon);
            return;
        }
        m_activeWinsock = objActiveWinsock;
        rtnSend(message);
        // Set only after rtnSend returns, so a send that raises an error leaves the result False.
        result = true;
    });
    return result;
}

bool clsServerProtocol::ShutDown(qint32 ShutDownMode, const WinsockPtr& objActiveWinsock)
{
    bool result = false;
    common::trap(QStringLiteral("clsServerProtocol.ShutDown(ShutDownMode,objActiveWinsock)"),
                 [&] {
                     if (!objActiveWinsock) {
                         ShowNotConnected(QStringLiteral("You must shutdown manually."), platform::Msg::Exclamation);
                         return;
                     }
                     // The connection is remembered even if the mode yields no message, and later
                     // sends that name none will use it.
                     m_activeWinsock = objActiveWinsock;
                     result = true; // handed a connection: done, whatever the send does
                     const QString message = Protocol::ShutDownMessage(ShutDownMode);
                     // An empty message means there is nothing to send for this mode; the result
                     // is already True by then.
                     if (!message.isEmpty())
                         rtnSend(message);
                 },
                 {ShutDownMode, platform::Variant()});
    return result;
}

bool clsServerProtocol::Locking(const WinsockPtr& objActiveWinsock)
{
    // The message is built as an argument, so it exists before rtnCommand enters its trap.
    return rtnCommand(QStringLiteral("clsServerProtocol.Locking(objActiveWinsock)"),
                      Protocol::CommandMessage(QLatin1String(Protocol::Lock)),
                      QStringLiteral("You must lock PC manually."), platform::Msg::Information, objActiveWinsock);
}

bool clsServerProtocol::Unlocking(const WinsockPtr& objActiveWinsock)
{
    return rtnCommand(QStringLiteral("clsServerProtocol.Unlocking(objActiveWinsock)"),
                      Protocol::CommandMessage(QLatin1String(Protocol::Unlock)),
                      QStringLiteral("You must unlock PC manually."), platform::Msg::Information, objActiveWinsock);
}

QString clsServerProtocol::SendStatus(qint32 Status, platform::Date StartTime, platform::Date EndTime,
                                      const QString& MemberCode, const WinsockPtr& objActiveWinsock)
{
    QString result;
    common::trap(QStringLiteral("clsServerProtocol.SendStatus(Status,StartTime,EndTime,MemberCode,objActiveWinsock)"),
                 [&] {
                     // A null connection means "use the remembered one" here, unlike Locking and
                     // ShutDown, which tell the operator instead.
                     if (objActiveWinsock)
                         m_activeWinsock = objActiveWinsock;
                     const QString message = Protocol::CurrentInfoMessage(Status, StartTime, EndTime, MemberCode);
                     rtnSend(message);
                     // Assigned after the send, so the caller gets the text only if rtnSend raised
                     // no error.
                     result = message;
                 },
                 {Status, StartTime, EndTime, MemberCode, platform::Variant()});
    return result;
}

void clsServerProtocol::DemandReconnect(qint16 Wait, const WinsockPtr& objActiveWinsock)
{
    common::trap(QStringLiteral("clsServerProtocol.DemandReconnect(Wait,objActiveWinsock)"),
                 [&] {
                     if (objActiveWinsock)
                         m_activeWinsock = objActiveWinsock;
                     rtnSend(Protocol::ReconnectMessage(Wait));
                 },
                 {Wait, platform::Variant()});
}

void clsServerProtocol::DemandMachineIdentity(const WinsockPtr& objActiveWinsock)
{
    common::trap(QStringLiteral("clsServerProtocol.DemandMachineIdentity(objActiveWinsock)"), [&] {
        if (objActiveWinsock)
            m_activeWinsock = objActiveWinsock;
        rtnSend(Protocol::MachineIdentityMessage());
    });
}

void clsServerProtocol::OpenApp(qint32 Application)
{
    // No connection can be passed in, so one must have been remembered by an earlier call or by
    // setActiveWinsock; otherwise rtnSend raises an error.
    common::trap(QStringLiteral("clsServerProtocol.OpenApp(Application)"),
                 [&] { rtnSend(Protocol::CommandMessage(QLatin1String(Protocol::OpenNotepad))); }, {Application});
}

QString clsServerProtocol::DetectSignal(const QString& lpBuffer, bool Execute)
{
    common::trap(QStringLiteral("clsServerProtocol.DetectSignal(lpBuffer,Execute)"),
                 [&] {
                     // A parse error number is turned into a raised error so that the trap traces
                     // it together with the text.
                     if (const long error = ParseSignal(lpBuffer))
                         platform::Error::raise(error);
                 },
                 {lpBuffer, Execute});
    return QString();
}

long clsServerProtocol::ParseSignal(const QString& lpBuffer)
{
    // Chat text is no failure: it gives 0, as does a framed message with another name further
    // down.
    if (IsMessage(lpBuffer))
        return 0;
    QString name;
    if (const long error = Protocol::ReadMessageName(lpBuffer, name))
        return error;
    if (name != QLatin1String(Protocol::MachineInfo))
        return 0;
    QStringList fields;
    // Both fields are read before either member is written, so a malformed identification leaves
    // the previous name and address in place.
    if (const long error = Protocol::ReadMessageFields(lpBuffer, 2, fields))
        return error;
    // A name sent as "pc07" is kept and reported as "PC07"; the address is left as it came.
    m_machineName = platform::upperCase(fields.at(0));
    m_machineIP = fields.at(1);
    // The handler gets its own copies: an identification parsed while it runs (events let run in between) or the
    // release of this object must not change or free what it was given.
    const QString machineName = m_machineName, machineIP = m_machineIP;
    Q_EMIT MachineInfoArrival(machineName, machineIP);
    // No member is touched after the signal, because a handler may have released this object by
    // now.
    return 0;
}

clsServerProtocol& ProtocolSender()
{
    return senderInstance();
}

void ReleaseProtocolSender()
{
    senderInstance.release();
}

} // namespace marlbeck
