// The cashier window: its opening, its set-up for the use its opener chose, its closing and its buttons.
#include "server/cashier/frmCashier.h"

#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "controls/ctlControlBox.h"
#include "platform/data/Connection.h"
#include "platform/runtime/Prompts.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyEvents.h"
#include "server/cashier/CashierText.h"
#include "server/cashier/frmCashierChange.h"
#include "server/foundation/basEnhanceControl.h"
#include "server/foundation/clsDatabase.h"
#include "server/monitor/clsPCs.h"
#include "server/monitor/clsBill.h"
#include "server/monitor/clsRecovery.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/clsCore.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace marlbeck {

using namespace platform;

namespace {
// Runs a handler when a control takes the focus.
class FocusWatch : public QObject {
public:
    FocusWatch(QWidget* control, std::function<void()> gotFocus) : QObject(control), m_gotFocus(std::move(gotFocus))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            m_gotFocus();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_gotFocus;
};
} // namespace

frmCashier::frmCashier()
{
    setObjectName(QStringLiteral("frmCashier"));
    setCaption(QStringLiteral("Cashier"));
    setBorderless(true);
    setBackColor(0x00EBF1F5);
    setFont(StdFont(QStringLiteral("Arial"), 8.25));
    rtnBuildControls();
    rtnConnectEvents();
}

frmCashier::~frmCashier() = default;

void frmCashier::rtnConnectEvents()
{
    using controls::advCommandButton;
    connect(cmdClose, &advCommandButton::Click, this, &frmCashier::cmdClose_Click);
    connect(cmdEnterLogOut, &advCommandButton::Click, this, &frmCashier::cmdEnterLogOut_Click);
    connect(cmdCloseLogOut, &advCommandButton::Click, this, &frmCashier::cmdCloseLogOut_Click);
    connect(cmdExit, &advCommandButton::Click, this, &frmCashier::cmdExit_Click);
    connect(cmdEnter, &advCommandButton::Click, this, &frmCashier::cmdEnter_Click);
    connect(cmdEnter, &advCommandButton::KeyPress, this, &frmCashier::cmdEnter_KeyPress);
    // The keys typed on the Add button are the cashier's ("+" back to the code box, any other starts a new code):
    // only Enter and Space press it.
    cmdEnter->setCharacterKeysClick(false);
    // A letter typed on a Close button, or on the close glyph, is no reason to close the bill: only Enter and Space
    // press them.
    cmdClose->setCharacterKeysClick(false);
    cmdCloseLogOut->setCharacterKeysClick(false);
    cmdExit->setCharacterKeysClick(false);
    // While the Add button has the focus, Enter presses it.
    connect(cmdEnter, &advCommandButton::gotFocus, this, [this] { cmdEnter->setDefault(true); });
    connect(cmdEnter, &advCommandButton::lostFocus, this, [this] { cmdEnter->setDefault(false); });
    connect(KeyEvents::of(txtCode), &KeyEvents::KeyPress, this, &frmCashier::txtCode_KeyPress);
    connect(KeyEvents::of(txtUnit), &KeyEvents::KeyPress, this, &frmCashier::txtUnit_KeyPress);
    // The unit box selects its whole text when it takes the focus, so that a typed count replaces it.
    new FocusWatch(txtUnit, [this] {
        common::trap(QStringLiteral("frmCashier.txtUnit_GotFocus"), [&] { basEnhanceControl::SelectAllText(txtUnit); });
    });
    connect(mnuDelete, &QAction::triggered, this, &frmCashier::mnuDelete_Click);

    connect(grdMajorPOS, &FlexGrid::Click, this, &frmCashier::rtnShowRowInLabels);
    connect(grdMajorPOS, &FlexGrid::DblClick, this, &frmCashier::rtnShowRowInLabels);
    connect(grdMajorPOS, &FlexGrid::KeyDown, this, [this](int&, int) { rtnShowRowInLabels(); });
    connect(grdMajorPOS, &FlexGrid::KeyPress, this, &frmCashier::grdMajorPOS_KeyPress);
    connect(grdMajorPOS, &FlexGrid::KeyUp, this, &frmCashier::grdMajorPOS_KeyUp);
    connect(grdMajorPOS, &FlexGrid::MouseUp, this, &frmCashier::grdMajorPOS_MouseUp);
    connect(grdMajorPOS, &FlexGrid::DragDrop, this, &frmCashier::grdMajorPOS_DragDrop);
    connect(grdProductList, &FlexGrid::DblClick, this, &frmCashier::rtnShowProductCodeInTextBox);
    connect(grdProductList, &FlexGrid::KeyPress, this, &frmCashier::grdProductList_KeyPress);
    connect(grdProductList, &FlexGrid::MouseDown, this, &frmCashier::grdProductList_MouseDown);
    connect(grdProductList, &FlexGrid::MouseUp, this, [this](int, int, double, double) { grdProductList->Drag(2); });
}

void frmCashier::Form_Load()
{
    common::trap(QStringLiteral("frmCashier.Form_Load"), [&] {
        CoreCLS = std::make_unique<clsDatabase>();
        m_status = csEntering;
        // The opener has just chosen the workstation; the first activation may come after another click.
        m_loadedPC = SelectedPC()(1);
        rtnPlaceWindow();
        rtnResizeCashier();
    });
}

void frmCashier::Form_Activate()
{
    common::trap(QStringLiteral("frmCashier.Form_Activate"), [&] {
        // A settlement under way, a payment dialog, a paid bill or a finished session: nothing to set up.
        if (m_sessionEnded || m_status == csSettlementPending || m_status == csPaymentOpen || m_status == csPaid)
            return;
        m_settlement.setTotalRowInGrid(0);
        if (m_action == caSettlement)
            rtnSetUpSettlement();
        else if (m_action == caSaleOfGoods && m_type == ctCounterSale)
            rtnSetUpCounterSale();
        else if (m_action == caSaleOfGoods && m_type == ctWorkstation)
            rtnSetUpWorkstationSale();
    });
}

void frmCashier::rtnSetUpSettlement()
{
    if (m_servedPC < 0)
        m_servedPC = m_loadedPC;
    // A bill that could not be shown whole gets no usage line: it would land on a line already shown.
    const bool filled = rtnBindingPOS(true);
    basEnhanceControl::StyleGrid(*grdMajorPOS);
    rtnShowProductList(false);
    if (filled && m_settlement.UsageLineIndex() == 0)
        AddComputerUsageToList();
    ctlFunction->setVisible(false);
    cmdClose->setVisible(false);
    // A database another program holds was met as the window opened: the operator hears of it now, not only when the
    // payment is refused.
    if (const platform::ConnectionPtr cn = CoreCLS ? CoreCLS->connection() : nullptr;
        cn && cn->State() != platform::adStateOpen)
        MsgBox(DatabaseBusyText(QStringLiteral("The payment can not be booked until it is free again.")),
               Msg::Exclamation, QStringLiteral("Database"));
    // The bill takes the keys: Enter or any key opens the payment dialog, and none closes the window unpaid.
    grdMajorPOS->setFocus(Qt::OtherFocusReason);
}

void frmCashier::rtnSetUpCounterSale()
{
    m_servedPC = 0;
    SelectedPC()(1) = 0;
    // A booked counter sale whose reset the file refused left its paid lines and mark there: with no unpaid line in
    // the record they go first, so the next sale starts on a clean bill and a restart keeps it.
    if (rtnServedRecord()->BillingCount() == 0)
        Bill().CompleteSettlement();
    // The counter's bill survives closing: its lines come back, and only an empty bill opens with "-".
    rtnBindingPOS(rtnServedRecord()->BillingCount() > 0);
    basEnhanceControl::StyleGrid(*grdMajorPOS);
    rtnShowProductList(true);
    ctlFunction->setVisible(true);
    cmdEnterLogOut->setVisible(true);
    cmdEnterLogOut->raise();
    rtnFocusEntry();
}

void frmCashier::rtnSetUpWorkstationSale()
{
    if (m_servedPC < 0) {
        m_servedPC = m_loadedPC;
        m_servedSession = rtnServedRecord()->StartTime();
    }
    rtnBindingPOS(true);
    basEnhanceControl::StyleGrid(*grdMajorPOS);
    rtnShowProductList(true);
    ctlFunction->setVisible(true);
    cmdClose->setVisible(true);
    rtnFocusEntry();
}

void frmCashier::rtnFocusEntry()
{
    // A sale starts at the code box: the operator types a product code as soon as the window shows. The focus the
    // operator has put on an entry control since stays.
    const QWidget* focus = m_entryFocused ? focusWidget() : nullptr;
    m_entryFocused = true;
    const bool inEntry =
        focus == txtCode || focus == txtUnit || focus == cmdEnter || focus == grdProductList || focus == grdMajorPOS;
    if (!inEntry && txtCode->isVisible() && txtCode->isEnabled())
        txtCode->setFocus(Qt::OtherFocusReason);
}

bool frmCashier::rtnUnpaidSettlement() const
{
    return m_action == caSettlement && !m_sessionEnded && m_status != csPaid && m_servedPC >= 0;
}

bool frmCashier::rtnBookPaidBill()
{
    if (m_sessionEnded || m_status != csPaid || m_servedPC < 0)
        return true;
    return rtnEndSession();
}

void frmCashier::Form_QueryUnload(int& cancel, int unloadMode)
{
    common::trap(QStringLiteral("frmCashier.Form_QueryUnload(Cancel,UnloadMode)"),
                 [&] {
                     // The window manager's close (Alt+F4, its close button) leaves an unpaid settlement as it is.
                     if (unloadMode == UnloadMode::FormControlMenu && rtnUnpaidSettlement()) {
                         cancel = 1;
                         return;
                     }
                     // A paid bill is booked as its Close button books it, whoever closes the window. A booking
                     // refused keeps the window, paid, in front: the money taken is never left unbooked. Only the
                     // program's own end, which keeps no window, goes on.
                     if (!rtnBookPaidBill() && unloadMode != UnloadMode::AppWindows) {
                         cancel = 1;
                         rtnShowInFront();
                     }
                 },
                 {cancel, unloadMode});
}

void frmCashier::Form_Unload(int& cancel)
{
    common::trap(QStringLiteral("frmCashier.Form_Unload(Cancel)"),
                 [&] {
                     MenuState().setSubMenuSelected(21);
                     // A paid bill was booked as the closing began; a closing that books nothing takes the usage
                     // line off again, so that a later log-out adds it afresh.
                     const bool ended = m_sessionEnded;
                     if (!ended && m_settlement.UsageLineIndex() != 0 && m_servedPC >= 0)
                         m_settlement.RemoveUsageLine(*rtnServedRecord());
                     // A settlement left unpaid leaves the session running, as it was before its log-out.
                     if (!ended && m_action == caSettlement && m_servedPC >= 0)
                         rtnServedRecord()->setEndTime(Date());
                     // The counter's stored total goes only with the counter's last line.
                     clsBill(0, *PCs().Item(0), Recovery(), clsBill::CounterCashierTotal).ClearTotalWhenEmpty();
                 },
                 {cancel});
    CoreCLS.reset();
    m_bill.reset();
    m_billRecord.reset();
    m_recovery.reset();
}

frmCashier* frmCashier::PendingSettlement()
{
    frmCashier* open = forms::Loaded<frmCashier>();
    // A paid settlement is booked by its closing, so another use of the window drops nothing of it.
    return open && open->m_action == caSettlement && !open->m_sessionEnded && open->m_status != csPaid ? open : nullptr;
}

frmCashier* frmCashier::HoldingSettlement()
{
    frmCashier* open = forms::Loaded<frmCashier>();
    if (!open || open->m_sessionEnded)
        return nullptr;
    if (open->m_status == csPaid && open->m_servedPC >= 0) {
        if (!open->rtnBookPaidBill()) {
            open->rtnShowInFront();
            return open;
        }
        open->Unload();
        return nullptr;
    }
    return PendingSettlement();
}

frmCashier* frmCashier::Serving(qint16 n)
{
    frmCashier* open = forms::Loaded<frmCashier>();
    return n >= 1 && open && open->HeldPC() == n && !open->m_sessionEnded ? open : nullptr;
}

void frmCashier::rtnShowInFront()
{
    // The bill comes up under its payment dialog: a window manager keeps a dialog with the window it belongs to.
    Show(ShowStyle::Modeless, owner());
    if (frmCashierChange* payment = PaymentDialog())
        payment->Show(ShowStyle::Modeless, payment->owner());
}

void frmCashier::rtnShowInPlaceOfAnother()
{
    // The message first: it takes none of the keys typed for the window the operator asked for (the key queue drops
    // them), and the settlement comes once he has read and answered it. A paid one whose booking was refused has been
    // told so already.
    if (m_status != csPaid)
        MsgBox(QStringLiteral("The session of %1 is waiting for its payment.").arg(rtnServedRecord()->Caption()),
               Msg::Information, QStringLiteral("Payment"));
    rtnShowInFront();
}

bool frmCashier::rtnBookPaidSettlement(qint16 n)
{
    frmCashier* open = forms::Loaded<frmCashier>();
    if (!open || open->m_action != caSettlement || open->m_status != csPaid || open->m_sessionEnded ||
        open->HeldPC() != n)
        return true;
    return HoldingSettlement() == nullptr;
}

frmCashierChange* frmCashier::PaymentDialog() const
{
    return m_receipt && m_receipt->isLoaded() ? m_receipt.data() : nullptr;
}

std::shared_ptr<clsPC> frmCashier::rtnServedRecord() const
{
    return PCs().Item(m_servedPC < 0 ? SelectedPC()(1) : m_servedPC);
}

clsRecovery& frmCashier::Recovery()
{
    if (!m_recovery)
        m_recovery = std::make_unique<clsRecovery>();
    return *m_recovery;
}

clsBill& frmCashier::Bill()
{
    // The counter cashier reckons from the file's total; a record built anew (a workstation removed) gets a new bill.
    const std::shared_ptr<clsPC> pc = rtnServedRecord();
    if (!m_bill || m_billRecord != pc) {
        m_bill = std::make_unique<clsBill>(m_servedPC, *pc, Recovery(), clsBill::CounterCashierTotal);
        m_billRecord = pc;
        connect(m_bill.get(), &clsBill::RowsChanged, this, &frmCashier::rtnShowBillRows);
    }
    return *m_bill;
}

void frmCashier::cmdClose_Click()
{
    common::trap(QStringLiteral("frmCashier.cmdClose_Click"), [&] {
        if (m_type == ctCounterSale) {
            rtnShowVirtualReceipt();
        } else if (m_type == ctWorkstation) {
            Unload();
            common::SoundPlayer().PlaySound(common::SoundEnum::CashReg);
        }
    });
}

void frmCashier::cmdEnterLogOut_Click()
{
    common::trap(QStringLiteral("frmCashier.cmdEnterLogOut_Click"), [&] {
        if (m_status == csEntering || m_status == csSettlementPending)
            rtnShowVirtualReceipt();
    });
}

void frmCashier::cmdCloseLogOut_Click()
{
    common::trap(QStringLiteral("frmCashier.cmdCloseLogOut_Click"), [&] {
        // A session booked at its payment only closes; an unbooked one is booked first and stays open when refused.
        if (rtnEndSession())
            Unload();
    });
}

void frmCashier::cmdExit_Click()
{
    common::trap(QStringLiteral("frmCashier.cmdExit_Click"), [&] {
        // A customer's session is left unpaid only by the operator's choice, never by a slip of the hand.
        if (rtnUnpaidSettlement() &&
            MsgBox(QStringLiteral("The session of %1 is not paid. Close the cashier without payment ?")
                       .arg(rtnServedRecord()->Caption()),
                   Msg::Question | Msg::YesNo | Msg::DefaultButton2, QStringLiteral("Payment")) != Msg::Yes)
            return;
        Unload();
    });
}

void frmCashier::rtnShowChange(Currency Change)
{
    common::trap(QStringLiteral("frmCashier.rtnShowChange(Change)"),
                 [&] {
                     lblDescription->clear();
                     lblTotal->clear();
                     lblUnit->clear();
                     lblTitleChange->raise();
                     lblSubTotal->setText(CurrencyText(Change));
                     rtnFitNumber(lblSubTotal);
                 },
                 {Change});
}

void frmCashier::rtnShowPaidState()
{
    common::trap(QStringLiteral("frmCashier.rtnShowPaidState"), [&] {
        m_status = csPaid;
        cmdCloseLogOut->setVisible(true);
        cmdCloseLogOut->raise();
        cmdEnterLogOut->setVisible(false);
        // Nothing is sold on a bill that was paid, booked or still to be booked at Close.
        ctlFunction->setEnabled(false);
        grdProductList->setEnabled(false);
    });
}

} // namespace marlbeck
