// The setup wizard's opening, its network choice, the save of its entry page and the way on to the lock screen.
#include "client/frmSetupWizard.h"

#include "client/SettingControls.h"
#include "client/basMain.h"
#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "platform/ui/MaskEdBox.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace tallisk {

using namespace platform;

void frmSetupWizard::connectHandlers()
{
    using controls::advCommandButton;
    for (int i = 0; i < 2; ++i)
        connect(&optNetwork(i), &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optNetwork_Click(i);
        });
    connect(cmdOKSetting, &advCommandButton::Click, this, &frmSetupWizard::cmdOKSetting_Click);
    connect(cmdCancel, &advCommandButton::Click, this, &frmSetupWizard::cmdCancel_Click);
    connect(cmdPrevious, &advCommandButton::Click, this, &frmSetupWizard::cmdPrevious_Click);
    connect(cmdClose, &advCommandButton::Click, this, &frmSetupWizard::cmdClose_Click);
    connect(cmdExit, &advCommandButton::Click, this, &frmSetupWizard::cmdExit_Click);
}

void frmSetupWizard::Form_Load()
{
    lblBriefing->setText(QStringList{
        QStringLiteral("Get your Client System connect to Server System in 3 simple steps :"),
        QStringLiteral("(1)  Enter the Computer Name or IP Address of the computer installed with Server System."),
        QStringLiteral("(2)  Enter new password for Client System."),
        QStringLiteral("(3)  Click OK to connect to Server System.")}
                             .join(u'\n'));
    showPage(0);
    // Both boxes take typing until an option is clicked.
    txtServerIP->setEnabled(true);
    txtServerName->setEnabled(true);
}

void frmSetupWizard::showPage(int page)
{
    fraPage(0).setVisible(page == 0);
    fraPage(1).setVisible(page == 1);
}

void frmSetupWizard::optNetwork_Click(int Index)
{
    txtServerIP->setEnabled(Index == 0);
    txtServerName->setEnabled(Index == 1);
}

bool frmSetupWizard::ValidateServerAddress()
{
    return SettingControls::ValidateServerAddress(optNetwork(0).isChecked(), txtServerIP, txtServerName,
                                                  [](QWidget* box) { box->setFocus(); });
}

SettingValues frmSetupWizard::Values() const
{
    SettingValues values;
    values.ConnectionType = optNetwork(1).isChecked() ? 1 : 0;
    values.ServerIP = SettingControls::TypedAddress(txtServerIP);
    values.ServerName = txtServerName->text();
    for (int i = 0; i < 3; ++i)
        values.Passwords[i] = txtSetPassword(i).text();
    values.EndFirstRun = true; // the wizard writes no look or sound setting
    return values;
}

bool frmSetupWizard::SaveSetting()
{
    if (!ValidateServerAddress())
        return false;
    const SettingValues values = Values();
    if (const auto refusal = SettingSave::Check(values)) {
        SettingControls::ShowRefusal(*refusal);
        if (refusal->field == SettingSave::Field::ServerName)
            txtServerName->setFocus();
        else
            txtSetPassword(refusal->index).setFocus();
        return false;
    }
    return SettingControls::WriteOrTell(values);
}

void frmSetupWizard::cmdOKSetting_Click()
{
    common::trap(QStringLiteral("frmSetupWizard.cmdOKSetting_Click"), [&] {
        if (!ValidateServerAddress())
            return;
        // The sound player is on here whatever the file says: the lock screen sets its switch when it loads.
        common::SoundPlayer().PlaySound(common::SoundEnum::Enter);
        // A save that did not happen keeps the entry page, and the next start shows the wizard again.
        if (!SaveSetting())
            return;
        showPage(1);
    });
}

void frmSetupWizard::cmdPrevious_Click()
{
    showPage(0);
}

void frmSetupWizard::cmdClose_Click()
{
    // The start routine now finds the first run done and shows the lock screen, which connects as it loads;
    // the wizard goes once the lock screen is there, so that the client does not end in between.
    Hide();
    Main();
    Unload();
}

void frmSetupWizard::cmdCancel_Click()
{
    Unload(); // no other window is open: the client ends
}

void frmSetupWizard::cmdExit_Click()
{
    Unload();
}

} // namespace tallisk
