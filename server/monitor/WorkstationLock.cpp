#include "server/monitor/WorkstationLock.h"

#include "server/cashier/CashierText.h"
#include "server/monitor/clsPC.h"
#include "server/monitor/clsRecovery.h"
#include "server/shell/clsServerProtocol.h"

#include "common/clsMultiMedia.h"
#include "platform/runtime/Prompts.h"

#include <QTimer>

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
    // A second later, while the counter goes on with everything else (the lock of a moved session's source, other
    // workstations, the operator's keys): sound 17 and the session status as R holds it then, on the connection of
    // the unlock, since other workstations may have been sent commands meanwhile. A connection closed meanwhile (the
    // client gone, the counter closing or detecting) is sent nothing: the client is told its session when it is bound
    // again. The wait holds neither the record nor the connection, and ends with the protocol object.
    const std::weak_ptr<clsPC> record = R;
    const std::weak_ptr<platform::Winsock> on = connection;
    QTimer::singleShot(StatusWait, &ProtocolSender(), [record, on] {
        const std::shared_ptr<clsPC> r = record.lock();
        const WinsockPtr unlocked = on.lock();
        if (!r || !unlocked || unlocked->State() != platform::sck::Connected)
            return;
        common::SoundPlayer().PlaySound(common::SoundEnum::ComputerReady);
        ProtocolSender().SendStatus(r->Status(), r->StartTime(), r->EndTime(), r->MemberCode(), unlocked);
    });
    return true;
}

} // namespace marlbeck
