#pragma once

#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"

#include <QtGlobal>

#include <memory>

class QFrame;
class QLabel;
class QLineEdit;

namespace platform {
class PictureBox;
class Shape;
} // namespace platform

namespace controls {
inline namespace server_build {
class advCommandButton;
class clsSideBar;
} // namespace server_build
} // namespace controls

namespace marlbeck {

class clsOptions;
class clsPC;
class clsRecovery;

// The action panel of one workstation, SelectedPC(1): opened by the monitor beside its icon, modal. It offers
// five numbered actions: 0 LOG IN (a walk-in, or a member checked against the member table: the record, the
// recovery file and the icon change, the workstation is unlocked and told its session status) or LOG OUT (the
// end time and the usage charge go to the cashier), 1 Add Billing, 2 Add Deposit, 3 Change PC and 4 Message,
// which close the panel and open their windows. The number box takes an action's number and Enter.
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
    QLabel* lblPOSAwaiting = nullptr;

    void cmdTransaction_Click(qint16 Index);
    void txtTransaction_GotFocus();
    void txtTransaction_KeyPress(int& KeyAscii);
    void txtLogin_GotFocus(qint16 Index);
    void txtLogin_KeyPress(qint16 Index, int& KeyAscii);
    void cmdDone_Click();
    void cmdExit_Click();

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
    void rtnOpenSession(qint16 W, clsPC& R, const QString& MemberCode);
    void rtnUnlockSequence(const std::shared_ptr<clsPC>& R);
    // Empties the member ID box and gives it the focus (an ID that opened no session).
    void rtnRetryMemberID();
    void rtnClose();

    std::unique_ptr<controls::clsSideBar> m_sideBar;
    std::unique_ptr<clsOptions> m_options;
    std::unique_ptr<clsRecovery> m_recovery;
};

} // namespace marlbeck
