#pragma once

#include "platform/runtime/Currency.h"
#include "platform/ui/Form.h"

#include <QPointer>

class QLabel;
class QLineEdit;

namespace platform {
class Shape;
}

namespace controls {
inline namespace server_build {
class advCommandButton;
}
} // namespace controls

namespace marlbeck {

class frmCashier;

// The payment dialog of a cashier window: shows what is to be paid, takes the cash, refuses an amount short of the
// pay amount shown or a text that is no amount, and has the cashier book the session and show the change. An empty
// cash box takes the money without a change: the cashier then shows its paid state and books when it is closed.
class frmCashierChange : public platform::Form {
    Q_OBJECT
public:
    explicit frmCashierChange(frmCashier* cashier);

    // Fills the boxes: goods, usage, the prepaid credit as a deduction, their total and the pay amount, each as
    // the locale's currency text; the cash box takes the pay amount, selected. Filled again with the same amounts,
    // the cash box keeps what was typed in it.
    void rtnFill(platform::Currency billing, platform::Currency usage, platform::Currency prepaid);
    // The payment: OK and Enter in the cash box.
    void ShowChange();
    // The amount the cash must cover, from the cashier's record as it is now (goods + usage - credit), each part
    // rounded as the dialog shows it.
    platform::Currency AmountDue() const;

    platform::Shape* shpBorder = nullptr;
    QLabel* lblAction = nullptr;
    QLineEdit* txtUsage = nullptr;
    QLineEdit* txtBilling = nullptr;
    QLineEdit* txtDeposit = nullptr;
    QLineEdit* txtTotal = nullptr;
    QLineEdit* txtPay = nullptr;
    QLineEdit* txtCash = nullptr;
    controls::advCommandButton* cmdOK = nullptr;
    controls::advCommandButton* cmdCancel = nullptr;

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;

private:
    // The amount boxes: goods, usage, the credit as a deduction, their total and the pay amount.
    void rtnShowAmounts(platform::Currency billing, platform::Currency usage, platform::Currency prepaid);
    // Closes the dialog and gives the cashier the keyboard again.
    void rtnClose();
    // The cash box with the focus and its whole text selected.
    void rtnRetype();
    void txtCash_KeyPress(int& KeyAscii);
    void cmdCancel_Click();

    QPointer<frmCashier> m_cashier;
    // The amounts the boxes show, once filled.
    platform::Currency m_billing, m_usage, m_prepaid;
    bool m_filled = false;
};

} // namespace marlbeck
