#pragma once

#include "platform/runtime/Currency.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"

#include <QString>
#include <QtGlobal>

#include <memory>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;

namespace platform {
class FlexGrid;
class PictureBox;
class Recordset;
class Shape;
} // namespace platform

namespace controls {
inline namespace server_build {
class advCommandButton;
class clsSideBar;
} // namespace server_build
} // namespace controls

namespace marlbeck {

class clsBill;
class clsOptions;
class clsPC;
class clsRecovery;

// The action panel of one workstation, SelectedPC(1): opened by the monitor beside its icon, modal. It offers
// five numbered actions: 0 LOG IN (a walk-in, or a member checked against the member table: the record, the
// recovery file and the icon change, the workstation is unlocked and told its session status) or LOG OUT (the
// end time and the usage charge go to the cashier), 1 Add Billing, 2 Add Deposit, 3 Change PC and 4 Message,
// which close the panel and open their windows. The number box takes an action's number and Enter.
//
// With the option CashierMenu 0, Add Billing turns the panel into the compact cashier (fraPOS): goods billed to the
// session by code and unit count, or picked from the catalogue; each line added or deleted reaches the record,
// the recovery file and the bill grid at once.
class frmWorkstationMenu : public platform::Form {
    Q_OBJECT
public:
    frmWorkstationMenu();
    ~frmWorkstationMenu() override;

    platform::PictureBox* picLogo = nullptr;
    platform::Shape* shpBorder = nullptr;
    QLabel* lblAction = nullptr;
    controls::advCommandButton* cmdExit = nullptr;
    QLabel* lblPC = nullptr;
    QLabel* imgPC = nullptr;
    QFrame* fraOpen = nullptr;
    platform::ControlArray<controls::advCommandButton> cmdTransaction;
    platform::ControlArray<QLabel> lblNo;
    platform::ControlArray<QLabel> imgTransaction;
    QLineEdit* txtTransaction = nullptr;
    QFrame* fraOpenDetail = nullptr;
    platform::ControlArray<QLabel> lblLogin;
    platform::ControlArray<QLineEdit> txtLogin;
    controls::advCommandButton* cmdDone = nullptr;
    QFrame* fraPOS = nullptr;
    platform::FlexGrid* grdMinorPOS = nullptr;
    platform::FlexGrid* grdProductList = nullptr;
    QLabel* lblHint = nullptr;
    QLineEdit* txtProduct = nullptr;
    controls::advCommandButton* cmdOK = nullptr;
    QMenu* mnuMenu = nullptr;
    QAction* mnuDelete = nullptr;

    void cmdTransaction_Click(qint16 Index);
    void txtTransaction_GotFocus();
    void txtTransaction_KeyPress(int& KeyAscii);
    void txtLogin_GotFocus(qint16 Index);
    void txtLogin_KeyPress(qint16 Index, int& KeyAscii);
    void cmdDone_Click();
    void cmdExit_Click();

    // The compact cashier (frmWorkstationMenuPOS.cpp).
    void txtProduct_KeyPress(int& KeyAscii);
    void grdProductList_KeyPress(int& KeyAscii);
    void grdMinorPOS_KeyPress(int& KeyAscii);
    void grdMinorPOS_KeyUp(int& KeyCode, int Shift);
    void grdMinorPOS_MouseUp(int Button, int Shift, double x, double y);
    void cmdOK_KeyPress(int KeyAscii);
    void mnuDelete_Click();
    // The bill lines shown in the bill grid, rows 1 to this.
    qint16 POSLineCount() const { return m_lineCount; }
    // True while the cashier waits for the unit count of a product found by its code.
    bool POSUnitEntry() const { return m_unitEntry; }

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rtnBuildActions();
    void rtnBuildMemberDetail();
    // The number box's Enter: runs the action it names, or tells the operator to log in first.
    void rtnRunNumber();
    // The openers of the other windows (frmWorkstationMenu.cpp).
    void rtnAddBilling(qint16 W);
    void rtnChangePC(qint16 W);
    // Sessions (frmWorkstationMenuSession.cpp).
    void rtnLogin();
    void rtnLogOut();
    bool rtnOpenSession(qint16 W, const QString& MemberCode);
    void rtnUnlockSequence(const std::shared_ptr<clsPC>& R);
    // Empties the member ID box and gives it the focus (an ID that opened no session).
    void rtnRetryMemberID();
    void rtnClose();
    // The compact cashier (frmWorkstationMenuPOS.cpp).
    void rtnBuildPOS();
    void rtnBindingPOS();
    void rtnProductEntry();
    void rtnUnitEntry();
    void rtnShowProducts(const std::shared_ptr<platform::Recordset>& rs, bool hideCost);
    bool rtnAddLine(qint16 W, qint32 unit);
    void rtnDeleteLine(qint16 W, qint16 r);
    // The bill of workstation W, which the bill grid follows (the compact cashier reckons from the record's total).
    clsBill& rtnBill(qint16 W);
    // The bill's rows First to Last changed: the grid shows them as the record now holds them.
    void rtnShowBillRows(int First, int Last);
    // A character typed in a list, the bill grid or on "OK !": the product box takes it as its text.
    void rtnTypeIntoProduct(int KeyAscii);

    std::unique_ptr<controls::clsSideBar> m_sideBar;
    std::unique_ptr<clsOptions> m_options;
    std::unique_ptr<clsRecovery> m_recovery;
    std::unique_ptr<clsBill> m_bill;
    std::shared_ptr<clsPC> m_billRecord;

    // The compact cashier's entry state: product entry, or unit entry for the product found by its code.
    bool m_unitEntry = false;
    QString m_code;
    QString m_description;
    platform::Currency m_costPrice;
    platform::Currency m_sellingPrice;
    qint16 m_lineCount = 0;
};

} // namespace marlbeck
