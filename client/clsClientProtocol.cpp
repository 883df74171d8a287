#include "client/clsClientProtocol.h"

#include "client/LockScreen.h"
#include "client/clsInfo.h"
#include "common/Protocol.h"
#include "common/Trap.h"
#include "common/clsError.h"
#include "common/clsWinFunction.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/ProgramWide.h"
#include "platform/runtime/Variant.h"
#include "platform/system/Services.h"
#include "platform/runtime/Prompts.h"
#include "platform/ui/Timer.h"

#include <QHostAddress>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace tallisk {

namespace Protocol = common::Protocol;

namespace {

constinit platform::ProgramObject<clsClientProtocol> clientProtocolObject{"ClientProtocol"};

const QString kDetectSignal = QStringLiteral("clsClientProtocol.DetectSignal(lpBuffer,Execute)");

void logQuietly(const platform::Error& e)
{
    common::clsError quiet;
    quiet.setTraceMode(common::LogOnly);
    quiet.Trace(e, kDetectSignal);
}

// The address of the settings as the socket takes it: an address box leaves blanks in groups it did not fill
// ("192.168.0  .10"); the stored text keeps them.
QString connectableAddress(const QString& stored)
{
    QString address = stored;
    address.remove(u' ');
    // Connecting by address takes an address and nothing else.
    if (QHostAddress(address).isNull())
        platform::Error::raise(10065, QStringLiteral("Winsock"));
    return address;
}

} // namespace

clsClientProtocol::clsClientProtocol()
{
    tmrRetry = new platform::Timer(this, QStringLiteral("tmrRetry"));
    tmrRetry->setEnabled(false);
    connect(tmrRetry, &platform::Timer::timer, this, &clsClientProtocol::tmrRetry_Timer);
    tmrWait = new platform::Timer(this, QStringLiteral("tmrWait"));
    tmrWait->setEnabled(false);
    connect(tmrWait, &platform::Timer::timer, this, &clsClientProtocol::tmrWait_Timer);
}

clsClientProtocol::~clsClientProtocol() = default;

void clsClientProtocol::ConnectToServer(qint16 Wait, bool ShowCountDown)
{
    if (!m_screen || m_connecting)
        return; // an attempt under way already connects
    // The last request is the one that acts: it replaces a wait or a spaced attempt under way.
    tmrRetry->setEnabled(false);
    tmrWait->setEnabled(false);
    // A counter asks for a wait to reconnect once it has restarted, which takes it well under a minute; a longer
    // wait (a broken or hostile counter's) would only keep the workstation apart from a counter back long ago.
    m_wait = std::clamp<qint16>(Wait, 0, LongestWait);
    m_countDown = ShowCountDown;
    m_screen->ShowReconnectPanel(ShowCountDown, m_wait);
    if (m_wait == 0) {
        ConnectAfterWait();
        return;
    }
    m_waitStart = platform::Clock::current().now().serial();
    tmrWait->setInterval(1000);
    tmrWait->setEnabled(true);
}

void clsClientProtocol::ConnectAfterWait()
{
    // Events run inside an attempt: the client may end meanwhile (its Exit password), which releases this object.
    const QPointer<clsClientProtocol> self(this);
    m_connecting = true;
    platform::Clock::current().doEvents();
    if (!self)
        return;
    m_screen->ShowReconnectPanel(false, 0);
    try {
        StartConnection();
    } catch (const platform::Error& e) {
        if (e.number() == 10065)
            platform::MsgBox("Incorrect Server IP Address : " + settings().ServerIP(),
                             platform::Msg::OKOnly | platform::Msg::Exclamation, QStringLiteral("Server IP Address"));
        else
            common::ErrorHandler().Trace(e, QStringLiteral("clsClientProtocol"), {QStringLiteral("ConnectToServer")});
    }
    if (self)
        m_connecting = false;
}

bool clsClientProtocol::WaitPending() const
{
    return tmrWait->Enabled();
}

double clsClientProtocol::waitedSeconds() const
{
    // In whole milliseconds: the clock's serial dates are not exact to the last bit.
    const double seconds = std::round((platform::Clock::current().now().serial() - m_waitStart) * 86400000.0) / 1000;
    return seconds < 0 ? m_wait : seconds; // a clock set back counts as the wait gone by
}

void clsClientProtocol::tmrWait_Timer()
{
    common::trap(QStringLiteral("clsClientProtocol.tmrWait_Timer"), [&] {
        if (!WaitPending() || !m_screen)
            return;
        const double waited = waitedSeconds();
        if (m_countDown)
            m_screen->SetReconnectProgress(int(std::min(waited, double(m_wait))));
        if (waited < m_wait) {
            // The next tick comes a second later, or at the end of the wait.
            tmrWait->setInterval(std::clamp(int(std::ceil((m_wait - waited) * 1000)), 1, 1000));
            return;
        }
        tmrWait->setEnabled(false);
        ConnectAfterWait();
    });
}

void clsClientProtocol::StartConnection()
{
    const clsInfo& info = settings();
    const qint32 type = info.ConnectionType();
    if ((type == 0 && info.ServerIP().isEmpty()) || (type == 1 && info.ServerName().isEmpty()))
        return;
    const platform::WinsockPtr socket = m_screen->Socket();
    if (socket->State() != platform::sck::Closed)
        socket->Close();
    if (type != 0 && type != 1)
        return;
    const QPointer<clsClientProtocol> self(this);
    platform::Clock::current().doEvents();
    if (!self)
        return; // the client ended meanwhile: no connection after it
    const QString host = type == 0 ? connectableAddress(info.ServerIP()) : info.ServerName();
    const qint32 port = info.Port();
    m_lastAttempt = platform::Clock::current().now().serial();
    ++m_attempts;
    socket->Connect(host, port);
    m_activeWinsock = socket;
}

bool clsClientProtocol::IsMessage(const QString& lpBuffer) const
{
    return !Protocol::IsFramed(lpBuffer);
}

QString clsClientProtocol::DetectSignal(const QString& lpBuffer, bool Execute)
{
    for (const QString& keyword : Protocol::CommandKeywords()) {
        if (lpBuffer != Protocol::CommandMessage(keyword))
            continue;
        if (Execute) {
            if (keyword == QLatin1String(Protocol::LogOff))
                common::WinHelper().ExitWindows(0);
            else if (keyword == QLatin1String(Protocol::ShutDown))
                common::WinHelper().ExitWindows(1);
            else if (keyword == QLatin1String(Protocol::OpenNotepad))
                platform::system::programs().startEditor(QString());
            else if (keyword == QLatin1String(Protocol::Restart))
                common::WinHelper().ExitWindows(2);
            else if (keyword == QLatin1String(Protocol::Force))
                common::WinHelper().ExitWindows(4);
            else if (keyword == QLatin1String(Protocol::Lock) && m_screen)
                m_screen->ShowLock();
            else if (keyword == QLatin1String(Protocol::Unlock) && m_screen)
                m_screen->HideLock();
        }
        return keyword;
    }
    if (IsMessage(lpBuffer))
        return QString();
    try {
        const QString name = Protocol::MessageName(lpBuffer);
        if (name == QLatin1String(Protocol::CurrentInfo)) {
            if (Execute)
                ApplyCurrentInfo(lpBuffer);
            return lpBuffer;
        }
        if (name == QLatin1String(Protocol::Reconnect)) {
            if (Execute)
                ApplyReconnect(lpBuffer);
            return lpBuffer;
        }
        if (name == QLatin1String(Protocol::MachineIdentity)) {
            if (Execute && m_screen)
                SendMachineInfo(m_screen->MachineName(), m_screen->MachineIP(), m_screen->Socket());
            return lpBuffer;
        }
    } catch (const platform::Error& e) {
        // A name that cannot be taken, or fields that cannot be applied: the message is ignored whole.
        traceQuietly(e);
    }
    return QString();
}

void clsClientProtocol::traceQuietly(const platform::Error& e)
{
    if (!m_reading) {
        logQuietly(e);
        return;
    }
    if (m_failures++ == 0) {
        m_firstFailure = e.number();
        m_firstDescription = e.description();
    }
}

void clsClientProtocol::BeginRead()
{
    m_reading = true;
    m_failures = 0;
}

void clsClientProtocol::EndRead()
{
    m_reading = false;
    if (m_failures == 0)
        return;
    QString description = m_firstDescription;
    if (m_failures > 1)
        description += QStringLiteral(" (and %1 more in the same read)").arg(m_failures - 1);
    m_failures = 0;
    logQuietly(platform::Error(m_firstFailure, QString(), description));
}

void clsClientProtocol::ApplyCurrentInfo(const QString& lpBuffer)
{
    // Every field is converted before any is stored, so the record never holds half a message.
    const QStringList fields = Protocol::MessageFields(lpBuffer, 4);
    const qint32 status = platform::Variant(fields[0]).toLong();
    const platform::Date start = platform::Variant(fields[1]).toDate();
    const platform::Date end = platform::Variant(fields[2]).toDate();
    clsInfo& info = settings();
    info.setCurrentStatus(status);
    info.setStartTime(start);
    info.setEndTime(end);
    info.setCurrentMemberCode(fields[3]);
}

void clsClientProtocol::ApplyReconnect(const QString& lpBuffer)
{
    // The wait is whole seconds from 0 to 32,767: the client would otherwise wait for ever or not at all.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const QString wait = Protocol::MessageFields(lpBuffer, 1).at(0);
    if (!digits.match(wait).hasMatch())
        platform::Error::raise(platform::ErrNo::TypeMismatch);
    const qint64 seconds = wait.size() > 5 ? 32768 : wait.toLongLong();
    if (seconds > 32767)
        platform::Error::raise(platform::ErrNo::Overflow);
    ConnectToServer(qint16(seconds), false);
}

QString clsClientProtocol::SendMachineInfo(const QString& MachineName, const QString& MachineIP,
                                           const platform::WinsockPtr& objActiveWinsock)
{
    if (objActiveWinsock)
        m_activeWinsock = objActiveWinsock;
    const QString text = Protocol::MachineInfoMessage(MachineName, MachineIP);
    const QPointer<clsClientProtocol> self(this);
    platform::Clock::current().doEvents();
    if (!self)
        return text; // the client ended meanwhile
    try {
        if (m_activeWinsock)
            m_activeWinsock->SendData(text);
    } catch (const platform::Error&) {
        // Not connected any more: the next connection identifies the workstation anew.
    }
    // What the lookups of the name and address found wrong is told once the identification has gone, never before.
    common::WinHelper().ShowNotice();
    return text;
}

clsInfo& clsClientProtocol::settings() const
{
    return m_screen ? m_screen->Settings() : Info();
}

bool clsClientProtocol::RetryPending() const
{
    return tmrRetry->Enabled();
}

double clsClientProtocol::sinceLastAttempt() const
{
    if (m_lastAttempt < 0)
        return RetrySpacing;
    const double ms = (platform::Clock::current().now().serial() - m_lastAttempt) * 86400000.0;
    return ms < 0 ? RetrySpacing : ms; // a clock set back counts as time gone by
}

void clsClientProtocol::ReconnectAfterFailure()
{
    if (m_connecting || RetryPending())
        return;
    const double since = sinceLastAttempt();
    if (since >= RetrySpacing) {
        ConnectToServer(0, false);
        return;
    }
    tmrRetry->setInterval(std::clamp(int(std::ceil(RetrySpacing - since)), 1, RetrySpacing));
    tmrRetry->setEnabled(true);
}

void clsClientProtocol::tmrRetry_Timer()
{
    common::trap(QStringLiteral("clsClientProtocol.tmrRetry_Timer"), [&] {
        if (!RetryPending())
            return;
        tmrRetry->setEnabled(false);
        ReconnectAfterFailure();
    });
}

clsClientProtocol& ClientProtocol()
{
    return clientProtocolObject();
}

void ReleaseClientProtocol()
{
    clientProtocolObject.release();
}

} // namespace tallisk
