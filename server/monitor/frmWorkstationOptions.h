#pragma once

#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace platform {
class Shape;
}

namespace controls {
inline namespace server_build {
class advCommandButton;
}
} // namespace controls

namespace marlbeck {

// The monitor's view options: the background picture of the icon list and its placement, the list's text and
// background colours, bold text, the server's sounds, the blocking of chat messages and what the cashier does to
// a workstation after payment. Every change of the list's look shows on the monitor at once; OK stores all of
// them; however the window closes, the monitor's list takes the stored look again. It keeps nothing of its own
// beyond its controls.
class frmWorkstationOptions : public platform::Form {
    Q_OBJECT
public:
    frmWorkstationOptions();
    ~frmWorkstationOptions() override;

    platform::Shape* shpBorder = nullptr;
    QLabel* lblWorkstationOption = nullptr;
    controls::advCommandButton* cmdExit = nullptr;

    QLabel* lblMultimedia = nullptr;
    QCheckBox* chkBackground = nullptr;
    QLabel* lblPicture = nullptr;
    QLineEdit* txtBackground = nullptr;
    controls::advCommandButton* cmdBrowse = nullptr;
    QLabel* lblDisplay = nullptr;
    platform::ControlArray<QRadioButton> optDisplay;
    QCheckBox* chkBackgroundColor = nullptr;
    QLabel* lblBackgroundColor = nullptr;
    QCheckBox* chkTextColor = nullptr;
    QLabel* lblTextColor = nullptr;
    QLabel* lblStyle = nullptr;
    platform::ControlArray<QRadioButton> optTextStyle;
    QCheckBox* chkSound = nullptr;

    QLabel* lblMessage = nullptr;
    QCheckBox* chkBlockMessage = nullptr;

    QLabel* lblLockMode = nullptr;
    QLabel* lblLockBefore = nullptr;
    QComboBox* cboLockMode = nullptr;
    QLabel* lblLockAfter = nullptr;

    // Never shown: the cashier's mode, read and written back as it was.
    QFrame* fraCashier = nullptr;
    QLabel* lblCashier = nullptr;
    QLabel* lblViewCashier = nullptr;
    platform::ControlArray<QRadioButton> optCashier;

    QLabel* lblOption = nullptr;
    controls::advCommandButton* cmdApply = nullptr;
    controls::advCommandButton* cmdCancel = nullptr;

    // The colour a swatch shows.
    static platform::OleColor SwatchColor(const QLabel* swatch);

    void chkBackground_Click();
    void cmdBrowse_Click();
    void optDisplay_Click(int Index);
    void chkBackgroundColor_Click();
    void lblBackgroundColor_Click();
    void chkTextColor_Click();
    void lblTextColor_Click();
    void optTextStyle_Click(int Index);
    void cmdApply_Click();
    void cmdCancel_Click();
    void cmdExit_Click();

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void connectHandlers();
    // The stored options into the controls, with their preview on the monitor's list.
    void BindingOptions();
    // The controls into the stored options.
    void UpdateOptions();
    // The monitor's list takes the stored look again.
    void rtnApplyStored();
    // The path box, its label, Browse and the two placements follow the picture box.
    void rtnEnablePicture(bool enabled);
    static void setSwatchColor(QLabel* swatch, platform::OleColor colour);
};

} // namespace marlbeck
