#pragma once

#include "platform/net/Winsock.h"

#include <QObject>
#include <QString>

namespace platform {
class Error;
class Timer;
} // namespace platform

namespace tallisk {

class LockScreen;
class clsInfo;

// The client's side of the workstation protocol: connects the lock screen's socket to the server the settings
// name, tells commands from chat, carries out the server's commands and sends the workstation's identification.
// Reconnections after a failure are spaced: attempts start at least RetrySpacing apart, on a timer, never by
// sleeping, so a workstation whose server is down does not hammer it.
class clsClientProtocol : public QObject {
    Q_OBJECT
public:
    clsClientProtocol();
    ~clsClientProtocol() override;

    // The lock screen whose socket and panels the object works on, and whose workstation's settings and machine it
    // speaks for.
    void setLockScreen(LockScreen* screen) { m_screen = screen; }

    // Waits Wait seconds (on tmrWait, with the count-down panel when asked), then connects the socket to the
    // server of the settings by address or by name. The window thread goes on meanwhile: commands, the hold of
    // the lock screen and the status check run during the wait, and a later call replaces a wait under way.
    void ConnectToServer(qint16 Wait, bool ShowCountDown);
    // The longest wait taken, in seconds; a longer one asked for is cut to it.
    static constexpr qint16 LongestWait = 60;
    // Whether a connection waits for its seconds to pass on tmrWait.
    bool WaitPending() const;
    // True for chat: a text that does not both begin with "~#" and end with "#~".
    bool IsMessage(const QString& lpBuffer) const;
    // The command's name ("lock", ...), the whole text of a parameterised message, or "" for chat and for
    // anything the client does not take; with Execute it also carries the command out, once.
    QString DetectSignal(const QString& lpBuffer, bool Execute);
    // Sends the identification on the given socket (remembered from now on) or on the remembered one, and
    // returns its text; a failure to send is passed over.
    QString SendMachineInfo(const QString& MachineName, const QString& MachineIP,
                            const platform::WinsockPtr& objActiveWinsock = nullptr);

    // The messages of one read are handled between these two: a message that cannot be taken or applied is counted
    // meanwhile, and the end of the read writes one line to the error log for all of them, so a broken server
    // never writes more log than once per read.
    void BeginRead();
    void EndRead();

    platform::WinsockPtr ActiveWinsock() const { return m_activeWinsock; }
    void setActiveWinsock(const platform::WinsockPtr& value) { m_activeWinsock = value; }

    // A reconnection after a failure (a refused or unanswered attempt, a connection the server closed or
    // lost): at once when the last attempt started at least RetrySpacing ago, else when that time is up.
    void ReconnectAfterFailure();
    static constexpr int RetrySpacing = 1000; // milliseconds
    // Whether a spaced reconnection waits on tmrRetry.
    bool RetryPending() const;
    // Counts the connection attempts started so far.
    int Attempts() const { return m_attempts; }

    // The timer of a spaced reconnection; tests tick it themselves.
    platform::Timer* tmrRetry = nullptr;
    // The timer of a wait before connecting: each tick counts the seconds gone by on the clock; tests move the
    // clock and tick it themselves.
    platform::Timer* tmrWait = nullptr;

private:
    // The settings of the lock screen's workstation (the program's own before there is a lock screen).
    clsInfo& settings() const;
    void tmrRetry_Timer();
    void tmrWait_Timer();
    // The end of a wait (at once for none): the count-down panel goes and the connection starts.
    void ConnectAfterWait();
    // Seconds since the wait began on the clock; a clock set back counts as the wait gone by.
    double waitedSeconds() const;
    // Milliseconds since the last attempt started; a large value when there was none.
    double sinceLastAttempt() const;
    void StartConnection();
    // The parameterised messages; each raises an error when its fields cannot be applied.
    void ApplyCurrentInfo(const QString& lpBuffer);
    void ApplyReconnect(const QString& lpBuffer);

    // A message the client cannot apply: one line in the error log, no box in front of the customer; within a
    // read only the first is kept, with the count of the others.
    void traceQuietly(const platform::Error& e);

    LockScreen* m_screen = nullptr;
    bool m_reading = false;
    qint64 m_failures = 0;
    long m_firstFailure = 0;
    QString m_firstDescription;
    platform::WinsockPtr m_activeWinsock;
    double m_lastAttempt = -1; // the clock's serial date of the last attempt's start; -1 before the first
    int m_attempts = 0;
    bool m_connecting = false;
    double m_waitStart = 0; // the clock's serial date when the wait under way began
    qint16 m_wait = 0;      // its length in seconds
    bool m_countDown = false;
};

// The program-wide protocol object, created at first use.
clsClientProtocol& ClientProtocol();
void ReleaseClientProtocol();

} // namespace tallisk
