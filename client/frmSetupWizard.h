#pragma once

#include "client/SettingSave.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"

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
} // namespace client_build
} // namespace controls

namespace tallisk {

// The window a newly installed client shows instead of the lock screen: in three steps on its first page the
// server is named and the three local passwords are set; Ok saves them and ends the first run, and the second
// page tells how to reach the administrator panel. Closing that page starts the lock screen, which connects;
// Cancel or the close glyph end the client.
class frmSetupWizard : public platform::Form {
    Q_OBJECT
public:
    frmSetupWizard();
    ~frmSetupWizard() override;

    QLabel* lblTitle = nullptr;
    controls::advCommandButton* cmdExit = nullptr;
    QFrame* fraHeader = nullptr;
    QLabel* imgHeader = nullptr;
    QLabel* lblHeading = nullptr;
    QLabel* lblBriefing = nullptr;
    platform::ControlArray<QFrame> fraPage; // 0 the entry page, 1 the closing page
    // The entry page.
    platform::ControlArray<QRadioButton> optNetwork; // 0 by address, 1 by name
    platform::MaskEdBox* txtServerIP = nullptr;
    QLineEdit* txtServerName = nullptr;
    platform::ControlArray<QLineEdit> txtSetPassword; // Admin, Restart, Exit
    controls::advCommandButton* cmdOKSetting = nullptr;
    controls::advCommandButton* cmdCancel = nullptr;
    // The closing page.
    platform::ControlArray<QLabel> imgHint;
    platform::ControlArray<QLabel> lblHint;
    QLabel* imgWizard = nullptr;
    controls::advCommandButton* cmdPrevious = nullptr;
    controls::advCommandButton* cmdClose = nullptr;

    void optNetwork_Click(int Index);
    void cmdOKSetting_Click();
    void cmdCancel_Click();
    void cmdPrevious_Click();
    void cmdClose_Click();
    void cmdExit_Click();

protected:
    void Form_Load() override;

private:
    void buildHeader();
    void buildEntryPage();
    void buildClosingPage();
    void connectHandlers();
    void showPage(int page);

    bool ValidateServerAddress();
    // Checks and writes the entry page and ends the first run; false when nothing was written.
    bool SaveSetting();
    SettingValues Values() const;
};

} // namespace tallisk
