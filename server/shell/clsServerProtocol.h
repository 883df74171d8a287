#pragma once

#include "platform/net/Winsock.h"
#include "platform/runtime/Date.h"

#include <QObject>
#include <QString>

namespace marlbeck {

// How a workstation's Windows session is ended.
enum ShutDownModeEnum : qint32 { sdLogOff = 0, sdShutDown = 1, sdRestart = 2, sdForce = 3 };

// The server's side of the workstation protocol: frames and sends every command to a workstation, parses
// the identification a workstation sends and reports it as MachineInfoArrival. It never opens, closes or
// reads a connection; it keeps the last one it was handed (ActiveWinsock) for the sends that name none.
class clsServerProtocol : public QObject {
    Q_OBJECT
public:
    explicit clsServerProtocol(QObject* parent = nullptr);

    // The remembered connection; none at creation.
    platform::WinsockPtr ActiveWinsock() const { return m_activeWinsock; }
    void setActiveWinsock(const platform::WinsockPtr& objActiveWinsock) { m_activeWinsock = objActiveWinsock; }

    // True for chat text: the text fails the framed test.
    bool IsMessage(const QString& lpBuffer) const;

    // Log off, shut down, restart or force (modes 0 to 3). Handed none: the operator is told to act by hand
    // and the result is False; handed a connection: True, whatever the mode and whether the send worked.
    bool ShutDown(qint32 ShutDownMode, const platform::WinsockPtr& objActiveWinsock);
    // Lock and unlock: True once the command was sent; handed none, the operator is told and False.
    bool Locking(const platform::WinsockPtr& objActiveWinsock);
    bool Unlocking(const platform::WinsockPtr& objActiveWinsock);
    // The session status, on the handed or else the remembered connection; the text sent, empty on failure.
    QString SendStatus(qint32 Status, platform::Date StartTime, platform::Date EndTime, const QString& MemberCode,
                       const platform::WinsockPtr& objActiveWinsock = nullptr);
    void DemandReconnect(qint16 Wait, const platform::WinsockPtr& objActiveWinsock = nullptr);
    void DemandMachineIdentity(const platform::WinsockPtr& objActiveWinsock = nullptr);
    // Starts the text editor on the remembered connection's workstation; Application is not used.
    void OpenApp(qint32 Application);

    // Parses an arrived framed text and raises MachineInfoArrival for an identification; Execute is not
    // used. Always returns the empty text.
    QString DetectSignal(const QString& lpBuffer, bool Execute);
    // DetectSignal without its trace: the runtime's error number of a text that fails to parse, 0 otherwise, so
    // that the caller can trace the failures of one read once and a flood of them costs no more than its parse.
    long ParseSignal(const QString& lpBuffer);

    // The last identification parsed: the machine name in upper case and the address as received.
    QString MachineName() const { return m_machineName; }
    void setMachineName(const QString& value) { m_machineName = value; }
    QString MachineIP() const { return m_machineIP; }
    void setMachineIP(const QString& value) { m_machineIP = value; }

    // The operator's message when a workstation cannot be sent its lock, unlock or shut-down command: "PC is NOT
    // currently connected to Server." and, on a line of its own, what to do by hand (title "Network").
    static void ShowNotConnected(const QString& manualLine, int icon);

signals:
    void MachineInfoArrival(const QString& MachineName, const QString& MachineIP);

private:
    bool rtnCommand(const QString& procedure, const QString& message, const QString& manualLine, int icon,
                    const platform::WinsockPtr& objActiveWinsock);
    void rtnSend(const QString& message) const;

    platform::WinsockPtr m_activeWinsock;
    QString m_machineName;
    QString m_machineIP;
};

// The program-wide protocol object, created at first use and kept for the whole run; the release is for
// the program's reset between tests.
clsServerProtocol& ProtocolSender();
void ReleaseProtocolSender();

} // namespace marlbeck
