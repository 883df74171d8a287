#pragma once

#include "platform/ui/Form.h"

class QCheckBox;
class QComboBox;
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

// The membership options: whether members are asked for at the workstations, the joining and renewal fees and the
// length of a renewal. Filled from the settings file when it opens; OK writes all five settings in one write of the
// file, or none when one of the typed values cannot be read.
class frmMembershipOptions : public platform::Form {
    Q_OBJECT
public:
    frmMembershipOptions();

    void rtnBindingData();
    // False, with nothing written, when a value cannot be read or the file refused the write.
    bool rtnUpdateData();
    void cmdApply_Click();
    void cmdCancel_Click();
    void cmdExit_Click();

    platform::Shape* shpBorder = nullptr;
    controls::advCommandButton* cmdExit = nullptr;
    QCheckBox* chkMembership = nullptr;
    QLineEdit* txtNew = nullptr;
    QLineEdit* txtRenewal = nullptr;
    QLineEdit* txtDuration = nullptr;
    QComboBox* cboDurationUnit = nullptr;
    controls::advCommandButton* cmdApply = nullptr;
    controls::advCommandButton* cmdCancel = nullptr;

protected:
    void Form_Load() override;
    // It has no close of its own: the window manager's close is refused, so that the main window's menu stays in
    // step with the window it shows.
    void Form_QueryUnload(int& cancel, int unloadMode) override
    {
        if (unloadMode == platform::UnloadMode::FormControlMenu)
            cancel = 1;
    }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rtnFeeLostFocus(QLineEdit* box);
};

} // namespace marlbeck
