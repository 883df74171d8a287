#pragma once

#include "platform/runtime/Currency.h"
#include "platform/runtime/Date.h"
#include "server/cashier/clsSettlement.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"

#include <QPointer>
#include <QString>

#include <memory>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;

namespace platform {
class FlexGrid;
class Shape;
} // namespace platform

namespace controls {
inline namespace server_build {
class advCommandButton;
class ctlControlBox;
} // namespace server_build
} // namespace controls

namespace marlbeck {

class clsBill;
class clsDatabase;
class clsPC;
class clsRecovery;
class frmCashierChange;

enum CashierActionEnum : qint32 { caSaleOfGoods = 0, caSettlement = 1 };
enum CashierTypeEnum : qint32 { ctCounterSale = 0, ctWorkstation = 1 };
enum CashierStatusEnum : qint32 { csEntering = 0, csSettlementPending = 1, csPaymentOpen = 2, csPaid = 3 };

// The point of sale: sells goods at the counter (billed to the counter's record, entry 0, and paid at once), bills
// goods to a running session, and settles a session at its log-out (its goods and usage line paid, booked to the
// income tables, the workstation reset and sent its lock-mode command). Its openers set the public state; the
// workstation it serves is the one selected when it was loaded, so a click in the monitor meanwhile changes
// nothing here. Every bill line lives in three places that agree: the record's line, a bill-grid row
// and a key of the record's section in the recovery file.
class frmCashier : public platform::Form {
    Q_OBJECT
public:
    frmCashier();
    ~frmCashier() override;

    // The opener's choices.
    qint32 CashierAction() const { return m_action; }
    void setCashierAction(qint32 vData) { m_action = vData; }
    qint32 CashierType() const { return m_type; }
    void setCashierType(qint32 vData) { m_type = vData; }
    qint32 CashierStatus() const { return m_status; }
    void setCashierStatus(qint32 vData) { m_status = vData; }
    // The settlement shown: the usage charge (set by the log-out; 0 for sales), the bill lines shown in the bill grid
    // (TotalRowInGrid) and the usage line.
    const clsSettlement& Settlement() const { return m_settlement; }
    void setStaticComputerUsage(platform::Currency vData) { m_settlement.setStaticComputerUsage(vData); }

    // The workstation served: the one selected when the window was loaded, fixed at the first set-up (0 for a
    // counter sale); -1 before.
    qint16 ServedPC() const { return m_servedPC; }
    // The workstation the window serves, or will serve at its first set-up (the one selected when it was loaded):
    // 0 for a counter sale, -1 before the window is loaded.
    qint16 HeldPC() const
    {
        if (m_servedPC >= 0)
            return m_servedPC;
        return m_action == caSaleOfGoods && m_type == ctCounterSale ? qint16(0) : m_loadedPC;
    }
    // True once the session was booked and reset: the window then only shows what was paid.
    bool SessionEnded() const { return m_sessionEnded; }
    // The open cashier while it holds a settlement still to be paid; nullptr otherwise. Such a settlement is never
    // dropped for another use of the cashier: its openers bring it to the front instead (rtnShowInFront).
    static frmCashier* PendingSettlement();
    // The one place that decides whether another use of the cashier (an opener, the program's end) may close the open
    // one. A bill paid and not yet booked is booked now, as its Close button books it, and the window closes; the
    // open cashier is returned while it holds what another use would drop: a settlement still to be paid, or a paid
    // bill whose booking was refused (told, the window in front, still paid). The opener then brings it to the front
    // and stops. Nullptr when the way is free.
    static frmCashier* HoldingSettlement();
    // The open cashier while it serves workstation n (1 or more) with goods or a settlement not yet booked; nullptr
    // otherwise. A move or a deposit of that session waits for it: the cashier would write its next line, or take
    // its payment, where the session no longer is.
    static frmCashier* Serving(qint16 n);
    // The window in front with the keyboard, or its payment dialog over it while that is open.
    void rtnShowInFront();
    // The settlement still to be paid brought to the front in place of the window the operator asked for: a message
    // says first why it comes, so that the keys typed for that other window are taken by none of its boxes.
    void rtnShowInPlaceOfAnother();
    // A paid settlement of workstation n that the open cashier still waits to book is booked now, as its Close
    // button books it, so that an opener finds the workstation as the payment left it. False when the booking was
    // refused: the settlement stays, in front.
    static bool rtnBookPaidSettlement(qint16 n);

    // Puts the usage charge on the bill as its last line (record and grid only).
    void AddComputerUsageToList();
    // Books the session and resets the workstation, once: false, with the operator told, when the booking was
    // refused (nothing booked, nothing reset: the session stays payable). True at once when it already ended.
    bool rtnEndSession();
    // The payment was taken: the change replaces the sub total and the window shows its paid state.
    void rtnShowChange(platform::Currency Change);
    // The payment dialog showed the paid state (an empty cash box, or after a cash payment).
    void rtnShowPaidState();
    // What the payment covers, read from the served record as it is now: its goods, the usage charge and the
    // credit paid in advance.
    using PaymentAmounts = clsSettlement::PaymentAmounts;
    PaymentAmounts rtnPaymentAmounts() const;

    // The controls, named as the window names them.
    platform::Shape* shpBorder = nullptr;
    QLabel* lblCompName = nullptr;
    controls::advCommandButton* cmdExit = nullptr;
    platform::Shape* shpDescription = nullptr;
    QLabel* lblDescription = nullptr;
    QLabel* lblTitleUnit = nullptr;
    platform::Shape* shpUnit = nullptr;
    QLabel* lblUnit = nullptr;
    QLabel* lblTitleTotal = nullptr;
    platform::Shape* shpTotal = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblTitleSubTotal = nullptr;
    QLabel* lblTitleChange = nullptr;
    platform::Shape* shpSubTotal = nullptr;
    QLabel* lblSubTotal = nullptr;
    platform::FlexGrid* grdMajorPOS = nullptr;
    QFrame* fraTitle = nullptr;
    QLabel* lblProductList = nullptr;
    platform::ControlArray<QLabel> lblHint{QStringLiteral("lblHint"), nullptr};
    platform::FlexGrid* grdProductList = nullptr;
    controls::ctlControlBox* ctlFunction = nullptr;
    QLineEdit* txtCode = nullptr;
    QLineEdit* txtUnit = nullptr;
    controls::advCommandButton* cmdEnter = nullptr;
    QLabel* lblBottom = nullptr;
    controls::advCommandButton* cmdClose = nullptr;
    controls::advCommandButton* cmdEnterLogOut = nullptr;
    controls::advCommandButton* cmdCloseLogOut = nullptr;
    QMenu* mnuMenu = nullptr;
    QAction* mnuDelete = nullptr;

    // The payment dialog while it is open.
    frmCashierChange* PaymentDialog() const;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void Form_Unload(int& cancel) override;

private:
    // A settlement whose session is neither paid nor booked.
    bool rtnUnpaidSettlement() const;
    // A bill paid and not yet booked is booked now; false when that booking was refused (told; nothing booked, the
    // bill still paid). True when nothing paid is left unbooked.
    bool rtnBookPaidBill();
    // Construction and layout (frmCashierLayout.cpp).
    void rtnBuildControls();
    // The title band and the four boxes of the line shown and the sub total.
    void rtnBuildDisplay();
    void rtnBuildEntryPanel();
    void rtnConnectEvents();
    void rtnPlaceWindow();
    void rtnResizeCashier();
    void rtnResizeControls();
    void rtnResizeGridColumns();
    // A number label that sizes itself to its text, centred where it stands, within its box.
    void rtnFitNumber(QLabel* label);

    // Modes and buttons (frmCashier.cpp).
    void rtnSetUpSettlement();
    void rtnSetUpCounterSale();
    void rtnSetUpWorkstationSale();
    // The code box takes the focus when a sale of goods opens, unless the operator is already in an entry control.
    void rtnFocusEntry();
    void cmdClose_Click();
    void cmdEnterLogOut_Click();
    void cmdCloseLogOut_Click();
    void cmdExit_Click();

    // Bill entry (frmCashierEntry.cpp).
    bool ProcessProductCode(bool byItself);
    void ProcessProductUnit();
    // Tells the operator that the database is held by another program, and what that left undone.
    void rtnDatabaseBusy(const QString& consequence);
    void AddBilling();
    void mnuDelete_Click();
    void rtnDeleteLine(qint16 row);
    void rtnDropPaymentDialog();
    void rtnForwardKeyAscii(int KeyAscii);
    void rtnShowProductCodeInTextBox();
    void cmdEnter_Click();
    void cmdEnter_KeyPress(int KeyAscii);
    void txtCode_KeyPress(int& KeyAscii);
    void txtUnit_KeyPress(int& KeyAscii);
    bool rtnTakesGoods() const;
    // Goods are billed to the session the window was opened for: once it has left the workstation (moved, paid, a
    // new one opened there), the operator is told and nothing is written (false).
    bool rtnSessionStillHere();

    // The two grids (frmCashierGrids.cpp).
    void rtnShowProductList(bool bol);
    bool rtnBindingPOS(bool WithData);
    void rtnWriteBillRow(qint16 row, const class clsBilling& line);
    // The bill's rows First to Last changed: the grid shows them as the record now holds them.
    void rtnShowBillRows(int First, int Last);
    void rtnShowRowInLabels();
    void grdMajorPOS_KeyPress(int& KeyAscii);
    void grdMajorPOS_KeyUp(int& KeyCode, int Shift);
    void grdMajorPOS_MouseUp(int Button, int Shift, double x, double y);
    void grdMajorPOS_DragDrop(QWidget* Source, double x, double y);
    void grdProductList_KeyPress(int& KeyAscii);
    void grdProductList_MouseDown(int Button, int Shift, double x, double y);

    // Settlement (frmCashierSettlement.cpp): the receipt, the booking, the reset of the record and the recovery
    // file, and the lock-mode command, each a step of its own.
    void rtnShowVirtualReceipt();
    enum class Booking { Booked, BookedBefore, LedgerRefused, FileRefused };
    Booking rtnBookSession(clsPC& pc);
    void rtnResetSession();
    void rtnResetRecovery();
    void rtnSendLockMode(const clsPC& pc);

    // The record of the workstation served; error 9 when there is none.
    std::shared_ptr<clsPC> rtnServedRecord() const;
    clsRecovery& Recovery();
    // The served record's bill, which the bill grid follows.
    clsBill& Bill();

    qint32 m_action = caSaleOfGoods;
    qint32 m_type = ctCounterSale;
    qint32 m_status = csEntering;

    // The line being added (or the usage line) and the totals of the last add.
    QString LineCode;
    QString LineDescription;
    platform::Currency LineCostPrice;
    platform::Currency LineSellingPrice;
    qint32 LineUnit = 0;
    platform::Currency LineTotal;
    platform::Currency SubTotal;
    clsSettlement m_settlement;

    std::unique_ptr<clsDatabase> CoreCLS;
    std::unique_ptr<clsRecovery> m_recovery;
    std::unique_ptr<clsBill> m_bill;
    std::shared_ptr<clsPC> m_billRecord;
    QPointer<frmCashierChange> m_receipt;

    qint16 m_servedPC = -1;
    // The start of the session whose goods the window bills (goods billed to a workstation).
    platform::Date m_servedSession;
    // The workstation selected when the window was loaded, right after its opener chose it.
    qint16 m_loadedPC = -1;
    bool m_sessionEnded = false;
    // The code box took the focus at the first set-up of a sale: from then on the operator's place stays.
    bool m_entryFocused = false;
};

} // namespace marlbeck
