// The real session end: logind ends this login session, systemd powers off or restarts the machine.
#include "platform/system/Services.h"

#include <QDebug>
#include <QProcess>

namespace platform::system {

namespace {

// This login session for logind: the one the desktop gave us, else logind's own choice ("auto": our
// session, or the user's graphical one when we were started outside a session).
QString sessionId()
{
    const QString id = qEnvironmentVariable("XDG_SESSION_ID").trimmed();
    return id.isEmpty() ? QStringLiteral("auto") : id;
}

QString describe(SessionEnd how)
{
    switch (how) {
    case SessionEnd::LogOff:
        return QStringLiteral("log off");
    case SessionEnd::ShutDown:
        return QStringLiteral("shut down");
    case SessionEnd::Restart:
        return QStringLiteral("restart");
    case SessionEnd::ForcedLogOff:
        return QStringLiteral("forced log off");
    }
    return QString();
}

} // namespace

bool Session::dryRun() const
{
    if (qEnvironmentVariableIsSet("CI"))
        return true;
    const QByteArray dry = qgetenv("CAFE_DRY_RUN").trimmed();
    return !dry.isEmpty() && dry != "0";
}

QStringList Session::command(SessionEnd how) const
{
    switch (how) {
    case SessionEnd::LogOff:
        // logind stops the session's processes (a signal to end, then a kill after its time-out).
        return {QStringLiteral("loginctl"), QStringLiteral("terminate-session"), sessionId()};
    case SessionEnd::ForcedLogOff:
        // Forced: no program of the session gets the chance to refuse or to save.
        return {QStringLiteral("loginctl"), QStringLiteral("kill-session"), sessionId(),
                QStringLiteral("--signal=SIGKILL")};
    case SessionEnd::ShutDown:
        return {QStringLiteral("systemctl"), QStringLiteral("poweroff")};
    case SessionEnd::Restart:
        return {QStringLiteral("systemctl"), QStringLiteral("reboot")};
    }
    return {};
}

bool Session::end(SessionEnd how)
{
    const QStringList cmd = command(how);
    if (dryRun()) {
        m_lastReport = "Dry run: " + describe(how) + " would run: " + cmd.join(' ');
        qInfo().noquote() << m_lastReport;
        return true;
    }
    return run(cmd);
}

bool Session::run(const QStringList& command)
{
    if (command.isEmpty())
        return false;
    return QProcess::startDetached(command.first(), command.mid(1));
}

} // namespace platform::system
