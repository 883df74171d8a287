#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;

namespace controls {
inline namespace server_build {
class advCommandButton;
}
} // namespace controls

namespace marlbeck {

// The renewal of the member shown in the register: proposes the new expiry date from the renewal length of the
// membership options, stores the date typed or proposed through the register's data source and books the renewal
// fee once.
class frmMembershipRenew : public platform::Form {
    Q_OBJECT
public:
    frmMembershipRenew();

    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdExit_Click();

    // Renewed: Ok only closes.
    bool renewed() const { return m_renewed; }

    QLabel* lblAction = nullptr;
    controls::advCommandButton* cmdExit = nullptr;
    QLabel* lblPrice = nullptr;
    QLineEdit* txtMemberID = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtExpiredDate = nullptr;
    QLineEdit* txtExtendedTo = nullptr;
    QLabel* lblExtendedTo = nullptr;
    controls::advCommandButton* cmdSave = nullptr;
    controls::advCommandButton* cmdCancel = nullptr;
    QLabel* lblBack = nullptr;

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_renewed = false;
};

} // namespace marlbeck
