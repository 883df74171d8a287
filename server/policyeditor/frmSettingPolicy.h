#pragma once

#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace platform {
class FlexGrid;
class Shape;
} // namespace platform

namespace controls {
inline namespace server_build {
class advCommandButton;
class advTapStrip;
class ctlControlBox;
} // namespace server_build
} // namespace controls

namespace marlbeck {

// The rate policy editor: the policy list with the policy in force, which the window always shows and edits,
// its normal rates for members and non-members, and behind them the pay-method page and the advanced panel
// (daily and weekly schemes, the total discount, the minimum charge and rounding), which the window's layout
// keeps out of the operator's reach. Everything goes through the program-wide policy store.
class frmSettingPolicy : public platform::Form {
    Q_OBJECT
public:
    frmSettingPolicy();
    ~frmSettingPolicy() override;

    // True while something has been changed and not yet applied or cancelled, on any page.
    bool PendingChange = false;

    platform::Shape* shpBorder = nullptr;
    QLabel* lblTitle = nullptr;
    controls::advCommandButton* lblCorner = nullptr;
    controls::advTapStrip* tbrPolicy = nullptr;

    // The simple panel: the normal rates.
    QFrame* fraCharge = nullptr;
    QLineEdit* txtNonMember = nullptr;
    QLineEdit* txtMember = nullptr;
    controls::advCommandButton* cmdApplyCharge = nullptr;
    controls::advCommandButton* cmdCancelCharge = nullptr;
    controls::advCommandButton* cmdAdvance = nullptr;
    QLabel* lblCRUsed = nullptr;
    platform::ControlArray<QLabel> imgUsed;
    platform::ControlArray<QLabel> lblUsed;

    // The pay-method page.
    QFrame* fraMethod = nullptr;
    platform::ControlArray<QRadioButton> optMethod;
    controls::advCommandButton* cmdApplyMethod = nullptr;
    controls::advCommandButton* cmdCancelMethod = nullptr;

    // The advanced panel, behind the simple one.
    QFrame* fraChargeAdvance = nullptr;
    platform::ControlArray<QCheckBox> chkScheme;
    platform::ControlArray<QRadioButton> optDaily;
    platform::ControlArray<controls::advCommandButton> cmdAbout;
    platform::FlexGrid* grdDaily = nullptr;
    platform::FlexGrid* grdWeekly = nullptr;
    QLineEdit* txtDiscount = nullptr;
    QLabel* lblPercent = nullptr;
    QFrame* picDailyScheme = nullptr;
    QLabel* lblDailyScheme = nullptr;
    QFrame* picWeeklyScheme = nullptr;
    QLabel* lblWeeklyScheme = nullptr;
    controls::advCommandButton* cmdApplyAdvance = nullptr;
    controls::advCommandButton* cmdCancelAdvance = nullptr;
    QLineEdit* txtGrid = nullptr;
    QComboBox* cboGrid = nullptr;
    // The grid the in-place editor belongs to: "grdDaily", "grdWeekly", or empty before a grid took the focus.
    QString strActiveGrid;
    controls::advCommandButton* cmdCustomise = nullptr;

    // The pop-up panels: a new policy's name, and the policy list.
    controls::advCommandButton* cmdNew = nullptr;
    controls::advCommandButton* cmdLoad = nullptr;
    controls::ctlControlBox* ctlNewScheme = nullptr;
    QLineEdit* txtNewScheme = nullptr;
    controls::ctlControlBox* ctlScheme = nullptr;
    QListWidget* lstChargeRate = nullptr;
    controls::advCommandButton* cmdOpen = nullptr;

    void rtnBindingSetting();
    void tbrPolicy_Click(int Button);
    void rtnLoadScheme();
    void rtnSetScheme();
    void cmdNew_Click();
    void cmdLoad_Click();
    void lblCorner_Click();
    void txtNewScheme_KeyPress(int& KeyAscii);

    void txtMember_Change();
    void txtNonMember_Change();
    void txtMember_LostFocus();
    void txtNonMember_LostFocus();
    void cmdApplyCharge_Click();
    void cmdCancelCharge_Click();
    void optMethod_Click(int Index);
    void cmdApplyMethod_Click();
    void cmdCancelMethod_Click();

    void cmdCustomise_Click();
    void rtnSetUsedSchemeIcons();

    void cmdAdvance_Click();
    void chkScheme_Click(int Index);
    void optDaily_Click(int Index);
    void cmdAbout_Click(int Index);
    void cmdAbout_KeyPress(int Index, int& KeyAscii);
    void cmdApplyAdvance_Click();
    void cmdCancelAdvance_Click();
    // The schemes, the discount and the panel's buttons as the policy file holds them: after Cancel, and after a
    // save the file refused.
    void rtnShowStoredSchemes();
    void txtDiscount_Change();
    // Writes the discount flag and percentage; false (with a message) for a percentage that is no number.
    bool rtnUpdateDiscount();

    // The scheme grids: fills, saves and colouring. A save is false when it wrote nothing (a question answered No,
    // a blank row, a bad cell, a refused file); the weekly save with an empty cell stores its flag alone and is
    // true, leaving the change pending.
    void rtnBindingGridByHour();
    void rtnBindingGridByPeriod();
    void rtnBindingGridWeekly();
    bool rtnUpdateGridByHour();
    bool rtnUpdateGridByPeriod();
    bool rtnUpdateGridWeekly();
    void rtnSetGridColor(platform::FlexGrid* grid);
    int fncFollowingHours();
    bool fncCheckBlankColumnForDaily();
    bool fncCheckBlankColumnForWeekly();

    // In-place editing of the grids.
    void rtnStartEdit(platform::FlexGrid* objMSHFlexgrid);
    void rtnGridEditText(platform::FlexGrid* objMSHFlexgrid);
    void rtnGridEditCombo(platform::FlexGrid* objMSHFlexgrid);
    void rtnEndEdit(platform::FlexGrid* objMSHFlexgrid);
    void grdDaily_KeyPress(int& KeyAscii);
    void grdDaily_KeyDown(int& KeyCode, int Shift);
    void txtGrid_KeyDown(int& KeyCode, int Shift);
    // Leaving the cell's text box by Tab or a click ends its edit: the text goes into the cell.
    void txtGrid_LostFocus();
    void cboGrid_Click();

protected:
    void Form_Load() override;
    // It has no close of its own: the window manager's close is refused, so that the main window's menu stays in
    // step with the window it shows.
    void Form_QueryUnload(int& cancel, int unloadMode) override
    {
        if (unloadMode == platform::UnloadMode::FormControlMenu)
            cancel = 1;
    }
    void Form_Activate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadRates();
    void rateChanged();
    void rateLostFocus(QLineEdit* box);
    void buildPages();
    void connectWindow();
    void buildAdvancedPanel();
    void connectAdvancedPanel();
    void showPercent();
    void sizeDailyHelp();
    // Brings the simple or the advanced panel to the front; the controls of the other that it covers take no Tab,
    // so no key reaches a control that is not seen.
    void bringPanelForward(QWidget* front);
    void enableAdvance(bool enabled);
    platform::FlexGrid* activeGrid() const;
    // Set while code chooses the daily layout, whose handler then only records the choice.
    bool m_settingDaily = false;
};

} // namespace marlbeck
