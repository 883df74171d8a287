/*
 * Thin layer over the platform's session, window, keyboard, file, host and clock services, with
 * the public calls that reach them wrapped in trap. The name and address lookups share HostName,
 * which shows nothing itself but leaves a message in m_notice. ShowNotice later takes that message
 * and shows it unless its text is already in m_shown, so callers look up first and ask for the
 * notice afterwards.
 */
#include "common/clsWinFunction.h"

#include "platform/runtime/ProgramWide.h"
#include "common/Trap.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Clock.h"
#include "platform/system/Services.h"
#include "platform/system/WindowServices.h"
#include "platform/runtime/Prompts.h"

#include <utility>

namespace common {

namespace {

namespace sys = platform::system;

// The flags of a session end: the restart and shut-down bits outrank the force bit, which alone is a
// forced log off; no bit at all is a log off.
sys::SessionEnd sessionEnd(qint32 flags)
{
    // The bits are tested in order of rank: 6 (restart and force) restarts, 12 (power off and
    // force) shuts down, 16 alone is a forced log off.
    constexpr qint32 ShutDown = 1, Reboot = 2, Force = 4, PowerOff = 8, ForceIfHung = 16;
    if (flags & Reboot)
        return sys::SessionEnd::Restart;
    if (flags & (ShutDown | PowerOff))
        return sys::SessionEnd::ShutDown;
    if (flags & (Force | ForceIfHung))
        return sys::SessionEnd::ForcedLogOff;
    return sys::SessionEnd::LogOff;
}

} // namespace

void clsWinFunction::ExitWindows(qint32 ExitConst)
{
    trap(QStringLiteral("clsWinFunction.ExitWindows(ExitConst)"),
         [&] {
             // Whether logind and systemd allow it is theirs to decide; a refusal is not reported.
             sys::session().end(sessionEnd(ExitConst));
         },
         {ExitConst});
}

void clsWinFunction::OnTopMost(QWidget* hwnd)
{
    trap(QStringLiteral("clsWinFunction.OnTopMost(hwnd)"), [&] { sys::windowStack().keepOnTop(hwnd); });
}

void clsWinFunction::DisabledCtrlAltDel(bool Disabled)
{
    trap(QStringLiteral("clsWinFunction.DisabledCtrlAltDel(Disabled)"),
         [&] { sys::keyboard().blockSystemKeys(Disabled); }, {Disabled});
}

void clsWinFunction::CopyFile(const QString& from_file, const QString& to_file)
{
    trap(QStringLiteral("clsWinFunction.CopyFile(from_file,to_file)"),
         [&] { sys::files().copy(platform::nativePath(from_file), platform::nativePath(to_file)); },
         {from_file, to_file});
}

QString clsWinFunction::HostName(QStringList* addresses)
{
    int error = 0;
    QString name = sys::host().hostName(&error);
    if (name.isEmpty()) {
        // The error number is part of the text, so ShowNotice treats two different errors as two
        // notices. Only the latest message is held: a second failure before ShowNotice replaces
        // the first.
        m_notice = "Windows Sockets error " + QString::number(error);
        return QString();
    }
    // Keeps what stands before the first NUL character, then trims it.
    name = name.section(QChar(0), 0, 0).trimmed();
    *addresses = sys::host().addressesOf(name);
    // The name is still returned without addresses, so MachineName succeeds where MachineIP stays
    // empty.
    if (addresses->isEmpty())
        m_notice = QStringLiteral("Winsock.dll is not responding.");
    return name;
}

QString clsWinFunction::MachineName()
{
    QString result;
    trap(QStringLiteral("clsWinFunction.MachineName"), [&] {
        QStringList addresses;
        result = HostName(&addresses);
    });
    return result;
}

QString clsWinFunction::MachineIP()
{
    QString result;
    trap(QStringLiteral("clsWinFunction.MachineIP"), [&] {
        QStringList addresses;
        // HostName has to run first, because it fills the list that the second test reads.
        if (HostName(&addresses).isEmpty() || addresses.isEmpty())
            return;
        result = sys::firstNonLoopbackIPv4(addresses, sys::host().localAddresses());
    });
    return result;
}

void clsWinFunction::ShowNotice()
{
    // Taking the text out empties m_notice, so a message already shown is dropped here too and
    // does not stay pending.
    const QString notice = std::exchange(m_notice, QString());
    if (notice.isEmpty() || m_shown.contains(notice))
        return;
    // Recorded before the box opens, so a call arriving while it is open finds the text already
    // listed.
    m_shown << notice;
    platform::MsgBox(notice, platform::Msg::OKOnly);
}

void clsWinFunction::Delay(qint32 miliseconds)
{
    trap(QStringLiteral("clsWinFunction.Delay(miliseconds)"), [&] { platform::Clock::current().sleep(miliseconds); },
         {miliseconds});
}

namespace {
constinit platform::ProgramObject<clsWinFunction> helper{"WinHelper"};
}

clsWinFunction& WinHelper()
{
    return helper();
}

void ReleaseWinHelper()
{
    // The list of shown notices goes with the object, so a new helper can show the same text
    // again.
    helper.release();
}

} // namespace common
