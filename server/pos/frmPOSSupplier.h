#pragma once

#include "server/pos/frmCodeTable.h"

namespace marlbeck {

// The suppliers the products are filed under (table [POS Supplier]): code, name, description and a postal address
// kept in a panel that opens from the "Address..." button while a supplier is entered.
class frmPOSSupplier : public frmCodeTable {
    Q_OBJECT
public:
    frmPOSSupplier();

    void rtnShowOnLabel() override;
    void rtnEditMode(bool bol) override;
    void cmdShowAddress_Click();
    void cmdOK_Click();

    controls::advCommandButton* cmdShowAddress = nullptr;
    QFrame* ctlAddress = nullptr;
    controls::advCommandButton* cmdOK = nullptr;
    controls::advCommandButton* cmdCloseBox = nullptr;
    platform::BoundTextBox* txtStreet = nullptr;
    platform::BoundTextBox* txtArea = nullptr;
    platform::BoundTextBox* txtPoscode = nullptr;
    platform::BoundTextBox* txtCity = nullptr;
    platform::BoundTextBox* txtState = nullptr;
    platform::BoundTextBox* txtCountry = nullptr;

private:
    // The address block and button on the tab frame, and the address panel.
    void buildAddress();
    // Hides the address panel; the focus it held stays in the entry.
    void rtnHideAddress();
    // Shows the address panel above the "Address..." button.
    void rtnPlaceAddress();

protected:
    // Save and Cancel close the address panel: nothing typed there afterwards may wait for another supplier's save.
    void entryEnded() override;
    void rtnShowRefused(QWidget* box) override;
};

} // namespace marlbeck
