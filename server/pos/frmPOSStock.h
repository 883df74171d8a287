#pragma once

#include "platform/ui/Form.h"
#include "server/pos/ProductRules.h"

#include <array>

class QLabel;

namespace platform {
class BoundCheckBox;
class BoundCombo;
class BoundLabel;
class BoundTextBox;
class Shape;
} // namespace platform

namespace controls {
inline namespace server_build {
class advCommandButton;
}
} // namespace controls

namespace marlbeck {

// The product editor: the fields of the catalogue's current product, bound to the catalogue's data source, so
// that what is typed stays pending there until the catalogue's Enter saves it or its Cancel drops it. Its own
// Enter and Cancel are the catalogue's.
class frmPOSStock : public platform::Form {
    Q_OBJECT
public:
    frmPOSStock();

    // Editing (true): the catalogue's Enter and Cancel, the fields shown; browsing (false): New and Edit.
    void rtnEditMode(bool bol);
    // The service-type tick: a service has no cost price, reminder or stock to type (they keep their values).
    void chkServiceType_Click();

    platform::Shape* Shape1 = nullptr;
    std::array<QLabel*, 10> lblStock{};
    platform::BoundLabel* lblCreatedDate = nullptr;
    platform::BoundLabel* lblUpdatedDate = nullptr;
    platform::BoundTextBox* txtCode = nullptr;
    platform::BoundTextBox* txtDescription = nullptr;
    controls::advCommandButton* cmdEnter = nullptr;
    controls::advCommandButton* cmdCancel = nullptr;
    platform::BoundCombo* cboSupplier = nullptr;
    platform::BoundCombo* cboDepartment = nullptr;
    platform::BoundTextBox* txtCost = nullptr;
    platform::BoundTextBox* txtSell = nullptr;
    platform::BoundTextBox* txtReminder = nullptr;
    platform::BoundTextBox* txtStock = nullptr;
    platform::BoundCheckBox* chkServiceType = nullptr;
    QLabel* lblServiceType = nullptr;
    QLabel* lblBack = nullptr;

    // The bound boxes with the name the operator knows them by (their label), for the checks of the save.
    QList<QPair<platform::BoundTextBox*, QString>> typedFields() const;
    // What the table holds in the field of one of those boxes.
    ProductText textKind(const platform::BoundTextBox* box) const;

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;

private:
    void buildFields();
    void connectHandlers();
    void rtnBindingControls();
    void rtnClearTextbox();
};

} // namespace marlbeck
