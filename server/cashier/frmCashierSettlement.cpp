// The settlement: the usage line on the bill, the payment dialog filled, the session booked to the income tables in
// one piece under a mark in the recovery file, then the record and the recovery file reset and the workstation sent
// its lock-mode command. The named steps (StopPoint) are where the crash tests stop the server.
#include "server/cashier/frmCashier.h"

#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/ProgramWide.h"
#include "platform/runtime/Prompts.h"
#include "platform/runtime/StopPoint.h"
#include "platform/ui/FlexGrid.h"
#include "server/cashier/CashierText.h"
#include "server/cashier/frmCashierChange.h"
#include "server/foundation/ProgramPaths.h"
#include "server/foundation/basEnhanceControl.h"
#include "server/foundation/clsDBFunction.h"
#include "server/foundation/clsOptions.h"
#include "server/foundation/clsPolicy.h"
#include "server/monitor/clsPCs.h"
#include "server/monitor/clsBill.h"
#include "server/monitor/clsRecovery.h"
#include "server/monitor/frmWorkstation.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/clsServerProtocol.h"

#include <QLabel>
#include <QLineEdit>
#include <QSet>

namespace marlbeck {

using namespace platform;

namespace {
const QString ResetRefusedText = QStringLiteral("The payment is booked, but the recovery file can not be updated !\r\n"
                                                "The workstation is cleared at the next start of the server.");

// The tokens of settlements booked in this run whose reset the recovery file refused: their mark stays in the file
// until the next start, while the record was reset and may meanwhile hold a new session, which that mark is not.
constinit platform::ProgramObject<QSet<QString>> resetsNotInFile{"ResetsNotInFile"};
} // namespace

void frmCashier::AddComputerUsageToList()
{
    common::trap(QStringLiteral("frmCashier.AddComputerUsageToList"), [&] {
        if (m_sessionEnded)
            return;
        const std::shared_ptr<clsPC> pc = rtnServedRecord();
        const QString elapsed = ElapsedText(pc->TotalHour(), pc->TotalMinute());
        LineCode = clsSettlement::UsageCode();
        LineDescription = clsSettlement::UsageDescription();
        // While a daily or weekly scheme is in force the unit price stays as it was (0 in a settlement).
        if (const std::optional<Currency> price = clsSettlement::UsageUnitPrice(CurrentPolicy(), pc->Membership()))
            LineSellingPrice = *price;
        const Currency usage = m_settlement.StaticComputerUsage();
        LineTotal = RoundedAsShown(usage);
        SubTotal = m_settlement.SubTotal(*pc);

        // The record's line and the grid's row only: the usage line never reaches the recovery file.
        if (m_settlement.TotalRowInGrid() != 0)
            grdMajorPOS->setRows(grdMajorPOS->Rows() + 1);
        const int row = m_settlement.AddUsageLine(*pc, LineCostPrice, LineSellingPrice, LineUnit);
        grdMajorPOS->setTextMatrix(row, 0, QString::number(row));
        grdMajorPOS->setTextMatrix(row, 1, LineCode);
        grdMajorPOS->setTextMatrix(row, 2, LineDescription);
        grdMajorPOS->setTextMatrix(row, 3, CurrencyText(LineSellingPrice));
        grdMajorPOS->setTextMatrix(row, 4, QString());
        grdMajorPOS->setTextMatrix(row, 5, elapsed);
        grdMajorPOS->setTextMatrix(row, 6, CurrencyText(usage));

        lblDescription->setText(LineDescription);
        lblUnit->setText(elapsed);
        lblTotal->setText(CurrencyText(LineTotal));
        lblSubTotal->setText(CurrencyText(SubTotal));
        for (QLabel* l : {lblUnit, lblTotal, lblSubTotal})
            rtnFitNumber(l);
    });
}

void frmCashier::rtnShowVirtualReceipt()
{
    common::trap(QStringLiteral("frmCashier.rtnShowVirtualReceipt"), [&] {
        if (m_sessionEnded || m_servedPC < 0)
            return;
        const std::shared_ptr<clsPC> pc = rtnServedRecord();
        m_status = csPaymentOpen;
        if (!m_receipt || !m_receipt->isLoaded()) {
            m_receipt = new frmCashierChange(this);
            m_receipt->setDeleteOnUnload(true);
        }
        m_receipt->Show(ShowStyle::Modeless, this);
        const PaymentAmounts amounts = rtnPaymentAmounts();
        m_receipt->rtnFill(amounts.billing, amounts.usage, amounts.prepaid);
    });
}

frmCashier::PaymentAmounts frmCashier::rtnPaymentAmounts() const
{
    return m_settlement.Amounts(*rtnServedRecord());
}

bool frmCashier::rtnEndSession()
{
    bool ended = m_sessionEnded;
    common::trap(QStringLiteral("frmCashier.rtnEndSession"), [&] {
        if (ended || m_servedPC < 0)
            return;
        const std::shared_ptr<clsPC> pc = rtnServedRecord();
        // Refused, nothing was booked: the session stays as it was, to be paid again.
        switch (rtnBookSession(*pc)) {
        case Booking::LedgerRefused:
            MsgBox(QStringLiteral("Can not update database ! "), Msg::Information, QStringLiteral("Update"));
            return;
        case Booking::FileRefused:
            MsgBox(RecoveryRefusedText(), Msg::Information, QStringLiteral("Update"));
            return;
        case Booking::Booked:
        case Booking::BookedBefore:
            break;
        }
        m_settlement.KeepUsageLine();
        m_sessionEnded = true;
        ended = true;
        rtnResetSession();
    });
    return ended;
}

// The commit of the ledger's transaction is the settlement's commit point. Before it, the workstation's section of
// the recovery file gets a mark naming the settlement's token, which the commit saves with the rows: a start of the
// server that finds the mark completes the reset when the token was saved, and drops the mark when it was not, so a
// crash anywhere leaves the session either booked once and reset, or not booked and still to be paid.
frmCashier::Booking frmCashier::rtnBookSession(clsPC& pc)
{
    clsDBFunction& ledger = DbHelper();
    clsRecovery& recovery = Recovery();
    clsBill& bill = Bill();
    // A mark that outlived its booking (its reset never reached the file): the session was paid already, unless
    // the record was reset after that booking and now holds a session of its own.
    if (const auto mark = recovery.SettlementMark(m_servedPC))
        if (!resetsNotInFile().contains(mark->Token) && ledger.SettlementCommitted(mark->Token) == true)
            return Booking::BookedBefore;
    if (!ledger.BeginSettlement())
        return Booking::LedgerRefused;
    StopPoint("settlement.mark.before");
    if (!bill.MarkSettlement(ledger.SettlementToken())) {
        ledger.CancelSettlement();
        return Booking::FileRefused;
    }
    StopPoint("settlement.mark.after");
    try {
        // One services row and a sales row per goods line, in bill order, all paid at the settlement's moment.
        int row = 1;
        StopPoint("settlement.row", row++);
        ledger.DBAddService(pc.Index(), pc.StartTime(), pc.EndTime(), pc.Policy(), pc.MemberCode(),
                            m_settlement.StaticComputerUsage(), pc.TotalPurchased());
        const qint32 lines = pc.BillingCount();
        for (qint32 r = 1; r <= lines; ++r) {
            const std::shared_ptr<clsBilling> line = pc.PurchasedItem(r);
            if (clsSettlement::IsUsageLine(*line))
                continue;
            StopPoint("settlement.row", row++);
            ledger.DBAddSale(line->Code(), line->Description(), line->CostPrice(), line->SellingPrice(), line->Unit(),
                             ledger.SettlementMoment());
        }
    } catch (...) {
        ledger.CancelSettlement();
        bill.RemoveSettlementMark();
        throw;
    }
    StopPoint("settlement.commit.before");
    if (!ledger.CommitSettlement()) {
        // A mark left behind names a token that was never saved: harmless, and the next start drops it.
        bill.RemoveSettlementMark();
        return Booking::LedgerRefused;
    }
    StopPoint("settlement.commit.after");
    return Booking::Booked;
}

void frmCashier::rtnResetSession()
{
    const std::shared_ptr<clsPC> pc = rtnServedRecord();
    m_status = csEntering;
    // The monitor's icon of a workstation shows it available; the counter has none.
    if (m_servedPC >= 1)
        if (forms::Loaded<frmWorkstation>())
            forms::frmWorkstation().SetPCPicture(m_servedPC, 1);
    pc->setMembership(MembershipEnum(0));
    pc->setPrepaidedCredit(Currency());
    pc->setMemberCode(QString());
    pc->setStatus(pcAvailable);
    pc->setTotalPurchased(Currency());
    rtnResetRecovery();
    // The settlement is durable before any command goes out; one that cannot be sent undoes nothing.
    StopPoint("settlement.lock");
    if (m_servedPC >= 1)
        rtnSendLockMode(*pc);
    pc->setEndTime(Date());
    pc->setStartTime(Date());
}

void frmCashier::rtnResetRecovery()
{
    StopPoint("settlement.reset.before");
    // The record is reset all the same: the session was paid, and the next start completes the file's reset.
    if (!Bill().Reset()) {
        if (const auto mark = Recovery().SettlementMark(m_servedPC))
            resetsNotInFile().insert(mark->Token);
        MsgBox(ResetRefusedText, Msg::Information, QStringLiteral("Update"));
    }
    StopPoint("settlement.reset.after");
}

void frmCashier::rtnSendLockMode(const clsPC& pc)
{
    bool sent = false;
    switch (AppOptions().WSTLockMode()) {
    case lmLockScreen:
        sent = ProtocolSender().Locking(pc.ActiveWinsock());
        break;
    case lmLogOff:
        sent = ProtocolSender().ShutDown(sdLogOff, pc.ActiveWinsock());
        break;
    case lmRestart:
        sent = ProtocolSender().ShutDown(sdRestart, pc.ActiveWinsock());
        break;
    default:
        break;
    }
    if (sent)
        common::SoundPlayer().PlaySound(common::SoundEnum::ExitSystem);
}

} // namespace marlbeck
