#include "server/monitor/WorkstationLock.h"

#include "server/cashier/CashierText.h"
#include "server/monitor/clsPC.h"
#include "server/monitor/clsRecovery.h"
#include "server/shell/clsServerProtocol.h"

#include "common/clsMultiMedia.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Prompts.h"
#include "platform/runtime/Turns.h"

namespace marlbeck {

using platform::WinsockPtr;

namespace {

// A lock or unlock that was not sent: a workstation that never connected is told by the protocol object, one whose
// connection has closed here.
bool toldWhenNotSent(bool sent, const WinsockPtr& connection, bool Lock)
{
    if (!sent && connection)
        clsServerProtocol::ShowNotConnected(Lock ? QStringLiteral("You must lock PC manually.")
                                                 : QStringLiteral("You must unlock PC manually."),
                                            platform::Msg::Information);
    return sent;
}

} // namespace

bool CommandLock(clsPC& R, bool Lock)
{
    // A command the file refuses is not sent: the next start would give the workstation the state the file holds.
    if (!clsRecovery().setRecoveryLocked(R.Index(), Lock)) {
        platform::MsgBox(RecoveryRefusedText(), platform::Msg::Information, QStringLiteral("Update"));
        return false;
    }
    R.setLocked(Lock);
    return SendLocked(R);
}

bool SendLocked(const clsPC& R)
{
    const WinsockPtr connection = R.ActiveWinsock();
    clsServerProtocol& sender = ProtocolSender();
    return toldWhenNotSent(R.Locked() ? sender.Locking(connection) : sender.Unlocking(connection), connection,
                           R.Locked());
}

bool UnlockSession(const std::shared_ptr<clsPC>& R, const std::function<void()>& Sent)
{
    const WinsockPtr connection = R->ActiveWinsock();
    if (!toldWhenNotSent(ProtocolSender().Unlocking(connection), connection, false))
        return false;
    if (Sent)
        Sent();
    // The panel goes from the screen before the wait, which lets events run: an unlock they bring (another panel's
    // session opened) waits its turn behind this one instead of running inside it, so a burst of unlocks never nests.
    static platform::Turns waits;
    waits.run([R, connection] {
        platform::Clock::current().doEvents();
        // The user-interface thread sleeps: nothing is handled during the second.
        platform::Clock::current().sleep(1000);
        common::SoundPlayer().PlaySound(common::SoundEnum::ComputerReady);
        // On the connection of the unlock: events that ran meanwhile may have sent another workstation a command.
        ProtocolSender().SendStatus(R->Status(), R->StartTime(), R->EndTime(), R->MemberCode(), connection);
    });
    return true;
}

} // namespace marlbeck
