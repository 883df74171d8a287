#pragma once

#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace platform {
class Shape;
}

namespace controls {
inline namespace server_build {
class advCommandButton;
class ctlControlBox;
} // namespace server_build
} // namespace controls

namespace marlbeck {

// The minimum charge and the rounding of the policy in force, with an example of the rounding. Both are stored
// only: the usage charge reads neither. OK stores them and closes; Cancel and the close box close.
class frmSettingPolicyCustomise : public platform::Form {
    Q_OBJECT
public:
    frmSettingPolicyCustomise();
    ~frmSettingPolicyCustomise() override;

    platform::Shape* shpBorder = nullptr;
    QLabel* lblWorkstationOption = nullptr;
    controls::advCommandButton* cmdExit = nullptr;
    QLineEdit* txtMin = nullptr;
    QLineEdit* txtRound = nullptr;
    // The up/down arrows beside the digit box: up adds one, down takes one away down to 0.
    QSpinBox* UpDown = nullptr;
    platform::ControlArray<QRadioButton> optRound;
    platform::ControlArray<controls::advCommandButton> cmdTellMe;
    platform::ControlArray<controls::ctlControlBox> ctlExample;
    QLineEdit* txtExample = nullptr;
    QLabel* lblExample = nullptr;
    controls::advCommandButton* cmdOK = nullptr;
    controls::advCommandButton* cmdApply = nullptr;
    controls::advCommandButton* cmdCancel = nullptr;

    void rtnBindingData();
    // False when the minimum charge is no amount (the operator is told) or the file refused the write.
    bool rtnUpdateData();
    void txtMin_LostFocus();
    void txtRound_LostFocus();
    void UpDown_UpClick();
    void UpDown_DownClick();
    void cmdTellMe_Click(int Index);
    void cmdOK_Click();
    void cmdApply_Click();
    void cmdCancel_Click();
    void cmdExit_Click();

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectHandlers();
};

} // namespace marlbeck
