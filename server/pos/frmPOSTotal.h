#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;

namespace platform {
class BoundLabel;
class BoundTextBox;
class PictureBox;
} // namespace platform

namespace controls {
inline namespace server_build {
class advCommandButton;
}
} // namespace controls

namespace marlbeck {

// The add-stock dialog: the catalogue's current product with its stock, the quantity delivered and the new total,
// which Enter stores as the product's stock (that column of that product only). Escape and the close glyph store
// nothing.
class frmPOSTotal : public platform::Form {
    Q_OBJECT
public:
    frmPOSTotal();

    void txtAdded_Change();
    void cmdAdd_Click();
    void cmdExit_Click();

    platform::PictureBox* picTitle = nullptr;
    QLabel* lblAction = nullptr;
    controls::advCommandButton* cmdExit = nullptr;
    platform::BoundLabel* lblDescription = nullptr;
    platform::BoundTextBox* txtRemainded = nullptr;
    QLineEdit* txtAdded = nullptr;
    QLineEdit* txtTotal = nullptr;
    controls::advCommandButton* cmdAdd = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void buildControls();
    void rtnBindingControls();
    // Stores the total; false when it cannot be made or the save was refused (said so).
    bool rtnUpdate();
    void txtAdded_KeyPress(int& KeyAscii);
};

} // namespace marlbeck
