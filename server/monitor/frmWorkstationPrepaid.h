#pragma once

#include "platform/ui/Form.h"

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

// The deposit dialog: adds an amount to the prepaid credit of the session on the workstation selected in the
// monitor when Enter (or Return in the amount box) is pressed, in the recovery file (to four decimals) and in the
// record (as the currency format shows it). Opened modeless from the action panel's Add Deposit; it keeps no state
// of its own.
class frmWorkstationPrepaid : public platform::Form {
    Q_OBJECT
public:
    frmWorkstationPrepaid();

    platform::Shape* shpBorder = nullptr;
    QLabel* lblAction = nullptr;
    controls::advCommandButton* cmdExit = nullptr;
    QLabel* lblPrepaid = nullptr;
    QLabel* lblAmount = nullptr;
    QLineEdit* txtAmount = nullptr;
    controls::advCommandButton* cmdEnter = nullptr;
    QLabel* lblBack = nullptr;

    void cmdEnter_Click();
    void cmdExit_Click();

protected:
    void Form_Load() override;

private:
    // A refused amount stays in its box, selected, with the focus.
    void rtnRetype();
    void txtAmount_KeyPress(int& KeyAscii);
};

} // namespace marlbeck
