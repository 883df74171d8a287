#pragma once

#include "client/SettingSave.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace platform {
class MaskEdBox;
}

namespace controls {
inline namespace client_build {
class advCommandButton;
class advTapStrip;
class ctlControlBox;
} // namespace client_build
} // namespace controls

namespace tallisk {

class frmClient;

// The workstation's settings dialog, which the administrator opens from the lock screen as a modal dialog: on
// three pages the connection to the server, the three local passwords and the lock screen's look and sounds. The
// look is shown on the lock screen behind it at once; Ok and Apply save to the settings file, and the settings
// file can be copied to a diskette for the other workstations. Each opening loads it afresh from the file.
class frmSetting : public platform::Form {
    Q_OBJECT
public:
    frmSetting();
    ~frmSetting() override;

    // The title band.
    QLabel* lblTitle = nullptr;
    controls::advCommandButton* cmdExit = nullptr;
    controls::ctlControlBox* ctlSetting = nullptr;
    QLabel* lblBack = nullptr;
    controls::advTapStrip* tbrSetting = nullptr;
    platform::ControlArray<QFrame> fraSetting; // the pages: Network, Password, MultiMedia
    // Network.
    platform::ControlArray<QRadioButton> optNetwork; // 0 by address, 1 by name
    platform::MaskEdBox* txtServerIP = nullptr;
    QLineEdit* txtServerName = nullptr;
    // Password.
    platform::ControlArray<QLineEdit> txtSetPassword; // Admin, Restart, Exit
    // MultiMedia.
    QLineEdit* txtBackground = nullptr;
    platform::ControlArray<controls::advCommandButton> cmdBrowse; // 0 the picture, 1 to 5 the sound rows
    QLabel* lblColor = nullptr;
    QLabel* lblSide = nullptr;
    platform::ControlArray<QRadioButton> optSide; // 0 Show, 1 Hide
    platform::ControlArray<QLabel> lblSound;
    platform::ControlArray<QLineEdit> txtSound;
    platform::ControlArray<controls::advCommandButton> cmdPlay;
    QCheckBox* chkSound = nullptr;
    // Along the bottom.
    controls::advCommandButton* cmdDiskette = nullptr;
    controls::advCommandButton* cmdOKSetting = nullptr;
    controls::advCommandButton* cmdApply = nullptr;
    controls::advCommandButton* cmdCancel = nullptr;

    // True once the network choice or an address box has been changed since the dialog opened.
    bool NetworkChanged() const { return m_networkChanged; }
    // The colour on the swatch.
    platform::OleColor SwatchColor() const { return m_swatch; }

    void tbrSetting_Click(int Button);
    void cmdOKSetting_Click();
    void cmdApply_Click();
    void cmdCancel_Click();
    void cmdExit_Click();
    void cmdDiskette_Click();
    void optNetwork_Click(int Index);
    void optNetwork_LostFocus(int Index);
    void optSide_Click(int Index);
    void cmdBrowse_Click(int Index);
    void cmdPlay_Click(int Index);
    void lblColor_Click();
    void chkSound_Click();
    void txtBackground_Change();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildNetworkPage();
    void buildPasswordPage();
    void buildMultiMediaPage();
    void buildButtons();
    void connectHandlers();

    void LoadSetting();
    // Checks and writes every page; false when nothing was written.
    bool SaveSetting();
    void EnableApply(bool Enabled);
    bool ValidateServerAddress();
    SettingValues Values() const;
    void EnableSoundRows(bool enabled);
    void setSwatch(platform::OleColor color);
    // Shows the page of a box and puts the focus into it.
    void goToBox(QWidget* box);
    void choosePage(int page);
    // The lock screen behind the dialog, when it is loaded.
    static frmClient* lockScreen();

    bool m_networkChanged = false;
    platform::OleColor m_swatch = 0;
};

} // namespace tallisk
