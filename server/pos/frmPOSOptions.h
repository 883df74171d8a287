#pragma once

#include "platform/ui/Form.h"

class QCheckBox;
class QLabel;

namespace platform {
class Shape;
}

namespace controls {
inline namespace server_build {
class advCommandButton;
}
} // namespace controls

namespace marlbeck {

// The point of sale's options page: whether the reminder alert is shown. Only OK stores the choice.
class frmPOSOptions : public platform::Form {
    Q_OBJECT
public:
    frmPOSOptions();

    void BindingData();
    void UpdateData();
    void cmdApply_Click();
    void cmdCancel_Click();
    void cmdExit_Click();

    platform::Shape* shpBorder = nullptr;
    QLabel* lblTitle = nullptr;
    QCheckBox* chkReminderAlert = nullptr;
    controls::advCommandButton* cmdApply = nullptr;
    controls::advCommandButton* cmdCancel = nullptr;
    controls::advCommandButton* cmdExit = nullptr;

protected:
    void Form_Load() override;
};

} // namespace marlbeck
