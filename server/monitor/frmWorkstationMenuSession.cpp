// The action panel's sessions: opening one for a walk-in or a member (record, recovery file and icon, then the
// unlock and the session status), and closing one, which hands its usage charge to the cashier.
#include "server/monitor/frmWorkstationMenu.h"

#include "common/Trap.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Prompts.h"
#include "platform/ui/ListView.h"
#include "server/cashier/CashierText.h"
#include "server/cashier/frmCashier.h"
#include "server/foundation/clsOptions.h"
#include "server/monitor/MemberCheck.h"
#include "server/monitor/WorkstationLock.h"
#include "server/monitor/clsPCs.h"
#include "server/monitor/clsBill.h"
#include "server/monitor/clsRecovery.h"
#include "server/monitor/frmWorkstation.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/basMain.h"
#include "server/shell/frmContainer.h"

#include <QLabel>
#include <QLineEdit>

namespace marlbeck {

using namespace platform;

namespace {

bool confirmOpening()
{
    return MsgBox(QStringLiteral("Open this Workstation ?"), Msg::OKCancel | Msg::Question,
                  QStringLiteral("Confirm...")) == Msg::OK;
}

} // namespace

void frmWorkstationMenu::rtnRetryMemberID()
{
    txtLogin(0).clear();
    txtLogin(0).setFocus();
}

// A walk-in when the member ID box is empty; otherwise the member whose ID it holds, if that membership runs.
void frmWorkstationMenu::rtnLogin()
{
    common::trap(QStringLiteral("frmWorkstationMenu.rtnLogin"), [&] {
        const qint16 W = SelectedPC()(1);
        const std::shared_ptr<clsPC> R = PCs().Item(W);
        const QString memberID = txtLogin(0).text();
        if (memberID.isEmpty()) {
            if (!m_options->WSTPromptBeforeOpenClose())
                return;
            if (!confirmOpening()) {
                rtnClose();
                return;
            }
        } else {
            const std::optional<MemberRow> member = FindMember(memberID);
            if (!member) {
                MsgBox(QStringLiteral("Invalid Member ID"), Msg::Information, QStringLiteral("Invalid"));
                rtnRetryMemberID();
                return;
            }
            if (!MembershipValid(member->ExpiredDate, Clock::current().today())) {
                MsgBox(QStringLiteral("Membership is expired !"), Msg::Information, QStringLiteral("Expired"));
                rtnRetryMemberID();
                return;
            }
            if (!confirmOpening()) {
                rtnRetryMemberID();
                return;
            }
        }
        // A session the recovery file refused is not opened: the workstation stays locked and the operator is told.
        if (!rtnOpenSession(W, memberID)) {
            MsgBox(RecoveryRefusedText(), Msg::Information, QStringLiteral("Update"));
            rtnClose();
            return;
        }
        rtnUnlockSequence(R);
    });
}

// The opening: the recovery file first, its four fields in one change, so that the session survives a restart of
// the server; then the record and the icon. A change the file refuses opens nothing (false). A member's code is
// kept as typed.
bool frmWorkstationMenu::rtnOpenSession(qint16 W, const QString& MemberCode)
{
    const bool member = !MemberCode.isEmpty();
    // A booked settlement whose reset the file refused left its lines, total and credit there: they go first, so
    // the new session inherits none of them and a restart cannot take it for the paid one.
    clsBill& bill = rtnBill(W);
    bill.CompleteSettlement();
    if (!bill.OpenSession(MemberCode, Clock::current().now()))
        return false;
    forms::frmWorkstation().SetPCPicture(W, member ? 3 : 4);
    return true;
}

// Unlocks the workstation; once that was sent the panel hides, and the session status follows a second later on the
// same connection. An unlock that was not sent leaves the session open and the workstation locked.
void frmWorkstationMenu::rtnUnlockSequence(const std::shared_ptr<clsPC>& R)
{
    UnlockSession(R, [this] { Hide(); });
    rtnClose();
}

// The end time goes to the record only (the recovery file keeps the running session until payment), and the
// usage charge to the cashier, which settles the session.
void frmWorkstationMenu::rtnLogOut()
{
    common::trap(QStringLiteral("frmWorkstationMenu.rtnLogOut"), [&] {
        // The settlement is the cashier's: an operator without it logs no session out.
        if (!MayOpenWindow(forms::Window<frmCashier>, true))
            return;
        // One settlement at a time: one still to be paid comes to the front instead of being dropped.
        if (frmCashier* pending = frmCashier::HoldingSettlement()) {
            rtnClose();
            pending->rtnShowInPlaceOfAnother();
            return;
        }
        const qint16 W = SelectedPC()(1);
        const std::shared_ptr<clsPC> R = PCs().Item(W);
        const ListItem* icon = forms::frmWorkstation().PCIcon(W);
        const QString caption = icon ? icon->Text() : R->Caption();
        if (MsgBox(QStringLiteral("Log Out ") + caption + QStringLiteral(" ?"), Msg::YesNo | Msg::Question,
                   QStringLiteral("LOG OUT")) != Msg::Yes)
            return;
        rtnClose();
        // The settlement in a cashier of its own: an open one ends its use first.
        frmCashier& cashier = forms::Fresh<frmCashier>();
        cashier.setCashierAction(caSettlement);
        cashier.setCashierStatus(csSettlementPending);
        R->setEndTime(Clock::current().now());
        cashier.setStaticComputerUsage(R->TotalUsage(R->Membership()));
        cashier.Show(ShowStyle::Modeless, &forms::frmContainer());
        // The title band names the workstation being settled, as it does when goods are billed to it.
        cashier.lblCompName->setText(caption);
    });
}

} // namespace marlbeck
